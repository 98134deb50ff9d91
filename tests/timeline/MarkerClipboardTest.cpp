// The editors' own clipboard of timed events: copy by marker or by row, cut,
// and paste at another time with the spacing kept.
#include <gtest/gtest.h>

#include "TimelineTestRows.h"
#include "tests/support/timeline/TestSchemas.h"
#include "timeline/MarkerClipboard.h"

using namespace timeline;
using timeline::test::Consistent;
using timeline::test::DefaultTraits;
using timeline::test::FineTolerances;
using timeline::test::MakeRows;
using timeline::test::MarkerIds;
using timeline::test::Names;
using timeline::test::ReplacesAndWalks;
using timeline::test::StopLeavesList;

namespace {

std::vector<double> TimesOf(const TimelineRows& rows) {
  std::vector<double> times;
  for (int row = 0; row < rows.RowCount(); ++row) times.push_back(rows.Time(row));
  return times;
}

}  // namespace

TEST(MarkerClipboardTest, CopyKeepsMarkerOrderAndTimesFromTheEarliest) {
  // Markers 0, 1, 2 at 12.5, 10 and 11 s, all selected.
  TimelineRows rows = MakeRows(DefaultTraits(), {12.5, 10.0, 11.0});
  rows.SelectMarkers({0, 1, 2});
  const MarkerClipboard clipboard = MarkerClipboard::FromMarkers(rows);
  EXPECT_EQ(clipboard.MarkerTime, (std::vector<double>{2.5, 0.0, 1.0}));
  ASSERT_EQ(clipboard.Count(), 3);
  EXPECT_TRUE(clipboard.EventInfo[0].startsWith("E0\t00:00:12:500\t"));
  EXPECT_EQ(clipboard.EventInfo[0].split('\t').size(), 35);
  // A copy changes nothing in the list.
  EXPECT_EQ(rows.SelectedMarkers(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(rows.RowCount(), 3);
}

TEST(MarkerClipboardTest, PasteLaysTheCopiesDownAtTheNewTime) {
  const struct {
    const char* schema;
    RowSchema rowSchema;
    bool selectsPasted;
  } cases[] = {{"defaults", DefaultTraits(), true},
               {"stop leaves list", StopLeavesList(), false},
               {"fine tolerances", FineTolerances(), false},
               {"replaces and walks", ReplacesAndWalks(), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.schema);
    TimelineRows rows = MakeRows(c.rowSchema, {12.5, 10.0, 11.0});
    rows.SelectMarkers({0, 1, 2});
    const MarkerClipboard clipboard = MarkerClipboard::FromMarkers(rows);
    rows.SelectMarkers({1});
    const Edit edit = clipboard.PasteInto(rows, 20.0);
    EXPECT_TRUE(edit.modified);
    EXPECT_TRUE(Consistent(rows));
    EXPECT_EQ(TimesOf(rows), (std::vector<double>{10.0, 11.0, 12.5, 20.0, 21.0, 22.5}));
    // New markers in the clipboard's order: 22.5 s got 3, 20 s 4, 21 s 5.
    EXPECT_EQ(MarkerIds(rows), (std::vector<int>{1, 2, 0, 4, 5, 3}));
    // The copies keep their names and other cells; time code and seconds are new.
    EXPECT_EQ(Names(rows), (std::vector<QString>{"E1", "E2", "E0", "E1", "E2", "E0"}));
    EXPECT_EQ(rows.Cell(3, c.rowSchema.timeCodeColumn), "00:00:20:000");
    EXPECT_EQ(rows.Cell(5, c.rowSchema.secondsColumn), "22.5");
    if (c.selectsPasted) {
      EXPECT_EQ(rows.SelectedRows(), (std::vector<int>{3, 4, 5}));
      EXPECT_EQ(edit.listIndex, 3);  // the row at 20 s is the current row
      EXPECT_TRUE(edit.selectionChanged);
    } else {
      EXPECT_EQ(rows.SelectedRows(), (std::vector<int>{0}));
      EXPECT_FALSE(edit.selectionChanged);
    }
  }
}

TEST(MarkerClipboardTest, PasteReplacesNothingAndClampsNothing) {
  TimelineRows rows = MakeRows(FineTolerances(), {10.0, 12.5});
  rows.SelectMarkers({0, 1});
  const MarkerClipboard clipboard = MarkerClipboard::FromMarkers(rows);
  clipboard.PasteInto(rows, 10.0);
  clipboard.PasteInto(rows, 199.0);  // past a 200 s song's end
  EXPECT_EQ(TimesOf(rows), (std::vector<double>{10.0, 10.0, 12.5, 12.5, 199.0, 201.5}));
  EXPECT_EQ(rows.MarkerCount(), 6);
  EXPECT_TRUE(Consistent(rows));
}

TEST(MarkerClipboardTest, AnEmptyClipboardPastesNothingButStillCounts) {
  TimelineRows rows = MakeRows(DefaultTraits(), {1.0, 2.0});
  const MarkerClipboard clipboard = MarkerClipboard::FromMarkers(rows);  // nothing selected
  EXPECT_TRUE(clipboard.IsEmpty());
  rows.SelectOnly(1);
  const Edit edit = clipboard.PasteInto(rows, 5.0);
  EXPECT_EQ(rows.RowCount(), 2);
  EXPECT_TRUE(edit.modified);
  // A paste that selects exactly what it pasted selects nothing.
  EXPECT_EQ(rows.ListIndex(), -1);
  EXPECT_TRUE(edit.selectionChanged);
}

TEST(MarkerClipboardTest, CutRemovesExactlyWhatItCopied) {
  TimelineRows rows = MakeRows(DefaultTraits(), {1.0, 2.0, 3.0, 4.0});
  rows.SelectMarkers({1, 3});
  auto cut = MarkerClipboard::CutMarkers(rows);
  EXPECT_TRUE(cut.edit.rowsChanged);
  EXPECT_EQ(cut.clipboard.MarkerTime, (std::vector<double>{0.0, 2.0}));
  EXPECT_EQ(Names(rows), (std::vector<QString>{"E0", "E2"}));
  EXPECT_TRUE(Consistent(rows));
  // Pasted back at another time: the same events with new ids.
  cut.clipboard.PasteInto(rows, 10.0);
  EXPECT_EQ(Names(rows), (std::vector<QString>{"E0", "E2", "E1", "E3"}));
  EXPECT_EQ(TimesOf(rows), (std::vector<double>{1.0, 3.0, 10.0, 12.0}));
  EXPECT_EQ(MarkerIds(rows), (std::vector<int>{0, 1, 2, 3}));
}

TEST(MarkerClipboardTest, TheRowCopyFollowsTheListOrder) {
  // Markers made out of time order: the row copy takes list order, the
  // marker copy id order.
  TimelineRows rows = MakeRows(ReplacesAndWalks(), {32.25, 30.0});
  rows.SelectRows({0, 1});
  const MarkerClipboard byRow = MarkerClipboard::FromRows(rows);
  const MarkerClipboard byMarker = MarkerClipboard::FromMarkers(rows);
  EXPECT_EQ(byRow.MarkerTime, (std::vector<double>{0.0, 2.25}));
  EXPECT_EQ(byMarker.MarkerTime, (std::vector<double>{2.25, 0.0}));
  EXPECT_TRUE(byRow.EventInfo[0].startsWith("E1\t"));
  auto cut = MarkerClipboard::CutRows(rows);
  EXPECT_EQ(rows.RowCount(), 0);
  cut.clipboard.PasteInto(rows, 60.0);
  EXPECT_EQ(TimesOf(rows), (std::vector<double>{60.0, 62.25}));
  EXPECT_EQ(Names(rows), (std::vector<QString>{"E1", "E0"}));
}
