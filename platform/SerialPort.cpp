#include "platform/SerialPort.h"

#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/EventGuard.h"
#include "platform/Mailbox.h"

namespace platform {

namespace {

// However the system's wait for the line goes, a second copy is held back
// no longer than the line needs for the first, and this much more.
constexpr int kDrainSlackMilliseconds = 500;
// A wait for the port's bytes to leave lasts the line's time for them and
// this much more.
constexpr int kWaitSlackMilliseconds = 50;

}  // namespace

// The thread that waits for the line to send what it was given (the
// system's transmit wait, which cannot be given a time limit), and tells the
// port when it has. It keeps its own state, so a wait that never ends (an
// adapter gone wrong) does not hold up the port's end.
struct SerialPort::Drainer {
  std::mutex mutex;
  std::condition_variable wake;
  // A duplicate of the line's descriptor each, and the wait's number.
  std::deque<std::pair<int, quint64>> requests;
  SerialPort* receiver = nullptr;  // called on the port's thread only, through the mailbox
  std::shared_ptr<Mailbox> mailbox;  // the port's: closed once the port goes
  bool quit = false;
  bool draining = false;
  std::thread thread;

  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return quit || !requests.empty(); });
      if (quit) {
        for (const auto& r : requests) ::close(r.first);
        requests.clear();
        return;
      }
      const auto [fd, drain] = requests.front();
      requests.pop_front();
      draining = true;
      lock.unlock();
      while (::tcdrain(fd) != 0 && errno == EINTR) {
      }
      ::close(fd);
      lock.lock();
      draining = false;
      mailbox->Post([port = receiver, d = drain] { port->FirstCopyLeft(d); });
    }
  }
};

SerialPort::SerialPort(QObject* parent) : QObject(parent), mailbox_(Mailbox::For(this)) {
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
  // A first copy the port still held has gone to the system: the wait for
  // the line can begin.
  connect(&port_, &QSerialPort::bytesWritten, this, [this] {
    // The system took some: the line moves.
    unsentSinceMs_ = -1;
    waitFoundNoRoom_ = false;
    NoteUnsent();
    if (awaitingPort_ && port_.bytesToWrite() == 0) AwaitFirstCopy();
  });
  // What waited for a second copy was meant for the line that closes.
  connect(&port_, &QIODevice::aboutToClose, this, [this] {
    DropQueued();
    unsentSinceMs_ = -1;
    waitFoundNoRoom_ = false;
  });
  drainDeadline_ = new QTimer(this);
  drainDeadline_->setSingleShot(true);
  connect(drainDeadline_, &QTimer::timeout, this, [this] { FirstCopyLeft(drain_); });
}

SerialPort::~SerialPort() {
  // What other threads handed over is not carried out any more.
  mailbox_->Close();
  // The port's own end closes it: nothing of this object is to be touched then.
  QObject::disconnect(&port_, nullptr, this, nullptr);
  if (!drainer_) return;
  std::unique_lock lock(drainer_->mutex);
  drainer_->quit = true;
  const bool busy = drainer_->draining;
  lock.unlock();
  drainer_->wake.notify_all();
  if (busy)
    drainer_->thread.detach();
  else
    drainer_->thread.join();
}

double SerialPort::BytesPerSecond() const {
  double bits = 1 + int(port_.dataBits()) + (port_.parity() == QSerialPort::NoParity ? 0 : 1);
  bits += port_.stopBits() == QSerialPort::OneStop ? 1 : port_.stopBits() == QSerialPort::OneAndHalfStop ? 1.5 : 2;
  return std::max(1.0, double(port_.baudRate()) / bits);
}

bool SerialPort::Write(const QByteArray& bytes) { return WriteOut(bytes, false); }

bool SerialPort::WriteTwice(const QByteArray& bytes) { return WriteOut(bytes, true); }

bool SerialPort::WriteOut(const QByteArray& bytes, bool twice) {
  if (bytes.isEmpty()) return true;
  if (QThread::currentThread() != thread()) {
    mailbox_->Post([this, bytes, twice] { WriteOut(bytes, twice); });
    return true;
  }
  if (!port_.isOpen()) return false;
  if (!secondCopy_.isEmpty()) {
    queued_.push_back({bytes, twice});
    queuedBytes_ += (twice ? 2 : 1) * bytes.size();
    return true;
  }
  return twice ? SendTwice(bytes) : Send(bytes);
}

