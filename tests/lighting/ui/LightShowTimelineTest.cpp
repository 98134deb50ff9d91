// The light-show editor's time line: adding the current scene at the
// playhead (with and without replacing), removing, the clipboard keeping a
// whole light event, a marker drag re-timing its event, the follow of the
// playhead playing and standing, the preview of a clicked row, the list's
// pop-up menu, its heading band and its painted rows.
#include <QKeyEvent>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QTableView>
#include <QTest>

#include "app/MenuEnabling.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/Timer.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/lighting/ui/LightShowEditorFixture.h"
#include "tests/support/MediaTestAudio.h"
#include "timeline/MarkerDrag.h"
#include "timeline/TimelineView.h"
#include "timeline/ui/ZoomButton.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/TimeCodeListView.h"
#include "timeline/ui/WaveformCanvas.h"
#include "ui/controls/BevelButton.h"
#include "ui/controls/ColorPatchButton.h"
#include "ui/controls/SkinnedButtons.h"

namespace {

constexpr int kName = 0, kTimeCode = 1, kSeconds = 34, kColour = 67, kMarkerId = 68;

// The editor at its least width, 1196, with a ten-second song in its player
// (hand-clocked output), the canvas 1000 pixels wide: 100 pixels a second.
class LightShowTimeline : public LightShowEditorFixture {
 protected:
  Window1* OpenWithSong() {
    PrefsStore::SetPrefString(QStringLiteral("LightShowWindow"), QStringLiteral("0,44,1196,724"));
    if (!OpenOnSong(mediatest::WriteTestFile("Song.wav", mediatest::MakeWav(8000 * 10, 8000, 1)))) return nullptr;
    editor->SongPart().Player()->SetOutput(&out);
    movie = editor->SongPart().Player()->GetMovie();
    timeline::TimelineView view = editor->WaveformCanvas1->View();
    view.duration = movie->Duration();
    view.canvasWidth = 1000;
    view.marginLeft = view.marginRight = 0;
    editor->WaveformCanvas1->SetView(view);
    return editor;
  }
  void TearDown() override {
    // The player goes before the output it plays through.
    if (editor) delete editor.data();
    LightShowEditorFixture::TearDown();
  }

  // The current scene as a loaded scene file leaves it: channel values
  // ("999" unchanged unless given), fade speeds, the marker colour.
  void SetScene(const QString& name, int colour, const std::map<int, QString>& values = {}) {
    editor->EventName = name;
    editor->EventComponent.clear();
    for (int c = 0; c < 32; ++c) editor->EventComponent << (values.count(c) ? values.at(c) : QStringLiteral("999"));
    for (int c = 0; c < 32; ++c) editor->EventComponent << QString::number(c % 5);
    editor->EventComponent << QString::number(colour);
  }
  // A scene chosen in the library (what offers "  Add Scene").
  void SelectScene(const QString& name) {
    editor->LibraryList->AddRow(QStringList{name});
    editor->LibraryList->SetListIndex(editor->LibraryList->RowCount() - 1);
  }
  void HoldCommandKey(bool down) {
    MenuEnabling::WatchKeys();
    QObject target;
    QKeyEvent key(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(&target, &key);
  }
  QStringList Names() const {
    QStringList names;
    for (int r = 0; r < editor->Rows()->RowCount(); ++r) names << editor->Rows()->Cell(r, kName);
    return names;
  }
  QStringList ListNames() const {
    QStringList names;
    for (int r = 0; r < editor->TimeCodeList->RowCount(); ++r) names << editor->TimeCodeList->Cell(r, kName);
    return names;
  }
  // Every row's marker-id cell names a marker at the row's time, and the
  // track shows as many markers as there are rows.
  void ExpectMarkersInStep() const {
    const timeline::TimelineRows& rows = *editor->Rows();
    ASSERT_EQ(editor->EventTrack1->MarkerCount(), rows.RowCount());
    ASSERT_EQ(editor->TimeCodeList->RowCount(), rows.RowCount());
    for (int r = 0; r < rows.RowCount(); ++r) {
      const int id = rows.Cell(r, kMarkerId).toInt();
      EXPECT_EQ(id, rows.MarkerOfRow(r)) << r;
      ASSERT_GE(id, 0);
      ASSERT_LT(id, editor->EventTrack1->MarkerCount());
      EXPECT_DOUBLE_EQ(editor->EventTrack1->Markers()[static_cast<size_t>(id)].EventTime, rows.Time(r)) << r;
      EXPECT_EQ(editor->TimeCodeList->Cell(r, kTimeCode), rows.Cell(r, kTimeCode)) << r;
    }
  }
  QStringList MenuCaptions() {
    QStringList captions;
    platform::ContextualMenu::SetChooser([&captions](QMenu& menu) -> QAction* {
      for (QAction* a : menu.actions()) captions << a->text();
      return nullptr;
    });
    editor->HandleTimecodeListContextualClick();
    return captions;
  }

  platform::media::NullOutput out{platform::media::NullOutput::Clock::Hand};
  std::shared_ptr<platform::media::Movie> movie;
};

// ---- adding and removing ----------------------------------------------------------

TEST_F(LightShowTimeline, AddingTheSceneReplacesOnlyEventsLessThanAMillisecondAwayWhenAsked) {
  const struct {
    double existing;     // an event already there
    bool replace;        // the Command key was held
    QStringList names;   // the rows afterwards, in order
    QString selected;    // the row selected after the add (stopped)
  } cases[] = {
      {5.0005, true, {"New"}, "New"},
      {5.0005, false, {"New", "Old"}, "Old"},  // at most 4 ms after the new time
      {5.0015, true, {"New", "Old"}, "Old"},
      {5.0015, false, {"New", "Old"}, "Old"},
      {4.9995, true, {"New"}, "New"},
      {4.9985, true, {"Old", "New"}, "New"},
      {5.0050, false, {"New", "Old"}, "New"},  // more than 4 ms after
  };
  ASSERT_TRUE(OpenWithSong());
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.existing << (c.replace ? " replace" : " keep"));
    editor->ShowEdit(editor->Rows()->Clear(), true);
    PlaceEvents({{1.0, Event("First", 1.0, {})}, {c.existing, Event("Old", c.existing, {})}});
    SetScene("New", 4, {{0, "255"}});
    editor->SongPart().Player()->SetPosition(5.0002);  // the add takes 5.000
    editor->AddEventToList(c.replace);
    QStringList expected = QStringList{"First"} + c.names;
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(ListNames(), expected);
    ExpectMarkersInStep();
    const int added = static_cast<int>(Names().indexOf("New"));
    ASSERT_GE(added, 0);
    EXPECT_EQ(editor->Rows()->Cell(added, kTimeCode), "00:00:05:000");
    EXPECT_EQ(editor->Rows()->Cell(added, kSeconds), "5");
    EXPECT_EQ(editor->Rows()->Cell(added, 2), "255");
    EXPECT_EQ(editor->Rows()->Cell(added, 3), "999");
    EXPECT_EQ(editor->Rows()->Cell(added, 35 + 3), "3");
    EXPECT_EQ(editor->Rows()->Cell(added, kColour), "4");
    EXPECT_EQ(editor->EventTrack1->Markers()[static_cast<size_t>(editor->Rows()->MarkerOfRow(added))].FillColorNumber, 4);
    ASSERT_GE(editor->Rows()->ListIndex(), 0);
    EXPECT_EQ(editor->Rows()->Cell(editor->Rows()->ListIndex(), kName), c.selected);
    EXPECT_EQ(editor->TimeCodeList->ListIndex(), editor->Rows()->ListIndex());
    EXPECT_TRUE(editor->WindowNeedsSaving);
  }
}

