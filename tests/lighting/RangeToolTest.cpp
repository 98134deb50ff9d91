// The value-range tool's status rules and the values and labels it generates.
#include <gtest/gtest.h>

#include "lighting/RangeTool.h"
#include "tests/support/TestSupport.h"

using namespace RangeTool;

namespace {

TEST(RangeToolStatus, TheFirstRuleThatHoldsDecides) {
  const struct {
    const char *start, *end, *number;
    double highest;
    const QString& text;
  } cases[] = {
      {"", "255", "4", 255, AwaitingEntry},
      {"0", "", "4", 255, AwaitingEntry},
      {"0", "255", "", 255, AwaitingEntry},
      {"", "", "", 255, AwaitingEntry},
      {"0", "255", "4", 255, Ready},
      // An end below the start is too small a range for any count from 1.
      {"10", "5", "1", 255, RangeTooSmall},
      {"10", "5", "0", 255, RangeTooSmall},
      {"10", "10", "0", 255, Ready},
      // A count equal to the width of the range fits.
      {"10", "20", "11", 255, Ready},
      {"10", "20", "12", 255, RangeTooSmall},
      {"0", "255", "256", 255, Ready},
      // Past the device's highest value, also for a MIDI device.
      {"0", "256", "4", 255, RangeTooBig},
      {"0", "128", "4", 127, RangeTooBig},
      {"0", "127", "4", 127, Ready},
      // Rule 4 comes first: too many values and past the end reports the count.
      {"0", "256", "300", 255, RangeTooSmall},
      {"-1", "10", "4", 255, StartTooLow},
      {"0", "10", "0", 255, Ready},
      // Fractions count as read.
      {"0", "1.5", "2.6", 255, RangeTooSmall},
      {"0", "1.5", "2.5", 255, Ready},
      {"0", "255.5", "2", 255, RangeTooBig},
      {"-0.5", "10", "2", 255, StartTooLow},
      // Text without a leading number reads as 0.
      {"abc", "10", "x", 255, Ready},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " / " + c.end + " / " + c.number);
    const Status status = Evaluate(c.start, c.end, c.number, 0, c.highest);
    EXPECT_EQ(status.text, c.text);
    EXPECT_EQ(status.canGenerate, &c.text == &Ready);
  }
}

TEST(RangeToolGenerate, SpreadsTheValuesEvenlyAndLabelsThem) {
  const struct {
    const char* name;
    Request request;
    int top;
    QStringList values, labels;
  } cases[] = {
      {"running numbers", {"0", "255", "4", "Step ", false, false}, 255,
       {"0", "85", "170", "255"}, {"Step 1", "Step 2", "Step 3", "Step 4"}},
      {"from zero", {"0", "255", "4", "Step ", true, false}, 255,
       {"0", "85", "170", "255"}, {"Step 0", "Step 1", "Step 2", "Step 3"}},
      {"values as labels", {"0", "255", "4", "Step ", false, true}, 255,
       {"0", "85", "170", "255"}, {"Step 0", "Step 85", "Step 170", "Step 255"}},
      // 3.33 and 6.67 go to the nearest whole numbers.
      {"rounded", {"0", "10", "4", "", false, false}, 255, {"0", "3", "7", "10"}, {"1", "2", "3", "4"}},
      // Exactly half way goes away from zero: 127.5 -> 128.
      {"half", {"0", "255", "3", "", false, false}, 255, {"0", "128", "255"}, {"1", "2", "3"}},
      {"one value", {"40", "90", "1", "At ", false, false}, 255, {"40"}, {"At 1"}},
      {"one value from zero", {"40", "90", "1", "At ", true, false}, 255, {"40"}, {"At 0"}},
      {"every value", {"5", "8", "4", "", false, false}, 255, {"5", "6", "7", "8"}, {"1", "2", "3", "4"}},
      {"none", {"0", "10", "0", "", false, false}, 255, {}, {}},
      {"descending", {"10", "4", "3", "", false, false}, 255, {"10", "7", "4"}, {"1", "2", "3"}},
      // Values past the list are skipped and leave a gap in the numbering.
      {"past the list", {"0", "255", "4", "S", false, false}, 127, {"0", "85"}, {"S1", "S2"}},
      {"below zero", {"-10", "10", "3", "S", false, false}, 255, {"0", "10"}, {"S2", "S3"}},
      // Fields are made whole with the fraction dropped.
      {"fractions", {"0.9", "10.9", "2.9", "", false, false}, 255, {"0", "10"}, {"1", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Generated out = Generate(c.request, c.top);
    EXPECT_EQ(out.values, c.values);
    EXPECT_EQ(out.labels, c.labels);
  }
}

}  // namespace
