#pragma once
// The show's monotonic time and its periodic ticks.
//
// Everything that schedules show events reads the time here, so that tests can
// swap the real clock for a hand clock that only moves when told to. Timers and
// tickers follow whichever clock is installed; they, the switch between clocks
// and HandClock::Advance belong to the UI thread. Reading the time is safe from
// any thread.
#include <QtGlobal>
#include <functional>
#include <memory>

class QTimer;

namespace platform {

class HandClock;

class Clock {
 public:
  // Monotonic time; only differences between readings mean anything.
  static qint64 NowMicroseconds();
  static qint64 NowMilliseconds();

  static bool IsHandClock();

  // Installs the hand clock, reading startMicroseconds, and returns it. Every
  // armed timer and running ticker is moved over and restarts its countdown,
  // with its full period, from the new reading (the time already elapsed on
  // the old clock would make the result depend on machine speed). Installing
  // again while it is installed starts it afresh in the same way.
  static HandClock& InstallHandClock(qint64 startMicroseconds = 0);
  // Goes back to the real clock; armed timers and running tickers restart
  // their countdowns, with their full period, on it. The retired hand clock
  // keeps its reading and ignores moves. No-op on the real clock.
  static void UseRealClock();
  // The state a test starts from: the real clock, and a hand clock reading 0.
  static void ResetForTests();
};

// A clock that stands still until Advance or Set moves it. Countdowns that
// fall due on the way run in due-time order (ties in the order they were
// armed), each with the clock reading its own due time. A countdown of zero
// armed while the clock moves waits for the next move, as a zero-length Qt
// timer waits for the next pass of the event loop.
class HandClock {
 public:
  qint64 NowMicroseconds() const;
  void Advance(qint64 microseconds);
  void AdvanceMilliseconds(qint64 milliseconds) { Advance(milliseconds * 1000); }
  // Moves the clock to an absolute reading, as Advance would. The clock is
  // monotonic: an earlier reading is refused.
  void Set(qint64 microseconds);
  // From now on every reading moves the clock on by `microseconds` after it
  // is taken, as a real clock moves while the program works between two
  // readings; countdowns that fall due meanwhile run at the next Advance or
  // Set. 0 (the state after every install) keeps it still between moves; a
  // hand clock that has been replaced ignores it.
  void MoveOnEachReading(qint64 microseconds);
  // Whether this is the installed clock; a hand clock that has been replaced
  // ignores Advance and Set.
  bool IsInstalled() const;

 private:
  friend class Clock;
  HandClock() = default;
};

namespace detail {

// A countdown owner that follows the installed clock: it is told when the
// clock is switched, and on the hand clock when its scheduled time comes.
class ClockClient {
 public:
  ClockClient(const ClockClient&) = delete;
  ClockClient& operator=(const ClockClient&) = delete;

  // The hand clock reached dueMicroseconds; the schedule entry is gone.
  virtual void HandClockDue(qint64 dueMicroseconds) = 0;
  // Another clock was installed; any hand schedule entry is gone.
  virtual void ClockSwitched() = 0;

 protected:
  ClockClient();
  virtual ~ClockClient();
  // Replaces this client's pending entry on the hand clock; the entry counts
  // as armed now for the order of ties.
  void ScheduleOnHandClock(qint64 dueMicroseconds);
  void CancelOnHandClock();
};

}  // namespace detail

// Calls OnTick periodically while running: a 60 Hz light fade, a cue check
// every few milliseconds. Tick n after Start is due at n periods after the
// start, so a rate such as 60 per second does not drift. On the real clock a
// tick whose time has already passed is skipped rather than run late in a
// burst (the show reads the clock for positions anyway); on the hand clock
// every tick runs, each at its own time.
class Ticker : private detail::ClockClient {
 public:
  struct PerSecond {
    int ticks;
  };

  // The period is at least one microsecond.
  explicit Ticker(qint64 periodMicroseconds, std::function<void()> onTick = {});
  explicit Ticker(PerSecond rate, std::function<void()> onTick = {});
  ~Ticker() override;

  std::function<void()> OnTick;

  // (Re)starts the sequence from now; the first tick comes one period later.
  // Safe inside OnTick, as is Stop, and deleting the ticker there.
  void Start();
  void Stop();
  bool IsRunning() const { return running_; }

 private:
  qint64 DueTime(qint64 tick) const;
  void ScheduleNext();
  void Tick();
  void RealTimeout();
  void HandClockDue(qint64 dueMicroseconds) override;
  void ClockSwitched() override;

  // `ticks_` ticks in every `span_` microseconds.
  qint64 span_ = 1;
  qint64 ticks_ = 1;
  qint64 start_ = 0;
  qint64 next_ = 1;
  bool running_ = false;
  std::unique_ptr<QTimer> realTimer_;
};

}  // namespace platform
