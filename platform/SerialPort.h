#pragma once
// The serial line shared by the foot controller, the light interface and the
// fog machine. Holds the line settings until the connecting code opens it.
#include <QObject>
#include <QSerialPort>
#include <functional>

namespace platform {

class SerialPort : public QObject {
  Q_OBJECT
 public:
  explicit SerialPort(QObject* parent = nullptr);

  QSerialPort& Port() { return port_; }
  bool IsOpen() const { return port_.isOpen(); }

  // The one way bytes go out on the line. Each call's bytes are handed to the
  // port in one piece, so the whole frames of one sender never interleave
  // with another's. Called from another thread, the write is queued to the
  // port's own thread, in the order of the calls. While the port is closed
  // nothing is written and the result is false; no one is told.
  bool Write(const QByteArray& bytes);
  // Waits at most `milliseconds` until what was written has left; true when
  // nothing is waiting any more.
  bool WaitForBytesWritten(int milliseconds);
  // The bytes written that have not left yet: those the port still holds and
  // those in the system's output queue of the line. 0 while the port is closed.
  qint64 BytesWaiting() const;

  std::function<void()> DataAvailable;
  std::function<void(int errorCode)> Error;

 private:
  QSerialPort port_;
};

}  // namespace platform
