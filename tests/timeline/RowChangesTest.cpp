// The steps a view takes to follow an ordered store by keys: each case
// applies them to the old keys and must end with the new ones, in as few
// steps as the edit needs.
#include <gtest/gtest.h>

#include <vector>

#include "timeline/RowChanges.h"

using timeline::RowChange;
using timeline::RowChangesBetween;

namespace {

using Keys = std::vector<quint64>;

// The old keys with the steps applied; an inserted entry takes the key the
// new keys have at its place.
Keys Apply(Keys keys, const std::vector<RowChange>& steps, const Keys& after) {
  for (const RowChange& step : steps) {
    if (step.kind == RowChange::Kind::Remove) {
      keys.erase(keys.begin() + step.first, keys.begin() + step.first + step.count);
    } else {
      for (int k = 0; k < step.count; ++k) keys.insert(keys.begin() + step.first + k, after[step.first + k]);
    }
  }
  return keys;
}

struct Case {
  const char* name;
  Keys before, after;
  size_t steps;  // how many steps the edit takes
};

TEST(RowChanges, StepsTurnTheOldKeysIntoTheNewOnes) {
  const Case cases[] = {
      {"nothing changed", {1, 2, 3}, {1, 2, 3}, 0},
      {"both empty", {}, {}, 0},
      {"first rows", {}, {1, 2, 3}, 1},
      {"all gone", {1, 2, 3}, {}, 1},
      {"one added in the middle", {1, 2, 4, 5}, {1, 2, 3, 4, 5}, 1},
      {"one added at the top", {2, 3}, {1, 2, 3}, 1},
      {"one added at the end", {1, 2}, {1, 2, 3}, 1},
      {"one removed", {1, 2, 3, 4}, {1, 3, 4}, 1},
      {"a run removed", {1, 2, 3, 4, 5}, {1, 5}, 1},
      {"scattered removals", {1, 2, 3, 4, 5, 6}, {1, 3, 5}, 3},
      {"scattered pastes", {1, 3, 5}, {1, 2, 3, 4, 5, 6}, 3},
      {"an add that replaced a neighbour", {1, 2, 3, 4}, {1, 2, 9, 4}, 2},
      {"a row moved down (re-timed)", {1, 2, 3, 4, 5}, {1, 3, 4, 2, 5}, 2},
      {"a row moved up", {1, 2, 3, 4, 5}, {1, 4, 2, 3, 5}, 2},
      {"two swapped", {1, 2}, {2, 1}, 2},
      {"a new document", {1, 2, 3}, {7, 8}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<RowChange> steps = RowChangesBetween(c.before, c.after);
    EXPECT_EQ(Apply(c.before, steps, c.after), c.after);
    EXPECT_EQ(steps.size(), c.steps);
  }
}

TEST(RowChanges, OneAddAmongManyIsOneInsertOfOneRow) {
  Keys before, after;
  for (quint64 k = 1; k <= 50000; ++k) before.push_back(k * 2);
  after = before;
  after.insert(after.begin() + 31234, 7);
  const std::vector<RowChange> steps = RowChangesBetween(before, after);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0], (RowChange{RowChange::Kind::Insert, 31234, 1}));
}

}  // namespace
