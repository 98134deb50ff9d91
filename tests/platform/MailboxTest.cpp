// Calls handed from workers to the window's thread: run there, in order,
// each once; none once the mailbox is closed, also when a call closes it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <memory>
#include <thread>
#include <vector>

#include "platform/Mailbox.h"

namespace {

void RunPosted() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

TEST(MailboxTest, CallsFromWorkersRunOnTheHomeThreadInTheOrderEachPostedThem) {
  QObject home;
  auto* mailbox = new platform::Mailbox(&home);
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
  delete mailbox;
}

TEST(MailboxTest, NothingRunsOnceClosedNotEvenTheCallsAfterTheOneThatClosedIt) {
  const struct {
    const char* name;
    bool closeInsideACall;
  } cases[] = {{"closed before the home thread took the calls", false}, {"closed by its own second call", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QObject home;
    auto* mailbox = new platform::Mailbox(&home);
    std::vector<int> ran;
    std::thread worker([&] {
      for (int n = 0; n < 4; ++n)
        mailbox->Post([&, n] {
          ran.push_back(n);
          if (c.closeInsideACall && n == 1) {
            mailbox->Close();
            mailbox->deleteLater();
          }
        });
    });
    worker.join();
    if (!c.closeInsideACall) {
      mailbox->Close();
      mailbox->Post([&] { ran.push_back(99); });
      mailbox->deleteLater();
    }
    RunPosted();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ran, c.closeInsideACall ? std::vector<int>({0, 1}) : std::vector<int>());
  }
}

}  // namespace
