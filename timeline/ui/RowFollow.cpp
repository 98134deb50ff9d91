#include "timeline/ui/RowFollow.h"

#include "platform/Timer.h"

namespace timeline {

RowFollow::RowFollow(QObject* owner, Hooks hooks) : hooks_(std::move(hooks)) {
  timer_ = new platform::Timer(owner, platform::Timer::ModeOff, 200);
  // The tick goes straight to the owner's hook: the timer may outlive this part.
  timer_->Action = hooks_.tick;
  timer_->setObjectName(QStringLiteral("Timer1"));
}

void RowFollow::Start() {
  timer_->SetPeriod(5);
  timer_->SetMode(platform::Timer::ModeMultiple);
}

void RowFollow::Stop() {
  timer_->SetMode(platform::Timer::ModeOff);
  WakeStopped();
}

void RowFollow::KeepPace() {
  timer_->SetMode(platform::Timer::ModeOff);
  if (!hooks_.playing()) {
    WakeStopped();
    return;
  }
  Start();
}

void RowFollow::WakeStopped() {
  if (closed_ || !hooks_.standing()) return;
  // One tick, as long after the change as the stopped follow always took:
  // it sees what moved, and nothing wakes the editor after it.
  timer_->SetPeriod(200);
  timer_->SetMode(platform::Timer::ModeSingle);
  if (hooks_.stoppedChange) hooks_.stoppedChange();
}

void RowFollow::Close() {
  closed_ = true;
  timer_->SetMode(platform::Timer::ModeOff);
}

}  // namespace timeline
