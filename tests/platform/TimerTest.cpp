#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include "platform/Timer.h"

using platform::Timer;

namespace {
// Runs the event loop until the condition holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition, int ms = 2000) {
  QElapsedTimer t;
  t.start();
  while (!condition() && t.elapsed() < ms) QTest::qWait(1);
  return condition();
}
}  // namespace

TEST(Timer, SingleFiresOnceAndReadsModeOffInsideAction) {
  Timer t(nullptr, Timer::ModeSingle, 5);
  int fired = 0;
  int modeInside = -1;
  t.Action = [&] {
    ++fired;
    modeInside = t.Mode();
  };
  ASSERT_TRUE(WaitUntil([&] { return fired == 1; }));
  QTest::qWait(40);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(modeInside, Timer::ModeOff);
  EXPECT_EQ(t.Mode(), Timer::ModeOff);
}

TEST(Timer, RepeatingKeepsFiringUntilTurnedOff) {
  Timer t(nullptr, Timer::ModeMultiple, 2);
  int fired = 0;
  t.Action = [&] {
    if (++fired == 3) t.SetMode(Timer::ModeOff);
  };
  ASSERT_TRUE(WaitUntil([&] { return fired >= 3; }));
  QTest::qWait(30);
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(t.Mode(), Timer::ModeOff);
}

TEST(Timer, PeriodChangedInsideActionTakesEffect) {
  Timer t(nullptr, Timer::ModeMultiple, 1);
  int fired = 0;
  t.Action = [&] {
    ++fired;
    t.SetPeriod(100000);  // the next firing is far away
  };
  ASSERT_TRUE(WaitUntil([&] { return fired >= 1; }));
  QTest::qWait(50);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(t.Period(), 100000);
  EXPECT_EQ(t.Mode(), Timer::ModeMultiple);
}

TEST(Timer, SingleTimerReArmedInsideItsActionFiresAgain) {
  Timer t(nullptr, Timer::ModeSingle, 1);
  int fired = 0;
  t.Action = [&] {
    if (++fired < 3) t.SetMode(Timer::ModeSingle);
  };
  ASSERT_TRUE(WaitUntil([&] { return fired == 3; }));
  QTest::qWait(20);
  EXPECT_EQ(fired, 3);
}

TEST(Timer, ReArmingAPendingSingleTimerRestartsIt) {
  Timer t(nullptr, Timer::ModeSingle, 80);
  int fired = 0;
  t.Action = [&] { ++fired; };
  QElapsedTimer clock;
  clock.start();
  QTest::qWait(50);
  t.SetMode(Timer::ModeSingle);  // restarts the 80 ms countdown
  QTest::qWait(50);
  EXPECT_EQ(fired, 0);  // 100 ms after the start, but only 50 since the restart
  ASSERT_TRUE(WaitUntil([&] { return fired == 1; }));
}

TEST(Timer, ExceptionInActionDoesNotStopARepeatingTimer) {
  Timer t(nullptr, Timer::ModeMultiple, 1);
  int fired = 0;
  t.Action = [&] {
    ++fired;
    throw std::runtime_error("handler failed");
  };
  ASSERT_TRUE(WaitUntil([&] { return fired >= 3; }));
  t.SetMode(Timer::ModeOff);
}

TEST(Timer, OffTimerDoesNotFire) {
  Timer t(nullptr, Timer::ModeOff, 1);
  int fired = 0;
  t.Action = [&] { ++fired; };
  QTest::qWait(30);
  EXPECT_EQ(fired, 0);
}
