#pragma once
// The one way work leaves the show's thread: a queue with one worker thread
// that runs its jobs one at a time, in the order they were posted.
//
// - A job posted under a key supersedes the jobs of that key still waiting:
//   they are dropped before they start (an ask a newer one replaced is never
//   read, opened or sent). The one already running ends as it would.
// - A retrying job that answers TryAgain is parked and run again on the
//   worker after its delay. Parked, it holds nobody up: the jobs behind it
//   run meanwhile, so a job that must come after it belongs in it. Once its
//   delay is over it runs before the jobs still waiting. A newer job of its
//   key drops it, as it drops a waiting one. The delay is real time (it paces
//   tries at a disk or a device, not the show); RetryNow cuts it short.
// - A job that throws is reported (platform::GuardedCall) and counts as done;
//   the worker goes on with the next.
//
// Posting takes the queue's lock for a moment (a look along the waiting jobs
// for its key) and never waits for a job; the jobs are destroyed on the worker (or by Shutdown), never by
// Post, so what they hold is not let go on the poster's thread. The worker
// starts with the first post: a queue never used has no thread.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

class WorkQueue {
 public:
  // What a job is about, for superseding: jobs of one key replace each
  // other. kNoKey (the plain Post) is never superseded.
  using Key = std::uint64_t;
  static constexpr Key kNoKey = 0;
  // A key no other caller has.
  static Key NewKey();

  enum class Outcome { Done, TryAgain };

  struct Options {
    // The worker's name as the system shows it (its first 15 characters).
    const char* threadName = "quorvane-work";
    // A worker whose jobs must run as soon as they are posted (the keys of
    // a hotkey) asks for a short time slice.
    bool shortSlices = false;
  };

  WorkQueue();
  explicit WorkQueue(Options options);
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;
  // Shutdown(Leftover::Run).
  ~WorkQueue();

  void Post(std::function<void()> job) { Post(kNoKey, std::move(job)); }
  void Post(Key key, std::function<void()> job);
  // A job that may have to be tried again: TryAgain parks it for `delay`.
  void PostRetrying(Key key, std::chrono::milliseconds delay, std::function<Outcome()> job);

  // The parked jobs are due now (a flush that will not wait out a delay).
  void RetryNow();
  // Returns once every job posted before the call has run, been dropped or
  // been parked (a parked job may wait out a lock for long: see Parked).
  // At once while held. Not from the worker.
  void WaitUntilIdle();
  // How many jobs wait out a retry delay.
  std::size_t Parked() const;

  // While held, no job is started: tests hold a queue to see what its
  // poster does meanwhile. Release starts them again.
  void SetHeld(bool held);
  bool Held() const;

  enum class Leftover {
    // Every job still waiting runs (superseded ones are dropped); a parked
    // job is tried once more at once and dropped if it asks again.
    Run,
    // Every job still waiting or parked is dropped.
    Drop,
  };
  // Ends the worker after the job under way and joins it; the queue is then
  // as new (not held), and a later Post starts a new worker. From the worker
  // itself it does nothing.
  void Shutdown(Leftover leftover);

  // Whether the caller is this queue's worker.
  bool OnWorker() const;

 private:
  struct Entry {
    Key key = kNoKey;
    std::uint64_t sequence = 0;
    bool superseded = false;  // a newer job of its key came: dropped unrun
    std::chrono::milliseconds delay{0};
    std::chrono::steady_clock::time_point due{};  // parked: when it runs again
    std::function<void()> plain;
    std::function<Outcome()> retrying;
  };

  void Enqueue(Entry entry);
  void StartIfNeeded();  // under mutex_
  void Run();
  // Under mutex_: the next entry to run, dropped ones swept into `dropped`.
  std::optional<Entry> TakeNext(std::vector<Entry>& dropped);
  bool Settled(std::uint64_t through) const;  // under mutex_

  const Options options_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Entry> waiting_;
  std::vector<Entry> parked_;
  std::size_t superseded_ = 0;  // of the entries above, those marked superseded
  std::uint64_t posted_ = 0;
  std::uint64_t running_ = 0;  // the sequence of the job under way, 0: none
  bool held_ = false;
  bool quit_ = false;
  bool ending_ = false;  // Shutdown joins the worker: no new one meanwhile
  Leftover leftover_ = Leftover::Run;
  std::thread thread_;
  std::thread::id workerId_;
};

// One result wanted at a time, worked out on a queue: each Ask supersedes
// the asks before it. An ask superseded before it started never runs; one
// already under way ends, but only the latest ask's result is kept. The
// asker's thread takes the result when it needs it.
template <class T>
class LatestAsk {
 public:
  explicit LatestAsk(WorkQueue& queue) : queue_(queue), key_(WorkQueue::NewKey()), slot_(std::make_shared<Slot>()) {}
  LatestAsk(const LatestAsk&) = delete;
  LatestAsk& operator=(const LatestAsk&) = delete;

  // Returns at once; `work` runs on the queue's worker unless a later ask
  // comes before it starts.
  void Ask(std::function<T()> work) {
    std::uint64_t ask;
    {
      std::lock_guard<std::mutex> lock(slot_->mutex);
      ask = ++slot_->asked;
    }
    auto ticket = std::make_shared<Ticket>(slot_, ask);
    queue_.Post(key_, [ticket, work = std::move(work)] {
      T result = work();
      ticket->Deliver(std::move(result));
    });
  }
  // Whether the latest ask's result is there to take without a wait.
  bool Ready() const {
    std::lock_guard<std::mutex> lock(slot_->mutex);
    return slot_->asked != 0 && slot_->resultOf == slot_->asked;
  }
  // The latest ask's result, waited for. None when there was no ask, or the
  // latest will never give one (it threw, or its queue was shut down
  // dropping it).
  std::optional<T> Take() const {
    std::unique_lock<std::mutex> lock(slot_->mutex);
    if (slot_->asked == 0) return std::nullopt;
    slot_->settled.wait(lock, [&] { return slot_->settledThrough >= slot_->asked; });
    if (slot_->resultOf != slot_->asked) return std::nullopt;
    return slot_->result;
  }

 private:
  struct Slot {
    std::mutex mutex;
    std::condition_variable settled;
    std::uint64_t asked = 0;           // the latest ask
    std::uint64_t settledThrough = 0;  // the latest ask that gave a result or never will
    std::uint64_t resultOf = 0;        // the ask `result` is of
    std::optional<T> result;
  };
  // One ask on its way: it tells the slot when it was dropped unanswered.
  struct Ticket {
    Ticket(std::shared_ptr<Slot> s, std::uint64_t a) : slot(std::move(s)), ask(a) {}
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    ~Ticket() {
      if (answered) return;
      std::lock_guard<std::mutex> lock(slot->mutex);
      if (ask > slot->settledThrough) slot->settledThrough = ask;
      slot->settled.notify_all();
    }
    void Deliver(T value) {
      std::optional<T> replaced(std::move(value));
      {
        std::lock_guard<std::mutex> lock(slot->mutex);
        answered = true;
        if (ask < slot->asked || ask < slot->resultOf) return;  // superseded meanwhile: dropped here
        slot->result.swap(replaced);
        slot->resultOf = ask;
        if (ask > slot->settledThrough) slot->settledThrough = ask;
        slot->settled.notify_all();
      }
      // The result it replaced goes here, on the worker.
    }
    const std::shared_ptr<Slot> slot;
    const std::uint64_t ask;
    bool answered = false;
  };

  WorkQueue& queue_;
  const WorkQueue::Key key_;
  const std::shared_ptr<Slot> slot_;
};

}  // namespace platform
