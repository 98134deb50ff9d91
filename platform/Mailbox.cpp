#include "platform/Mailbox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <utility>

#include "platform/EventGuard.h"

namespace platform {

namespace {
const QEvent::Type kWake = static_cast<QEvent::Type>(QEvent::registerEventType());
}  // namespace

Mailbox::Mailbox(QObject* home) {
  if (home && home->thread() != thread()) moveToThread(home->thread());
}

Mailbox::~Mailbox() { Close(); }

void Mailbox::Close() {
  std::vector<std::function<void()>> dropped;
  std::lock_guard<std::mutex> lock(mutex_);
  closed_ = true;
  dropped.swap(calls_);
}

void Mailbox::Post(std::function<void()> call) {
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return;
    calls_.push_back(std::move(call));
    wake = !std::exchange(woken_, true);
  }
  if (wake) QCoreApplication::postEvent(this, new QEvent(kWake));
}

bool Mailbox::event(QEvent* event) {
  if (event->type() != kWake) return QObject::event(event);
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    calls.swap(calls_);
    woken_ = false;
  }
  // A call may post again (it lands in the next wake-up) or close the mailbox
  // (its owner going): then the rest are dropped.
  for (std::function<void()>& call : calls) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (closed_) break;
    }
    GuardedCall(call);
  }
  return true;
}

}  // namespace platform
