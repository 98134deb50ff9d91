#pragma once
// The show's light fades: one fade per light channel, started by the light
// cues and the light scenes, and advanced by the 35 ms light sender, which
// sends each fading channel's current value until it reaches its target.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

#include "lighting/LightEventRow.h"
#include "lighting/LightFrames.h"

namespace GlobalMethods {

// Per light channel 1-32; element 0 is not used.
template <class T>
using LightChannelArray = std::array<T, 33>;

// The channel's value when its current fade began, and the fade's target.
// 999 ("leave the channel alone") is resolved by the writers and never stored.
extern LightChannelArray<qint32>& LightStartValue;
extern LightChannelArray<qint32>& LightEndValue;
// The fade's length in whole seconds; 0 reaches the target at once.
extern LightChannelArray<qint32>& LightSpeed;
// The microsecond clock's reading when the fade began.
extern LightChannelArray<double>& LightChangeStartTime;
// "N", "A", "C" or "P": a MIDI light device message; anything else is DMX.
extern LightChannelArray<QString>& LightType;
// The channel reached its target and is no longer sent.
extern LightChannelArray<bool>& LightComplete;
// A fade is in progress; the sender clears it when every channel is done.
extern bool& LightsAreStreaming;

}  // namespace GlobalMethods

namespace LightFades {

// One MIDI light message of a pass, for LightOutput::SendMIDILight.
struct MIDILight {
  LightFrames::LightMessage message;
  qint32 address;
  qint32 value;
  bool operator==(const MIDILight&) const = default;
};

// What one pass of the light sender sends.
struct SenderPass {
  QByteArray serial;             // the serial frames, in one piece, written twice by the sender
  std::vector<MIDILight> midi;   // in channel order
  bool switchOff = false;        // the sender's timer goes off
};

// One pass of the light sender at the clock reading `nowMicroseconds`:
// every channel not yet complete is sent at the value its fade has reached
// (DMX values held to 0-255, MIDI values to 0-127), as its device's output
// takes it (SliderValueHolder::ChannelDeviceOutput), or by its LightType
// while it has no device, with `addresses` the
// output address of each channel; channels 1 to NumberOfDMXChannels, in the
// serial form FootControllerHasLumivexCard selects. A channel whose device
// holds no values is sent nothing (the device's kind is not known). Updates
// LightComplete; clears LightsAreStreaming when every channel has reached its
// target, and the pass after that sends every channel once more at its
// target and switches the sender off.
SenderPass RunSenderPass(qint64 nowMicroseconds, const GlobalMethods::LightChannelArray<qint32>& addresses);

// What every writer does after setting up its fades: every channel is sent
// again until it reaches its target. The writer then starts the sender.
void StartLightFades();

// A light row with its numbers read, as a show keeps it from its reading to
// its firing. Made from the row's fields (a cue list row: fields 0-66).
struct LightCue {
  struct Channel {
    qint32 value = 0;          // the number the value starts with
    qint32 speed = 0;          // the fade speed, 0-20 s
    QChar kind;                // the value's last character (its MIDI kind letter, or a digit)
    bool hasKind = false;      // false for an empty value
    bool unchanged = false;    // "999": the channel is left as it is
    bool operator==(const Channel&) const = default;
  };
  double seconds = 0;
  std::array<Channel, LightEventRow::Channels> channels{};

  LightCue() = default;
  // Not explicit: a row reads as its cue wherever one is asked for.
  LightCue(const LightEventRow& row);
  bool operator==(const LightCue&) const = default;
};

// A light cue: the cue list's selection moved to `row` (-1: none), whose
// cue is `cue`. Sets up the fade of every channel from the row; with no
// row it only makes every channel incomplete. While no show runs the fades
// start where the event lies relative to `playerPosition` (seconds), so a
// cue positioned before play begins part way through. Returns whether the
// sender is to be started.
bool ApplyLightCue(int row, const LightCue& cue, qint64 nowMicroseconds, bool showIsRunning,
                   double playerPosition);

}  // namespace LightFades