TEST_F(LightShowTimeline, WithoutALoadedSceneNothingIsAddedAndNoMarkerIsLeft) {
  ASSERT_TRUE(OpenWithSong());
  editor->AddEventToList(false);
  SetScene("Short", 2);
  editor->EventComponent.removeLast();  // a scene file that gave no colour
  editor->TimeCodeList_DropObject();
  EXPECT_EQ(editor->Rows()->RowCount(), 0);
  EXPECT_EQ(editor->EventTrack1->MarkerCount(), 0);
  EXPECT_FALSE(editor->WindowNeedsSaving);
}

TEST_F(LightShowTimeline, AddingWhilePlayingSortsTheRowInAndLeavesTheSelection) {
  ASSERT_TRUE(OpenWithSong());
  PlaceEvents({{1.0, Event("A", 1.0, {})}, {3.0, Event("C", 3.0, {})}});
  Select(1);
  editor->SongPart().TogglePlay();
  ASSERT_TRUE(editor->SongPart().Player()->isPlaying());
  editor->ShowEdit(editor->Rows()->SelectOnly(1));
  editor->SongPart().Player()->SetPosition(2.0);
  SetScene("B", 0);
  editor->AddEventToList(false);
  EXPECT_EQ(Names(), (QStringList{"A", "B", "C"}));
  EXPECT_EQ(editor->Rows()->SelectedRows(), std::vector<int>{2});
  ExpectMarkersInStep();
  editor->SongPart().TogglePlay();
}

TEST_F(LightShowTimeline, DeleteInTheMenuRemovesTheSelectedRowsWithTheirMarkersOnly) {
  ASSERT_TRUE(OpenWithSong());
  PlaceEvents({{1, Event("A", 1, {})}, {2, Event("B", 2, {})}, {3, Event("C", 3, {})}, {4, Event("D", 4, {})},
               {5, Event("E", 5, {})}});
  editor->ShowEdit(editor->Rows()->SelectRows({0, 2, 4}));
  ChooseInMenus("  Delete");
  editor->HandleTimecodeListContextualClick();
  EXPECT_EQ(Names(), (QStringList{"B", "D"}));
  ExpectMarkersInStep();
  EXPECT_EQ(editor->Rows()->Cell(0, kMarkerId), "0");
  EXPECT_EQ(editor->Rows()->Cell(1, kMarkerId), "1");
  EXPECT_EQ(editor->Rows()->ListIndex(), -1);
}

// ---- the clipboard ----------------------------------------------------------------

