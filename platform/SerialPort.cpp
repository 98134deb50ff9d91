#include "platform/SerialPort.h"

#include "platform/EventGuard.h"

namespace platform {

SerialPort::SerialPort(QObject* parent) : QObject(parent) {
  // 9600 baud, 8 data bits, no parity, 2 stop bits, no flow control, DTR off.
  port_.setBaudRate(QSerialPort::Baud9600);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::TwoStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  connect(&port_, &QSerialPort::readyRead, this, [this] {
    if (DataAvailable) GuardedCall(DataAvailable);
  });
  connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
    if (e != QSerialPort::NoError && Error) GuardedCall([&] { Error(static_cast<int>(e)); });
  });
}

}  // namespace platform
