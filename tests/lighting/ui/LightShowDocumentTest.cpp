// The light-show editor's File commands as the user meets them: New, Open,
// Open Recent, Save, Save As and Exit on a clean and on an unsaved light show,
// the question asked before unsaved changes are dropped (its texts and each
// way it can be answered), a damaged file, a disk that refuses the save, the
// recent light shows, and a light show saved and opened again with its
// markers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <algorithm>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/RecentList.h"
#include "lighting/LightShowFile.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/ui/Dialogs.h"
#include "tests/lighting/LightShowFileFixture.h"
#include "tests/lighting/ui/LightShowEditorFixture.h"
#include "timeline/ui/DragCanvas.h"

using platform::FolderItem;

namespace {

const QString kRecent = QStringLiteral("RecentLightshow");
const QString kDetail = QStringLiteral("If you don't save, your changes will be lost.");
// The question breaks its line between "light" and "show"; the New
// question's tab is shown as a blank.
const QString kOpenQuestion = QStringLiteral("Do you want to save changes to this light\nshow before opening another one?");
const QString kQuitQuestion = QStringLiteral("Do you want to save changes to this light\nshow before quitting?");
const QString kNewQuestion = QStringLiteral("Do you want to save changes to this light\nshow before making a new one?");
const QString kDamaged = QStringLiteral("The file is either damaged, missing, or of the wrong format.");

class LightShowEditorDocumentTest : public LightShowEditorFixture {
 protected:
  void SetUp() override {
    LightShowEditorFixture::SetUp();
    shows = FolderItem(QDir(testsupport::TestHome()).filePath(QStringLiteral("Documents/Lightshows")));
    ASSERT_TRUE(shows.CreateAsFolder());
    PrefsStore::SetPrefFolderItem(QStringLiteral("LightshowFolder"), shows);
    platform::Dialogs::SetAlertSound([this] { ++sounds; });
  }
  void TearDown() override {
    platform::Dialogs::SetAlertSound({});
    LightShowEditorFixture::TearDown();
  }

  QString ShowPath(const QString& name) const { return QDir(shows.Path()).filePath(name); }
  // A copy of the two-event fixture show under `name`.
  FolderItem Show(const QString& name) const {
    const QString path = ShowPath(name);
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(lightshowfixture::Fixture(QStringLiteral("version6.lsh")), path));
    return FolderItem(path);
  }
  static QByteArray FixtureBytes() { return testsupport::ReadFile(lightshowfixture::Fixture("version6.lsh")); }

  // A change of the light show: one event more at 5 s, marked changed.
  static void Change(Window1& e) {
    e.ShowEdit(e.Rows()->AddRow(5, Event(QStringLiteral("Added"), 5, {{0, QStringLiteral("128")}}), false, false).edit);
    ASSERT_TRUE(e.WindowNeedsSaving);
  }

  std::vector<platform::Dialogs::Shown> ShownOf(const QString& window) const {
    std::vector<platform::Dialogs::Shown> found;
    for (const auto& s : responder->shown)
      if (s.window == window) found.push_back(s);
    return found;
  }
  int OpenDialogs() const {
    return static_cast<int>(std::count_if(
        responder->fileRequests.begin(), responder->fileRequests.end(),
        [](const platform::Dialogs::FileRequest& r) { return r.kind == platform::Dialogs::FileRequest::Open; }));
  }
  // The recent submenu: each item's caption, key and index.
  static QStringList RecentSubmenu() {
    QStringList items;
    platform::MenuItem* sub = MainMenu::Menu().Find(QStringLiteral("FileOpenRecentPlaylist"));
    if (!sub) return {QStringLiteral("no submenu")};
    for (int i = 0; i < sub->Count(); ++i) {
      const platform::MenuItem* item = sub->Item(i);
      items << item->Caption + QStringLiteral(" ") + item->Shortcut.toString(QKeySequence::PortableText) +
                   QStringLiteral(" ") + QString::number(item->Index);
    }
    return items;
  }
  static QStringList RecentSlots() {
    QStringList names;
    for (int k = 1; k <= RecentList::SlotCount; ++k) names << RecentList::SlotFile(kRecent, k).Name();
    return names;
  }

