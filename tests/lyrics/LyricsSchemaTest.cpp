// The lyrics editor's list: its traits are the ones the timeline model's
// tests exercise (every add replaces, the follow walks to the last due line).
#include "lyrics/LyricsSchema.h"

#include <gtest/gtest.h>

#include "tests/support/timeline/TestSchemas.h"

TEST(LyricsSchemaTest, TheListHasTheReplacesAndWalksTraits) {
  EXPECT_TRUE(LyricsSchema::Rows() == timeline::test::ReplacesAndWalks());
}
