// The button view's grid: bounds, geometry, positions to cells, paging,
// visibility, hit and draw lists, draw order and the directory arithmetic.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <limits>

#include "platform/widgets/ListBox.h"
#include "playlist/ButtonViewGrid.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace ButtonViewGrid;

// A grid built for `count` songs at the given positions (row order).
ButtonGrid Built(const QList<qint32>& positions, qint32 size = 42, qint32 columns = 3, qint32 width = 318,
                 qint32 height = 307) {
  QStringList titles;
  QList<qint32> colours;
  for (qsizetype i = 0; i < positions.size(); ++i) {
    titles << QStringLiteral("Song %1").arg(i + 1);
    colours << qint32(i % 6);
  }
  ButtonGrid grid;
  grid.SetupButtons(titles, positions, colours, size, columns, width, height);
  return grid;
}

QList<qint32> Range(qint32 first, qint32 last) {
  QList<qint32> out;
  for (qint32 p = first; p <= last; ++p) out << p;
  return out;
}

TEST(ButtonGridBounds, SizeAndColumnsFromAPlaylistAreBounded) {
  const struct {
    qint32 in, height;
  } sizes[] = {{250, 63}, {201, 63}, {200, 200}, {15, 15}, {14, 43}, {10, 43}, {0, 43}, {-5, 43}, {65, 65}};
  for (const auto& c : sizes) EXPECT_EQ(BoundedButtonHeight(c.in), c.height) << c.in;
  const struct {
    qint32 in, columns;
  } columns[] = {{0, 1}, {-2, 1}, {1, 1}, {15, 15}, {16, 15}, {std::numeric_limits<qint32>::max(), 15}};
  for (const auto& c : columns) EXPECT_EQ(BoundedColumnCount(c.in), c.columns) << c.in;

  const ButtonGrid grid = Built({1}, 250, 40);
  EXPECT_EQ(grid.ButtonHeight, 63);
  EXPECT_EQ(grid.ColumnCount, 15);
}

TEST(ButtonGridGeometry, PositionsFillColumnsThenPages) {
  const ButtonGrid grid = Built(Range(1, 23));
  EXPECT_EQ(grid.ButtonWidth, 92);
  EXPECT_EQ(grid.RowCount, 7);
  EXPECT_EQ(grid.Padding, 6);
  EXPECT_EQ(grid.PerPage(), 21);
  const struct {
    qint32 position;
    Cell cell;
    qint32 x, y;
  } cases[] = {
      {1, {1, 1, 1}, 56, 27},   {7, {1, 1, 7}, 56, 279},  {8, {1, 2, 1}, 158, 27},
      {21, {1, 3, 7}, 260, 279}, {22, {2, 1, 1}, 56, 27}, {23, {2, 1, 2}, 56, 69},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    const ButtonViewButton* b = grid.Button(c.position);  // positions follow rows here
    ASSERT_NE(b, nullptr);
    EXPECT_EQ((Cell{b->Page, b->Column, b->Row}), c.cell);
    EXPECT_EQ(b->x, c.x);
    EXPECT_EQ(b->y, c.y);
    // The picture rectangle is exactly the cell.
    EXPECT_EQ(PictureRect(b->x, b->y, grid.ButtonWidth, grid.ButtonHeight), grid.CellRect(b->Column, b->Row));
  }
}

TEST(ButtonGridGeometry, TallerButtonsGiveFewerRows) {
  const ButtonGrid grid = Built({21}, 65);
  EXPECT_EQ(grid.RowCount, 4);
  EXPECT_EQ(grid.Padding, 23);
  EXPECT_EQ(grid.PerPage(), 12);
  EXPECT_EQ(CellOfPosition(21, 4, 3), (Cell{2, 3, 1}));
  EXPECT_EQ(grid.Button(1)->Page, 2);
  EXPECT_EQ(grid.PageCount, 2);
}