  // Every view of the events tells the same story: the list's rows, the
  // document's LightEvents and LightEventTimes, and one marker per row at the
  // row's time, in its colour, whose id the row's field 68 reads.
  static void ExpectViewsInStep(Window1& e) {
    const timeline::TimelineRows& rows = *e.Rows();
    const QStringList events = e.Document().LightEvents();
    const std::vector<double> times = e.Document().LightEventTimes();
    ASSERT_EQ(e.TimeCodeList->ListCount(), rows.RowCount());
    ASSERT_EQ(events.size(), rows.RowCount());
    ASSERT_EQ(static_cast<int>(times.size()), rows.RowCount());
    ASSERT_EQ(e.EventTrack1->MarkerCount(), rows.RowCount());
    std::vector<int> ids;
    for (int r = 0; r < rows.RowCount(); ++r) {
      SCOPED_TRACE(r);
      const LightEventRow event = LightEventRow::FromMemoryText(events[r]);
      EXPECT_EQ(e.TimeCodeList->Cell(r, 0), event.Name());
      EXPECT_EQ(e.TimeCodeList->Cell(r, 1), event.TimeCode());
      EXPECT_DOUBLE_EQ(times[static_cast<size_t>(r)], event.Seconds());
      const int id = event.Field(LightEventRow::MarkerIdField).toInt();
      EXPECT_EQ(rows.MarkerOfRow(r), id);
      ASSERT_GE(id, 0);
      ASSERT_LT(id, e.EventTrack1->MarkerCount());
      const timeline::DragPic& marker = e.EventTrack1->Markers()[static_cast<size_t>(id)];
      EXPECT_DOUBLE_EQ(marker.EventTime, event.Seconds());
      EXPECT_EQ(marker.FillColorNumber, event.Field(LightEventRow::ColorField).toInt());
      ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "two rows share a marker";
  }

  FolderItem shows;
  int sounds = 0;
};

// ---- the commands without a question ----

// Save and Save As never ask; Open, Open Recent, New and Exit act at once when
// nothing is unsaved. Each moves the document as its state table says.
TEST_F(LightShowEditorDocumentTest, WithoutAQuestionEachCommandMovesTheDocumentByItsStateTable) {
  enum class Command { Save, SaveAs, Open, OpenRecent, New, Exit };
  using Kind = platform::Dialogs::FileRequest::Kind;
  constexpr Kind kSave = platform::Dialogs::FileRequest::Save;
  constexpr Kind kOpen = platform::Dialogs::FileRequest::Open;
  const struct {
    const char* name;
    bool attached;  // to Mine.lsh (2 events), by an open
    bool changed;   // one event more, marked changed
    Command command;
    std::optional<QString> chosen;  // what the file dialog answers
    std::vector<Kind> dialogs;
    QString attachedTo;  // CurrentlyOpenedLS's name
    bool fileExists;     // LightShowFileExists
    bool needsSaving;
    bool saveItem;       // FileSaveMenuState
    int rows;
    QString written;     // the file written with the rows, if any
  } cases[] = {
      {"save, untitled and changed", false, true, Command::Save, "Saved.lsh", {kSave}, "Saved.lsh", true, false, true,
       1, "Saved.lsh"},
      {"save, untitled, dialog dismissed", false, true, Command::Save, std::nullopt, {kSave}, "", false, true, true,
       1, ""},
      {"save, attached and unchanged: written again", true, false, Command::Save, {}, {}, "Mine.lsh", true, false,
       false, 2, "Mine.lsh"},
      {"save, attached and changed", true, true, Command::Save, {}, {}, "Mine.lsh", true, false, true, 3, "Mine.lsh"},
      {"save as, attached and changed", true, true, Command::SaveAs, "Other.lsh", {kSave}, "Other.lsh", true, false,
       false, 3, "Other.lsh"},
      {"save as, dialog dismissed", true, true, Command::SaveAs, std::nullopt, {kSave}, "Mine.lsh", true, true, true,
       3, ""},
      {"open, untitled and unchanged", false, false, Command::Open, "Chosen.lsh", {kOpen}, "Chosen.lsh", true, false,
       false, 2, ""},
      {"open, dialog dismissed", true, false, Command::Open, std::nullopt, {kOpen}, "Mine.lsh", true, false, false, 2,
       ""},
      {"open recent", false, false, Command::OpenRecent, {}, {}, "Recent.lsh", true, false, false, 2, ""},
      {"new, attached and unchanged", true, false, Command::New, {}, {}, "Mine.lsh", false, false, false, 0, ""},
      {"exit, unchanged", true, false, Command::Exit, {}, {}, "", false, false, false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"Saved.lsh", "Other.lsh"}) QFile::remove(ShowPath(QString::fromUtf8(name)));
    const FolderItem mine = Show(QStringLiteral("Mine.lsh"));
    Show(QStringLiteral("Chosen.lsh"));
    RecentList::Tidy(kRecent, Show(QStringLiteral("Recent.lsh")));
    QPointer<Window1> e = Open();
    ASSERT_TRUE(e);
    if (c.attached) {
      responder->files = {mine.Path()};
      ASSERT_TRUE(e->MenuPart().FileOpen_Action());
      ASSERT_EQ(e->TimeCodeList->ListCount(), 2);
    }
    if (c.changed) Change(*e);
    // What is on disk now; a file written again is told by its content.
    testsupport::WriteFile(QDir(testsupport::TestHome()).relativeFilePath(mine.Path()), "stale\r");
    responder->shown.clear();
    responder->fileRequests.clear();
    responder->files.clear();
    if (!c.dialogs.empty()) responder->files.push_back(c.chosen ? std::optional(ShowPath(*c.chosen)) : std::nullopt);

    switch (c.command) {
      case Command::Save:
        EXPECT_TRUE(e->MenuPart().FileSave_Action());
        break;
      case Command::SaveAs:
        EXPECT_TRUE(e->MenuPart().FileSavePlaylistAs_Action());
        break;
      case Command::Open:
        EXPECT_TRUE(e->MenuPart().FileOpen_Action());
        break;
      case Command::OpenRecent:
        EXPECT_TRUE(e->MenuPart().OpenRecentMenu_Action(0));
        break;
      case Command::New:
        EXPECT_TRUE(e->MenuPart().FileNewPlaylist_Action());
        break;
      case Command::Exit:
        EXPECT_TRUE(e->MenuPart().FileQuit_Action());
        break;
    }

    EXPECT_TRUE(responder->shown.empty()) << responder->ShownTexts().join(" | ").toStdString();
    std::vector<Kind> dialogs;
    for (const auto& r : responder->fileRequests) dialogs.push_back(r.kind);
    EXPECT_EQ(dialogs, c.dialogs);
    if (c.command == Command::Exit) {
      EXPECT_FALSE(Alive(e));
      EXPECT_EQ(testsupport::ReadFile(mine.Path()), QByteArray("stale\r"));
      continue;
    }
    ASSERT_TRUE(Alive(e));
    EXPECT_EQ(e->Document().CurrentlyOpenedLS.Name(), c.attachedTo);
    EXPECT_EQ(e->Document().LightShowFileExists, c.fileExists);
    EXPECT_EQ(e->WindowNeedsSaving, c.needsSaving);
    EXPECT_EQ(e->Document().WindowNeedsSaving, c.needsSaving);
    EXPECT_EQ(e->isWindowModified(), c.needsSaving);
    EXPECT_EQ(app.FileSaveMenuState, c.saveItem);
    EXPECT_EQ(e->Document().EventCount(), c.rows);
    ExpectViewsInStep(*e);
    if (!c.written.isEmpty()) {
      const LightShowFile::Reading reading = LightShowFile::Load(FolderItem(ShowPath(c.written)), {});
      ASSERT_EQ(reading.outcome, platform::FileReading::Read);
      EXPECT_EQ(static_cast<int>(reading.rows.size()), c.rows);
    }
    if (c.written != "Mine.lsh") {
      EXPECT_EQ(testsupport::ReadFile(mine.Path()), QByteArray("stale\r"));
    }
    delete e.data();
  }
}

