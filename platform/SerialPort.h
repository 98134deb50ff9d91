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

  std::function<void()> DataAvailable;
  std::function<void(int errorCode)> Error;

 private:
  QSerialPort port_;
};

}  // namespace platform
