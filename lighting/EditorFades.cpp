/*
 * Computes fades from the song position alone and keeps no state. StartFade fixes the values and
 * times of one event, FaderTick turns them into a slider value, and SliderKey gives the text to
 * look that value up by. The caller stores the fade and must pass each tick's deltaTime into the
 * next.
 */
#include "lighting/EditorFades.h"

#include <cmath>

#include "platform/NumberText.h"

namespace EditorFades {

namespace {

// A fader whose previous tick found it this far past its end has ended.
constexpr double kPastTheEnd = 0.1;

qint32 ValueOf(const LightEventRow& event, int channel) { return platform::ValInt(event.Value(channel)); }

}  // namespace

std::optional<Fade> StartFade(const std::vector<LightEventRow>& events, const std::vector<double>& times, int row,
                              int channel) {
  if (row < 0 || row >= static_cast<int>(events.size()) || row >= static_cast<int>(times.size())) return std::nullopt;
  if (channel < 0 || channel >= LightEventRow::Channels) return std::nullopt;
  Fade fade;
  fade.row = row;
  fade.startTime = times[size_t(row)];
  const qint32 unchanged = platform::ValInt(LightEventRow::Unchanged());
  for (int i = row - 1; i >= 0; --i) {
    const qint32 v = ValueOf(events[size_t(i)], channel);
    // Compared as numbers, so a 999 with a letter behind it is passed over too.
    if (v != unchanged) {
      fade.startValue = v;
      break;
    }
  }
  const LightEventRow& started = events[size_t(row)];
  fade.eventValue = started.Value(channel);
  fade.endValue = ValueOf(started, channel);
  fade.fadeTime = platform::ValInt(started.Field(LightEventRow::FirstSpeedField + channel));
  return fade;
}

Tick FaderTick(const Fade& fade, double previousDelta, double position, bool playing) {
  Tick tick;
  // Negated so that a delta that is not a number also ends the fade.
  if (!(previousDelta < fade.fadeTime + kPastTheEnd)) {
    tick.deltaTime = previousDelta;
    tick.last = true;
    return tick;
  }
  tick.deltaTime = position - fade.startTime;
  if (!playing && tick.deltaTime < 0) tick.deltaTime = 0;
  if (tick.deltaTime < 0) {
    // Playing, but the song has not reached the event yet.
    tick.last = true;
    return tick;
  }
  if (fade.fadeTime <= tick.deltaTime) {
    tick.value = fade.endValue;
    tick.last = true;
  } else {
    // From 0 to 100 over 4 s, a delta of 1 s gives 1 / 4 * 100 + 0 = 25. The difference is taken
    // in double, so it cannot overflow.
    tick.value = platform::ToInt32(tick.deltaTime / fade.fadeTime * (double(fade.endValue) - fade.startValue) +
                                   fade.startValue);
  }
  if (!playing) tick.last = true;
  return tick;
}

QString SliderKey(qint32 value, const QString& eventValue) {
  QString key = QString::number(value);
  if (!eventValue.isEmpty()) {
    // Case matters here: a lower-case "n" adds nothing to the key.
    const QChar letter = eventValue.back();
    if (letter == QLatin1Char('N') || letter == QLatin1Char('A') || letter == QLatin1Char('C') ||
        letter == QLatin1Char('P'))
      key += letter;
  }
  return key;
}

}  // namespace EditorFades