// New empties the light show and its markers and puts every channel back to
// "Previous" and fade speed 0; it keeps the file last used, but the next Save
// asks for a file and leaves that one alone.
TEST_F(LightShowEditorDocumentTest, NewEmptiesTheShowAndTheStripsAndTheNextSaveAsksForAFile) {
  ASSERT_TRUE(Open());
  const FolderItem mine = Show(QStringLiteral("Mine.lsh"));
  responder->files = {mine.Path()};
  ASSERT_TRUE(editor->MenuPart().FileOpen_Action());
  // A channel with a device, moved off its rest step, fading.
  editor->ChannelSlider[0]->setEnabled(true);
  editor->SpeedSlider[0]->setEnabled(true);
  editor->ChannelSlider[0]->setMaximum(3);
  editor->ChannelSlider[0]->setValue(1);
  editor->SpeedSlider[0]->setValue(5);
  responder->fileRequests.clear();

  EXPECT_TRUE(editor->MenuPart().FileNewPlaylist_Action());
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 0);
  EXPECT_EQ(editor->EventTrack1->MarkerCount(), 0);
  EXPECT_TRUE(editor->Document().LightEvents().isEmpty());
  EXPECT_FALSE(editor->Document().LightShowFileExists);
  EXPECT_EQ(editor->Document().CurrentlyOpenedLS, mine);
  EXPECT_FALSE(editor->WindowNeedsSaving);
  EXPECT_EQ(editor->ChannelSlider[0]->value(), 3);
  EXPECT_EQ(editor->SpeedSlider[0]->value(), editor->SpeedSlider[0]->maximum());
  EXPECT_TRUE(responder->fileRequests.empty());
  EXPECT_TRUE(responder->shown.empty());

  responder->files = {ShowPath("Fresh.lsh")};
  EXPECT_TRUE(editor->MenuPart().FileSave_Action());
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].kind, platform::Dialogs::FileRequest::Save);
  EXPECT_EQ(testsupport::ReadFile(ShowPath("Fresh.lsh")), QByteArray("Version=6\r"));
  EXPECT_EQ(testsupport::ReadFile(mine.Path()), FixtureBytes());
  EXPECT_EQ(editor->Document().CurrentlyOpenedLS.Name(), QStringLiteral("Fresh.lsh"));
}

