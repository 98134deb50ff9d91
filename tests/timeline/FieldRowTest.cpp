// The reads every timed row of the editors' sequences shares: a field by
// number, the name and time code, the seconds and the marker colour.
#include "timeline/FieldRow.h"

#include <gtest/gtest.h>

namespace {

// Seconds in field 2, colour in field 3, as a row kind lays them out.
class Row : public timeline::FieldRow<2, 3> {
 public:
  explicit Row(QStringList fields) : FieldRow(std::move(fields)) {}
};

TEST(FieldRow, FieldsReadAsTheRowHoldsThemAndEmptyOutsideIt) {
  const Row row({"Intro", "00:00:01:500", "1.5", "4"});
  EXPECT_EQ(row.Name(), "Intro");
  EXPECT_EQ(row.TimeCode(), "00:00:01:500");
  EXPECT_EQ(row.Field(3), "4");
  EXPECT_EQ(row.Field(4), "");
  EXPECT_EQ(row.Field(-1), "");
  EXPECT_EQ(Row({}).Name(), "");
}

TEST(FieldRow, SecondsAndColourAreTheNumbersTheirFieldsStartWith) {
  const struct {
    const char* seconds;
    const char* colour;
    double secondsRead;
    int colourRead;
  } cases[] = {
      {"1.5", "4", 1.5, 4},     {"", "", 0, 0},         {"2x", "15", 2, 15},
      {"abc", "16", 0, 0},      {"-3", "-1", -3, 0},    {" 7", "0", 7, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.seconds) + " / " + c.colour);
    const Row row({"E", "", c.seconds, c.colour});
    EXPECT_EQ(row.Seconds(), c.secondsRead);
    EXPECT_EQ(row.Color(), c.colourRead);
  }
  // A row too short for its colour field reads colour 0.
  EXPECT_EQ(Row({"E", "", "1"}).Color(), 0);
}

TEST(FieldRow, RowsAreEqualWhenTheirFieldsAre) {
  EXPECT_EQ(Row({"A", "1"}), Row({"A", "1"}));
  EXPECT_FALSE(Row({"A", "1"}) == Row({"A", "1", ""}));
}

}  // namespace
