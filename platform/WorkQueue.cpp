#include "platform/WorkQueue.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>

#include "platform/EventGuard.h"
#include "platform/ThreadPriority.h"

namespace platform {

WorkQueue::Key WorkQueue::NewKey() {
  static std::atomic<Key> next{kNoKey + 1};
  return next.fetch_add(1);
}

WorkQueue::WorkQueue() : WorkQueue(Options{}) {}

WorkQueue::WorkQueue(Options options) : options_(options) {}

WorkQueue::~WorkQueue() {
  // A job posted while the worker was ending starts it again: end that too.
  // (A queue its own job destroys cannot join its worker: that ends the
  // program, as a thread left joinable does, rather than hang it.)
  for (;;) {
    Shutdown(Leftover::Run);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable() || std::this_thread::get_id() == workerId_) break;
  }
}

void WorkQueue::Post(Key key, std::function<void()> job) {
  Entry entry;
  entry.key = key;
  entry.plain = std::move(job);
  Enqueue(std::move(entry));
}

void WorkQueue::PostRetrying(Key key, std::chrono::milliseconds delay, std::function<Outcome()> job) {
  Entry entry;
  entry.key = key;
  entry.delay = delay;
  entry.retrying = std::move(job);
  Enqueue(std::move(entry));
}

void WorkQueue::Enqueue(Entry entry) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    entry.sequence = ++posted_;
    // Only marked here: the worker lets them go, so that what they hold is
    // not destroyed on the poster's thread.
    if (entry.key != kNoKey) {
      const auto supersede = [&](Entry& older) {
        if (older.key == entry.key && !older.superseded) {
          older.superseded = true;
          ++superseded_;
        }
      };
      for (Entry& older : waiting_) supersede(older);
      for (Entry& older : parked_) supersede(older);
    }
    waiting_.push_back(std::move(entry));
    StartIfNeeded();
  }
  wake_.notify_one();
}

void WorkQueue::StartIfNeeded() {
  if (thread_.joinable() || ending_) return;
  quit_ = false;
  thread_ = std::thread([this] { Run(); });
  workerId_ = thread_.get_id();
}

void WorkQueue::RetryNow() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    for (Entry& entry : parked_) entry.due = std::min(entry.due, now);
  }
  wake_.notify_all();
}

bool WorkQueue::Settled(std::uint64_t through) const {
  if (running_ != 0 && running_ <= through) return false;
  // The waiting jobs are in the order they were posted.
  return waiting_.empty() || waiting_.front().sequence > through;
}

void WorkQueue::WaitUntilIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (std::this_thread::get_id() == workerId_) return;  // it would wait for itself
  const std::uint64_t through = posted_;
  idle_.wait(lock, [&] { return held_ || Settled(through); });
}

std::size_t WorkQueue::Parked() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return parked_.size();
}

void WorkQueue::SetHeld(bool held) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = held;
  }
  wake_.notify_all();
  idle_.notify_all();
}

bool WorkQueue::Held() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return held_;
}

bool WorkQueue::OnWorker() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return thread_.joinable() && std::this_thread::get_id() == workerId_;
}

void WorkQueue::Shutdown(Leftover leftover) {
  std::thread ending;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable() || std::this_thread::get_id() == workerId_) return;
    quit_ = true;
    leftover_ = leftover;
    ending_ = true;
    ending.swap(thread_);
  }
  wake_.notify_all();
  ending.join();
  std::vector<Entry> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = false;
    quit_ = false;
    held_ = false;
    workerId_ = {};
    // What was posted while the worker ended: dropped with the rest, or run
    // by a new worker.
    if (leftover == Leftover::Drop) {
      std::move(waiting_.begin(), waiting_.end(), std::back_inserter(dropped));
      std::move(parked_.begin(), parked_.end(), std::back_inserter(dropped));
      waiting_.clear();
      parked_.clear();
      superseded_ = 0;
    } else if (!waiting_.empty() || !parked_.empty()) {
      StartIfNeeded();
    }
  }
  dropped.clear();
  idle_.notify_all();
}

std::optional<WorkQueue::Entry> WorkQueue::TakeNext(std::vector<Entry>& dropped) {
  const auto drop = [&](auto& entries, auto pred) {
    auto kept = std::stable_partition(entries.begin(), entries.end(), [&](const Entry& e) { return !pred(e); });
    std::move(kept, entries.end(), std::back_inserter(dropped));
    entries.erase(kept, entries.end());
  };
  // Swept only when there is something to drop: a look along a long queue
  // at every job made a backlog of n jobs cost n * n.
  const bool dropAll = quit_ && leftover_ == Leftover::Drop;
  if (dropAll || superseded_ > 0) {
    drop(waiting_, [&](const Entry& e) { return dropAll || e.superseded; });
    drop(parked_, [&](const Entry& e) { return dropAll || e.superseded; });
    superseded_ = 0;
  }
  if (!dropped.empty()) return std::nullopt;  // let them go first, outside the lock
  // An end overrides a hold: what is left runs now.
  if (held_ && !quit_) return std::nullopt;
  const auto now = std::chrono::steady_clock::now();
  auto due = parked_.end();
  for (auto it = parked_.begin(); it != parked_.end(); ++it)
    if ((quit_ || it->due <= now) && (due == parked_.end() || it->due < due->due)) due = it;
  if (due != parked_.end()) {
    Entry entry = std::move(*due);
    parked_.erase(due);
    return entry;
  }
  if (waiting_.empty()) return std::nullopt;
  Entry entry = std::move(waiting_.front());
  waiting_.pop_front();
  return entry;
}

void WorkQueue::Run() {
  if (options_.shortSlices) AskForShortSliceForCurrentThread();
  if (options_.threadName) {
    // The system takes at most 15 characters and refuses a longer name.
    char name[16] = {};
    std::strncpy(name, options_.threadName, sizeof name - 1);
    pthread_setname_np(pthread_self(), name);
  }
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    std::vector<Entry> dropped;
    std::optional<Entry> next = TakeNext(dropped);
    if (!dropped.empty()) {
      lock.unlock();
      dropped.clear();
      lock.lock();
      idle_.notify_all();
      continue;
    }
    if (next) {
      running_ = next->sequence;
      lock.unlock();
      Outcome outcome = Outcome::Done;
      if (next->retrying)
        outcome = GuardedCallOr(Outcome::Done, next->retrying);
      else
        GuardedCall(next->plain);
      lock.lock();
      running_ = 0;
      // At the end a job gets no further try.
      const Key key = next->key;
      const bool replaced = key != kNoKey && std::any_of(waiting_.begin(), waiting_.end(),
                                                         [&](const Entry& e) { return e.key == key; });
      if (outcome == Outcome::TryAgain && !quit_ && !replaced) {
        next->due = std::chrono::steady_clock::now() + next->delay;
        parked_.push_back(std::move(*next));
      } else {
        lock.unlock();
        next.reset();  // what it holds goes here, not under the lock
        lock.lock();
      }
      idle_.notify_all();
      continue;
    }
    if (quit_ && waiting_.empty() && parked_.empty()) break;
    if (parked_.empty() || held_) {
      wake_.wait(lock);
    } else {
      auto earliest = std::min_element(parked_.begin(), parked_.end(),
                                       [](const Entry& a, const Entry& b) { return a.due < b.due; });
      wake_.wait_until(lock, earliest->due);
    }
  }
}

}  // namespace platform