// ---- the question ----

// Every command that drops the light show asks its question, in the light
// editor's wording, and each answer has its outcome. A save dialog the user
// dismisses brings the question back with the alert sound; a save the disk
// refuses is reported, keeps the question's command from going on and keeps
// the changes.
TEST_F(LightShowEditorDocumentTest, EachCommandAsksItsQuestionAndEachAnswerHasItsOutcome) {
  enum class Command { Quit, Open, OpenRecent, New };
  const struct {
    const char* name;
    Command command;
    QString question;
  } commands[] = {
      {"quit", Command::Quit, kQuitQuestion},
      {"open", Command::Open, kOpenQuestion},
      {"open recent", Command::OpenRecent, kOpenQuestion},
      {"new", Command::New, kNewQuestion},
  };
  enum class Save { None, Written, Dismissed, DiskFull };
  const struct {
    const char* name;
    std::vector<QString> answers;
    Save save;
    int questions;  // how often the question is shown
    int sounds;     // alert sounds made by the flow
    bool goesOn;
  } answers[] = {
      {"save", {"Save"}, Save::Written, 1, 0, true},
      {"save dialog dismissed, then cancel", {"Save", "Cancel"}, Save::Dismissed, 2, 1, false},
      {"save dialog dismissed, then don't save", {"Save", "Don't Save"}, Save::Dismissed, 2, 1, true},
      {"save dialog dismissed twice, then save", {"Save", "Save", "Save"}, Save::Dismissed, 3, 2, true},
      {"save refused by a full disk", {"Save"}, Save::DiskFull, 1, 0, false},
      {"don't save", {"Don't Save"}, Save::None, 1, 0, true},
      {"cancel", {"Cancel"}, Save::None, 1, 0, false},
  };
  for (const auto& c : commands) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(c.name) + ": " + a.name);
      const FolderItem recent = Show(QStringLiteral("Recent.lsh"));
      const FolderItem chosen = Show(QStringLiteral("Chosen.lsh"));
      const FolderItem mine = Show(QStringLiteral("Mine.lsh"));
      QPointer<Window1> e = Open();
      ASSERT_TRUE(e);
      if (a.save == Save::DiskFull) {
        // Tied to its file, which the bigger light show no longer fits.
        responder->files = {mine.Path()};
        ASSERT_TRUE(e->MenuPart().FileOpen_Action());
      }
      RecentList::Tidy(kRecent, recent);
      Change(*e);
      const int rowsBefore = e->Document().EventCount();
      responder->shown.clear();
      responder->fileRequests.clear();
      responder->files.clear();
      responder->answers.assign(a.answers.begin(), a.answers.end());
      sounds = 0;
      if (a.save == Save::Written) responder->files.push_back(ShowPath("Saved.lsh"));
      if (a.save == Save::Dismissed) {
        // Dismissed each time it is asked for, and written at the last Save.
        for (int k = 0; k + 1 < a.questions; ++k) responder->files.push_back(std::nullopt);
        if (a.answers.back() == "Save") responder->files.push_back(ShowPath("Saved.lsh"));
      }
      // The open dialog, when the command gets that far, chooses a file.
      responder->files.push_back(chosen.Path());

      {
        std::optional<testsupport::FileSizeLimit> limit;
        if (a.save == Save::DiskFull) limit.emplace(static_cast<unsigned long long>(FixtureBytes().size()));
        switch (c.command) {
          case Command::Quit:
            EXPECT_TRUE(e->MenuPart().FileQuit_Action());
            break;
          case Command::Open:
            EXPECT_TRUE(e->MenuPart().FileOpen_Action());
            break;
          case Command::OpenRecent:
            EXPECT_TRUE(e->MenuPart().OpenRecentMenu_Action(0));
            break;
          case Command::New:
            EXPECT_TRUE(e->MenuPart().FileNewPlaylist_Action());
            break;
        }
      }

      const auto questions = ShownOf(QStringLiteral("SaveChangesQuestion"));
      ASSERT_EQ(static_cast<int>(questions.size()), a.questions);
      for (const auto& q : questions) {
        EXPECT_EQ(q.texts, QStringList({c.question, kDetail}));
        EXPECT_EQ(q.buttons, QStringList({"Don't Save", "Cancel", "Save"}));
      }
      EXPECT_EQ(sounds, a.sounds);
      const auto alerts = ShownOf(QStringLiteral("GeneralAlertBox"));
      if (a.save == Save::DiskFull) {
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].texts.value(0), QStringLiteral("Could not save the lightshow file."));
        EXPECT_TRUE(alerts[0].texts.value(1).startsWith(QStringLiteral("A disk error has occurred.")))
            << alerts[0].texts.value(1).toStdString();
        EXPECT_EQ(testsupport::ReadFile(mine.Path()), FixtureBytes());
      } else {
        EXPECT_TRUE(alerts.empty()) << responder->ShownTexts().join(" | ").toStdString();
      }
      EXPECT_EQ(QFile::exists(ShowPath("Saved.lsh")),
                a.save == Save::Written || (a.save == Save::Dismissed && a.answers.back() == "Save"));

      if (c.command == Command::Quit) {
        EXPECT_EQ(Alive(e), !a.goesOn);
      } else {
        ASSERT_TRUE(Alive(e));
        if (c.command == Command::Open) {
          EXPECT_EQ(OpenDialogs(), a.goesOn ? 1 : 0);
          EXPECT_EQ(e->Document().CurrentlyOpenedLS.Path() == chosen.Path(), a.goesOn);
        }
        if (c.command == Command::OpenRecent) {
          EXPECT_EQ(OpenDialogs(), 0);
          // The entry chosen, not the file a save put at the head of the list.
          EXPECT_EQ(e->Document().CurrentlyOpenedLS.Path() == recent.Path(), a.goesOn);
        }
        if (c.command == Command::New) {
          EXPECT_EQ(e->Document().EventCount(), a.goesOn ? 0 : rowsBefore);
        }
        if (!a.goesOn) {
          EXPECT_EQ(e->Document().EventCount(), rowsBefore);
        }
        // The command that went on leaves a light show without unsaved
        // changes; one that stopped keeps them.
        EXPECT_EQ(e->WindowNeedsSaving, !a.goesOn);
        EXPECT_EQ(e->isWindowModified(), !a.goesOn);
        ExpectViewsInStep(*e);
      }
      if (e) delete e.data();
      QFile::remove(ShowPath("Saved.lsh"));
    }
  }
}

