// Stepping the selected song, Home/End and page turns over playlist rows and
// the button directory.
#include <gtest/gtest.h>

#include <QSet>

#include "playlist/SongStepping.h"

namespace {

using namespace SongStepping;
using ButtonViewGrid::CellOfPosition;
using ButtonViewGrid::DirectoryEntry;

// The directory a build makes: button k for playlist row k - 1, in row order.
QList<DirectoryEntry> Directory(const QList<qint32>& positions) {
  QList<DirectoryEntry> out;
  for (qsizetype r = 0; r < positions.size(); ++r)
    out.append({qint32(r + 1), positions.at(r), QStringLiteral("Song %1").arg(r + 1), qint32(r)});
  return out;
}

// Pages of `perPage` buttons in a one-column grid.
PageOfButton Pages(const QList<qint32>& positions, qint32 perPage) {
  // The list is captured by value, so the returned function still works after the caller's list is
  // gone, as when a case passes a temporary.
  return [positions, perPage](qint32 button) {
    // Buttons count from 1 and the list from 0, so this check has to come before at(button - 1). A
    // button outside the list answers page 0.
    if (button < 1 || button > positions.size()) return 0;
    // With one column, perPage is simply the number of rows. At 4 a page, position 5 opens page 2
    // and position 30 lands on page 8, since 7 full pages cover positions 1 to 28.
    return CellOfPosition(positions.at(button - 1), perPage, 1).page;
  };
}

// A selection left past the end, such as row 7 of 5, steps as if from the end of the list: down
// gives row 0, up gives row 4. Without a selection both directions give row 0, so up does not go
// to the last row then.
TEST(ListStepping, WrapsAtBothEndsAndStartsAtTheFirstRow) {
  struct Case {
    const char* name;
    int selected, rows, below, above;
  } cases[] = {
      {"middle row", 2, 5, 3, 1},
      {"last row wraps down to the first", 4, 5, 0, 3},
      {"first row wraps up to the last", 0, 5, 1, 4},
      {"no selection: the first row either way", -1, 5, 0, 0},
      {"empty list stays without selection", -1, 0, kNoRow, kNoRow},
      {"one song: always row 0", 0, 1, 0, 0},
      {"selection past the end after rows went away", 7, 5, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ListRowBelow(c.selected, c.rows), c.below);
    EXPECT_EQ(ListRowAbove(c.selected, c.rows), c.above);
  }
  EXPECT_EQ(ListFirstRow(5), 0);
  EXPECT_EQ(ListLastRow(5), 4);
  EXPECT_EQ(ListFirstRow(0), kNoRow);
  EXPECT_EQ(ListLastRow(0), kNoRow);
}

TEST(ButtonStepping, FollowsPositionOrderNotRowOrder) {
  // Rows 0-3 at positions 3, 1, 4, 2: position order is rows 1, 3, 0, 2.
  const QList<DirectoryEntry> dir = Directory({3, 1, 4, 2});
  // The column next differs from below only at the highest position, where it stops with kNoRow
  // instead of wrapping. Selection -1 still finds a start, but row 9, which has no directory
  // entry, gives kNoRow in all three columns.
  struct Case {
    const char* name;
    int selected, below, above, next;
  } cases[] = {
      {"lowest position", 1, 3, 2, 3},
      {"second position", 3, 0, 1, 0},
      {"third position", 0, 2, 3, 2},
      {"highest wraps down to the lowest; no next", 2, 1, 0, kNoRow},
      {"no selection: the lowest position", -1, 1, 1, 1},
      {"row without a button", 9, kNoRow, kNoRow, kNoRow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ButtonRowBelow(dir, c.selected, 4), c.below);
    EXPECT_EQ(ButtonRowAbove(dir, c.selected, 4), c.above);
    EXPECT_EQ(NextButtonRow(dir, c.selected, 4), c.next);
  }
}

// The last argument is the playlist's row count. Either side being empty is enough for kNoRow:
// here the directory has two entries but the playlist no rows, or the playlist has three rows but
// the directory no entries.
TEST(ButtonStepping, EmptyPlaylistOrDirectorySelectsNothing) {
  const QList<DirectoryEntry> dir = Directory({1, 2});
  EXPECT_EQ(ButtonRowBelow(dir, -1, 0), kNoRow);
  EXPECT_EQ(ButtonRowAbove(dir, 0, 0), kNoRow);
  EXPECT_EQ(NextButtonRow(dir, -1, 0), kNoRow);
  EXPECT_EQ(ButtonRowBelow({}, -1, 3), kNoRow);
  EXPECT_EQ(ButtonRowBelow({}, 1, 3), kNoRow);
  EXPECT_EQ(FirstButtonRow({}, 3), kNoRow);
  EXPECT_EQ(LastButtonRow(dir, 0), kNoRow);
}

// Equal positions are ordered by row. Positions {2, 1, 2} therefore run through rows 1, 0, 2, so
// from row 0 down is row 2 and up is row 1. Comparing positions alone would skip the second button
// of a pair.
TEST(ButtonStepping, SharedPositionsAreSteppedThroughNotStuck) {
  struct Case {
    const char* name;
    QList<qint32> positions;
    int selected, below, above;
  } cases[] = {
      {"from the first of a pair", {1, 2, 2, 3}, 1, 2, 0},
      {"from the second of a pair", {1, 2, 2, 3}, 2, 3, 1},
      {"pair listed out of row order", {2, 1, 2}, 0, 2, 1},
      {"pair at the top wraps", {1, 3, 3}, 2, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QList<DirectoryEntry> dir = Directory(c.positions);
    const int rows = int(c.positions.size());
    EXPECT_EQ(ButtonRowBelow(dir, c.selected, rows), c.below);
    EXPECT_EQ(ButtonRowAbove(dir, c.selected, rows), c.above);
  }
}

// Positions {4, 1, 4, 1, 2} give the round 0, 2, 1, 3, 4 and back to 0. Position 0 takes part in
// stepping like any other.
TEST(ButtonStepping, AFullRoundVisitsEverySongOnceEitherWay) {
  const QList<QList<qint32>> layouts = {
      {5, 5, 5}, {4, 1, 4, 1, 2}, {1, 2, 30}, {7}, {2, 2, 1, 1, 3, 3, 0},
  };
  for (const QList<qint32>& positions : layouts) {
    SCOPED_TRACE(::testing::PrintToString(positions.size()));
    const QList<DirectoryEntry> dir = Directory(positions);
    const int rows = int(positions.size());
    // Holds one entry more than there are rows, because the round ends with the starting row
    // again.
    QList<int> down{0};
    for (int i = 0; i < rows; ++i) down << ButtonRowBelow(dir, down.last(), rows);
    EXPECT_EQ(down.last(), 0) << "a full round down comes back";
    // The closing 0 is left out before counting, as it repeats the start. As many distinct rows as
    // steps means that no step came back early.
    EXPECT_EQ(QSet<int>(down.begin(), down.end() - 1).size(), rows) << "no song visited twice";
    // Up retraces down's path backwards.
    for (int i = rows; i > 0; --i) EXPECT_EQ(ButtonRowAbove(dir, down.at(i), rows), down.at(i - 1));
  }
}

TEST(ButtonStepping, LocatesTheSelectedRowInADirectoryOutOfRestingOrder) {
  QList<DirectoryEntry> dir = Directory({3, 1, 4, 2});
  // Afterwards an entry's index no longer matches its row or button number, so the steps below
  // come out right only if entries are found by the row stored in them.
  std::reverse(dir.begin(), dir.end());
  EXPECT_EQ(ButtonRowBelow(dir, 1, 4), 3);
  EXPECT_EQ(ButtonRowAbove(dir, 1, 4), 2);
  EXPECT_EQ(NextButtonRow(dir, 0, 4), 2);
  // Row 2 belongs to button 3, hence 30. Its entry now sits at index 1, so a button number worked
  // out from the index would give 20.
  EXPECT_EQ(PageOfRow(dir, 2, [](qint32 button) { return button * 10; }), 30);
}

// First and last are the two ends of the order used for stepping, ties included: {4, 1, 1, 4} runs
// through rows 1, 2, 0, 3.
TEST(HomeAndEnd, LowestAndHighestPositions) {
  struct Case {
    const char* name;
    QList<qint32> positions;
    int first, last;
  } cases[] = {
      {"scattered", {5, 2, 9}, 1, 2},
      {"ties: the lowest row first, the highest row last", {4, 1, 1, 4}, 1, 3},
      {"one song", {12}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QList<DirectoryEntry> dir = Directory(c.positions);
    EXPECT_EQ(FirstButtonRow(dir, int(c.positions.size())), c.first);
    EXPECT_EQ(LastButtonRow(dir, int(c.positions.size())), c.last);
  }
}

// kNoPage covers both a button already on display and a row with no page to turn to. In the first
// case row 4 has position 5, which is on page 2 at four a page.
TEST(PageFollow, TurnsOnlyWhenTheButtonIsOnAnotherPage) {
  struct Case {
    const char* name;
    QList<qint32> positions;
    int row;
    qint32 displayed, expected;
  } cases[] = {
      {"next page", {1, 2, 3, 4, 5, 6, 7, 8}, 4, 1, 2},
      {"already on display", {1, 2, 3, 4, 5, 6, 7, 8}, 4, 2, kNoPage},
      {"back to page 1", {1, 2, 3, 4, 5, 6, 7, 8}, 0, 2, 1},
      {"over empty pages", {1, 2, 30}, 2, 1, 8},
      {"row without a button", {1, 2}, 5, 1, kNoPage},
      {"no selection", {1, 2}, -1, 1, kNoPage},
      {"button on no page", {0, 1}, 0, 1, kNoPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The directory and the page function must be built from the same positions, since the button
    // number taken from one is looked up in the other.
    EXPECT_EQ(PageToFollow(Directory(c.positions), c.row, c.displayed, Pages(c.positions, 4)), c.expected);
  }
}

TEST(PageFollow, StepAcrossAPageBoundary) {
  const QList<qint32> positions = {1, 2, 3, 4, 5, 6, 7, 8};
  const QList<DirectoryEntry> dir = Directory(positions);
  const int down = ButtonRowBelow(dir, 3, 8);  // position 4 -> 5
  EXPECT_EQ(down, 4);
  EXPECT_EQ(PageToFollow(dir, down, 1, Pages(positions, 4)), 2);
  // Stepping up can turn the page forward: the wrap goes from page 1 to the last position, which
  // is on page 2.
  const int up = ButtonRowAbove(dir, 0, 8);  // position 1 wraps to 8
  EXPECT_EQ(up, 7);
  EXPECT_EQ(PageToFollow(dir, up, 1, Pages(positions, 4)), 2);
}

// Unlike the row steps, page turns stop at both ends with kNoPage. From page 5 of 3, up gives 3
// and not 4.
TEST(PageKeys, TurnOnePageWithinThePages) {
  struct Case {
    qint32 displayed, count, above, below;
  } cases[] = {
      {1, 3, kNoPage, 2}, {2, 3, 1, 3}, {3, 3, 2, kNoPage}, {1, 1, kNoPage, kNoPage},
      {5, 3, 3, kNoPage},  // a page beyond the last comes back to the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "page " << c.displayed << " of " << c.count);
    EXPECT_EQ(PageAbove(c.displayed, c.count), c.above);
    EXPECT_EQ(PageBelow(c.displayed, c.count), c.below);
  }
}

// Page 2 holds positions 13 to 24. In {25, 24} only row 1 is on it, and in {12, 13} row 0 still
// belongs to page 1. Of two buttons sharing position 14, the lower row is chosen.
TEST(PageTimer, SelectsTheLowestPositionOnTheDisplayedPage) {
  // Twelve a page (4 rows x 3 columns).
  struct Case {
    const char* name;
    QList<qint32> positions;
    qint32 page;
    int expected;
  } cases[] = {
      {"page 2 of 1-30", {30, 1, 13, 14, 25}, 2, 2},
      {"page 1", {30, 1, 13, 14, 25}, 1, 1},
      {"buttons out of row order on the page", {20, 24, 15}, 2, 2},
      {"two buttons sharing the lowest position", {3, 14, 14}, 2, 1},
      {"no button on the page: row 0", {5, 26, 30}, 2, 0},
      {"last position of the page belongs to it, the next not", {25, 24}, 2, 1},
      {"last position of the page before does not", {12, 13}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FirstRowOnPage(Directory(c.positions), c.page, 4, 3, int(c.positions.size())), c.expected);
  }
  // Row 0 is the fallback only while the playlist has rows; with none the answer is kNoRow.
  EXPECT_EQ(FirstRowOnPage({}, 1, 4, 3, 0), kNoRow) << "empty playlist";
  EXPECT_EQ(FirstRowOnPage(Directory({1, 2}), 1, 0, 3, 2), 0) << "no grid: no page holds a button";
}

}  // namespace
