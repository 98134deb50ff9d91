// Saving the light-show editor's sliders over an existing scene: the two
// offers to update the scene's events, in the open light show (its rows,
// markers and modified state) and in the saved light shows, and the message
// naming the saved ones that could not be updated.
#include <QDir>
#include <QFile>
#include <QToolButton>

#include "app/Main.h"
#include "lighting/LightSceneUpdate.h"
#include "lighting/LightShowFile.h"
#include "lighting/SceneFile.h"
#include "tests/lighting/ui/LightShowEditorFixture.h"
#include "platform/widgets/ListBox.h"

namespace {

class LightShowSceneUpdate : public LightShowEditorFixture {
 protected:
  void SetUp() override {
    LightShowEditorFixture::SetUp();
    scenes = platform::FolderItem(QDir(testsupport::TestHome()).filePath("Documents/Scene Library"));
    ASSERT_TRUE(scenes.CreateAsFolder());
    PrefsStore::SetPrefFolderItem("LightSceneFolder", scenes);
    shows = platform::FolderItem(QDir(testsupport::TestHome()).filePath("Documents/Light Shows"));
    ASSERT_TRUE(QDir().mkpath(shows.Path()));
    PrefsStore::SetPrefFolderItem("LightShowFolder", shows);
    ConfigStore::SetConfigString("Device1", "Dimmer");
    ConfigStore::SetConfigString("Device2", "Fog & Haze");
    // The scene as saved before: channel 1 at "0", colour 2.
    SceneFile::Scene before;
    before.Values.fill(LightEventRow::Unchanged());
    before.Values[0] = "0";
    before.Color = 2;
    ASSERT_TRUE(SceneFile::Write(scenes.Child("Wash.scn"), before));
    ASSERT_TRUE(Open());
    // The open light show: two events of the scene (one in other letters) and one other.
    PlaceEvents({{1, Event("wash", 1, {{0, "0"}, {4, "128"}}, {{0, 1}})},
                 {2, Event("Verse", 2, {{0, "128"}})},
                 {3.5, Event("Wash", 3.5, {{0, "0"}})}});
    editor->Document().WindowSaved();
    app.FileSaveMenuState = false;
    app.FileSavePlaylistAsMenuState = false;
    editor->ChaseUndoMenuStatus = "Undo Ready";
    // The sliders now: channel 1 Full, fade 5 s; channel 2 at rest; colour 6.
    editor->ChannelSlider[0]->setValue(0);
    editor->SpeedSlider[0]->setValue(15);
    editor->SelectedMarkerColor = 6;
    responder->shown.clear();
  }
  // A saved light show of version 6 whose lines name `names`, marker i for line i.
  QString SavedShow(const QString& file, const QStringList& names) const {
    QByteArray text = "Version=6\r";
    for (int i = 0; i < names.size(); ++i) {
      QStringList f(69, QStringLiteral("0"));
      f[0] = names[i];
      f[1] = QStringLiteral("00:00:0%1:000").arg(i + 1);
      f[34] = QString::number(i + 1);
      f[68] = QString::number(i);
      text += f.join('\t').toUtf8() + "\r";
    }
    return testsupport::WriteFile("Documents/Light Shows/" + file, text);
  }
  // Saves the sliders from the library's button as `name`.scn.
  void SaveScene(const QString& name) {
    responder->files.push_back(QDir(scenes.Path()).filePath(name + ".scn"));
    editor->CreateEventButton->click();
  }
  QStringList Shown(const QString& window) const {
    QStringList texts;
    for (const auto& shown : responder->shown)
      if (shown.window == window) texts << shown.texts.join(" / ");
    return texts;
  }
  QStringList Names() const {
    QStringList names;
    for (int r = 0; r < editor->LibraryList->RowCount(); ++r) names << editor->LibraryList->Cell(r, 0);
    return names;
  }
  platform::FolderItem scenes;
  platform::FolderItem shows;
};

}  // namespace