TEST(ButtonGridGeometry, PositionsBelowOneAreOnNoPage) {
  const struct {
    qint32 position;
    qint32 page;
  } cases[] = {{0, 0}, {-5, 0}, {-30, 0}, {std::numeric_limits<qint32>::min(), 0}};
  for (const auto& c : cases) EXPECT_LE(CellOfPosition(c.position, 7, 3).page, c.page) << c.position;
  // Far positions from a damaged file neither overflow nor wrap to page 1.
  const Cell far = CellOfPosition(std::numeric_limits<qint32>::max(), 7, 3);
  EXPECT_GT(far.page, 1);
  EXPECT_GE(far.row, 1);
  EXPECT_LE(far.row, 7);
  EXPECT_EQ(CellOfPosition(5, 0, 3), Cell{});

  ButtonGrid grid = Built({0, 1});
  grid.DisplayedPage = 0;  // the page of a position-0 button, as the owner computes it
  EXPECT_TRUE(grid.ShowPage().isEmpty());
  EXPECT_FALSE(grid.Button(1)->Visible);
}

TEST(ButtonGridPaging, BuildCountsByPositionLayoutAlsoByButtons) {
  const struct {
    QList<qint32> positions;
    qint32 size;
    qint32 setupPages, layoutPages;
  } cases[] = {
      {Range(1, 21), 42, 1, 2},
      {Range(1, 22), 42, 2, 2},
      {{}, 42, 1, 1},
      {Range(1, 11) << 13, 65, 2, 2},
      {{1, 2, 30}, 42, 2, 2},  // the page of position 30 stays reachable
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.positions.size());
    ButtonGrid grid = Built(c.positions, c.size);
    EXPECT_EQ(grid.PageCount, c.setupPages);
    EXPECT_EQ(grid.DisplayedPage, 1);
    grid.UpdateLayout(318, 307);
    EXPECT_EQ(grid.PageCount, c.layoutPages);
  }
}

TEST(ButtonGridPaging, OnlyTheDisplayedPageIsVisible) {
  ButtonGrid grid = Built(Range(1, 11) << 13, 65);
  EXPECT_EQ(grid.ShowPage(), Range(1, 11));
  const ButtonViewButton* last = grid.Button(12);
  EXPECT_EQ((Cell{last->Page, last->Column, last->Row}), (Cell{2, 1, 1}));
  EXPECT_FALSE(grid.PagesAbove());
  EXPECT_TRUE(grid.PagesBelow());

  grid.DisplayedPage = 2;
  EXPECT_EQ(grid.ShowPage(), QList<qint32>{12});
  EXPECT_FALSE(grid.Button(1)->Visible);
  EXPECT_TRUE(grid.PagesAbove());
  EXPECT_FALSE(grid.PagesBelow());

  // A layout pass keeps the displayed page and returns its buttons to paint.
  EXPECT_EQ(grid.UpdateLayout(318, 307), QList<qint32>{12});

  ButtonGrid empty = Built({});
  EXPECT_EQ(empty.ButtonCount(), 0);
  EXPECT_FALSE(empty.PagesAbove());
  EXPECT_FALSE(empty.PagesBelow());
}

TEST(ButtonGridPaging, PageRangesOfPositions) {
  EXPECT_EQ(FirstPositionOfPage(1, 7, 3), 1);
  EXPECT_EQ(LastPositionOfPage(1, 7, 3), 21);
  EXPECT_EQ(FirstPositionOfPage(3, 4, 3), 25);
  EXPECT_EQ(LastPositionOfPage(3, 4, 3), 36);
  EXPECT_GT(FirstPositionOfPage(1, 0, 3), LastPositionOfPage(1, 0, 3));  // no grid: no positions
}

TEST(ButtonGridLayout, LayoutPassFollowsNewSizeAndColumns) {
  ButtonGrid grid = Built(Range(1, 21));
  grid.ButtonHeight = 65;
  grid.ColumnCount = 2;
  grid.UpdateLayout(318, 307);
  EXPECT_EQ(grid.ButtonWidth, 144);
  EXPECT_EQ(grid.RowCount, 4);
  EXPECT_EQ(grid.PageCount, 3);  // 21 div 8 + 1
  const ButtonViewButton* b = grid.Button(9);
  EXPECT_EQ((Cell{b->Page, b->Column, b->Row}), (Cell{2, 1, 1}));
  EXPECT_FALSE(b->Visible);
  EXPECT_TRUE(grid.Button(8)->Visible);
}