bool SerialPort::Send(const QByteArray& bytes) {
  const bool queued = port_.write(bytes) == bytes.size();
  // Hand the bytes to the line now rather than on the port's next write
  // notification: a light cue leaves in the pass that fired it.
  port_.flush();
  NoteUnsent();
  return queued;
}

void SerialPort::NoteUnsent() {
  if (port_.bytesToWrite() > 0 && unsentSinceMs_ < 0) unsentSinceMs_ = Clock::NowMilliseconds();
}

qint64 SerialPort::UnsentForMilliseconds() const {
  if (!port_.isOpen() || port_.bytesToWrite() == 0 || unsentSinceMs_ < 0) return 0;
  return std::max<qint64>(1, Clock::NowMilliseconds() - unsentSinceMs_);
}

bool SerialPort::SendTwice(const QByteArray& bytes) {
  if (!Send(bytes)) return false;
  // Nothing of it waits (a pseudo-terminal takes everything at once): it has
  // left, and the second copy follows at once.
  if (port_.bytesToWrite() == 0 && SystemQueued() == 0) return Send(bytes);
  secondCopy_ = bytes;
  AwaitFirstCopy();
  return true;
}

void SerialPort::AwaitFirstCopy() {
  if (port_.bytesToWrite() > 0) {
    awaitingPort_ = true;
    return;
  }
  awaitingPort_ = false;
  const quint64 drain = ++lastDrain_;
  drain_ = drain;
  drainDeadline_->start(int(double(secondCopy_.size()) * 1000.0 / BytesPerSecond()) + kDrainSlackMilliseconds);
  const int fd = ::dup(static_cast<int>(port_.handle()));
  if (fd < 0) {
    FirstCopyLeft(drain);
    return;
  }
  if (!drainer_) {
    drainer_ = std::make_shared<Drainer>();
    drainer_->receiver = this;
    drainer_->mailbox = mailbox_;
    // The thread holds the state too, for a wait that outlives the port.
    drainer_->thread = std::thread([d = drainer_] { d->Run(); });
  }
  {
    std::lock_guard lock(drainer_->mutex);
    drainer_->requests.push_back({fd, drain});
  }
  drainer_->wake.notify_one();
}

void SerialPort::FirstCopyLeft(quint64 drain) {
  // A wait that ended late, or one for a line closed since.
  if (drain == 0 || drain != drain_) return;
  drain_ = 0;
  drainDeadline_->stop();
  const QByteArray second = std::exchange(secondCopy_, QByteArray());
  if (!port_.isOpen()) {
    DropQueued();
    return;
  }
  Send(second);
  // Then what came meanwhile, in order, up to a write that waits again.
  while (!queued_.empty()) {
    const Queued next = std::move(queued_.front());
    queued_.pop_front();
    queuedBytes_ -= (next.twice ? 2 : 1) * next.bytes.size();
    if (!next.twice) {
      Send(next.bytes);
      continue;
    }
    SendTwice(next.bytes);
    if (!secondCopy_.isEmpty()) return;
  }
}

void SerialPort::DropQueued() {
  secondCopy_.clear();
  queued_.clear();
  queuedBytes_ = 0;
  awaitingPort_ = false;
  drain_ = 0;
  if (drainDeadline_) drainDeadline_->stop();
}

bool SerialPort::WaitForBytesWritten(int milliseconds) {
  if (!port_.isOpen() || port_.bytesToWrite() == 0) return true;
  if (waitFoundNoRoom_) return false;
  const int needed = int(double(port_.bytesToWrite()) * 1000.0 / BytesPerSecond()) + kWaitSlackMilliseconds;
  if (port_.waitForBytesWritten(std::min(milliseconds, needed)) || port_.bytesToWrite() == 0) return true;
  waitFoundNoRoom_ = unsentSinceMs_ >= 0;
  return false;
}

qint64 SerialPort::SystemQueued() const {
  int queued = 0;
  // A USB serial adapter reports what it has not sent yet; a pseudo-terminal
  // passes everything on at once and reports nothing.
  if (::ioctl(static_cast<int>(port_.handle()), TIOCOUTQ, &queued) == 0 && queued > 0) return queued;
  return 0;
}

qint64 SerialPort::BytesWaiting() const {
  if (!port_.isOpen()) return 0;
  return port_.bytesToWrite() + SystemQueued() + secondCopy_.size() + queuedBytes_;
}

}  // namespace platform
