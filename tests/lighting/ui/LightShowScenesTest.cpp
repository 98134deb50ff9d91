// The light-show editor's scene library: which files it lists, the scene a
// selection prepares for the time line, scenes onto and from the sliders,
// its menu and deleting a scene.
#include <QDir>
#include <QFile>
#include <QToolButton>

#include "lighting/LightShowFile.h"
#include "lighting/SceneFile.h"
#include "platform/PointerState.h"
#include "platform/Timer.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/support/CueFileSamples.h"
#include "tests/support/MediaTestAudio.h"
#include "timeline/TimelineView.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/WaveformCanvas.h"
#include "platform/widgets/ListBox.h"
#include "tests/lighting/ui/LightShowEditorFixture.h"
#include "ui/controls/BevelButton.h"
#include "ui/controls/SkinnedButtons.h"

namespace {

class LightShowScenes : public LightShowEditorFixture {
 protected:
  void SetUp() override {
    LightShowEditorFixture::SetUp();
    scenes = platform::FolderItem(QDir(testsupport::TestHome()).filePath("Documents/Scene Library"));
    ASSERT_TRUE(scenes.CreateAsFolder());
    PrefsStore::SetPrefFolderItem("LightSceneFolder", scenes);
    ConfigStore::SetConfigString("Device1", "Dimmer");
    ConfigStore::SetConfigString("Device2", "Fog & Haze");
  }
  // A scene file: channel 1 at `value`, channel 2 at "127C", the rest unchanged.
  void WriteScene(const QString& name, const QString& value, int fade1 = 3, int colour = 5) {
    SceneFile::Scene scene;
    scene.Values.fill(LightEventRow::Unchanged());
    scene.Values[0] = value;
    scene.Values[1] = "127C";
    scene.FadeTimes[0] = fade1;
    scene.Color = colour;
    ASSERT_TRUE(SceneFile::Write(scenes.Child(name + ".scn"), scene));
  }
  QString ScenePath(const QString& name) const { return QDir(scenes.Path()).filePath(name + ".scn"); }
  QStringList Listed() const {
    QStringList names;
    for (int r = 0; r < editor->LibraryList->RowCount(); ++r) names << editor->LibraryList->Cell(r, 0);
    return names;
  }
  QStringList Alerts() const {
    QStringList alerts;
    for (const auto& shown : responder->shown)
      if (shown.window == "GeneralAlertBox") alerts << shown.texts.join(" / ");
    return alerts;
  }
  // Every pop-up menu's captions are kept in `offered`; `caption` is chosen.
  void ChooseAndNote(const QString& caption) {
    platform::ContextualMenu::SetChooser([this, caption](QMenu& menu) -> QAction* {
      QStringList captions;
      QAction* chosen = nullptr;
      for (QAction* a : menu.actions()) {
        captions << a->text();
        if (a->text() == caption) chosen = a;
      }
      offered.push_back(captions);
      return chosen;
    });
  }
  platform::FolderItem scenes;
  std::vector<QStringList> offered;
};

TEST_F(LightShowScenes, TheLibraryListsTheSceneFilesOfTheSceneFolderOnly) {
  WriteScene("Warm", "255");
  WriteScene("Cold", "0");
  testsupport::WriteFile("Documents/Scene Library/Dimmer.dmx", "3\nOff\t0\n");
  ASSERT_TRUE(scenes.Child("Older.scn").CreateAsFolder());
  ASSERT_TRUE(Open());
  EXPECT_EQ(Listed(), (QStringList{"Cold", "Warm"}));
  EXPECT_EQ(editor->LibraryList->ListIndex(), -1);
  EXPECT_FALSE(editor->AddToTimeCodeListButton->isEnabled());
}

TEST_F(LightShowScenes, SelectingASceneReadsItForTheTimeLineAndSendsNothing) {
  WriteScene("Warm", "128", 4, 6);
  ASSERT_TRUE(Open());
  lights.writes.clear();
  editor->LibraryList->SetListIndex(0);
  EXPECT_EQ(editor->EventName, "Warm");
  ASSERT_EQ(editor->EventComponent.size(), 65);
  EXPECT_EQ(editor->EventComponent[0], "128");
  EXPECT_EQ(editor->EventComponent[1], "127C");
  EXPECT_EQ(editor->EventComponent[2], "999");
  EXPECT_EQ(editor->EventComponent[32], "4");
  EXPECT_EQ(editor->EventComponent[33], "0");
  EXPECT_EQ(editor->EventComponent[64], "6");
  EXPECT_TRUE(editor->AddToTimeCodeListButton->isEnabled());
  EXPECT_TRUE(editor->EventTrack1->EventIsSelectedForInsertion);
  EXPECT_TRUE(lights.writes.empty());
  EXPECT_TRUE(lights.midi.empty());
  EXPECT_EQ(editor->ValueReadout[0]->Caption(), "Previous");
  // None selected: the button goes off, the scene read stays.
  editor->LibraryList->SetListIndex(-1);
  EXPECT_FALSE(editor->AddToTimeCodeListButton->isEnabled());
  EXPECT_EQ(editor->EventName, "Warm");
  // A scene whose file has gone is reported.
  ASSERT_TRUE(QFile::remove(ScenePath("Warm")));
  editor->LibraryList->SetListIndex(0);
  EXPECT_EQ(Alerts(), QStringList{"Could not open the scene file Warm.scn. / "
                                  "The file is either damaged, missing, or of the wrong format."});
}

TEST_F(LightShowScenes, OpeningASceneMovesTheSlidersAndSoTheLights) {
  WriteScene("Warm", "128", 4, 6);
  ASSERT_TRUE(Open());
  editor->LibraryList->SetListIndex(0);
  lights.writes.clear();
  editor->LibraryList->DoubleClick();
  EXPECT_EQ(editor->ValueReadout[0]->Caption(), "Half");
  EXPECT_EQ(editor->SpeedReadout[0]->Caption(), "4");
  EXPECT_EQ(editor->ValueReadout[1]->Caption(), "On");
  EXPECT_EQ(lights.writes, std::vector<QByteArray>{QByteArray::fromHex("0180")});
  ASSERT_EQ(lights.midi.size(), 1u);
  EXPECT_EQ(lights.midi[0].value, 127);
  EXPECT_EQ(editor->SelectedMarkerColor, 6);
}

TEST_F(LightShowScenes, ANewSceneSavesTheSlidersAndJoinsTheLibrary) {
  ASSERT_TRUE(Open());
  editor->ChannelSlider[0]->setValue(0);  // Full
  editor->SpeedSlider[0]->setValue(15);   // fade 5
  editor->SelectedMarkerColor = 2;
  responder->files.push_back(ScenePath("Bright"));
  editor->CreateEventButton->click();
  EXPECT_EQ(Listed(), QStringList{"Bright"});
  const std::optional<SceneFile::ReadScene> saved = SceneFile::Read(scenes.Child("Bright.scn"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Content.Values[0], "255");
  EXPECT_EQ(saved->Content.Values[1], "999");  // at rest
  EXPECT_EQ(saved->Content.Values[4], "0");    // no device: the strip shows 0
  EXPECT_EQ(saved->Content.FadeTimes[0], 5);
  EXPECT_EQ(saved->Content.Color, 2);
}

// A blackout made on strips without a device: every strip shows 0, and the
// scene holds 0 on every channel. Once channel 1 is set to a MIDI note
// device at address 38, playing the scene sends that device note 38 at 0.
TEST_F(LightShowScenes, ABlackoutMadeWithoutDevicesHoldsTheZerosTheStripsShow) {
  ConfigStore::SetConfigString("Device1", "None");
  ConfigStore::SetConfigString("Device2", "None");
  testsupport::WriteFile("Documents/Devices/Strobe Note.dmx", "5\rOff\t0N\rOn\t127N\r");
  ASSERT_TRUE(Open());
  for (int c = 0; c < 32; ++c) EXPECT_EQ(editor->ValueReadout[size_t(c)]->Caption(), "0") << c;

  responder->files.push_back(ScenePath("Blackout"));
  editor->CreateEventButton->click();
  QFile file(ScenePath("Blackout"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList expected{"Channels=32"};
  for (int line = 0; line < 2 * 32 + 1; ++line) expected << "0";  // values, fade times, colour
  EXPECT_EQ(QString::fromUtf8(file.readAll()), expected.join('\n') + '\n');

  ChooseInMenus("Strobe Note");
  editor->DeviceButton[0]->PopUpMenu();
  ChooseInMenus("38");
  editor->AddressButton[0]->PopUpMenu();
  ASSERT_EQ(app.Channel[1], 38);
  editor->LibraryList->SetListIndex(0);
  ASSERT_EQ(editor->EventName, "Blackout");
  std::map<int, QString> values;
  for (int c = 0; c < 32; ++c) values[c] = editor->EventComponent[c];
  PlaceEvents({{0.0, Event("Blackout", 0.0, values)}});
  Select(0);
  Advance(20);
  EXPECT_EQ(editor->ValueReadout[0]->Caption(), "Off");
  EXPECT_EQ(lights.midi, (std::vector<testsupport::RecordingLightOutput::MIDILight>{
                             {LightFrames::LightMessage::NoteOn, 38, 0}}));
  // The strips without a device already stand at 0: nothing goes out for them.
  EXPECT_TRUE(lights.writes.empty());
}

TEST_F(LightShowScenes, TheMenuOffersWhatTheSelectionAllowsAndDeletesAfterTheQuestion) {
  WriteScene("Cold", "0");
  WriteScene("Warm", "255");
  ASSERT_TRUE(Open());
  ChooseAndNote("");
  editor->HandleSceneListContextualClick();
  editor->LibraryList->SetListIndex(1);
  editor->HandleSceneListContextualClick();
  EXPECT_EQ(offered, (std::vector<QStringList>{{"  New Scene"}, {"  Open Scene", "  New Scene", "  Delete Scene"}}));

  // Cancel keeps everything; Delete removes the file and its row.
  ChooseAndNote("  Delete Scene");
  responder->answers.push_back("Cancel");
  editor->HandleSceneListContextualClick();
  EXPECT_TRUE(QFile::exists(ScenePath("Warm")));
  responder->answers.push_back("Delete");
  editor->HandleSceneListContextualClick();
  EXPECT_FALSE(QFile::exists(ScenePath("Warm")));
  EXPECT_EQ(Listed(), QStringList{"Cold"});
  EXPECT_EQ(editor->SceneFileName, "Warm");

  // A file that cannot go is reported and keeps its row.
  editor->LibraryList->SetListIndex(0);
  ASSERT_TRUE(QFile::remove(ScenePath("Cold")));
  ASSERT_TRUE(scenes.Child("Cold.scn").CreateAsFolder());
  responder->answers.push_back("Delete");
  editor->HandleSceneListContextualClick();
  EXPECT_EQ(Listed(), QStringList{"Cold"});
  ASSERT_FALSE(Alerts().isEmpty());
  EXPECT_TRUE(Alerts().back().startsWith("Could not delete the scene file Cold.scn."));
}

TEST_F(LightShowScenes, AReleasedDragPlacesTheSceneOnTheListAtThePlayheadOrOnTheTrackAtThePointer) {
  WriteScene("Warm", "255", 2, 9);
  ASSERT_TRUE(OpenOnSong(mediatest::WriteTestFile("Song.wav", mediatest::MakeWav(8000 * 10, 8000, 1))));
  editor->SetContentSize(1280, 724);
  QApplication::processEvents();
  platform::media::NullOutput out(platform::media::NullOutput::Clock::Hand);
  editor->SongPart().Player()->SetOutput(&out);
  const std::shared_ptr<platform::media::Movie> movie = editor->SongPart().Player()->GetMovie();
  timeline::TimelineView view = editor->WaveformCanvas1->View();
  view.duration = movie->Duration();
  view.canvasWidth = 1000;
  view.marginLeft = view.marginRight = 0;
  editor->WaveformCanvas1->SetView(view);
  editor->SongPart().Player()->SetPosition(2.0);
  editor->LibraryList->SetListIndex(0);
  const auto pointer = [&](const QPoint& inWindow, bool down) {
    platform::Pointer::Script(editor->Content()->mapToGlobal(inWindow), down);
  };
  const auto tick = [&] { clock->AdvanceMilliseconds(10); };
  struct Drop {
    const char* where;
    QPoint at;
    int rowsAfter;
  };
  const Drop drops[] = {
      {"outside every target", {600, 650}, 0},
      {"on the list: at the playhead", {1150, 200}, 1},
      {"on the track: at the pointer", {500, 428}, 2},
  };
  for (const Drop& d : drops) {
    SCOPED_TRACE(d.where);
    pointer(d.at, true);
    EXPECT_FALSE(editor->LibraryList->DragRow(0));  // the platform's drag is refused
    tick();
    EXPECT_TRUE(editor->DragImage->isVisible());
    pointer(d.at, false);
    tick();
    EXPECT_FALSE(editor->DragImage->isVisible());
    EXPECT_EQ(editor->LibraryPart().DragTimer()->Mode(), platform::Timer::ModeOff);
    EXPECT_FALSE(editor->WaveformCanvas1->AlignmentGuideShown());
    EXPECT_EQ(editor->Rows()->RowCount(), d.rowsAfter);
  }
  ASSERT_EQ(editor->Rows()->RowCount(), 2);
  // The list drop at the playhead (2 s), the track drop at the time under the pointer, the scene's colour.
  const double first = editor->Rows()->Time(0), second = editor->Rows()->Time(1);
  EXPECT_DOUBLE_EQ(first, 2.0);
  EXPECT_NEAR(second, editor->MarkerLink().TimeAtX(500 - editor->EventTrack1->x()), 0.002);
  EXPECT_GT(second, 2.0);
  EXPECT_EQ(editor->Rows()->Cell(1, 0), "Warm");
  EXPECT_EQ(editor->Rows()->Cell(1, 2), "255");
  EXPECT_EQ(editor->Rows()->Cell(1, 67), "9");
  EXPECT_EQ(editor->Rows()->MarkerCount(), 2);
  platform::Pointer::Unscript();
  delete editor.data();
}


// A scene file that is no scene (random bytes, a value holding a comma or a
// TAB) is reported when it is selected and again at every try to place it,
// and never placed: the light show saved beside it opens with every event.
TEST_F(LightShowScenes, ADamagedSceneIsReportedAndNeverPlaced) {
  WriteScene("Warm", "255");
  const QByteArray noise = cuefilesamples::RandomBytes(2500, 99);
  testsupport::WriteFile("Documents/Scene Library/X.scn", noise);
  ASSERT_TRUE(QFile::copy(testsupport::TestFixture("reproducers/scene/scene-value-with-comma.scn"), ScenePath("Comma")));
  ASSERT_TRUE(QFile::copy(testsupport::TestFixture("reproducers/scene/scene-value-with-tab.scn"), ScenePath("Tab")));
  ASSERT_TRUE(Open());
  ASSERT_EQ(Listed(), (QStringList{"Comma", "Tab", "Warm", "X"}));
  const auto damaged = [](const QString& name) {
    return "Could not open the scene file " + name + ".scn. / The file is either damaged, missing, or of the wrong format.";
  };
  for (int row : {0, 1, 3}) {
    const QString name = editor->LibraryList->Cell(row, 0);
    SCOPED_TRACE(name.toStdString());
    responder->shown.clear();
    editor->LibraryList->SetListIndex(row);
    EXPECT_EQ(Alerts(), QStringList{damaged(name)});
    // The + button, a drop on the list, the marker track's new event.
    editor->AddToTimeCodeListButton_Action();
    editor->TimeCodeList->DropObject(QStringLiteral("text"), -1);
    editor->EventTrack1->CreateNewEvent(100);
    EXPECT_EQ(Alerts(), (QStringList{damaged(name), damaged(name), damaged(name), damaged(name)}));
    EXPECT_EQ(editor->Rows()->RowCount(), 0);
    EXPECT_EQ(editor->EventTrack1->MarkerCount(), 0);
    // Opened onto the sliders: reported, the sliders stay.
    responder->shown.clear();
    editor->OpenScene();
    EXPECT_EQ(Alerts(), QStringList{damaged(name)});
    EXPECT_EQ(editor->ValueReadout[0]->Caption(), "Previous");
  }
  // A good scene beside them is placed, saved and opened again whole.
  responder->shown.clear();
  editor->LibraryList->SetListIndex(2);
  editor->AddToTimeCodeListButton_Action();
  ASSERT_EQ(editor->Rows()->RowCount(), 1);
  EXPECT_EQ(editor->Rows()->Cell(0, 0), "Warm");
  const platform::FolderItem show(QDir(testsupport::TestHome()).filePath("Show.lsh"));
  ASSERT_TRUE(editor->Document().SaveToFile(show).IsWritten());
  EXPECT_EQ(LightShowFile::Load(show, {}).outcome, platform::FileReading::Read);
  EXPECT_TRUE(Alerts().isEmpty());
}

}  // namespace
