#pragma once
// A timer with the three modes the windows use: 0 off, 1 single, 2 repeating.
//
// It counts on the installed platform::Clock. On the real clock a Qt timer
// drives it. On the hand clock it is due at (arm time + period) and fires as
// the hand clock is moved past that point; a repeating timer fires once for
// every period that elapsed, each time with the clock reading that firing's
// due time. Switching clocks moves an armed timer to the new clock, where it
// counts its full period again from the switch.
#include <QObject>
#include <QTimer>
#include <functional>

#include "platform/Clock.h"

namespace platform {

class Timer : public QObject, private detail::ClockClient {
  Q_OBJECT
 public:
  static constexpr int ModeOff = 0;
  static constexpr int ModeSingle = 1;
  static constexpr int ModeMultiple = 2;

  explicit Timer(QObject* parent = nullptr, int mode = ModeOff, int periodMs = 1000);
  ~Timer() override;

  int Mode() const { return mode_; }
  // Setting a running mode (re)starts the timer from now; 0 stops it.
  void SetMode(int mode);
  int Period() const { return period_; }
  // A new period takes effect at once for a running timer, also inside Action.
  void SetPeriod(int periodMs);
  // Restarts a running timer's countdown without changing its mode.
  void Reset();

  // Raised when the timer fires. A single timer reads mode 0 by then. The
  // handler may delete the timer.
  std::function<void()> Action;

  // Fires the timer as if its period had run out (used by tests and by code
  // that runs a deferred step at once). A repeating timer keeps its countdown.
  void Fire();

 private:
  void Arm();
  void Disarm();
  void HandClockDue(qint64 dueMicroseconds) override;
  void ClockSwitched() override;

  QTimer timer_;
  int mode_ = ModeOff;
  int period_ = 1000;
  bool inAction_ = false;
  // A countdown is pending (on whichever clock), armed with armedPeriod_.
  bool armed_ = false;
  int armedPeriod_ = 0;
};

}  // namespace platform
