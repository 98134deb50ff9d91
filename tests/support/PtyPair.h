#pragma once
// A pseudo-terminal pair standing in for a serial cable: the program opens
// the slave end by its name as a serial port, the test reads and writes the
// master end.
#include <QByteArray>
#include <QString>

namespace testsupport {

class PtyPair {
 public:
  PtyPair();  // a failed openpty leaves IsOpen() false
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool IsOpen() const { return master_ >= 0; }
  // The device name of the slave end (/dev/pts/N).
  QString PortName() const { return name_; }

  // Reads what has arrived at the master end until `count` bytes are there or
  // `timeoutMs` passes without more arriving; the Qt events are processed
  // meanwhile, so a port on the test's thread can send.
  QByteArray ReadMaster(int count, int timeoutMs = 2000);
  // The same without processing Qt events: what the port has already handed
  // to the line.
  QByteArray ReadMasterWithoutEvents(int count, int timeoutMs = 500);
  // Everything that arrives until nothing more comes for `quietMs`.
  QByteArray ReadAvailable(int quietMs = 200);
  // What has arrived so far, without waiting and without processing events.
  QByteArray ReadNow();
  void WriteMaster(const QByteArray& bytes);
  // Hangs up the test's end, as pulling the cable would.
  void CloseMaster();

 private:
  QByteArray Read(int count, int timeoutMs, bool processEvents);
  int master_ = -1;
  int slave_ = -1;
  QString name_;
};

}  // namespace testsupport
