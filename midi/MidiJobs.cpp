#include "midi/MidiJobs.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/ModuleState.h"

namespace MidiJobs {

namespace {

class Worker {
 public:
  ~Worker() { Stop(); }

  void Post(std::function<void()> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
      jobs_.push_back(std::move(job));
      ++posted_;
    }
    wake_.notify_all();
  }

  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    const unsigned long long target = posted_;
    idle_.wait(lock, [&] { return done_ >= target; });
  }

  // Runs what was asked for, then ends the thread: as at start-up, the next
  // post starts a new one.
  void Reset() {
    Stop();
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
    posted_ = done_ = 0;
  }

 private:
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    thread_ = std::thread();
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and everything asked for has gone out
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
      ++done_;
      idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> jobs_;
  unsigned long long posted_ = 0, done_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

// Dynamically initialised, so it is destroyed (and its last jobs run) before
// the constant-initialised state of the modules whose jobs it runs.
Worker worker;
platform::ModuleReset reset("MidiJobs", [] { worker.Reset(); });

}  // namespace

void Post(std::function<void()> job) { worker.Post(std::move(job)); }
void Wait() { worker.Wait(); }

}  // namespace MidiJobs
