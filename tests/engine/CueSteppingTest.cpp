// The show loop's cue lists: their time cells, read as the due rules need them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/CueStepping.h"

using namespace CueStepping;

TEST(CueSteppingTest, TimeCellsReadTheirLeadingNumber) {
  EXPECT_EQ(CueTime("12.5"), 12.5);
  EXPECT_EQ(CueTime("3.25s"), 3.25);
  EXPECT_EQ(CueTime("Intro"), 0.0);  // due at once
  EXPECT_EQ(CueTime(""), 0.0);
}

TEST(CueSteppingTest, WakeComesAtTheNextCuesOwnTimeToTheMicrosecond) {
  struct Case {
    const char* what;
    double next, position, rate;
    int periodMs;
    qint64 expected;
  } cases[] = {
      {"2.4 ms ahead: at 2.4 ms, not at a whole millisecond", 10.0024, 10.0, 1.0, 5, 2400},
      {"just over a millisecond ahead", 10.00151, 10.0, 1.0, 5, 1510},
      {"due within the margin: the next pass at once", 10.0004, 10.0, 1.0, 5, 0},
      {"already past: the next pass at once", 9.99, 10.0, 1.0, 5, 0},
      {"in the loop's last millisecond: its own wake, as the tick may come late", 10.0049, 10.0, 1.0, 5, 4900},
      {"after the next tick: still asked for, in case that tick comes late", 10.006, 10.0, 1.0, 5, 6000},
      {"the tick after next comes first", 10.0101, 10.0, 1.0, 5, -1},
      {"at double speed the song gets there in half the time", 10.0060, 10.0, 2.0, 5, 3000},
      {"at half speed twice the time", 10.0022, 10.0, 0.5, 5, 4400},
      {"no next cue", HUGE_VAL, 10.0, 1.0, 5, -1},
      {"stopped", 10.001, 10.0, 0.0, 5, -1},
      {"a scrub rate the loop does not follow", 10.001, 10.0, 8.0, 5, -1},
      {"a song not playing at a number", 10.001, 10.0, std::nan(""), 5, -1},
  };
  for (const Case& c : cases) {
    // Within a microsecond: the times are sums of binary fractions.
    EXPECT_NEAR(double(CueWakeDelayMicroseconds(c.next, c.position, c.rate, c.periodMs)), double(c.expected), 1.0)
        << c.what;
  }
}

// Before the output has taken a start's first block, when the song will be
// heard is a guess (the output may start later than it says): the loop looks
// again every millisecond, so that a cue at 0 s goes out within one of its sound.
TEST(CueSteppingTest, BeforeTheFirstBlockIsTakenTheLoopLooksEveryMillisecond) {
  struct Case {
    const char* what;
    double next, position;
    qint64 heard, unheard;
  } cases[] = {
      {"a cue at 0 s, the guess 30 ms before it", 0.0, -0.030, 30000, 1000},
      {"a cue at 0 s, the guess 5 ms before it", 0.0, -0.005, 5000, 1000},
      {"a cue half a millisecond away", 0.0, -0.0006, 600, 600},
      {"a cue due by the guess", 0.0, 0.0, 0, 0},
      {"a cue far after the next tick", 2.0, -0.030, -1, 1000},
      {"no next cue", HUGE_VAL, -0.030, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(double(CueWakeDelayMicroseconds(c.next, c.position, 1.0, 20, true)), double(c.heard), 1.0) << c.what;
    EXPECT_NEAR(double(CueWakeDelayMicroseconds(c.next, c.position, 1.0, 20, false)), double(c.unheard), 1.0) << c.what;
  }
}
