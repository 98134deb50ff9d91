// Retyping a time code in the time-code list: what passes, what is refused,
// and which keys stay with the cell while it is being edited.
#include <gtest/gtest.h>

#include "timeline/TimeCodeEdit.h"

using namespace timeline;

TEST(TimeCodeEditTest, TypedTimeCodesAreCheckedCharacterByCharacter) {
  const struct {
    const char* text;
    std::optional<double> seconds;
  } cases[] = {
      {"00:01:30:250", 90.25},
      {"00:59:59:999", 3599.999},
      {"99:00:00:000", 356400.0},  // any two-digit hour, past any song's end
      {"99:59:59:999", 359999.999},
      {"00:00:00:000", 0.0},
      {"00:01:05:250", 65.25},
      {"00:61:00:000", std::nullopt},  // tens of minutes above 5
      {"00:00:60:000", std::nullopt},  // tens of seconds above 5
      {"00:00:5A:000", std::nullopt},
      {"00-00:05:000", std::nullopt},  // not ":" at position 3
      {"00:00:05.000", std::nullopt},  // ... nor at 9
      {"00:00:05:00", std::nullopt},   // 11 characters
      {"00:00:05:0000", std::nullopt},  // 13 characters
      {"", std::nullopt},
      {"0:00:05:000", std::nullopt},
      {" 0:00:05:000", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<double> seconds = CheckTimeCode(QString::fromLatin1(c.text));
    ASSERT_EQ(seconds.has_value(), c.seconds.has_value()) << c.text;
    if (seconds) { EXPECT_NEAR(*seconds, *c.seconds, 1e-9) << c.text; }
  }
}

TEST(TimeCodeEditTest, DigitsColonsAndEditingKeysStayInTheCell) {
  for (char c : QByteArray("0123456789:")) EXPECT_TRUE(KeyStaysInCell(QLatin1Char(c))) << c;
  for (int code : {8, 9, 13, 28, 29, 30, 31}) EXPECT_TRUE(KeyStaysInCell(QChar(code))) << code;
  for (int code : {int(' '), int('z'), int('/'), 127, 1, 4, 11, 12, int('a')}) EXPECT_FALSE(KeyStaysInCell(QChar(code))) << code;
}
