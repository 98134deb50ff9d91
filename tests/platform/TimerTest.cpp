/*
 * Drives platform::Timer through two time sources: a hand clock, which moves only when a test
 * advances it, and the real clock, where the Qt event loop delivers the firings. The fixture tests
 * install a hand clock, arm timers, advance the clock and compare the logged names and readings
 * with exact due times. The switching tests arm timers on one clock and replace it with the other,
 * and the real-clock tests check counts and modes but no exact times. The installed clock is
 * shared by the whole process, so each test sets the one it needs before it creates a timer.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QtCore/qtestsupport_core.h>
#include <stdexcept>
#include <vector>

#include "platform/Clock.h"
#include "platform/EventGuard.h"
#include "platform/Timer.h"

using platform::Clock;
using platform::HandClock;
using platform::Timer;

namespace {

// Timer periods are given in milliseconds but clock readings are in microseconds, so an expected
// reading is the millisecond figure times this: 5 ms reads as 5000.
constexpr qint64 kMs = 1000;  // microseconds

// Runs the event loop until the condition holds; the limit only keeps a broken
// timer from hanging the run.
bool WaitUntil(const std::function<bool()>& condition, int ms = 10000) {
  QElapsedTimer t;
  t.start();
  while (!condition() && t.elapsed() < ms) QTest::qWait(1);
  // Asked once more after the loop, so a condition that came true during the last wait still
  // counts even if the limit has passed.
  return condition();
}

// Collects the exceptions that timers report, for as long as it lives.
struct ReportedErrors {
  ReportedErrors() {
    // The handler captures this object, so it must not outlive it; the destructor takes it out
    // again.
    platform::SetUnhandledExceptionHandler([this](const QString&, const QString& message) { messages << message; });
  }
  ~ReportedErrors() { platform::SetUnhandledExceptionHandler(nullptr); }
  QStringList messages;
};

struct Firing {
  QString name;
  qint64 at;  // the clock reading inside Action
  bool operator==(const Firing&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Firing. A failed comparison then prints, for example, b@10000.
void PrintTo(const Firing& f, std::ostream* os) { *os << f.name.toStdString() << "@" << f.at; }

}  // namespace

// The timer tests run on the hand clock, so they neither wait nor depend on
// how busy the machine is.
class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { hand = &Clock::InstallHandClock(); }
  void TearDown() override { Clock::ResetForTests(); }

  // Makes timer t log its firings under name.
  void Log(Timer& t, const QString& name) {
    // The name is captured by value because the lambda runs long after Log has returned. The timer
    // itself must outlive neither the fixture nor its log.
    t.Action = [this, name] { log.push_back({name, Clock::NowMicroseconds()}); };
  }
  std::vector<qint64> Times() const {
    std::vector<qint64> times;
    for (const Firing& f : log) times.push_back(f.at);
    return times;
  }

  // The clock installed last. A test that installs another one must assign it here, since
  // advancing a replaced clock fires nothing.
  HandClock* hand = nullptr;
  std::vector<Firing> log;
};

TEST_F(TimerTest, SingleFiresOnceAtItsDueTimeAndReadsModeOffInsideAction) {
  Timer t(nullptr, Timer::ModeSingle, 5);
  int fired = 0;
  int modeInside = -1;
  qint64 firedAt = -1;
  t.Action = [&] {
    ++fired;
    modeInside = t.Mode();
    firedAt = Clock::NowMicroseconds();
  };
  // Stops one microsecond short of the due time, at 4999, to show that the timer is not early; the
  // next step lands exactly on 5000.
  hand->Advance(5 * kMs - 1);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(t.Mode(), Timer::ModeSingle);
  hand->Advance(1);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(firedAt, 5 * kMs);
  EXPECT_EQ(modeInside, Timer::ModeOff);
  hand->AdvanceMilliseconds(1000);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(t.Mode(), Timer::ModeOff);
}

TEST_F(TimerTest, RepeatingKeepsFiringUntilTurnedOff) {
  Timer t(nullptr, Timer::ModeMultiple, 2);
  t.Action = [&] {
    log.push_back({"t", Clock::NowMicroseconds()});
    // The size is read after the push, so the third firing turns the timer off. The same advance
    // still has 94 ms to run and must add nothing.
    if (log.size() == 3) t.SetMode(Timer::ModeOff);
  };
  hand->AdvanceMilliseconds(100);
  EXPECT_EQ(Times(), (std::vector<qint64>{2 * kMs, 4 * kMs, 6 * kMs}));
  EXPECT_EQ(t.Mode(), Timer::ModeOff);
  hand->AdvanceMilliseconds(100);
  EXPECT_EQ(log.size(), 3u);
}

// Each firing must see the clock at its own due time, not at the end of the step that passed it.
// With a period of 7 ms and a step of 20.001 ms, the first step alone logs 7 ms and 14 ms.
TEST_F(TimerTest, ARepeatingTimerFiresOncePerElapsedPeriodHoweverTheClockIsMoved) {
  struct Case {
    const char* name;
    int periodMs;
    qint64 stepMicroseconds;  // the clock moves in steps of this size
    qint64 totalMicroseconds;
  };
  const Case cases[] = {
      {"one big step", 7, 100 * kMs, 100 * kMs},
      {"steps shorter than the period", 7, 3 * kMs, 100 * kMs},
      {"steps of one microsecond", 7, 1, 30 * kMs},
      {"steps longer than the period", 7, 20 * kMs + 1, 100 * kMs},
      {"a 1 ms timer over one second", 1, 1000 * kMs, 1000 * kMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts every case at zero, so the expected times are plain multiples of the period. It comes
    // before the timer is created, so the countdown begins on the new clock.
    hand = &Clock::InstallHandClock(0);
    log.clear();
    Timer t(nullptr, Timer::ModeMultiple, c.periodMs);
    Log(t, "t");
    // The last step is cut to what is left, so the clock ends exactly on the total: steps of 3 ms
    // reach 99 ms after 33 moves, and the last one is 1 ms.
    while (hand->NowMicroseconds() < c.totalMicroseconds)
      hand->Advance(std::min(c.stepMicroseconds, c.totalMicroseconds - hand->NowMicroseconds()));
    const qint64 period = c.periodMs * kMs;
    // The division rounds down to whole periods: 100 ms at 7 ms gives 14 firings, the last at 98
    // ms. An assertion that ends the test here keeps the loop below from checking a log of the
    // wrong length.
    ASSERT_EQ(static_cast<qint64>(log.size()), c.totalMicroseconds / period);
    for (size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i].at, static_cast<qint64>(i + 1) * period) << "firing " << i;
    EXPECT_EQ(hand->NowMicroseconds(), c.totalMicroseconds);
    EXPECT_EQ(t.Mode(), Timer::ModeMultiple);
  }
}

TEST_F(TimerTest, PeriodChangedInsideActionTakesEffect) {
  struct Case {
    const char* name;
    int periodMs;
    int newPeriodMs;  // set inside the first firing
    int runMs;
    // Due times up to and including the end of the run. With 10 ms changed to 3 ms the new period
    // counts from the first firing, giving 13, 16 and 19; the next would be 22, past the 20 ms
    // run.
    std::vector<qint64> firedAtMs;
  };
  const Case cases[] = {
      {"longer: the next firing is far away", 1, 100000, 100001, {1, 100001}},
      {"shorter", 10, 3, 20, {10, 13, 16, 19}},
      {"the same period keeps the rhythm", 5, 5, 20, {5, 10, 15, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hand = &Clock::InstallHandClock(0);
    log.clear();
    Timer t(nullptr, Timer::ModeMultiple, c.periodMs);
    t.Action = [&] {
      log.push_back({"t", Clock::NowMicroseconds()});
      if (log.size() == 1) t.SetPeriod(c.newPeriodMs);
    };
    hand->AdvanceMilliseconds(c.runMs);
    std::vector<qint64> expected;
    for (qint64 ms : c.firedAtMs) expected.push_back(ms * kMs);
    EXPECT_EQ(Times(), expected);
    EXPECT_EQ(t.Period(), c.newPeriodMs);
    EXPECT_EQ(t.Mode(), Timer::ModeMultiple);
  }
}

TEST_F(TimerTest, SingleTimerReArmedInsideItsActionFiresAgain) {
  Timer t(nullptr, Timer::ModeSingle, 1);
  t.Action = [&] {
    log.push_back({"t", Clock::NowMicroseconds()});
    // The mode is already off while the action runs, so setting it to single arms a new countdown
    // from the current firing: 1 ms, then 2, then 3. The third firing does not re-arm, which
    // leaves the timer off.
    if (log.size() < 3) t.SetMode(Timer::ModeSingle);
  };
  hand->AdvanceMilliseconds(20);
  EXPECT_EQ(Times(), (std::vector<qint64>{1 * kMs, 2 * kMs, 3 * kMs}));
  EXPECT_EQ(t.Mode(), Timer::ModeOff);
}

TEST_F(TimerTest, ReArmingAPendingSingleTimerRestartsIt) {
  struct Case {
    const char* name;
    std::function<void(Timer&)> rearm;
    int modeAfter;
    // Counted from the re-arming at 50 ms: 50 + 80 gives 130, and 50 + 20 gives 70. Without a
    // restart the timer would fire at 80. The repeating case goes on to 210 and 290; its next
    // firing, 370, lies beyond the run.
    std::vector<qint64> firedAtMs;  // over the first 300 ms
  };
  const Case cases[] = {
      {"SetMode(single)", [](Timer& t) { t.SetMode(Timer::ModeSingle); }, Timer::ModeOff, {130}},
      {"Reset", [](Timer& t) { t.Reset(); }, Timer::ModeOff, {130}},
      {"SetPeriod with the same period", [](Timer& t) { t.SetPeriod(80); }, Timer::ModeOff, {130}},
      {"SetPeriod with a new period", [](Timer& t) { t.SetPeriod(20); }, Timer::ModeOff, {70}},
      {"SetMode(repeating)", [](Timer& t) { t.SetMode(Timer::ModeMultiple); }, Timer::ModeMultiple, {130, 210, 290}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hand = &Clock::InstallHandClock(0);
    log.clear();
    Timer t(nullptr, Timer::ModeSingle, 80);
    Log(t, "t");
    hand->AdvanceMilliseconds(50);
    c.rearm(t);  // restarts the countdown from 50 ms
    hand->AdvanceMilliseconds(250);
    std::vector<qint64> expected;
    for (qint64 ms : c.firedAtMs) expected.push_back(ms * kMs);
    EXPECT_EQ(Times(), expected);
    EXPECT_EQ(t.Mode(), c.modeAfter);
  }
}

TEST_F(TimerTest, ExceptionInActionIsReportedAndDoesNotStopARepeatingTimer) {
  ReportedErrors errors;
  Timer t(nullptr, Timer::ModeMultiple, 1);
  int fired = 0;
  t.Action = [&] {
    ++fired;
    throw std::runtime_error("handler failed");
  };
  hand->AdvanceMilliseconds(3);
  EXPECT_EQ(fired, 3);
  // Three copies of the text: one report for each firing, carrying what() of the exception.
  EXPECT_EQ(errors.messages, QStringList(3, QStringLiteral("handler failed")));
  EXPECT_EQ(t.Mode(), Timer::ModeMultiple);
}

TEST_F(TimerTest, OffTimerDoesNotFire) {
  struct Case {
    const char* name;
    int mode;
  };
  // A mode outside the known ones must read back as off, not merely fail to fire.
  const Case cases[] = {{"off", Timer::ModeOff}, {"unknown mode 3", 3}, {"negative mode", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int fired = 0;
    Timer t(nullptr, c.mode, 1);
    t.Action = [&] { ++fired; };
    EXPECT_EQ(t.Mode(), Timer::ModeOff);
    t.SetPeriod(2);  // a new period does not start an off timer
    t.Reset();       // nor does a reset
    hand->AdvanceMilliseconds(1000);
    EXPECT_EQ(fired, 0);
  }
}

TEST_F(TimerTest, TurningAPendingTimerOffCancelsIt) {
  for (int mode : {Timer::ModeSingle, Timer::ModeMultiple}) {
    SCOPED_TRACE(mode);
    int fired = 0;
    Timer t(nullptr, mode, 10);
    t.Action = [&] { ++fired; };
    // One millisecond before the due time, so the countdown is still pending when the mode
    // changes.
    hand->AdvanceMilliseconds(9);
    t.SetMode(Timer::ModeOff);
    hand->AdvanceMilliseconds(100);
    EXPECT_EQ(fired, 0);
  }
}

TEST_F(TimerTest, FireRunsTheActionAtOnce) {
  // A single timer is spent by it.
  Timer single(nullptr, Timer::ModeSingle, 10);
  Log(single, "single");
  hand->AdvanceMilliseconds(4);
  single.Fire();
  EXPECT_EQ(log, (std::vector<Firing>{{"single", 4 * kMs}}));
  EXPECT_EQ(single.Mode(), Timer::ModeOff);
  // Passes the original due time of 10 ms, which must not produce a second firing.
  hand->AdvanceMilliseconds(100);
  EXPECT_EQ(log.size(), 1u);

  // A repeating timer keeps its countdown.
  log.clear();
  Timer repeating(nullptr, Timer::ModeMultiple, 10);  // armed at 104 ms
  Log(repeating, "repeating");
  hand->AdvanceMilliseconds(3);
  repeating.Fire();
  hand->AdvanceMilliseconds(7);
  // The firing at 107 ms is the manual one. The scheduled one still comes at 104 + 10 = 114 ms,
  // not 10 ms after Fire.
  EXPECT_EQ(log, (std::vector<Firing>{{"repeating", 107 * kMs}, {"repeating", 114 * kMs}}));

  // An off timer runs the action and stays off.
  log.clear();
  Timer off(nullptr, Timer::ModeOff, 10);
  Log(off, "off");
  off.Fire();
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(off.Mode(), Timer::ModeOff);
}

// Arming happens in the constructors, so b precedes c at 10 ms because it was created first; the
// order of the Log calls plays no part.
TEST_F(TimerTest, TimersFireInDueTimeOrderWithTiesInArmingOrder) {
  Timer a(nullptr, Timer::ModeSingle, 30);
  Timer b(nullptr, Timer::ModeSingle, 10);
  Timer c(nullptr, Timer::ModeSingle, 10);
  Timer d(nullptr, Timer::ModeMultiple, 15);
  Log(a, "a");
  Log(b, "b");
  Log(c, "c");
  Log(d, "d");
  hand->AdvanceMilliseconds(45);
  // At 30 ms, a was armed at the start and d re-armed at 15 ms: a goes first.
  const std::vector<Firing> expected{{"b", 10 * kMs}, {"c", 10 * kMs}, {"d", 15 * kMs},
                                     {"a", 30 * kMs}, {"d", 30 * kMs}, {"d", 45 * kMs}};
  EXPECT_EQ(log, expected);
}

TEST_F(TimerTest, TimerDestroyedDuringAnAdvanceIsNotFired) {
  auto* victim = new Timer(nullptr, Timer::ModeMultiple, 10);
  Log(*victim, "victim");
  Timer killer(nullptr, Timer::ModeSingle, 15);
  killer.Action = [&] {
    log.push_back({"killer", Clock::NowMicroseconds()});
    // At 15 ms the victim is already armed again for 20 ms. Deleting it must drop that pending
    // firing while the advance is still under way, and the clock must still reach 50 ms.
    delete victim;
  };
  hand->AdvanceMilliseconds(50);
  EXPECT_EQ(log, (std::vector<Firing>{{"victim", 10 * kMs}, {"killer", 15 * kMs}}));
  EXPECT_EQ(hand->NowMicroseconds(), 50 * kMs);
}

TEST_F(TimerTest, TimerDeletingItselfInItsActionIsNotFiredAgain) {
  for (int mode : {Timer::ModeSingle, Timer::ModeMultiple}) {
    SCOPED_TRACE(mode);
    int fired = 0;
    auto* t = new Timer(nullptr, mode, 10);
    // Becomes null when the timer is destroyed, so the check at the end needs no access to the
    // deleted object.
    QPointer<Timer> watch(t);
    t->Action = [&fired, t] {
      ++fired;
      // Arms the timer again just before it is deleted, so the destructor has a pending countdown
      // to cancel even in the single case. The delete comes last because nothing may use the timer
      // after it.
      t->SetMode(Timer::ModeMultiple);
      delete t;
    };
    hand->AdvanceMilliseconds(100);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(watch.isNull());
  }
}

TEST_F(TimerTest, DeletedWithItsParentDuringAnAdvance) {
  auto* owner = new QObject;
  auto* child = new Timer(owner, Timer::ModeMultiple, 10);
  Log(*child, "child");
  Timer closer(nullptr, Timer::ModeSingle, 25);
  // Deleting the owner deletes the child timer through Qt's parent ownership. The child has fired
  // at 10 and 20 ms, and its firing due at 30 ms must not come.
  closer.Action = [&] { delete owner; };
  hand->AdvanceMilliseconds(100);
  EXPECT_EQ(Times(), (std::vector<qint64>{10 * kMs, 20 * kMs}));
}

// With no delay a timer is due again at the very instant it fires, so without the limit of one
// firing per move an advance would never end.
TEST_F(TimerTest, AZeroPeriodFiresOncePerMoveOfTheClock) {
  Timer repeating(nullptr, Timer::ModeMultiple, 0);
  int repeats = 0;
  repeating.Action = [&] { ++repeats; };
  // A single timer that re-arms itself with no delay every time.
  Timer single(nullptr, Timer::ModeSingle, 0);
  int singles = 0;
  single.Action = [&] {
    ++singles;
    single.SetMode(Timer::ModeSingle);
  };
  // A move by zero counts as a move. The two moves below bring each count to 3, and the 50 ms one
  // adds a single firing like the others.
  hand->Advance(0);
  EXPECT_EQ(repeats, 1);
  EXPECT_EQ(singles, 1);
  hand->Advance(0);
  hand->AdvanceMilliseconds(50);
  EXPECT_EQ(repeats, 3);
  EXPECT_EQ(singles, 3);
}

TEST_F(TimerTest, ReinstallingTheHandClockRestartsThePendingCountdown) {
  Timer t(nullptr, Timer::ModeSingle, 10);
  Log(t, "t");
  hand->AdvanceMilliseconds(7);
  // The 7 ms already counted are dropped and the full 10 ms start again from the new reading.
  // Hence nothing happens after 9 ms, and the firing comes at 1,000,010 ms.
  hand = &Clock::InstallHandClock(1'000'000 * kMs);
  hand->AdvanceMilliseconds(9);
  EXPECT_TRUE(log.empty());
  hand->AdvanceMilliseconds(1);
  EXPECT_EQ(log, (std::vector<Firing>{{"t", 1'000'010 * kMs}}));
}

// --- switching between the real clock and the hand clock ---

TEST(TimerClockSwitch, TimersArmedOnTheRealClockMoveToTheHandClock) {
  Clock::ResetForTests();
  std::vector<Firing> log;
  auto logTo = [&](Timer& t, const QString& name) {
    t.Action = [&log, name] { log.push_back({name, Clock::NowMicroseconds()}); };
  };
  Timer single(nullptr, Timer::ModeSingle, 50);
  Timer repeating(nullptr, Timer::ModeMultiple, 20);
  Timer off(nullptr, Timer::ModeOff, 5);
  logTo(single, "single");
  logTo(repeating, "repeating");
  logTo(off, "off");
  // No event loop has run since the timers were created, so none has fired yet. On the hand clock
  // their periods count from 0: 20 and 40 ms for the repeating timer, 50 ms for the single one.
  HandClock& hand = Clock::InstallHandClock(0);
  // The Qt timers are stopped: the event loop fires nothing any more.
  QTest::qWait(80);
  EXPECT_TRUE(log.empty());
  hand.AdvanceMilliseconds(49);
  hand.AdvanceMilliseconds(1);
  const std::vector<Firing> expected{{"repeating", 20 * kMs}, {"repeating", 40 * kMs}, {"single", 50 * kMs}};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(single.Mode(), Timer::ModeOff);
  EXPECT_EQ(off.Mode(), Timer::ModeOff);
  Clock::ResetForTests();
}

TEST(TimerClockSwitch, TimersArmedOnTheHandClockMoveBackToTheRealClock) {
  HandClock& hand = Clock::InstallHandClock(0);
  Timer t(nullptr, Timer::ModeSingle, 5);
  int fired = 0;
  t.Action = [&] { ++fired; };
  hand.AdvanceMilliseconds(4);
  Clock::UseRealClock();
  hand.AdvanceMilliseconds(100);  // a replaced hand clock moves nothing
  EXPECT_EQ(fired, 0);
  // The replaced clock keeps its last reading of 4 ms.
  EXPECT_EQ(hand.NowMicroseconds(), 4 * kMs);
  EXPECT_TRUE(WaitUntil([&] { return fired == 1; }));
  EXPECT_EQ(t.Mode(), Timer::ModeOff);
  Clock::ResetForTests();
}

TEST(TimerClockSwitch, ATimerSwitchedInsideItsOwnActionKeepsRunning) {
  Clock::ResetForTests();
  Timer t(nullptr, Timer::ModeMultiple, 2);
  int fired = 0;
  HandClock* hand = nullptr;
  t.Action = [&] {
    // Replaces the clock while the real-clock firing is still running. The count limits this to
    // the first firing; later ones must not install another clock.
    if (++fired == 1) hand = &Clock::InstallHandClock(0);
  };
  ASSERT_TRUE(WaitUntil([&] { return fired >= 1; }));
  ASSERT_NE(hand, nullptr);
  QTest::qWait(30);
  EXPECT_EQ(fired, 1);
  hand->AdvanceMilliseconds(6);
  // One firing on the real clock plus three on the hand clock, at 2, 4 and 6 ms.
  EXPECT_EQ(fired, 4);
  Clock::ResetForTests();
}

// --- the real clock: Qt timers and the event loop ---

TEST(TimerRealClock, SingleFiresOnceAndReadsModeOffInsideAction) {
  Clock::ResetForTests();
  Timer t(nullptr, Timer::ModeSingle, 5);
  int fired = 0;
  int modeInside = -1;
  t.Action = [&] {
    ++fired;
    modeInside = t.Mode();
  };
  ASSERT_TRUE(WaitUntil([&] { return fired == 1; }));
  // Gives the event loop several more periods, so a wrongly repeated firing would show in the
  // count.
  QTest::qWait(40);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(modeInside, Timer::ModeOff);
  EXPECT_EQ(t.Mode(), Timer::ModeOff);
}

TEST(TimerRealClock, RepeatingKeepsFiringUntilTurnedOffAndMayChangeItsPeriod) {
  Clock::ResetForTests();
  Timer t(nullptr, Timer::ModeMultiple, 2);
  int fired = 0;
  t.Action = [&] {
    ++fired;
    // The period changes at the second firing and the timer stops at the fourth, so both changes
    // are made from inside the action.
    if (fired == 2) t.SetPeriod(1);
    if (fired == 4) t.SetMode(Timer::ModeOff);
  };
  ASSERT_TRUE(WaitUntil([&] { return fired >= 4; }));
  QTest::qWait(30);
  EXPECT_EQ(fired, 4);
  EXPECT_EQ(t.Period(), 1);
  EXPECT_EQ(t.Mode(), Timer::ModeOff);
}

TEST(TimerRealClock, SingleTimerReArmedInsideItsActionFiresAgain) {
  Clock::ResetForTests();
  Timer t(nullptr, Timer::ModeSingle, 1);
  int fired = 0;
  t.Action = [&] {
    // Firings one and two re-arm the timer; the third leaves it off, and the extra wait below
    // confirms that no fourth follows.
    if (++fired < 3) t.SetMode(Timer::ModeSingle);
  };
  ASSERT_TRUE(WaitUntil([&] { return fired == 3; }));
  QTest::qWait(20);
  EXPECT_EQ(fired, 3);
}
