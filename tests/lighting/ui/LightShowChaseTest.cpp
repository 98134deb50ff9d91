// Chase recording in the light-show editor as the user meets it: the space
// bar laying the defined chase over the playing or the standing song, the
// stop that offers the undo, Lights > Undo Chase Record and its redo, the
// edits that end the offer, Reset Chase and Delete Chase, a new editor
// without a chase, and a recorded chase saved and opened again.
#include <QDir>
#include <QSlider>
#include <QTest>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/MenuEnabling.h"
#include "lighting/ChaseDefinition.h"
#include "lighting/ChaseFile.h"
#include "lighting/ChaseState.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/Timer.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/lighting/ui/LightShowEditorFixture.h"
#include "tests/support/MediaTestAudio.h"
#include "timeline/MarkerDrag.h"
#include "timeline/TimelineView.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/WaveformCanvas.h"

namespace {

constexpr int kName = 0, kTimeCode = 1, kColour = 67, kMarkerId = 68;

// A step of the chase editor's list: its name, channel 1's value (the rest
// unchanged), fade 0, its colour.
ChaseFile::Step ChaseStep(const QString& name, const QString& channel1, int colour) {
  ChaseFile::Step step{name, channel1};
  for (int c = 2; c <= 32; ++c) step << QStringLiteral("999");
  for (int c = 1; c <= 32; ++c) step << QStringLiteral("0");
  step << QString::number(colour);
  return step;
}

// The editor with a ten-second song in its player (hand-clocked output), the
// canvas 1000 pixels wide: 100 pixels a second. Channel 1 has a dimmer, so
// a row that sets it fades it and sends it to the lights.
class LightShowChase : public LightShowEditorFixture {
 protected:
  void SetUp() override {
    LightShowEditorFixture::SetUp();
    ConfigStore::SetConfigString("Device1", "Dimmer");
    shows = platform::FolderItem(QDir(testsupport::TestHome()).filePath(QStringLiteral("Documents/Lightshows")));
    ASSERT_TRUE(shows.CreateAsFolder());
    PrefsStore::SetPrefFolderItem(QStringLiteral("LightshowFolder"), shows);
  }
  void TearDown() override {
    // The player goes before the output it plays through.
    if (editor) delete editor.data();
    LightShowEditorFixture::TearDown();
  }
  Window1* OpenWithSong() {
    if (!OpenOnSong(mediatest::WriteTestFile("Song.wav", mediatest::MakeWav(8000 * 10, 8000, 1)))) return nullptr;
    editor->show();
    QApplication::setActiveWindow(editor);
    EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
    editor->SongPart().Player()->SetOutput(&out);
    movie = editor->SongPart().Player()->GetMovie();
    timeline::TimelineView view = editor->WaveformCanvas1->View();
    view.duration = movie->Duration();
    view.canvasWidth = 1000;
    view.marginLeft = view.marginRight = 0;
    editor->WaveformCanvas1->SetView(view);
    return editor;
  }

  // What the chase editor's Done leaves.
  static void Done(const std::vector<ChaseFile::Step>& steps) { ChaseDefinition::DefineChase(steps); }
  static void DefineUpDown() { Done({ChaseStep("Up", "255", 4), ChaseStep("Down", "0", 9)}); }

