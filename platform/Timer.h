#pragma once
// A timer with the three modes the windows use: 0 off, 1 single, 2 repeating.
#include <QObject>
#include <QTimer>
#include <functional>

namespace platform {

class Timer : public QObject {
  Q_OBJECT
 public:
  static constexpr int ModeOff = 0;
  static constexpr int ModeSingle = 1;
  static constexpr int ModeMultiple = 2;

  explicit Timer(QObject* parent = nullptr, int mode = ModeOff, int periodMs = 1000);

  int Mode() const { return mode_; }
  // Setting a running mode (re)starts the timer from now; 0 stops it.
  void SetMode(int mode);
  int Period() const { return period_; }
  // A new period takes effect at once for a running timer, also inside Action.
  void SetPeriod(int periodMs);
  // Restarts a running timer's countdown without changing its mode.
  void Reset();

  // Raised when the timer fires. A single timer reads mode 0 by then.
  std::function<void()> Action;

  // Fires the timer as if its period had run out (used by tests and by code
  // that runs a deferred step at once).
  void Fire();

 private:
  void Arm();
  QTimer timer_;
  int mode_ = ModeOff;
  int period_ = 1000;
  bool inAction_ = false;
};

}  // namespace platform
