// The queue that takes work off the show's thread: order, superseded asks
// dropped before they start, retries that hold nobody up, its end with jobs
// still waiting, and a job that throws.
#include <gtest/gtest.h>

#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/EventGuard.h"
#include "platform/WorkQueue.h"

namespace {

using platform::LatestAsk;
using platform::WorkQueue;
using namespace std::chrono_literals;

// A job that holds the worker until opened, and says when it has begun.
class Gate {
 public:
  std::function<void()> Job() {
    return [this] {
      std::unique_lock<std::mutex> lock(mutex_);
      entered_ = true;
      changed_.notify_all();
      changed_.wait(lock, [&] { return open_; });
    };
  }
  void WaitEntered() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return entered_; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false, open_ = false;
};

// What the jobs did, from whichever thread they ran on.
class Record {
 public:
  void Add(int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_.push_back(value);
    threads_.push_back(std::this_thread::get_id());
  }
  std::vector<int> Values() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_;
  }
  std::vector<std::thread::id> Threads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<int> values_;
  std::vector<std::thread::id> threads_;
};

// Held by a job: records the thread it is let go on.
struct Held {
  explicit Held(Record& r, int v) : record(r), value(v) {}
  ~Held() { record.Add(value); }
  Record& record;
  int value;
};

TEST(WorkQueueTest, RunsItsJobsOneAtATimeInTheOrderPostedOnOneWorkerThread) {
  WorkQueue queue;
  Record record;
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  for (int i = 0; i < 200; ++i)
    queue.Post([&, i] {
      if (running.fetch_add(1) != 0) overlapped = true;
      record.Add(i);
      running.fetch_sub(1);
    });
  queue.WaitUntilIdle();
  std::vector<int> expected(200);
  for (int i = 0; i < 200; ++i) expected[size_t(i)] = i;
  EXPECT_EQ(record.Values(), expected);
  EXPECT_FALSE(overlapped.load());
  const std::vector<std::thread::id> threads = record.Threads();
  for (const std::thread::id& id : threads) EXPECT_EQ(id, threads.front());
  EXPECT_NE(threads.front(), std::this_thread::get_id());
}

