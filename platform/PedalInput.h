#pragma once
// What the foot controller has sent: the pedal bytes waiting on the serial
// line. The program reads its own serial line; tests install a scripted
// input in its place.
#include <QByteArray>

namespace platform {

class SerialPort;

class PedalInput {
 public:
  virtual ~PedalInput() = default;
  // True when received bytes wait to be read.
  virtual bool HasInput() = 0;
  // Everything received and not read yet; empty when nothing.
  virtual QByteArray ReadAll() = 0;
  // True while there is a line to read from at all: without one, polling
  // has nothing to find.
  virtual bool LineOpen() = 0;

  // The installed input, else the program's own on the connected line.
  static PedalInput& Current();
  // Installs an input in place of the program's own; nullptr puts it back.
  static void Install(PedalInput* input);
  // The serial line the program's own input reads (the main window's).
  static void ConnectSerialLine(SerialPort* port);
};

// Pedal bytes a test sends, read in the order sent.
class ScriptedPedalInput : public PedalInput {
 public:
  void Send(const QByteArray& bytes) { pending_ += bytes; }
  bool HasInput() override { return !pending_.isEmpty(); }
  bool LineOpen() override { return true; }
  QByteArray ReadAll() override {
    QByteArray bytes;
    bytes.swap(pending_);
    return bytes;
  }

 private:
  QByteArray pending_;
};

}  // namespace platform
