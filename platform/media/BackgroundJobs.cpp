#include "platform/media/BackgroundJobs.h"

#include "platform/ModuleState.h"

namespace platform::media {

BackgroundJobs::~BackgroundJobs() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BackgroundJobs::Post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
    // Started with the first job: a program that never needs it has no thread.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void BackgroundJobs::WaitUntilIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return (jobs_.empty() || held_) && !running_; });
}

void BackgroundJobs::SetHeld(bool held) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = held;
  }
  wake_.notify_all();
  idle_.notify_all();
}

bool BackgroundJobs::Held() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return held_;
}

void BackgroundJobs::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || (!jobs_.empty() && !held_); });
    if (jobs_.empty() || held_) return;  // quitting, with nothing left to run
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    running_ = true;
    lock.unlock();
    job();
    job = nullptr;  // what it holds goes here too, not on the next wait
    lock.lock();
    running_ = false;
    if (jobs_.empty() || held_) idle_.notify_all();
  }
}

BackgroundJobs& OpeningJobs() {
  static BackgroundJobs jobs;
  return jobs;
}

BackgroundJobs& ReleaseJobs() {
  static BackgroundJobs jobs;
  return jobs;
}

void WaitForBackgroundMediaJobs() {
  OpeningJobs().WaitUntilIdle();
  ReleaseJobs().WaitUntilIdle();
}

namespace {
// A test starts with no decoder of the one before still going.
platform::ModuleReset reset("platform.media.BackgroundJobs", [] {
  OpeningJobs().SetHeld(false);
  ReleaseJobs().SetHeld(false);
  WaitForBackgroundMediaJobs();
});
}  // namespace

}  // namespace platform::media