// The worker is held by a first job while the asks of one key come, as a
// user goes down the playlist: only the latest of them runs, and the jobs of
// other keys and without one keep their places.
TEST(WorkQueueTest, AnAskANewerOneOfItsKeyReplacedIsDroppedBeforeItStarts) {
  WorkQueue queue;
  Gate gate;
  Record ran, released;
  const WorkQueue::Key selection = WorkQueue::NewKey();
  const WorkQueue::Key other = WorkQueue::NewKey();
  queue.Post(gate.Job());
  gate.WaitEntered();
  for (int ask = 2; ask <= 20; ++ask) {
    auto holds = std::make_shared<Held>(released, ask);
    queue.Post(selection, [&ran, ask, holds] { ran.Add(ask); });
    if (ask == 5) queue.Post([&ran] { ran.Add(500); });
    if (ask == 6) queue.Post(other, [&ran] { ran.Add(600); });
  }
  // Nothing a superseded ask holds is let go on the poster's thread.
  EXPECT_TRUE(released.Values().empty());
  gate.Open();
  queue.WaitUntilIdle();
  EXPECT_EQ(ran.Values(), (std::vector<int>{500, 600, 20}));
  EXPECT_EQ(released.Values().size(), 19u);
  for (const std::thread::id& id : released.Threads()) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(WorkQueueTest, TheLatestAskWinsItsResultIsTakenAndTheSupersededNeverRun) {
  WorkQueue queue;
  Gate gate;
  LatestAsk<QString> ahead(queue);
  std::atomic<int> worked{0};
  EXPECT_FALSE(ahead.Take().has_value());  // nothing asked
  queue.Post(gate.Job());
  gate.WaitEntered();
  for (int ask = 2; ask <= 20; ++ask)
    ahead.Ask([&worked, ask] {
      ++worked;
      return QStringLiteral("reading %1").arg(ask);
    });
  EXPECT_FALSE(ahead.Ready());
  gate.Open();
  EXPECT_EQ(ahead.Take(), std::optional<QString>(QStringLiteral("reading 20")));
  EXPECT_TRUE(ahead.Ready());
  EXPECT_EQ(worked.load(), 1);

  // An ask that comes while the one before is being worked out: that one
  // ends, but only the newer result is given.
  Gate inside;
  ahead.Ask([&] {
    inside.Job()();
    return QStringLiteral("old");
  });
  inside.WaitEntered();
  ahead.Ask([] { return QStringLiteral("new"); });
  inside.Open();
  EXPECT_EQ(ahead.Take(), std::optional<QString>(QStringLiteral("new")));
  queue.WaitUntilIdle();
  EXPECT_EQ(ahead.Take(), std::optional<QString>(QStringLiteral("new")));
}

// A job that cannot be done yet (a file locked by another program) parks:
// the jobs behind it go on meanwhile, and it runs again on the worker.
TEST(WorkQueueTest, AJobThatAsksToBeTriedAgainRunsAgainWithoutHoldingUpTheOthers) {
  WorkQueue queue;
  Record record;
  int tries = 0;
  queue.PostRetrying(WorkQueue::kNoKey, 1h, [&] {
    record.Add(++tries);
    return tries < 3 ? WorkQueue::Outcome::TryAgain : WorkQueue::Outcome::Done;
  });
  queue.Post([&] { record.Add(100); });
  queue.WaitUntilIdle();
  EXPECT_EQ(record.Values(), (std::vector<int>{1, 100}));
  EXPECT_EQ(queue.Parked(), 1u);
  queue.RetryNow();
  queue.Post([&] { record.Add(200); });
  queue.WaitUntilIdle();
  // Once due it runs before what still waits.
  EXPECT_EQ(record.Values(), (std::vector<int>{1, 100, 2, 200}));
  queue.RetryNow();
  queue.Post([] {});
  queue.WaitUntilIdle();
  EXPECT_EQ(record.Values(), (std::vector<int>{1, 100, 2, 200, 3}));
  EXPECT_EQ(queue.Parked(), 0u);
  for (const std::thread::id& id : record.Threads()) EXPECT_EQ(id, record.Threads().front());
}

TEST(WorkQueueTest, AParkedJobRunsAgainOnItsOwnOnceItsDelayIsOver) {
  WorkQueue queue;
  std::mutex mutex;
  std::condition_variable done;
  int tries = 0;
  queue.PostRetrying(WorkQueue::kNoKey, 1ms, [&] {
    std::lock_guard<std::mutex> lock(mutex);
    done.notify_all();
    return ++tries < 4 ? WorkQueue::Outcome::TryAgain : WorkQueue::Outcome::Done;
  });
  std::unique_lock<std::mutex> lock(mutex);
  done.wait(lock, [&] { return tries == 4; });
}

TEST(WorkQueueTest, ANewerJobOfItsKeyDropsAParkedOne) {
  WorkQueue queue;
  const WorkQueue::Key key = WorkQueue::NewKey();
  Record record;
  queue.PostRetrying(key, 1h, [&] {
    record.Add(1);
    return WorkQueue::Outcome::TryAgain;
  });
  queue.WaitUntilIdle();
  ASSERT_EQ(queue.Parked(), 1u);
  queue.Post(key, [&] { record.Add(2); });
  queue.WaitUntilIdle();
  queue.RetryNow();
  queue.Post([] {});
  queue.WaitUntilIdle();
  EXPECT_EQ(queue.Parked(), 0u);
  EXPECT_EQ(record.Values(), (std::vector<int>{1, 2}));
}

// The end with jobs still waiting: run, or dropped unrun, and the worker
// joined either way; a later post starts a new worker.
TEST(WorkQueueTest, ShutdownWithJobsPendingRunsOrDropsThemAndJoinsTheWorker) {
  for (const WorkQueue::Leftover leftover : {WorkQueue::Leftover::Run, WorkQueue::Leftover::Drop}) {
    SCOPED_TRACE(leftover == WorkQueue::Leftover::Run ? "run" : "drop");
    WorkQueue queue;
    Gate gate;
    Record ran, released;
    int parkedTries = 0;
    queue.PostRetrying(WorkQueue::kNoKey, 1h, [&] {
      ++parkedTries;
      return WorkQueue::Outcome::TryAgain;
    });
    queue.Post(gate.Job());
    gate.WaitEntered();
    for (int i = 1; i <= 5; ++i) {
      auto holds = std::make_shared<Held>(released, i);
      queue.Post([&ran, i, holds] { ran.Add(i); });
    }
    // Held, so that none of them starts before the end is asked for; the
    // end overrides the hold.
    queue.SetHeld(true);
    std::thread ending([&] { queue.Shutdown(leftover); });
    gate.Open();
    ending.join();
    // Joined: nothing runs or is let go after Shutdown returned.
    if (leftover == WorkQueue::Leftover::Run) {
      EXPECT_EQ(ran.Values(), (std::vector<int>{1, 2, 3, 4, 5}));
      EXPECT_EQ(parkedTries, 2);  // its first try and one last one at the end
    } else {
      EXPECT_TRUE(ran.Values().empty());
      EXPECT_EQ(parkedTries, 1);
    }
    EXPECT_EQ(released.Values().size(), 5u);
    EXPECT_EQ(queue.Parked(), 0u);
    EXPECT_FALSE(queue.OnWorker());

    queue.Post([&ran] { ran.Add(9); });
    queue.WaitUntilIdle();
    EXPECT_EQ(ran.Values().back(), 9);
  }
}

TEST(WorkQueueTest, ItsDestructionRunsWhatWaitsAndAHeldQueueStartsNothing) {
  Record ran;
  {
    WorkQueue queue;
    queue.SetHeld(true);
    for (int i = 1; i <= 3; ++i) queue.Post([&ran, i] { ran.Add(i); });
    queue.WaitUntilIdle();  // at once while held
    EXPECT_TRUE(ran.Values().empty());
  }
  EXPECT_EQ(ran.Values(), (std::vector<int>{1, 2, 3}));
}

TEST(WorkQueueTest, AJobThatThrowsIsReportedAndTheWorkerGoesOn) {
  std::vector<QString> reported;
  std::mutex mutex;
  platform::SetUnhandledExceptionHandler([&](const QString&, const QString& message) {
    std::lock_guard<std::mutex> lock(mutex);
    reported.push_back(message);
  });
  WorkQueue queue;
  Record record;
  int retryingTries = 0;
  queue.Post([] { throw std::runtime_error("a plain job failed"); });
  queue.PostRetrying(WorkQueue::kNoKey, 1h, [&]() -> WorkQueue::Outcome {
    ++retryingTries;
    throw std::runtime_error("a retrying job failed");
  });
  queue.Post([&] { record.Add(1); });
  LatestAsk<int> ahead(queue);
  ahead.Ask([]() -> int { throw std::runtime_error("an ask failed"); });
  queue.WaitUntilIdle();
  EXPECT_EQ(record.Values(), (std::vector<int>{1}));
  // A throw is not a "try again".
  EXPECT_EQ(retryingTries, 1);
  EXPECT_EQ(queue.Parked(), 0u);
  // The ask that threw gives no result rather than a wait without end.
  EXPECT_FALSE(ahead.Take().has_value());
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_EQ(reported.size(), 3u);
  EXPECT_TRUE(reported[0].contains(QStringLiteral("a plain job failed")));
  EXPECT_TRUE(reported[1].contains(QStringLiteral("a retrying job failed")));
  EXPECT_TRUE(reported[2].contains(QStringLiteral("an ask failed")));
}

TEST(WorkQueueTest, AnAskItsQueueDroppedGivesNoResult) {
  WorkQueue queue;
  Gate gate;
  LatestAsk<int> ahead(queue);
  queue.Post(gate.Job());
  gate.WaitEntered();
  ahead.Ask([] { return 7; });
  queue.SetHeld(true);
  std::thread ending([&] { queue.Shutdown(WorkQueue::Leftover::Drop); });
  gate.Open();
  ending.join();
  EXPECT_FALSE(ahead.Take().has_value());
  // Asked again, on a worker started anew.
  ahead.Ask([] { return 8; });
  EXPECT_EQ(ahead.Take(), std::optional<int>(8));
}

}  // namespace