TEST_F(LightShowTimeline, APastedEventKeepsEveryFieldButItsTimeAndMarker) {
  ASSERT_TRUE(OpenWithSong());
  timeline::Row row(69);
  for (int f = 0; f < 69; ++f) row[static_cast<size_t>(f)] = QStringLiteral("f%1").arg(f);
  row[kColour] = "7";
  PlaceEvents({{1.0, Event("Before", 1.0, {})}, {2.5, row}});
  const timeline::Row copied = editor->Rows()->RowCells(1);
  Select(1);
  ChooseInMenus("  Copy");
  editor->HandleTimecodeListContextualClick();
  editor->SongPart().Player()->SetPosition(6.3456);
  ChooseInMenus("  Paste");
  editor->HandleTimecodeListContextualClick();

  ASSERT_EQ(editor->Rows()->RowCount(), 3);
  const timeline::Row pasted = editor->Rows()->RowCells(2);
  for (int f = 0; f < 69; ++f) {
    if (f == kTimeCode || f == kSeconds || f == kMarkerId) continue;
    EXPECT_EQ(pasted[static_cast<size_t>(f)], copied[static_cast<size_t>(f)]) << f;
  }
  EXPECT_EQ(pasted[kTimeCode], "00:00:06:346");
  EXPECT_EQ(pasted[kSeconds], "6.346");
  EXPECT_EQ(pasted[kMarkerId], "2");
  EXPECT_EQ(editor->EventTrack1->Markers()[2].FillColorNumber, 7);
  // The copied event stays, and the paste leaves the selection where it was.
  EXPECT_EQ(editor->Rows()->Cell(1, kSeconds), "2.5");
  EXPECT_EQ(editor->Rows()->SelectedRows(), std::vector<int>{1});
  ExpectMarkersInStep();
}

// ---- the marker track -------------------------------------------------------------

TEST_F(LightShowTimeline, AMarkerDragReTimesTheSelectedEventsInTheListTheTimesAndTheMarkers) {
  const struct {
    const char* what;
    std::vector<int> selected;  // rows selected (markers 0, 1, 2 are A, B, C)
    int grabbed;                // the marker under the pointer
    int dx;                     // pixels, 100 a second
    QStringList names;          // afterwards, in order
    std::vector<double> times;
    double playhead;
  } cases[] = {
      {"one later", {0}, 0, 150, {"B", "A", "C"}, {2.0, 2.5, 3.0}, 2.5},
      {"two earlier", {1, 2}, 2, -150, {"B", "A", "C"}, {0.5, 1.0, 1.5}, 1.5},
      {"before the start", {1}, 1, -300, {"B", "A", "C"}, {-1.0, 1.0, 3.0}, -1.0},
  };
  ASSERT_TRUE(OpenWithSong());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    editor->ShowEdit(editor->Rows()->Clear(), true);
    PlaceEvents({{1.0, Event("A", 1.0, {})}, {2.0, Event("B", 2.0, {})}, {3.0, Event("C", 3.0, {})}});
    editor->ShowEdit(editor->Rows()->SelectRows(c.selected));
    editor->WindowNeedsSaving = false;
    const int x = editor->EventTrack1->Markers()[static_cast<size_t>(c.grabbed)].x;
    timeline::MarkerDrag drag(c.grabbed, x, 15);
    ASSERT_TRUE(drag.Step(x + c.dx, 15));
    editor->MarkerLink().DraggingMarker(c.grabbed);
    EXPECT_TRUE(editor->EventTrack1->DragTakingPlace);
    editor->MarkerLink().MarkerDraggingStopped(editor->Rows()->SelectedMarkers(), drag);

    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(ListNames(), c.names);
    for (int r = 0; r < 3; ++r) {
      // The pixel grid and the millisecond rounding put a marker within a step of its aim.
      EXPECT_NEAR(editor->Rows()->Time(r), c.times[static_cast<size_t>(r)], 0.011) << r;
      EXPECT_DOUBLE_EQ(platform::Val(editor->Rows()->Cell(r, kSeconds)), editor->Rows()->Time(r)) << r;
    }
    ExpectMarkersInStep();
    EXPECT_EQ(editor->Rows()->SelectedRows().size(), c.selected.size());
    EXPECT_FALSE(editor->EventTrack1->DragTakingPlace);
    // A negative time shows zero; the playhead stands at the grabbed marker (held to the song).
    if (c.times[0] < 0) { EXPECT_EQ(editor->Rows()->Cell(0, kTimeCode), "00:00:00:000"); }
    EXPECT_NEAR(editor->SongPart().Player()->Position(), std::max(0.0, c.playhead), 0.011);
    EXPECT_TRUE(editor->WindowNeedsSaving);
  }
}

TEST_F(LightShowTimeline, RecolouringMarkersChangesOnlyTheColourFieldOfTheirEvents) {
  ASSERT_TRUE(OpenWithSong());
  PlaceEvents({{1, Event("A", 1, {{0, "12"}})}, {2, Event("B", 2, {})}, {3, Event("C", 3, {{5, "200"}})}});
  const timeline::Row before[3] = {editor->Rows()->RowCells(0), editor->Rows()->RowCells(1), editor->Rows()->RowCells(2)};
  editor->ShowEdit(editor->Rows()->SelectRows({0, 2}));
  editor->EventTrack1->ChangeBatchOfMarkerColors(12);
  for (int r = 0; r < 3; ++r) {
    timeline::Row expected = before[r];
    if (r != 1) expected[kColour] = "12";
    EXPECT_EQ(editor->Rows()->RowCells(r), expected) << r;
  }
  EXPECT_TRUE(editor->WindowNeedsSaving);
  // The colour button sets the colour of markers to come, and recolours nothing.
  editor->MarkerColorButton->MarkerColorChanged(3);
  EXPECT_EQ(editor->SelectedMarkerColor, 3);
  EXPECT_EQ(editor->Rows()->Cell(1, kColour), "0");
}