// ---- opening ----

// A file that is no light show, or that cannot be read, is reported and
// changes nothing: the rows, the list, the markers, the file the light show
// is tied to, its saved state and the recent list stay as they were.
TEST_F(LightShowEditorDocumentTest, ADamagedFileIsReportedAndChangesNothing) {
  const struct {
    const char* name;
    const char* file;           // in the shows folder
    std::optional<QByteArray> bytes;  // none: no such file
    QString message;
  } cases[] = {
      {"a NUL byte", "Broken.lsh", QByteArray("Version=6\rWash\t00:00:01.000\0\r", 28),
       "Could not open the lightshow file Broken.lsh."},
      {"text of another kind", "Letter.lsh", QByteArray("Dear friends,\rsee you soon.\r"),
       "Could not open the lightshow file Letter.lsh."},
      {"a version that is no number", "Odd.lsh", QByteArray("Version=six\rWash\t00:00:01.000\r"),
       "Could not open the lightshow file Odd.lsh."},
      {"a file that has gone", "Gone.lsh", std::nullopt, "Could not open the lightshow file Gone.lsh."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FolderItem mine = Show(QStringLiteral("Mine.lsh"));
    const QString path = ShowPath(QString::fromUtf8(c.file));
    QFile::remove(path);
    if (c.bytes) testsupport::WriteFile(QDir(testsupport::TestHome()).relativeFilePath(path), *c.bytes);
    QPointer<Window1> e = Open();
    ASSERT_TRUE(e);
    responder->files = {mine.Path()};
    ASSERT_TRUE(e->MenuPart().FileOpen_Action());
    Change(*e);
    e->Document().WindowSaved();  // so that the open asks nothing
    const QStringList events = e->Document().LightEvents();
    const QStringList recentBefore = RecentSlots();
    responder->shown.clear();
    responder->files = {path};

    EXPECT_TRUE(e->MenuPart().FileOpen_Action());

    const auto alerts = ShownOf(QStringLiteral("GeneralAlertBox"));
    ASSERT_EQ(alerts.size(), 1u) << responder->ShownTexts().join(" | ").toStdString();
    EXPECT_EQ(alerts[0].texts, QStringList({c.message, kDamaged}));
    EXPECT_EQ(e->Document().LightEvents(), events);
    EXPECT_EQ(e->Document().CurrentlyOpenedLS, mine);
    EXPECT_TRUE(e->Document().LightShowFileExists);
    EXPECT_FALSE(e->WindowNeedsSaving);
    EXPECT_EQ(RecentSlots(), recentBefore);
    ExpectViewsInStep(*e);
    delete e.data();
  }
}

// A light show saved and opened again comes back with its markers: each row
// its own marker at its time in its colour, the ids 0, 1, 2 ... in file order
// whatever they were before; removing a row after the open takes exactly its
// own marker.
TEST_F(LightShowEditorDocumentTest, ASavedShowOpensAgainWithItsMarkersInStep) {
  ASSERT_TRUE(Open());
  auto coloured = [](const QString& name, double seconds, int colour) {
    timeline::Row row = Event(name, seconds, {{0, QString::number(static_cast<int>(seconds) * 10)}});
    row[LightEventRow::ColorField] = QString::number(colour);
    return std::pair(seconds, row);
  };
  // Placed out of order: the rows stand in time order, the markers in the
  // order they were made.
  PlaceEvents({coloured("Late", 42.5, 7), coloured("Early", 1.25, 3), coloured("Middle", 12, 15)});
  ASSERT_EQ(editor->Rows()->MarkerOfRow(0), 1);
  responder->files = {ShowPath("Round.lsh")};
  ASSERT_TRUE(editor->MenuPart().FileSavePlaylistAs_Action());
  ASSERT_FALSE(editor->WindowNeedsSaving);

  ASSERT_TRUE(editor->MenuPart().FileNewPlaylist_Action());
  responder->files = {ShowPath("Round.lsh")};
  ASSERT_TRUE(editor->MenuPart().FileOpen_Action());

  ASSERT_EQ(editor->Document().EventCount(), 3);
  ExpectViewsInStep(*editor);
  const QStringList names = {editor->TimeCodeList->Cell(0, 0), editor->TimeCodeList->Cell(1, 0),
                             editor->TimeCodeList->Cell(2, 0)};
  EXPECT_EQ(names, QStringList({"Early", "Middle", "Late"}));
  EXPECT_EQ(editor->Document().LightEventTimes(), (std::vector<double>{1.25, 12, 42.5}));
  for (int r = 0; r < 3; ++r) EXPECT_EQ(editor->Rows()->MarkerOfRow(r), r);
  const std::vector<int> colours = {editor->EventTrack1->Markers()[0].FillColorNumber,
                                    editor->EventTrack1->Markers()[1].FillColorNumber,
                                    editor->EventTrack1->Markers()[2].FillColorNumber};
  EXPECT_EQ(colours, (std::vector<int>{3, 15, 7}));

  // The middle event goes with its marker; the others keep theirs.
  Select(1);
  editor->ShowEdit(editor->Rows()->RemoveSelected());
  ASSERT_EQ(editor->Document().EventCount(), 2);
  ExpectViewsInStep(*editor);
  EXPECT_EQ(editor->TimeCodeList->Cell(0, 0), QStringLiteral("Early"));
  EXPECT_EQ(editor->TimeCodeList->Cell(1, 0), QStringLiteral("Late"));
  EXPECT_DOUBLE_EQ(editor->EventTrack1->Markers()[static_cast<size_t>(editor->Rows()->MarkerOfRow(1))].EventTime,
                   42.5);

  // Saved again, each line carries its row's marker id.
  ASSERT_TRUE(editor->MenuPart().FileSave_Action());
  const QList<QByteArray> lines = testsupport::ReadFile(ShowPath("Round.lsh")).split('\r');
  ASSERT_EQ(lines.size(), 4);  // the header, two events, the empty end
  EXPECT_EQ(lines[1].split('\t').value(LightEventRow::MarkerIdField), QByteArray("0"));
  EXPECT_EQ(lines[2].split('\t').value(LightEventRow::MarkerIdField), QByteArray("1"));
}

// ---- the recent light shows ----

// Each open and save puts its file at the head of the recent list and the
// submenu follows at once: the five newest, newest first, without copies;
// a file that has gone is left out of the submenu and out of the slots at
// the next open.
TEST_F(LightShowEditorDocumentTest, TheRecentSubmenuFollowsEveryOpenAndSave) {
  ASSERT_TRUE(Open());
  MainMenu::Menu().Find(QStringLiteral("FileOpenRecentPlaylist"))->RemoveAll();
  app.OpenRecentMenuState = false;

  const auto openFile = [&](const QString& name) {
    responder->files = {Show(name).Path()};
    EXPECT_TRUE(editor->MenuPart().FileOpen_Action());
  };
  openFile("A.lsh");
  EXPECT_EQ(RecentSubmenu(), QStringList({"A.lsh Ctrl+1 0"}));
  EXPECT_TRUE(app.OpenRecentMenuState);

  // Save As writes a new file, which becomes the newest.
  responder->files = {ShowPath("B.lsh")};
  EXPECT_TRUE(editor->MenuPart().FileSavePlaylistAs_Action());
  EXPECT_EQ(RecentSubmenu(), QStringList({"B.lsh Ctrl+1 0", "A.lsh Ctrl+2 1"}));

  for (const char* name : {"C.lsh", "D.lsh", "E.lsh", "F.lsh"}) openFile(QString::fromUtf8(name));
  EXPECT_EQ(RecentSubmenu(), QStringList({"F.lsh Ctrl+1 0", "E.lsh Ctrl+2 1", "D.lsh Ctrl+3 2", "C.lsh Ctrl+4 3",
                                          "B.lsh Ctrl+5 4"}));
  EXPECT_EQ(RecentSlots(), QStringList({"F.lsh", "E.lsh", "D.lsh", "C.lsh", "B.lsh"}));
  // The slots keep the program's full paths.
  EXPECT_EQ(PrefsStore::GetPrefFolderItem(kRecent + QStringLiteral("1"), {}).Path(), ShowPath("F.lsh"));

  // Opening a listed file again moves it up; no copy is left behind.
  responder->files = {ShowPath("D.lsh")};
  EXPECT_TRUE(editor->MenuPart().FileOpen_Action());
  EXPECT_EQ(RecentSlots(), QStringList({"D.lsh", "F.lsh", "E.lsh", "C.lsh", "B.lsh"}));

  // Saving the open light show in its own file puts it at the head too.
  responder->files = {ShowPath("C.lsh")};
  EXPECT_TRUE(editor->MenuPart().FileOpen_Action());
  Change(*editor);
  EXPECT_TRUE(editor->MenuPart().FileSave_Action());
  EXPECT_FALSE(editor->WindowNeedsSaving);
  EXPECT_EQ(RecentSlots(), QStringList({"C.lsh", "D.lsh", "F.lsh", "E.lsh", "B.lsh"}));

  // A file that has gone: out of the submenu at its next building, its item
  // keys and indexes those of the slots; out of the slots at the next open.
  ASSERT_TRUE(QFile::remove(ShowPath("F.lsh")));
  editor->Binding().BuildRecentMenu();
  EXPECT_EQ(RecentSubmenu(), QStringList({"C.lsh Ctrl+1 0", "D.lsh Ctrl+2 1", "E.lsh Ctrl+4 3", "B.lsh Ctrl+5 4"}));
  responder->files = {ShowPath("B.lsh")};
  EXPECT_TRUE(editor->MenuPart().FileOpen_Action());
  EXPECT_EQ(RecentSlots(), QStringList({"B.lsh", "C.lsh", "D.lsh", "E.lsh", ""}));

  // Open Recent opens the entry of the slot its item names.
  EXPECT_TRUE(editor->MenuPart().OpenRecentMenu_Action(2));
  EXPECT_EQ(editor->Document().CurrentlyOpenedLS.Name(), QStringLiteral("D.lsh"));
  EXPECT_EQ(RecentSlots(), QStringList({"D.lsh", "B.lsh", "C.lsh", "E.lsh", ""}));
}

// Open Recent of an entry whose file went after the submenu was built: the
// open reports it, except after Don't Save, which opens and says nothing.
TEST_F(LightShowEditorDocumentTest, OpenRecentOfAVanishedEntryReportsItUnlessTheChangesWereDropped) {
  const struct {
    const char* name;
    bool changed;
    std::vector<QString> answers;
    bool reported;
    bool stillChanged;
  } cases[] = {
      {"no unsaved changes", false, {}, true, false},
      {"save", true, {"Save"}, true, false},
      {"don't save", true, {"Don't Save"}, false, true},
      {"cancel", true, {"Cancel"}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FolderItem gone = Show(QStringLiteral("Gone.lsh"));
    QPointer<Window1> e = Open();
    ASSERT_TRUE(e);
    RecentList::Tidy(kRecent, gone);
    ASSERT_TRUE(QFile::remove(gone.Path()));
    if (c.changed) Change(*e);
    const int rows = e->Document().EventCount();
    responder->shown.clear();
    responder->answers.assign(c.answers.begin(), c.answers.end());
    responder->files = {ShowPath("Saved.lsh")};
    EXPECT_TRUE(e->MenuPart().OpenRecentMenu_Action(0));
    const auto alerts = ShownOf(QStringLiteral("GeneralAlertBox"));
    if (c.reported) {
      ASSERT_EQ(alerts.size(), 1u);
      EXPECT_EQ(alerts[0].texts, QStringList({"Could not open the lightshow file.", kDamaged}));
    } else {
      EXPECT_TRUE(alerts.empty());
    }
    EXPECT_EQ(e->WindowNeedsSaving, c.stillChanged);
    EXPECT_EQ(e->Document().EventCount(), rows);
    delete e.data();
    QFile::remove(ShowPath("Saved.lsh"));
  }
}

// A show with one line longer than the editor writes and one line that is
// no event: Open and Open Recent keep every event that can be read, say
// which line was left out, and what they opened saves and reads back with
// the same rows.
TEST_F(LightShowEditorDocumentTest, OpenKeepsTheEventsThatCanBeReadAndSaysWhichLineWasLeftOut) {
  QStringList event = QStringList{"Wash", "00:00:01:500"};
  for (int c = 0; c < 32; ++c) event << QString::number(100 + c);
  event << "1.5";
  for (int c = 0; c < 32; ++c) event << "0";
  event << "3" << "0";
  QStringList longer = event;
  longer[0] = "Long";
  longer << "" << "7" << "x";
  QStringList damaged = event;
  damaged[LightEventRow::SecondsField] = "soon";
  const QByteArray bytes = "Version=6\r" + event.join('\t').toUtf8() + '\r' + longer.join('\t').toUtf8() + '\r' +
                           damaged.join('\t').toUtf8() + '\r';
  for (const bool recent : {false, true}) {
    SCOPED_TRACE(recent ? "open recent" : "open");
    const QString path = ShowPath(QStringLiteral("Long.lsh"));
    testsupport::WriteFile(QDir(testsupport::TestHome()).relativeFilePath(path), bytes);
    QPointer<Window1> e = Open();
    ASSERT_TRUE(e);
    responder->shown.clear();
    if (recent) {
      RecentList::Tidy(kRecent, FolderItem(path));
      EXPECT_TRUE(e->MenuPart().OpenRecentMenu_Action(0));
    } else {
      responder->files = {path};
      EXPECT_TRUE(e->MenuPart().FileOpen_Action());
    }
    ASSERT_EQ(e->TimeCodeList->ListCount(), 2);
    EXPECT_EQ(e->TimeCodeList->Cell(0, 0), "Wash");
    EXPECT_EQ(e->TimeCodeList->Cell(1, 0), "Long");
    ExpectViewsInStep(*e);
    const auto alerts = ShownOf(QStringLiteral("GeneralAlertBox"));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].texts,
              QStringList({"Some lines of the lightshow file Long.lsh could not be read.", "Line 4 was left out."}));
    EXPECT_EQ(e->Document().CurrentlyOpenedLS.Path(), FolderItem(path).Path());
    const std::vector<LightEventRow> opened = e->Document().Rows();
    ASSERT_TRUE(e->MenuPart().FileSave_Action());
    const LightShowFile::Reading reading = LightShowFile::Load(FolderItem(path), {});
    ASSERT_EQ(reading.outcome, platform::FileReading::Read);
    EXPECT_TRUE(reading.linesLeftOut.empty());
    ASSERT_EQ(reading.rows.size(), opened.size());
    for (size_t i = 0; i < opened.size(); ++i)
      EXPECT_EQ(reading.rows[i].Cells(), opened[i].Cells().mid(0, LightEventRow::ReadFieldCount));
    delete e.data();
  }
}

}  // namespace

