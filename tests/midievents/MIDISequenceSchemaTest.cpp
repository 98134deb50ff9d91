// The MIDI events editor's list: its traits are the timeline's defaults, and
// a placed library event fills its sub-event fields and colour.
#include "midievents/MIDISequenceSchema.h"

#include <gtest/gtest.h>

#include "tests/support/timeline/TestSchemas.h"
#include "timeline/TimelineRows.h"

TEST(MIDISequenceSchemaTest, TheListHasTheDefaultTraits) {
  EXPECT_TRUE(MIDISequenceSchema::Rows() == timeline::test::DefaultTraits());
}

TEST(MIDISequenceSchemaTest, APlacedLibraryEventFillsItsSubEventsAndColour) {
  // Six sub-events of five fields, then the colour.
  std::vector<QString> event;
  for (int i = 0; i < 30; ++i) event.push_back(QStringLiteral("f%1").arg(i));
  event.push_back(QStringLiteral("7"));
  timeline::TimelineRows rows(MIDISequenceSchema::Rows());
  ASSERT_TRUE(rows.Add(62.034, QStringLiteral("Patch"), event, false, false).added);
  const struct {
    int column;
    const char* text;
  } cells[] = {{0, "Patch"}, {1, "00:01:02:034"}, {2, "f0"}, {31, "f29"}, {32, "62.034"}, {33, "7"}, {34, "0"}};
  for (const auto& c : cells) EXPECT_EQ(rows.Cell(0, c.column), c.text) << "column " << c.column;
  EXPECT_EQ(rows.Marker(0).colour, 7);
}