  void Space() { QTest::keyClick(editor, Qt::Key_Space); }
  void PressAt(double seconds) {
    editor->SongPart().Player()->SetPosition(seconds);
    Space();
  }
  // One pass during playback: a press at each time, then the stop.
  void RecordPass(std::initializer_list<double> times) {
    editor->SongPart().TogglePlay();
    ASSERT_TRUE(editor->SongPart().Player()->isPlaying());
    for (double t : times) PressAt(t);
    editor->SongPart().TogglePlay();
    ASSERT_FALSE(editor->SongPart().Player()->isPlaying());
  }
  void Choose(const char* item) { EXPECT_TRUE(MainMenu::Menu().Dispatch(QString::fromUtf8(item))); }
  static platform::MenuItem& UndoItem() {
    platform::MenuItem* item = MainMenu::Menu().Find(QStringLiteral("LightsUndoChaseRecord"));
    EXPECT_NE(item, nullptr);
    return *item;
  }
  // The undo item as the menu shows it: "<caption> on" or "<caption> off".
  static QString UndoShown() {
    return UndoItem().Caption + (UndoItem().Enabled ? QStringLiteral(" on") : QStringLiteral(" off"));
  }
  QStringList Names() const {
    QStringList names;
    for (int r = 0; r < editor->Rows()->RowCount(); ++r) names << editor->Rows()->Cell(r, kName);
    return names;
  }
  // The list, the rows and the markers agree: one marker per row at its
  // time and in its colour, ids as the rows' field 68 reads them.
  void ExpectViewsInStep() const {
    const timeline::TimelineRows& rows = *editor->Rows();
    ASSERT_EQ(editor->TimeCodeList->RowCount(), rows.RowCount());
    ASSERT_EQ(editor->EventTrack1->MarkerCount(), rows.RowCount());
    for (int r = 0; r < rows.RowCount(); ++r) {
      SCOPED_TRACE(r);
      EXPECT_EQ(editor->TimeCodeList->Cell(r, kName), rows.Cell(r, kName));
      EXPECT_EQ(editor->TimeCodeList->Cell(r, kTimeCode), rows.Cell(r, kTimeCode));
      const int id = rows.Cell(r, kMarkerId).toInt();
      ASSERT_GE(id, 0);
      ASSERT_LT(id, editor->EventTrack1->MarkerCount());
      const timeline::DragPic& marker = editor->EventTrack1->Markers()[static_cast<size_t>(id)];
      EXPECT_DOUBLE_EQ(marker.EventTime, rows.Time(r));
      EXPECT_EQ(marker.FillColorNumber, rows.Cell(r, kColour).toInt());
    }
  }

