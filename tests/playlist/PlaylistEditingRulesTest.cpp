// The rules behind the playlist's clicks, sorting and song drags: the ending
// mode cycle, which press rates a song and which arms the looper, the rating
// from the pointer, the comparison of sort cells, finding rows again after a
// sort, and where a row stands after dragged rows have moved.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <algorithm>
#include <climits>
#include <vector>

#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistClicks.h"
#include "playlist/PlaylistRow.h"
#include "playlist/PlaylistSorting.h"
#include "playlist/SongDragDrop.h"

namespace {

using PlaylistClicks::CellAction;

// --- the End cell ------------------------------------------------------------------

TEST(PlaylistClicks, EndingModesStepThroughTheirCycle) {
  const struct {
    const char* before;
    bool stepped;
    const char* after;
    const char* marker;
  } cases[] = {
      {"On", true, "Off", ""},
      {"Off", true, "LoopGo", " "},
      {"LoopGo", true, "LoopStop", " "},
      {"LoopStop", true, "LoopPartialGo", " "},
      {"LoopPartialGo", true, "LoopPartialStop", " "},
      {"LoopPartialStop", true, "On", " "},
      // Letter case is not looked at; the new mode is written as the cycle has it.
      {"on", true, "Off", ""},
      {"LOOPPARTIALSTOP", true, "On", " "},
      // Anything else stays as it is, and the marker is not written.
      {"", false, "", ""},
      {"Stop", false, "Stop", ""},
      {" On", false, " On", ""},
  };
  for (const auto& c : cases) {
    const PlaylistClicks::EndingStep step = PlaylistClicks::StepEndingMode(QString::fromLatin1(c.before));
    EXPECT_EQ(step.stepped, c.stepped) << c.before;
    EXPECT_EQ(step.mode, QString::fromLatin1(c.after)) << c.before;
    if (c.stepped) {
      EXPECT_EQ(step.marker, QString::fromLatin1(c.marker)) << c.before;
    }
  }

  // Six clicks bring every mode back.
  for (const char* start : {"On", "Off", "LoopGo", "LoopStop", "LoopPartialGo", "LoopPartialStop"}) {
    QString mode = QString::fromLatin1(start);
    QStringList seen;
    for (int i = 0; i < 6; ++i) {
      mode = PlaylistClicks::StepEndingMode(mode).mode;
      seen << mode;
    }
    EXPECT_EQ(mode, QString::fromLatin1(start));
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), 6) << start;
  }
}

TEST(PlaylistClicks, WhichPressStepsRatesOrGoesToTheList) {
  using namespace PlaylistRow;
  const struct {
    int row, column;
    bool show;
    int playing;
    bool selected;
    CellAction action;
  } cases[] = {
      // The End cell steps any row, selected or not, during a show or not.
      {2, End, false, -2, false, CellAction::StepEnding},
      {2, End, true, 5, false, CellAction::StepEnding},
      // Without a show the Rating cell of a selected row rates it; of
      // another row the press only selects.
      {2, Rating, false, -2, true, CellAction::Rate},
      {2, Rating, false, 2, false, CellAction::PassOn},
      // During a show only the playing row is rated, selected or not.
      {4, Rating, true, 4, false, CellAction::Rate},
      {3, Rating, true, 4, true, CellAction::PassOn},
      // Every other cell goes on to the list.
      {2, Song, false, -2, true, CellAction::PassOn},
      {2, StopOnOff, true, 2, true, CellAction::PassOn},
      {2, FX, false, -2, false, CellAction::PassOn},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlaylistClicks::ForCell(c.row, c.column, c.show, c.playing, c.selected), c.action)
        << "row " << c.row << " column " << c.column;
}

