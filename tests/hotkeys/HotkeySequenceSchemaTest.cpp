// The hotkey events editor's list: its traits are the ones the timeline
// model's tests exercise, and a placed hotkey fills the cells its file keeps.
#include "hotkeys/HotkeySequenceSchema.h"

#include <gtest/gtest.h>

#include "tests/support/timeline/TestSchemas.h"
#include "timeline/TimelineRows.h"

TEST(HotkeySequenceSchemaTest, TheListHasTheFineTolerancesTraits) {
  EXPECT_TRUE(HotkeySequenceSchema::Rows() == timeline::test::FineTolerances());
}

TEST(HotkeySequenceSchemaTest, APlacedHotkeyFillsItsRowAsTheFileLineReads) {
  timeline::TimelineRows rows(HotkeySequenceSchema::Rows());
  const std::vector<QString> saved{"Slides", "Main window", "cmd-K", "Yes", "4"};
  rows.Add(-1.0, QStringLiteral("Next slide"), saved, false, false);  // a negative time is taken as 0
  EXPECT_EQ(rows.RowText(0), "Next slide\t00:00:00:000\t0\tSlides\tcmd-K\tYes\tMain window\t4\t0");
}
