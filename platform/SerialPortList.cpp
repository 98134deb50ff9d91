#include "platform/SerialPortList.h"

#include <QSerialPortInfo>
#include <algorithm>

#include "platform/ModuleState.h"

namespace platform {

namespace {

class SystemSerialPortList : public SerialPortList {
 public:
  QList<SerialPortEntry> Ports() override {
    QList<SerialPortEntry> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
      const QString serial = info.serialNumber();
      ports.push_back({serial.isEmpty() ? info.portName() : QStringLiteral("usbserial-") + serial,
                       info.systemLocation()});
    }
    // The system lists ports in no promised order; the first controller found
    // must be the same one every time.
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortEntry& a, const SerialPortEntry& b) { return a.location < b.location; });
    return ports;
  }
};

struct State {
  SerialPortList* installed = nullptr;
  SystemSerialPortList system;
};
ModuleState<State> state("SerialPortList");

}  // namespace

SerialPortList& SerialPortList::Current() {
  if (state->installed) return *state->installed;
  return state->system;
}

void SerialPortList::Install(SerialPortList* list) { state->installed = list; }

}  // namespace platform
