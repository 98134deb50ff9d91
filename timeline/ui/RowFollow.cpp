#include "timeline/ui/RowFollow.h"

#include "platform/Timer.h"

namespace timeline {

RowFollow::RowFollow(QObject* owner, const Transport& transport) : transport_(transport) {
  timer_ = new platform::Timer(owner, platform::Timer::ModeOff, 200);
  timer_->Action = [this] { emit ticked(); };
  timer_->setObjectName(QStringLiteral("Timer1"));
}

RowFollow::~RowFollow() {
  // The timer is the owner's and may outlive this part: no tick reaches it after.
  if (timer_) {
    timer_->SetMode(platform::Timer::ModeOff);
    timer_->Action = nullptr;
  }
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
  if (!transport_.Playing()) {
    WakeStopped();
    return;
  }
  Start();
}

void RowFollow::WakeStopped() {
  if (closed_ || !transport_.Standing()) return;
  // One tick, as long after the change as the stopped follow always took:
  // it sees what moved, and nothing wakes the editor after it.
  timer_->SetPeriod(200);
  timer_->SetMode(platform::Timer::ModeSingle);
  emit stoppedChanged();
}

void RowFollow::Close() {
  closed_ = true;
  timer_->SetMode(platform::Timer::ModeOff);
}

}  // namespace timeline
