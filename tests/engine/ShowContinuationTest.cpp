// Where a stopped Continue chain waits: the next song that can be played.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ShowContinuation.h"

namespace {

TEST(ShowContinuation, TheNextPlayableRowAfterTheOneThatFailed) {
  struct Case {
    const char* name;
    std::vector<bool> playable;  // per row
    int failed;
    // Row expected back, or -1 when none can be chosen.
    int expected;
    std::vector<int> asked;  // the rows looked at, in order
  };
  const Case cases[] = {
      {"the row after it", {true, false, true, true}, 1, 2, {2}},
      {"past another one that cannot play", {true, false, false, true}, 1, 3, {2, 3}},
      {"past the last row to row 0", {true, true, false}, 2, 0, {0}},
      {"round to a row before it", {false, true, false, false}, 2, 1, {3, 0, 1}},
      {"the failed row is never chosen", {false, true, false}, 1, -1, {2, 0}},
      {"a playlist of one song", {true}, 0, -1, {}},
      {"no row", {}, 0, -1, {}},
      {"a row outside the playlist", {true, true}, 2, -1, {}},
      {"no row selected", {true, true}, -1, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> asked;
    const int row = ShowContinuation::NextPlayableRow(c.failed, static_cast<int>(c.playable.size()), [&](int r) {
      asked.push_back(r);
      // at() throws on a row outside the playlist, so a search that failed to wrap would fail the
      // test instead of reading past the end.
      return c.playable.at(static_cast<size_t>(r));
    });
    EXPECT_EQ(row, c.expected);
    // Holds the search to its order and to stopping at the first hit: with row 2 of four failed
    // and only row 1 playable, it asks 3, 0, 1 and never row 2 again.
    EXPECT_EQ(asked, c.asked);
  }
  // Row 0 of 3 is a valid start, so the -1 here comes from the null callback alone.
  EXPECT_EQ(ShowContinuation::NextPlayableRow(0, 3, nullptr), -1);
}

}  // namespace