// File > Open reads an old show with the strips as the editor shows them: a
// channel whose strip is off (no device) reads "999" in a version-3 file,
// every other channel the file's value.
TEST_F(LightShowEditorDocumentTest, OpenReadsAnOldShowWithTheStripsThatHaveNoDevice) {
  QPointer<Window1> e = Open();
  ASSERT_TRUE(e);
  e->ChannelSlider[0]->setEnabled(true);
  e->ChannelSlider[17]->setEnabled(false);
  const QString path = ShowPath(QStringLiteral("Old.lsh"));
  QFile::remove(path);
  ASSERT_TRUE(QFile::copy(lightshowfixture::Fixture(QStringLiteral("version3.lsh")), path));
  responder->files = {path};
  ASSERT_TRUE(e->MenuPart().FileOpen_Action());
  ASSERT_EQ(e->Document().Rows().size(), 1u);
  const LightEventRow& red = e->Document().Rows()[0];
  for (int c = 0; c < Window1::kStrips; ++c) {
    SCOPED_TRACE(c);
    const QString written = QString::number(100 + c);
    EXPECT_EQ(red.Value(c), e->ChannelSlider[static_cast<size_t>(c)]->isEnabled() ? written : QStringLiteral("999"));
  }
  EXPECT_EQ(red.Value(0), QStringLiteral("100"));
  EXPECT_EQ(red.Value(17), QStringLiteral("999"));
  delete e.data();
}
