// Calls handed from workers to the window's thread: run there, in order,
// each once; none once the mailbox is closed, also when a call closes it,
// when its object is destroyed first, or when the module reset comes first.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <memory>
#include <thread>
#include <vector>

#include "platform/Mailbox.h"
#include "platform/ModuleState.h"

namespace {

void RunPosted() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(MailboxTest, CallsFromWorkersRunOnTheHomeThreadInTheOrderEachPostedThem) {
  QObject home;
  const std::shared_ptr<platform::Mailbox> mailbox = platform::Mailbox::For(&home);
  const std::thread::id homeThread = std::this_thread::get_id();
  std::vector<std::pair<int, int>> ran;  // (worker, its call's number), touched on the home thread only
  bool allOnHome = true;
  std::vector<std::thread> workers;
  for (int w = 0; w < 3; ++w)
    workers.emplace_back([&, w] {
      for (int n = 0; n < 200; ++n)
        mailbox->Post([&, w, n] {
          allOnHome = allOnHome && std::this_thread::get_id() == homeThread;
          ran.emplace_back(w, n);
        });
    });
  for (std::thread& t : workers) t.join();
  EXPECT_TRUE(ran.empty()) << "a call ran on the poster's thread";
  RunPosted();
  ASSERT_EQ(ran.size(), 600u);
  EXPECT_TRUE(allOnHome);
  std::vector<int> next(3, 0);
  for (const auto& [w, n] : ran) {
    EXPECT_EQ(n, next[w]) << "worker " << w << "'s calls out of order";
    next[w] = n + 1;
  }
}

// How the mailbox's calls stop: what each case does once the worker has
// posted four calls, and which of them run.
enum class Ending {
  ClosedBeforeDelivery,  // the owner closed it before the home thread came round
  ClosedByItsSecondCall,
  HomeDestroyedFirst,    // the window closed with the calls on their way
  HomeDestroyedByItsSecondCall,
  OwnerLetGoFirst,       // the worker alone holds it
  NoOneHoldsItFirst,     // made for one reply, let go by all once it was posted
  ModuleResetFirst,      // the program's own, reset between tests
};

TEST(MailboxTest, NothingRunsOnceClosedNotEvenTheCallsAfterTheOneThatClosedIt) {
  const struct {
    const char* name;
    Ending ending;
    std::vector<int> runs;
  } cases[] = {
      {"closed before the home thread took the calls", Ending::ClosedBeforeDelivery, {}},
      {"closed by its own second call", Ending::ClosedByItsSecondCall, {0, 1}},
      {"its object destroyed before the calls came", Ending::HomeDestroyedFirst, {}},
      {"its object destroyed by the second call", Ending::HomeDestroyedByItsSecondCall, {0, 1}},
      {"its owner let go of it: the calls still come", Ending::OwnerLetGoFirst, {0, 1, 2, 3}},
      {"no one holds it any more: the calls still come", Ending::NoOneHoldsItFirst, {0, 1, 2, 3}},
      {"the program's own, reset before the calls came", Ending::ModuleResetFirst, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto home = std::make_unique<QObject>();
    std::shared_ptr<platform::Mailbox> mailbox =
        c.ending == Ending::ModuleResetFirst ? platform::Mailbox::Program() : platform::Mailbox::For(home.get());
    ASSERT_TRUE(mailbox);
    std::vector<int> ran;
    const auto post = [&, c](const std::shared_ptr<platform::Mailbox>& to, int n) {
      to->Post([&, c, n] {
        ran.push_back(n);
        if (n != 1) return;
        if (c.ending == Ending::ClosedByItsSecondCall) mailbox->Close();
        if (c.ending == Ending::HomeDestroyedByItsSecondCall) home.reset();
      });
    };
    // The worker keeps its hold on the mailbox after the posts: it posts again
    // once the mailbox is closed, and is the last to let go.
    std::shared_ptr<platform::Mailbox> workers = mailbox;
    std::thread([&, workers] {
      for (int n = 0; n < 4; ++n) post(workers, n);
    }).join();
    const std::weak_ptr<platform::Mailbox> held = mailbox;
    switch (c.ending) {
      case Ending::ClosedBeforeDelivery: mailbox->Close(); break;
      case Ending::HomeDestroyedFirst: home.reset(); break;
      case Ending::OwnerLetGoFirst: mailbox.reset(); break;
      case Ending::NoOneHoldsItFirst:
        mailbox.reset();
        workers.reset();
        break;
      case Ending::ModuleResetFirst: platform::ResetAllModules(); break;
      default: break;
    }
    RunPosted();
    EXPECT_EQ(ran, c.runs);
    if (c.ending == Ending::NoOneHoldsItFirst) {
      EXPECT_TRUE(held.expired()) << "kept after its calls came";
    }
    if (c.ending == Ending::OwnerLetGoFirst || c.ending == Ending::NoOneHoldsItFirst) continue;
    std::thread([&, workers] { post(workers, 99); }).join();
    RunPosted();
    EXPECT_EQ(ran, c.runs) << "a call posted after the close ran";
    EXPECT_TRUE(workers->Closed());
  }
}

TEST(MailboxTest, TheProgramsOwnRunsOnTheApplicationsThreadAndIsFreshAfterAReset) {
  const std::thread::id homeThread = std::this_thread::get_id();
  std::vector<bool> onHome;
  // Posted from a worker, as the song writer posts its notices.
  std::thread([&] {
    platform::Mailbox::ToProgram([&] { onHome.push_back(std::this_thread::get_id() == homeThread); });
  }).join();
  RunPosted();
  EXPECT_EQ(onHome, std::vector<bool>({true}));
  const std::shared_ptr<platform::Mailbox> before = platform::Mailbox::Program();
  platform::ResetAllModules();
  EXPECT_TRUE(before->Closed());
  std::thread([&] {
    platform::Mailbox::ToProgram([&] { onHome.push_back(std::this_thread::get_id() == homeThread); });
  }).join();
  RunPosted();
  EXPECT_EQ(onHome, std::vector<bool>({true, true})) << "the mailbox after the reset takes no calls";
}


// A module of the test's own, reset after every module registered at start-up
// (the Mailbox among them): its reset ends its worker, which posts one last
// reply to the program's mailbox on its way out, as a song writer or a
// settings save does when its module's reset makes it finish.
struct LateModule {
  std::thread worker;
  std::function<void()> release;  // lets the worker post and end
};
LateModule& TheLateModule() {
  static LateModule module;
  static const bool registered = [] {
    platform::RegisterModuleReset("MailboxTest.LateModule", [] {
      LateModule& m = TheLateModule();
      if (!m.worker.joinable()) return;
      m.release();
      m.worker.join();
    });
    return true;
  }();
  (void)registered;
  return module;
}

TEST(MailboxTest, AWorkerEndedByItsModulesResetPostsIntoNoTest) {
  const struct {
    const char* name;
    bool postsBeforeTheReset;  // the reply was posted while the test ran
  } cases[] = {
      {"the reply posted as the reset ends the worker", false},
      {"the reply posted before the reset, not yet delivered", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LateModule& module = TheLateModule();
    std::vector<int> ran;
    std::mutex gate;
    std::condition_variable opened;
    bool go = false;
    module.release = [&] {
      std::lock_guard<std::mutex> lock(gate);
      go = true;
      opened.notify_all();
    };
    module.worker = std::thread([&] {
      std::unique_lock<std::mutex> lock(gate);
      opened.wait(lock, [&] { return go; });
      platform::Mailbox::ToProgram([&] { ran.push_back(1); });
    });
    if (c.postsBeforeTheReset) {
      module.release();
      module.worker.join();
    }
    platform::ResetAllModules();
    EXPECT_FALSE(module.worker.joinable());
    RunPosted();
    EXPECT_TRUE(ran.empty()) << "the last test's reply ran after the reset";
    // The mailbox after the reset takes the next test's calls.
    platform::Mailbox::ToProgram([&] { ran.push_back(2); });
    RunPosted();
    EXPECT_EQ(ran, std::vector<int>({2}));
  }
}

}  // namespace
