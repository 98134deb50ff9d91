// The time-code rows and markers of the timeline editors: ids that follow
// removals, adding with and without replacement, the selection shared by
// rows and markers, re-timing, and the follow of playback, for schemas with
// each of the traits an editor may choose.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <optional>
#include <cmath>
#include <random>

#include "TimelineTestRows.h"
#include "tests/support/timeline/TestSchemas.h"
#include "timeline/MarkerDrag.h"
#include "timeline/TimelineRows.h"

using namespace timeline;
using timeline::test::Consistent;
using timeline::test::DefaultTraits;
using timeline::test::FineTolerances;
using timeline::test::MakeRow;
using timeline::test::MakeRows;
using timeline::test::MarkerIds;
using timeline::test::Names;
using timeline::test::ReplacesAndWalks;
using timeline::test::StopLeavesList;

namespace {

// A complete source of the default schema: 30 cell fields, then the colour.
std::vector<QString> FullSource(int colour = 2) {
  std::vector<QString> source;
  for (int i = 0; i < 30; ++i) source.push_back(QStringLiteral("f%1").arg(i));
  source.push_back(QString::number(colour));
  return source;
}

}  // namespace

TEST(TimelineRowsTest, RenumberMarkersLowersOnlyTheIdsAboveTheRemovedOne) {
  std::vector<int> ids{10, 9, 2};
  RenumberMarkers(ids, 9);
  EXPECT_EQ(ids, (std::vector<int>{9, 9, 2}));
}

TEST(TimelineRowsTest, RemovingMarkersRenumbersTheRest) {
  // Eight markers, made out of time order; the ones with ids 2, 5 and 7 go.
  TimelineRows rows = MakeRows(DefaultTraits(), {3, 1, 7, 2, 5, 8, 4, 6});
  rows.SelectMarkers({2, 5, 7});
  ASSERT_EQ(rows.SelectedRows().size(), 3u);
  const Edit edit = rows.RemoveSelected();
  EXPECT_TRUE(edit.rowsChanged);
  EXPECT_TRUE(edit.selectionChanged);
  EXPECT_TRUE(edit.modified);
  EXPECT_EQ(rows.MarkerCount(), 5);
  EXPECT_TRUE(Consistent(rows));
  // E0, E1, E3, E4, E6 keep their markers, now 0 to 4 in the same order.
  const struct {
    const char* name;
    int id;
  } kept[] = {{"E0", 0}, {"E1", 1}, {"E3", 2}, {"E4", 3}, {"E6", 4}};
  for (const auto& k : kept) {
    const int row = rows.RowOfMarker(k.id);
    ASSERT_GE(row, 0);
    EXPECT_EQ(rows.Cell(row, 0), QString::fromLatin1(k.name));
  }
}

