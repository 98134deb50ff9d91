#pragma once
// Finding the foot controller among the serial ports and opening the line to
// it, and when the periodic look at the port list connects again.
#include <QList>
#include <QSerialPort>
#include <QString>

#include "platform/SerialPortList.h"

namespace GlobalMethods {
// The number of serial ports the reconnect check saw last (never 0).
extern qint32& SystemSerialPortCount;
}  // namespace GlobalMethods

namespace FootControllerConnection {

// The two controllers, told apart by the start of the port's name ("usbserial-QX"
// carries the DMX light-interface card, "usbserial-QF4400" does not), without
// regard to case, the card's prefix first.
enum class Kind { None, WithCard, WithoutCard };
Kind KindOfPortName(const QString& name);

struct LineSettings {
  qint32 baudRate;
  QSerialPort::DataBits dataBits;
  QSerialPort::Parity parity;
  QSerialPort::StopBits stopBits;
};
// The line settings of a controller kind; Kind::None gives the line's
// settings before any connection.
LineSettings SettingsFor(Kind kind);
void ApplySettings(QSerialPort& port, const LineSettings& settings);

struct Outcome {
  Kind kind = Kind::None;  // None: no controller port opened
  QString location;        // the device opened
};
// Closes the line, then opens the first listed controller port that opens,
// with its kind's settings, and drops what waited to be read on it; a port
// that does not open is passed over. No controller opened leaves the line
// closed.
Outcome Connect(QSerialPort& port, const QList<platform::SerialPortEntry>& ports);

// Whether a controller port is listed.
bool ControllerListed(const QList<platform::SerialPortEntry>& ports);
// Whether the device `location` is listed.
bool LocationListed(const QList<platform::SerialPortEntry>& ports, const QString& location);

// How long the line may hold bytes the system takes none of before it
// counts as lost: its far end has stopped reading.
inline constexpr qint64 kLineTakesNothingMs = 2000;

// The periodic check with `count` ports listed: true when it must connect.
// A rise above the remembered count connects (a device was plugged in); a
// count of 0 is never remembered. A lost line connects as soon as a
// controller is listed again, whatever the count.
bool ShouldConnect(qint32 count, qint32& remembered, bool lineLost, bool controllerListed);

}  // namespace FootControllerConnection
