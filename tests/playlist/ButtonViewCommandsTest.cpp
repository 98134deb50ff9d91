// The rules behind the button view's commands: moving a button as an
// insertion, the cell a drop lands on, the one selected button, the layout
// written back into the playlist rows and where it is kept, the page moves
// the menus offer, Left/Right in the grid and the type-ahead text.
#include <gtest/gtest.h>

#include "platform/widgets/ListBox.h"
#include "playlist/ButtonLayoutRows.h"
#include "playlist/ButtonViewGrid.h"
#include "playlist/ButtonViewMenus.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SongStepping.h"

namespace {

using ButtonViewGrid::ButtonGrid;
using ButtonViewGrid::DirectoryEntry;

// A grid of `rows` x `columns` cells a page (buttons 40 px high on a canvas
// tall enough for exactly `rows`), one button per position given.
ButtonGrid GridOf(const QList<qint32>& positions, qint32 rows = 3, qint32 columns = 2) {
  ButtonGrid grid;
  QStringList titles;
  for (qsizetype i = 0; i < positions.size(); ++i) titles << QStringLiteral("Song %1").arg(i + 1);
  // The height is an exact multiple of the button height, so no space is left over and the row
  // count is the one asked for. With the defaults a page holds 3 x 2 = 6 positions.
  grid.SetupButtons(titles, positions, QList<qint32>(positions.size(), 0), 40, columns, 300, rows * 40);
  return grid;
}

// Lists positions by button number, which counts from 1: index 0 is button 1. A move changes the
// positions, not the numbers, so the lists before and after compare entry by entry.
QList<qint32> PositionsOf(const ButtonGrid& grid) {
  QList<qint32> out;
  for (qint32 n = 1; n <= grid.ButtonCount(); ++n) out << grid.Button(n)->ButtonPositionNumber;
  return out;
}

// Both ends are included; the list is empty when `to` is below `from`.
QList<qint32> Range(qint32 from, qint32 to) {
  QList<qint32> out;
  for (qint32 p = from; p <= to; ++p) out << p;
  return out;
}

// `after` holds the position of each button, while `changed` holds button numbers and leaves out
// the moved button itself. Moving button 2 from position 2 to 5 pulls buttons 3, 4 and 5 back to
// 2, 3 and 4, so `changed` is {3, 4, 5}.
TEST(ButtonMove, IsAnInsertionThatShiftsOnlyTheButtonsInBetween) {
  const struct {
    const char* name;
    QList<qint32> positions;
    qint32 button, to;
    QList<qint32> after;
    QList<qint32> changed;
  } cases[] = {
      {"forward onto a taken cell", Range(1, 6), 2, 5, {1, 5, 2, 3, 4, 6}, {3, 4, 5}},
      {"back to the first cell", Range(1, 6), 5, 1, {2, 3, 4, 5, 1, 6}, {1, 2, 3, 4}},
      {"onto the empty cell", Range(1, 5), 2, 6, {1, 6, 2, 3, 4}, {3, 4, 5}},
      {"to the next page", Range(1, 8), 2, 7, {1, 7, 2, 3, 4, 5, 6, 8}, {3, 4, 5, 6, 7}},
      {"to the previous page", Range(1, 8), 8, 6, {1, 2, 3, 4, 5, 7, 8, 6}, {6, 7}},
      {"empty cells in the range move along", {1, 4, 9}, 1, 9, {9, 3, 8}, {2, 3}},
      {"onto its own place", Range(1, 3), 2, 2, {1, 2, 3}, {}},
      {"no such button", Range(1, 3), 7, 1, {1, 2, 3}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The move alters the grid, so each case builds its own.
    ButtonGrid grid = GridOf(c.positions);
    EXPECT_EQ(grid.MoveButtonPosition(c.button, c.to), c.changed);
    EXPECT_EQ(PositionsOf(grid), c.after);
  }
}

TEST(ButtonMove, ADropLandsOnTheCellUnderThePointOnTheButtonsOwnPage) {
  ButtonGrid grid = GridOf(Range(1, 8));  // 3 x 2 a page; button 7 is on page 2
  grid.DisplayedPage = 2;
  grid.ShowPage();
  // The cell rectangle depends on column and row only, so the same point serves buttons of either
  // page.
  const QRect second = grid.CellRect(2, 2);
  // Six positions on page 1, three in column 1 of page 2, then row 2: 6 + 3 + 2 = 11. For button 1
  // the page adds nothing, giving 3 + 2 = 5.
  EXPECT_EQ(grid.DropPosition(7, second.center().x(), second.center().y()), 11) << "row 2, column 2 of page 2";
  EXPECT_EQ(grid.DropPosition(1, second.center().x(), second.center().y()), 5) << "a page-1 button stays on page 1";
  // Positions start at 1, which leaves 0 free to mean that the drop hit no cell.
  EXPECT_EQ(grid.DropPosition(7, -5, second.center().y()), 0) << "left of the grid";
  EXPECT_EQ(grid.DropPosition(7, second.center().x(), 3 * 40 + 5), 0) << "below the last row";
  EXPECT_EQ(grid.DropPosition(7, 299, -1), 0) << "above the first row";
  EXPECT_EQ(grid.DropPosition(99, second.center().x(), second.center().y()), 0) << "no such button";
}

TEST(ButtonSelection, OneButtonAtMostAndRepaintsWhatChanged) {
  ButtonGrid grid = GridOf(Range(1, 4));
  EXPECT_EQ(grid.SelectedButtonNumber(), -1);
  EXPECT_EQ(grid.SetSelected(3), QList<qint32>{3});
  EXPECT_EQ(grid.SetSelected(3), QList<qint32>{3}) << "selecting it again repaints it again";
  // The result names both buttons to repaint, the one losing the selection and the one gaining it,
  // in ascending order and not in order of change.
  EXPECT_EQ(grid.SetSelected(1), (QList<qint32>{1, 3}));
  EXPECT_EQ(grid.SelectedButtonNumber(), 1);
  // Setting the flag directly goes round SetSelected, which would have cleared button 1.
  grid.Button(4)->Selected = true;  // two, as after outside changes
  EXPECT_EQ(grid.SelectedButtonNumber(), 1) << "the lowest number";
  for (const qint32 none : {0, -1, 5}) {
    SCOPED_TRACE(none);
    // Selecting a real button first gives every round something to clear. In the first round it
    // must also clear both buttons 1 and 4, or the final check would still find one.
    grid.SetSelected(2);
    grid.SetSelected(none);
    EXPECT_EQ(grid.SelectedButtonNumber(), -1);
  }
}

// --- layout written back ------------------------------------------------------------

std::unique_ptr<platform::ListBox> RowsWith(const QStringList& layouts) {
  // The list has no parent widget; the returned pointer owns it.
  auto list = std::make_unique<platform::ListBox>(nullptr, PlaylistRow::ColumnCount);
  for (const QString& layout : layouts) {
    // Creates all the cells as empty strings up front, so the layout column can be assigned by
    // index.
    QStringList cells(PlaylistRow::ColumnCount);
    cells[PlaylistRow::ButtonViewConfig] = layout;
    list->AddRow(cells);
  }
  return list;
}

QStringList LayoutsOf(const platform::ListBox& list) {
  QStringList out;
  for (int r = 0; r < list.RowCount(); ++r) out << list.Cell(r, PlaylistRow::ButtonViewConfig);
  return out;
}

TEST(ButtonLayoutWriteBack, AFieldIsReplacedOnlyWhereTheLayoutHasIt) {
  auto list = RowsWith({"42,3,7,2", "42,3", "", "42,3,9,1"});
  // Fields count from 1 in the order size, columns, position, colour, whereas rows count from 0.
  ButtonLayoutRows::SetFieldOfAllRows(*list, 1, 65);
  EXPECT_EQ(LayoutsOf(*list), (QStringList{"65,3,7,2", "65,3", "", "65,3,9,1"}))
      << "an empty layout stays one the view fills in itself";
  ButtonLayoutRows::SetFieldOfAllRows(*list, 2, 5);
  // Row 1 holds just "65,5", so it has no fourth field and stays as it is; the same call on row 0
  // turns its last field from 2 into 3.
  ButtonLayoutRows::SetFieldOfRow(*list, 1, 4, 3);
  ButtonLayoutRows::SetFieldOfRow(*list, 0, 4, 3);
  ButtonLayoutRows::SetFieldOfRow(*list, 9, 4, 3);  // no such row
  EXPECT_EQ(LayoutsOf(*list), (QStringList{"65,5,7,3", "65,5", "", "65,5,9,1"}));
  // The position becomes the row index plus one, and rows without that field still count: the last
  // row, index 3, gets 4 although two rows before it were skipped.
  ButtonLayoutRows::NumberPositionsByRow(*list);
  EXPECT_EQ(LayoutsOf(*list), (QStringList{"65,5,1,3", "65,5", "", "65,5,4,1"}));
}

TEST(ButtonLayoutWriteBack, WholeLayoutsComeFromTheGridAsItBoundedThem) {
  auto list = RowsWith({"250,3,2,1", "", "42,3"});
  ButtonGrid grid;
  grid.SetupButtons({"a", "b", "c"}, {2, 5, 1}, {1, 4, 0}, 250, 40, 600, 400);
  // Unlike the field setters, this fills empty and short layouts as well. Row r takes the position
  // and colour of button r + 1, and every row gets the bounded size and columns: 250 became 63 and
  // 40 became 15.
  ButtonLayoutRows::WriteConfigurationStrings(*list, grid);
  EXPECT_EQ(LayoutsOf(*list), (QStringList{"63,15,2,1", "63,15,5,4", "63,15,1,0"}));
}

TEST(ButtonLayoutWriteBack, BuiltInViewsAndNoLibraryRowKeepItInTheDatabase) {
  using ButtonLayoutRows::Store;
  // Rows 3 and 4 lie on either side of the boundary; -1 stands for no library row.
  const struct {
    int library;
    Store store;
  } cases[] = {{-1, Store::SongDatabase}, {0, Store::SongDatabase}, {3, Store::SongDatabase},
               {4, Store::MarkPlaylist},  {9, Store::MarkPlaylist}};
  for (const auto& c : cases) EXPECT_EQ(ButtonLayoutRows::StoreFor(c.library), c.store) << c.library;
}

// --- menus ------------------------------------------------------------------------------

TEST(ButtonViewMenus, PageMovesOfferedByPageAndTheirTargets) {
  using ButtonViewMenus::PageMovesFor;
  const struct {
    qint32 page, pages;
    qint64 perPage;
    bool next, previous;
  } cases[] = {
      {1, 1, 12, false, false}, {1, 3, 12, true, false}, {2, 3, 12, true, true},
      {3, 3, 12, false, true},  {2, 3, 0, false, false},  // no cell on a page: nothing to move to
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page << "/" << c.pages << " x" << c.perPage);
    const ButtonViewMenus::PageMoves moves = PageMovesFor(c.page, c.pages, c.perPage);
    EXPECT_EQ(moves.next, c.next);
    EXPECT_EQ(moves.previous, c.previous);
  }
  // Moving on lands on the first position of the next page, 1 x 12 + 1 = 13. Moving back lands on
  // the last position of the previous page, (3 - 1) x 12 = 24.
  EXPECT_EQ(ButtonViewMenus::NextPagePosition(1, 12), 13);
  EXPECT_EQ(ButtonViewMenus::PreviousPagePosition(3, 12), 24);
  // The product, 24,000,000,000, does not fit in qint32, so the result stops at the largest value
  // instead of wrapping.
  EXPECT_EQ(ButtonViewMenus::NextPagePosition(2'000'000'000, 12), std::numeric_limits<qint32>::max());
  EXPECT_EQ(ButtonViewMenus::SwatchColour(2), QColor(222, 101, 58));
  // A number without a swatch yields an invalid QColor, which callers can tell apart from a real
  // colour such as black.
  EXPECT_FALSE(ButtonViewMenus::SwatchColour(6).isValid());
}

// --- keys ---------------------------------------------------------------------------------

TEST(ButtonGridKeys, LeftAndRightReachTheSameRowOfTheNeighbouringColumn) {
  // 2 rows a page; positions per playlist row.
  const QList<DirectoryEntry> directory{{1, 1, "a", 0}, {2, 3, "b", 1}, {3, 5, "c", 2}, {4, 8, "d", 3}};
  // `selected` and `row` are playlist rows, the last member of a directory entry. With 2 rows a
  // page, one column is a step of 2 positions: row 0 at position 1 goes right to position 3, which
  // is row 1. Row 2 at position 5 would reach 7, where no button lies.
  const struct {
    const char* name;
    int selected, step, row;
  } cases[] = {
      {"right one column", 0, +1, 1},
      {"left one column", 1, -1, 0},
      {"left from the first column", 0, -1, SongStepping::kNoRow},
      {"right into an empty cell", 2, +1, SongStepping::kNoRow},
      {"right beyond the last position", 3, +1, SongStepping::kNoRow},
      {"nothing selected", -1, +1, SongStepping::kNoRow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SongStepping::ButtonRowBeside(directory, c.selected, 2, c.step), c.row);
  }
}

TEST(TypeAhead, KeysWithinOneAndAHalfSecondsBuildOneText) {
  // Times are in microseconds, and the last argument tells whether the key was Tab. The calls
  // share one object and must stay in time order, since each gap is measured from an earlier key.
  SongStepping::TypeAhead typed;
  typed.Key("a", 10'000'000, false);
  typed.Key("b", 11'000'000, false);
  EXPECT_EQ(typed.text, "ab");
  typed.Key("b", 11'100'000, false);
  EXPECT_EQ(typed.text, "abb") << "a doubled letter searches for the doubled letter";
  typed.Key("\t", 11'200'000, true);
  EXPECT_EQ(typed.text, "abb") << "Tab leaves the text";
  // 12,700,000 - 11,200,000 is exactly 1,500,000, so a gap must be shorter than that to extend the
  // text; here "c" replaces "abb".
  typed.Key("c", 12'700'000, false);
  EXPECT_EQ(typed.text, "c") << "exactly 1.5 s after the Tab counts as a pause";
  EXPECT_EQ(typed.lastKeyMicroseconds, 12'700'000);
}

// The last argument is the first row examined, and the result is a row index, or -1 when nothing
// matches.
TEST(TypeAhead, TitlesMatchByTheirBeginningInAnyCase) {
  const QStringList titles{"Abba", "aBout", "Bad", "Ab"};
  EXPECT_EQ(SongStepping::FindTitle(titles, "ab", 0), 0);
  // Starting at row 1 passes over "Abba", so the next match is "aBout".
  EXPECT_EQ(SongStepping::FindTitle(titles, "ab", 1), 1);
  EXPECT_EQ(SongStepping::FindTitle(titles, "abo", 0), 1);
  EXPECT_EQ(SongStepping::FindTitle(titles, "abc", 0), -1);
  EXPECT_EQ(SongStepping::FindTitle(titles, "abba!", 0), -1) << "a shorter title never matches";
  EXPECT_EQ(SongStepping::FindTitle(titles, "", 2), 2) << "an empty text takes the first row examined";
  // Row 4 is past the end. The answer is -1 although "Abba" would match, so the search does not
  // wrap round to the top.
  EXPECT_EQ(SongStepping::FindTitle(titles, "ab", 4), -1);
}

}  // namespace