TEST_F(LightShowTimeline, TheEditMenuCutsCopiesPastesAtThePlayheadAndClearsWithoutTheClipboard) {
  ASSERT_TRUE(OpenWithSong());
  PlaceEvents({{1.0, Event("A", 1.0, {})}, {2.5, Event("B", 2.5, {})}, {1.5, Event("C", 1.5, {})},
               {4.0, Event("D", 4.0, {})}});
  // Before any copy a paste does nothing, not even mark the show modified.
  editor->WindowNeedsSaving = false;
  editor->HandleMenuCommand("EditPaste", 0);
  EXPECT_EQ(editor->Rows()->RowCount(), 4);
  EXPECT_FALSE(editor->WindowNeedsSaving);
  editor->ShowEdit(editor->Rows()->SelectRows({0, 1, 2}));  // A 1.0, C 1.5, B 2.5
  EXPECT_TRUE(editor->HandleMenuCommand("EditCut", 0));
  EXPECT_EQ(Names(), QStringList{"D"});
  editor->SongPart().Player()->SetPosition(1.0);
  EXPECT_TRUE(editor->HandleMenuCommand("EditPaste", 0));
  EXPECT_EQ(Names(), (QStringList{"A", "C", "B", "D"}));
  EXPECT_EQ(editor->Rows()->Cell(1, kTimeCode), "00:00:01:500");
  EXPECT_EQ(editor->Rows()->Cell(2, kSeconds), "2.5");
  ExpectMarkersInStep();
  // Clear removes the selection only; the clipboard pastes again, beside what is there.
  Select(3);
  EXPECT_TRUE(editor->HandleMenuCommand("EditClear", 0));
  EXPECT_EQ(Names(), (QStringList{"A", "C", "B"}));
  editor->SongPart().Player()->SetPosition(5.0004);
  editor->HandleMenuCommand("EditPaste", 0);
  EXPECT_EQ(Names(), (QStringList{"A", "C", "B", "A", "C", "B"}));
  EXPECT_EQ(editor->Rows()->Cell(3, kSeconds), "5");
  EXPECT_EQ(editor->Rows()->Cell(5, kSeconds), "6.5");
  ExpectMarkersInStep();
}

TEST_F(LightShowTimeline, TheZoomControlAndTheScrollBarChooseTheStretchOfTheSongShown) {
  ASSERT_TRUE(OpenWithSong());
  editor->WaveformCanvas1->SetWavePicture(QImage(32000, 20, QImage::Format_ARGB32), Qt::white);
  editor->WaveformCanvas1->SetView(timeline::Loaded(editor->WaveformCanvas1->View(), 32000));
  const struct {
    int zoom;
    double playhead;  // fraction of the song
    int drawStart, drawEnd, maximum, lineStep;
  } cases[] = {
      {32, 0.0, 0, 1000, 31000, 1},
      {8, 0.5, 14000, 18000, 28000, 25},
      {4, 1.0, 24000, 32000, 24000, 29},
      {1, 0.7, 0, 32000, 0, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    editor->WaveformCanvas1->pointerPercentage = c.playhead;
    editor->ZoomButton1->SetZoomLevel(c.zoom);
    editor->SongPart().ZoomChanged();
    EXPECT_EQ(editor->WaveformCanvas1->View().drawStart, c.drawStart);
    EXPECT_EQ(editor->WaveformCanvas1->View().drawEnd, c.drawEnd);
    EXPECT_EQ(editor->ScrollBar1->value(), c.drawStart);
    EXPECT_EQ(editor->ScrollBar1->maximum(), c.maximum);
    EXPECT_EQ(editor->ScrollBar1->singleStep(), c.lineStep);
  }
  // At zoom 16 the bar at v shows the columns v to v + 2000, and the markers follow.
  PlaceEvents({{5.0, Event("Mid", 5.0, {})}});
  editor->ZoomButton1->SetZoomLevel(16);
  editor->SongPart().ZoomChanged();
  editor->ScrollBar1->setValue(15000);
  EXPECT_EQ(editor->WaveformCanvas1->View().drawStart, 15000);
  EXPECT_EQ(editor->WaveformCanvas1->View().drawEnd, 17000);
  EXPECT_EQ(editor->EventTrack1->Markers()[0].x, 500);
}

TEST_F(LightShowTimeline, ATypedTimeCodeReTimesTheEventsFieldsItsMarkerAndThePlayer) {
  const struct {
    const char* typed;
    bool accepted;
    QStringList names;
  } cases[] = {
      {"00:00:07:250", true, {"B", "C", "A"}},
      {"00:00:02:500", true, {"B", "A", "C"}},
      {"00:61:00:000", false, {"A", "B", "C"}},
      {"00:00:5A:000", false, {"A", "B", "C"}},
      {"00:00:05:00", false, {"A", "B", "C"}},
  };
  ASSERT_TRUE(OpenWithSong());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    editor->ShowEdit(editor->Rows()->Clear(), true);
    PlaceEvents({{1.0, Event("A", 1.0, {{0, "77"}})}, {2.0, Event("B", 2.0, {})}, {3.0, Event("C", 3.0, {})}});
    const timeline::Row before = editor->Rows()->RowCells(0);
    Select(0);
    editor->SongPart().Player()->SetPosition(0.5);
    editor->TimeCodeView().CellGotFocus(0, kTimeCode);
    editor->TimeCodeList->SetCell(0, kTimeCode, c.typed);
    editor->TimeCodeView().CellTextChange(0, kTimeCode);
    editor->TimeCodeView().CellAction(0, kTimeCode);
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(ListNames(), c.names);
    const int a = static_cast<int>(Names().indexOf("A"));
    const timeline::Row after = editor->Rows()->RowCells(a);
    for (int f = 0; f < 69; ++f)
      if (f != kTimeCode && f != kSeconds && f != kMarkerId) { EXPECT_EQ(after[f], before[f]) << f; }
    if (c.accepted) {
      EXPECT_EQ(after[kTimeCode], c.typed);
      EXPECT_DOUBLE_EQ(platform::Val(after[kSeconds]), editor->Rows()->Time(a));
      EXPECT_DOUBLE_EQ(editor->SongPart().Player()->Position(), editor->Rows()->Time(a));
    } else {
      EXPECT_EQ(after, before);
      EXPECT_EQ(editor->TimeCodeList->Cell(0, kTimeCode), "00:00:01:000");
      EXPECT_DOUBLE_EQ(editor->SongPart().Player()->Position(), 0.5);
    }
    ExpectMarkersInStep();
  }
}

