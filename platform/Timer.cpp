#include "platform/Timer.h"

#include <QPointer>
#include <algorithm>

#include "platform/EventGuard.h"
#include "platform/ThreadPriority.h"

namespace platform {

namespace {
qint64 PeriodMicroseconds(int periodMs) { return static_cast<qint64>(std::max(0, periodMs)) * 1000; }
}  // namespace

Timer::Timer(QObject* parent, int mode, int periodMs) : QObject(parent), period_(periodMs) {
  timer_.setTimerType(Qt::PreciseTimer);
  // A precise timer's thread should wake when asked, not up to the default
  // 50 us timer slack later.
  TightenCurrentThreadTimerSlack();
  connect(&timer_, &QTimer::timeout, this, &Timer::Fire);
  SetMode(mode);
}

Timer::~Timer() { CancelOnHandClock(); }

void Timer::Arm() {
  if (mode_ == ModeOff) {
    Disarm();
    return;
  }
  armed_ = true;
  armedPeriod_ = period_;
  if (Clock::IsHandClock()) {
    timer_.stop();
    ScheduleOnHandClock(Clock::NowMicroseconds() + PeriodMicroseconds(period_));
  } else {
    CancelOnHandClock();
    timer_.setSingleShot(mode_ == ModeSingle);
    timer_.start(std::max(0, period_));
  }
}

void Timer::Disarm() {
  armed_ = false;
  timer_.stop();
  CancelOnHandClock();
}

void Timer::SetMode(int mode) {
  mode_ = (mode == ModeSingle || mode == ModeMultiple) ? mode : ModeOff;
  // Inside Action the timer is re-armed when the handler returns.
  if (!inAction_) Arm();
}

void Timer::SetPeriod(int periodMs) {
  period_ = periodMs;
  if (!inAction_ && mode_ != ModeOff) Arm();
}

void Timer::Reset() {
  if (mode_ != ModeOff && !inAction_) Arm();
}

void Timer::Fire() {
  if (mode_ == ModeSingle) {
    mode_ = ModeOff;
    Disarm();
  }
  // The handler may delete this timer, or replace Action while it runs.
  QPointer<Timer> alive(this);
  const std::function<void()> action = Action;
  inAction_ = true;
  if (action) GuardedCall(action);
  if (!alive) return;
  inAction_ = false;
  // Whatever the handler left (mode, period) decides the next firing.
  if (mode_ == ModeOff)
    Disarm();
  else if (mode_ == ModeSingle || !armed_ || armedPeriod_ != period_)
    Arm();
}

void Timer::HandClockDue(qint64 dueMicroseconds) {
  // Like a repeating Qt timer, the next period is already counting while the
  // handler runs; it counts from the due time, so a long move of the clock
  // fires once per period.
  if (mode_ == ModeMultiple) ScheduleOnHandClock(dueMicroseconds + PeriodMicroseconds(armedPeriod_));
  Fire();
}

void Timer::ClockSwitched() {
  if (armed_) Arm();
}

}  // namespace platform
