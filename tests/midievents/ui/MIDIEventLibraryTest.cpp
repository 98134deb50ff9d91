// The MIDI events editor's event half: the library of saved events, placing
// the current event at the playhead (space bar, add button, the time-code
// list's menu, a text drop), the library drag onto the list or the marker
// track, the time-code list's menu and action button, and the six sub-event
// rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

#include "app/MenuEnabling.h"
#include "app/util/TextRoutines.h"
#include "app/PrefsStore.h"
#include "midievents/MIDIEventFile.h"
#include "midievents/MIDISequenceFile.h"
#include "platform/widgets/Canvas.h"
#include "platform/Clock.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/PictureRegistry.h"
#include "platform/PointerState.h"
#include "platform/TimelineArt.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midievents/MIDIEditorFixture.h"
#include "tests/support/timeline/SeenCommands.h"
#include "timeline/MarkerClipboard.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DragCanvas.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "timeline/ui/WaveformCanvas.h"
#include "ui/controls/ColorPatchButton.h"
#include "ui/controls/ToolbarStripButtons.h"

using platform::FolderItem;

namespace {

// An event of one sub-event (the others "None") and a marker colour.
MIDIEvent OneSubEvent(const char* type, const char* destination, const char* channel, const char* p1,
                      const char* p2, qint32 colour) {
  // The values are the strings as stored in the file, not as shown: type "3" is shown as Note On
  // and channel "4" as 5.
  MIDIEvent event;
  event.SubEvents[0] = MIDISubEvent{type, destination, channel, p1, p2};
  event.MarkerColor = colour;
  return event;
}

// The second text of the alert, after the one that names the file. Events that cannot be read and
// events that cannot be placed share it.
const QString kDamaged = QStringLiteral("The file is either damaged, missing, or of the wrong format.");


// Time and pointer are both under the test's control: the clock moves only in Tick, and PointerAt
// scripts where the pointer is and whether its button is held. A library drag therefore goes
// forward only when a test says so.
class MIDIEventLibraryTest : public MIDIEditorFixture {
 protected:
  void SetUp() override {
    MIDIEditorFixture::SetUp();
    MenuEnabling::WatchKeys();
  }

  // The editor on a 200 s song whose wave picture is complete.
  void OpenOnSong() { MIDIEditorFixture::OpenOnSong(200); }

  // Selecting reads the event's file, so this may raise an alert. An unlisted name leaves the
  // selection as it was and is caught by the assertion, which ends only this helper.
  void SelectLibraryEvent(const QString& name) {
    for (int r = 0; r < editor->LibraryList->ListCount(); ++r)
      if (editor->LibraryList->Cell(r, 0) == name) editor->LibraryList->SetListIndex(r);
    ASSERT_EQ(editor->LibraryList->Cell(editor->LibraryList->ListIndex(), 0), name);
  }

  // Rows at the given times, as an opened sequence puts them.
  void LoadRows(const std::vector<double>& times) {
    std::vector<timeline::Row> rows;
    for (double t : times) {
      // Cell 0 is the name, 1 the time as text, 2 to 31 the six sub-events of five values each, 32
      // the time in seconds, 33 the marker colour and 34 the number of the row's marker.
      timeline::Row row(35);
      row[0] = QStringLiteral("Old");
      row[1] = GlobalMethods::TimeCode(t);
      row[32] = platform::Str(t);
      rows.push_back(row);
    }
    // The loaded rows replace those in the list, so tests call this at the start of each round to
    // undo the round before, or with no times to empty the list.
    editor->ShowEdit(editor->Rows()->Load(std::move(rows)), true);
  }
  std::vector<double> RowTimes() const {
    std::vector<double> times;
    // Reads the seconds in cell 32 and not the time code, whose text ends at milliseconds and
    // could not show the difference between 20 and 20.0005.
    for (int r = 0; r < editor->TimeCodeList->ListCount(); ++r) times.push_back(editor->TimeCodeList->Cell(r, 32).toDouble());
    return times;
  }

  // Each press needs its release before the next case, or Ctrl would still count as held there.
  void HoldControl(bool down) {
    if (down)
      QTest::keyPress(editor, Qt::Key_Control, Qt::ControlModifier);
    else
      QTest::keyRelease(editor, Qt::Key_Control);
  }

  // The pointer at a window point with the button held or not, then one tick.
  void PointerAt(const QPoint& inWindow, bool down) {
    // This only sets the state. A running drag notices it at the next Tick, so calling it twice in
    // a row skips the first place altogether.
    platform::Pointer::Script(editor->Content()->mapToGlobal(inWindow), down);
  }
  // Ten milliseconds is the period of the drag timer, so one Tick is one firing of it.
  void Tick() { clock->AdvanceMilliseconds(10); }

