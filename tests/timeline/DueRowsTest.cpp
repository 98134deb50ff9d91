// When timed rows are due and how far each list steps for a position.
#include <gtest/gtest.h>

#include <vector>

#include "timeline/DueRows.h"

using namespace timeline;

TEST(DueRowsTest, OneRowStepMovesAtMostOneRowWhenTheNextIsDue) {
  const std::vector<double> times{1.0, 2.0, 2.0, 5.0};
  const struct {
    int selected;
    double position;
    std::optional<int> expected;
  } cases[] = {
      {-1, 0.9994, std::nullopt},  // just before the margin
      {-1, 0.9995, 0},             // exactly at time - 0.0005
      {-1, 1.0, 0},
      {0, 2.0, 1},                 // two rows at one time: the first ...
      {1, 2.0, 2},                 // ... and the second on the next tick
      {0, 9.0, 1},                 // a jump forward still moves one row
      {3, 9.0, std::nullopt},      // the last row: nothing moves
      {2, 1.0, std::nullopt},      // a seek backwards moves nothing back
  };
  for (const auto& c : cases)
    EXPECT_EQ(OneRowStep(times, c.selected, c.position), c.expected) << c.selected << " at " << c.position;
  EXPECT_EQ(OneRowStep({}, -1, 100.0), std::nullopt);
  // The placing margin is twice the loop's.
  EXPECT_EQ(OneRowStep(times, -1, 0.9992, PlaceMargin), 0);
}

TEST(DueRowsTest, AWalkGoesToTheLastDueRowForwardsAndBackwards) {
  const std::vector<double> times{0.0, 4.0, 8.0, 3.0};  // the last row out of order
  const struct {
    double position;
    int walk;     // a performance: stops at the first row not due
    int lastDue;  // stopped: the highest due row of the whole list
  } cases[] = {
      {-1.0, -1, -1},
      {0.0, 0, 0},
      {3.5, 0, 3},
      {4.0, 1, 3},
      {8.0, 3, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DueWalk(times, c.position), c.walk) << c.position;
    EXPECT_EQ(LastDueRow(times, c.position), c.lastDue) << c.position;
  }
}

TEST(DueRowsTest, AStartedSongPlacesItsListsStrictlyBeforeThePosition) {
  const std::vector<double> times{0.0, 2.0, 2.0, 5.0};
  EXPECT_EQ(LastRowBefore(times, 0.0), -1);  // a row at the position waits for the loop
  EXPECT_EQ(LastRowBefore(times, 2.0), 0);
  EXPECT_EQ(LastRowBefore(times, 2.1), 2);
  EXPECT_EQ(LastRowBefore(times, 60.0), 3);
}

TEST(DueRowsTest, PlacingBeforePlayTakesTheFirstRowOfTheDueGroup) {
  const std::vector<double> times{1.0, 2.0, 2.0, 2.0, 5.0, 3.0};
  const std::vector<QString> texts{"1", "2", "2.0", "2", "5", "3"};
  // The whole list scanned: the out-of-order 3 s row wins.
  EXPECT_EQ(PlacedRow(times, texts, 3.0, false), 5);
  // The scan that stops at the first later row.
  EXPECT_EQ(PlacedRow(times, texts, 3.0, true), 1);
  // Texts are compared, not values: "2.0" is its own group.
  EXPECT_EQ(PlacedRow(times, {"1", "2.0", "2", "2", "5", "3"}, 2.5, true), 2);
  EXPECT_EQ(PlacedRow(times, texts, 0.5, false), -1);
}

TEST(DueRowsTest, TheLoopWakesForTheRowAfterTheSelection) {
  const std::vector<double> times{1.0, 2.5};
  EXPECT_EQ(NextCueTime(times, -1), 1.0);
  EXPECT_EQ(NextCueTime(times, 0), 2.5);
  EXPECT_EQ(NextCueTime(times, 1), std::nullopt);
}