// ---- follow and preview -----------------------------------------------------------

TEST_F(LightShowTimeline, PlayingSelectsRowsDueTogetherOnePerTickInOrder) {
  ConfigStore::SetConfigString("Device1", "Dimmer");
  ASSERT_TRUE(OpenWithSong());
  PlaceEvents({{1.000, Event("A", 1.000, {{0, "0"}})},
               {1.000, Event("B", 1.000, {{0, "128"}})},
               {1.001, Event("C", 1.001, {{0, "255"}})}});
  editor->SongPart().TogglePlay();
  ASSERT_TRUE(editor->SongPart().Player()->isPlaying());
  EXPECT_EQ(editor->Rows()->ListIndex(), -1);
  const struct {
    double position;
    int selected;  // after the tick
  } ticks[] = {
      {0.9990, -1},  // nothing due yet
      {1.0000, 0},   // A and B are due: one a tick
      {1.0000, 1},
      {1.0000, 1},   // C is 1 ms later: not due at 1.000 (half a millisecond of slack)
      {1.0010, 2},
      {1.0010, 2},
  };
  for (const auto& t : ticks) {
    editor->SongPart().Player()->SetPosition(t.position);
    editor->Timer1->Fire();
    EXPECT_EQ(editor->Rows()->ListIndex(), t.selected) << t.position;
    EXPECT_EQ(editor->TimeCodeList->ListIndex(), t.selected) << t.position;
    if (t.selected >= 0) {
      ASSERT_TRUE(editor->Faders().CurrentFade(0));
      EXPECT_EQ(editor->Faders().CurrentFade(0)->row, t.selected);
    }
  }
  editor->SongPart().TogglePlay();
}

TEST_F(LightShowTimeline, AClickedRowIsPreviewedWithItsColourAndTheStandingPlayheadKeepsIt) {
  ConfigStore::SetConfigString("Device1", "Dimmer");
  ConfigStore::SetConfigString("Device2", "Dimmer");
  ASSERT_TRUE(OpenWithSong());
  timeline::Row up = Event("Up", 4.0, {{0, "255"}});
  up[kColour] = "9";
  PlaceEvents({{1.0, Event("A", 1.0, {{0, "0"}})}, {4.0, up}});
  Select(0);
  Advance(20);
  // Channel 1 was moved by hand; the row leaves it alone.
  editor->ChannelSlider[1]->setValue(0);
  editor->SpeedSlider[1]->setValue(0);
  lights.writes.clear();

  // A click while a row is selected and the song stands: the player goes to the row.
  EXPECT_FALSE(editor->TimeCodeList_CellClick(1, 0, 5, 5));
  EXPECT_DOUBLE_EQ(editor->SongPart().Player()->Position(), 4.0);
  EXPECT_TRUE(editor->TimeCodeListWasJustClicked);
  editor->TimeCodeList->SetListIndex(1);
  EXPECT_TRUE(editor->Faders().Running(0));
  EXPECT_EQ(editor->SelectedMarkerColor, 9);
  EXPECT_EQ(editor->MarkerColorButton->MarkerColor, ColorPatchButton::ColorOfIndex(9));
  EXPECT_EQ(editor->ChannelSlider[1]->value(), editor->ChannelSlider[1]->maximum());
  EXPECT_EQ(editor->SpeedSlider[1]->value(), editor->SpeedSlider[1]->maximum());
  EXPECT_EQ(editor->ValueReadout[1]->Caption(), "Previous");
  Advance(20);
  EXPECT_EQ(lights.writes, std::vector<QByteArray>{QByteArray::fromHex("01ff")});
  EXPECT_EQ(editor->ValueReadout[0]->Caption(), "Full");

  // The tick after the click keeps the clicked row; the flag is spent.
  editor->ShowEdit(editor->Rows()->SelectOnly(0));
  editor->Timer1->Fire();
  EXPECT_EQ(editor->Rows()->ListIndex(), 0);
  EXPECT_FALSE(editor->TimeCodeListWasJustClicked);
}

