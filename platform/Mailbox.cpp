#include "platform/Mailbox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <utility>

#include "platform/EventGuard.h"
#include "platform/ModuleState.h"

namespace platform {

namespace {
const QEvent::Type kWake = static_cast<QEvent::Type>(QEvent::registerEventType());
}  // namespace

// Lives on the home thread and takes the wake-ups there. It knows its mailbox
// only weakly: a mailbox whose last holder let go stops its deliveries.
class Mailbox::Waker : public QObject {
 public:
  explicit Waker(std::weak_ptr<Mailbox> mailbox) : mailbox_(std::move(mailbox)) {}

 protected:
  bool event(QEvent* event) override {
    if (event->type() != kWake) return QObject::event(event);
    // Held while its calls run: one of them may let go of the last holder.
    if (const std::shared_ptr<Mailbox> mailbox = mailbox_.lock()) mailbox->Deliver();
    return true;
  }

 private:
  std::weak_ptr<Mailbox> mailbox_;
};

std::shared_ptr<Mailbox> Mailbox::For(QObject* home) {
  std::shared_ptr<Mailbox> mailbox(new Mailbox);
  if (!home) {
    mailbox->closed_ = true;
    return mailbox;
  }
  auto* waker = new Waker(mailbox);
  if (waker->thread() != home->thread()) waker->moveToThread(home->thread());
  mailbox->waker_ = waker;
  QObject::connect(
      home, &QObject::destroyed, waker,
      [weak = std::weak_ptr<Mailbox>(mailbox)] {
        if (const std::shared_ptr<Mailbox> m = weak.lock()) m->Close();
      },
      Qt::DirectConnection);
  return mailbox;
}

namespace {

struct ProgramSlot {
  std::mutex mutex;
  std::shared_ptr<Mailbox> mailbox;
  // Between the two turns of a module reset: what is posted meanwhile (a
  // module's worker ending with its reset) goes to no test.
  bool resetting = false;
};
// Never destroyed: workers of static objects may still post while the
// program's statics go.
ProgramSlot& TheProgramSlot() {
  static auto* slot = new ProgramSlot;
  return *slot;
}

// The old mailbox closes before any module is reset, and the next one opens
// only once every module's reset is done: a worker that its module's reset
// ends posts its last reply into neither, whichever module came first.
platform::ModuleReset closing(
    "Mailbox",
    [] {
      std::shared_ptr<Mailbox> old;
      {
        std::lock_guard<std::mutex> lock(TheProgramSlot().mutex);
        old = std::exchange(TheProgramSlot().mailbox, nullptr);
        TheProgramSlot().resetting = true;
      }
      if (old) old->Close();
    },
    platform::ResetTurn::First);
// The next one is made here, on the application's thread, rather than by a
// worker's first post: what Qt keeps of it is then written by the thread
// that reads it.
platform::ModuleReset opening(
    "Mailbox",
    [] {
      QCoreApplication* app = QCoreApplication::instance();
      std::shared_ptr<Mailbox> fresh = app ? Mailbox::For(app) : nullptr;
      std::lock_guard<std::mutex> lock(TheProgramSlot().mutex);
      TheProgramSlot().mailbox = std::move(fresh);
      TheProgramSlot().resetting = false;
    },
    platform::ResetTurn::Last);

}  // namespace

std::shared_ptr<Mailbox> Mailbox::Program() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return nullptr;
  ProgramSlot& slot = TheProgramSlot();
  std::lock_guard<std::mutex> lock(slot.mutex);
  if (slot.resetting) return nullptr;
  // One closed with its application (a test program may make another).
  if (!slot.mailbox || slot.mailbox->Closed()) slot.mailbox = For(app);
  return slot.mailbox;
}

void Mailbox::ToProgram(std::function<void()> call) {
  if (const std::shared_ptr<Mailbox> mailbox = Program()) mailbox->Post(std::move(call));
}

Mailbox::~Mailbox() { Close(); }

bool Mailbox::Closed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return closed_;
}

void Mailbox::Close() {
  // Go after the lock is let go, the mailbox itself last.
  std::shared_ptr<Mailbox> waking;
  std::vector<std::function<void()>> dropped;
  Waker* now = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    dropped.swap(calls_);
    waking.swap(waking_);
    // At once on its own thread, so that a thread whose event loop does not
    // turn (a module reset after another) keeps no waker of a closed
    // mailbox; later while it delivers the call that closes it, or from
    // another thread.
    if (waker_ && delivering_ == 0 && QThread::currentThread() == waker_->thread())
      now = waker_;
    else if (waker_)
      waker_->deleteLater();
    waker_ = nullptr;
  }
  delete now;
}

void Mailbox::Post(std::function<void()> call) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (closed_) return;
  calls_.push_back(std::move(call));
  // Under the lock: a close cannot hand the waker to Qt to delete meanwhile.
  if (waking_) return;
  waking_ = shared_from_this();
  QCoreApplication::postEvent(waker_, new QEvent(kWake));
}

void Mailbox::Deliver() {
  std::vector<std::function<void()>> calls;
  std::shared_ptr<Mailbox> waking;  // the waker holds it as well while this runs
  {
    std::lock_guard<std::mutex> lock(mutex_);
    calls.swap(calls_);
    waking.swap(waking_);
  }
  // A call may post again (it lands in the next wake-up) or close the mailbox
  // (its owner going): then the rest are dropped.
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++delivering_;
  }
  for (std::function<void()>& call : calls) {
    if (Closed()) break;
    GuardedCall(call);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  --delivering_;
}

}  // namespace platform
