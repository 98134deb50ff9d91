#pragma once
// The main window's serial line opened on a pseudo-terminal as the foot
// controller's connection sets it up: the light interface card's line at
// 230,400 baud 8N1 (23,040 bytes a second), the plain controller's at 9600
// baud 8N2 (872.7 bytes a second), each in its own form of the frames.
#include <QString>

#include "footcontroller/FootControllerConnection.h"
#include "lighting/LightOutputState.h"
#include "platform/SerialPort.h"

namespace testsupport {

// False when the port does not open.
inline bool OpenLightLine(platform::SerialPort& port, const QString& portName,
                          FootControllerConnection::Kind kind = FootControllerConnection::Kind::WithCard) {
  port.Port().close();
  FootControllerConnection::ApplySettings(port.Port(), FootControllerConnection::SettingsFor(kind));
  port.Port().setPortName(portName);
  GlobalMethods::FootControllerHasLumivexCard = kind == FootControllerConnection::Kind::WithCard;
  return port.Port().open(QIODevice::ReadWrite);
}

}  // namespace testsupport