TEST_F(LightShowTimeline, AClickWithoutASelectionOrWhilePlayingLeavesThePlayer) {
  ASSERT_TRUE(OpenWithSong());
  PlaceEvents({{1.0, Event("A", 1.0, {})}, {4.0, Event("B", 4.0, {})}});
  editor->SongPart().Player()->SetPosition(2.0);
  EXPECT_FALSE(editor->TimeCodeList_CellClick(1, 0, 5, 5));
  EXPECT_DOUBLE_EQ(editor->SongPart().Player()->Position(), 2.0);
  EXPECT_FALSE(editor->TimeCodeListWasJustClicked);
  Select(0);
  editor->SongPart().TogglePlay();
  editor->SongPart().Player()->SetPosition(2.0);
  EXPECT_FALSE(editor->TimeCodeList_CellClick(1, 0, 5, 5));
  EXPECT_DOUBLE_EQ(editor->SongPart().Player()->Position(), 2.0);
  editor->SongPart().TogglePlay();
}

TEST_F(LightShowTimeline, AStandingPlayheadMovedSelectsTheLastDueRowOrBlacksOut) {
  ConfigStore::SetConfigString("Device1", "Dimmer");
  ASSERT_TRUE(OpenWithSong());
  PlaceEvents({{1.0, Event("A", 1.0, {{0, "255"}})}, {2.0, Event("B", 2.0, {})}, {3.0, Event("C", 3.0, {})}});
  editor->Timer1->Fire();  // the position seen last
  const struct {
    double position;
    int selected;
  } moves[] = {{2.5, 1}, {2.5, 1}, {3.0004, 2}, {0.999, -1}, {1.0005, 0}};
  for (const auto& mv : moves) {
    editor->SongPart().Player()->SetPosition(mv.position);
    editor->Timer1->Fire();
    EXPECT_EQ(editor->Rows()->ListIndex(), mv.selected) << mv.position;
  }
  // Not moving the playhead does nothing, even when the selection was changed by hand.
  Select(2);
  lights.writes.clear();
  editor->Timer1->Fire();
  EXPECT_EQ(editor->Rows()->ListIndex(), 2);
  // A stop leaves the list; the next idle tick selects the row due where the song stopped.
  editor->SongPart().Player()->SetPosition(0.2);
  editor->SongPart().TogglePlay();  // no row before 0.2
  ASSERT_TRUE(editor->SongPart().Player()->isPlaying());
  editor->SongPart().Player()->SetPosition(1.5);
  editor->SongPart().TogglePlay();
  ASSERT_FALSE(editor->SongPart().Player()->isPlaying());
  EXPECT_EQ(editor->Rows()->ListIndex(), -1);
  editor->Timer1->Fire();
  EXPECT_EQ(editor->Rows()->ListIndex(), 0);
  // Before the first row: none selected, and the lights go dark.
  editor->SongPart().Player()->SetPosition(0.5);
  editor->Timer1->Fire();
  EXPECT_EQ(editor->Rows()->ListIndex(), -1);
  EXPECT_FALSE(lights.writes.empty());
  EXPECT_EQ(lights.writes.front(), QByteArray::fromHex("0100"));
}

// ---- the list's menu, heading and rows --------------------------------------------