  platform::media::NullOutput out{platform::media::NullOutput::Clock::Hand};
  std::shared_ptr<platform::media::Movie> movie;
  platform::FolderItem shows;
};

// ---- recording ----------------------------------------------------------------------

TEST_F(LightShowChase, SpaceWhilePlayingLaysTheChaseAndOnlyTheStopOffersItsUndo) {
  ASSERT_TRUE(OpenWithSong());
  PlaceEvents({{1.0, Event("Old", 1.0, {})}});
  DefineUpDown();
  EXPECT_EQ(UndoShown(), "&Undo Chase Record off");

  editor->SongPart().TogglePlay();
  ASSERT_TRUE(editor->SongPart().Player()->isPlaying());
  for (double t : {2.0, 3.4567, 5.0}) PressAt(t);
  EXPECT_EQ(Names(), (QStringList{"Old", "Up", "Down", "Up"}));
  EXPECT_EQ(editor->Rows()->Cell(2, kTimeCode), "00:00:03:457");
  EXPECT_EQ(editor->Rows()->Cell(1, kColour), "4");
  EXPECT_EQ(editor->Rows()->Cell(2, kColour), "9");
  ExpectViewsInStep();
  EXPECT_EQ(GlobalMethods::ChaseIndex, 0);
  EXPECT_TRUE(editor->WindowNeedsSaving);
  EXPECT_TRUE(app.FileSaveMenuState);
  EXPECT_TRUE(app.FileSavePlaylistAsMenuState);
  // While the song plays the item keeps the state it had before the pass.
  EXPECT_EQ(UndoShown(), "&Undo Chase Record off");

  editor->SongPart().TogglePlay();
  EXPECT_EQ(editor->ChaseUndoMenuStatus, "Undo Ready");
  EXPECT_EQ(UndoShown(), "&Undo Chase Record on");
}

TEST_F(LightShowChase, UndoTakesBackThePassAndRedoPutsItBackWithTheCaptionAlternating) {
  ASSERT_TRUE(OpenWithSong());
  PlaceEvents({{1.0, Event("One", 1.0, {})}, {6.0, Event("Six", 6.0, {})}});
  DefineUpDown();
  RecordPass({2.0, 7.0, 4.0});
  const QStringList afterPass{"One", "Up", "Up", "Six", "Down"};
  ASSERT_EQ(Names(), afterPass);

  const struct {
    QStringList names;
    const char* shown;
  } steps[] = {
      {{"One", "Six"}, "&Redo Chase Record on"},
      {afterPass, "&Undo Chase Record on"},
      {{"One", "Six"}, "&Redo Chase Record on"},
  };
  for (const auto& s : steps) {
    Choose("LightsUndoChaseRecord");
    EXPECT_EQ(Names(), s.names);
    EXPECT_EQ(UndoShown(), QString::fromUtf8(s.shown));
    ExpectViewsInStep();
    // Every restore numbers the markers afresh in row order.
    for (int r = 0; r < editor->Rows()->RowCount(); ++r) EXPECT_EQ(editor->Rows()->Cell(r, kMarkerId).toInt(), r);
  }
  EXPECT_EQ(editor->TimeCodeList->ScrollPosition(), 0);
}

// Right after a pass the keys of Undo Chase Record and Save work: the pass
// enabled their items, and no menu need have been opened since.
TEST_F(LightShowChase, AfterAPassControlDotUndoesItAndControlSSavesWithoutAMenuOpenedFirst) {
  ASSERT_TRUE(OpenWithSong());
  PlaceEvents({{1.0, Event("One", 1.0, {})}});
  DefineUpDown();
  RecordPass({2.0});
  ASSERT_EQ(Names(), (QStringList{"One", "Up"}));
  QTest::keyClick(editor, Qt::Key_Period, Qt::ControlModifier);
  EXPECT_EQ(Names(), QStringList{"One"});
  EXPECT_EQ(UndoShown(), "&Redo Chase Record on");
  QTest::keyClick(editor, Qt::Key_Period, Qt::ControlModifier);
  EXPECT_EQ(Names(), (QStringList{"One", "Up"}));
  responder->files = {QDir(shows.Path()).filePath(QStringLiteral("Keyed.lsh"))};
  QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_FALSE(editor->WindowNeedsSaving);
  EXPECT_TRUE(QFile::exists(QDir(shows.Path()).filePath(QStringLiteral("Keyed.lsh"))));
}

TEST_F(LightShowChase, UndoAndRedoMarkTheShowModifiedAfterASave) {
  ASSERT_TRUE(OpenWithSong());
  DefineUpDown();
  RecordPass({2.0});
  responder->files = {QDir(shows.Path()).filePath(QStringLiteral("Chase.lsh"))};
  Choose("FileSave");
  ASSERT_FALSE(editor->WindowNeedsSaving);
  // Saving leaves the undo available.
  EXPECT_EQ(UndoShown(), "&Undo Chase Record on");
  Choose("LightsUndoChaseRecord");
  EXPECT_TRUE(editor->WindowNeedsSaving);
  EXPECT_TRUE(editor->isWindowModified());
  EXPECT_TRUE(app.FileSaveMenuState);
  Choose("FileSave");
  ASSERT_FALSE(editor->WindowNeedsSaving);
  Choose("LightsUndoChaseRecord");  // the redo
  EXPECT_EQ(Names(), QStringList{"Up"});
  EXPECT_TRUE(editor->WindowNeedsSaving);
}

TEST_F(LightShowChase, AStepWhileStoppedIsHighlightedNotSentToTheLights) {
  ASSERT_TRUE(OpenWithSong());
  PlaceEvents({{1.0, Event("Old", 1.0, {{0, "128"}})}, {2.0003, Event("Near", 2.0003, {{0, "128"}})},
               {2.003, Event("Later", 2.003, {{0, "128"}})}});
  DefineUpDown();
  editor->SongPart().Player()->SetPosition(2.0);
  // The idle tick sees the playhead where it stands now and previews its row.
  editor->Timer1->Fire();
  editor->Faders().StopAll();
  Advance(50);
  lights.writes.clear();
  const int slider = editor->ChannelSlider[0]->value();

  Space();
  // The step goes before the row 0.3 ms later, which counts as at the
  // playhead and is the one selected; the row 3 ms later is not.
  EXPECT_EQ(Names(), (QStringList{"Old", "Up", "Near", "Later"}));
  EXPECT_EQ(editor->TimeCodeList->ListIndex(), 2);
  EXPECT_EQ(editor->TimeCodeList->SelCount(), 1);
  EXPECT_EQ(editor->Rows()->SelectedRows(), std::vector<int>{2});
  EXPECT_TRUE(editor->EventTrack1->Markers()[static_cast<size_t>(editor->Rows()->MarkerOfRow(2))].Selected);
  ExpectViewsInStep();
  // Nothing fades and nothing goes out.
  EXPECT_FALSE(editor->Faders().Running(0));
  Advance(300);
  EXPECT_TRUE(lights.writes.empty());
  EXPECT_EQ(editor->ChannelSlider[0]->value(), slider);
  EXPECT_FALSE(editor->SortByChaseInsertInProgress);
  // A selection made afterwards is previewed again.
  Select(0);
  EXPECT_TRUE(editor->Faders().Running(0));
}

TEST_F(LightShowChase, StepsWhileStoppedMakeTheUndoReadyAtTheNextStop) {
  ASSERT_TRUE(OpenWithSong());
  PlaceEvents({{1.0, Event("Old", 1.0, {})}});
  DefineUpDown();
  PressAt(2.0);
  PressAt(3.0);
  EXPECT_EQ(Names(), (QStringList{"Old", "Up", "Down"}));
  EXPECT_EQ(UndoShown(), "&Undo Chase Record off");
  editor->SongPart().TogglePlay();
  EXPECT_EQ(UndoShown(), "&Undo Chase Record off");
  editor->SongPart().TogglePlay();
  EXPECT_EQ(UndoShown(), "&Undo Chase Record on");
  // The undo takes back the steps recorded while stopped, and nothing before them.
  Choose("LightsUndoChaseRecord");
  EXPECT_EQ(Names(), QStringList{"Old"});
  ExpectViewsInStep();
}

TEST_F(LightShowChase, SpaceWithoutAChaseRecordsNothingAndIsStillTaken) {
  ASSERT_TRUE(OpenWithSong());
  PlaceEvents({{1.0, Event("Old", 1.0, {})}});
  editor->WindowNeedsSaving = false;
  EXPECT_TRUE(editor->HandleKeypresses(' '));
  EXPECT_EQ(Names(), QStringList{"Old"});
  EXPECT_FALSE(editor->WindowNeedsSaving);
  editor->SongPart().TogglePlay();
  editor->SongPart().TogglePlay();
  EXPECT_EQ(UndoShown(), "&Undo Chase Record off");
}

// ---- what ends the undo's offer -----------------------------------------------------

TEST_F(LightShowChase, ANewSceneRowARemovalOrAnotherShowEndTheOfferOtherEditsLeaveIt) {
  const struct {
    const char* what;
    std::function<void()> edit;
    bool offered;  // the undo is still offered afterwards
  } cases[] = {
      {"a scene added at the playhead",
       [this] {
         editor->EventName = "Scene";
         editor->EventComponent.clear();
         for (int c = 0; c < 64; ++c) editor->EventComponent << QStringLiteral("0");
         editor->EventComponent << QStringLiteral("2");
         editor->SongPart().Player()->SetPosition(8.0);
         editor->AddEventToList(false);
         ASSERT_EQ(Names().size(), 3);
       },
       false},
      {"a marker made without a scene to place",
       [this] {
         editor->EventComponent.clear();
         editor->EventTrack1->CreateNewEventAtTime(8.0, 0, false);
         ASSERT_EQ(Names().size(), 2);
       },
       true},
      {"the selected event deleted",
       [this] {
         Select(0);
         QTest::keyClick(editor, Qt::Key_Delete);
         ASSERT_EQ(Names().size(), 1);
       },
       false},
      {"the selected event cut",
       [this] {
         Select(0);
         Choose("EditCut");
         ASSERT_EQ(Names().size(), 1);
       },
       false},
      {"a marker moved",
       [this] {
         Select(1);
         const int id = editor->Rows()->MarkerOfRow(1);
         const int x = editor->EventTrack1->Markers()[static_cast<size_t>(id)].x;
         timeline::MarkerDrag drag(id, x, 15);
         ASSERT_TRUE(drag.Step(x + 300, 15));
         editor->MarkerLink().DraggingMarker(id);
         editor->MarkerLink().MarkerDraggingStopped(editor->Rows()->SelectedMarkers(), drag);
         ASSERT_GT(editor->Rows()->Time(1), 5.0);
       },
       true},
      {"events pasted",
       [this] {
         Select(0);
         Choose("EditCopy");
         editor->SongPart().Player()->SetPosition(9.0);
         Choose("EditPaste");
         ASSERT_EQ(Names().size(), 3);
       },
       true},
      {"another show opened",
       [this] {
         const QString path = QDir(shows.Path()).filePath(QStringLiteral("Other.lsh"));
         testsupport::WriteFile(path, "Version=6\r");
         editor->WindowNeedsSaving = false;
         responder->files = {path};
         Choose("FileOpen");
         ASSERT_EQ(Names().size(), 0);
       },
       false},
      {"a new show",
       [this] {
         editor->WindowNeedsSaving = false;
         Choose("FileNewPlaylist");
         ASSERT_EQ(Names().size(), 0);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(OpenWithSong());
    DefineUpDown();
    RecordPass({2.0, 3.0});
    ASSERT_EQ(UndoShown(), "&Undo Chase Record on");
    c.edit();
    EXPECT_EQ(UndoShown(), c.offered ? "&Undo Chase Record on" : "&Undo Chase Record off");
    // Undo Chase Record does nothing once the offer has gone.
    const QStringList before = Names();
    Choose("LightsUndoChaseRecord");
    if (!c.offered) { EXPECT_EQ(Names(), before); }
    delete editor.data();
  }
}

TEST_F(LightShowChase, AnUndoAfterOpeningAnotherShowNeverBringsBackTheShowBefore) {
  ASSERT_TRUE(OpenWithSong());
  PlaceEvents({{1.0, Event("Before", 1.0, {})}});
  DefineUpDown();
  editor->SongPart().TogglePlay();
  PressAt(2.0);
  // Another show opened while the pass plays: the pass begins again on it.
  const QString path = QDir(shows.Path()).filePath(QStringLiteral("Other.lsh"));
  testsupport::WriteFile(path, "Version=6\r");
  editor->WindowNeedsSaving = false;
  responder->files = {path};
  Choose("FileOpen");
  ASSERT_EQ(Names(), QStringList{});
  PressAt(4.0);
  editor->SongPart().TogglePlay();
  // The chase goes on where it was.
  ASSERT_EQ(Names(), QStringList{"Down"});
  ASSERT_EQ(UndoShown(), "&Undo Chase Record on");
  Choose("LightsUndoChaseRecord");
  EXPECT_EQ(Names(), QStringList{});
}

// ---- Reset Chase, Delete Chase, a new editor ----------------------------------------

TEST_F(LightShowChase, ResetChaseStartsTheChaseAgainAndDeleteChaseEndsIt) {
  ASSERT_TRUE(OpenWithSong());
  Done({ChaseStep("A", "255", 1), ChaseStep("B", "0", 2), ChaseStep("C", "128", 3)});
  PressAt(1.0);
  PressAt(2.0);
  Choose("LightsResetChase");
  EXPECT_EQ(GlobalMethods::ChaseIndex, -1);
  PressAt(3.0);
  EXPECT_EQ(Names(), (QStringList{"A", "B", "A"}));

  Choose("LightsDeleteChase");
  EXPECT_EQ(GlobalMethods::ChaseLength, 0);
  EXPECT_EQ(GlobalMethods::ChaseIndex, -1);
  EXPECT_TRUE(GlobalMethods::ChaseStepList.empty());
  PressAt(4.0);
  EXPECT_EQ(Names().size(), 3);
}

TEST_F(LightShowChase, EveryNewEditorStartsWithoutAChase) {
  ASSERT_TRUE(OpenWithSong());
  DefineUpDown();
  PressAt(1.0);
  ASSERT_EQ(GlobalMethods::ChaseIndex, 0);
  editor->WindowNeedsSaving = false;
  editor->close();
  delete editor.data();
  ASSERT_TRUE(Open());
  EXPECT_EQ(GlobalMethods::ChaseLength, 0);
  EXPECT_EQ(GlobalMethods::ChaseIndex, -1);
  EXPECT_TRUE(GlobalMethods::ChaseString.isEmpty());
  EXPECT_TRUE(GlobalMethods::ChaseStepList.empty());
  EXPECT_EQ(editor->ChaseUndoMenuStatus, "");
}

// ---- saved and opened again ---------------------------------------------------------

TEST_F(LightShowChase, ARecordedChaseIsSavedAndOpenedAgainAsItWasRecorded) {
  ASSERT_TRUE(OpenWithSong());
  DefineUpDown();
  RecordPass({1.5, 2.25});
  PressAt(0.5);
  std::vector<timeline::Row> recorded;
  for (int r = 0; r < editor->Rows()->RowCount(); ++r) recorded.push_back(editor->Rows()->RowCells(r));
  ASSERT_EQ(Names(), (QStringList{"Up", "Up", "Down"}));

  const QString path = QDir(shows.Path()).filePath(QStringLiteral("Chase.lsh"));
  responder->files = {path};
  Choose("FileSave");
  ASSERT_FALSE(editor->WindowNeedsSaving);
  Choose("FileNewPlaylist");
  ASSERT_EQ(Names(), QStringList{});
  responder->files = {path};
  Choose("FileOpen");

  ASSERT_EQ(editor->Rows()->RowCount(), static_cast<int>(recorded.size()));
  // Every field but the marker id, which the opening numbers in file order.
  for (int r = 0; r < editor->Rows()->RowCount(); ++r) {
    timeline::Row read = editor->Rows()->RowCells(r);
    ASSERT_EQ(read.size(), 69u);
    read.pop_back();
    recorded[static_cast<size_t>(r)].pop_back();
    EXPECT_EQ(read, recorded[static_cast<size_t>(r)]) << r;
    EXPECT_EQ(editor->Rows()->MarkerOfRow(r), r);
  }
  ExpectViewsInStep();
  EXPECT_EQ(UndoShown(), "&Undo Chase Record off");
}

}  // namespace
