#include "lighting/EditorSceneOutput.h"

#include <algorithm>

#include "app/Main.h"
#include "lighting/DeviceValueTable.h"
#include "lighting/LightOutputState.h"

namespace EditorSceneOutput {

namespace {

int EditorChannelCount() {
  return std::clamp<int>(GlobalMethods::NumberOfDMXChannels, 0, LightSceneFaders::Channels);
}

// The address channel n (1-32) is sent to.
qint32 AddressOfChannel(int n) {
  const Main* app = App();
  return app ? app->Channel[size_t(n)] : n;
}

// Entry `entry` of table row `row`; none outside the table.
std::optional<QString> TableEntry(int row, int entry) {
  const SliderValueHolder::ValueTable& table = SliderValueHolder::SliderValues;
  if (row < 0 || row >= int(table.size())) return std::nullopt;
  const std::vector<QString>& entries = table[size_t(row)];
  if (entry < 0 || entry >= int(entries.size())) return std::nullopt;
  return entries[size_t(entry)];
}

// The dictionary key of a fade's value on channel index `channel`. A
// channel's device names its own steps, so a plain "0" of an event made
// before a MIDI device was set finds that device's "0N", and a "64N" on a
// DMX device its 64; without a device the event's letter counts.
QString StepKey(int channel, qint32 value, const QString& eventValue) {
  const SliderValueHolder::DeviceOutput device = SliderValueHolder::ChannelDeviceOutput(channel + 1);
  if (!device.device) return EditorFades::SliderKey(value, eventValue);
  QString key = QString::number(value);
  if (!device.letter.isNull()) key += device.letter;
  return key;
}

}  // namespace

ChannelOutput ChannelSliderValueChanged(int index, int maximum, int value) {
  ChannelOutput out;
  const int n = index + 1;
  if (n < SliderValueHolder::kFirstChannel || n > SliderValueHolder::kLastChannel) return out;
  const qint64 entry = qint64(maximum) - value + 1;
  if (entry < 1 || entry > SliderValueHolder::kLastEntry) return out;
  out.label = TableEntry(SliderValueHolder::LabelRow(n), int(entry)).value_or(QString());
  const std::optional<QString> valueString = TableEntry(SliderValueHolder::ValueRow(n), int(entry));
  if (!valueString) return out;
  out.valueString = *valueString;
  // A device without values takes no message we know of.
  if (SliderValueHolder::ChannelDeviceOutput(n).noValues) return out;
  out.sent = LightOutputs::SendChannelValue(LightOutput::Current(), AddressOfChannel(n), out.valueString);
  return out;
}

int SliderValueForStep(int maximum, int step) {
  return int(std::clamp<qint64>(qint64(maximum) - step, 0, std::max(maximum, 0)));
}

LightSceneFaders::LightSceneFaders(Strips strips) : strips_(std::move(strips)) {
  for (int c = 0; c < Channels; ++c) {
    Fader& fader = faders_[size_t(c)];
    fader.timer.SetPeriod(PeriodMilliseconds);
    fader.timer.Action = [this, c] { Tick(c); };
  }
}

std::optional<int> LightSceneFaders::Start(int channel, const std::vector<LightEventRow>& events,
                                           const std::vector<double>& times, int row, int speedMaximum) {
  if (!IsChannel(channel)) return std::nullopt;
  const std::optional<EditorFades::Fade> fade = EditorFades::StartFade(events, times, row, channel);
  if (!fade) return std::nullopt;
  Fader& fader = faders_[size_t(channel)];
  fader.fade = *fade;
  fader.deltaTime = 0;
  fader.timer.SetPeriod(PeriodMilliseconds);
  fader.timer.SetMode(platform::Timer::ModeMultiple);
  return SliderValueForStep(speedMaximum, fade->fadeTime);
}

void LightSceneFaders::Stop(int channel) {
  if (IsChannel(channel)) faders_[size_t(channel)].timer.SetMode(platform::Timer::ModeOff);
}

void LightSceneFaders::StopAll() {
  for (int c = 0; c < Channels; ++c) Stop(c);
}

bool LightSceneFaders::Running(int channel) const {
  return IsChannel(channel) && faders_[size_t(channel)].timer.Mode() != platform::Timer::ModeOff;
}

std::optional<EditorFades::Fade> LightSceneFaders::CurrentFade(int channel) const {
  if (!Running(channel)) return std::nullopt;
  return faders_[size_t(channel)].fade;
}

std::optional<int> LightSceneFaders::Tick(int channel) {
  if (!Running(channel)) return std::nullopt;
  Fader& fader = faders_[size_t(channel)];
  const EditorFades::Tick tick =
      EditorFades::FaderTick(fader.fade, fader.deltaTime, strips_.position(), strips_.playing());
  fader.deltaTime = tick.deltaTime;
  // Off before the slider moves: its change handling may start another fade
  // for this channel, which must not be switched off afterwards.
  if (tick.last) fader.timer.SetMode(platform::Timer::ModeOff);
  if (!tick.value) return std::nullopt;
  const QHash<QString, int> steps = strips_.dictionary(channel);
  const auto found = steps.constFind(StepKey(channel, *tick.value, fader.fade.eventValue));
  if (found == steps.constEnd()) return std::nullopt;
  // A stored -1 (no step) counts as the rest step.
  const int step = std::max(found.value(), 0);
  const int value = SliderValueForStep(strips_.channelMaximum(channel), step);
  strips_.moveChannelSlider(channel, value);
  return value;
}

std::vector<LightSceneFaders::Restart> LightSceneFaders::SendLightEvents(
    const std::vector<LightEventRow>& events, const std::vector<double>& times, int row,
    const std::function<int(int channel)>& speedMaximum) {
  std::vector<Restart> restarted;
  if (row < 0 || row >= int(events.size()) || row >= int(times.size())) return restarted;
  const LightEventRow& scene = events[size_t(row)];
  const int channels = EditorChannelCount();
  for (int c = 0; c < channels; ++c) {
    if (scene.Value(c) == LightEventRow::Unchanged()) continue;
    Stop(c);
    if (const std::optional<int> speed = Start(c, events, times, row, speedMaximum(c)))
      restarted.push_back({c, *speed});
  }
  return restarted;
}

std::optional<int> PerformanceStep(timeline::Times times, int& tcListIndex, double position) {
  const std::optional<int> due = timeline::OneRowStep(times, tcListIndex, position);
  if (due) tcListIndex = *due;
  return due;
}

std::vector<LightOutputs::Sent> SendZerosToLights() {
  std::vector<LightOutputs::Sent> sent;
  const int channels = EditorChannelCount();
  for (int c = 0; c < channels; ++c) {
    const int n = c + 1;
    QString zero = QStringLiteral("0");
    // Whatever an earlier device left in the entries of a channel set to no
    // device is not its own: only the device the channel has now counts.
    const SliderValueHolder::DeviceOutput device = SliderValueHolder::ChannelDeviceOutput(n);
    if (device.noValues) {
      // A device without values takes no message we know of.
      sent.push_back(LightOutputs::Sent::Nothing);
      continue;
    }
    if (device.device && !device.letter.isNull()) zero += device.letter;
    sent.push_back(LightOutputs::SendChannelValue(LightOutput::Current(), AddressOfChannel(n), zero));
  }
  return sent;
}

}  // namespace EditorSceneOutput
