#pragma once
// The serial line shared by the foot controller, the light interface and the
// fog machine. Holds the line settings until the connecting code opens it.
#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <deque>
#include <functional>
#include <memory>

class QTimer;

namespace platform {

class Mailbox;

class SerialPort : public QObject {
  Q_OBJECT
 public:
  explicit SerialPort(QObject* parent = nullptr);
  ~SerialPort() override;

  QSerialPort& Port() { return port_; }
  bool IsOpen() const { return port_.isOpen(); }

  // The one way bytes go out on the line. Each call's bytes are handed to the
  // port in one piece, so the whole frames of one sender never interleave
  // with another's. Called from another thread, the write is queued to the
  // port's own thread, in the order of the calls. While the port is closed
  // nothing is written and the result is false; no one is told.
  bool Write(const QByteArray& bytes);
  // Writes the bytes, and once they have left the line writes them again, as
  // the light interface wants its frames (a frame it drops in the first copy
  // it takes from the second). The wait for the line runs on a thread of its
  // own: the caller never waits, and what is written meanwhile goes out
  // after the second copy. Closing the line drops a copy not yet written.
  bool WriteTwice(const QByteArray& bytes);
  // Waits at most `milliseconds` until what was written has left; true when
  // nothing is waiting any more. It waits no longer than the line needs for
  // what the port holds (and a little more), and not at all while a wait
  // before found the line taking nothing and it has taken nothing since (its
  // far end stopped reading): a caller on the show's thread is not held.
  bool WaitForBytesWritten(int milliseconds);
  // For how long (platform::Clock) the port has held bytes the system takes
  // none of; 0 while the system takes what it is given. A line whose far end
  // stopped reading (a hung device, the cable in) holds them for good.
  qint64 UnsentForMilliseconds() const;
  // The bytes written that have not left yet: those the port still holds and
  // those in the system's output queue of the line, and those waiting for a
  // second copy to go first. 0 while the port is closed.
  qint64 BytesWaiting() const;
  // The bytes a second the line carries with its settings: a start bit, the
  // data bits, a parity bit when there is one, the stop bits.
  double BytesPerSecond() const;

  std::function<void()> DataAvailable;
  std::function<void(int errorCode)> Error;

 private:
  struct Drainer;
  struct Queued {
    QByteArray bytes;
    bool twice;
  };
  // What the system still holds of what was handed to it.
  qint64 SystemQueued() const;
  bool WriteOut(const QByteArray& bytes, bool twice);
  bool Send(const QByteArray& bytes);
  bool SendTwice(const QByteArray& bytes);
  void AwaitFirstCopy();
  void FirstCopyLeft(quint64 drain);
  void DropQueued();

  QSerialPort port_;
  // A second copy waits for its first to leave the line; the writes that
  // came since wait behind it, in order.
  QByteArray secondCopy_;
  std::deque<Queued> queued_;
  qint64 queuedBytes_ = 0;
  bool awaitingPort_ = false;  // the first copy is still in the port's buffer
  quint64 drain_ = 0;          // the wait for the line now running; 0: none
  quint64 lastDrain_ = 0;
  QTimer* drainDeadline_ = nullptr;
  // Since when the port holds bytes the system did not take (-1: it holds
  // none), and whether a wait has found the line taking nothing since.
  qint64 unsentSinceMs_ = -1;
  bool waitFoundNoRoom_ = false;
  void NoteUnsent();
  std::shared_ptr<Drainer> drainer_;
  // Hands the drain's end and other threads' writes to the port's thread.
  std::shared_ptr<Mailbox> mailbox_;
};

}  // namespace platform
