/*
 * Picks the source of pedal bytes: the installed input if there is one, else the program's own,
 * which reads the connected serial port.
 */
#include "platform/PedalInput.h"

#include <QPointer>

#include "platform/ModuleState.h"
#include "platform/SerialPort.h"

namespace platform {

namespace {

// Reads what the serial line's port has buffered; a closed or missing line
// has nothing.
class SerialPedalInput : public PedalInput {
 public:
  // Turns null when the port object is destroyed, hence the test before each use.
  QPointer<SerialPort> port;
  bool HasInput() override { return port && port->IsOpen() && port->Port().bytesAvailable() > 0; }
  QByteArray ReadAll() override { return port && port->IsOpen() ? port->Port().readAll() : QByteArray(); }
  bool LineOpen() override { return port && port->IsOpen(); }
};

struct State {
  // Not owned: it must outlive its installation. A module reset clears it and the connected port
  // alike.
  PedalInput* installed = nullptr;
  SerialPedalInput own;
};
ModuleState<State> state("PedalInput");

}  // namespace

PedalInput& PedalInput::Current() {
  if (state->installed) return *state->installed;
  return state->own;
}

void PedalInput::Install(PedalInput* input) { state->installed = input; }

void PedalInput::ConnectSerialLine(SerialPort* port) { state->own.port = port; }

}  // namespace platform
