// The signals that ask the program to end, caught: each comes as a call on
// the thread that caught them, from its event loop, with the process still
// running; a signal that comes during a call (an event loop of its own, as a
// question's) is delivered within it; after the reset they end the process
// again. One the program was started to ignore (nohup) stays ignored.
#include <signal.h>

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>
#include <vector>

#include "platform/ModuleState.h"
#include "platform/ShutdownSignals.h"

namespace {

namespace ShutdownSignals = platform::ShutdownSignals;

struct Disposition {
  bool isDefault, isIgnored;
};
Disposition Of(int signal) {
  struct sigaction now {};
  ::sigaction(signal, nullptr, &now);
  return {now.sa_handler == SIG_DFL, now.sa_handler == SIG_IGN};
}

void SetIgnored(int signal, bool ignored) {
  struct sigaction action {};
  action.sa_handler = ignored ? SIG_IGN : SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

class ShutdownSignalsTest : public ::testing::Test {
 protected:
  // As a program started from a terminal finds them (a test run in the
  // background of a shell finds SIGINT ignored).
  void SetUp() override {
    for (const int signal : ShutdownSignals::kCaught) SetIgnored(signal, false);
  }
  void TearDown() override { platform::ResetAllModules(); }
  std::vector<int> received;
};

}  // namespace

TEST_F(ShutdownSignalsTest, EachSignalIsACallFromTheEventLoopAndTheResetEndsTheCatch) {
  ASSERT_TRUE(ShutdownSignals::Install([this](int signal) { received.push_back(signal); }));
  for (const int signal : ShutdownSignals::kCaught) {
    SCOPED_TRACE(signal);
    received.clear();
    ASSERT_EQ(::raise(signal), 0);
    // Not from within the handler: only once the event loop runs.
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 5000));
    EXPECT_EQ(received, std::vector<int>{signal});
  }
  platform::ResetAllModules();
  for (const int signal : ShutdownSignals::kCaught) EXPECT_TRUE(Of(signal).isDefault) << signal;
}

TEST_F(ShutdownSignalsTest, ASignalDuringACallThatWaitsIsDeliveredWithinIt) {
  // The first call waits in an event loop of its own, as a quit's question
  // does; the second signal comes while it waits.
  ASSERT_TRUE(ShutdownSignals::Install([this](int signal) {
    received.push_back(signal);
    if (received.size() != 1) return;
    QEventLoop question;
    QTimer::singleShot(0, [] { ::raise(SIGHUP); });
    QTimer::singleShot(5000, &question, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &question, [&] {
      if (received.size() > 1) question.quit();
    });
    poll.start(1);
    question.exec();
    received.push_back(0);  // the question answered
  }));
  ASSERT_EQ(::raise(SIGTERM), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }, 10000));
  EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGHUP, 0}));
}

TEST_F(ShutdownSignalsTest, ASignalIgnoredAtStartStaysIgnored) {
  // As nohup starts a program: a closed terminal is none of its business.
  SetIgnored(SIGHUP, true);
  ASSERT_TRUE(ShutdownSignals::Install([this](int signal) { received.push_back(signal); }));
  EXPECT_TRUE(Of(SIGHUP).isIgnored);
  ASSERT_EQ(::raise(SIGHUP), 0);
  ASSERT_EQ(::raise(SIGTERM), 0);
  // Had SIGHUP been caught, it would have come first.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 5000));
  EXPECT_EQ(received, std::vector<int>{SIGTERM});
  platform::ResetAllModules();
  EXPECT_TRUE(Of(SIGHUP).isIgnored);
  EXPECT_TRUE(Of(SIGTERM).isDefault);
}
