#include "platform/Timer.h"

#include "platform/EventGuard.h"

namespace platform {

Timer::Timer(QObject* parent, int mode, int periodMs) : QObject(parent), period_(periodMs) {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &Timer::Fire);
  SetMode(mode);
}

void Timer::Arm() {
  if (mode_ == ModeOff) {
    timer_.stop();
    return;
  }
  timer_.setSingleShot(mode_ == ModeSingle);
  timer_.start(std::max(0, period_));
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
    timer_.stop();
  }
  inAction_ = true;
  if (Action) GuardedCall(Action);
  inAction_ = false;
  // Whatever the handler left (mode, period) decides the next firing.
  if (mode_ == ModeOff)
    timer_.stop();
  else if (mode_ == ModeSingle || !timer_.isActive() || timer_.interval() != period_)
    Arm();
}

}  // namespace platform
