#include "platform/KeySender.h"

#include <memory>
#include <mutex>
#include <vector>

#include "platform/EventGuard.h"
#include "platform/Mailbox.h"
#include "platform/ModuleState.h"
#include "platform/WorkQueue.h"
#include "platform/X11KeySender.h"

namespace platform {

namespace {

struct State {
  KeySender* installed = nullptr;
  // The program's own sender, made on first use. Its X connection is opened
  // by its first work, on the key worker, and used there only; going with
  // the state (after the worker has stopped) closes it.
  std::unique_ptr<X11KeySender> own;
};
State state;

// The senders' work, one job after the other, on a queue of its own.
class Worker {
 public:
  ~Worker() { Stop(); }

  void Post(KeySender& sender, KeySender::Job job) {
    queue_.Post([this, target = &sender, job = std::move(job)] {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        running_ = target;
      }
      std::function<void()> report;
      // A job that throws must not end the program from this thread; what
      // it reports goes to the error report as every guarded call's does.
      GuardedCall([&] { report = job(*target); });
      std::lock_guard<std::mutex> lock(mutex_);
      running_ = nullptr;
      if (report && !stopping_) {
        reports_.push_back(std::move(report));
        // Told on the UI thread when its event loop comes round (or at once
        // by a wait until idle there).
        Mailbox::ToProgram([this] { RunReports(); });
      }
    });
  }

  void WaitUntilIdle() {
    queue_.WaitUntilIdle();
    RunReports();
  }

  // Drops what waits, interrupts what runs, ends the thread and forgets
  // what was to be told on the UI thread.
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      if (running_) running_->Interrupt();
      reports_.clear();
    }
    queue_.Shutdown(WorkQueue::Leftover::Drop);
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
    reports_.clear();
  }

  // On the UI thread: what the jobs handed back, in their order.
  void RunReports() {
    std::vector<std::function<void()>> reports;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      reports.assign(std::make_move_iterator(reports_.begin()), std::make_move_iterator(reports_.end()));
      reports_.clear();
    }
    for (const std::function<void()>& report : reports) GuardedCall(report);
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> reports_;
  KeySender* running_ = nullptr;  // the sender of the job under way
  bool stopping_ = false;
  // Last: its worker ends before the rest goes. Each key goes out after a
  // string of round trips to the X server, each a wake-up of the worker: it
  // asks not to wait behind a busy thread.
  WorkQueue queue_{WorkQueue::Options{"quorvane-keys", true}};
};

// Dynamically initialised after the constant-initialised state, so it is
// destroyed (its thread ended) before the program's own sender it may use.
Worker worker;

// The worker first: nothing may still use the sender the state lets go.
ModuleReset reset("KeySender", [] {
  worker.Stop();
  state = State();
});

}  // namespace

KeySender& KeySender::Current() {
  if (state.installed) return *state.installed;
  if (!state.own) state.own = std::make_unique<X11KeySender>();
  return *state.own;
}

void KeySender::Install(KeySender* sender) { state.installed = sender; }

void KeySender::Post(Job job) { worker.Post(Current(), std::move(job)); }

void KeySender::WaitUntilIdle() { worker.WaitUntilIdle(); }

void KeySender::StopSending() {
  worker.Stop();
  // Interrupted for good: the next hotkey gets a fresh sender and connection.
  state.own.reset();
}

}  // namespace platform
