/*
 * Checks the text helpers for time codes, menu ampersands, SQL quotes, track names, delimited
 * lists and file names, along with one integer maximum. Nearly every test is a table of inputs and
 * expected results, walked with EXPECT checks so that one bad row doesn't hide the rest. Routines
 * that turn one string into another share CheckTextTable; the others loop over their own rows. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/util/TextRoutines.h"

using namespace GlobalMethods;

namespace {

struct TimeCase {
  double seconds;
  const char* expected;
};

// Both strings are UTF-8, which lets a row hold accented letters or raw byte escapes.
struct TextCase {
  const char* input;
  const char* expected;
};

// Takes any callable that accepts a QString, and the braced rows go straight into the call. The
// raw input is added to a failure to tell which row broke.
template <typename Routine>
void CheckTextTable(Routine routine, std::initializer_list<TextCase> cases) {
  for (const TextCase& c : cases) {
    EXPECT_EQ(routine(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << "input: " << c.input;
  }
}

}  // namespace

TEST(TimeCode, WritesTheDocumentedTimes) {
  const TimeCase cases[] = {
      {0, "00:00:00:000"},         {0.05, "00:00:00:050"},          {1.5, "00:00:01:500"},
      {59.9995, "00:00:59:999"},   {59.9996, "00:00:59:999"},       {3599.9996, "00:59:59:999"},
      {3600, "01:00:00:000"},      {12345.678, "03:25:45:678"},     {359999.9999, "99:59:59:999"},
      {360000, "0100:00:00:000"},  {-5, "00:00:00:000"},
  };
  for (const TimeCase& c : cases) EXPECT_EQ(TimeCode(c.seconds), QString::fromLatin1(c.expected)) << c.seconds;
}

TEST(TimeCode, RoundsHalvesAwayAndNeverCarriesTheMilliseconds) {
  // 0.0625 and 0.9375 are exact in binary, so they are true ties. 62.5 tells the rounding modes
  // apart: away from zero gives 63, to even would give 62.
  const TimeCase cases[] = {
      {0.0625, "00:00:00:063"},       // exactly 62.5 ms
      {0.9375, "00:00:00:938"},       // exactly 937.5 ms
      {0.9994, "00:00:00:999"},
      {0.9999, "00:00:00:999"},       // 999.9 rounds to 1000, capped
      {0.001, "00:00:00:001"},
      {0.0004, "00:00:00:000"},
      {61.007, "00:01:01:007"},
      {std::nextafter(3600.0, 0.0), "00:59:59:999"},  // just below the hour stays in it
      {86399.5, "23:59:59:500"},
      {3600000, "01000:00:00:000"},   // the extra "0" stays for any hours of three or more digits
  };
  for (const TimeCase& c : cases) EXPECT_EQ(TimeCode(c.seconds), QString::fromLatin1(c.expected)) << c.seconds;
}

TEST(TimeCode, TimesOutsideTheCountableRangeAreClamped) {
  // Infinity and huge values end at the last millisecond below 2^31 seconds, which is 596523
  // hours, 14 minutes and 7.999 seconds. Negative values and NaN give zero; NaN needs its own
  // thought because every ordered comparison with it is false.
  const double inf = std::numeric_limits<double>::infinity();
  const TimeCase cases[] = {
      {2147483647.0, "0596523:14:07:000"},     // the last whole second that can be counted
      {2147483648.0, "0596523:14:07:999"},     // 2^31 s: the last moment before it
      {1e300, "0596523:14:07:999"},
      {inf, "0596523:14:07:999"},
      {-inf, "00:00:00:000"},
      {-0.0, "00:00:00:000"},
      {std::numeric_limits<double>::quiet_NaN(), "00:00:00:000"},
  };
  for (const TimeCase& c : cases) EXPECT_EQ(TimeCode(c.seconds), QString::fromLatin1(c.expected)) << c.seconds;
}

// Minutes are never carried into hours, so 6000.2 seconds reads 100:00. Seconds are rounded within
// their minute and stop at 59: 119.7 gives 1:59, not 2:00.
TEST(AbridgedTimeCode, WritesTheDocumentedTimes) {
  const TimeCase cases[] = {
      {0, "0:00"},      {59.4, "0:59"}, {59.6, "0:59"},  {60, "1:00"},        {125.4, "2:05"},
      {754.49, "12:34"}, {3600, "60:00"}, {6000.2, "100:00"}, {119.7, "1:59"},
  };
  for (const TimeCase& c : cases) EXPECT_EQ(AbridgedTimeCode(c.seconds), QString::fromLatin1(c.expected)) << c.seconds;
}

TEST(AbridgedTimeCode, RoundsHalvesAwayCapsAtFiftyNineAndClamps) {
  // At the upper limit the seconds part is just under 8 and rounds to 08, where TimeCode shows
  // 07:999 for the same input. 35791394 minutes are 2147483640 seconds, which leaves those 8.
  const TimeCase cases[] = {
      {0.5, "0:01"},
      {30.5, "0:31"},
      {59.5, "0:59"},
      {0.49, "0:00"},
      {9.5, "0:10"},
      {-3, "0:00"},
      {std::numeric_limits<double>::quiet_NaN(), "0:00"},
      {2147483648.0, "35791394:08"},
      {std::numeric_limits<double>::infinity(), "35791394:08"},
  };
  for (const TimeCase& c : cases) EXPECT_EQ(AbridgedTimeCode(c.seconds), QString::fromLatin1(c.expected)) << c.seconds;
}

TEST(Ampersands, DoubledForMenusAndRestoredLeftToRight) {
  // Despite its name, StripAmpersand removes nothing: it doubles each ampersand, since a single
  // one in a Qt menu text marks a shortcut key.
  CheckTextTable(StripAmpersand, {{"Bar & Grill", "Bar && Grill"},
                                  {"&File", "&&File"},
                                  {"&&", "&&&&"},
                                  {"No ampersand", "No ampersand"},
                                  {"", ""}});
  // Pairs collapse from the left and a lone ampersand stays. In "&&&" the first two become one and
  // the third is left over, giving "&&".
  CheckTextTable(RestoreAmpersands, {{"Bar && Grill", "Bar & Grill"},
                                     {"&&&", "&&"},
                                     {"&&&&", "&&"},
                                     {"a&b", "a&b"},
                                     {"", ""}});
  // Doubling and then restoring must return the name unchanged, even when it already holds a
  // double ampersand: "&&" becomes "&&&&" and then "&&" again.
  for (const char* name : {"Bar & Grill", "&&", "A & B & C", "&"}) {
    EXPECT_EQ(RestoreAmpersands(StripAmpersand(QString::fromUtf8(name))), QString::fromUtf8(name)) << name;
  }
}

TEST(SQLify, EscapesQuotesExactlyOnce) {
  // A pair of quotes counts as already escaped and a lone quote is doubled. "'''" is one pair plus
  // one lone quote, hence four quotes. Applying the routine to its own output therefore changes
  // nothing.
  CheckTextTable(SQLify, {{"it's", "it''s"},
                          {"it''s", "it''s"},
                          {"'''", "''''"},
                          {"O'Brien''s", "O''Brien''s"},
                          {"no quotes", "no quotes"},
                          {"", ""},
                          {"Café 'Olé'", "Café ''Olé''"}});
}

TEST(StripLeadingNumbers, RemovesLeadingCharactersBelowCapitalA) {
  // The cut-off is the character code of "A", not whether something is a digit. Spaces,
  // punctuation and "@" (64) go, while "[", "_", "`" and "{" lie above "A" and stay. Removal stops
  // at the first character kept, so the 3 in "2 abc 3" survives, and a name made only of digits
  // becomes empty.
  CheckTextTable(StripLeadingNumbers, {{"01 - Intro", "Intro"},
                                       {"3 Doors", "Doors"},
                                       {"(Live) Song", "Live) Song"},
                                       {"1999", ""},
                                       {"", ""},
                                       {"#1 Hit", "Hit"},
                                       {"Zebra", "Zebra"},
                                       {"@Home", "Home"},
                                       {"[Intro]", "[Intro]"},
                                       {"_x", "_x"},
                                       {"`x", "`x"},
                                       {"{x}", "{x}"},
                                       {"1 Émile", "Émile"},
                                       {"2 abc 3", "abc 3"}});
}

TEST(RemoveHighAsciiFromString, KeepsOnlyCodesBelow127) {
  // Code 127 itself is dropped while control characters such as tab and 1 stay. The emoji is two
  // UTF-16 units, both of which must go. Its literal is split before "b" because a hex escape
  // would otherwise swallow that letter as another digit.
  CheckTextTable(RemoveHighAsciiFromString, {{"Café", "Caf"},
                                             {"naïve text", "nave text"},
                                             {"tab\there\x01", "tab\there\x01"},
                                             {"x\x7Fy", "xy"},
                                             {"a\xF0\x9F\x98\x80" "b", "ab"},  // a character outside the BMP
                                             {"", ""}});
}

// Longer numbers lose their leading digits, so 1000 and 0 both give "000".
TEST(MakeThreeDigitNumber, LastThreeDigitsOfZeroPaddedNumber) {
  const struct {
    qint32 n;
    const char* expected;
  } cases[] = {{7, "007"}, {42, "042"}, {255, "255"}, {512, "512"}, {1234, "234"}, {0, "000"}, {999, "999"}, {1000, "000"}};
  for (const auto& c : cases) EXPECT_EQ(MakeThreeDigitNumber(c.n), QString::fromLatin1(c.expected)) << c.n;
}

TEST(SetField, ReplacesOneFieldOrLeavesTheListAlone) {
  const struct {
    const char* list;
    const char* separator;
    // Counted from 1. An index outside the list changes nothing and adds no fields, but empty
    // fields count: the second field of "a,,c" is the empty one.
    qint32 index;
    const char* value;
    const char* expected;
  } cases[] = {
      {"120,4,7,3", ",", 3, "9", "120,4,9,3"},
      {"120,4,7,3", ",", 5, "9", "120,4,7,3"},
      {"120,4,7,3", ",", 1, "60", "60,4,7,3"},
      {"120,4,7,3", ",", 4, "x", "120,4,7,x"},
      {"a,,c", ",", 2, "b", "a,b,c"},
      {"a,b,", ",", 3, "z", "a,b,z"},
      {"", ",", 1, "x", "x"},          // an empty list is one empty field
      {"", ",", 2, "x", ""},
      {"a,b", ",", 0, "x", "a,b"},     // no field 0
      {"a::b", "::", 2, "c", "a::c"},
      {"a,b", "", 1, "x", "x"},        // no separator: the whole list is one field
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SetField(QString::fromUtf8(c.list), QString::fromUtf8(c.separator), c.index, QString::fromUtf8(c.value)),
              QString::fromUtf8(c.expected))
        << c.list << " [" << c.index << "]";
  }
}

TEST(ArrayMaxInt, LargestElementOrZeroForNone) {
  EXPECT_EQ(ArrayMaxInt({}), 0);
  EXPECT_EQ(ArrayMaxInt({5}), 5);
  // An all-negative list must give -3, which would fail if the search started from 0.
  EXPECT_EQ(ArrayMaxInt({-3, -7}), -3);
  EXPECT_EQ(ArrayMaxInt({1, 9, 4}), 9);
  EXPECT_EQ(ArrayMaxInt({std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()}),
            std::numeric_limits<qint32>::max());
}

TEST(StripDirectoryFromFilename, LastColonField) {
  // The split at the last colon has to come before percent decoding. Decoding first would turn %3A
  // into a colon and cut "Live: Set 100%.mp3" down to what follows it. A trailing colon leaves an
  // empty name.
  CheckTextTable(StripDirectoryFromFilename, {{"Disk:Music:Song.mp3", "Song.mp3"},
                                              {"Song.mp3", "Song.mp3"},
                                              {"Disk:Folder:", ""},
                                              {"/:home:me:Song.mp3", "Song.mp3"},
                                              {"/:home:Live%3A Set 100%25.mp3", "Live: Set 100%.mp3"},
                                              {"", ""}});
}
