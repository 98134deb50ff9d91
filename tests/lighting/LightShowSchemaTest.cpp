// The light-show editor's list: its traits are the ones the timeline model's
// tests exercise, and a placed scene fills its channels' values and speeds.
#include "lighting/LightShowSchema.h"

#include <gtest/gtest.h>

#include "lighting/LightEventRow.h"
#include "tests/support/timeline/TestSchemas.h"
#include "timeline/TimelineRows.h"

TEST(LightShowSchemaTest, TheListHasTheStopLeavesListTraits) {
  EXPECT_TRUE(LightShowSchema::Rows() == timeline::test::StopLeavesList());
}

TEST(LightShowSchemaTest, APlacedSceneFillsItsChannelsWhereTheFileKeepsThem) {
  // 32 channel values, 32 fade speeds, the colour.
  std::vector<QString> scene;
  for (int i = 0; i < 65; ++i) scene.push_back(QString::number(i));
  timeline::TimelineRows rows(LightShowSchema::Rows());
  ASSERT_TRUE(rows.Add(1.5, QStringLiteral("Blue"), scene, false, false).added);
  const struct {
    int column;
    const char* text;
  } cells[] = {
      {LightEventRow::FirstValueField, "0"},                             // channel 1's value
      {LightEventRow::FirstValueField + 31, "31"},                       // channel 32's value
      {34, "1.5"},                                                       // the seconds
      {LightEventRow::FirstSpeedField, "32"},                            // channel 1's fade speed
      {67, "64"},                                                        // the colour
      {LightEventRow::MarkerIdField, "0"},
  };
  for (const auto& c : cells) EXPECT_EQ(rows.Cell(0, c.column), c.text) << "column " << c.column;
}
