/*
 * Checks how numbers become text and are read back. Str writes the shortest digits that give the
 * same double again, without an exponent; Val reads the number a text begins with; ValInt and
 * ToInt32 cut the fraction off and hold the result within 32 bits. Tables fix the edge cases, and
 * a seeded random run checks that Val undoes Str. That holds for finite values only, since Str
 * writes NaN and the infinities as 0.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

#include "platform/NumberText.h"

namespace {

using platform::Str;
using platform::Val;
using platform::ValInt;

// The literal 9007199254740993 is 2^53 + 1, which no double can hold: it is already one less
// before Str sees it. Negative zero loses its sign.
TEST(NumberTextTest, StrIsShortestWithoutExponent) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1, "1"},
      {12.5, "12.5"},
      {62.034, "62.034"},
      {-0.5, "-0.5"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e-7, "0.0000001"},
      {1e21, "1000000000000000000000"},
      {-0.0, "0"},
      {0.0, "0"},
      {9007199254740993.0, "9007199254740992"},
      {123456789012345678.0, "123456789012345680"},
      {-2147483648.0, "-2147483648"},
      {100, "100"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
      {std::numeric_limits<double>::infinity(), "0"},
      {-std::numeric_limits<double>::infinity(), "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.value), c.text) << c.text;
  EXPECT_EQ(Str(qint64{-3}), "-3");
  EXPECT_EQ(Str(std::numeric_limits<qint64>::min()), "-9223372036854775808");
  EXPECT_EQ(Str(42), "42");
}

TEST(NumberTextTest, StrReadsBackExactly) {
  std::mt19937_64 random(12345);
  std::vector<double> values = {DBL_MAX, -DBL_MAX, DBL_MIN, std::numeric_limits<double>::denorm_min(), 1.0 / 3,
                                2.0 / 3 * 1e15, 5e-324, 0.000123, 1e300};
  for (int i = 0; i < 2000; ++i) {
    const double mantissa = std::uniform_real_distribution<double>(-1, 1)(random);
    const int exponent = std::uniform_int_distribution<int>(-30, 30)(random);
    // The exponent runs from -90 to 90 in steps of 3, so the values reach from tiny fractions to
    // about 1e27.
    values.push_back(std::ldexp(mantissa, exponent * 3));
  }
  for (double v : values) {
    const QString text = Str(v);
    EXPECT_FALSE(text.contains('e') || text.contains('E')) << text.toStdString();
    EXPECT_EQ(Val(text), v) << text.toStdString();
  }
}

// An exponent counts only when digits follow: "1e+" gives 1. A zero mantissa stays 0 whatever the
// exponent, while 1e400 overflows to infinity.
TEST(NumberTextTest, ValReadsTheLeadingNumber) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12abc", 12},  {" -3.5x", -3.5}, {"abc", 0},       {"", 0},           {".5", 0.5},      {"1e3", 1000},
      {"1e", 1},      {"1e+", 1},       {"1e-2", 0.01},   {"1.5E2", 150},    {"+4", 4},        {"-", 0},
      {".", 0},       {"-.", 0},        {"5.", 5},        {"\t7", 7},        {"  12 34", 12},  {"0x10", 0},
      {"1,5", 1},     {"00012", 12},    {"--1", 0},       {"+-1", 0},        {"e5", 0},        {"1e0000000000000005", 1e5},
      {"1e400", inf}, {"-1e400", -inf}, {"1e-400", 0},    {"0.0000e999", 0}, {"62.034", 62.034},
      {"0.30000000000000004", 0.1 + 0.2},
      {"1000000000000000000000", 1e21},
  };
  for (const auto& c : cases) EXPECT_EQ(Val(c.text), c.value) << '"' << c.text << '"';
  // Digits of other scripts are no number here; the text is read in the C locale.
  EXPECT_EQ(Val(QString::fromUtf8("١٢")), 0);
  // The no-break space ends the number; it is not taken as a thousands separator.
  EXPECT_EQ(Val(QStringLiteral("1\u00A0000")), 1);
}

// The lower bound is written as -2147483647 - 1 because 2147483648 does not fit an int before the
// minus applies.
TEST(NumberTextTest, ValIntTruncatesAndClamps) {
  const struct {
    const char* text;
    qint32 value;
  } cases[] = {
      {"12.9", 12},
      {"-12.9", -12},
      {"-3", -3},
      {"abc", 0},
      {"", 0},
      {"0.99", 0},
      {"-0.99", 0},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-2147483649", -2147483647 - 1},
      {"3e9", 2147483647},
      {"-3e9", -2147483647 - 1},
      {"1e400", 2147483647},
      {"255,128,0", 255},
  };
  for (const auto& c : cases) EXPECT_EQ(ValInt(c.text), c.value) << '"' << c.text << '"';
}

// Numbers already read and worked with (a volume times a level, a note plus
// a transposition) are made whole the same way, and no number is left out.
TEST(NumberTextTest, ToInt32TruncatesAndClampsEveryDouble) {
  // The last row is about 2.7e9 and so ends at the upper bound. Clamping has to come before the
  // conversion, since C++ leaves casting an out-of-range double undefined.
  constexpr double inf = std::numeric_limits<double>::infinity();
  const struct {
    double number;
    qint32 value;
  } cases[] = {
      {12.9, 12},
      {-12.9, -12},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {inf, 2147483647},
      {-inf, -2147483647 - 1},
      {1e19 + 60, 2147483647},
      {-1e50, -2147483647 - 1},
      {2147483647.9, 2147483647},
      {-2147483648.9, -2147483647 - 1},
      {127 * (2147483647 * 0.01), 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ToInt32(c.number), c.value) << c.number;
}

}  // namespace
