#include "lighting/LightFades.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "lighting/DeviceValueTable.h"
#include "lighting/LightOutputState.h"
#include "platform/ModuleState.h"
#include "platform/NumberText.h"
#include "timeline/DueRows.h"

namespace GlobalMethods {

namespace {
struct State {
  LightChannelArray<qint32> LightStartValue{};
  LightChannelArray<qint32> LightEndValue{};
  LightChannelArray<qint32> LightSpeed{};
  LightChannelArray<double> LightChangeStartTime{};
  LightChannelArray<QString> LightType{};
  LightChannelArray<bool> LightComplete{};
  bool LightsAreStreaming = false;
};
State state;
platform::ModuleReset reset("GlobalMethods.LightFades", [] { state = State(); });
}  // namespace

LightChannelArray<qint32>& LightStartValue = state.LightStartValue;
LightChannelArray<qint32>& LightEndValue = state.LightEndValue;
LightChannelArray<qint32>& LightSpeed = state.LightSpeed;
LightChannelArray<double>& LightChangeStartTime = state.LightChangeStartTime;
LightChannelArray<QString>& LightType = state.LightType;
LightChannelArray<bool>& LightComplete = state.LightComplete;
bool& LightsAreStreaming = state.LightsAreStreaming;

}  // namespace GlobalMethods

namespace LightFades {

using namespace GlobalMethods;

namespace {

// The arrays hold channels 1-32 whatever the channel count says.
int ChannelCount() { return std::clamp<int>(NumberOfDMXChannels, 0, 32); }

// The MIDI message a channel's kind letter asks for; DMX for anything else.
LightFrames::LightMessage MessageOf(const QString& type) {
  if (type.size() != 1) return LightFrames::LightMessage::DMX;
  switch (type.front().toUpper().unicode()) {
    case 'N': return LightFrames::LightMessage::NoteOn;
    case 'A': return LightFrames::LightMessage::PolyPressure;
    case 'C': return LightFrames::LightMessage::ControlChange;
    case 'P': return LightFrames::LightMessage::ProgramChange;
    default: return LightFrames::LightMessage::DMX;
  }
}

// The message a channel's value goes out as: the one its device takes when
// it has one, so that a scene or cue value made before the device was set
// (a plain "0") still reaches a MIDI light device; without a device, the one
// its cue's value letter asked for.
// None for a device without values, which takes no message we know of.
std::optional<LightFrames::LightMessage> OutputOf(int channel) {
  const SliderValueHolder::DeviceOutput device = SliderValueHolder::ChannelDeviceOutput(channel);
  if (!device.device) return MessageOf(LightType[channel]);
  if (device.noValues) return std::nullopt;
  return device.letter.isNull() ? LightFrames::LightMessage::DMX : MessageOf(QString(device.letter));
}

// The show loop's margin for a due cue, in microseconds.
constexpr double kFadeEndMarginMicroseconds = timeline::DueMargin * 1000000.0;

// The value part way along a fade, truncated toward zero. A fade whose start
// lies far in the future can reach beyond 32 bits before the send clamps it;
// one that starts at no finite time (a row due at an infinite second) has no
// finite ratio, and a channel that does not change stays where it is.
qint32 FadeValue(qint32 start, qint32 end, double ratio) {
  const double change = double(end) - double(start);
  if (change == 0) return start;
  return platform::ToInt32(double(start) + change * ratio);
}

}  // namespace

SenderPass RunSenderPass(qint64 nowMicroseconds, const LightChannelArray<qint32>& addresses) {
  SenderPass pass;
  const int channels = ChannelCount();
  if (!LightsAreStreaming) {
    // The pass after the one that completed every channel: it sends every
    // channel once more at its target, those that took no part in the fade
    // too (the interface may have dropped a frame), and the sender rests.
    pass.switchOff = true;
    LightComplete.fill(false);
  }
  quint64 completed = 0;
  for (int i = 1; i <= channels; ++i) {
    const double elapsed = double(nowMicroseconds) - LightChangeStartTime[i];
    const double length = double(LightSpeed[i]) * 1000000.0;
    double ratio = LightSpeed[i] == 0 ? 1.0 : elapsed / length;
    // The show fires a cue up to the loop's margin before its time, so the
    // pass of a cue that meets a fade's end can fall a fraction of a
    // millisecond short of it; truncated, that leaves the channel one step
    // below its target. An end that is due within the margin is reached.
    if (ratio > 1.0 || (LightSpeed[i] > 0 && elapsed >= length - kFadeEndMarginMicroseconds)) ratio = 1.0;
    const qint32 value = FadeValue(LightStartValue[i], LightEndValue[i], ratio);
    if (!LightComplete[i]) {
      const std::optional<LightFrames::LightMessage> message = OutputOf(i);
      if (message == LightFrames::LightMessage::DMX) {
        pass.serial += LightFrames::SerialLightFrame(addresses[i], std::clamp(value, 0, 255),
                                                     FootControllerHasLumivexCard);
      } else if (message) {
        pass.midi.push_back({*message, addresses[i], std::clamp(value, 0, 127)});
      }
    }
    if (ratio == 1.0) {
      LightComplete[i] = true;
      completed |= quint64(1) << (i - 1);
    }
  }
  if (completed == (quint64(1) << channels) - 1) LightsAreStreaming = false;
  return pass;
}

void StartLightFades() {
  LightComplete.fill(false);
  LightsAreStreaming = true;
}

LightCue::LightCue(const LightEventRow& row) : seconds(row.Seconds()) {
  for (int i = 0; i < LightEventRow::Channels; ++i) {
    const QString value = row.Value(i);
    Channel& c = channels[static_cast<size_t>(i)];
    c.hasKind = !value.isEmpty();
    if (c.hasKind) c.kind = value.back();
    c.unchanged = platform::Val(value) == 999;
    c.value = platform::ValInt(value);
    c.speed = row.Speed(i);
  }
}

bool ApplyLightCue(int row, const LightCue& cue, qint64 nowMicroseconds, bool showIsRunning,
                   double playerPosition) {
  LightComplete.fill(false);
  if (row < 0) return false;
  // Positioned before play, an event already passed starts its fades that
  // far in the past, so the first pass finds them part way.
  const double startTime =
      showIsRunning ? double(nowMicroseconds) : double(nowMicroseconds) + (cue.seconds - playerPosition) * 1000000.0;
  for (int i = 1; i <= ChannelCount(); ++i) {
    const LightCue::Channel& c = cue.channels[static_cast<size_t>(i - 1)];
    const QString kind = c.hasKind ? QString(c.kind) : QString();
    if (c.unchanged) {
      // The channel is left as it is, its kind too: the digit would send a
      // MIDI light channel's value down the serial line.
      if (row == 0) {
        LightStartValue[i] = 0;
        LightEndValue[i] = 0;
        LightSpeed[i] = 0;
        LightChangeStartTime[i] = startTime;
        if (LightType[i].isEmpty()) LightType[i] = kind;
      }
      continue;
    }
    LightType[i] = kind;
    LightStartValue[i] = row == 0 ? 0 : LightEndValue[i];
    LightEndValue[i] = c.value;
    LightSpeed[i] = c.speed;
    LightChangeStartTime[i] = startTime;
  }
  StartLightFades();
  return true;
}

}  // namespace LightFades
