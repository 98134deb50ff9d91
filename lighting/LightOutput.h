#pragma once
// Where light channel values leave the program: serial light frames on the
// serial line to the light interface, MIDI light messages to the MIDI light
// device. Every light sender (the editors' channel output, the show's light
// cues and scenes, the fog commands) goes through the installed output, so
// tests can put a recording one in its place.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "lighting/LightFrames.h"

namespace platform {
class SerialPort;
}

class LightOutput {
 public:
  virtual ~LightOutput() = default;

  // Serial light frames, written in one piece.
  virtual void WriteFrames(const QByteArray& frames) = 0;
  // The frame of one channel value for the channel at `address`. An output
  // may hold it back while the line is full, keeping only the newest value
  // of each address; by default it is written as it comes.
  virtual void WriteChannelFrame(qint32 address, const QByteArray& frame) {
    (void)address;
    WriteFrames(frame);
  }
  // A pass of the show's light sender: its frames are written, and once
  // they have left the line written again, so that a frame the interface
  // drops is still received; frames written after come after the second
  // copy. Nothing waits for the line. By default two writes.
  virtual void WritePass(const QByteArray& frames) {
    WriteFrames(frames);
    WriteFrames(frames);
  }
  // Waits (briefly) until the frames written so far have left the line.
  virtual void WaitUntilSent() = 0;
  // Frames written earlier are still on their way out: a sender that repeats
  // its frames sends its next pass once they have left, rather than wait.
  virtual bool LineBusy() const = 0;
  // At least a pass of every channel is still waiting for the line, by what
  // the line reports or, when more, by what it cannot have sent yet at its
  // speed: more written now would only queue, and the lights would fall
  // behind. By default never.
  virtual bool LineFull() const { return false; }
  // One MIDI light message on `GlobalMethods::MIDILightChannel` to the device
  // `GlobalMethods::MIDILightDevice`; nothing when that device is not among
  // the MIDI destinations.
  virtual void SendMIDILight(LightFrames::LightMessage message, qint32 address, qint32 value) = 0;

  // The output the senders use: the one a test installed, else the program's own.
  static LightOutput& Current();
  // Installs an output in place of the program's own; nullptr puts it back.
  static void Install(LightOutput* output);
  // The serial line the program's own output writes frames to (the main
  // window's); nullptr or a closed line drops the frames.
  static void ConnectSerialLine(platform::SerialPort* port);

  // What the program's own output has done with channel frames on a full
  // line, for the benchmark and the tests.
  struct HeldFrames {
    qsizetype frames = 0;  // channel frames held back now, one per address
    qsizetype bytes = 0;   // their bytes
    qint64 replaced = 0;   // held frames replaced by a newer value of their address
    qint64 lineWrites = 0; // writes handed to the line
    qint64 lineBytes = 0;  // bytes handed to the line
  };
  static HeldFrames ProgramHeldFrames();
};

namespace LightOutputs {

enum class Sent { Nothing, Serial, MIDI };

// Sends one channel value string to the channel at `address`: a DMX value as
// one serial light frame in the form `FootControllerHasLumivexCard` selects,
// a value with a MIDI letter as that MIDI light message; "999" sends nothing.
Sent SendChannelValue(LightOutput& output, qint32 address, const QString& valueString);

}  // namespace LightOutputs
