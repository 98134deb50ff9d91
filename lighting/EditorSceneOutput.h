#pragma once
// What the light-show editor's channel strips do besides drawing: a channel
// slider's value reaching the lights, the 32 per-channel faders that move
// the sliders along the song position, the restart of faders for an event
// row that falls due in performance playback, and the blackout. The window
// keeps only its widgets and calls in here; nothing here touches a widget.
#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "lighting/EditorFades.h"
#include "lighting/LightEventRow.h"
#include "lighting/LightOutput.h"
#include "platform/Timer.h"
#include "timeline/DueRows.h"

namespace EditorSceneOutput {

// What one channel slider position shows and sends.
struct ChannelOutput {
  QString label;        // the caption (and help tag) of the channel's value readout
  QString valueString;  // the value string sent to the channel's address
  LightOutputs::Sent sent = LightOutputs::Sent::Nothing;
};

// The window's ChannelSlider_ValueChanged(index): the slider of channel
// n = index + 1 stands at `value` of 0..`maximum`, which selects entry
// maximum - value + 1 of the channel's rows in the device value table. Gives
// the entry's label for the readout and sends its value string to the
// channel's address (`Main.Channel[n]`, n itself while there is no
// application object) through the installed light output. A position whose
// entry lies outside the table, or a channel outside 1-32, shows an empty
// label and sends nothing; so does a channel whose device holds no values
// (SliderValueHolder::DeviceOutput::noValues), whose label is still shown.
ChannelOutput ChannelSliderValueChanged(int index, int maximum, int value);

// The Value a slider of 0..`maximum` takes to show step `step`
// (maximum - step, held within the slider's range).
int SliderValueForStep(int maximum, int step);

// The editor's 32 channel faders (`LightSceneFader1`). Each owns a 10 ms
// repeating timer on the installed clock; a tick computes the fade at the
// song position and moves the channel's slider through `moveChannelSlider`,
// whose value-change handling then shows and sends it. A fader never sends
// anything itself.
class LightSceneFaders {
 public:
  static constexpr int Channels = LightEventRow::Channels;
  static constexpr int PeriodMilliseconds = 10;

  // What the faders read from and do to the window, per channel index 0-31.
  // Every one must be set.
  struct Strips {
    // The song player's position in seconds, and whether it plays (rate not 0).
    std::function<double()> position;
    std::function<bool()> playing;
    // The channel slider's Maximum and the channel's slider dictionary
    // (`SliderDictionary(c + 1)`: value string -> step), read at every tick.
    std::function<int(int channel)> channelMaximum;
    std::function<QHash<QString, int>(int channel)> dictionary;
    // Sets the channel slider's Value; the window's ValueChanged does the rest.
    std::function<void(int channel, int value)> moveChannelSlider;
  };

  explicit LightSceneFaders(Strips strips);
  LightSceneFaders(const LightSceneFaders&) = delete;
  LightSceneFaders& operator=(const LightSceneFaders&) = delete;

  // The window's LightSceneFader1_Initializing for channel `channel`: starts
  // the fade toward the event at `row` of `events` (at `times`), replacing a
  // running one. Gives the speed slider's new Value (`speedMaximum` minus the
  // event's fade time for the channel, held within 0..speedMaximum); none,
  // and the fader keeps the state it had, when the row or channel is not one
  // of them.
  std::optional<int> Start(int channel, const std::vector<LightEventRow>& events, const std::vector<double>& times,
                           int row, int speedMaximum);
  // Turns the channel's fader off (the window's closing does it for all).
  void Stop(int channel);
  void StopAll();
  bool Running(int channel) const;
  // The fade a running fader follows.
  std::optional<EditorFades::Fade> CurrentFade(int channel) const;

  // The window's LightSceneFader1_Action for channel `channel`: what the
  // fader's timer runs every 10 ms. Moves the slider to the fade's value at
  // the song position when that value is one of the device's steps (a key
  // missing from the dictionary leaves the slider) and turns the fader off
  // after its last tick. Nothing for a fader that is off. Gives the Value the
  // slider was moved to. A channel with a device looks its steps up by its
  // device's letter (SliderValueHolder::ChannelDeviceOutput), whatever
  // letter the event's value has or lacks; one without by the event's.
  std::optional<int> Tick(int channel);

  // The window's SendLightEvents(row), in performance playback mode: every
  // channel (of `GlobalMethods::NumberOfDMXChannels`) whose value in that row
  // is not "999" has its fader turned off and started afresh toward that row
  // itself (not the list's selection). Channels left unchanged keep their
  // running fades. Row -1, or any row outside `events`, does nothing. Gives
  // each restarted channel with its speed slider's new Value, in channel order.
  struct Restart {
    int channel;
    int speedValue;
    bool operator==(const Restart&) const = default;
  };
  std::vector<Restart> SendLightEvents(const std::vector<LightEventRow>& events, const std::vector<double>& times,
                                       int row, const std::function<int(int channel)>& speedMaximum);

  // The timer of a channel's fader (for the window's closing and for tests).
  const platform::Timer& Timer(int channel) const { return faders_[size_t(channel)].timer; }

 private:
  struct Fader {
    platform::Timer timer;
    EditorFades::Fade fade;
    double deltaTime = 0;
  };
  static bool IsChannel(int channel) { return channel >= 0 && channel < Channels; }

  Strips strips_;
  std::array<Fader, Channels> faders_;
};

// The performance playback tick: while the mode is on and the song plays,
// the row after `tcListIndex` falls due once its time is at most the
// position + 0.0005 s. Gives that row, for SendLightEvents, and moves
// `tcListIndex` on to it, so the next tick waits for the row after; none
// while that row is not due (or the list is at its end). One row per tick,
// also when a late tick finds several due.
std::optional<int> PerformanceStep(timeline::Times times, int& tcListIndex, double position);

// The window's SendZerosToLights, when the event list loses its selection:
// every channel of `GlobalMethods::NumberOfDMXChannels` is sent the value 0
// through the installed light output, each as one serial frame or one MIDI
// light message. A channel whose device is MIDI-controlled
// (SliderValueHolder::ChannelDeviceOutput) gets "0" with that device's
// letter; a DMX channel, or one without a device, DMX 0; a channel whose
// device holds no values, nothing. Gives what was sent
// per channel index; the window then sets every one of these channels'
// channel sliders and speed sliders to their Maximum ("Previous", fade time
// 0). Running faders are left running.
std::vector<LightOutputs::Sent> SendZerosToLights();

}  // namespace EditorSceneOutput
