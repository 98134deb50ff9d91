#include "lighting/LightOutput.h"

#include <QPointer>
#include <algorithm>

#include "lighting/LightOutputState.h"
#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "platform/ModuleState.h"
#include "platform/SerialPort.h"

namespace {

// How long a sender that repeats its frames may wait for the line: a full
// pass of 32 seven-byte frames takes about a quarter of a second at 9600 baud.
constexpr int kSendWaitMilliseconds = 500;

// The program's own output: the main window's serial line and the MIDI
// output layer.
class ProgramLightOutput : public LightOutput {
 public:
  void WriteFrames(const QByteArray& frames) override {
    if (port) port->Write(frames);
  }

  void WaitUntilSent() override {
    if (port) port->WaitForBytesWritten(kSendWaitMilliseconds);
  }

  bool LineBusy() const override { return port && port->BytesWaiting() > 0; }

  void SendMIDILight(LightFrames::LightMessage message, qint32 address, qint32 value) override {
    const auto found = GlobalMethods::DestinationDictionary.constFind(GlobalMethods::MIDILightDevice);
    if (found == GlobalMethods::DestinationDictionary.constEnd()) return;
    const qint32 destination = found.value();
    const qint32 channel = std::clamp(GlobalMethods::MIDILightChannel, 1, 16);
    // Data bytes above 127 would be refused by the output layer; a hand-made
    // device file may hold them, and the nearest valid value is what was meant.
    const qint32 a = std::clamp(address, 0, 127);
    const qint32 v = std::clamp(value, 0, 127);
    MidiLink::MidiLinkOpenMidiDestination(destination);
    switch (message) {
      case LightFrames::LightMessage::NoteOn: MidiLink::MidiLinkNoteOn(destination, a, channel, v); break;
      case LightFrames::LightMessage::PolyPressure: MidiLink::MidiLinkSendPolyAT(destination, channel, a, v); break;
      case LightFrames::LightMessage::ControlChange: MidiLink::MidiLinkSendCtlMsg(destination, channel, a, v); break;
      case LightFrames::LightMessage::ProgramChange: MidiLink::MidiLinkSendPgm(destination, channel, v); break;
      case LightFrames::LightMessage::DMX: break;
    }
    // The output layer's jobs run in order, so the close follows the send
    // without waiting here: a light sender never holds up the show.
    MidiLink::MidiLinkCloseMIDIDestination(destination);
  }

  QPointer<platform::SerialPort> port;
};

struct State {
  ProgramLightOutput program;
  LightOutput* installed = nullptr;
};
State state;
platform::ModuleReset reset("LightOutput", [] {
  state.program.port = nullptr;
  state.installed = nullptr;
});

}  // namespace

LightOutput& LightOutput::Current() { return state.installed ? *state.installed : state.program; }

void LightOutput::Install(LightOutput* output) { state.installed = output; }

void LightOutput::ConnectSerialLine(platform::SerialPort* port) { state.program.port = port; }

namespace LightOutputs {

Sent SendChannelValue(LightOutput& output, qint32 address, const QString& valueString) {
  const LightFrames::LightValue value = LightFrames::ParseValueString(valueString);
  if (value.message != LightFrames::LightMessage::DMX) {
    output.SendMIDILight(value.message, address, value.value);
    return Sent::MIDI;
  }
  if (value.unchanged) return Sent::Nothing;
  output.WriteFrames(
      LightFrames::SerialLightFrame(address, value.value, GlobalMethods::FootControllerHasLumivexCard));
  return Sent::Serial;
}

}  // namespace LightOutputs