TEST_F(LightShowTimeline, TheMenuOffersWhatTheSceneTheSelectionAndTheClipboardAllow) {
  const struct {
    bool scene;
    bool row;
    bool copied;  // a copy was made, even of nothing
    QStringList captions;
  } cases[] = {
      {false, false, false, {}},
      {true, false, false, {"  Add Scene"}},
      {true, false, true, {"  Add Scene", "  Paste"}},
      {false, true, false, {"  Cut", "  Copy", "  Delete"}},
      {true, true, true, {"  Add Scene", "  Cut", "  Copy", "  Paste", "  Delete"}},
      {false, false, true, {"  Paste"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.captions.join("|").toStdString());
    ASSERT_TRUE(OpenWithSong());
    PlaceEvents({{1.0, Event("A", 1.0, {})}});
    if (c.copied) editor->PutMarkersInClipboard();  // nothing selected: an empty clipboard
    if (c.scene) SelectScene("Warm");
    if (c.row) Select(0);
    EXPECT_EQ(editor->AddToTimeCodeListButton->isEnabled(), c.scene);
    EXPECT_EQ(MenuCaptions(), c.captions);
    delete editor.data();
  }
}

TEST_F(LightShowTimeline, AddSceneFromTheMenuReplacesOnlyWithTheCommandKeyHeld) {
  ASSERT_TRUE(OpenWithSong());
  SelectScene("Warm");
  PlaceEvents({{3.0004, Event("Old", 3.0004, {})}});
  editor->SongPart().Player()->SetPosition(3.0);
  SetScene("Warm", 1);
  ChooseInMenus("  Add Scene");
  editor->HandleTimecodeListContextualClick();
  EXPECT_EQ(Names(), (QStringList{"Warm", "Old"}));
  HoldCommandKey(true);
  editor->HandleTimecodeListContextualClick();
  HoldCommandKey(false);
  EXPECT_EQ(Names(), (QStringList{"Warm"}));
  ExpectMarkersInStep();
  // Text dropped on the list and the add button place the scene there too, beside it without the key.
  editor->TimeCodeList->DropObject(QStringLiteral("text"), -1);
  editor->AddToTimeCodeListButton_Action();
  EXPECT_EQ(Names(), (QStringList{"Warm", "Warm", "Warm"}));
  ExpectMarkersInStep();
  HoldCommandKey(true);
  editor->TimeCodeList_DropObject();
  HoldCommandKey(false);
  EXPECT_EQ(Names(), QStringList{"Warm"});
  // The action button opens the same menu.
  ChooseInMenus("  Delete");
  editor->TimeCodeListActionButton->Action();
  EXPECT_EQ(editor->Rows()->RowCount(), 0);
}

TEST_F(LightShowTimeline, AContextualClickSelectsAnUnselectedRowAloneAndKeepsASelectionItHits) {
  ASSERT_TRUE(OpenWithSong());
  PlaceEvents({{1, Event("A", 1, {})}, {2, Event("B", 2, {})}, {3, Event("C", 3, {})}});
  editor->ShowEdit(editor->Rows()->SelectRows({0, 1}));
  ChooseInMenus("  Delete");
  editor->TimeCodeList->ContextualClick(2, 0, 0);
  EXPECT_EQ(Names(), (QStringList{"A", "B"}));
  editor->ShowEdit(editor->Rows()->SelectRows({0, 1}));
  editor->TimeCodeList->ContextualClick(1, 0, 0);
  EXPECT_EQ(editor->Rows()->RowCount(), 0);
  ExpectMarkersInStep();
  // The heading band claims its presses; below it the list selects as usual.
  EXPECT_TRUE(editor->TimeCodeList_MouseDown(40, 0));
  EXPECT_TRUE(editor->TimeCodeList_MouseDown(40, 17));
  EXPECT_FALSE(editor->TimeCodeList_MouseDown(40, 18));
  EXPECT_TRUE(editor->TimeCodeList->HeaderPressed(1));
}

TEST_F(LightShowTimeline, RowsArePaintedAsStripesWithAColourPillAndTheSelectionOverBoth) {
  ASSERT_TRUE(OpenWithSong());
  std::vector<std::pair<double, timeline::Row>> events;
  for (const int colour : {1, 15, 16, 8, 11}) {
    timeline::Row row = Event(QStringLiteral("C%1").arg(colour), events.size() + 1.0, {});
    row[kColour] = QString::number(colour);
    events.push_back({events.size() + 1.0, row});
  }
  PlaceEvents(events);
  Select(2);
  const QColor none(Qt::magenta), stripe(0xE8, 0xF3, 0xFE), selected(0x3D, 0x80, 0xDF);
  const struct {
    int row;
    int column;
    QColor corner;  // (0, 0): the stripe or nothing
    QColor middle;  // right of the text: the pill in column 0
    QColor pen;     // the text colour
  } cases[] = {
      {0, 0, stripe, ColorPatchButton::ColorOfIndex(1), Qt::black},
      {0, 1, stripe, stripe, Qt::black},
      {1, 0, none, ColorPatchButton::ColorOfIndex(15), Qt::white},  // black pill
      {1, 1, none, none, Qt::black},
      {2, 0, selected, selected, Qt::white},  // selected (and even): no pill
      {2, 1, selected, selected, Qt::white},
      {3, 0, none, ColorPatchButton::ColorOfIndex(8), Qt::white},   // dark purple pill
      {4, 0, stripe, ColorPatchButton::ColorOfIndex(11), Qt::white},  // brown pill
      {5, 0, none, none, Qt::black},  // the empty rows below the last
      {6, 1, stripe, stripe, Qt::black},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
    QImage cell(98, 20, QImage::Format_ARGB32);
    cell.fill(none);
    QPainter g(&cell);
    EXPECT_TRUE(editor->TimeCodeList_CellBackgroundPaint(g, c.row, c.column));
    EXPECT_TRUE(editor->TimeCodeList_CellTextPaint(g, c.row, c.column, 2, 15));
    const QColor pen = g.pen().color();
    g.end();
    EXPECT_EQ(cell.pixelColor(0, 0), c.corner);
    // Column 0's short name leaves the pill's right end bare.
    if (c.column == 0) { EXPECT_EQ(cell.pixelColor(90, 10), c.middle); }
    if (c.column == 1) { EXPECT_EQ(cell.pixelColor(49, 1), c.middle); }
    EXPECT_EQ(pen, c.pen);
  }
}

TEST_F(LightShowTimeline, ATimeCodeIsDrawnWholeInItsHalfOfTheList) {
  ASSERT_TRUE(OpenWithSong());
  PlaceEvents({{3725.5, Event("Late", 3725.5, {})}});
  ASSERT_EQ(editor->TimeCodeList->Cell(0, kTimeCode), "01:02:05:500");
  QImage cell(98, 20, QImage::Format_ARGB32);
  cell.fill(Qt::white);
  QPainter g(&cell);
  QFont font = g.font();
  font.setPixelSize(13);
  g.setFont(font);
  ASSERT_TRUE(editor->TimeCodeList_CellTextPaint(g, 0, 1, 2, 15));
  g.end();
  int left = cell.width(), right = -1;
  for (int x = 0; x < cell.width(); ++x)
    for (int y = 0; y < cell.height(); ++y)
      if (cell.pixelColor(x, y).lightness() < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  // From x 5 to no further than 5 pixels from the edge, the whole text condensed into it.
  EXPECT_GE(left, 5);
  EXPECT_LE(right, 93);
  EXPECT_GE(right, 80);
}

TEST_F(LightShowTimeline, TheCurrentRowIsScrolledIntoView) {
  ASSERT_TRUE(OpenWithSong());
  std::vector<std::pair<double, timeline::Row>> events;
  for (int i = 0; i < 60; ++i) events.push_back({0.1 * i, Event(QStringLiteral("E%1").arg(i), 0.1 * i, {})});
  PlaceEvents(events);
  QApplication::processEvents();  // the list's view lays its rows out
  ASSERT_LT(editor->TimeCodeList->height(), 40 * 20);  // far fewer rows fit than there are
  for (const int row : {50, 2, 59, 30}) {
    SCOPED_TRACE(row);
    editor->SongPart().Player()->SetPosition(0.1 * row);
    editor->Timer1->Fire();  // the standing playhead moved: the follow selects the row
    ASSERT_EQ(editor->TimeCodeList->ListIndex(), row);
    // The row's cell lies whole inside the list.
    const QRect cell = editor->TimeCodeList->CellBounds(row, 0);
    EXPECT_FALSE(cell.isEmpty());
    EXPECT_GE(cell.top(), editor->TimeCodeList->HeaderHeight());
    EXPECT_LE(cell.bottom(), editor->TimeCodeList->height());
  }
  // A selection of several rows leaves the list where it stands.
  const int top = editor->TimeCodeList->ScrollPosition();
  editor->ShowEdit(editor->Rows()->SelectRows({0, 30}));
  EXPECT_EQ(editor->TimeCodeList->ScrollPosition(), top);
}

}  // namespace

// After a paste the list shows its rows as they now stand: what the window
// last painted (not a fresh rendering) equals the list drawn anew, also when
// the list stood scrolled to its end and the pasted rows move the rows in
// sight. The user picks the rows with clicks, scrolls with the End key and
// copies and pastes with the list's menu.
TEST_F(LightShowTimeline, AfterAPasteTheListShowsItsRowsAsTheyStand) {
  const struct {
    const char* what;
    int rows;                 // a row every quarter of a second
    std::vector<int> copied;  // clicked, the later ones with Shift
    double at;                // the playhead, where the paste goes
    bool toTheEnd;            // the list scrolled to its end before the paste
  } cases[] = {
      {"one row into a list at its top", 30, {3}, 0.1, false},
      {"two rows into a list at its end", 30, {27, 28}, 6.0, true},
      {"one row into a list at its end", 30, {29}, 6.6, true},
      {"rows into a list that then scrolls", 12, {8, 9, 10, 11}, 1.1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(OpenWithSong());
    std::vector<std::pair<double, timeline::Row>> events;
    for (int i = 0; i < c.rows; ++i) events.push_back({0.25 * i, Event(QStringLiteral("Row %1").arg(i), 0.25 * i, {})});
    PlaceEvents(events);
    platform::ListBox* list = editor->TimeCodeList;
    QWidget* rows = list->View()->viewport();
    QApplication::processEvents();
    // The rows to copy, clicked in sight.
    for (size_t k = 0; k < c.copied.size(); ++k) {
      list->SetScrollPosition(c.copied[k]);
      QApplication::processEvents();
      const QRect cell = list->CellBounds(c.copied[k], 1);
      ASSERT_FALSE(cell.isEmpty());
      QTest::mouseClick(rows, Qt::LeftButton, k == 0 ? Qt::NoModifier : Qt::ShiftModifier,
                        rows->mapFrom(list, cell.center()));
    }
    ASSERT_EQ(editor->Rows()->SelectedRows(), c.copied);
    ChooseInMenus("  Copy");
    QTest::mouseClick(editor->TimeCodeListActionButton, Qt::LeftButton);
    QTest::keyClick(list->View(), c.toTheEnd ? Qt::Key_End : Qt::Key_Home);
    QApplication::processEvents();
    editor->SongPart().Player()->SetPosition(c.at);
    ChooseInMenus("  Paste");
    QTest::mouseClick(editor->TimeCodeListActionButton, Qt::LeftButton);
    ASSERT_EQ(editor->Rows()->RowCount(), c.rows + static_cast<int>(c.copied.size()));
    QApplication::processEvents();
    const QRect area(list->mapTo(editor, QPoint(0, 0)), list->size());
    const QImage shown =
        editor->screen()->grabWindow(editor->winId()).toImage().convertToFormat(QImage::Format_RGB32).copy(area);
    const QImage drawnAnew = editor->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shown == drawnAnew);
    delete editor.data();
  }
}
