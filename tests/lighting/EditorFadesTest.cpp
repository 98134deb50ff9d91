// The light-show editor's channel fades: where a fade starts, and the value
// each tick puts on the slider at a song position.
#include <gtest/gtest.h>

#include "lighting/EditorFades.h"

namespace {

using EditorFades::Fade;
using EditorFades::FaderTick;
using EditorFades::StartFade;

// An event giving channel 0 `value` with fade time `speed`.
LightEventRow Event(const QString& value, const QString& speed = QStringLiteral("0")) {
  // The row is given its full number of fields before two of them are set; the other channels'
  // fields are left alone.
  LightEventRow row;
  row.Resize(LightEventRow::FileFieldCount);
  row.SetField(LightEventRow::FirstValueField, value);
  row.SetField(LightEventRow::FirstSpeedField, speed);
  return row;
}

// Builds the fade directly, so the tick tests do not depend on StartFade. The time `at` is in
// seconds of song position, and eventValue stays unset because these tests do not look at it.
Fade Channel0Fade(qint32 from, qint32 to, qint32 seconds, double at) {
  Fade f;
  f.row = 0;
  f.startTime = at;
  f.startValue = from;
  f.endValue = to;
  f.fadeTime = seconds;
  return f;
}

}  // namespace

TEST(EditorFades, AFadeStartsFromTheNearestEarlierEventThatSetsTheChannel) {
  const struct {
    const char* name;
    std::vector<const char*> values;  // channel 0 of each event, the started one last
    qint32 start;
    qint32 end;
  } cases[] = {
      {"the first row starts at 0", {"200"}, 0, 200},
      {"from the event before", {"40", "200"}, 40, 200},
      {"past an unchanged event to 100", {"100", "999", "200"}, 100, 200},
      {"every earlier event unchanged: 0", {"999", "999", "200"}, 0, 200},
      {"a letter is read by its number", {"10N", "64N"}, 10, 64},
      {"an empty value is 0", {"90", ""}, 90, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<LightEventRow> events;
    std::vector<double> times;
    for (const char* v : c.values) {
      events.push_back(Event(QString::fromLatin1(v), QStringLiteral("4")));
      // The size is read before the new time is added, so the events stand at 0, 2.5 and 5
      // seconds.
      times.push_back(double(times.size()) * 2.5);
    }
    const int row = int(events.size()) - 1;
    const std::optional<Fade> fade = StartFade(events, times, row, 0);
    ASSERT_TRUE(fade.has_value());
    EXPECT_EQ(fade->row, row);
    EXPECT_DOUBLE_EQ(fade->startTime, times.back());
    // The search goes backwards from the started row and skips "999", which means unchanged. With
    // "100", "999", "200" it passes the middle event and starts at 100; when nothing is left it
    // starts at 0.
    EXPECT_EQ(fade->startValue, c.start);
    EXPECT_EQ(fade->endValue, c.end);
    EXPECT_EQ(fade->fadeTime, 4);
    // The value is kept as written, letter included, because SliderKey later takes the letter from
    // it.
    EXPECT_EQ(fade->eventValue, QString::fromLatin1(c.values.back()));
  }
  const std::vector<LightEventRow> one{Event(QStringLiteral("5"))};
  EXPECT_FALSE(StartFade(one, {0.0}, -1, 0).has_value()) << "no row selected";
  EXPECT_FALSE(StartFade(one, {0.0}, 1, 0).has_value());
  // Channels count from 0 here, so 32 is the first one past the end, whereas the channel value
  // table counts from 1 to 32.
  EXPECT_FALSE(StartFade(one, {0.0}, 0, 32).has_value());
}

// Each case is the first tick of a fade (no tick before it) unless it says.
TEST(EditorFades, EachTickPutsTheFadeWhereTheSongPositionIs) {
  const struct {
    const char* name;
    Fade fade;
    double previousDelta;
    double position;
    bool playing;
    std::optional<qint32> value;
    bool last;
  } cases[] = {
      {"playing, half way up", Channel0Fade(0, 200, 4, 10.0), 0, 12.0, true, 100, false},
      {"playing, a quarter way down", Channel0Fade(200, 0, 4, 10.0), 0.5, 11.0, true, 150, false},
      {"downward 255 to 0 in 2 s at 1.0 s: 127.5 made whole", Channel0Fade(255, 0, 2, 0.0), 0, 1.0, true, 127, false},
      {"at the end", Channel0Fade(0, 200, 4, 10.0), 3.9, 14.0, true, 200, true},
      {"the playhead moved past the end", Channel0Fade(0, 200, 4, 10.0), 0.2, 30.0, true, 200, true},
      {"fade time 0 puts the value at once", Channel0Fade(30, 200, 0, 10.0), 0, 10.0, true, 200, true},
      {"stopped 1 s in, 0 to 200 in 4 s: 50, once", Channel0Fade(0, 200, 4, 10.0), 0, 11.0, false, 50, true},
      {"stopped before the event: the start value", Channel0Fade(70, 200, 4, 10.0), 0, 8.0, false, 70, true},
      {"stopped before the event, fade 0: the event's value", Channel0Fade(70, 200, 0, 10.0), 0, 8.0, false, 200,
       true},
      {"playing before the event: off, untouched", Channel0Fade(0, 200, 4, 10.0), 0, 9.5, true, std::nullopt, true},
      {"a negative fade time ends untouched", Channel0Fade(0, 200, -1, 10.0), 0, 10.5, true, std::nullopt, true},
      {"the tick before was past the end", Channel0Fade(0, 200, 4, 10.0), 4.1, 14.2, true, std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // While playing, the value is start + (end - start) * elapsed / fade time: 200 down to 0 over
    // 4 s gives 200 - 200 * 1 / 4 = 150 after one second. When stopped, a single value is given
    // and the fade ends.
    const EditorFades::Tick tick = FaderTick(c.fade, c.previousDelta, c.position, c.playing);
    // No value means the slider is left alone. The late-tick guard looks at the previous delta,
    // not the current one: a jump to 30.0 after a delta of 0.2 still sets the end value, but a
    // delta of 4.1 on a 4 s fade sets nothing.
    EXPECT_EQ(tick.value, c.value);
    EXPECT_EQ(tick.last, c.last);
  }
}

// Ticks that come late or not at all cause no drift: the value depends on
// the position only, and a jump back starts the fade over from there.
TEST(EditorFades, ATickComputesFromThePositionNotFromTheTickBefore) {
  const Fade fade = Channel0Fade(0, 255, 5, 2.0);
  double delta = 0;
  std::vector<qint32> values;
  // The fade rises by 51 a second from 2.0 and fractions are dropped: 4.5 gives 127.5, so 127, and
  // 6.9 gives 249.9, so 249. The step back to 3.0 gives 51, whatever the tick before it showed.
  for (double position : {2.0, 2.01, 4.5, 3.0, 6.9, 7.0}) {
    const EditorFades::Tick tick = FaderTick(fade, delta, position, true);
    ASSERT_TRUE(tick.value.has_value()) << position;
    values.push_back(*tick.value);
    // The caller has to hand each tick's delta to the next one, since FaderTick takes it as an
    // argument for its end check.
    delta = tick.deltaTime;
  }
  EXPECT_EQ(values, (std::vector<qint32>{0, 0, 127, 51, 249, 255}));
  // The delta is now 5.0, exactly the fade time, so one more tick shortly after the end is still
  // answered.
  EXPECT_TRUE(FaderTick(fade, delta, 7.05, true).value.has_value()) << "within the guard's 0.1 s after the end";
}

TEST(EditorFades, TheSliderKeyCarriesTheEventValuesLetter) {
  // The number comes from the fade and only the letter from the event's value, so the "255" itself
  // has no influence.
  EXPECT_EQ(EditorFades::SliderKey(128, QStringLiteral("255")), QStringLiteral("128"));
  EXPECT_EQ(EditorFades::SliderKey(40, QStringLiteral("64N")), QStringLiteral("40N"));
  for (const char* letter : {"A", "C", "P"})
    EXPECT_EQ(EditorFades::SliderKey(7, QStringLiteral("9") + QLatin1String(letter)),
              QStringLiteral("7") + QLatin1String(letter));
  // A negative number is written as it is, and an empty event value adds no letter.
  EXPECT_EQ(EditorFades::SliderKey(-3, QString()), QStringLiteral("-3"));
  // An ending other than the letters checked above is dropped, so the key is the bare number.
  EXPECT_EQ(EditorFades::SliderKey(5, QStringLiteral("5x")), QStringLiteral("5"));
}
