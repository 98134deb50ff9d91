#include "lighting/LightOutput.h"

#include <QPointer>
#include <algorithm>
#include <mutex>
#include <vector>

#include "lighting/LightOutputState.h"
#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "platform/Clock.h"
#include "platform/ModuleState.h"
#include "platform/SerialPort.h"
#include "platform/Timer.h"

namespace {

// How long a sender may wait for the line: a whole pass of 32 seven-byte
// frames takes about 10 ms on the light interface card's line (230,400 baud,
// 8N1: 23,040 bytes a second) and 32 two-byte frames 73 ms on the plain
// controller's (9600 baud, 8N2: 872.7 bytes a second).
constexpr int kSendWaitMilliseconds = 500;

// Channel frames are written at once while fewer bytes than this wait for
// the line; beyond it they are held back, the newest value of each address
// only. It is one pass of all 32 channels in the seven-byte form: a scene or
// a blackout leaves in the pass that sent it, and what the lights are given
// is never more than this plus one held pass behind the sliders: 10 ms of
// the card's line, a quarter of a second of the plain controller's (where
// it is three and a half passes of the two-byte form).
constexpr qint64 kChannelFrameRoom = 32 * 7;
// The show's sender adds no pass while more waits than this room, or what
// the line carries in this time when that is more (LineFull), so the show's
// lights are never more than that plus a pass behind its rows either. Every
// pass goes out twice: on the card's line a pass of 32 channels and its copy
// are 448 bytes, 19 ms, so a cue that comes right after another leaves at
// once, not at the sender's next tick; the plain controller's line keeps
// the room above, a quarter of a second.
constexpr int kShowPassRoomMilliseconds = 25;
// How often held frames look for room: 10 ms of the plain controller's line
// is 9 bytes (of the card's 230), so the line never runs dry for long while
// frames are held.
constexpr int kHeldFramePollMilliseconds = 10;

// The program's own output: the main window's serial line and the MIDI
// output layer.
//
// Channel values (the editor's sliders, up to 32 faders moving every 10 ms)
// can come far faster than the line carries them. Written as they come, they
// would pile up in the port and the kernel and the lights would fall further
// and further behind the sliders. So while the line is full a channel frame
// waits in a list keyed by its address, where a newer value replaces the
// unsent older one, in the order the addresses first came; a timer, running
// only while frames wait, writes them all in one piece once there is room.
// Every other write (the show's passes, fog commands) first takes the held
// frames along, in front of its own, so nothing overtakes what came before it.
//
// The bytes waiting for the line are what the port and the system report
// or, when more, what the line cannot have sent yet at its speed since the
// bytes were written (a pseudo-terminal and some adapters report nothing).
// Nothing here waits for the line.
class ProgramLightOutput : public LightOutput {
 public:
  void WriteFrames(const QByteArray& frames) override {
    if (!port) return;
    std::lock_guard lock(mutex);
    if (held.empty()) {
      WriteLocked(frames);
      return;
    }
    WriteLocked(TakeHeldLocked() + frames);
  }