TEST(TimelineRowsTest, RemovingRowsInTimeOrderKeepsEachRowWithItsMarker) {
  // Marker ids 2, 0, 4, 1, 3 in list order; the second and fifth rows go.
  TimelineRows rows = MakeRows(FineTolerances(), {2, 4, 1, 5, 3});
  ASSERT_EQ(MarkerIds(rows), (std::vector<int>{2, 0, 4, 1, 3}));
  rows.RemoveRows({1, 4});
  EXPECT_EQ(MarkerIds(rows), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(Names(rows), (std::vector<QString>{"E2", "E4", "E1"}));
  EXPECT_TRUE(Consistent(rows));
  // Removing nothing still counts as an edit of the document.
  const Edit none = rows.RemoveSelected();
  EXPECT_FALSE(none.rowsChanged);
  EXPECT_TRUE(none.modified);
}

TEST(TimelineRowsTest, ReplacingRemovesEveryRowWithinTheTolerance) {
  const struct {
    const char* schema;
    RowSchema rowSchema;
    double time;
    bool replace;
    std::vector<double> existing;
    std::vector<double> left;  // times of the old rows that stay
  } cases[] = {
      // All three neighbours within 1 ms go, also those that move up into a
      // replaced row's place; 1.5 ms away stays.
      {"defaults", DefaultTraits(), 10.0, true, {10.0, 10.0005, 9.9991, 10.0015, 12.0}, {10.0015, 12.0}},
      {"defaults", DefaultTraits(), 10.0, false, {10.0, 10.0005}, {10.0, 10.0005}},
      {"fine tolerances", FineTolerances(), 12.346, true, {12.346, 12.348}, {12.348}},
      {"stop leaves list", StopLeavesList(), 5.0, true, {5.0, 5.0, 5.0015}, {5.0015}},
      // Compared on the stored doubles: exactly 1 ms away goes when the
      // difference falls just below 0.001 (10.001 - 10) and stays when it
      // falls just above (5.001 - 5).
      {"stop leaves list", StopLeavesList(), 10.0, true, {10.001, 9.998}, {9.998}},
      {"stop leaves list", StopLeavesList(), 5.0, true, {5.001, 4.998}, {4.998, 5.001}},
      // A schema that replaces always, within half a millisecond.
      {"replaces and walks", ReplacesAndWalks(), 3.0, false, {3.0, 3.0004, 3.0006}, {3.0006}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.schema);
    TimelineRows rows = MakeRows(c.rowSchema, c.existing);
    std::vector<QString> source(c.rowSchema.SourceLength(), QStringLiteral("1"));
    const AddResult added = rows.Add(c.time, QStringLiteral("new"), source, c.replace, false);
    ASSERT_TRUE(added.added);
    EXPECT_EQ(added.replaced, static_cast<int>(c.existing.size() - c.left.size()));
    // The new marker is the last one, after the replaced ones left.
    EXPECT_EQ(added.markerId, static_cast<int>(c.left.size()));
    EXPECT_TRUE(Consistent(rows));
    std::vector<double> left;
    for (int row = 0; row < rows.RowCount(); ++row)
      if (rows.Cell(row, c.rowSchema.nameColumn) != QStringLiteral("new")) left.push_back(rows.Time(row));
    EXPECT_EQ(left, c.left);
  }
}

TEST(TimelineRowsTest, ReplacingLowersTheIdsAboveTheReplacedMarkers) {
  // Markers 0-3 at 1, 2, 3, 4 s; replacing the one at 2 s lowers 2 and 3.
  TimelineRows rows = MakeRows(DefaultTraits(), {1, 2, 3, 4});
  const AddResult added = rows.Add(2.0004, QStringLiteral("new"), FullSource(), true, false);
  EXPECT_EQ(added.replaced, 1);
  EXPECT_EQ(added.markerId, 3);  // announced as 4 before the replacement
  EXPECT_EQ(Names(rows), (std::vector<QString>{"E0", "new", "E2", "E3"}));
  EXPECT_EQ(MarkerIds(rows), (std::vector<int>{0, 3, 1, 2}));
  EXPECT_TRUE(Consistent(rows));
}

TEST(TimelineRowsTest, ReplacingTheSelectedRowWhilePlayingChangesTheSelection) {
  TimelineRows rows = MakeRows(DefaultTraits(), {1, 2, 3});
  rows.SelectOnly(1);
  const AddResult added = rows.Add(2.0, QStringLiteral("new"), FullSource(), true, true);
  EXPECT_EQ(added.replaced, 1);
  EXPECT_TRUE(added.edit.selectionChanged);  // the selected event is gone
  EXPECT_FALSE(added.edit.fireCurrentRow);   // and nothing new was selected
  EXPECT_EQ(rows.ListIndex(), -1);
  EXPECT_TRUE(Consistent(rows));
}

TEST(TimelineRowsTest, TheNewRowTakesTheEventsCellsWhereTheSchemaPutsThem) {
  TimelineRows twoRuns(DefaultTraits());
  const AddResult added = twoRuns.Add(62.034, QStringLiteral("Patch"), FullSource(7), false, false);
  ASSERT_TRUE(added.added);
  EXPECT_EQ(twoRuns.Cell(0, 0), "Patch");
  EXPECT_EQ(twoRuns.Cell(0, 1), "00:01:02:034");
  EXPECT_EQ(twoRuns.Cell(0, 2), "f0");
  EXPECT_EQ(twoRuns.Cell(0, 31), "f29");
  EXPECT_EQ(twoRuns.Cell(0, 32), "62.034");
  EXPECT_EQ(twoRuns.Cell(0, 33), "7");
  EXPECT_EQ(twoRuns.Cell(0, 34), "0");
  EXPECT_EQ(twoRuns.Marker(0).colour, 7);

  TimelineRows outOfOrder(FineTolerances());
  const std::vector<QString> saved{"Slides", "Main window", "cmd-K", "Yes", "4"};
  outOfOrder.Add(-1.0, QStringLiteral("Next slide"), saved, false, false);  // a negative time is taken as 0
  EXPECT_EQ(outOfOrder.RowText(0), "Next slide\t00:00:00:000\t0\tSlides\tcmd-K\tYes\tMain window\t4\t0");

  TimelineRows threeRuns(StopLeavesList());
  std::vector<QString> values;
  for (int i = 0; i < 65; ++i) values.push_back(QString::number(i));
  threeRuns.Add(1.5, QStringLiteral("Blue"), values, false, false);
  EXPECT_EQ(threeRuns.Cell(0, 2), "0");    // the first run
  EXPECT_EQ(threeRuns.Cell(0, 33), "31");
  EXPECT_EQ(threeRuns.Cell(0, 34), "1.5");
  EXPECT_EQ(threeRuns.Cell(0, 35), "32");  // the second run
  EXPECT_EQ(threeRuns.Cell(0, 67), "64");
  EXPECT_EQ(threeRuns.Cell(0, 68), "0");
}

TEST(TimelineRowsTest, AnIncompleteEventAddsNothing) {
  const struct {
    const char* schema;
    RowSchema rowSchema;
  } cases[] = {{"defaults", DefaultTraits()},
               {"stop leaves list", StopLeavesList()},
               {"fine tolerances", FineTolerances()},
               {"replaces and walks", ReplacesAndWalks()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.schema);
    TimelineRows rows = MakeRows(c.rowSchema, {1, 2, 3});
    rows.SelectOnly(1);
    // One entry short (an event file that could not be read, or none at all).
    for (const size_t length : {size_t(c.rowSchema.SourceLength() - 1), size_t(0)}) {
      const std::vector<QString> source(length, QStringLiteral("1"));
      const AddResult added = rows.Add(2.0, QStringLiteral("new"), source, true, false);
      EXPECT_FALSE(added.added);
      EXPECT_FALSE(added.edit.modified);
      EXPECT_FALSE(added.edit.selectionChanged);
      EXPECT_EQ(rows.RowCount(), 3);
      EXPECT_EQ(rows.MarkerCount(), 3);
      EXPECT_EQ(rows.ListIndex(), 1);
    }
    // A row shorter than the schema's is refused the same way.
    EXPECT_FALSE(rows.AddRow(2.0, Row(c.rowSchema.columnCount - 1), false, false).added);
    EXPECT_EQ(rows.RowCount(), 3);
  }
}

TEST(TimelineRowsTest, AddingSelectsTheNewRowOrOneJustAfterIt) {
  const struct {
    const char* schema;
    RowSchema rowSchema;
    bool playing;
    double time;
    int selected;  // -1: the selection stays as it was (row 0 selected before)
  } cases[] = {
      // Stopped: the last row at most 4 ms after the new one.
      {"defaults", DefaultTraits(), false, 4.997, 3},  // 5.000 is within 4 ms
      {"defaults", DefaultTraits(), false, 4.990, 2},  // the new row itself
      {"defaults", DefaultTraits(), false, 0.5, 0},
      {"defaults", DefaultTraits(), true, 4.997, -1},  // playing: left alone
      {"stop leaves list", StopLeavesList(), true, 4.997, -1},
      {"fine tolerances", FineTolerances(), false, 4.997, 2},  // within 0.5 ms only
      {"replaces and walks", ReplacesAndWalks(), true, 4.997, 2},    // also while playing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.schema << " at " << c.time);
    TimelineRows rows = MakeRows(c.rowSchema, {1.0, 2.0, 5.0});
    rows.SelectOnly(0);
    std::vector<QString> source(c.rowSchema.SourceLength(), QStringLiteral("3"));
    const AddResult added = rows.Add(c.time, QStringLiteral("new"), source, false, c.playing);
    EXPECT_TRUE(Consistent(rows));
    // The list is in time order whether or not the song plays.
    EXPECT_EQ(rows.Cell(added.row, c.rowSchema.nameColumn), "new");
    if (c.selected < 0) {
      EXPECT_EQ(rows.SelectedRows(), (std::vector<int>{0}));
      EXPECT_FALSE(added.edit.selectionChanged);
    } else {
      EXPECT_EQ(rows.SelectedRows(), (std::vector<int>{c.selected}));
      EXPECT_TRUE(added.edit.selectionChanged);
      EXPECT_TRUE(added.edit.fireCurrentRow);
    }
    EXPECT_TRUE(added.edit.modified);
  }
}

TEST(TimelineRowsTest, SelectingRowsOrMarkersIsOneSelection) {
  TimelineRows rows = MakeRows(DefaultTraits(), {3, 1, 2});  // ids 1, 2, 0 in list order
  Edit edit = rows.SelectMarkers({0, 2});
  EXPECT_TRUE(edit.selectionChanged);
  EXPECT_EQ(rows.SelectedRows(), (std::vector<int>{1, 2}));
  EXPECT_EQ(edit.listIndex, 1);
  EXPECT_TRUE(rows.IsMarkerSelected(0));
  EXPECT_FALSE(rows.IsMarkerSelected(1));
  // The same set again is no change.
  EXPECT_FALSE(rows.SelectRows({2, 1}).selectionChanged);
  edit = rows.SetRowSelected(0, true);
  EXPECT_TRUE(edit.selectionChanged);
  EXPECT_EQ(rows.SelectedMarkers(), (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(rows.SetMarkerSelected(1, true).selectionChanged);
  edit = rows.ClearSelection();
  EXPECT_TRUE(edit.selectionChanged);
  EXPECT_EQ(edit.listIndex, -1);
  EXPECT_FALSE(rows.ClearSelection().selectionChanged);
  EXPECT_TRUE(Consistent(rows));
}

TEST(TimelineRowsTest, FollowingPlaybackStepsTheWayTheSchemaSays) {
  // Rows at 1.000, 1.002 and 5.000 s; the position jumps from 0.9 to 2.0 s.
  const struct {
    const char* schema;
    RowSchema rowSchema;
    std::vector<std::pair<double, int>> ticks;  // position, selected row after the tick
  } cases[] = {
      {"defaults", DefaultTraits(), {{0.9, -1}, {2.0, 0}, {2.005, 1}, {2.01, 1}, {4.9994, 1}, {4.9995, 2}, {9.0, 2}}},
      {"replaces and walks", ReplacesAndWalks(), {{0.9, -1}, {2.0, 1}, {4.9995, 2}, {1.5, 1}, {0.5, -1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.schema);
    TimelineRows rows = MakeRows(c.rowSchema, {1.0, 1.002, 5.0});
    for (const auto& [position, selected] : c.ticks) {
      if (const std::optional<int> row = rows.FollowTick(position, true, true)) rows.SelectOnly(*row);
      EXPECT_EQ(rows.ListIndex(), selected) << "at " << position;
    }
  }
}

TEST(TimelineRowsTest, AStoppedSongIsFollowedOnlyWhereTheSchemaSays) {
  TimelineRows leaves = MakeRows(StopLeavesList(), {1.0, 2.0, 5.0});
  EXPECT_EQ(leaves.FollowTick(2.5, false, true), 1);
  EXPECT_EQ(leaves.FollowTick(2.5, false, false), std::nullopt);  // position unchanged
  EXPECT_EQ(leaves.FollowTick(0.5, false, true), -1);
  TimelineRows plain = MakeRows(DefaultTraits(), {1.0, 2.0, 5.0});
  EXPECT_EQ(plain.FollowTick(2.5, false, true), std::nullopt);
  TimelineRows walks = MakeRows(ReplacesAndWalks(), {1.0, 2.0, 5.0});
  EXPECT_EQ(walks.FollowTick(2.5, false, false), 1);  // every tick
}

TEST(TimelineRowsTest, PlayAndStopPlaceTheSelection) {
  TimelineRows rows = MakeRows(DefaultTraits(), {1.0, 2.0, 5.0});
  // A row exactly at the start position is left for the first follow tick.
  EXPECT_EQ(rows.SelectAtPlay(2.0).listIndex, 0);
  EXPECT_EQ(rows.SelectAtPlay(0.5).listIndex, -1);
  const struct {
    double stop;
    int row;
  } stops[] = {{1.997, 1}, {1.995, 0}, {0.2, 0}, {9.0, 2}};
  for (const auto& s : stops) {
    const Edit edit = rows.SelectAtStop(s.stop);
    EXPECT_EQ(edit.listIndex, s.row) << s.stop;
    EXPECT_TRUE(edit.fireCurrentRow);  // the row fires again even when it stays selected
  }
  EXPECT_EQ(rows.SelectAtStop(9.0).selectionChanged, false);
  // Editors that leave their list alone at the stop, and an empty list.
  TimelineRows walks = MakeRows(ReplacesAndWalks(), {1.0, 2.0});
  EXPECT_EQ(walks.SelectAtStop(1.5).listIndex, -1);
  TimelineRows empty(DefaultTraits());
  EXPECT_EQ(empty.SelectAtStop(1.0).listIndex, -1);
  EXPECT_FALSE(empty.SelectAtStop(1.0).fireCurrentRow);
}

TEST(TimelineRowsTest, PlayTakesThePassedRowAloneOrJoinsItToTheSelection) {
  const struct {
    const char* name;
    RowSchema schema;
    std::vector<int> before;
    double position;
    std::vector<int> after;
    bool changed;
  } cases[] = {
      {"alone", DefaultTraits(), {2}, 2.5, {1}, true},
      {"alone, none passed", DefaultTraits(), {2}, 0.5, {}, true},
      {"joins", ReplacesAndWalks(), {2}, 2.5, {1, 2}, true},
      {"joins, none selected", ReplacesAndWalks(), {}, 1.5, {0}, true},
      {"joins, already selected", ReplacesAndWalks(), {0, 1}, 2.5, {0, 1}, false},
      {"joins, none passed", ReplacesAndWalks(), {2}, 0.5, {2}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TimelineRows rows = MakeRows(c.schema, {1.0, 2.0, 5.0});
    rows.SelectRows(c.before);
    const Edit edit = rows.SelectAtPlay(c.position);
    EXPECT_EQ(rows.SelectedRows(), c.after);
    EXPECT_EQ(edit.selectionChanged, c.changed);
  }
}

TEST(TimelineRowsTest, TypedTimeCodesReTimeTheRowAndItsMarker) {
  TimelineRows rows = MakeRows(DefaultTraits(), {10, 20, 30});
  const auto applied = rows.ApplyTimeCodeEdit(0, QStringLiteral("00:00:25:250"));
  ASSERT_TRUE(applied.accepted);
  EXPECT_DOUBLE_EQ(applied.time, 25.25);
  EXPECT_EQ(applied.row, 1);  // moved between 20 and 30
  EXPECT_EQ(Names(rows), (std::vector<QString>{"E1", "E0", "E2"}));
  EXPECT_EQ(rows.Cell(1, 32), "25.25");
  EXPECT_DOUBLE_EQ(rows.Marker(0).time, 25.25);
  EXPECT_TRUE(applied.edit.modified);
  EXPECT_TRUE(Consistent(rows));
  // Refused: nothing changes.
  const auto refused = rows.ApplyTimeCodeEdit(0, QStringLiteral("00:61:00:000"));
  EXPECT_FALSE(refused.accepted);
  EXPECT_FALSE(refused.edit.modified);
  EXPECT_EQ(rows.Cell(0, 1), "00:00:20:000");
  // A time equal to another row's keeps both rows.
  ASSERT_TRUE(rows.ApplyTimeCodeEdit(2, QStringLiteral("00:00:20:000")).accepted);
  EXPECT_EQ(rows.RowCount(), 3);
  EXPECT_TRUE(Consistent(rows));
}

// A row keeps its key while it moves in the list and its marker's id drops;
// the key of a removed row finds nothing, and keys are never given twice.
TEST(TimelineRowsTest, ARowIsFoundByItsKeyWhereverItStands) {
  TimelineRows rows = MakeRows(DefaultTraits(), {10, 20, 30, 40});
  const quint64 third = rows.RowKey(2);   // E2 at 30 s, marker 2
  const quint64 first = rows.RowKey(0);   // E0
  ASSERT_TRUE(rows.ApplyTimeCodeEdit(0, QStringLiteral("00:00:35:000")).accepted);  // E0 after E2
  EXPECT_EQ(rows.RowOfKey(third), 1);
  EXPECT_EQ(rows.RowOfKey(first), 2);
  rows.RemoveMarkers({1});  // E1 goes: E2's marker is 1 now
  EXPECT_EQ(rows.RowOfKey(third), 0);
  EXPECT_EQ(rows.MarkerOfRow(rows.RowOfKey(third)), 1);
  EXPECT_EQ(rows.Cell(rows.RowOfKey(third), 0), "E2");
  rows.RemoveRows({0});
  EXPECT_EQ(rows.RowOfKey(third), -1);
  // A new row, even at the removed one's time, has a key of its own.
  const AddResult added = rows.AddRow(30, MakeRow(DefaultTraits(), "New", 30), false, false);
  ASSERT_TRUE(added.added);
  EXPECT_NE(rows.RowKey(added.row), third);
  EXPECT_EQ(rows.RowOfKey(third), -1);
  // Loading a document again gives every row a new key.
  rows.Load({MakeRow(DefaultTraits(), "E0", 10)});
  EXPECT_EQ(rows.RowOfKey(first), -1);
}

TEST(TimelineRowsTest, ColourAndOtherCellsChangeWithoutBreakingTheLink) {
  TimelineRows rows = MakeRows(FineTolerances(), {1, 2});
  EXPECT_TRUE(rows.SetMarkerColour(1, 12).modified);
  EXPECT_EQ(rows.Cell(rows.RowOfMarker(1), 7), "12");
  EXPECT_EQ(rows.Marker(1).colour, 12);
  // A colour for a marker that has no row still marks the document changed.
  const Edit gone = rows.SetMarkerColour(5, 3);
  EXPECT_FALSE(gone.rowsChanged);
  EXPECT_TRUE(gone.modified);
  // The linked cells are not written directly.
  for (int column : {1, 2, 7, 8}) EXPECT_FALSE(rows.SetCell(0, column, QStringLiteral("9")).modified) << column;
  EXPECT_TRUE(rows.SetCell(0, 4, QStringLiteral("cmd-L")).modified);
  EXPECT_EQ(rows.Cell(0, 4), "cmd-L");
  EXPECT_TRUE(Consistent(rows));
}

TEST(TimelineRowsTest, LoadingGivesEachRowANewMarker) {
  TimelineRows rows(DefaultTraits());
  rows.Add(1.0, QStringLiteral("old"), FullSource(), false, false);
  // Rows from a file have no marker-id column and may come out of order.
  Row late = MakeRow(DefaultTraits(), "late", 9.0, 5);
  late.resize(34);
  const Edit edit = rows.Load({late, MakeRow(DefaultTraits(), "early", 2.0)});
  EXPECT_TRUE(edit.rowsChanged);
  EXPECT_FALSE(edit.modified);
  EXPECT_EQ(Names(rows), (std::vector<QString>{"early", "late"}));
  EXPECT_EQ(MarkerIds(rows), (std::vector<int>{1, 0}));
  EXPECT_EQ(rows.Marker(0).colour, 5);
  EXPECT_EQ(rows.ListIndex(), -1);
  EXPECT_TRUE(Consistent(rows));
  rows.Clear();
  EXPECT_EQ(rows.RowCount(), 0);
  EXPECT_EQ(rows.MarkerCount(), 0);
  // After emptying, the next marker is id 0 again.
  EXPECT_EQ(rows.Add(1.0, QStringLiteral("a"), FullSource(), false, false).markerId, 0);
}

// ---- dragging markers

namespace {

TimelineView EditorView() {
  TimelineView view;
  view.pictureWidth = 32000;
  view.canvasWidth = 861;
  view.duration = 200;
  view.drawEnd = 32000;
  return view;
}

}  // namespace

TEST(TimelineRowsTest, AClickOnAMarkerWithoutADragReTimesNothing) {
  // 10.1 s is not the time of its own pixel column: a release re-timing
  // from x would move it.
  TimelineRows rows = MakeRows(DefaultTraits(), {10.1, 20.0});
  rows.SelectMarkers({0});
  const TimelineView view = EditorView();
  MarkerDrag drag(0, XAtTime(view, 10.1), 15);
  EXPECT_FALSE(drag.Step(XAtTime(view, 10.1), 15));  // no movement: no step
  const DragResult result = FinishDrag(rows, drag, view);
  EXPECT_FALSE(result.edit.modified);
  EXPECT_FALSE(result.grabbedTime.has_value());
  EXPECT_EQ(rows.Time(0), 10.1);
}

TEST(TimelineRowsTest, DraggingSelectedMarkersReTimesTheirRows) {
  TimelineRows rows = MakeRows(DefaultTraits(), {10.0, 11.0, 12.0, 30.0});
  rows.SelectMarkers({0, 1});
  const TimelineView view = EditorView();
  const int pressX = XAtTime(view, 11.0);
  MarkerDrag drag(1, pressX, 15);
  EXPECT_TRUE(drag.Step(pressX + 4, 15));
  EXPECT_TRUE(drag.Step(pressX + 10, 18));
  EXPECT_EQ(drag.Offset(), 10);
  const DragResult result = FinishDrag(rows, drag, view);
  EXPECT_TRUE(result.edit.modified);
  const double grabbed = MarkerTimeAtX(view, pressX + 10);
  ASSERT_TRUE(result.grabbedTime.has_value());
  EXPECT_DOUBLE_EQ(*result.grabbedTime, grabbed);
  EXPECT_DOUBLE_EQ(rows.Marker(1).time, grabbed);
  EXPECT_DOUBLE_EQ(rows.Marker(0).time, MarkerTimeAtX(view, XAtTime(view, 10.0) + 10));
  // Both went past the marker at 12 s: after the sort their rows follow it.
  EXPECT_EQ(Names(rows), (std::vector<QString>{"E2", "E0", "E1", "E3"}));
  EXPECT_EQ(rows.SelectedMarkers(), (std::vector<int>{0, 1}));
  EXPECT_EQ(rows.Cell(rows.RowOfMarker(1), 1), GlobalMethods::TimeCode(grabbed));
  EXPECT_TRUE(Consistent(rows));
}

TEST(TimelineRowsTest, AVerticalDragCountsAsADrag) {
  TimelineRows rows = MakeRows(DefaultTraits(), {10.1});
  rows.SelectMarkers({0});
  const TimelineView view = EditorView();
  const int x = XAtTime(view, 10.1);
  MarkerDrag drag(0, x, 15);
  EXPECT_TRUE(drag.Step(x, 20));
  EXPECT_TRUE(drag.Step(x, 20));  // away from the press height every step runs
  FinishDrag(rows, drag, view);
  // The marker keeps its pixel column: the row takes that column's time.
  EXPECT_DOUBLE_EQ(rows.Time(0), MarkerTimeAtX(view, x));
  EXPECT_NE(rows.Time(0), 10.1);
}

// The rows an add replaces, found by a search while the times stand in list
// order and row by row when they do not: the same rows a look at every row
// finds, in list order, with the tolerance compared on the stored doubles.
TEST(TimelineRowsTest, TheRowsNearATimeAreThoseLessThanTheToleranceAway) {
  // A row whose time code does not match its seconds (a file written so, or
  // a typed time code kept as typed) stands out of time order.
  const auto at = [](double time) { return MakeRow(ReplacesAndWalks(), QStringLiteral("row"), time); };
  const auto skewed = [](double time, const char* timeCode) {
    Row row = MakeRow(ReplacesAndWalks(), QStringLiteral("skewed"), time);
    row[ReplacesAndWalks().timeCodeColumn] = QString::fromLatin1(timeCode);
    return row;
  };
  const struct {
    const char* name;
    std::vector<Row> rows;  // loaded, then in list order
    double time;
    double tolerance;
    std::vector<int> near;
  } cases[] = {
      {"no rows", {}, 1.0, 0.0005, {}},
      {"within on either side", {at(9.9996), at(10.0004)}, 10.0, 0.0005, {0, 1}},
      // 10.0005 - 10 falls just above 0.0005 as doubles, 10 - 9.9995 too.
      {"exactly the tolerance away", {at(9.9995), at(10.0005)}, 10.0, 0.0005, {}},
      {"equal times, all of them", {at(5.0), at(5.0), at(5.0), at(6.0)}, 5.0, 0.0005, {0, 1, 2}},
      {"the very start", {at(0.0), at(0.0003), at(1.0)}, 0.0, 0.0005, {0, 1}},
      {"before every row", {at(1.0), at(2.0)}, 0.5, 0.0005, {}},
      {"the very end", {at(1.0), at(2.0)}, 2.0004, 0.0005, {1}},
      {"after every row", {at(1.0), at(2.0)}, 3.0, 0.0005, {}},
      // Listed by time code: 9 s stands first, before 3 s and 9.0003 s.
      {"rows out of time order", {skewed(9.0, "00:00:01:000"), at(3.0), at(9.0003)}, 9.0, 0.0005, {0, 2}},
      {"a time that is no number", {at(0.0)}, std::nan(""), 0.0005, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TimelineRows rows(ReplacesAndWalks());
    rows.Load(c.rows);
    EXPECT_EQ(rows.RowsNear(c.time, c.tolerance), c.near);
  }
}

// After any run of edits, in time order or not, the search finds what a look
// at every row finds, and an add replaces and selects those rows.
TEST(TimelineRowsTest, TheRowsNearATimeStayThoseOfEveryRowAfterEdits) {
  std::mt19937 random(61);
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int run = 0; run < 40; ++run) {
    SCOPED_TRACE(::testing::Message() << "run " << run);
    TimelineRows rows(ReplacesAndWalks());
    for (int step = 0; step < 60; ++step) {
      // Times on a coarse grid, so that many fall within a tolerance.
      const double time = pick(40) * 0.0002 + (pick(4) == 0 ? 1 : 0);
      switch (pick(5)) {
        case 0: {  // a row whose time code is another time's
          Row row = MakeRow(ReplacesAndWalks(), QStringLiteral("x"), time);
          row[ReplacesAndWalks().timeCodeColumn] = GlobalMethods::TimeCode(pick(3) * 0.5);
          std::vector<Row> loaded;
          for (int r = 0; r < rows.RowCount(); ++r) loaded.push_back(rows.RowCells(r));
          loaded.push_back(row);
          rows.Load(std::move(loaded));
          break;
        }
        case 1:
          if (rows.RowCount() > 0) rows.RetimeMarkers({{pick(rows.MarkerCount()), time}});
          break;
        case 2:
          if (rows.RowCount() > 0) rows.RemoveRows({pick(rows.RowCount())});
          break;
        default: {
          std::vector<int> expected;
          for (int r = 0; r < rows.RowCount(); ++r)
            if (std::abs(rows.Time(r) - time) < 0.0005) expected.push_back(r);
          ASSERT_EQ(rows.RowsNear(time, 0.0005), expected);
          // The add's own selection rule: the last row not after its time.
          const AddResult added =
              rows.AddRow(time, MakeRow(ReplacesAndWalks(), QStringLiteral("new"), 0), false, false);
          EXPECT_EQ(added.replaced, static_cast<int>(expected.size()));
          int last = 0;
          for (int r = 0; r < rows.RowCount(); ++r)
            if (rows.Time(r) <= time) last = r;
          EXPECT_EQ(rows.SelectedRows(), std::vector<int>{last});
          EXPECT_EQ(added.edit.listIndex, last);
        }
      }
      ASSERT_TRUE(Consistent(rows));
    }
  }
}

namespace {

// What an edit tells the views.
struct Told {
  std::vector<int> rowsGone, markersGone, rowsCame, markersChanged;
  bool rowsRedrawn = false, anew = false;
  bool operator==(const Told&) const = default;
};

Told TellsOf(const Edit& e) { return {e.rowsGone, e.markersGone, e.rowsCame, e.markersChanged, e.rowsRedrawn, e.anew}; }

void PrintTo(const Told& t, std::ostream* os) {
  const auto list = [os](const char* name, const std::vector<int>& v) {
    *os << name << " {";
    for (int i : v) *os << ' ' << i;
    *os << " } ";
  };
  list("gone", t.rowsGone);
  list("markers gone", t.markersGone);
  list("came", t.rowsCame);
  list("changed", t.markersChanged);
  *os << (t.rowsRedrawn ? "redrawn " : "") << (t.anew ? "anew" : "");
}

}  // namespace

// Each edit tells the rows that went and came and the markers it changed,
// as the views follow them, and the stamps that chain it to the edit before.
TEST(TimelineRowsTest, EveryEditTellsWhatItChangedForTheViews) {
  struct Case {
    const char* name;
    std::function<Edit(TimelineRows&)> edit;
    Told told;
  };
  const Case cases[] = {
      {"a stopped add: its row's place, the selection's flip",
       [](TimelineRows& r) { return r.AddRow(15, MakeRow(r.Schema(), "N", 15), false, false).edit; },
       {{}, {}, {1}, {3}}},
      {"an add that replaces: the row gone, then the new one",
       [](TimelineRows& r) { return r.AddRow(20, MakeRow(r.Schema(), "N", 20), true, false).edit; },
       {{1}, {1}, {1}, {2}}},
      {"a playing add", [](TimelineRows& r) { return r.AddRow(35, MakeRow(r.Schema(), "N", 35), false, true).edit; },
       {{}, {}, {3}, {}}},
      {"the selection moved from one marker to another",
       [](TimelineRows& r) {
         r.SelectOnly(0);
         return r.SelectOnly(2);
       },
       {{}, {}, {}, {0, 2}}},
      {"selecting what is selected changes nothing", [](TimelineRows& r) { return r.SelectRows({}); }, {}},
      {"a colour", [](TimelineRows& r) { return r.SetMarkerColour(1, 7); }, {{}, {}, {}, {1}, true}},
      {"a removal", [](TimelineRows& r) { return r.RemoveRows({0, 2}); }, {{0, 2}, {0, 2}, {}, {}}},
      {"a re-time", [](TimelineRows& r) { return r.RetimeMarkers({{0, 25}}); }, {{}, {}, {}, {0}, true}},
      {"a typed time code", [](TimelineRows& r) { return r.ApplyTimeCodeEdit(0, QStringLiteral("00:00:40:000")).edit; },
       {{}, {}, {}, {0}, true}},
      {"another cell", [](TimelineRows& r) { return r.SetCell(0, r.Schema().nameColumn, QStringLiteral("X")); },
       {{}, {}, {}, {}, true}},
      {"a paste",
       [](TimelineRows& r) { return r.PasteRows({{25, MakeRow(r.Schema(), "P", 25)}, {5, MakeRow(r.Schema(), "Q", 5)}}); },
       {{}, {}, {0, 3}, {3, 4}}},  // the pasted rows selected
      {"new rows loaded", [](TimelineRows& r) { return r.Load({MakeRow(r.Schema(), "L", 1)}); },
       {{}, {}, {}, {}, false, true}},
      {"an add then a selection, as one edit",
       [](TimelineRows& r) {
         Edit e = r.AddRow(15, MakeRow(r.Schema(), "N", 15), false, true).edit;
         return e.Then(r.SelectOnly(3));
       },
       {{}, {}, {1}, {2}}},
      {"two adds as one edit: told as the rows anew",
       [](TimelineRows& r) {
         Edit e = r.AddRow(15, MakeRow(r.Schema(), "N", 15), false, true).edit;
         return e.Then(r.AddRow(25, MakeRow(r.Schema(), "M", 25), false, true).edit);
       },
       {{}, {}, {}, {}, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimelineRows rows = MakeRows(DefaultTraits(), {10, 20, 30});
    const quint64 before = rows.EditStamp();
    const Edit edit = c.edit(rows);
    EXPECT_EQ(TellsOf(edit), c.told);
    EXPECT_EQ(edit.to, rows.EditStamp());
    EXPECT_GE(edit.from, before);
    // The next edit tells nothing of this one's, and follows on from it.
    const Edit next = rows.SelectRows(rows.SelectedRows());
    EXPECT_EQ(TellsOf(next), Told{});
    EXPECT_EQ(next.from, edit.to);
  }
}

// Two sets of rows never share a stamp: a view of one set never takes an
// edit of another (put in the place of its rows) for one it could follow.
TEST(TimelineRowsTest, ARowsSetsStampsAreItsOwn) {
  TimelineRows shown = MakeRows(DefaultTraits(), {10, 20, 30});
  const quint64 stamp = shown.EditStamp();
  shown = MakeRows(DefaultTraits(), {10, 20, 30});
  EXPECT_NE(shown.SetMarkerColour(0, 3).from, stamp);
}

// The selection of a long list, however it was made (a few rows at a time,
// or thousands at once), is read and cleared as a walk over every marker
// finds it: the selected rows and markers, the lowest row, and every marker
// that flipped told changed by the edit, in id order.
TEST(TimelineRowsTest, ALongListsSelectionIsWhatAWalkOfItsMarkersFinds) {
  std::mt19937 random(11);
  const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  std::vector<double> times;
  for (int i = 0; i < 3000; ++i) times.push_back(std::round(i * 0.37 * 1000) / 1000);
  TimelineRows rows = MakeRows(DefaultTraits(), times);
  const auto walked = [&] {
    std::vector<int> ids;
    for (int id = 0; id < rows.MarkerCount(); ++id)
      if (rows.Marker(id).selected) ids.push_back(id);
    return ids;
  };
  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE(::testing::Message() << "step " << step);
    const std::vector<int> before = walked();
    const int what = pick(7);
    Edit edit;
    if (what == 0) {  // thousands at once, past what is kept id by id
      std::vector<int> many;
      for (int row = 0; row < rows.RowCount(); ++row)
        if (pick(4) != 0) many.push_back(row);
      edit = rows.SelectRows(many);
    } else if (what == 1) {
      const int row = pick(rows.RowCount());
      edit = rows.SelectOnly(row);
    } else if (what == 2) {
      edit = rows.SetRowSelected(pick(rows.RowCount()), pick(3) != 0);
    } else if (what == 3) {
      edit = rows.RemoveRows({pick(rows.RowCount()), pick(rows.RowCount())});
    } else if (what == 4) {
      const double time = std::round(pick(1100000)) / 1000;
      edit = rows.AddRow(time, MakeRow(rows.Schema(), QStringLiteral("N"), time), false, false).edit;
    } else if (what == 5) {
      for (int i = 0; i < 40; ++i) edit.Then(rows.SetRowSelected(pick(rows.RowCount()), true));
    } else {
      edit = rows.ClearSelection();
    }
    ASSERT_TRUE(Consistent(rows));
    const std::vector<int> after = walked();
    EXPECT_EQ(rows.SelectedMarkers(), after);
    if (!edit.markersGone.empty() || !edit.rowsCame.empty()) continue;  // markers came or went: ids moved
    // The markers told changed turn the selection before into the one after.
    std::vector<int> expected;
    std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(),
                                  std::back_inserter(expected));
    EXPECT_EQ(edit.markersChanged, expected);
  }
}

// Adds one after another at any place, none replacing (each moving the rows
// after it down): every marker's row, time and key stay its row's, and the
// adds are told as the places the rows came in, in order.
TEST(TimelineRowsTest, AddsOneAfterAnotherKeepEveryMarkerOnItsRow) {
  std::mt19937 random(5);
  std::vector<double> times;
  for (int i = 0; i < 300; ++i) times.push_back(i * 2.0);
  TimelineRows rows = MakeRows(DefaultTraits(), times);
  for (int add = 0; add < 150; ++add) {
    SCOPED_TRACE(::testing::Message() << "add " << add);
    // Between rows, before the first or after the last; now and then on one.
    const double time = std::uniform_int_distribution<int>(-2, 1210)(random) * 0.5 + 0.25 * (add % 2);
    const AddResult added = rows.AddRow(time, MakeRow(rows.Schema(), QStringLiteral("A%1").arg(add), time), false,
                                        /*playing=*/true);
    ASSERT_TRUE(added.added);
    ASSERT_EQ(added.replaced, 0);
    EXPECT_EQ(rows.RowOfMarker(added.markerId), added.row);
    EXPECT_EQ(rows.Cell(added.row, rows.Schema().nameColumn), QStringLiteral("A%1").arg(add));
    ASSERT_TRUE(Consistent(rows));
    for (int id = 0; id < rows.MarkerCount(); ++id)
      ASSERT_EQ(rows.MarkerKeys()[static_cast<size_t>(id)], rows.RowKey(rows.RowOfMarker(id))) << "marker " << id;
    EXPECT_EQ(added.edit.rowsCame, std::vector<int>{added.row});
    EXPECT_TRUE(added.edit.rowsGone.empty());
  }
}
