#pragma once
// A light output that keeps what the senders gave it, for tests of code that
// sends light values. Installed for the life of the object.
#include <QByteArray>
#include <vector>

#include "lighting/LightOutput.h"

namespace testsupport {

class RecordingLightOutput : public LightOutput {
 public:
  struct MIDILight {
    LightFrames::LightMessage message;
    qint32 address;
    qint32 value;
    bool operator==(const MIDILight&) const = default;
  };

  RecordingLightOutput() { LightOutput::Install(this); }
  ~RecordingLightOutput() override {
    if (&LightOutput::Current() == this) LightOutput::Install(nullptr);
  }

  void WriteFrames(const QByteArray& frames) override { writes.push_back(frames); }
  void WaitUntilSent() override { ++waits; }
  bool LineBusy() const override { return busy; }
  bool LineFull() const override { return full; }
  void SendMIDILight(LightFrames::LightMessage message, qint32 address, qint32 value) override {
    midi.push_back({message, address, value});
  }

  // Every serial write, one entry per call.
  std::vector<QByteArray> writes;
  std::vector<MIDILight> midi;
  int waits = 0;
  bool busy = false;  // what LineBusy answers
  bool full = false;  // what LineFull answers
};

}  // namespace testsupport
