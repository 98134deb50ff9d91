#pragma once
// The system's serial ports, in a stable order, each with the name the foot
// controller is recognised by. Tests install a list of their own (ports that
// are pseudo-terminals) and change it to plug and unplug devices.
#include <QList>
#include <QString>

namespace platform {

struct SerialPortEntry {
  // What the port is known by: "usbserial-" and the USB serial number for a
  // USB-serial adapter that reports one, else the system's port name.
  QString name;
  // The device to open (/dev/ttyUSB0).
  QString location;
};

class SerialPortList {
 public:
  virtual ~SerialPortList() = default;
  virtual QList<SerialPortEntry> Ports() = 0;

  // The installed list, else the system's.
  static SerialPortList& Current();
  // Installs a list in place of the system's; nullptr puts it back.
  static void Install(SerialPortList* list);
};

// A list a test sets.
class FixedSerialPortList : public SerialPortList {
 public:
  QList<SerialPortEntry> ports;
  QList<SerialPortEntry> Ports() override { return ports; }
};

}  // namespace platform