TEST_F(LightShowSceneUpdate, ReSavingASceneAsksForTheOpenShowThenTheSavedOnesAndUpdatesBoth) {
  const QString saved = SavedShow("Gig.lsh", {"Verse", "WASH"});
  responder->answers = {"Update", "Update"};
  SaveScene("Wash");

  EXPECT_EQ(Shown("AlertReplaceEvent"),
            (QStringList{LightSceneUpdate::Kind().OpenRowsQuestion, LightSceneUpdate::Kind().SavedSequencesQuestion}));
  EXPECT_EQ(Names(), QStringList{"Wash"});

  // The events of the scene hold the sliders' values, fade times and colour,
  // their markers the colour; each keeps its name, time and marker.
  const timeline::TimelineRows& rows = *editor->Rows();
  ASSERT_EQ(rows.RowCount(), 3);
  for (int r : {0, 2}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(rows.Cell(r, 2), "255");
    EXPECT_EQ(rows.Cell(r, 3), "999");  // at rest
    EXPECT_EQ(rows.Cell(r, 6), "0");    // no device: the strip shows 0
    EXPECT_EQ(rows.Cell(r, 35), "5");
    EXPECT_EQ(rows.Cell(r, 67), "6");
    EXPECT_EQ(rows.Marker(rows.MarkerOfRow(r)).colour, 6);
  }
  EXPECT_EQ(rows.Cell(0, 0), "wash");
  EXPECT_EQ(editor->TimeCodeList->Cell(0, 0), "wash");
  EXPECT_EQ(rows.Cell(2, 1), "00:00:03:500");
  EXPECT_EQ(rows.Cell(2, 34), "3.5");
  EXPECT_EQ(rows.MarkerOfRow(2), 2);
  EXPECT_EQ(rows.Cell(1, 2), "128");
  EXPECT_EQ(rows.Marker(rows.MarkerOfRow(1)).colour, 0);
  EXPECT_EQ(editor->Document().LightEvents()[0].split(',')[2], "255");

  EXPECT_TRUE(editor->WindowNeedsSaving);
  EXPECT_TRUE(editor->isWindowModified());
  EXPECT_TRUE(app.FileSaveMenuState);
  EXPECT_TRUE(app.FileSavePlaylistAsMenuState);
  EXPECT_EQ(editor->ChaseUndoMenuStatus, "Undo Ready");

  // The saved show's line of the scene takes the scene under its file's name.
  const QStringList lines = QString::fromUtf8(testsupport::ReadFile(saved)).split('\r');
  ASSERT_EQ(lines.size(), 4);
  const QStringList fields = lines[2].split('\t');
  ASSERT_EQ(fields.size(), 69);
  EXPECT_EQ(fields[0], "Wash");
  EXPECT_EQ(fields[1], "00:00:02:000");
  EXPECT_EQ(fields[2], "255");
  EXPECT_EQ(fields[35], "5");
  EXPECT_EQ(fields[67], "6");
  EXPECT_EQ(fields[68], "1");
}

// The second question comes whatever the first answer was; "Cancel" keeps the open show.
TEST_F(LightShowSceneUpdate, CancelKeepsTheOpenShowAndTheSavedOnesAreStillOffered) {
  const QString saved = SavedShow("Gig.lsh", {"Wash"});
  const timeline::Row before = editor->Rows()->RowCells(0);
  responder->answers = {"Cancel", "Update"};
  SaveScene("Wash");
  EXPECT_EQ(Shown("AlertReplaceEvent"),
            (QStringList{LightSceneUpdate::Kind().OpenRowsQuestion, LightSceneUpdate::Kind().SavedSequencesQuestion}));
  EXPECT_EQ(editor->Rows()->RowCells(0), before);
  EXPECT_EQ(editor->Rows()->Marker(0).colour, 0);
  EXPECT_FALSE(editor->WindowNeedsSaving);
  EXPECT_FALSE(app.FileSavePlaylistAsMenuState);
  EXPECT_EQ(QString::fromUtf8(testsupport::ReadFile(saved)).split('\r')[1].split('\t')[2], "255");
}

TEST_F(LightShowSceneUpdate, ASceneSavedUnderANewNameAsksNothing) {
  const QString saved = SavedShow("Gig.lsh", {"Wash", "Bright"});
  const QByteArray text = testsupport::ReadFile(saved);
  const timeline::Row before = editor->Rows()->RowCells(0);
  SaveScene("Bright");
  EXPECT_TRUE(Shown("AlertReplaceEvent").isEmpty());
  EXPECT_EQ(Names(), (QStringList{"Bright", "Wash"}));
  EXPECT_EQ(editor->Rows()->RowCells(0), before);
  EXPECT_FALSE(editor->WindowNeedsSaving);
  EXPECT_EQ(testsupport::ReadFile(saved), text);
}

// Saved light shows that could not be updated are named in one message once
// the others were done: one by its name with the system's reason, several by
// their count and names.
TEST_F(LightShowSceneUpdate, SavedShowsThatCannotBeUpdatedAreReportedInOneMessage) {
  const auto readOnly = [this](const QString& file) {
    const QString path = SavedShow(file, {"Wash"});
    EXPECT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));
  };
  const QString done = SavedShow("A Done.lsh", {"Wash"});
  readOnly("B Locked.lsh");
  responder->answers = {"Cancel", "Update"};
  SaveScene("Wash");
  const QStringList alerts = Shown("GeneralAlertBox");
  ASSERT_EQ(alerts.size(), 1);
  EXPECT_TRUE(alerts[0].startsWith("Could not update the light show file B Locked.lsh. / A disk error has occurred.\n"))
      << alerts[0].toStdString();
  EXPECT_EQ(QString::fromUtf8(testsupport::ReadFile(done)).split('\r')[1].split('\t')[35], "5");

  readOnly("C Locked.lsh");
  responder->shown.clear();
  responder->answers = {"Cancel", "Update"};
  SaveScene("Wash");
  EXPECT_EQ(Shown("GeneralAlertBox"),
            QStringList{"Could not update 2 light show files. / They were left as they were: B Locked.lsh, C Locked.lsh."});
}
