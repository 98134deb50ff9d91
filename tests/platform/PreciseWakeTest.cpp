// The cue loop's wake between ticks: once per arming, at the microsecond
// asked for, on the hand clock; on the real clock it comes once per arming
// through the event loop (how soon is the benchmark's to measure).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QtCore/qtestsupport_core.h>
#include <functional>
#include <vector>

#include "platform/Clock.h"
#include "platform/PreciseWake.h"

using platform::Clock;
using platform::HandClock;
using platform::PreciseWake;

namespace {

bool WaitUntil(const std::function<bool()>& condition, int ms = 10000) {
  QElapsedTimer t;
  t.start();
  while (!condition() && t.elapsed() < ms) QTest::qWait(1);
  return condition();
}

class PreciseWakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hand = &Clock::InstallHandClock();
    wake.OnWake = [this] { woke.push_back(Clock::NowMicroseconds()); };
  }
  void TearDown() override { Clock::ResetForTests(); }
  HandClock* hand = nullptr;
  PreciseWake wake;
  std::vector<qint64> woke;  // the clock's readings at each wake
};

}  // namespace

TEST_F(PreciseWakeTest, WakesOnceAtTheMicrosecondAskedFor) {
  struct Case {
    const char* what;
    std::function<void(PreciseWake&, HandClock&)> arm;
    std::vector<qint64> expected;
  } cases[] = {
      {"2.4 ms: at 2400 us, not at a whole millisecond", [](PreciseWake& w, HandClock&) { w.ArmIn(2400); }, {2400}},
      {"re-armed before it came: the second time only",
       [](PreciseWake& w, HandClock& h) {
         w.ArmIn(5000);
         h.Advance(300);
         w.ArmIn(1000);
       },
       {1300}},
      {"cancelled: never", [](PreciseWake& w, HandClock&) {
         w.ArmIn(700);
         w.Cancel();
       }, {}},
      // As a zero-length timer: on the next move, reading its own due time.
      {"0: at the next move of the clock", [](PreciseWake& w, HandClock&) { w.ArmIn(0); }, {0}},
      {"less than 0 counts as 0", [](PreciseWake& w, HandClock&) { w.ArmIn(-50); }, {0}},
  };
  for (const Case& c : cases) {
    Clock::ResetForTests();
    hand = &Clock::InstallHandClock();
    woke.clear();
    c.arm(wake, *hand);
    const qint64 from = hand->NowMicroseconds();
    for (int i = 0; i < 10000; ++i) hand->Advance(1);  // every microsecond of the next 10 ms
    EXPECT_EQ(woke, c.expected) << c.what << " (armed at " << from << ")";
    EXPECT_FALSE(wake.Armed()) << c.what;
  }
}

TEST_F(PreciseWakeTest, ArmedAgainInsideItsHandlerItWakesAgain) {
  wake.OnWake = [this] {
    woke.push_back(Clock::NowMicroseconds());
    if (woke.size() < 3) wake.ArmIn(250);
  };
  wake.ArmIn(250);
  EXPECT_TRUE(wake.Armed());
  hand->Advance(5000);
  EXPECT_EQ(woke, (std::vector<qint64>{250, 500, 750}));
}

TEST(PreciseWakeRealClock, WakesOncePerArmingAndNeverWhenCancelled) {
  Clock::ResetForTests();
  PreciseWake wake;
  int woke = 0;
  wake.OnWake = [&] { ++woke; };
  wake.ArmIn(300);
  ASSERT_TRUE(WaitUntil([&] { return woke == 1; }));
  QTest::qWait(20);
  EXPECT_EQ(woke, 1);
  // Re-armed while pending: one wake.
  wake.ArmIn(200);
  wake.ArmIn(1500);
  ASSERT_TRUE(WaitUntil([&] { return woke == 2; }));
  QTest::qWait(20);
  EXPECT_EQ(woke, 2);
  // At once, then cancelled before the event loop came round: none.
  wake.ArmIn(0);
  wake.Cancel();
  QTest::qWait(20);
  EXPECT_EQ(woke, 2);
  EXPECT_FALSE(wake.Armed());
}

TEST(PreciseWakeClockSwitch, AWakeArmedOnTheRealClockCountsAgainOnTheHandClock) {
  Clock::ResetForTests();
  PreciseWake wake;
  std::vector<qint64> woke;
  wake.OnWake = [&] { woke.push_back(Clock::NowMicroseconds()); };
  wake.ArmIn(2000);
  HandClock& hand = Clock::InstallHandClock(0);
  QTest::qWait(20);  // the real one no longer comes
  EXPECT_TRUE(woke.empty());
  hand.Advance(1999);
  EXPECT_TRUE(woke.empty());
  hand.Advance(1);
  EXPECT_EQ(woke, (std::vector<qint64>{2000}));
  Clock::ResetForTests();
}
