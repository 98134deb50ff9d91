#include "platform/PreciseWake.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstdint>

#include "platform/EventGuard.h"
#include "platform/ThreadPriority.h"

namespace platform {

PreciseWake::PreciseWake(QObject* parent) : QObject(parent) {
  // The thread that sleeps on it should wake when asked, not up to the
  // default 50 us timer slack later, and run then even when a busy thread
  // holds its processor.
  TightenCurrentThreadTimerSlack();
  AskForShortSliceForCurrentThread();
}

PreciseWake::~PreciseWake() {
  CancelOnHandClock();
  delete notifier_;
  if (fd_ >= 0) close(fd_);
}

void PreciseWake::ArmIn(qint64 microseconds) {
  microseconds = std::max<qint64>(0, microseconds);
  armed_ = true;
  asked_ = microseconds;
  if (Clock::IsHandClock()) {
    DisarmReal();
    ScheduleOnHandClock(Clock::NowMicroseconds() + microseconds);
  } else {
    CancelOnHandClock();
    ArmReal(microseconds);
  }
}

void PreciseWake::Cancel() {
  armed_ = false;
  CancelOnHandClock();
  DisarmReal();
}

void PreciseWake::ArmReal(qint64 microseconds) {
  if (fd_ < 0 && !fallback_) {
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ >= 0) {
      notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read);
      connect(notifier_, &QSocketNotifier::activated, this, [this] {
        uint64_t expirations = 0;
        // Empties the descriptor (it stays readable until read).
        if (read(fd_, &expirations, sizeof expirations) == sizeof expirations && armed_) Wake();
      });
    } else {
      fallback_ = new QTimer(this);
      fallback_->setSingleShot(true);
      fallback_->setTimerType(Qt::PreciseTimer);
      connect(fallback_, &QTimer::timeout, this, [this] {
        if (armed_) Wake();
      });
    }
  }
  if (fd_ >= 0) {
    // A zero time would disarm the descriptor: the next pass is asked for
    // with one nanosecond.
    const qint64 ns = std::max<qint64>(1, microseconds * 1000);
    itimerspec spec{};
    spec.it_value.tv_sec = time_t(ns / 1000000000);
    spec.it_value.tv_nsec = long(ns % 1000000000);
    timerfd_settime(fd_, 0, &spec, nullptr);
  } else {
    fallback_->start(int(std::min<qint64>((microseconds + 999) / 1000, INT32_MAX)));
  }
}

void PreciseWake::DisarmReal() {
  if (fd_ >= 0) {
    const itimerspec off{};
    timerfd_settime(fd_, 0, &off, nullptr);
    uint64_t expirations = 0;
    // One that expired but was not yet read must not wake the next arming.
    while (read(fd_, &expirations, sizeof expirations) == sizeof expirations) {
    }
  }
  if (fallback_) fallback_->stop();
}

void PreciseWake::Wake() {
  armed_ = false;
  const std::function<void()> onWake = OnWake;
  if (onWake) GuardedCall(onWake);
}

void PreciseWake::HandClockDue(qint64) {
  if (armed_) Wake();
}

void PreciseWake::ClockSwitched() {
  // As a timer does: a pending wake counts its full time again on the new clock.
  if (armed_) ArmIn(asked_);
}

}  // namespace platform
