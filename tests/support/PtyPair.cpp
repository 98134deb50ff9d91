/*
 * Opens a pseudo-terminal pair and moves raw bytes through its master end. The slave descriptor
 * stays open for the life of the object, so the master does not report a hang-up whenever the
 * program closes its own port. The timed reads share one loop that polls in short steps, with or
 * without running Qt events in between.
 */
#include "tests/support/PtyPair.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

PtyPair::PtyPair() {
  char name[256] = {};
  if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
    master_ = slave_ = -1;
    return;
  }
  name_ = QString::fromLocal8Bit(name);
  // Raw on both sides: no echo and no line-end translation of the bytes.
  termios t{};
  if (tcgetattr(master_, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(master_, TCSANOW, &t);
  }
  // ReadNow relies on this to stop at once when the line is empty, and WriteMaster to get EAGAIN
  // when it is full.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
}

QByteArray PtyPair::ReadMaster(int count, int timeoutMs) { return Read(count, timeoutMs, true); }

QByteArray PtyPair::ReadMasterWithoutEvents(int count, int timeoutMs) { return Read(count, timeoutMs, false); }

QByteArray PtyPair::Read(int count, int timeoutMs, bool processEvents) {
  QByteArray got;
  QDeadlineTimer deadline(timeoutMs);
  while (got.size() < count && !deadline.hasExpired()) {
    if (processEvents) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
      char buffer[4096];
      // Takes whatever is there, up to the buffer's size, so the result can be longer than count.
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n > 0) {
        got.append(buffer, n);
        deadline.setRemainingTime(timeoutMs);
      }
    }
  }
  return got;
}

// The count is too large to be reached in practice, so the silence ends the read.
QByteArray PtyPair::ReadAvailable(int quietMs) { return ReadMaster(1 << 30, quietMs); }

QByteArray PtyPair::ReadNow() {
  QByteArray got;
  char buffer[4096];
  ssize_t n;
  while (master_ >= 0 && (n = ::read(master_, buffer, sizeof buffer)) > 0) got.append(buffer, n);
  return got;
}

void PtyPair::WriteMaster(const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
    // A write may take only part of the bytes; the rest follows in the next round. A full line is
    // tried again, while another error drops what remains.
    if (n > 0) {
      done += n;
    } else if (errno != EAGAIN && errno != EINTR) {
      return;
    }
  }
}

void PtyPair::CloseMaster() {
  if (master_ >= 0) ::close(master_);
  // Makes IsOpen() false and keeps the destructor from closing the descriptor a second time.
  master_ = -1;
}

}  // namespace testsupport
