#include "footcontroller/FootControllerConnection.h"

#include "platform/ModuleState.h"

namespace GlobalMethods {
namespace {
struct State {
  qint32 SystemSerialPortCount = 0;
};
platform::ModuleState<State> state("FootControllerConnection");
}  // namespace
qint32& SystemSerialPortCount = state->SystemSerialPortCount;
}  // namespace GlobalMethods

namespace FootControllerConnection {

Kind KindOfPortName(const QString& name) {
  if (name.startsWith(QLatin1String("usbserial-QX"), Qt::CaseInsensitive)) return Kind::WithCard;
  if (name.startsWith(QLatin1String("usbserial-QF4400"), Qt::CaseInsensitive)) return Kind::WithoutCard;
  return Kind::None;
}

LineSettings SettingsFor(Kind kind) {
  // The card's line is fast with one stop bit; the plain controller and the
  // closed line run at 9600 baud with two.
  if (kind == Kind::WithCard) return {230400, QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::OneStop};
  return {9600, QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::TwoStop};
}

void ApplySettings(QSerialPort& port, const LineSettings& settings) {
  port.setBaudRate(settings.baudRate);
  port.setDataBits(settings.dataBits);
  port.setParity(settings.parity);
  port.setStopBits(settings.stopBits);
  port.setFlowControl(QSerialPort::NoFlowControl);
}

Outcome Connect(QSerialPort& port, const QList<platform::SerialPortEntry>& ports) {
  for (const platform::SerialPortEntry& entry : ports) {
    const Kind kind = KindOfPortName(entry.name);
    if (kind == Kind::None) continue;
    port.close();
    port.setPortName(entry.location);
    ApplySettings(port, SettingsFor(kind));
    if (port.open(QIODevice::ReadWrite)) {
      port.setDataTerminalReady(false);
      // What waited on the line before the connection is no pedal press.
      // What the system still holds to send (a far end that stopped
      // reading) stays: the line counts as back once it has taken it.
      port.clear(QSerialPort::Input);
      port.readAll();
      return {kind, entry.location};
    }
    port.close();
  }
  port.close();
  return {};
}

bool ControllerListed(const QList<platform::SerialPortEntry>& ports) {
  for (const platform::SerialPortEntry& entry : ports)
    if (KindOfPortName(entry.name) != Kind::None) return true;
  return false;
}

bool LocationListed(const QList<platform::SerialPortEntry>& ports, const QString& location) {
  for (const platform::SerialPortEntry& entry : ports)
    if (entry.location == location) return true;
  return false;
}

bool ShouldConnect(qint32 count, qint32& remembered, bool lineLost, bool controllerListed) {
  if (count <= 0) return false;
  const bool rose = count > remembered;
  remembered = count;
  return rose || (lineLost && controllerListed);
}

}  // namespace FootControllerConnection
