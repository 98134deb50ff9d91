// The table of cells without a window: the Change rules that the cue lists
// depend on, rows, cells and tags, sorting and moving rows with what travels
// with them, the notifications a view follows, the cell under editing, and a
// column's sum kept between changes.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <algorithm>
#include <functional>
#include <memory>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/CellTable.h"
#include "platform/ColumnSum.h"
#include "platform/NumberText.h"
#include "platform/EventGuard.h"
#include "tests/support/TableRows.h"

using platform::CellTable;

namespace {

using testsupport::Column0Of;
using testsupport::FillRows;
using testsupport::SelectedRowsOf;

// --- Change rules ---------------------------------------------------------------

struct ChangeCase {
  // Also becomes the name of the generated test, so it must be unique and made of letters, digits
  // and underscores.
  const char* name;
  int selectionType;
  // Rows selected beforehand, in ascending order, because the list is compared as it stands with
  // what SelectedRowsOf returns.
  std::vector<int> initial;
  std::function<void(CellTable&)> operation;
  // How often Change must fire during the operation; the selecting of the initial rows is not
  // counted.
  int changes;
  // The lowest selected row, or -1 when no row is selected.
  int listIndex;
  std::vector<int> selected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure, not
// the raw bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class CellTableChangeRules : public ::testing::TestWithParam<ChangeCase> {};

// Runs one ChangeCase on a table of five rows, "r0" to "r4", then checks three views of the
// selection against each other: the list index, the set of rows and the count.
TEST_P(CellTableChangeRules, FiresOnlyWhenTheSetOfSelectedRowsChanges) {
  const ChangeCase& c = GetParam();
  CellTable list(2);
  FillRows(list, 5);
  // The type comes before the initial rows: in single mode a second SetSelected would replace the
  // first, so a case with several initial rows needs multiple mode already on.
  list.SetSelectionType(c.selectionType);
  for (int r : c.initial) list.SetSelected(r, true);
  ASSERT_EQ(SelectedRowsOf(list), c.initial);

  int changes = 0;
  std::vector<int> seenInHandler;
  // Attached after the initial selection, so the counter starts with the operation itself.
  list.Change = [&] {
    ++changes;
    seenInHandler.push_back(list.ListIndex());  // already the new state
  };
  c.operation(list);

  EXPECT_EQ(changes, c.changes);
  EXPECT_EQ(list.ListIndex(), c.listIndex);
  EXPECT_EQ(SelectedRowsOf(list), c.selected);
  EXPECT_EQ(list.SelCount(), static_cast<int>(c.selected.size()));
  if (changes > 0) {
    // The last call must have seen the final state. A Change raised before the selection was
    // updated would record the old index here.
    EXPECT_EQ(seenInHandler.back(), c.listIndex);
  }
}

const int kSingle = CellTable::SelectionSingle;
const int kMulti = CellTable::SelectionMultiple;

// What counts is which records are selected, not their row numbers. RemoveAboveShifts has row 2
// selected and removes row 0: the same record is now row 1, so the index moves to 1 without a
// Change. Removing the selected row itself does fire. A row out of range clears the selection in
// SetListIndex, but is ignored by SetSelected, RemoveRow and ReplaceSelection. In multiple mode a
// change fires even if the list index stays, as in MultiTwoFlipsFireTwice.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellTableChangeRules,
    ::testing::Values(
        ChangeCase{"SelectOther", kSingle, {1}, [](CellTable& l) { l.SetListIndex(3); }, 1, 3, {3}},
        ChangeCase{"SelectFromNone", kSingle, {}, [](CellTable& l) { l.SetListIndex(0); }, 1, 0, {0}},
        ChangeCase{"SelectSame", kSingle, {1}, [](CellTable& l) { l.SetListIndex(1); }, 0, 1, {1}},
        ChangeCase{"Clear", kSingle, {1}, [](CellTable& l) { l.SetListIndex(-1); }, 1, -1, {}},
        ChangeCase{"ClearWhenNone", kSingle, {}, [](CellTable& l) { l.SetListIndex(-1); }, 0, -1, {}},
        ChangeCase{"OutOfRangeClears", kSingle, {2}, [](CellTable& l) { l.SetListIndex(5); }, 1, -1, {}},
        ChangeCase{"RemoveSelected", kSingle, {2}, [](CellTable& l) { l.RemoveRow(2); }, 1, -1, {}},
        ChangeCase{"RemoveAboveShifts", kSingle, {2}, [](CellTable& l) { l.RemoveRow(0); }, 0, 1, {1}},
        ChangeCase{"RemoveBelow", kSingle, {2}, [](CellTable& l) { l.RemoveRow(4); }, 0, 2, {2}},
        ChangeCase{"RemoveOutOfRange", kSingle, {2}, [](CellTable& l) { l.RemoveRow(5); }, 0, 2, {2}},
        ChangeCase{"InsertAboveShifts", kSingle, {2},
                   [](CellTable& l) { l.InsertRow(0, {QStringLiteral("new")}); }, 0, 3, {3}},
        ChangeCase{"InsertBelow", kSingle, {2},
                   [](CellTable& l) { l.InsertRow(3, {QStringLiteral("new")}); }, 0, 2, {2}},
        ChangeCase{"DeleteAllWithSelection", kSingle, {2}, [](CellTable& l) { l.DeleteAllRows(); }, 1, -1, {}},
        ChangeCase{"DeleteAllWithoutSelection", kSingle, {}, [](CellTable& l) { l.DeleteAllRows(); }, 0, -1, {}},
        ChangeCase{"SetSelectedOnReplacesInSingleMode", kSingle, {1},
                   [](CellTable& l) { l.SetSelected(3, true); }, 1, 3, {3}},
        ChangeCase{"SetSelectedOff", kSingle, {1}, [](CellTable& l) { l.SetSelected(1, false); }, 1, -1, {}},
        ChangeCase{"SetSelectedAlreadyOn", kSingle, {1}, [](CellTable& l) { l.SetSelected(1, true); }, 0, 1, {1}},
        ChangeCase{"SetSelectedAlreadyOff", kSingle, {1}, [](CellTable& l) { l.SetSelected(2, false); }, 0, 1, {1}},
        ChangeCase{"SetSelectedOutOfRange", kSingle, {1}, [](CellTable& l) { l.SetSelected(9, true); }, 0, 1, {1}},
        ChangeCase{"MultiAddBelowLowest", kMulti, {3}, [](CellTable& l) { l.SetSelected(1, true); }, 1, 1, {1, 3}},
        ChangeCase{"MultiRemoveLowest", kMulti, {1, 3}, [](CellTable& l) { l.SetSelected(1, false); }, 1, 3, {3}},
        ChangeCase{"MultiTwoFlipsFireTwice", kMulti, {1},
                   [](CellTable& l) {
                     // Each SetSelected is a change of its own, so two calls fire twice.
                     // ReplaceSelection is the way to set several rows with a single Change.
                     l.SetSelected(2, true);
                     l.SetSelected(4, true);
                   },
                   2, 1, {1, 2, 4}},
        ChangeCase{"MultiListIndexNarrows", kMulti, {1, 3}, [](CellTable& l) { l.SetListIndex(3); }, 1, 3, {3}},
        ChangeCase{"MultiRemoveOneSelected", kMulti, {1, 3}, [](CellTable& l) { l.RemoveRow(1); }, 1, 2, {2}},
        ChangeCase{"MultiRemoveUnselected", kMulti, {1, 3}, [](CellTable& l) { l.RemoveRow(0); }, 0, 0, {0, 2}},
        ChangeCase{"MultiToSingleKeepsLowest", kMulti, {1, 3},
                   [](CellTable& l) { l.SetSelectionType(CellTable::SelectionSingle); }, 1, 1, {1}},
        // A whole selection set by code is one change, however many rows it flips.
        ChangeCase{"ReplaceSelectionFromNone", kMulti, {},
                   [](CellTable& l) { l.ReplaceSelection({3, 1, 4}); }, 1, 1, {1, 3, 4}},
        ChangeCase{"ReplaceSelectionSwapsEveryRow", kMulti, {0, 2},
                   [](CellTable& l) { l.ReplaceSelection({1, 3, 4}); }, 1, 1, {1, 3, 4}},
        ChangeCase{"ReplaceSelectionSameSetSkipsBadRows", kMulti, {1, 3},
                   [](CellTable& l) { l.ReplaceSelection({3, -1, 1, 3, 9}); }, 0, 1, {1, 3}},
        ChangeCase{"ReplaceSelectionEmptyClears", kMulti, {1, 3},
                   [](CellTable& l) { l.ReplaceSelection({}); }, 1, -1, {}},
        ChangeCase{"ReplaceSelectionSingleKeepsLowest", kSingle, {4},
                   [](CellTable& l) { l.ReplaceSelection({3, 2}); }, 1, 2, {2}},
        ChangeCase{"ReplaceSelectionOnlyBadRows", kSingle, {},
                   [](CellTable& l) { l.ReplaceSelection({7, -2}); }, 0, -1, {}},
        ChangeCase{"SortMovesSelectionSilently", kSingle, {0},
                   [](CellTable& l) {
                     // Descending order turns "r0" to "r4" around, so the selected "r0" goes from
                     // row 0 to row 4. The same record stays selected, hence no Change.
                     l.SetColumnSortDirection(0, CellTable::SortDescending);
                     l.SetSortedColumn(0);
                     l.Sort();
                   },
                   0, 4, {4}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// The main loop steps a cue list one row per tick; each step must fire the cue once.
TEST(CellTableChange, SteppingAHiddenCueListFiresOncePerRow) {
  // The rows get one text each though the table has 67 columns; the other cells stay empty.
  CellTable list(67);
  for (int i = 0; i < 3000; ++i) list.AddRow(QStringList{QStringLiteral("cue %1").arg(i)});
  std::vector<int> fired;
  list.Change = [&] { fired.push_back(list.ListIndex()); };
  for (int i = 0; i < 3000; ++i) {
    list.SetListIndex(i);
    list.SetListIndex(i);  // the same row again: no second cue
  }
  // The size is asserted first because the loop below indexes fired up to 2999.
  ASSERT_EQ(fired.size(), 3000u);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(fired[i], i);
}

// A selection made inside the handler takes effect at once, but its Change waits until the running
// handler has returned. Calls therefore follow one another, never nest, and each still sees the
// row it was raised for.
TEST(CellTableChange, HandlerThatMovesTheSelectionSettlesWithoutNesting) {
  CellTable list;
  FillRows(list, 5);
  int depth = 0;
  int maxDepth = 0;
  std::vector<int> seen;
  list.Change = [&] {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    seen.push_back(list.ListIndex());
    if (list.ListIndex() == 1) list.SetListIndex(3);  // skip a row
    // Reached in the first call as well, since the line above has just moved the index from 1 to
    // 3. Selecting row 3 again is no change, so the second call raises nothing and the chain ends.
    if (list.ListIndex() == 3) list.SetListIndex(3);  // already there: settled
    --depth;
  };
  list.SetListIndex(1);
  EXPECT_EQ(list.ListIndex(), 3);
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));  // each call sees the state it was raised for
  EXPECT_EQ(maxDepth, 1);
}

TEST(CellTableChange, HandlerThatNeverSettlesIsStopped) {
  CellTable list;
  FillRows(list, 2);
  int changes = 0;
  // Each call selects the other of the two rows, so every Change causes another one. The table has
  // to cut the chain off by itself; the bounds below leave its limit open anywhere from 2 to 999
  // calls.
  list.Change = [&] {
    ++changes;
    list.SetListIndex(list.ListIndex() == 0 ? 1 : 0);
  };
  list.SetListIndex(0);  // must return
  EXPECT_GT(changes, 1);
  EXPECT_LT(changes, 1000);
  // The list still works afterwards.
  list.Change = nullptr;
  // The loop may have been stopped on either row, so only the index is checked here and not
  // whether this call changed it.
  list.SetListIndex(1);
  EXPECT_EQ(list.ListIndex(), 1);
}

TEST(CellTableChange, HandlerThatDeletesRowsOrTheListDoesNotCrash) {
  {
    CellTable list;
    FillRows(list, 5);
    int changes = 0;
    // Deleting the rows takes the selection with it, which is a change of its own, so the handler
    // runs again. The row count test ends it there: the second call finds an empty table.
    list.Change = [&] {
      ++changes;
      if (list.RowCount() > 0) list.DeleteAllRows();
    };
    list.SetListIndex(2);
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(changes, 2);  // the selection, then its removal
  }
  {
    // On the heap so that the handler can destroy the table in the middle of SetListIndex. After
    // the handler returns, SetListIndex must not touch any member again.
    auto* list = new CellTable;
    FillRows(*list, 3);
    bool ran = false;
    list->Change = [&] {
      // Set before the delete, because the captured references are held by list->Change and go
      // away with the table.
      ran = true;
      delete list;
    };
    list->SetListIndex(1);
    EXPECT_TRUE(ran);
  }
}

// An exception stops neither the selection nor later calls: the index has moved although the
// handler threw, and the second SetListIndex fires it again, which gives the second report.
TEST(CellTableChange, ExceptionInHandlerIsReportedAndTheListGoesOn) {
  QStringList reports;
  platform::SetUnhandledExceptionHandler([&](const QString&, const QString& message) { reports << message; });
  CellTable list;
  FillRows(list, 3);
  list.Change = [] { throw std::runtime_error("cue failed"); };
  list.SetListIndex(1);
  list.SetListIndex(2);
  EXPECT_EQ(reports, (QStringList{QStringLiteral("cue failed"), QStringLiteral("cue failed")}));
  EXPECT_EQ(list.ListIndex(), 2);
}

// --- cell store -------------------------------------------------------------------

TEST(CellTableCells, RowsCellsAndTags) {
  CellTable list(3);
  EXPECT_EQ(list.LastIndex(), -1);
  // A row with fewer texts than columns is filled up with empty cells, and texts beyond the last
  // column are dropped, as the fourth one of the next row.
  list.AddRow(QStringList{QStringLiteral("a")});
  list.AddRow(QStringList{QStringLiteral("b"), QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("dropped")});
  list.InsertRow(0, {QStringLiteral("first")});
  // LastIndex is the position of the row added last, not of the bottom row: after an insertion at
  // 0 it is 0, though the table has three rows. Before the first row it is -1.
  EXPECT_EQ(list.LastIndex(), 0);
  EXPECT_EQ(Column0Of(list), (QStringList{"first", "a", "b"}));
  EXPECT_EQ(list.RowCells(1), (QStringList{"a", "", ""}));
  EXPECT_EQ(list.RowCells(2), (QStringList{"b", "b1", "b2"}));

  list.SetRowTag(1, 42);
  list.SetCellTag(2, 1, QStringLiteral("tag"));
  list.SetCellCheck(2, 0, true);
  list.SetCellType(2, 2, CellTable::TypeEditable);
  list.SetColumnType(1, CellTable::TypeCheckbox);
  EXPECT_EQ(list.RowTag(1).toInt(), 42);
  EXPECT_EQ(list.CellTag(2, 1).toString(), QStringLiteral("tag"));
  EXPECT_TRUE(list.CellCheck(2, 0));
  EXPECT_FALSE(list.CellCheck(1, 0));
  EXPECT_EQ(list.CellType(2, 2), CellTable::TypeEditable);
  // Column 1 was made a checkbox column above, yet the cell still answers TypeDefault: a column's
  // type is not copied into its cells.
  EXPECT_EQ(list.CellType(2, 1), CellTable::TypeDefault);
  EXPECT_EQ(list.ColumnType(1), CellTable::TypeCheckbox);

  // Tags travel with their rows.
  list.RemoveRow(0);
  // With "first" gone, "a" moves from row 1 to 0 and "b" from 2 to 1, and the tags are found at
  // the new rows.
  EXPECT_EQ(list.RowTag(0).toInt(), 42);
  EXPECT_EQ(list.CellTag(1, 1).toString(), QStringLiteral("tag"));

  // Fewer columns keep what fits; more columns add empty cells.
  list.SetColumnCount(2);
  // Narrowing to two columns loses "b2" for good. Widening to four afterwards gives empty cells,
  // while column 1 keeps its tag because it was there throughout.
  EXPECT_EQ(list.RowCells(1), (QStringList{"b", "b1"}));
  list.SetColumnCount(4);
  EXPECT_EQ(list.RowCells(1), (QStringList{"b", "b1", "", ""}));
  EXPECT_EQ(list.CellTag(1, 1).toString(), QStringLiteral("tag"));
}

TEST(CellTableCells, ALongTableIsEmptiedAtOnceAndTextSharedElsewhereStays) {
  CellTable list(2);
  FillRows(list, 5000);
  // The copy shares its characters with the cell, as QString does, so it shows whether emptying
  // the table releases text that someone else still uses.
  const QString kept = list.Cell(4321, 0);
  list.SetListIndex(10);
  QSignalSpy content(&list, &CellTable::ContentChanged);
  list.DeleteAllRows();
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(list.Cell(0, 0), "");
  EXPECT_EQ(list.ListIndex(), -1);
  // One signal stands for all 5000 rows, so a listener does its work once.
  EXPECT_EQ(content.count(), 1);
  // The table takes new rows straight away, before the thread pool has been waited for.
  list.AddRow(QStringList{"new", "1"});
  EXPECT_EQ(Column0Of(list), (QStringList{"new"}));
  // Lets background work end before the kept text is read, so that a release done there would
  // already have happened.
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_EQ(kept, "r4321");
}

TEST(CellTableCells, OutOfRangeAccessIsHarmless) {
  // Two rows and two columns, so 0 and 1 are the valid indices both ways. Reads outside them give
  // the default value: an empty text, an invalid tag, no check, the default type or ascending
  // order.
  CellTable list(2);
  FillRows(list, 2);
  int changes = 0;
  list.Change = [&] { ++changes; };
  EXPECT_EQ(list.Cell(-1, 0), QString());
  EXPECT_EQ(list.Cell(0, 2), QString());
  EXPECT_EQ(list.Cell(2, 0), QString());
  EXPECT_TRUE(list.RowCells(7).isEmpty());
  EXPECT_FALSE(list.RowTag(-1).isValid());
  EXPECT_FALSE(list.CellTag(0, 5).isValid());
  EXPECT_FALSE(list.CellCheck(5, 5));
  EXPECT_EQ(list.CellType(-3, 0), CellTable::TypeDefault);
  EXPECT_EQ(list.Heading(9), QString());
  EXPECT_FALSE(list.Selected(-1));
  EXPECT_EQ(list.ColumnSortDirection(12), CellTable::SortAscending);

  // Writes outside the table are dropped without a trace: the cells, the sort column and the
  // change counter are checked below.
  list.SetCell(2, 0, QStringLiteral("x"));
  list.SetCell(0, -1, QStringLiteral("x"));
  list.SetRowTag(5, 1);
  list.SetCellTag(-1, 0, 1);
  list.SetCellCheck(0, 9, true);
  // Here the cell exists but the type does not; the cell keeps TypeDefault.
  list.SetCellType(0, 0, 99);
  list.SetCellBold(9, 0, true);
  list.SetHeading(-1, QStringLiteral("x"));
  list.SetSelected(-1, true);
  list.SetSelected(2, true);
  list.RemoveRow(-1);
  list.RemoveRow(2);
  list.SetSortedColumn(7);
  // The bad column above was refused and the sort column is still -1, so this must leave the order
  // alone.
  list.Sort();
  EXPECT_EQ(Column0Of(list), (QStringList{"r0", "r1"}));
  EXPECT_EQ(list.CellType(0, 0), CellTable::TypeDefault);
  EXPECT_EQ(list.SortedColumn(), -1);
  EXPECT_EQ(changes, 0);

  // Insert positions are clamped; a column count below 1 keeps one column.
  list.InsertRow(-5, {QStringLiteral("top")});
  list.InsertRow(99, {QStringLiteral("end")});
  EXPECT_EQ(Column0Of(list), (QStringList{"top", "r0", "r1", "end"}));
  list.SetColumnCount(0);
  EXPECT_EQ(list.ColumnCount(), 1);
  EXPECT_EQ(list.Cell(1, 0), QStringLiteral("r0"));
}

// --- column widths --------------------------------------------------------------------

// --- sorting ----------------------------------------------------------------------

TEST(CellTableSort, DefaultOrderIgnoresCaseAndIsStableBothWays) {
  // Column 1 keeps the position each row was added at, which makes rows with equal text tell
  // apart: "b", "B" and "b" are 0, 3 and 5.
  CellTable list(2);
  const QStringList texts{"b", "A", "a", "B", "c", "b"};
  for (int i = 0; i < texts.size(); ++i) list.AddRow(QStringList{texts[i], QString::number(i)});
  list.SetSortedColumn(0);
  list.Sort();
  QStringList order;
  for (int i = 0; i < list.RowCount(); ++i) order << list.Cell(i, 1);
  EXPECT_EQ(order, (QStringList{"1", "2", "0", "3", "5", "4"}));

  // Descending keeps equal rows in the order they had.
  list.SetColumnSortDirection(0, CellTable::SortDescending);
  // Descending is not the ascending order turned around. That would give 4, 5, 3, 0, 2, 1; the
  // equal rows 0, 3, 5 and 1, 2 must keep their order instead.
  list.Sort();
  order.clear();
  for (int i = 0; i < list.RowCount(); ++i) order << list.Cell(i, 1);
  EXPECT_EQ(order, (QStringList{"4", "0", "3", "5", "1", "2"}));
}

// What a row keeps besides its text (its selection, tag and looks) goes
// with it wherever the sort puts it.
TEST(CellTableSort, SelectionTagsAndLooksTravelWithTheirRows) {
  CellTable list(2);
  for (const char* t : {"c", "a", "d", "b"}) list.AddRow(QStringList{QString::fromUtf8(t)});
  list.SetSelectionType(CellTable::SelectionMultiple);
  list.ReplaceSelection({0, 2});  // "c", "d"
  list.SetRowTag(1, QStringLiteral("tag of a"));
  list.SetCellBold(3, 0, true);  // "b"
  list.SetCellCheck(0, 1, true);  // "c"
  int changes = 0;
  list.Change = [&] { ++changes; };
  list.SetSortedColumn(0);
  list.Sort();
  ASSERT_EQ(Column0Of(list), (QStringList{"a", "b", "c", "d"}));
  // "c" has moved from row 0 to 2 and "d" from 2 to 3, so the selected rows {0, 2} become {2, 3}.
  EXPECT_EQ(SelectedRowsOf(list), (std::vector<int>{2, 3}));
  EXPECT_EQ(list.ListIndex(), 2);
  EXPECT_EQ(list.RowTag(0).toString(), QStringLiteral("tag of a"));
  EXPECT_FALSE(list.RowTag(2).isValid());
  // The bold "b" went from row 3 to row 1, and row 3, now "d", must not have kept the look of its
  // old content.
  EXPECT_TRUE(list.CellBold(1, 0));
  EXPECT_FALSE(list.CellBold(3, 0));
  EXPECT_TRUE(list.CellCheck(2, 1));
  list.SetColumnSortDirection(0, CellTable::SortDescending);
  list.Sort();
  ASSERT_EQ(Column0Of(list), (QStringList{"d", "c", "b", "a"}));
  EXPECT_EQ(SelectedRowsOf(list), (std::vector<int>{0, 1}));
  EXPECT_EQ(list.RowTag(3).toString(), QStringLiteral("tag of a"));
  EXPECT_TRUE(list.CellBold(2, 0));
  EXPECT_TRUE(list.CellCheck(1, 1));
  EXPECT_EQ(changes, 0);  // the same rows stay selected
}

TEST(CellTableSort, CompareRowsDecidesWhenItAnswersTrue) {
  CellTable list(2);
  for (const char* t : {"10", "9", "100", "x", "1"}) list.AddRow(QStringList{QString::fromUtf8(t)});
  std::vector<int> columnsSeen;
  // The handler answers by the sign of result when it returns true. On false the table ignores
  // result and uses its own text comparison for that pair.
  list.CompareRows = [&](int r1, int r2, int column, int& result) {
    columnsSeen.push_back(column);
    bool ok1 = false;
    bool ok2 = false;
    const int a = list.Cell(r1, column).toInt(&ok1);
    const int b = list.Cell(r2, column).toInt(&ok2);
    if (!ok1 || !ok2) return false;  // the list's own comparison
    // For "10" and "9" this gives 1, so 9 comes first; as text "10" would come before "9".
    result = a - b;
    return true;
  };
  list.SetSortedColumn(0);
  list.Sort();
  // Without this the loop below would pass on an empty list, that is, even if the handler had
  // never been asked.
  EXPECT_FALSE(columnsSeen.empty());
  for (int c : columnsSeen) EXPECT_EQ(c, 0);
  // Numbers in numeric order; "x" against numbers compares as text, after digits.
  EXPECT_EQ(Column0Of(list), (QStringList{"1", "9", "10", "100", "x"}));
}

// A comparison may answer with the extremes of int (a clamped difference of
// huge numbers); read by their sign they order the rows both ways.
TEST(CellTableSort, ExtremeComparisonResultsOrderBothWays) {
  // INT_MIN has no positive counterpart in int, so a descending sort that simply negated the
  // answer would go wrong. The first case uses both extremes, the other two use one each.
  struct Case {
    int less;     // the answer when row1's number is the smaller
    int greater;  // and when it is the greater
  };
  const Case cases[] = {
      {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
      {std::numeric_limits<int>::min(), 1},
      {-1, std::numeric_limits<int>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.less << " / " << c.greater);
    for (const int direction : {CellTable::SortAscending, CellTable::SortDescending}) {
      SCOPED_TRACE(direction);
      CellTable list;
      for (const char* t : {"3", "1", "4", "5", "2"}) list.AddRow(QString::fromUtf8(t));
      list.CompareRows = [&](int r1, int r2, int column, int& result) {
        const int a = list.Cell(r1, column).toInt();
        const int b = list.Cell(r2, column).toInt();
        // The answer says nothing about how far apart the numbers are: 1 against 2 gives the same
        // extreme as 1 against 5.
        result = a < b ? c.less : (a > b ? c.greater : 0);
        return true;
      };
      list.SetColumnSortDirection(0, direction);
      list.SetSortedColumn(0);
      list.Sort();
      EXPECT_EQ(Column0Of(list), direction == CellTable::SortAscending ? (QStringList{"1", "2", "3", "4", "5"})
                                                                   : (QStringList{"5", "4", "3", "2", "1"}));
    }
  }
}

// The comparison contradicts itself, which std::sort for instance does not allow. The order
// afterwards may be anything, but each of the 200 rows must still be there exactly once.
TEST(CellTableSort, InconsistentComparisonKeepsEveryRow) {
  CellTable list;
  for (int i = 0; i < 200; ++i) list.AddRow(QString::number(i));
  unsigned seed = 12345;
  list.CompareRows = [&](int, int, int, int& result) {
    // Unsigned arithmetic wraps by definition, and the fixed seed makes each run alike. The next
    // line turns the value into -1, 0 or 1.
    seed = seed * 1103515245u + 12345u;
    result = static_cast<int>((seed >> 16) % 3) - 1;
    return true;
  };
  list.SetSortedColumn(0);
  list.Sort();
  QStringList rows = Column0Of(list);
  ASSERT_EQ(rows.size(), 200);
  std::vector<int> numbers;
  for (const QString& s : rows) numbers.push_back(s.toInt());
  // Sorting the numbers leaves only the question of completeness: a lost or doubled row shifts the
  // sequence away from 0 to 199.
  std::sort(numbers.begin(), numbers.end());
  for (int i = 0; i < 200; ++i) EXPECT_EQ(numbers[i], i);
}

TEST(CellTableSort, ComparisonThatChangesTheRowsAbandonsTheSort) {
  CellTable list;
  FillRows(list, 6);
  list.CompareRows = [&](int, int, int, int& result) {
    // Removes a row during the first comparison only, as the count is 5 from then on.
    if (list.RowCount() == 6) list.RemoveRow(0);
    result = 1;
    return true;
  };
  list.SetSortedColumn(0);
  list.Sort();
  // The remaining rows keep the order they had. An order worked out for six rows must not be
  // applied to five.
  EXPECT_EQ(Column0Of(list), (QStringList{"r1", "r2", "r3", "r4", "r5"}));
}

// --- moving rows ------------------------------------------------------------------

// Rows dragged together land in their order at the place asked for (counted
// among the rows that stay); what they keep goes with them, and no Change is
// raised for rows that stay selected.
TEST(CellTableMove, RowsMoveTogetherWithWhatTheyKeep) {
  struct Case {
    const char* name;
    std::vector<int> rows;
    // The place is counted after the moved rows have been taken out. Moving {0, 1} to 2 leaves r2,
    // r3, r4 and puts the two in front of r4: r2, r3, r0, r1, r4. Places outside the range are
    // clamped, and a row named twice moves once.
    int newPosition;
    QStringList order;
  };
  const Case cases[] = {
      {"DownTogether", {0, 1}, 2, {"r2", "r3", "r0", "r1", "r4"}},
      {"UpApart", {1, 4}, 0, {"r1", "r4", "r0", "r2", "r3"}},
      {"ToTheEndClamped", {2}, 99, {"r0", "r1", "r3", "r4", "r2"}},
      {"BeforeAllClamped", {3}, -7, {"r3", "r0", "r1", "r2", "r4"}},
      {"RepeatsAndBadRowsSkipped", {4, -1, 4, 9}, 1, {"r0", "r4", "r1", "r2", "r3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CellTable list(2);
    FillRows(list, 5);
    list.SetSelectionType(CellTable::SelectionMultiple);
    // These two are selected in every case, whichever rows move, so the cases cover selected rows
    // that are moved as well as ones that are only pushed aside.
    list.ReplaceSelection({1, 4});  // "r1", "r4"
    list.SetRowTag(4, QStringLiteral("tag of r4"));
    list.SetCellItalic(1, 1, true);
    int changes = 0;
    list.Change = [&] { ++changes; };
    QSignalSpy content(&list, &CellTable::ContentChanged);
    list.MoveRows(c.rows, c.newPosition);
    EXPECT_EQ(Column0Of(list), c.order);
    // A move of several rows is reported as one change of the content.
    EXPECT_EQ(content.count(), 1);
    EXPECT_EQ(changes, 0);
    // The expected order tells where "r1" and "r4" have landed; tag, look and selection are then
    // looked for at those rows.
    const int r1 = static_cast<int>(c.order.indexOf("r1"));
    const int r4 = static_cast<int>(c.order.indexOf("r4"));
    EXPECT_EQ(list.Cell(r1, 1), "1");
    // Selected rows are listed from the top down, so the pair swaps when r4 ends up above r1, as
    // in "BeforeAllClamped" it does not.
    EXPECT_EQ(SelectedRowsOf(list), r1 < r4 ? (std::vector<int>{r1, r4}) : (std::vector<int>{r4, r1}));
    EXPECT_EQ(list.RowTag(r4).toString(), QStringLiteral("tag of r4"));
    EXPECT_TRUE(list.CellItalic(r1, 1));
    EXPECT_EQ(list.SelCount(), 2);
  }
  // Nothing valid to move: nothing happens.
  CellTable list(2);
  FillRows(list, 3);
  QSignalSpy content(&list, &CellTable::ContentChanged);
  // The table has rows 0 to 2, so neither -1 nor 3 names one. With nothing left to move, no signal
  // is sent.
  list.MoveRows({-1, 3}, 0);
  EXPECT_EQ(Column0Of(list), (QStringList{"r0", "r1", "r2"}));
  EXPECT_EQ(content.count(), 0);
}

// --- sorting by the headings -------------------------------------------------------

// Choosing a heading makes it the sort column ascending, choosing it again
// reverses it; the selected song stays selected through every sort.
TEST(CellTableSort, ChoosingAHeadingSortsBothWaysAndTheSelectionFollows) {
  CellTable list(2);
  for (const char* t : {"b", "d", "a", "c"}) list.AddRow(QStringList{QString::fromUtf8(t), QString::fromUtf8(t)});
  list.SetSelectionType(CellTable::SelectionMultiple);
  list.ReplaceSelection({1, 2});  // "d", "a"
  int changes = 0;
  list.Change = [&] { ++changes; };
  EXPECT_EQ(list.SortedColumn(), -1);

  // ChooseSortColumn just sets column and direction; the rows move when Sort is called.
  list.ChooseSortColumn(1);
  list.Sort();
  EXPECT_EQ(list.SortedColumn(), 1);
  EXPECT_EQ(list.ColumnSortDirection(1), CellTable::SortAscending);
  EXPECT_EQ(Column0Of(list), (QStringList{"a", "b", "c", "d"}));
  EXPECT_EQ(SelectedRowsOf(list), (std::vector<int>{0, 3}));

  // The column is the sort column already, so its direction is turned from ascending to
  // descending.
  list.ChooseSortColumn(1);
  list.Sort();
  EXPECT_EQ(list.ColumnSortDirection(1), CellTable::SortDescending);
  EXPECT_EQ(Column0Of(list), (QStringList{"d", "c", "b", "a"}));
  EXPECT_EQ(SelectedRowsOf(list), (std::vector<int>{0, 3}));
  // The selected row numbers are 0 and 3 after both sorts, so they alone prove little. The text
  // shows that row 0 is now "d", where it was "a" before.
  EXPECT_EQ(list.Cell(list.ListIndex(), 0), "d");

  // Another column starts at its own direction; a bad one changes nothing.
  list.ChooseSortColumn(0);
  EXPECT_EQ(list.SortedColumn(), 0);
  EXPECT_EQ(list.ColumnSortDirection(0), CellTable::SortAscending);
  list.ChooseSortColumn(5);
  EXPECT_EQ(list.SortedColumn(), 0);
  EXPECT_EQ(changes, 0);
}

// A table with a source keeps the source's order.
TEST(CellTableSort, ASourcedTableNeitherSortsNorMovesRows) {
  QStringList rows{"c", "a", "b"};
  CellTable list(1);
  // The source gives the row count, the text of a cell and the writing of one; the last is left
  // empty as this test edits nothing. The lambdas read rows by reference, so the table shows that
  // list as it is.
  list.SetCellSource({[&] { return static_cast<int>(rows.size()); }, [&](int row, int) { return rows[row]; }, {}});
  list.SetSortedColumn(0);
  list.Sort();
  // Sorting and moving would need the source's own rows rearranged, which the table does not do;
  // both calls leave everything as it was.
  list.MoveRows({2}, 0);
  EXPECT_EQ(Column0Of(list), (QStringList{"c", "a", "b"}));
}

// --- what a view follows -------------------------------------------------------------

// Records the calls a view gets, in order.
class Recorder : public CellTable::Display {
 public:
  QStringList calls;
  void RowsInserting(int first, int count) override { Add("inserting", first, count); }
  void RowsInserted(int first, int count) override { Add("inserted", first, count); }
  void RowsRemoving(int first, int count) override { Add("removing", first, count); }
  void RowsRemoved(int first, int count) override { Add("removed", first, count); }
  void Resetting() override { calls << "resetting"; }
  void WasReset() override { calls << "reset"; }
  void Reordering() override { calls << "reordering"; }
  void Reordered() override { calls << "reordered"; }
  void ColumnsChanged() override { calls << "columns"; }
  void HeadingsChanged() override { calls << "headings"; }
  void ColumnLookChanged(int column) override { Add("column look", column); }
  void SortChanged() override { calls << "sort"; }
  void CellChanged(int row, int column) override { Add("cell", row, column); }
  void RowsChanged(int first, int last) override { Add("rows", first, last); }
  void SelectionFlipped(int first, int last) override { Add("flipped", first, last); }
  void SelectionRepaint() override { calls << "repaint"; }
  void UpdateEnded() override { calls << "update ended"; }
  void FinishEditing(bool commit) override { Add("finish editing", commit ? 1 : 0); }
  void EditedCellSet(const QString& text) override { calls << "edited cell set " + text; }

 private:
  // A negative b, the default, is left out of the text: Add("column look", 1) gives "column look
  // 1", and Add("cell", 1, 0) gives "cell 1 0".
  void Add(const char* what, int a, int b = -1) {
    calls << (b < 0 ? QStringLiteral("%1 %2").arg(QString::fromLatin1(what)).arg(a)
                    : QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(what)).arg(a).arg(b));
  }
};

TEST(CellTableDisplay, AViewIsToldOfEachChangeAsItHappens) {
  struct Case {
    const char* name;
    std::function<void(CellTable&)> operation;
    QStringList calls;
  };
  const Case cases[] = {
      {"Insert", [](CellTable& t) { t.InsertRow(1, {"new"}); }, {"inserting 1 1", "inserted 1 1"}},
      {"RemoveSelected", [](CellTable& t) { t.RemoveRow(3); }, {"removing 3 1", "removed 3 1", "repaint"}},
      {"RemoveOther", [](CellTable& t) { t.RemoveRow(0); }, {"removing 0 1", "removed 0 1"}},
      {"DeleteAll", [](CellTable& t) { t.DeleteAllRows(); }, {"resetting", "reset", "repaint"}},
      {"Columns", [](CellTable& t) { t.SetColumnCount(3); }, {"resetting", "reset", "columns"}},
      {"SelectRuns",
       [](CellTable& t) {
         t.SetSelectionType(CellTable::SelectionMultiple);
         // Rows 0, 1 and 4 turn on and row 3 turns off. Flips are reported as runs of neighbouring
         // rows whichever way they went, so 3 and 4 share one call and row 2 is in none.
         t.ReplaceSelection({0, 1, 4});  // 3 goes, 0, 1 and 4 come
       },
       {"flipped 0 1", "flipped 3 4"}},
      {"Sort",
       [](CellTable& t) {
         // Direction and column each report "sort", also before the rows move. The rows are in
         // ascending order to begin with, so this direction makes the sort move them.
         t.SetColumnSortDirection(0, CellTable::SortDescending);
         t.SetSortedColumn(0);
         t.Sort();
       },
       {"sort", "sort", "reordering", "reordered"}},
      {"SortInOrderMovesNothing",
       [](CellTable& t) {
         // The rows are in this order already, so Sort reports no reordering and the view has
         // nothing to rebuild.
         t.SetSortedColumn(0);
         t.Sort();
       },
       {"sort"}},
      {"Looks",
       [](CellTable& t) {
         t.SetCellBold(1, 0, true);
         t.SetCellBold(1, 0, true);  // as it was: nothing
         t.SetColumnAlignment(1, CellTable::AlignRight);
         t.SetHeading(0, "Title");
         t.SetCell(2, 1, "x");
       },
       {"cell 1 0", "column look 1", "headings", "cell 2 1"}},
      {"Update",
       [](CellTable& t) {
         // The flips are still reported one by one inside the update; the end of it adds just one
         // more call.
         t.BeginUpdate();
         t.SetListIndex(0);
         t.EndUpdate();
       },
       {"flipped 0 0", "flipped 3 3", "update ended"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CellTable list(2);
    FillRows(list, 5);
    // Row 3 is selected before the view is attached, so this does not appear in the recorded
    // calls, and every case starts from the same selection.
    list.SetListIndex(3);
    Recorder view;
    list.SetDisplay(&view);
    c.operation(list);
    EXPECT_EQ(view.calls, c.calls);
  }
}

// SelectedRowsChanged comes just before Change, once per change.
TEST(CellTableDisplay, SelectedRowsChangedComesBeforeChange) {
  CellTable list(1);
  FillRows(list, 3);
  QStringList order;
  QObject::connect(&list, &CellTable::SelectedRowsChanged, [&] { order << "rows"; });
  list.Change = [&] { order << "change"; };
  list.SetListIndex(1);
  list.SetListIndex(1);
  // Removing the selected row raises the pair again, while selecting row 1 a second time above
  // raised neither.
  list.RemoveRow(1);
  EXPECT_EQ(order, (QStringList{"rows", "change", "rows", "change"}));
}

// --- the cell under editing -------------------------------------------------------------

TEST(CellTableEdit, TheEditedCellFollowsItsRowAndIsPutBackWhenCancelled) {
  CellTable list(2);
  FillRows(list, 4);
  Recorder view;
  list.SetDisplay(&view);
  list.BeginEdit(2, 1);
  list.SetEditText("typed");
  EXPECT_EQ(list.Cell(2, 1), "typed");  // a table without a source holds what is typed

  // A row above pushes the edited one from 2 to 3; the editing follows the record, not the number.
  list.InsertRow(0, {"top"});
  EXPECT_EQ(list.EditRow(), 3);
  list.SetSortedColumn(0);
  list.SetColumnSortDirection(0, CellTable::SortDescending);
  list.Sort();  // "top", "r3", "r2", "r1", "r0"
  EXPECT_EQ(list.EditRow(), 2);
  EXPECT_EQ(list.Cell(2, 0), "r2");
  // Code that writes the edited cell tells the editor.
  list.SetCell(2, 1, "by code");
  EXPECT_TRUE(view.calls.contains("edited cell set by code"));

  // TakeEdit ends the editing and hands over where it was. SettleEdit then decides what becomes of
  // the text, so the two belong together and in this order.
  const CellTable::EditedCell edited = list.TakeEdit();
  EXPECT_FALSE(list.Editing());
  EXPECT_EQ(edited.row, 2);
  EXPECT_EQ(edited.column, 1);
  list.SettleEdit(edited, false);
  // Cancelling goes back to the text from before BeginEdit, past both "by code" and "typed".
  EXPECT_EQ(list.Cell(2, 1), "2");

  // Removing the edited row asks the view to end the editing without its events.
  list.BeginEdit(1, 0);
  view.calls.clear();
  list.RemoveRow(1);
  // Being first in the list matters: the view is asked while the row is still there. The 0 means
  // that the typed text is not to be kept.
  EXPECT_EQ(view.calls.value(0), "finish editing 0");
  // Moving rows commits it with them.
  list.BeginEdit(0, 0);
  view.calls.clear();
  list.MoveRows({0}, 2);
  // A move keeps the edited row alive, so here the text is to be committed, shown as 1, before the
  // rows change places.
  EXPECT_EQ(view.calls.value(0), "finish editing 1");
}

TEST(CellTableEdit, ASourceSeesOnlyTheFinishedText) {
  QStringList rows{"a", "b", "c"};
  QStringList written;
  CellTable list(1);
  list.SetCellSource({[&] { return static_cast<int>(rows.size()); }, [&](int row, int) { return rows[row]; },
                      [&](int row, int, const QString& text) {
                        written << text;
                        rows[row] = text;
                      }});
  list.BeginEdit(1, 0);
  list.SetEditText("b1");
  list.SetEditText("b12");
  // The table answers with the typed text while the source still holds "b"; the two agree again
  // once the edit is settled.
  EXPECT_EQ(list.Cell(1, 0), "b12");
  EXPECT_EQ(rows[1], "b");
  // Two texts were typed, but the source is written once, with the last one.
  list.SettleEdit(list.TakeEdit(), true);
  EXPECT_EQ(written, (QStringList{"b12"}));
  EXPECT_EQ(list.Cell(1, 0), "b12");

  // Cancelled: the source keeps its text, the table shows it again.
  list.BeginEdit(0, 0);
  list.SetEditText("zzz");
  list.SettleEdit(list.TakeEdit(), false);
  // Still the one write from the first edit: a cancelled text never reaches the source.
  EXPECT_EQ(written.size(), 1);
  EXPECT_EQ(list.Cell(0, 0), "a");

  // Without a view, a removed edited row just ends the editing.
  list.BeginEdit(2, 0);
  // The owner changes its own list first and tells the table afterwards, so that the table finds
  // the new row count when it looks.
  rows.removeLast();
  list.SourceRowsRemoved(2, 1);
  EXPECT_FALSE(list.Editing());
  EXPECT_EQ(written.size(), 1);
}

}  // namespace

// --- the sum of a column kept between changes -------------------------------------

namespace {

// The sum the cache stands for, read the plain way.
double PlainSum(const CellTable& table, int column, int first) {
  double sum = 0;
  for (int row = std::max(first, 0); row < table.RowCount(); ++row) sum += platform::Val(table.Cell(row, column));
  return sum;
}

}  // namespace

TEST(ColumnSum, FollowsEveryChangeOfTheRows) {
  CellTable list(3);
  for (const char* length : {"60", "120.5", "", "abc", "30.25"}) list.AddRow(QStringList{"song", length, "0"});
  // One cache serves all the edits below and is asked after each of them. A change it misses
  // therefore shows up as a stale sum in that step or a later one.
  platform::ColumnSum sum(1);
  struct Edit {
    const char* name;
    std::function<void()> apply;
  } edits[] = {
      {"as filled", [] {}},
      {"a row added", [&] { list.AddRow(QStringList{"song", "45"}); }},
      {"a row put in the middle", [&] { list.InsertRow(2, {"song", "200"}); }},
      {"a length changed", [&] { list.SetCell(0, 1, "75.5"); }},
      {"a length emptied", [&] { list.SetCell(2, 1, ""); }},
      {"another column changed", [&] { list.SetCell(1, 2, "played"); }},
      {"the first row removed", [&] { list.RemoveRow(0); }},
      {"the last row removed", [&] { list.RemoveRow(list.RowCount() - 1); }},
      {"rows moved down", [&] { list.MoveRows({0, 1}, 3); }},
      {"rows moved up", [&] { list.MoveRows({3}, 0); }},
      {"sorted on the length", [&] {
         list.SetSortedColumn(1);
         list.Sort();
       }},
      {"sorted the other way", [&] {
         // Column 1 is sorted ascending by the step before, so choosing it again reverses it.
         list.ChooseSortColumn(1);
         list.Sort();
       }},
      {"a selection moved", [&] { list.SetListIndex(2); }},
      {"a length typed in", [&] {
         list.BeginEdit(1, 1);
         // The typed text counts in the sum while the editing is still open, as the cell already
         // shows it. The next step takes it back.
         list.SetEditText("999");
       }},
      {"the typing cancelled", [&] { list.SettleEdit(list.TakeEdit(), false); }},
      {"the column dropped", [&] { list.SetColumnCount(1); }},
      {"the column back, empty", [&] { list.SetColumnCount(3); }},
      {"lengths written again", [&] {
         // Gives five rows 0.5, 10.5, 20.5 and so on. The halves and quarters used here are exact
         // in binary, so the order of adding causes no rounding difference.
         for (int row = 0; row < list.RowCount(); ++row) list.SetCell(row, 1, QString::number(row * 10 + 0.5));
       }},
      {"rows added one by one", [&] {
         // Grows the table from 5 to 45 rows, which gives the next two steps enough room for many
         // separate changes.
         for (int i = 0; i < 40; ++i) list.AddRow(QStringList{"song", QString::number(i % 7 + 0.25)});
       }},
      {"more changes than the table tells apart, from the bottom up", [&] {
         // Writes rows 44, 42 and so on up to 0, 23 in all. Every second row is skipped so that
         // the changes are no single run, and each one lies above those before it.
         for (int row = list.RowCount() - 1; row >= 0; row -= 2) list.SetCell(row, 1, QString::number(row + 0.5));
       }},
      {"a row near the top changed among changes far below it", [&] {
         for (int i = 0; i < 40; ++i) list.SetCell(list.RowCount() - 1, 1, QString::number(i));
         // One change near the top between two runs of 40 near the bottom. A cache going by the
         // latest changes alone would keep the old sum for rows 0 and 1; the large value makes
         // that plain.
         list.SetCell(1, 1, "1000");
         for (int i = 0; i < 40; ++i) list.SetCell(list.RowCount() - 2, 1, QString::number(i));
       }},
      {"every row deleted", [&] { list.DeleteAllRows(); }},
      {"rows after the clearing", [&] { list.AddRow(QStringList{"song", "12"}); }},
  };
  for (const Edit& edit : edits) {
    edit.apply();
    // Goes one row beyond the table at both ends. For an emptied table that leaves the starting
    // rows -1, 0 and 1.
    for (int first = -1; first <= list.RowCount() + 1; ++first)
      EXPECT_DOUBLE_EQ(sum.From(list, first), PlainSum(list, 1, first)) << edit.name << ", from row " << first;
  }
}

TEST(ColumnSum, FollowsASourcedTableAsItsOwnerTellsAndEachTableApart) {
  QStringList lengths{"10", "20", "30"};
  CellTable sourced(2);
  // Only column 1 carries lengths, and the write function does not look at the column, so the
  // edits below stay in column 1.
  sourced.SetCellSource({[&] { return static_cast<int>(lengths.size()); },
                         [&](int row, int column) { return column == 1 ? lengths[row] : QString(); },
                         [&](int row, int, const QString& text) { lengths[row] = text; }});
  // A second table with a sum unlike any of the sourced one's, so an answer taken from the wrong
  // table cannot go unnoticed.
  CellTable other(2);
  other.AddRow(QStringList{"song", "1000"});
  platform::ColumnSum sum(1);
  struct Edit {
    const char* name;
    std::function<void()> apply;
  } edits[] = {
      {"as given", [] {}},
      {"a row told inserted", [&] {
         // The list changes first and the table is told next, since a sum read in between would
         // come from rows the table does not know of. The total from row 0 goes from 60 to 65
         // here.
         lengths.insert(1, "5");
         sourced.SourceRowsInserted(1, 1);
       }},
      {"a row told changed", [&] {
         lengths[0] = "11";
         sourced.SourceRowsChanged(0, 0);
       }},
      {"a row told removed", [&] {
         lengths.removeAt(2);
         sourced.SourceRowsRemoved(2, 1);
       }},
      {"a length typed and kept", [&] {
         sourced.BeginEdit(0, 1);
         sourced.SetEditText("7");
         // Settling with true writes "7" through the source into lengths[0], so the lengths 11, 5,
         // 30 become 7, 5, 30 without a separate notice from the owner.
         sourced.SettleEdit(sourced.TakeEdit(), true);
       }},
      {"a length typed and dropped", [&] {
         sourced.BeginEdit(1, 1);
         sourced.SetEditText("700");
         // The 700 counted while it was being typed never reached the source; the total must be
         // back at 42.
         sourced.SettleEdit(sourced.TakeEdit(), false);
       }},
      {"everything anew", [&] {
         lengths = QStringList{"1", "2"};
         // Tells the table that nothing it knew of the source holds any more, neither the row
         // count nor the texts.
         sourced.SourceReset();
       }},
  };
  for (const Edit& edit : edits) {
    edit.apply();
    // The same cache asked of another table in between answers for each.
    EXPECT_DOUBLE_EQ(sum.From(other, 0), 1000) << edit.name;
    for (int first = 0; first <= sourced.RowCount(); ++first)
      EXPECT_DOUBLE_EQ(sum.From(sourced, first), PlainSum(sourced, 1, first)) << edit.name << ", from row " << first;
  }
  // A table made where an old one stood is read anew.
  auto first = std::make_unique<CellTable>(2);
  first->AddRow(QStringList{"song", "1"});
  EXPECT_DOUBLE_EQ(sum.From(*first, 0), 1);
  // Destroyed before the second table is made, so that its memory is free to be used again.
  first.reset();
  auto second = std::make_unique<CellTable>(2);
  second->AddRow(QStringList{"song", "2"});
  EXPECT_DOUBLE_EQ(sum.From(*second, 0), 2);
}
