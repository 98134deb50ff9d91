#include "platform/SerialPort.h"

#include <QThread>

#include <sys/ioctl.h>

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

bool SerialPort::Write(const QByteArray& bytes) {
  if (bytes.isEmpty()) return true;
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(this, [this, bytes] { Write(bytes); }, Qt::QueuedConnection);
    return true;
  }
  if (!port_.isOpen()) return false;
  const bool queued = port_.write(bytes) == bytes.size();
  // Hand the bytes to the line now rather than on the port's next write
  // notification: a light cue leaves in the pass that fired it.
  port_.flush();
  return queued;
}

bool SerialPort::WaitForBytesWritten(int milliseconds) {
  if (!port_.isOpen() || port_.bytesToWrite() == 0) return true;
  return port_.waitForBytesWritten(milliseconds) || port_.bytesToWrite() == 0;
}

qint64 SerialPort::BytesWaiting() const {
  if (!port_.isOpen()) return 0;
  qint64 waiting = port_.bytesToWrite();
  int queued = 0;
  // A USB serial adapter reports what it has not sent yet; a pseudo-terminal
  // passes everything on at once and reports nothing.
  if (::ioctl(static_cast<int>(port_.handle()), TIOCOUTQ, &queued) == 0 && queued > 0) waiting += queued;
  return waiting;
}

}  // namespace platform