TEST(PlaylistClicks, OnlyTheSongBeingPerformedArmsTheLooper) {
  const struct {
    int clicked;
    const char* mode;
    bool show;
    int playing;
    bool looping, externalMIDI, arms;
  } cases[] = {
      {3, "LoopGo", true, 3, false, false, true},
      {3, "LoopPartialStop", true, 3, false, false, true},
      // Another row's loop waits until that row plays.
      {1, "LoopGo", true, 3, false, false, false},
      // A mode that does not loop, a loop already running, no show, the MIDI
      // song player (which loops by itself): nothing to arm.
      {3, "On", true, 3, false, false, false},
      {3, "Off", true, 3, false, false, false},
      {3, "LoopStop", true, 3, true, false, false},
      {3, "LoopStop", false, 3, false, false, false},
      {3, "LoopStop", true, 3, false, true, false},
      {-2, "LoopGo", true, -2, false, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlaylistClicks::ArmsLooper(c.clicked, QString::fromLatin1(c.mode), c.show, c.playing, c.looping,
                                         c.externalMIDI),
              c.arms)
        << c.clicked << " " << c.mode;
  EXPECT_TRUE(PlaylistClicks::IsLoopMode(QStringLiteral("LoopGo")));
  EXPECT_FALSE(PlaylistClicks::IsLoopMode(QStringLiteral("Off")));
}

TEST(PlaylistClicks, BuiltInViewsAndNoLibraryRowKeepSettingsInTheDatabase) {
  for (int index : {-1, 0, 1, 2, 3}) EXPECT_TRUE(PlaylistClicks::StoresInSongDatabase(index)) << index;
  for (int index : {4, 5, 40}) EXPECT_FALSE(PlaylistClicks::StoresInSongDatabase(index)) << index;
}

TEST(PlaylistClicks, RatingFollowsThePointerAcrossTheCell) {
  const double w = 68;
  EXPECT_DOUBLE_EQ(PlaylistClicks::RatingAt(34, w), 3.0);  // the middle: three stars
  EXPECT_DOUBLE_EQ(PlaylistClicks::RatingAt(0, w), 0.375);  // the left edge: none
  // Where whole stars begin, as fractions of the width.
  const struct {
    double fraction;
    int stars;
  } edges[] = {{0.119, 1}, {0.310, 2}, {0.5, 3}, {0.690, 4}, {0.881, 5}};
  for (const auto& e : edges) {
    EXPECT_EQ(static_cast<int>(PlaylistClicks::RatingAt((e.fraction + 0.001) * w, w)), e.stars) << e.fraction;
    EXPECT_EQ(static_cast<int>(PlaylistClicks::RatingAt((e.fraction - 0.002) * w, w)), e.stars - 1) << e.fraction;
  }
  // Neither limited nor rounded: the pointer may leave the cell.
  EXPECT_GT(PlaylistClicks::RatingAt(3 * w, w), 5.625);
  EXPECT_LT(PlaylistClicks::RatingAt(-20, w), 0.0);
  // A cell without width gives no endless or undefined value.
  EXPECT_DOUBLE_EQ(PlaylistClicks::RatingAt(10, 0), 0.375);
}

// --- sorting -----------------------------------------------------------------------

TEST(PlaylistSorting, CellsCompareByLeadingNumberOrByTheirBytes) {
  const struct {
    const char* a;
    const char* b;
    int sign;        // -1, 0, 1 when only the sign is fixed
    int exact;       // the result itself, when `checkExact`
    bool checkExact;
  } cases[] = {
      // Text: every upper-case letter before every lower-case one, digits first.
      {"Zebra", "apple", -1, 0, false},
      {"apple", "Zebra", 1, 0, false},
      {"Song", "Song", 0, 0, true},
      {"Song", "Song 2", -1, 0, false},  // a prefix comes first
      {"", "A", -1, 0, false},
      // The bytes of the UTF-8 text, not the letters' order.
      {"\xc3\x84rger", "Zorn", 1, 0, false},
      // A number in row1 compares by numbers; a text in row1 by bytes.
      {"7 Seas", "Alpha", 0, 7, true},
      {"Alpha", "7 Seas", 1, 0, false},
      // Differences below 1 tie; only the leading number is read.
      {"2.9", "2.375", 0, 0, true},
      {"3:45", "3:10", 0, 0, true},
      {"12/5/2024", "3/1/2025", 0, 9, true},
      {"-2", "+3", 0, -5, true},
      {"10", "9.5", 0, 0, true},
      // A cell that reads as zero compares as text: "0" against "+3" is
      // positive, since "+" comes before "0".
      {"0", "+3", 1, 0, false},
      {"0", "5", -1, 0, false},
      // Numbers beyond the whole-number range are clamped, not overflowed.
      {"1e300", "1", 0, INT_MAX, true},
      {"-1e300", "1", 0, INT_MIN, true},
      {"1e999", "1e999", 0, 0, true},
  };
  for (const auto& c : cases) {
    const int r = PlaylistSorting::CompareCells(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
    if (c.checkExact)
      EXPECT_EQ(r, c.exact) << c.a << " / " << c.b;
    else
      EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
  }
}

TEST(PlaylistSorting, TheRowNumberHeadingShowsTheSavedOrder) {
  using PlaylistSorting::HeadingSort;
  EXPECT_EQ(PlaylistSorting::ForHeading(PlaylistRow::RowNumber, false), HeadingSort::SavedOrder);
  EXPECT_EQ(PlaylistSorting::ForHeading(PlaylistRow::RowNumber, true), HeadingSort::SavedOrder);
  EXPECT_EQ(PlaylistSorting::ForHeading(PlaylistRow::Song, false), HeadingSort::OwnSort);
  EXPECT_EQ(PlaylistSorting::ForHeading(PlaylistRow::Rating, false), HeadingSort::OwnSort);
  EXPECT_EQ(PlaylistSorting::ForHeading(PlaylistRow::Song, true), HeadingSort::ListSorts);
}

// A list whose column 0 holds the given texts, sorted with the playlist's comparison.
struct SortList {
  explicit SortList(const QStringList& cells) : list(nullptr, 2) {
    for (int i = 0; i < cells.size(); ++i) list.AddRow(QStringList{cells[i], QString::number(i)});
    list.CompareRows = [this](int r1, int r2, int column, int& result) {
      result = PlaylistSorting::CompareCells(list.Cell(r1, column), list.Cell(r2, column));
      return true;
    };
    list.SetSortedColumn(0);
  }
  QStringList Column(int column) const {
    QStringList out;
    for (int r = 0; r < list.RowCount(); ++r) out << list.Cell(r, column);
    return out;
  }
  platform::ListBox list;
};

TEST(PlaylistSorting, MixedCellsSortWithoutLosingOrRepeatingARow) {
  // Number-like and text cells mixed make the comparison inconsistent (the
  // choice is made on row1 alone); the sort must still only rearrange.
  const QStringList kinds = {"7 Seas", "Alpha", "0", "+3", "-2", "beta", "3:10", "", "12", "1e300", "Zed", "2.5"};
  QRandomGenerator random(20261218);
  for (int round = 0; round < 200; ++round) {
    QStringList cells;
    const int n = 1 + static_cast<int>(random.bounded(40));
    for (int i = 0; i < n; ++i) cells << kinds[static_cast<int>(random.bounded(kinds.size()))];
    SortList s(cells);
    s.list.SetColumnSortDirection(0, round % 2 ? platform::ListBox::SortDescending : platform::ListBox::SortAscending);
    s.list.Sort();
    QStringList ids = s.Column(1);
    std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    QStringList expected;
    for (int i = 0; i < n; ++i) expected << QString::number(i);
    ASSERT_EQ(ids, expected) << "round " << round;
    // Each row keeps its own cells.
    for (int r = 0; r < n; ++r) ASSERT_EQ(s.list.Cell(r, 0), cells[s.list.Cell(r, 1).toInt()]);
  }
}

TEST(PlaylistSorting, TitlesSortUpperCaseBeforeLowerCase) {
  SortList s({"banjo", "Zither", "accordion", "Cello", "Drums", "cello"});
  s.list.Sort();
  EXPECT_EQ(s.Column(0), (QStringList{"Cello", "Drums", "Zither", "accordion", "banjo", "cello"}));
  // Leading numbers compare as numbers, not as digits.
  SortList numbers({"10 Drums", "2 Flutes", "33", "4.5"});
  numbers.list.Sort();
  EXPECT_EQ(numbers.Column(0), (QStringList{"2 Flutes", "4.5", "10 Drums", "33"}));
}

TEST(PlaylistSorting, FollowedRowsAreFoundAfterASortAndTheirTagsKept) {
  SortList s({"d", "b", "e", "a", "c"});
  s.list.SetRowTag(1, QStringLiteral("own tag"));
  // Row 1 ("b") twice, row 4 ("c"), and entries that are no row.
  const std::vector<int> after =
      PlaylistSorting::FollowRows(s.list, {1, 4, -2, 1, 9}, [&] { s.list.Sort(); });
  EXPECT_EQ(s.Column(0), (QStringList{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(after, (std::vector<int>{1, 2, -2, 1, 9}));
  EXPECT_EQ(s.list.RowTag(1).toString(), QStringLiteral("own tag"));
  for (int r : {0, 2, 3, 4}) EXPECT_FALSE(s.list.RowTag(r).isValid()) << r;

  // A followed row that goes away is reported as gone.
  const std::vector<int> gone = PlaylistSorting::FollowRows(s.list, {3, 0}, [&] { s.list.RemoveRow(3); });
  EXPECT_EQ(gone, (std::vector<int>{-1, 0}));
}

// --- song drags --------------------------------------------------------------------

TEST(SongDragDrop, ThePlayingRowFollowsOneDraggedRow) {
  // The playing row 3 of ten rows; one row dragged to a new position.
  const struct {
    int dragged, position, playing, after;
  } cases[] = {
      {5, 1, 3, 4},  // from below to above it
      {1, 4, 3, 2},  // from above to below it
      {3, 6, 3, 6},  // the playing row itself
      {7, 8, 3, 3},  // both below it
      {0, 2, 3, 3},  // both above it
      {5, 3, 3, 4},  // lands on its place: it moves down
      {1, 3, 3, 2},  // from above to its place: it moves up
      {3, 50, 3, 9}, // beyond the end: the last place
  };
  for (const auto& c : cases)
    EXPECT_EQ(SongDragDrop::IndexAfterMove(c.playing, {c.dragged}, c.position, 10), c.after)
        << c.dragged << " to " << c.position;
  // No row to follow stays as it is.
  EXPECT_EQ(SongDragDrop::IndexAfterMove(-2, {1}, 4, 10), -2);
}

TEST(SongDragDrop, EveryRowStandsWhereTheListPutsItAfterAMultipleRowDrag) {
  // The list's reorder: the selected rows taken out and put back together,
  // in their order, the first at the new position. Every row's new index
  // must be what that move gives, for many selections and positions.
  QRandomGenerator random(4242);
  for (int round = 0; round < 500; ++round) {
    const int n = 1 + static_cast<int>(random.bounded(12));
    std::vector<int> moved;
    for (int r = 0; r < n; ++r)
      if (random.bounded(3) == 0) moved.push_back(r);
    if (moved.empty()) moved.push_back(static_cast<int>(random.bounded(n)));
    const int position = static_cast<int>(random.bounded(n + 2)) - 1;

    std::vector<int> rest, block;
    for (int r = 0; r < n; ++r) (std::find(moved.begin(), moved.end(), r) != moved.end() ? block : rest).push_back(r);
    const int at = std::clamp(position, 0, static_cast<int>(rest.size()));
    std::vector<int> order(rest.begin(), rest.begin() + at);
    order.insert(order.end(), block.begin(), block.end());
    order.insert(order.end(), rest.begin() + at, rest.end());

    std::vector<int> shuffled = moved;  // the selection in any order
    std::reverse(shuffled.begin(), shuffled.end());
    shuffled.push_back(moved.front());  // and a repeat
    for (int r = 0; r < n; ++r) {
      const int expected = static_cast<int>(std::find(order.begin(), order.end(), r) - order.begin());
      ASSERT_EQ(SongDragDrop::IndexAfterMove(r, shuffled, position, n), expected)
          << "round " << round << " row " << r << " position " << position;
    }
  }
}

TEST(SongDragDrop, TheNoteStandsOnThePointerCentredOverIt) {
  EXPECT_EQ(SongDragDrop::DragImageTopLeft(QPoint(100, 200), QSize(34, 37)), QPoint(83, 163));
  EXPECT_EQ(SongDragDrop::DragImageTopLeft(QPoint(100, 200), QSize(35, 10)), QPoint(83, 190));
}

}  // namespace