TEST(ButtonGridLayout, RecalculateCellsLeavesCentresAndVisibility) {
  ButtonGrid grid = Built(Range(1, 3));
  ButtonViewButton* b = grid.Button(1);
  b->ButtonPositionNumber = 22;
  grid.RecalculateCells();
  EXPECT_EQ((Cell{b->Page, b->Column, b->Row}), (Cell{2, 1, 1}));
  EXPECT_EQ(b->x, 56);
  EXPECT_EQ(b->y, 27);
  EXPECT_TRUE(b->Visible);
}

TEST(ButtonGridLayout, WidthChangeMovesColumnsOnly) {
  ButtonGrid grid = Built(Range(1, 22));
  const QList<qint32> repaint = grid.WidthChanged(418);
  EXPECT_EQ(grid.ButtonWidth, 126);
  const struct {
    qint32 button, x, y, page;
  } cases[] = {{1, 73, 27, 1}, {8, 209, 27, 1}, {21, 345, 279, 1}, {22, 73, 27, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    EXPECT_EQ(grid.Button(c.button)->x, c.x);
    EXPECT_EQ(grid.Button(c.button)->y, c.y);
    EXPECT_EQ(grid.Button(c.button)->Page, c.page);
  }
  EXPECT_EQ(repaint, Range(1, 21));  // the button of page 2 waits for its page
  EXPECT_EQ(grid.RowCount, 7);
  // The columns follow the new cells: 10-135, 146-271, 282-407.
  const struct {
    qint32 x, column;
  } columns[] = {{135, 1}, {136, 0}, {145, 0}, {146, 2}, {271, 2}, {282, 3}, {407, 3}, {408, 0}};
  for (const auto& c : columns) EXPECT_EQ(grid.ColumnAt(c.x), c.column) << c.x;
}

TEST(ButtonGridLayout, PointsToColumnsAndRows) {
  const ButtonGrid grid = Built({1});
  // 92-pixel cells from x = 10, 10 pixels apart: 10-101, 112-203, 214-305.
  // A point is in the column whose cell holds it; margins and gaps are in none.
  const struct {
    qint32 x, column;
  } columns[] = {{0, 0},    {9, 0},    {10, 1},   {101, 1},  {102, 0},  {111, 0},  {112, 2},
                 {203, 2},  {204, 0},  {213, 0},  {214, 3},  {305, 3},  {306, 0},  {317, 0},
                 {318, 0},  {-50, 0},  {std::numeric_limits<qint32>::min(), 0}, {std::numeric_limits<qint32>::max(), 0}};
  for (const auto& c : columns) EXPECT_EQ(grid.ColumnAt(c.x), c.column) << c.x;
  const struct {
    qint32 y, row;
  } rows[] = {{5, 0}, {6, 1}, {47, 1}, {48, 2}, {299, 7}, {300, 8}, {-100, -1}};
  for (const auto& c : rows) EXPECT_EQ(grid.RowAt(c.y), c.row) << c.y;
}

// Every pixel of a shown button's cell is a drop on that button's own cell,
// so letting go of a button where it stands never moves it.
void ExpectEveryPointOfEachCellIsItsOwn(const ButtonGrid& grid) {
  for (qint32 n = 1; n <= grid.ButtonCount(); ++n) {
    const ButtonViewButton& button = *grid.Button(n);
    if (button.Page < 1) continue;
    SCOPED_TRACE(QStringLiteral("button %1 at position %2").arg(n).arg(button.ButtonPositionNumber).toStdString());
    const QRect cell = grid.CellRect(button.Column, button.Row);
    ASSERT_EQ(cell, PictureRect(button.x, button.y, grid.ButtonWidth, grid.ButtonHeight));
    for (qint32 x = cell.left(); x <= cell.right(); ++x) {
      ASSERT_EQ(grid.ColumnAt(x), button.Column) << "x = " << x;
      for (const qint32 y : {cell.top(), cell.center().y(), cell.bottom()})
        ASSERT_EQ(grid.DropPosition(n, x, y), button.ButtonPositionNumber) << "at " << x << ", " << y;
    }
    // Just left of the cell: the gap before it (or the left margin) is in no cell.
    EXPECT_EQ(grid.ColumnAt(cell.left() - 1), 0);
    EXPECT_EQ(grid.ColumnAt(cell.right() + 1), 0);
  }
}

TEST(ButtonGridLayout, EveryPointOfACellDropsOnThatCell) {
  const struct {
    qint32 size, columns, width, height;
  } cases[] = {
      {42, 3, 318, 307}, {42, 15, 1010, 600}, {65, 2, 598, 298}, {42, 15, 200, 300},
      {30, 7, 777, 400}, {200, 1, 60, 250},   {15, 10, 1919, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 columns on %2 x %3").arg(c.columns).arg(c.width).arg(c.height).toStdString());
    ButtonGrid probe = Built({1}, c.size, c.columns, c.width, c.height);
    ASSERT_TRUE(probe.HasGrid());
    ExpectEveryPointOfEachCellIsItsOwn(Built(Range(1, qint32(probe.PerPage())), c.size, c.columns, c.width, c.height));
  }
  // 15 columns on 1,010 pixels: 56-pixel cells 66 pixels apart. The first
  // pixel of column 14's cell is x = 868, which a strip of 1010 div 15 = 67
  // pixels from x = 0 would give to column 13.
  const ButtonGrid wide = Built(Range(1, 30), 42, 15, 1010, 84);
  EXPECT_EQ(wide.CellRect(14, 1).left(), 868);
  EXPECT_EQ(wide.ColumnAt(868), 14);
  EXPECT_EQ(wide.DropPosition(1, 868, 10), 27) << "row 1 of column 14";
}

// The layouts that once let a button move when dropped on its own cell:
// each file's first line is the canvas's width and height, the second the
// layout "size,columns" followed by one position a song.
TEST(ButtonGridLayout, ReproducersDropEveryButtonOnItsOwnCell) {
  const QDir dir(testsupport::TestFixture(QStringLiteral("reproducers/buttongrid")));
  const QStringList names = dir.entryList(QDir::Files, QDir::Name);
  ASSERT_FALSE(names.isEmpty()) << dir.path().toStdString();
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    const QStringList canvas = lines.at(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_EQ(canvas.size(), 2);
    const QStringList layout = lines.at(1).trimmed().split(QLatin1Char(','));
    ASSERT_GE(layout.size(), 3) << lines.at(1).toStdString();
    QStringList titles;
    QList<qint32> positions, colours;
    for (qsizetype i = 2; i < layout.size(); ++i) {
      titles << QStringLiteral("Song %1").arg(i - 1);
      positions << layout.at(i).toInt();
      colours << 0;
    }
    ButtonGrid grid;
    grid.SetupButtons(titles, positions, colours, layout.at(0).toInt(), layout.at(1).toInt(), canvas.at(0).toInt(),
                      canvas.at(1).toInt());
    ASSERT_TRUE(grid.HasGrid());
    ExpectEveryPointOfEachCellIsItsOwn(grid);
  }
}

TEST(ButtonGridLayout, CanvasTooSmallForAGridShowsNothing) {
  const struct {
    qint32 width, height, columns;
  } cases[] = {{318, 20, 3}, {35, 307, 3}, {2, 307, 3}, {0, 0, 1}, {-40, -40, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.width).arg(c.height).toStdString());
    ButtonGrid grid = Built(Range(1, 5), 42, c.columns, c.width, c.height);
    EXPECT_FALSE(grid.HasGrid());
    EXPECT_EQ(grid.PageCount, 1);
    EXPECT_TRUE(grid.ShowPage().isEmpty());
    EXPECT_TRUE(grid.ButtonsToDraw(QRect(-1000, -1000, 5000, 5000)).isEmpty());
    EXPECT_TRUE(grid.ButtonsUnder(0, 0).isEmpty());
    EXPECT_EQ(grid.ColumnAt(10), 0);
    EXPECT_EQ(grid.RowAt(10), 0);
    EXPECT_TRUE(grid.UpdateLayout(c.width, c.height).isEmpty());
  }
  // Narrowing a laid-out canvas below its margins hides what was shown.
  ButtonGrid grid = Built(Range(1, 5));
  EXPECT_TRUE(grid.WidthChanged(30).isEmpty());
  EXPECT_FALSE(grid.Button(1)->Visible);
}

TEST(ButtonGridDrawOrder, BringToFrontKeepsButtonNumbers) {
  ButtonGrid grid = Built({1, 2, 3, 2});
  EXPECT_EQ(grid.DrawOrder(), (QList<qint32>{1, 2, 3, 4}));
  EXPECT_TRUE(grid.BringToFront(2));
  EXPECT_EQ(grid.DrawOrder(), (QList<qint32>{1, 3, 4, 2}));
  EXPECT_TRUE(grid.BringToFront(2));  // already last: unchanged
  EXPECT_EQ(grid.DrawOrder(), (QList<qint32>{1, 3, 4, 2}));
  EXPECT_FALSE(grid.BringToFront(0));
  EXPECT_FALSE(grid.BringToFront(5));
  // Button k is still playlist row k - 1, so the directory stays in row order.
  for (qint32 n = 1; n <= 4; ++n) EXPECT_EQ(grid.Button(n)->SongListIndex, n - 1);
  const QList<DirectoryEntry> directory = DirectoryOf(grid);
  EXPECT_EQ(directory.at(1), (DirectoryEntry{2, 2, QStringLiteral("Song 2"), 1}));
  EXPECT_EQ(ButtonOfPlaylistRow(directory, 3), 4);

  // Buttons 2 and 4 share a cell: the one drawn last is hit first.
  const ButtonViewButton* b = grid.Button(2);
  EXPECT_EQ(grid.ButtonsUnder(b->x, b->y), (QList<qint32>{2, 4}));
  grid.BringToFront(4);
  EXPECT_EQ(grid.ButtonsUnder(b->x, b->y), (QList<qint32>{4, 2}));
  EXPECT_EQ(grid.ButtonsToDraw(QRect(0, 0, 318, 307)), (QList<qint32>{1, 3, 2, 4}));
}

TEST(ButtonGridDrawOrder, RegionsOverlapStrictly) {
  const ButtonGrid grid = Built({1, 2, 8});
  // Button 1's cell is (10, 6) 92 x 42; button 2 lies under it, button 8 to its right.
  const struct {
    QRect region;
    QList<qint32> drawn;
  } cases[] = {
      {QRect(10, 6, 92, 42), {1}},
      {QRect(101, 47, 1, 1), {1}},       // the cell's last pixel
      {QRect(102, 6, 10, 10), {}},       // the gap between columns
      {QRect(0, 0, 10, 6), {}},          // touching the corner from outside
      {QRect(50, 40, 100, 20), {1, 2, 3}},
      {QRect(0, 0, 318, 307), {1, 2, 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(grid.ButtonsToDraw(c.region), c.drawn) << c.region.x() << "," << c.region.y();
  EXPECT_EQ(grid.ButtonsUnder(101, 47), QList<qint32>{1});
  EXPECT_EQ(grid.ButtonsUnder(102, 47), QList<qint32>{});
  EXPECT_EQ(grid.ButtonsUnder(101, 48), QList<qint32>{2});
}

TEST(ButtonGridDirectory, PositionOrderBreaksTiesByRow) {
  const QList<DirectoryEntry> resting = {
      {1, 3, "a", 0}, {2, 5, "b", 1}, {3, 3, "c", 2}, {4, 1, "d", 3}, {5, 3, "e", 4}};
  QList<DirectoryEntry> shuffled = {resting[4], resting[2], resting[1], resting[0], resting[3]};
  QList<qint32> rows;
  for (const DirectoryEntry& e : PositionOrder(shuffled)) rows << e.playlistRow;
  EXPECT_EQ(rows, (QList<qint32>{3, 0, 2, 4, 1}));
  EXPECT_EQ(RestingOrder(shuffled), resting);

  // Each of the buttons sharing position 3 has its own place, found by row.
  const QList<DirectoryEntry> order = PositionOrder(resting);
  const struct {
    qint32 row;
    int index;
  } cases[] = {{3, 0}, {0, 1}, {2, 2}, {4, 3}, {1, 4}, {5, -1}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(IndexOfPlaylistRow(order, c.row), c.index) << c.row;
}

TEST(ButtonGridDirectory, LookupsByPlaylistRow) {
  QList<DirectoryEntry> entries = {{1, 3, "a", 0}, {2, 1, "b", 1}, {3, 2, "c", 2}};
  const struct {
    qint32 row, button;
  } cases[] = {{0, 1}, {1, 2}, {2, 3}, {-1, -1}, {3, -1}};
  for (const auto& c : cases) EXPECT_EQ(ButtonOfPlaylistRow(entries, c.row), c.button) << c.row;
  // In position order the fast path misses and the scan still answers.
  const QList<DirectoryEntry> byPosition = PositionOrder(entries);
  for (const auto& c : cases) EXPECT_EQ(ButtonOfPlaylistRow(byPosition, c.row), c.button) << c.row;
  EXPECT_EQ(ButtonOfPlaylistRow({}, 0), -1);

  EXPECT_EQ(HighestPosition(entries), 3);
  EXPECT_EQ(HighestPosition({}), 0);
  EXPECT_EQ(HighestPosition({{1, -4, "", 0}, {2, -2, "", 1}}), -2);
}

TEST(ButtonGridDirectory, ListControlRoundTrip) {
  platform::ListBox list(nullptr, 4);
  const QList<DirectoryEntry> entries = {{1, 12, "First, with comma", 0}, {2, -3, "", 1}};
  WriteDirectory(list, entries);
  ASSERT_EQ(list.ListCount(), 2);
  EXPECT_EQ(list.RowCells(0), (QStringList{"1", "12", "First, with comma", "0"}));
  EXPECT_EQ(ReadDirectory(list), entries);
  WriteDirectory(list, {});
  EXPECT_EQ(list.ListCount(), 0);

  list.AddRow(QStringList{"2x", "", "t", "abc"});  // cells read as the number they start with
  EXPECT_EQ(ReadDirectory(list), (QList<DirectoryEntry>{{2, 0, "t", 0}}));
}

// The directory as the button view reads it at every step follows each kind
// of change of its rows: after each edit the kept reading (and its position
// order) is what a fresh reading of the table gives, and two tables never
// share one.
TEST(ButtonGridDirectory, AKeptReadingFollowsEveryChangeOfTheRows) {
  platform::ListBox list(nullptr, 4);
  WriteDirectory(list, {{1, 3, "a", 0}, {2, 1, "b", 1}, {3, 2, "c", 2}});
  DirectoryReading reading;
  const struct {
    const char* name;
    std::function<void()> edit;
  } edits[] = {
      {"nothing", [] {}},
      {"a position set", [&] { list.SetCell(1, 1, QStringLiteral("7")); }},
      {"a title set", [&] { list.SetCell(2, 2, QStringLiteral("renamed")); }},
      {"a row added", [&] { list.AddRow(QStringList{"4", "0", "d", "3"}); }},
      {"a row put in first", [&] { list.InsertRow(0, QStringList{"9", "5", "e", "4"}); }},
      {"a row removed", [&] { list.RemoveRow(1); }},
      {"the directory written again", [&] { WriteDirectory(list, {{1, 2, "x", 0}, {2, 2, "y", 1}}); }},
      {"every row gone", [&] { list.DeleteAllRows(); }},
      {"rows after none", [&] { WriteDirectory(list, {{1, 1, "z", 0}}); }},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.name);
    e.edit();
    EXPECT_EQ(reading.Of(list), ReadDirectory(list));
    EXPECT_EQ(reading.InPositionOrder(list), PositionOrder(ReadDirectory(list)));
    EXPECT_EQ(reading.Of(list), ReadDirectory(list)) << "asked twice";
  }
  platform::ListBox other(nullptr, 4);
  WriteDirectory(other, {{1, 8, "other", 0}});
  EXPECT_EQ(reading.Of(other), ReadDirectory(other));
  EXPECT_EQ(reading.InPositionOrder(other), ReadDirectory(other));
}

}  // namespace
