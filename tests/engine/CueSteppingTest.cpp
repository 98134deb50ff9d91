// The show loop's cue lists: their time cells, read as the due rules need them.
#include <gtest/gtest.h>

#include "engine/CueStepping.h"

using namespace CueStepping;

TEST(CueSteppingTest, TimeCellsReadTheirLeadingNumber) {
  EXPECT_EQ(CueTime("12.5"), 12.5);
  EXPECT_EQ(CueTime("3.25s"), 3.25);
  EXPECT_EQ(CueTime("Intro"), 0.0);  // due at once
  EXPECT_EQ(CueTime(""), 0.0);
}