  void WriteChannelFrame(qint32 address, const QByteArray& frame) override {
    // A closed or missing line drops the frame, as every write to it does.
    if (!port || !port->IsOpen()) return;
    std::lock_guard lock(mutex);
    if (held.empty() && BytesWaitingLocked() < kChannelFrameRoom) {
      WriteLocked(frame);
      return;
    }
    const auto same = std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.address == address; });
    if (same != held.end()) {
      heldBytes += frame.size() - same->frame.size();
      same->frame = frame;
      ++counts.replaced;
    } else {
      held.push_back({address, frame});
      heldBytes += frame.size();
    }
    if (BytesWaitingLocked() < kChannelFrameRoom) {
      WriteLocked(TakeHeldLocked());
      return;
    }
    StartPolling();
  }

  // The pass goes out twice: the port writes the second copy once the first
  // has left the line, without anyone here waiting for it.
  void WritePass(const QByteArray& frames) override {
    if (!port || frames.isEmpty()) return;
    std::lock_guard lock(mutex);
    if (!held.empty()) WriteLocked(TakeHeldLocked());
    if (!port->WriteTwice(frames)) return;
    Counted(2 * frames.size());
  }

  void WaitUntilSent() override {
    if (port) port->WaitForBytesWritten(kSendWaitMilliseconds);
  }

  bool LineBusy() const override { return port && port->BytesWaiting() > 0; }

  // Judged as the held frames are, so that a pseudo-terminal or an adapter
  // that reports nothing waiting is not given more than the line carries.
  bool LineFull() const override {
    if (!port) return false;
    std::lock_guard lock(mutex);
    const qint64 room =
        std::max(kChannelFrameRoom, qint64(port->BytesPerSecond() * kShowPassRoomMilliseconds / 1000));
    return BytesWaitingLocked() >= room;
  }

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

  // Held frames go out once the line has room; the timer stops when none
  // are left. A line that was closed or taken away drops them.
  void PollHeld() {
    std::lock_guard lock(mutex);
    if (!held.empty() && (!port || !port->IsOpen())) TakeHeldLocked();
    if (!held.empty() && BytesWaitingLocked() < kChannelFrameRoom) WriteLocked(TakeHeldLocked());
    if (held.empty() && poll) poll->SetMode(platform::Timer::ModeOff);
  }

  // A new line (or none): nothing held for the old one is sent on it.
  void Connect(platform::SerialPort* newPort) {
    {
      std::lock_guard lock(mutex);
      port = newPort;
      held.clear();
      heldBytes = 0;
      lineClearAt = 0;
    }
    if (poll) poll->SetMode(platform::Timer::ModeOff);
  }

  void Reset() {
    Connect(nullptr);
    std::lock_guard lock(mutex);
    counts = {};
  }

  HeldFrames Counts() {
    std::lock_guard lock(mutex);
    HeldFrames c = counts;
    c.frames = qsizetype(held.size());
    c.bytes = heldBytes;
    return c;
  }

  QPointer<platform::SerialPort> port;

 private:
  struct Held {
    qint32 address;
    QByteArray frame;
  };

  qint64 BytesWaitingLocked() const {
    const qint64 reported = port->BytesWaiting();
    // A reading of another clock (a test switched clocks) says nothing here.
    if (lineClearOnHandClock != platform::Clock::IsHandClock()) return reported;
    const qint64 now = platform::Clock::NowMicroseconds();
    const qint64 unsent = lineClearAt > now ? qint64((lineClearAt - now) * port->BytesPerSecond() / 1e6 + 0.999) : 0;
    return std::max(reported, unsent);
  }

  void WriteLocked(const QByteArray& bytes) {
    if (bytes.isEmpty() || !port->Write(bytes)) return;
    Counted(bytes.size());
  }

  // `bytes` more handed to the line.
  void Counted(qsizetype bytes) {
    ++counts.lineWrites;
    counts.lineBytes += bytes;
    const qint64 now = platform::Clock::NowMicroseconds();
    if (lineClearOnHandClock != platform::Clock::IsHandClock()) {
      lineClearOnHandClock = platform::Clock::IsHandClock();
      lineClearAt = now;
    }
    lineClearAt = std::max(lineClearAt, now) + qint64(double(bytes) * 1e6 / port->BytesPerSecond());
  }

  QByteArray TakeHeldLocked() {
    QByteArray bytes;
    bytes.reserve(heldBytes);
    for (const Held& h : held) bytes += h.frame;
    held.clear();
    heldBytes = 0;
    return bytes;
  }

  void StartPolling() {
    if (!poll) {
      // Made on first use, on the thread of the channel senders, and kept for
      // the life of the program (it outlives every window).
      poll = new platform::Timer(nullptr, platform::Timer::ModeOff, kHeldFramePollMilliseconds);
      poll->Action = [this] { PollHeld(); };
    }
    if (poll->Mode() == platform::Timer::ModeOff) poll->SetMode(platform::Timer::ModeMultiple);
  }

  // Recursive: a handler the port calls while writing may write again.
  mutable std::recursive_mutex mutex;
  std::vector<Held> held;  // in the order the addresses first came
  qsizetype heldBytes = 0;
  // When the line will have sent what was written, at its speed (clock µs).
  qint64 lineClearAt = 0;
  bool lineClearOnHandClock = false;
  HeldFrames counts;
  platform::Timer* poll = nullptr;
};

struct State {
  ProgramLightOutput program;
  LightOutput* installed = nullptr;
};
State state;
platform::ModuleReset reset("LightOutput", [] {
  state.program.Reset();
  state.installed = nullptr;
});

}  // namespace

LightOutput& LightOutput::Current() { return state.installed ? *state.installed : state.program; }

void LightOutput::Install(LightOutput* output) { state.installed = output; }

void LightOutput::ConnectSerialLine(platform::SerialPort* port) { state.program.Connect(port); }

LightOutput::HeldFrames LightOutput::ProgramHeldFrames() { return state.program.Counts(); }

namespace LightOutputs {

Sent SendChannelValue(LightOutput& output, qint32 address, const QString& valueString) {
  const LightFrames::LightValue value = LightFrames::ParseValueString(valueString);
  if (value.message != LightFrames::LightMessage::DMX) {
    output.SendMIDILight(value.message, address, value.value);
    return Sent::MIDI;
  }
  if (value.unchanged) return Sent::Nothing;
  const QByteArray frame =
      LightFrames::SerialLightFrame(address, value.value, GlobalMethods::FootControllerHasLumivexCard);
  // An address the frame cannot carry gives none: nothing leaves.
  if (frame.isEmpty()) return Sent::Nothing;
  output.WriteChannelFrame(address, frame);
  return Sent::Serial;
}

}  // namespace LightOutputs
