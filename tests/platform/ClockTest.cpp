/*
 * Checks the program's clock, both the real one and a hand clock that the test moves, and the
 * tickers and timers that run on it. In the hand clock tests callbacks mostly log a name and the
 * reading they see; the test moves the clock and compares that log with the expected order and
 * times. The clock in use is shared state, so the fixture resets it before and after each test. On
 * the real clock ticks come from the event loop, so those tests must run the loop and can only set
 * loose limits on the count.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtCore/qtestsupport_core.h>
#include <QThread>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/Clock.h"
#include "platform/EventGuard.h"
#include "platform/Timer.h"

using platform::Clock;
using platform::HandClock;
using platform::Ticker;
using platform::Timer;

namespace {

constexpr qint64 kMs = 1000;  // microseconds
constexpr qint64 kSecond = 1'000'000;

// Runs the event loop until the condition holds; the limit only keeps a broken
// ticker from hanging the run.
bool WaitUntil(const std::function<bool()>& condition, int ms = 10000) {
  // Measured apart from platform::Clock, so the limit also works while a hand clock stands still.
  QElapsedTimer t;
  t.start();
  while (!condition() && t.elapsed() < ms) QTest::qWait(1);
  // Asked once more, so a condition that came true during the last wait still counts. It may be
  // called many times and should have no side effects.
  return condition();
}

struct Tick {
  QString name;
  qint64 at;  // the clock reading inside the callback
  bool operator==(const Tick&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it in failure messages, where a
// tick then reads like a@10000.
void PrintTo(const Tick& t, std::ostream* os) { *os << t.name.toStdString() << "@" << t.at; }

}  // namespace

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override { Clock::ResetForTests(); }
  void TearDown() override { Clock::ResetForTests(); }

  // A callback that logs the clock reading under name.
  std::function<void()> Logger(const QString& name) {
    // The clock is read when the callback runs, not when it is made. The callback keeps a pointer
    // to the fixture, so it must not run after the test is over.
    return [this, name] { log.push_back({name, Clock::NowMicroseconds()}); };
  }

  std::vector<Tick> log;
};

// --- readings ---

TEST_F(ClockTest, TheRealClockIsTheDefaultAndNeverGoesBack) {
  // Gives the reset something to undo; without it the test would pass even if ResetForTests did
  // nothing.
  Clock::InstallHandClock(5);
  Clock::ResetForTests();
  EXPECT_FALSE(Clock::IsHandClock());
  qint64 last = Clock::NowMicroseconds();
  for (int i = 0; i < 10000; ++i) {
    const qint64 now = Clock::NowMicroseconds();
    ASSERT_GE(now, last);
    last = now;
  }
  // The millisecond reading is taken between two microsecond readings. Division rounds all of them
  // down alike, so the order holds even across a boundary: with 1,999 before and 2,000 after, both
  // 1 and 2 are right.
  const qint64 before = Clock::NowMicroseconds();
  const qint64 ms = Clock::NowMilliseconds();
  const qint64 after = Clock::NowMicroseconds();
  EXPECT_LE(before / 1000, ms);
  EXPECT_LE(ms, after / 1000);
}

TEST_F(ClockTest, TheHandClockReadsOnlyWhatItIsMovedTo) {
  // The reference stays usable after later installs and resets, and other tests here rely on that.
  HandClock& hand = Clock::InstallHandClock(5 * kSecond);
  EXPECT_TRUE(Clock::IsHandClock());
  EXPECT_TRUE(hand.IsInstalled());
  struct Step {
    const char* name;
    std::function<void()> move;
    qint64 expected;
  };
  // The steps build on each other, so their order matters. After the one-microsecond step, 16 ms
  // lead from 5,000,001 to 5,016,001, which reads as 5,016 ms with the rest dropped.
  const Step steps[] = {
      {"as installed", [] {}, 5 * kSecond},
      {"advance by nothing", [&] { hand.Advance(0); }, 5 * kSecond},
      {"advance one microsecond", [&] { hand.Advance(1); }, 5 * kSecond + 1},
      {"advance in milliseconds", [&] { hand.AdvanceMilliseconds(16); }, 5 * kSecond + 16 * kMs + 1},
      {"set forward", [&] { hand.Set(7 * kSecond + 999); }, 7 * kSecond + 999},
      {"set back is refused", [&] { hand.Set(6 * kSecond); }, 7 * kSecond + 999},
      {"advance back is refused", [&] { hand.Advance(-5); }, 7 * kSecond + 999},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.move();
    EXPECT_EQ(Clock::NowMicroseconds(), s.expected);
    EXPECT_EQ(hand.NowMicroseconds(), s.expected);
    EXPECT_EQ(Clock::NowMilliseconds(), s.expected / 1000);
  }
}

// A hand clock can stand for a real one that moves while the program works:
// each reading moves it on, timers due meanwhile wait for the next move, and
// every install makes it still again; a retired one keeps its reading.
TEST_F(ClockTest, AHandClockCanMoveOnWithEachReading) {
  HandClock& hand = Clock::InstallHandClock(10);
  Timer timer(nullptr, Timer::ModeSingle, 1);
  int fired = 0;
  timer.Action = [&] { ++fired; };
  timer.SetMode(Timer::ModeSingle);  // due at 1,010 us; the reading moves it on
  // Set only after the timer is armed, so that arming it can't move the clock. Three readings then
  // carry it from 10 to 1,210 us, past the timer's 1,010.
  hand.MoveOnEachReading(400);
  const qint64 first = Clock::NowMicroseconds();
  const qint64 second = Clock::NowMicroseconds();
  const qint64 third = hand.NowMicroseconds();
  EXPECT_EQ(second - first, 400);
  EXPECT_EQ(third - second, 400);
  EXPECT_EQ(fired, 0) << "a reading runs no timer";
  hand.MoveOnEachReading(0);
  EXPECT_EQ(Clock::NowMicroseconds(), Clock::NowMicroseconds());
  // A move by nothing leaves the reading alone but still runs what is already due.
  hand.Advance(0);
  EXPECT_EQ(fired, 1) << "the move after the reading runs the timer that fell due";

  hand.MoveOnEachReading(5);
  // No MoveOnEachReading(0) comes before this, so the equal readings show that the install itself
  // cleared the step of 5.
  Clock::InstallHandClock(10);
  EXPECT_EQ(Clock::NowMicroseconds(), Clock::NowMicroseconds()) << "installed again";

  const qint64 kept = hand.NowMicroseconds();
  Clock::UseRealClock();
  hand.MoveOnEachReading(5);
  EXPECT_EQ(hand.NowMicroseconds(), kept) << "a retired clock keeps its reading";
  EXPECT_EQ(hand.NowMicroseconds(), kept);
}

TEST_F(ClockTest, UseRealClockRetiresTheHandClock) {
  HandClock& hand = Clock::InstallHandClock(1);
  Clock::UseRealClock();
  EXPECT_FALSE(Clock::IsHandClock());
  EXPECT_FALSE(hand.IsInstalled());
  EXPECT_NE(Clock::NowMicroseconds(), 1);
  // A retired clock ignores moves, so its reading stays at 1, and moving it doesn't bring it back
  // into use.
  hand.Advance(10 * kSecond);
  EXPECT_EQ(hand.NowMicroseconds(), 1);
  EXPECT_FALSE(Clock::IsHandClock());
  Clock::UseRealClock();  // again: nothing changes
  EXPECT_FALSE(Clock::IsHandClock());
}

// --- tickers on the hand clock ---

TEST_F(ClockTest, ASixtyHertzTickerTicksSixtyTimesASecondHoweverTheClockIsMoved) {
  // A sixtieth of a second is 16,666.67 us. The moves cover all sixty ticks at once, several ticks
  // at a time, just under and just over one period, and many tiny moves between two ticks.
  const qint64 steps[] = {kSecond, kMs, 16'666, 16'667, 50 * kMs + 3, 7};
  for (qint64 step : steps) {
    SCOPED_TRACE(step);
    // An odd start shows that ticks are counted from Start() and not from multiples of the period
    // on the clock.
    const qint64 start = 123'456;
    HandClock& hand = Clock::InstallHandClock(start);
    log.clear();
    Ticker fade(Ticker::PerSecond{60}, Logger("fade"));
    fade.Start();
    // The last move is cut short to land exactly on the full second, where tick 60 is due.
    while (hand.NowMicroseconds() < start + kSecond)
      hand.Advance(std::min(step, start + kSecond - hand.NowMicroseconds()));
    ASSERT_EQ(log.size(), 60u);
    // Tick k comes at its exact time k/60 s, or less than a microsecond after.
    for (qint64 k = 1; k <= 60; ++k) {
      // Both sides are multiplied by 60 to stay in whole numbers. For tick 1, a distance of 16,667
      // gives 1,000,020, which lies from 1,000,000 up to but not including 1,000,060; 16,666 gives
      // 999,960 and would be early. Each tick is held to its own exact time, so rounding can't add
      // up over the second.
      const qint64 d = log[k - 1].at - start;
      EXPECT_LE(k * kSecond, 60 * d) << "tick " << k << " early at " << d;
      EXPECT_LT(60 * d, k * kSecond + 60) << "tick " << k << " late at " << d;
    }
    EXPECT_EQ(log.back().at, start + kSecond);
    EXPECT_TRUE(fade.IsRunning());
  }
}

TEST_F(ClockTest, TickerCountsOverAPeriodOfTime) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Ticker>()> make;
    qint64 run;
    size_t ticks;
    qint64 lastAt;
  };
  // Each case carries a function and not a ticker, so that the ticker is made after the case's
  // hand clock is installed. The 3 ms case has 333 full periods in a second, the last ending at
  // 999 ms; the 16,666 us run ends just short of the first tick at 60 per second.
  const Case cases[] = {
      {"cue check every 2 ms", [] { return std::make_unique<Ticker>(2 * kMs); }, kSecond, 500, kSecond},
      {"cue check every 5 ms", [] { return std::make_unique<Ticker>(5 * kMs); }, kSecond, 200, kSecond},
      {"every 3 ms, not dividing a second", [] { return std::make_unique<Ticker>(3 * kMs); }, kSecond, 333, 999 * kMs},
      {"1000 per second", [] { return std::make_unique<Ticker>(Ticker::PerSecond{1000}); }, kSecond, 1000, kSecond},
      {"a zero period is one microsecond", [] { return std::make_unique<Ticker>(0); }, 10, 10, 10},
      {"less than one period", [] { return std::make_unique<Ticker>(Ticker::PerSecond{60}); }, 16'666, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandClock& hand = Clock::InstallHandClock(0);
    log.clear();
    std::unique_ptr<Ticker> ticker = c.make();
    ticker->OnTick = Logger("t");
    ticker->Start();
    hand.Advance(c.run);
    ASSERT_EQ(log.size(), c.ticks);
    // A case with no ticks has no last time to compare; its lastAt is unused.
    if (!log.empty()) {
      EXPECT_EQ(log.back().at, c.lastAt);
    }
  }
}

TEST_F(ClockTest, TicksAndTimersRunInTimeOrderWithTiesInArmingOrder) {
  HandClock& hand = Clock::InstallHandClock(0);
  Ticker a(10 * kMs, Logger("a"));
  Ticker b(20 * kMs, Logger("b"));
  // A timer's interval is in milliseconds, while a plain ticker period is in microseconds. Made in
  // ModeOff, it is armed only by the SetMode below, after both tickers, and that order decides the
  // ties.
  Timer timer(nullptr, Timer::ModeOff, 15);
  timer.Action = Logger("timer");
  a.Start();
  b.Start();
  timer.SetMode(Timer::ModeMultiple);
  // The move ends exactly where the timer is due for the third time, and a tick due at the very
  // end of a move still runs.
  hand.AdvanceMilliseconds(45);
  // At 20 ms, b was armed at the start and a re-armed at 10 ms, so b goes
  // first; at 30 ms, the timer was re-armed at 15 ms and a at 20 ms.
  const std::vector<Tick> expected{{"a", 10 * kMs}, {"timer", 15 * kMs}, {"b", 20 * kMs}, {"a", 20 * kMs},
                                   {"timer", 30 * kMs}, {"a", 30 * kMs}, {"b", 40 * kMs}, {"a", 40 * kMs},
                                   {"timer", 45 * kMs}};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(hand.NowMicroseconds(), 45 * kMs);
}

TEST_F(ClockTest, AStoppedTickerDoesNotTick) {
  HandClock& hand = Clock::InstallHandClock(0);
  Ticker t(10 * kMs, Logger("t"));
  EXPECT_FALSE(t.IsRunning());
  hand.AdvanceMilliseconds(100);
  EXPECT_TRUE(log.empty());  // never started
  t.Start();
  // Started at 100 ms, the ticker is due at 110 and 120; the move ends at 125, before the next
  // one.
  hand.AdvanceMilliseconds(25);
  t.Stop();
  EXPECT_FALSE(t.IsRunning());
  hand.AdvanceMilliseconds(100);
  EXPECT_EQ(log, (std::vector<Tick>{{"t", 110 * kMs}, {"t", 120 * kMs}}));
}

TEST_F(ClockTest, StartingOrStoppingInsideACallback) {
  struct Case {
    const char* name;
    std::vector<Tick> expected;  // over 50 ms
  };
  // Each case builds the same two tickers, a (10 ms) started before b (10 ms),
  // plus a 15 ms timer, and lets the callbacks act on them.
  struct Rig {
    Ticker a{10 * kMs};
    Ticker b{10 * kMs};
    Timer timer{nullptr, Timer::ModeOff, 15};
  };
  // Pairs the expected log with a function that sets the callbacks and, where needed, starts b or
  // the timer. It runs before the clock moves.
  const std::vector<std::pair<Case, std::function<void(Rig*, std::vector<Tick>*)>>> cases = {
      {{"a stops itself on its third tick", {{"a", 10 * kMs}, {"a", 20 * kMs}, {"a", 30 * kMs}}},
       [](Rig* r, std::vector<Tick>* log) {
         r->a.OnTick = [r, log] {
           log->push_back({"a", Clock::NowMicroseconds()});
           if (log->size() == 3) r->a.Stop();
         };
       }},
      {{"a stops b, whose tick is due at the same time", {{"a", 10 * kMs}, {"a", 20 * kMs}, {"a", 30 * kMs},
                                                           {"a", 40 * kMs}, {"a", 50 * kMs}}},
       [](Rig* r, std::vector<Tick>* log) {
         // Both are due at 10 ms and a goes first, so b must lose a tick that is already due in
         // this same move. A single "b" in the log fails the case.
         r->a.OnTick = [r, log] {
           log->push_back({"a", Clock::NowMicroseconds()});
           r->b.Stop();
         };
         r->b.OnTick = [r, log] { log->push_back({"b", Clock::NowMicroseconds()}); };
         r->b.Start();
       }},
      {{"a restarts itself on its first tick", {{"a", 10 * kMs}, {"a", 20 * kMs}, {"a", 30 * kMs},
                                                {"a", 40 * kMs}, {"a", 50 * kMs}}},
       [](Rig* r, std::vector<Tick>* log) {
         // Restarted at 10 ms, a is due at 20 ms, just as it would have been anyway. If the
         // restart added a second tick instead of replacing the pending one, the log would show
         // doubles.
         r->a.OnTick = [r, log] {
           log->push_back({"a", Clock::NowMicroseconds()});
           if (log->size() == 1) r->a.Start();
         };
       }},
      {{"a timer restarts a between ticks", {{"a", 10 * kMs}, {"a", 25 * kMs}, {"a", 35 * kMs}, {"a", 45 * kMs}}},
       [](Rig* r, std::vector<Tick>* log) {
         // The restart at 15 ms drops the tick due at 20 ms and counts a new period from there,
         // which gives 25, 35 and 45; the next, at 55, is past the end.
         r->a.OnTick = [r, log] { log->push_back({"a", Clock::NowMicroseconds()}); };
         r->timer.Action = [r] { r->a.Start(); };
         r->timer.SetMode(Timer::ModeSingle);
       }},
      {{"a starts b, which ticks in the same advance", {{"a", 10 * kMs}, {"a", 20 * kMs}, {"b", 20 * kMs},
                                                        {"a", 30 * kMs}, {"b", 30 * kMs}, {"a", 40 * kMs},
                                                        {"b", 40 * kMs}, {"a", 50 * kMs}, {"b", 50 * kMs}}},
       [](Rig* r, std::vector<Tick>* log) {
         // b is started inside a's callback at 10 ms, yet a comes first at 20 ms. With ties in
         // arming order, this means a ticker is armed for its next tick before its callback runs.
         r->a.OnTick = [r, log] {
           log->push_back({"a", Clock::NowMicroseconds()});
           if (!r->b.IsRunning()) r->b.Start();
         };
         r->b.OnTick = [r, log] { log->push_back({"b", Clock::NowMicroseconds()}); };
       }},
  };
  for (const auto& [c, wire] : cases) {
    SCOPED_TRACE(c.name);
    HandClock& hand = Clock::InstallHandClock(0);
    log.clear();
    Rig rig;
    // Started before the wiring so that a is armed ahead of b and wins their ties.
    rig.a.Start();
    wire(&rig, &log);
    hand.AdvanceMilliseconds(50);
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(ClockTest, ATickerDeletedDuringAnAdvanceTicksNoMore) {
  HandClock& hand = Clock::InstallHandClock(0);
  auto* self = new Ticker(10 * kMs);
  // The ticker is deleted from inside its own callback, so the delete comes last and nothing
  // touches the ticker afterwards.
  self->OnTick = [&] {
    log.push_back({"self", Clock::NowMicroseconds()});
    delete self;
  };
  auto* other = new Ticker(10 * kMs, Logger("other"));
  Ticker killer(15 * kMs, [&] {
    log.push_back({"killer", Clock::NowMicroseconds()});
    delete other;
    // The killer ticks again at 30 ms; deleting a null pointer then does nothing.
    other = nullptr;
  });
  self->Start();
  other->Start();
  killer.Start();
  hand.AdvanceMilliseconds(40);
  // "other" gets its tick at 10 ms and is gone at 15, before the one due at 20.
  const std::vector<Tick> expected{{"self", 10 * kMs}, {"other", 10 * kMs}, {"killer", 15 * kMs}, {"killer", 30 * kMs}};
  EXPECT_EQ(log, expected);
}

TEST_F(ClockTest, AdvancingInsideACallbackKeepsTimeOrder) {
  struct Case {
    const char* name;
    qint64 nestedMs;  // how far the 15 ms timer moves the clock from inside
    std::vector<qint64> tickMs;
    qint64 endMs;
  };
  // At 15 ms the inner move goes to 35 and runs the ticks at 20 and 30, then the outer one goes on
  // to 50. In the second case the inner move reaches 115, already past the outer target of 50, and
  // the clock must not be taken back.
  const Case cases[] = {
      {"within the outer move", 20, {10, 20, 30, 40, 50}, 50},
      {"beyond the outer move", 100, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}, 115},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandClock& hand = Clock::InstallHandClock(0);
    log.clear();
    Ticker ticker(10 * kMs, Logger("tick"));
    // Made in ModeSingle, the timer is armed by its constructor with no SetMode call, so the hand
    // clock has to be installed first.
    Timer nested(nullptr, Timer::ModeSingle, 15);
    nested.Action = [&] {
      log.push_back({"nested", Clock::NowMicroseconds()});
      hand.AdvanceMilliseconds(c.nestedMs);
    };
    ticker.Start();
    hand.AdvanceMilliseconds(50);
    std::vector<Tick> expected;
    for (qint64 ms : c.tickMs) {
      expected.push_back({"tick", ms * kMs});
      // The timer fires between the ticks at 10 and 20 ms, so its entry goes right after the first
      // tick.
      if (ms == 10) expected.push_back({"nested", 15 * kMs});
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(hand.NowMicroseconds(), c.endMs * kMs);
  }
}

TEST_F(ClockTest, AnExceptionInATickIsReportedAndTheTickerGoesOn) {
  QStringList reports;
  platform::SetUnhandledExceptionHandler([&](const QString&, const QString& message) { reports << message; });
  HandClock& hand = Clock::InstallHandClock(0);
  int ticks = 0;
  Ticker t(kMs, [&] {
    ++ticks;
    throw std::runtime_error("fade failed");
  });
  t.Start();
  hand.AdvanceMilliseconds(3);
  // The handler refers to the local list of reports, so it is taken away before that list goes out
  // of scope.
  platform::SetUnhandledExceptionHandler(nullptr);
  EXPECT_EQ(ticks, 3);
  // One report for each of the three ticks: an exception neither ends the move nor stops the
  // ticker.
  EXPECT_EQ(reports, QStringList(3, QStringLiteral("fade failed")));
  EXPECT_TRUE(t.IsRunning());
}

// --- switching clocks with running tickers ---

TEST_F(ClockTest, InstallingTheHandClockMovesARunningTickerOverFromItsStart) {
  int ticks = 0;
  Ticker t(10 * kMs, [&] { ++ticks; });
  t.Start();  // on the real clock
  HandClock& hand = Clock::InstallHandClock(0);
  QTest::qWait(50);  // the real timer is stopped: nothing ticks
  EXPECT_EQ(ticks, 0);
  // One microsecond short of a full period counted from the hand clock's start at 0; the time
  // spent on the real clock doesn't count.
  hand.Advance(10 * kMs - 1);
  EXPECT_EQ(ticks, 0);
  hand.Advance(1);
  EXPECT_EQ(ticks, 1);

  // A fresh hand clock restarts the sequence from its own reading.
  hand.AdvanceMilliseconds(5);
  // The clock stood at 15 ms with the next tick due at 20. Had the remaining 5 ms been carried
  // over, the 9 ms move would have ticked; counted anew, the tick comes at 1.010 s.
  Clock::InstallHandClock(kSecond);
  hand.AdvanceMilliseconds(9);
  EXPECT_EQ(ticks, 1);
  hand.AdvanceMilliseconds(1);
  EXPECT_EQ(ticks, 2);
}

TEST_F(ClockTest, ResetForTestsReturnsARunningTickerToTheRealClock) {
  HandClock& hand = Clock::InstallHandClock(0);
  std::vector<qint64> readings;
  Ticker t(2 * kMs, [&] { readings.push_back(Clock::NowMicroseconds()); });
  t.Start();
  Clock::ResetForTests();
  // The hand clock is retired by now. If it still drove the ticker, this move would bring fifty
  // ticks at once.
  hand.AdvanceMilliseconds(100);
  EXPECT_TRUE(readings.empty());
  ASSERT_TRUE(WaitUntil([&] { return readings.size() >= 2; }));
  t.Stop();
  EXPECT_GT(readings.front(), 0);
  EXPECT_LE(readings[0], readings[1]);
}

// --- tickers on the real clock ---

TEST_F(ClockTest, OnTheRealClockATickerRunsFromTheEventLoopUntilStopped) {
  int ticks = 0;
  Ticker t(5 * kMs);
  t.OnTick = [&] {
    // The ticker stops itself inside its callback. The 30 ms wait further down is six periods
    // long, enough for a ticker still running to be noticed.
    if (++ticks == 3) t.Stop();
  };
  t.Start();
  ASSERT_TRUE(WaitUntil([&] { return ticks >= 3; }));
  QTest::qWait(30);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(t.IsRunning());
}

TEST_F(ClockTest, OnTheRealClockALateTickerDoesNotRunTheMissedTicks) {
  int ticks = 0;
  Ticker t(25 * kMs, [&] { ++ticks; });
  t.Start();
  // The sleep spans twelve periods of 25 ms, with no event loop running to deliver a tick.
  QThread::msleep(300);  // the event loop is held up for many periods
  QElapsedTimer guard;
  guard.start();
  while (ticks == 0 && guard.elapsed() < 10000) QCoreApplication::processEvents();
  // The loop above ends after the first pass that ticks, so exactly one also means that this pass
  // didn't deliver several missed ticks together.
  ASSERT_EQ(ticks, 1);
  // Missed ticks would follow at once; the next real one is up to a period
  // away, so at most one more may come in a few passes of the event loop.
  for (int pass = 0; pass < 20; ++pass) QCoreApplication::processEvents();
  EXPECT_LE(ticks, 2);
  t.Stop();
}