  // Every way of placing the selected library event: the space bar, the Add
  // button, the list's menu, a text drop, the track's New Event, and drags
  // onto the list and the track.
  struct PlacingRoute {
    const char* route;
    std::function<void()> place;
  };
  std::vector<PlacingRoute> PlacingRoutes() {
    // The chooser stays in force after this returns, since the menu route needs it when its
    // function is called later.
    ChooseInMenus(QStringLiteral("  Add Event"));
    return {
        {"space bar", [this] { QTest::keyClick(editor, Qt::Key_Space); }},
        {"add button",
         [this] { QTest::mouseClick(editor->AddToTimeCodeListButton, Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"menu", [this] { editor->HandleTimecodeListContextualClick(); }},
        {"text drop", [this] { editor->TimeCodeList->DropObject(QStringLiteral("text"), -1); }},
        {"track menu's New Event", [this] { editor->EventTrack1->CreateNewEvent(300); }},
        {"drag onto the list",
         [this] {
           PointerAt(QPoint(950, 100), true);
           editor->ListBox1_DragRow(0);
           // The button comes up before any tick has run, so the first tick of the drag is already
           // the drop.
           PointerAt(QPoint(950, 100), false);
           Tick();
         }},
        {"drag onto the track",
         [this] {
           PointerAt(QPoint(400, 330), true);
           editor->ListBox1_DragRow(0);
           // A tick with the button still held brings up the alignment guide, so the later check
           // that it is gone has something to prove on this route.
           Tick();
           // A failure here leaves only this function, so the caller's checks still run.
           ASSERT_TRUE(editor->WaveformCanvas1->AlignmentGuideShown());
           PointerAt(QPoint(400, 330), false);
           Tick();
         }},
    };
  }
  // Placing by every route adds nothing and tells `alert` each time.
  void ExpectNothingPlacedByAnyRoute(const QStringList& alert) {
    for (const PlacingRoute& r : PlacingRoutes()) {
      SCOPED_TRACE(r.route);
      // Alerts of the route before must go, as the comparison below is with the complete list: a
      // route that reports twice fails as surely as one that stays silent.
      responder->shown.clear();
      r.place();
      EXPECT_EQ(editor->TimeCodeList->ListCount(), 0);
      EXPECT_EQ(editor->EventTrack1->MarkerCount(), 0);
      EXPECT_EQ(AlertTexts(), alert);
      EXPECT_FALSE(editor->WaveformCanvas1->AlignmentGuideShown());
      EXPECT_FALSE(editor->DragImage->isVisible());
      // Together with the hidden picture this shows that a refused drop still ends its drag and
      // does not leave the timer running into the next route.
      EXPECT_EQ(editor->LibraryPart().DragTimer()->Mode(), platform::Timer::ModeOff);
    }
    // A refused placing must not mark the sequence as changed, or closing the window would have
    // something to save.
    EXPECT_FALSE(editor->Document().WindowNeedsSaving);
  }

  QStringList AlertTexts() const { return responder->ShownTexts(); }
};

// ---- the library ----

TEST_F(MIDIEventLibraryTest, TheLibraryListsTheFoldersEventFilesInItsOrderWithNothingSelected) {
  WriteEvent("Intro", MIDIEvent{});
  WriteEvent("b-Chorus", MIDIEvent{});
  for (const char* other : {"Scene.lsh", "Notes.txt"}) {
    QFile file(QDir(events.Path()).filePath(QString::fromUtf8(other)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(events.Child("Folder.mev").CreateAsFolder());  // a folder, whatever its name
  Open();
  QStringList names;
  for (int r = 0; r < editor->LibraryList->ListCount(); ++r) names << editor->LibraryList->Cell(r, 0);
  // By character codes the capital I (73) would come before the small b (98), so this order shows
  // that case does not decide it. The other two files and the folder are left out.
  EXPECT_EQ(names, (QStringList{"b-Chorus", "Intro"}));
  EXPECT_EQ(editor->LibraryList->ListIndex(), -1);
  // Nothing is read until a row is selected.
  EXPECT_TRUE(editor->EventComponent.isEmpty());
  EXPECT_FALSE(editor->AddToTimeCodeListButton->isEnabled());
}

TEST_F(MIDIEventLibraryTest, SelectingAnEventReadsItsFileAndArmsPlacingUntilTheSelectionGoes) {
  WriteEvent("Intro", OneSubEvent("3", "Port A", "4", "60", "100", 7));
  Open();
  SelectLibraryEvent("Intro");
  // Thirty sub-event values and the colour, which stands last at index 30.
  ASSERT_EQ(editor->EventComponent.size(), 31);
  EXPECT_EQ(editor->EventComponent.mid(0, 5), (QStringList{"3", "Port A", "4", "60", "100"}));
  EXPECT_EQ(editor->EventComponent[30], QStringLiteral("7"));
  EXPECT_TRUE(editor->AddToTimeCodeListButton->isEnabled());
  EXPECT_TRUE(editor->EventTrack1->EventIsSelectedForInsertion);
  editor->LibraryList->SetListIndex(-1);
  EXPECT_FALSE(editor->AddToTimeCodeListButton->isEnabled());
  EXPECT_FALSE(editor->EventTrack1->EventIsSelectedForInsertion);
  EXPECT_EQ(editor->EventComponent.size(), 31);  // the last event read stays
  EXPECT_TRUE(AlertTexts().isEmpty());
}

TEST_F(MIDIEventLibraryTest, TheArrowKeysInTheLibraryNudgeThePlayhead) {
  OpenOnSong();
  QStringList nudges;
  double from = 100;
  QObject watching;  // goes first: the log is not reached after the test
  // Objects are destroyed in reverse order of declaration, so `watching`, declared last, ends the
  // logging while `nudges` and `from` still exist.
  testsupport::LogSeenCommands(*editor, nudges, from, &watching);
  editor->SongPart().Player()->SetPosition(from);
  const struct {
    int key;
    bool handled;
  } cases[] = {{28, true}, {29, true}, {30, false}, {31, false}, {'a', false}};
  // True means the key was taken as a nudge. Only 28 and 29 are, as "left" and "right" in the log;
  // the others come back unhandled and log nothing.
  for (const auto& c : cases) EXPECT_EQ(editor->ListBox1_KeyDown(c.key), c.handled) << c.key;
  EXPECT_EQ(nudges, (QStringList{"left", "right"}));
  // After one nudge each way the position must be where it began.
  EXPECT_NEAR(editor->SongPart().Player()->Position(), 100, 1e-9);
}

// An event whose file cannot be read: the alert names its file, and no way of
// placing it puts a marker or a row on the time line.
TEST_F(MIDIEventLibraryTest, AnUnreadableEventIsReportedAndNothingIsPlacedByAnyRoute) {
  WriteEvent("Gone", MIDIEvent{});
  OpenOnSong();
  // Deleted after the window opened, so the row is still in the list and the read fails only on
  // selecting it.
  ASSERT_TRUE(events.Child("Gone.mev").Delete());
  SelectLibraryEvent("Gone");
  const QStringList alert{QStringLiteral("Could not open the MIDI event file Gone.mev."), kDamaged};
  EXPECT_EQ(AlertTexts(), alert);
  EXPECT_TRUE(editor->EventComponent.isEmpty());
  EXPECT_EQ(editor->LibraryList->ListIndex(), 0);  // the row stays selected
  // The button follows the selection and not the success of the read, so each placing route has to
  // refuse by itself.
  EXPECT_TRUE(editor->AddToTimeCodeListButton->isEnabled());
  // A position well inside the 200 s song, so the refusals below have to do with the event and not
  // with the place.
  editor->SongPart().Player()->SetPosition(20);

  ExpectNothingPlacedByAnyRoute(alert);
}

// An event file changed by hand into values a saved sequence would be
// refused for (here sub-event 3 of type 7) reads, but is not placed.
TEST_F(MIDIEventLibraryTest, AnEventASequenceCannotKeepIsReportedAndNothingIsPlacedByAnyRoute) {
  // The fixture is copied before the window opens, as the library lists the folder at that time.
  ASSERT_TRUE(QFile::copy(testsupport::TestFixture(QStringLiteral("midievents/events/Unknown Type.mev")),
                          events.Child("Unknown Type.mev").Path()));
  OpenOnSong();
  SelectLibraryEvent("Unknown Type");
  // Selecting raises no alert here, unlike for a missing file: all 31 values are read, and the
  // refusal comes only when the event is to be placed.
  EXPECT_TRUE(AlertTexts().isEmpty());
  EXPECT_EQ(editor->EventComponent.size(), 31);
  EXPECT_TRUE(editor->AddToTimeCodeListButton->isEnabled());
  editor->SongPart().Player()->SetPosition(20);
  ExpectNothingPlacedByAnyRoute({QStringLiteral("Could not open the MIDI event file Unknown Type.mev."), kDamaged});
}

// With no library event chosen a drag onto the marker track places nothing
// and names no event file in an alert.
TEST_F(MIDIEventLibraryTest, ADragOntoTheTrackWithNoEventChosenPlacesAndReportsNothing) {
  WriteEvent("Intro", OneSubEvent("3", "Port A", "4", "60", "100", 7));
  OpenOnSong();
  // The drag below is started by a direct call for row 0, because a press on the row would have
  // selected the event.
  ASSERT_EQ(editor->LibraryList->ListIndex(), -1);
  responder->shown.clear();
  PointerAt(QPoint(400, 330), true);
  editor->ListBox1_DragRow(0);
  Tick();
  // The release over the track would drop a chosen event. Here it has only to end the drag, with
  // no alert.
  PointerAt(QPoint(400, 330), false);
  Tick();
  EXPECT_EQ(editor->EventTrack1->MarkerCount(), 0);
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 0);
  EXPECT_EQ(AlertTexts(), QStringList());
  EXPECT_FALSE(editor->DragImage->isVisible());
  platform::Pointer::Unscript();
}

// ---- placing at the playhead ----

TEST_F(MIDIEventLibraryTest, PlacingPutsTheEventAtThePlayersMillisecondWithItsSubEventsAndColour) {
  WriteEvent("Intro", OneSubEvent("3", "Port A", "4", "60", "100", 7));
  OpenOnSong();
  SelectLibraryEvent("Intro");
  // Rounded to the nearest millisecond this is 12.346, while cutting it off would give 12.345, so
  // the row's time tells the two apart.
  editor->SongPart().Player()->SetPosition(12.3456);
  // The player may not land exactly on the time asked for. The tolerance checks that it is near
  // enough before the exact texts below are compared.
  ASSERT_NEAR(editor->SongPart().Player()->Position(), 12.3456, 2e-4);
  QTest::keyClick(editor, Qt::Key_Space);
  ASSERT_EQ(editor->TimeCodeList->ListCount(), 1);
  const QStringList row = editor->TimeCodeList->RowCells(0);
  EXPECT_EQ(row[0], QStringLiteral("Intro"));
  EXPECT_EQ(row[1], QStringLiteral("00:00:12:346"));
  EXPECT_EQ(row[32], QStringLiteral("12.346"));
  EXPECT_EQ(row.mid(2, 5), (QStringList{"3", "Port A", "4", "60", "100"}));
  // Cells 7 to 11 are the second sub-event, which was never set and has to be stored with its
  // defaults: type 0, no destination and zeros.
  EXPECT_EQ(row.mid(7, 5), (QStringList{"0", "None Selected", "0", "0", "0"}));
  EXPECT_EQ(row[33], QStringLiteral("7"));
  ASSERT_EQ(editor->EventTrack1->MarkerCount(), 1);
  EXPECT_EQ(editor->EventTrack1->Markers()[0].FillColorNumber, 7);
  // The marker carries the rounded time of the row and not the player's raw position, so row and
  // marker agree exactly.
  EXPECT_DOUBLE_EQ(editor->EventTrack1->Markers()[0].EventTime, 12.346);
  EXPECT_TRUE(editor->Document().WindowNeedsSaving);
}

// The marker colour button: an opened event and a selected row show their
// colour on it; a colour picked on it becomes the current marker colour and
// nothing else, so the event saved next carries it, and so does its row
// when it is placed.
TEST_F(MIDIEventLibraryTest, TheColourPickedOnTheButtonGoesWithTheNextSavedAndPlacedEvent) {
  WriteEvent("Intro", OneSubEvent("3", "Port A", "4", "60", "100", 7));
  OpenOnSong();
  ColorPatchButton* button = editor->MarkerColorButton;
  ASSERT_EQ(editor->Control(QStringLiteral("MarkerColorButton")), button);
  EXPECT_EQ(button->toolTip(), QStringLiteral("Marker Color"));
  EXPECT_EQ(button->MarkerColor, QColor(0xE9, 0x40, 0x23));
  EXPECT_EQ(editor->SelectedMarkerColor, 0);

  // Opening an event shows its colour.
  SelectLibraryEvent("Intro");
  editor->ListBox1_DoubleClick();
  EXPECT_EQ(editor->SelectedMarkerColor, 7);
  EXPECT_EQ(button->MarkerColor, ColorPatchButton::ColorOfIndex(7));

  // Picking colour 4 on the button.
  int menus = 0;
  // Stands in for the colour menu and returns the picked index. The counter has the name of the
  // fixture's list of recorded menus and hides it for the rest of this test.
  button->ChooseFromMenu = [&menus]() -> std::optional<int> {
    ++menus;
    return 4;
  };
  responder->shown.clear();
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(editor->SelectedMarkerColor, 4);
  EXPECT_EQ(button->MarkerColor, ColorPatchButton::ColorOfIndex(4));
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 0);
  // Picking a colour changes no row, so the sequence does not count as changed.
  EXPECT_FALSE(editor->WindowNeedsSaving);
  EXPECT_TRUE(responder->shown.empty());

  // The event saved next has it; placed, its row and marker have it.
  responder->files.push_back(EventPath("Hit.mev"));
  QTest::mouseClick(editor->CreateEventButton, Qt::LeftButton);
  const std::optional<MIDIEventFile::Contents> saved = MIDIEventFile::Read(events.Child("Hit.mev"));
  ASSERT_TRUE(saved);
  // The panel was opened from Intro with colour 7, so a 4 in the file can come only from the
  // button.
  EXPECT_EQ(saved->Color(), 4);
  SelectLibraryEvent("Hit");
  editor->SongPart().Player()->SetPosition(20);
  QTest::keyClick(editor, Qt::Key_Space);
  SelectLibraryEvent("Intro");
  // Hit was placed first at 20 and Intro goes in at 10. The rows are kept in order of time, so Hit
  // moves to row 1, where the checks look for it.
  editor->SongPart().Player()->SetPosition(10);
  QTest::keyClick(editor, Qt::Key_Space);
  ASSERT_EQ(editor->TimeCodeList->ListCount(), 2);
  EXPECT_EQ(editor->TimeCodeList->Cell(1, 0), QStringLiteral("Hit"));
  EXPECT_EQ(editor->TimeCodeList->Cell(1, 33), QStringLiteral("4"));
  // A marker is found by the number in cell 34 and not by the row's position, because the two need
  // not be in the same order.
  const int hitMarker = editor->TimeCodeList->Cell(1, 34).toInt();
  EXPECT_EQ(editor->EventTrack1->Markers()[size_t(hitMarker)].FillColorNumber, 4);

  // Selecting a row shows its colour.
  editor->TimeCodeList->SetListIndex(-1);
  // Clearing the selection first makes this a real change of selection, whichever row was selected
  // after the placing.
  editor->TimeCodeList->SetListIndex(0);
  EXPECT_EQ(editor->SelectedMarkerColor, 7);
  EXPECT_EQ(button->MarkerColor, ColorPatchButton::ColorOfIndex(7));
  editor->TimeCodeList->SetListIndex(1);
  EXPECT_EQ(editor->SelectedMarkerColor, 4);
  EXPECT_EQ(button->MarkerColor, ColorPatchButton::ColorOfIndex(4));
}

// A row 0.0005 s from the playhead: with Ctrl held the new event replaces it,
// without it both stay; whatever route placed it.
TEST_F(MIDIEventLibraryTest, EveryPlacingRouteReplacesARowWithinAMillisecondOnlyWithCtrl) {
  WriteEvent("Intro", OneSubEvent("1", "Port A", "0", "5", "0", 2));
  OpenOnSong();
  SelectLibraryEvent("Intro");
  ChooseInMenus(QStringLiteral("  Add Event"));
  // A list of its own, not PlacingRoutes: it adds the action button and leaves out the track
  // routes, since a drop on the track replaces nothing even with Ctrl.
  const struct {
    const char* route;
    std::function<void()> place;
  } routes[] = {
      {"space bar", [&] { QTest::keyClick(editor, Qt::Key_Space); }},
      {"add button", [&] { QTest::mouseClick(editor->AddToTimeCodeListButton, Qt::LeftButton, {}, QPoint(5, 5)); }},
      {"menu", [&] { editor->HandleTimecodeListContextualClick(); }},
      {"action button",
       [&] {
         QTest::mousePress(editor->TimeCodeListActionButton, Qt::LeftButton, {}, QPoint(5, 5));
         QTest::mouseRelease(editor->TimeCodeListActionButton, Qt::LeftButton, {}, QPoint(5, 5));
       }},
      {"text drop",
       [&] {
         ASSERT_TRUE(editor->TimeCodeList->AcceptTextDrop());
         editor->TimeCodeList->DropObject(QStringLiteral("dragged text"), 0);
       }},
      {"library drag onto the list",
       [&] {
         // The drag starts and ticks at one point of the list and is released at another, so the
         // drop does not depend on staying still.
         PointerAt(QPoint(950, 300), true);
         editor->ListBox1_DragRow(0);
         Tick();
         PointerAt(QPoint(950, 100), false);
         Tick();
       }},
  };
  for (const auto& r : routes)
    for (const bool ctrl : {true, false}) {
      SCOPED_TRACE(std::string(r.route) + (ctrl ? " with Ctrl" : ""));
      // The middle row is 0.5 ms after the playhead at 20, within the one millisecond in which
      // Ctrl replaces. The rows are loaded afresh because the round before changed them.
      LoadRows({10, 20.0005, 30});
      editor->SongPart().Player()->SetPosition(20);
      // Ctrl is held for the whole route, so a drag sees it both when it starts and on the tick
      // that drops.
      HoldControl(ctrl);
      r.place();
      HoldControl(false);
      // With Ctrl the new row at 20 takes the place of 20.0005 and three remain; without it there
      // are four. The rows at 10 and 30 are too far away to be touched in either case.
      const std::vector<double> expected =
          ctrl ? std::vector<double>{10, 20, 30} : std::vector<double>{10, 20, 20.0005, 30};
      EXPECT_EQ(RowTimes(), expected);
      // A replaced row must take its marker with it, or the track would have one more than the
      // list.
      EXPECT_EQ(editor->EventTrack1->MarkerCount(), editor->TimeCodeList->ListCount());
      EXPECT_TRUE(AlertTexts().isEmpty());
    }
}

// ---- the library drag ----

TEST_F(MIDIEventLibraryTest, ALibraryRowDragStartsTheWindowsOwnDragNotThePlatforms) {
  WriteEvent("Intro", MIDIEvent{});
  OpenOnSong();
  EXPECT_TRUE(editor->LibraryList->EnableDrag());
  QWidget* rows = editor->LibraryList->View()->viewport();
  const QPoint press(40, 10);
  QTest::mousePress(rows, Qt::LeftButton, {}, press);
  ASSERT_EQ(editor->LibraryList->ListIndex(), 0);
  // Moving 30 pixels with the button down turns the press into a drag. The press before it has
  // already selected the row that is dragged.
  QTest::mouseMove(rows, press + QPoint(0, 30));
  EXPECT_TRUE(editor->DragImage->isVisible());
  EXPECT_EQ(editor->LibraryPart().DragTimer()->Mode(), platform::Timer::ModeMultiple);
  EXPECT_EQ(editor->LibraryPart().DragTimer()->Period(), 10);
  // The picture hangs above the pointer, centred on it.
  const QPoint at = editor->Content()->mapFromGlobal(rows->mapToGlobal(press + QPoint(0, 30)));
  // Whole-number division makes 23 / 2 equal 11, so the left edge is 11 pixels left of the
  // pointer, and the bottom edge lies at the pointer's height.
  EXPECT_EQ(editor->DragImage->geometry(), QRect(at.x() - 23 / 2, at.y() - 21, 23, 21));
  // While the button is held the ticks move the picture and drop nothing.
  Tick();
  EXPECT_TRUE(editor->DragImage->isVisible());
  EXPECT_EQ(editor->LibraryPart().DragTimer()->Mode(), platform::Timer::ModeMultiple);
  QTest::mouseRelease(rows, Qt::LeftButton, {}, press + QPoint(0, 30));
  // The release over the library is no drop: the next tick ends the drag.
  Tick();
  EXPECT_FALSE(editor->DragImage->isVisible());
  EXPECT_EQ(editor->LibraryPart().DragTimer()->Mode(), platform::Timer::ModeOff);
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 0);
}

TEST_F(MIDIEventLibraryTest, ThePictureAndTheGuideFollowThePointerOverTheTargets) {
  WriteEvent("Intro", MIDIEvent{});
  OpenOnSong();
  SelectLibraryEvent("Intro");
  PointerAt(QPoint(950, 450), true);
  editor->ListBox1_DragRow(0);
  // The edge points belong to no target: x 860 is still outside the list and y 316 outside the
  // track, and the picture must show no plus there.
  const struct {
    QPoint at;
    const char* picture;
    bool guide;
  } steps[] = {
      {{950, 450}, "MIDIDragImage", false},     // over the library
      {{950, 100}, "MIDIDragImageAdd", false},  // over the time-code list
      {{860, 100}, "MIDIDragImage", false},     // on the list's left edge
      {{400, 330}, "MIDIDragImageAdd", true},   // over the marker track
      {{400, 316}, "MIDIDragImage", false},     // on the track's top edge
      {{400, 250}, "MIDIDragImage", false},     // over the waveform
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.picture + std::string(" at ") + std::to_string(s.at.x()) + "," + std::to_string(s.at.y()));
    // A tick moves the picture first and changes it afterwards, so when it goes from plain to
    // "Add" its x still comes from the old width. Reading the width after the tick would give a
    // wrong expectation.
    const int widthBefore = editor->DragImage->width();
    PointerAt(s.at, true);
    Tick();
    EXPECT_EQ(editor->LibraryPart().DragPictureName(), QString::fromUtf8(s.picture));
    const int width = QString::fromUtf8(s.picture) == "MIDIDragImage" ? Pictures::kDragImageWidth
                                                                      : Pictures::kDragImageAddWidth;
    EXPECT_EQ(editor->DragImage->width(), width);
    EXPECT_EQ(editor->DragImage->height(), Pictures::kDragImageHeight);
    // Placed by the width it had when the tick began, bottom edge at the pointer.
    EXPECT_EQ(editor->DragImage->y(), s.at.y() - Pictures::kDragImageHeight);
    EXPECT_EQ(editor->DragImage->x(), s.at.x() - widthBefore / 2);
    EXPECT_EQ(editor->WaveformCanvas1->AlignmentGuideShown(), s.guide);
    if (s.guide) {
      // The guide stands at the pointer's x on the track.
      const QImage drawn = editor->WaveformCanvas1->grab().toImage();
      // The canvas picture starts at the canvas's own left edge, so the window x is reduced by the
      // track's x. A black pixel in that column is the guide line.
      EXPECT_EQ(drawn.pixel(s.at.x() - editor->EventTrack1->x(), 65), qRgb(0, 0, 0));
    }
    EXPECT_TRUE(editor->DragImage->isVisible());
  }
  // The button was held at every step, so nothing may have been dropped.
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 0);
}

// The pointer jumps from the library to each target with the button already up, so a single tick
// has to work out the target, drop or refuse, and clear up.
TEST_F(MIDIEventLibraryTest, AReleaseDropsByWhereThePointerIsAndEachTickNotesThePlayersPosition) {
  WriteEvent("Intro", OneSubEvent("2", "Port A", "0", "7", "90", 9));
  OpenOnSong();
  SelectLibraryEvent("Intro");
  // The points on the edges count as misses, just like the waveform and the library. Only the
  // first two cases change the rows, and the library case shows that Ctrl alone deletes nothing.
  const struct {
    const char* where;
    QPoint at;
    bool ctrl;
    std::vector<double> times;  // afterwards; the rows were 10, 20.0005, 30
  } cases[] = {
      {"list", {950, 100}, false, {10, 20, 20.0005, 30}},
      {"list with Ctrl", {950, 100}, true, {10, 20, 30}},
      {"list's left edge", {860, 100}, false, {10, 20.0005, 30}},
      {"list's bottom edge", {950, 361}, false, {10, 20.0005, 30}},
      {"track's top edge", {400, 316}, false, {10, 20.0005, 30}},
      {"track's bottom edge", {400, 346}, false, {10, 20.0005, 30}},
      {"track's left edge", {0, 330}, false, {10, 20.0005, 30}},
      {"waveform", {400, 250}, false, {10, 20.0005, 30}},
      {"library", {950, 450}, true, {10, 20.0005, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    LoadRows({10, 20.0005, 30});
    editor->SongPart().Player()->SetPosition(20);
    // Set to a value the player is not at, so the 20 found below must have been written by the
    // tick. This holds for the misses too.
    editor->LastMoviePlayerPosition = 0;
    PointerAt(QPoint(950, 450), true);
    editor->ListBox1_DragRow(0);
    PointerAt(c.at, false);
    // Ctrl goes down only after the drag has begun, so what counts is its state at the tick that
    // drops.
    HoldControl(c.ctrl);
    Tick();
    HoldControl(false);
    EXPECT_EQ(RowTimes(), c.times);
    EXPECT_DOUBLE_EQ(editor->LastMoviePlayerPosition, 20);
    EXPECT_FALSE(editor->DragImage->isVisible());
    EXPECT_EQ(editor->LibraryPart().DragTimer()->Mode(), platform::Timer::ModeOff);
    EXPECT_FALSE(editor->WaveformCanvas1->AlignmentGuideShown());
    // Nothing more happens on later ticks.
    Tick();
    // The timer is off after the drop, so a further tick must not place the event a second time.
    EXPECT_EQ(RowTimes(), c.times);
  }
  EXPECT_TRUE(AlertTexts().isEmpty());
}

TEST_F(MIDIEventLibraryTest, AReleaseOverTheTrackTakesTheEventsColourAtThePointerAndNeverReplaces) {
  WriteEvent("Intro", OneSubEvent("2", "Port A", "0", "7", "90", 9));
  OpenOnSong();
  SelectLibraryEvent("Intro");
  // On the track the time comes from the pointer's x and not from the player, so the expected time
  // is worked out with the same conversion for x 400.
  const double time = editor->MarkerLink().TimeAtX(400);
  ASSERT_GT(time, 0);
  // The second row is 0.5 ms from the drop, near enough for Ctrl to replace it on the list, so its
  // survival below means something.
  LoadRows({10, time + 0.0005});
  // Starts at a colour other than the event's 9, so the change to 9 must come from the drop.
  editor->EventTrack1->NextEventColorNumber = 3;
  PointerAt(QPoint(950, 450), true);
  editor->ListBox1_DragRow(0);
  PointerAt(QPoint(400, 330), true);
  Tick();
  EXPECT_TRUE(editor->WaveformCanvas1->AlignmentGuideShown());
  PointerAt(QPoint(400, 330), false);
  HoldControl(true);  // Ctrl makes no difference on the track
  Tick();
  HoldControl(false);
  // The new row goes in before the old one that is 0.0005 s later, so it is row 1 in the checks
  // below.
  EXPECT_EQ(RowTimes(), (std::vector<double>{10, time, time + 0.0005}));
  EXPECT_EQ(editor->EventTrack1->NextEventColorNumber, 9);
  const int row = 1;
  EXPECT_EQ(editor->TimeCodeList->Cell(row, 0), QStringLiteral("Intro"));
  EXPECT_EQ(editor->TimeCodeList->Cell(row, 33), QStringLiteral("9"));
  const int id = editor->TimeCodeList->Cell(row, 34).toInt();
  EXPECT_EQ(editor->EventTrack1->Markers()[size_t(id)].FillColorNumber, 9);
  EXPECT_FALSE(editor->WaveformCanvas1->AlignmentGuideShown());
  EXPECT_FALSE(editor->DragImage->isVisible());
}

// ---- the time-code list's menu ----

TEST_F(MIDIEventLibraryTest, TheListsMenuOffersWhatTheSelectionsAndTheClipboardAllow) {
  WriteEvent("Intro", MIDIEvent{});
  OpenOnSong();
  LoadRows({10, 20});
  ChooseInMenus(QString());  // dismissed
  const QStringList rowCommands{"  Cut", "  Copy", "  Delete"};
  const struct {
    const char* state;
    bool libraryEvent;
    bool row;
    QStringList captions;
  } cases[] = {
      {"nothing", false, false, {}},
      {"a library event", true, false, {"  Add Event"}},
      {"a row", false, true, rowCommands},
      {"both", true, true, {"  Add Event", "  Cut", "  Copy", "  Delete"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    // Both selections are set in every case, to a row or to -1, so no case inherits one from the
    // case before.
    editor->LibraryList->SetListIndex(c.libraryEvent ? 0 : -1);
    editor->TimeCodeList->SetListIndex(c.row ? 1 : -1);
    menus.clear();
    editor->HandleTimecodeListContextualClick();
    // A menu is opened even when it has nothing to offer: the first case expects one recorded menu
    // with no captions.
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], c.captions);
  }
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 2);  // a dismissed menu does nothing

  // A copy that found no marker still sets the clipboard; Paste stays offered
  // after the list is emptied.
  editor->LibraryList->SetListIndex(-1);
  editor->TimeCodeList->SetListIndex(-1);
  editor->PutMarkersInClipboard();
  LoadRows({});
  menus.clear();
  editor->HandleTimecodeListContextualClick();
  // With no rows and no selection on either side, the clipboard alone decides, and it brings just
  // this one entry.
  EXPECT_EQ(menus, (std::vector<QStringList>{{"  Paste"}}));
  // Each entry has its picture.
  platform::ContextualMenu::SetChooser([](QMenu& menu) -> QAction* {
    for (QAction* a : menu.actions()) EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
    return nullptr;
  });
  // With this selected the menu offers "  Add Event" beside "  Paste", so the chooser has entries
  // whose pictures it can check. Returning null from it dismisses the menu.
  editor->LibraryList->SetListIndex(0);
  editor->HandleTimecodeListContextualClick();
}

TEST_F(MIDIEventLibraryTest, TheActionButtonAndAContextualClickOpenTheSameMenu) {
  WriteEvent("Intro", MIDIEvent{});
  OpenOnSong();
  LoadRows({10, 20, 30});
  SelectLibraryEvent("Intro");
  ChooseInMenus(QString());
  // A contextual click on an unselected row selects it first.
  editor->TimeCodeList->ContextualClick(2, 20, 50);
  // The click's row was not selected before, so the commands in the menu apply to the row under
  // the pointer.
  EXPECT_EQ(editor->TimeCodeList->ListIndex(), 2);
  QTest::mousePress(editor->TimeCodeListActionButton, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(editor->TimeCodeListActionButton, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(menus.size(), 2u);
  // The click has just selected row 2 and the button leaves that selection alone, so both menus
  // are built from the same state.
  EXPECT_EQ(menus[0], menus[1]);
  EXPECT_EQ(menus[0], (QStringList{"  Add Event", "  Cut", "  Copy", "  Delete"}));
  // A contextual click on a row of a selection keeps the selection.
  editor->TimeCodeList->ReplaceSelection({0, 1});
  editor->TimeCodeList->ContextualClick(1, 20, 30);
  EXPECT_EQ(editor->TimeCodeList->SelCount(), 2);
  // One below the last row clears the selection: only the library's entry is left.
  menus.clear();
  // Row -1 means the click hit no row. The event chosen in the library is not affected, which is
  // why one entry remains.
  editor->TimeCodeList->ContextualClick(-1, 20, 300);
  EXPECT_EQ(editor->TimeCodeList->SelCount(), 0);
  EXPECT_EQ(menus, (std::vector<QStringList>{{"  Add Event"}}));
}

TEST_F(MIDIEventLibraryTest, TheMenusCommandsCutCopyPasteAtThePlayersMillisecondAndDelete) {
  WriteEvent("Intro", MIDIEvent{});
  OpenOnSong();
  // The first two rows are one second apart, so the paste below can show that copied rows keep
  // their spacing.
  LoadRows({10, 11, 30});
  editor->TimeCodeList->ReplaceSelection({0, 1});
  ChooseInMenus(QStringLiteral("  Copy"));
  editor->HandleTimecodeListContextualClick();
  ASSERT_NE(editor->MarkerLink().Clipboard(), nullptr);
  EXPECT_EQ(RowTimes(), (std::vector<double>{10, 11, 30}));

  editor->SongPart().Player()->SetPosition(12.3456);
  ASSERT_NEAR(editor->SongPart().Player()->Position(), 12.3456, 2e-4);
  ChooseInMenus(QStringLiteral("  Paste"));
  editor->HandleTimecodeListContextualClick();
  // The earliest copied row lands on the playhead, 12.3456 rounded to 12.346, and the other
  // follows one second later at 13.346. The row at 30 stays last.
  EXPECT_EQ(RowTimes(), (std::vector<double>{10, 11, 12.346, 13.346, 30}));

  // After the paste, row 4 is the one at 30.
  editor->TimeCodeList->SetListIndex(4);
  ChooseInMenus(QStringLiteral("  Delete"));
  editor->HandleTimecodeListContextualClick();
  EXPECT_EQ(RowTimes(), (std::vector<double>{10, 11, 12.346, 13.346}));

  editor->TimeCodeList->SetListIndex(0);
  ChooseInMenus(QStringLiteral("  Cut"));
  editor->HandleTimecodeListContextualClick();
  EXPECT_EQ(RowTimes(), (std::vector<double>{11, 12.346, 13.346}));
  // The cut puts its single row in the clipboard in place of the two copied earlier.
  EXPECT_EQ(editor->MarkerLink().Clipboard()->Count(), 1);
  // One marker for each remaining row: paste, delete and cut all have to keep the track in step
  // with the list.
  EXPECT_EQ(editor->EventTrack1->MarkerCount(), 3);
}

// ---- the sub-event rows ----

TEST_F(MIDIEventLibraryTest, SixSubEventRowsStandWithTheirLabelsInitialChoicesAndEnabling) {
  Open();
  // The columns join without gaps: each left edge is the previous left plus its width, from 0 + 97
  // = 97 up to 597 + 29 = 626, and the filler takes the rest up to 861. A new width moves every
  // column after it.
  const struct {
    const char* array;
    int left, width;
    const char* help;
    const char* label;
    const char* initial;
    bool enabled;
  } columns[] = {
      {"SubeventHeading", 0, 97, "", nullptr, nullptr, true},
      {"EventTypeButton", 97, 140, "Event Type to Send", "Event Type:", "None", true},
      {"DestinationButton", 237, 170, "MIDI Destination Port", "Destination:", "None Selected", false},
      {"ChannelButton", 407, 80, "MIDI Channel to Send To", "Channel:", "1", false},
      {"Parameter1Button", 487, 55, "MIDI Parameter 1", "P1:", "0", false},
      {"Parameter2Button", 542, 55, "MIDI Parameter 2", "P2:", "0", false},
      {"MIDITestButton", 597, 29, "Send MIDI Sub-Event", nullptr, nullptr, false},
      {"MIDIEventTableFiller", 626, 235, "", nullptr, nullptr, true},
  };
  for (const auto& c : columns)
    for (int r = 0; r < 6; ++r) {
      // Controls that stand in an array are looked up by name and index, such as
      // "ChannelButton(2)".
      const QString name = QString::fromUtf8(c.array) + QStringLiteral("(%1)").arg(r);
      SCOPED_TRACE(name.toStdString());
      QWidget* control = editor->Control(name);
      ASSERT_NE(control, nullptr);
      // The rows are 23 pixels high and start at 406, so the last one, r = 5, has its top at 406 +
      // 115 = 521.
      EXPECT_EQ(control->geometry(), QRect(c.left, 406 + 23 * r, c.width, 23));
      EXPECT_EQ(control->toolTip(), QString::fromUtf8(c.help));
      EXPECT_EQ(control->isEnabled(), c.enabled);
      // No button takes the focus, so a click on one cannot draw keys such as the space bar away
      // from the window.
      EXPECT_EQ(control->focusPolicy(), Qt::NoFocus);
      // Only the menu buttons have a label and a chosen item; the headings, test buttons and
      // fillers fail the cast and have null in those columns of the table.
      if (auto* menu = dynamic_cast<DescriptionMenuButton*>(control)) {
        ASSERT_NE(c.label, nullptr);
        EXPECT_EQ(menu->DescriptionText, QString::fromUtf8(c.label));
        EXPECT_EQ(menu->SelectedItem, QString::fromUtf8(c.initial));
        EXPECT_TRUE(menu->HasLeftCap);
        EXPECT_FALSE(menu->HasRightCap);
      }
    }
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(editor->MIDITestButton[size_t(r)]->Type, 11);
    EXPECT_EQ(editor->MIDITestButton[size_t(r)]->Icon.toImage(),
              Pictures::Get(QStringLiteral("MIDITestImage")).toImage());
  }
}

TEST_F(MIDIEventLibraryTest, TheRowsKeepToTheBottomEdgeAndOnlyTheFillersGrowWithTheWidth) {
  Open();
  // The window grows by 100 in width and 50 in height. The rows move down by the whole 50, and the
  // whole 100 goes into the fillers, 235 + 100 = 335.
  editor->SetContentSize(1055 + 100, 566 + 50);
  QApplication::processEvents();
  for (int r = 0; r < 6; ++r) {
    SCOPED_TRACE(r);
    const int top = 406 + 50 + 23 * r;
    EXPECT_EQ(editor->SubeventHeading[size_t(r)]->geometry(), QRect(0, top, 97, 23));
    EXPECT_EQ(editor->EventTypeButton[size_t(r)]->geometry(), QRect(97, top, 140, 23));
    EXPECT_EQ(editor->MIDITestButton[size_t(r)]->geometry(), QRect(597, top, 29, 23));
    EXPECT_EQ(editor->MIDIEventTableFiller[size_t(r)]->geometry(), QRect(626, top, 335, 23));
  }
  // The heading keeps its place right above the first row, 383 + 23 = 406, and grows with the
  // width like the fillers: 861 + 100 = 961.
  EXPECT_EQ(editor->EventHeading->geometry(), QRect(0, 383 + 50, 961, 23));
}

TEST_F(MIDIEventLibraryTest, StartUpDisablesEveryRowButtonAndEnablesOnlyTheTypeButtons) {
  Open();
  editor->DisableControlsDuringStartup();
  for (int r = 0; r < 6; ++r) EXPECT_FALSE(editor->EventTypeButton[size_t(r)]->isEnabled()) << r;
  editor->EnableControlsAfterStartup({true, true, false});
  for (int r = 0; r < 6; ++r) {
    EXPECT_TRUE(editor->EventTypeButton[size_t(r)]->isEnabled()) << r;
    // All six rows still have type None, which has nothing to send or set, so coming out of
    // start-up must not enable these buttons.
    for (QWidget* w : {static_cast<QWidget*>(editor->DestinationButton[size_t(r)]),
                       static_cast<QWidget*>(editor->ChannelButton[size_t(r)]),
                       static_cast<QWidget*>(editor->Parameter1Button[size_t(r)]),
                       static_cast<QWidget*>(editor->Parameter2Button[size_t(r)]),
                       static_cast<QWidget*>(editor->MIDITestButton[size_t(r)])})
      EXPECT_FALSE(w->isEnabled()) << r;
  }
}

TEST_F(MIDIEventLibraryTest, ChoosingATypeEnablesThatRowsButtonsAndNoneRestoresTheInitialChoices) {
  Open();
  const struct {
    const char* type;
    bool destination, channel, p1, p2, test;
  } cases[] = {
      {"Note On", true, true, true, true, true},     {"Control Msg", true, true, true, true, true},
      {"Program Chg", true, true, true, false, true}, {"Note Off", true, true, true, false, true},
      {"None", false, false, false, false, false},
  };
  // A row in the middle, so that a choice applied to the wrong row would show on its neighbour.
  const int row = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // A destination and values set on the row before the choice.
    editor->Panel.SubEvents[row].Destination = QStringLiteral("Port A");
    editor->Panel.SubEvents[row].Parameter2 = QStringLiteral("99");
    editor->ShowSubEventRow(row);
    ChooseInMenus(QString::fromUtf8(c.type));
    QTest::mouseClick(editor->EventTypeButton[row], Qt::LeftButton, {}, QPoint(10, 10));
    // The menu offers all five types whatever the row has at the moment.
    ASSERT_EQ(menus.back(), (QStringList{"None", "Program Chg", "Control Msg", "Note On", "Note Off"}));
    EXPECT_EQ(editor->EventTypeButton[row]->SelectedItem, QString::fromUtf8(c.type));
    EXPECT_EQ(editor->DestinationButton[row]->isEnabled(), c.destination);
    EXPECT_EQ(editor->ChannelButton[row]->isEnabled(), c.channel);
    EXPECT_EQ(editor->Parameter1Button[row]->isEnabled(), c.p1);
    EXPECT_EQ(editor->Parameter2Button[row]->isEnabled(), c.p2);
    EXPECT_EQ(editor->MIDITestButton[row]->isEnabled(), c.test);
    // A type without a second value shows 0 there; None puts everything back.
    EXPECT_EQ(editor->Parameter2Button[row]->SelectedItem, c.p2 ? QStringLiteral("99") : QStringLiteral("0"));
    EXPECT_EQ(editor->DestinationButton[row]->SelectedItem,
              QString::fromUtf8(c.type) == "None" ? QStringLiteral("None Selected") : QStringLiteral("Port A"));
    // The other rows are untouched.
    EXPECT_EQ(editor->EventTypeButton[row - 1]->SelectedItem, QStringLiteral("None"));
    EXPECT_FALSE(editor->DestinationButton[row - 1]->isEnabled());
  }
  // A dismissed menu changes nothing.
  ChooseInMenus(QString());
  QTest::mouseClick(editor->EventTypeButton[row], Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(editor->EventTypeButton[row]->SelectedItem, QStringLiteral("None"));
}

TEST_F(MIDIEventLibraryTest, OneSelectedTimeCodeRowShowsItsSixSubEventsInTheRows) {
  Open();
  // With this preference at "1" program numbers are shown counting from 1, so the stored 9 appears
  // as 10 in the second row below. Notes are not shifted.
  PrefsStore::SetPrefString(QStringLiteral("MIDIPatchStart"), QStringLiteral("1"));
  timeline::Row row(35);
  row[0] = QStringLiteral("Cue");
  row[1] = GlobalMethods::TimeCode(5);
  row[32] = QStringLiteral("5");
  const QStringList stored{"3", "Port A", "4", "60", "100",   // Note On
                           "1", "Port B", "0", "9", "0",      // Program Chg: shown from 1
                           "0", "Port C", "0", "0", "0"};     // None
  // The sub-event values begin at cell 2, five to a sub-event, so these 15 strings fill cells 2 to
  // 16.
  for (int i = 0; i < stored.size(); ++i) row[size_t(2 + i)] = stored[i];
  // The second value of every five is the destination, hence the remainder 1: i = 16 is the
  // destination of the fourth sub-event and goes to cell 18.
  for (int i = stored.size(); i < 30; ++i) row[size_t(2 + i)] = (i % 5 == 1) ? QStringLiteral("None Selected") : QStringLiteral("0");
  timeline::Row other(35);
  other[1] = GlobalMethods::TimeCode(8);
  other[32] = QStringLiteral("8");
  // Type 4 is Note Off, so this row shows something different when it is selected alone at the
  // end.
  other[2] = QStringLiteral("4");
  editor->ShowEdit(editor->Rows()->Load({row, other}), true);
  editor->TimeCodeList->SetListIndex(0);
  const struct {
    int row;
    const char* type;
    const char* destination;
    const char* channel;
    const char* p1;
    const char* p2;
    bool enabled;
  } shown[] = {
      {0, "Note On", "Port A", "5", "60", "100", true},
      {1, "Program Chg", "Port B", "1", "10", "0", true},
      {2, "None", "Port C", "1", "0", "0", false},
      {5, "None", "None Selected", "1", "0", "0", false},
  };
  // Channels are stored from 0 and shown from 1, so the stored 4 appears as "5". The third row
  // keeps its Port C on show although type None disables the button.
  for (const auto& s : shown) {
    SCOPED_TRACE(s.row);
    const size_t r = size_t(s.row);
    EXPECT_EQ(editor->EventTypeButton[r]->SelectedItem, QString::fromUtf8(s.type));
    EXPECT_EQ(editor->DestinationButton[r]->SelectedItem, QString::fromUtf8(s.destination));
    EXPECT_EQ(editor->ChannelButton[r]->SelectedItem, QString::fromUtf8(s.channel));
    EXPECT_EQ(editor->Parameter1Button[r]->SelectedItem, QString::fromUtf8(s.p1));
    EXPECT_EQ(editor->Parameter2Button[r]->SelectedItem, QString::fromUtf8(s.p2));
    EXPECT_EQ(editor->DestinationButton[r]->isEnabled(), s.enabled);
    EXPECT_EQ(editor->MIDITestButton[r]->isEnabled(), s.enabled);
  }
  // Two rows selected: the rows keep what they show.
  editor->TimeCodeList->ReplaceSelection({0, 1});
  // Each of the two selected rows has its own values, so neither is shown and the Note On from the
  // single selection before stays.
  EXPECT_EQ(editor->EventTypeButton[0]->SelectedItem, QStringLiteral("Note On"));
  // The other row alone: its Note Off.
  editor->TimeCodeList->SetListIndex(1);
  EXPECT_EQ(editor->EventTypeButton[0]->SelectedItem, QStringLiteral("Note Off"));
  // Note Off has no second value to set, so loading the row must disable this button, which the
  // Note On row had enabled.
  EXPECT_FALSE(editor->Parameter2Button[0]->isEnabled());
}

}  // namespace
