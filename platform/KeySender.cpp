#include "platform/KeySender.h"

#include <QCoreApplication>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/EventGuard.h"
#include "platform/ModuleState.h"
#include "platform/ThreadPriority.h"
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

// The thread that does the senders' work, one job after the other.
class Worker {
 public:
  ~Worker() { Stop(); }

  void Post(KeySender& sender, KeySender::Job job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!thread_.joinable()) {
        stopping_ = false;
        thread_ = std::thread([this] { Run(); });
      }
      jobs_.push_back({&sender, std::move(job)});
      ++posted_;
    }
    wake_.notify_all();
  }

  void WaitUntilIdle() {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const unsigned long long target = posted_;
      idle_.wait(lock, [&] { return done_ >= target; });
    }
    RunReports();
  }

  // Drops what waits, interrupts what runs, ends the thread and forgets
  // what was to be told on the UI thread.
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      done_ += jobs_.size();
      jobs_.clear();
      if (running_) running_->Interrupt();
      reports_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    thread_ = std::thread();
    reports_.clear();
    idle_.notify_all();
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
  struct Entry {
    KeySender* sender;
    KeySender::Job job;
  };

  void Run() {
    // Each key goes out after a string of round trips to the X server, each
    // a wake-up of this thread: it should not wait behind a busy thread.
    AskForShortSliceForCurrentThread();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      Entry entry = std::move(jobs_.front());
      jobs_.pop_front();
      running_ = entry.sender;
      lock.unlock();
      std::function<void()> report;
      // A job that throws must not end the program from this thread; what
      // it reports goes to the error report as every guarded call's does.
      GuardedCall([&] { report = entry.job(*entry.sender); });
      lock.lock();
      running_ = nullptr;
      if (report && !stopping_) {
        reports_.push_back(std::move(report));
        // Told on the UI thread when its event loop comes round (or at once
        // by a wait until idle there).
        if (QCoreApplication* app = QCoreApplication::instance())
          QMetaObject::invokeMethod(app, [this] { RunReports(); }, Qt::QueuedConnection);
      }
      ++done_;
      idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Entry> jobs_;
  std::vector<std::function<void()>> reports_;
  KeySender* running_ = nullptr;  // the sender of the job under way
  unsigned long long posted_ = 0, done_ = 0;
  bool stopping_ = false;
  std::thread thread_;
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
