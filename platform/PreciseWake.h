#pragma once
// A single wake-up at a moment given to the microsecond: the show's cue loop
// sleeps with one until the next cue between its ticks falls due.
//
// A Qt timer counts whole milliseconds, and the event loop rounds each of its
// waits up to the next whole millisecond as well, so a wake asked for a cue
// came up to about two milliseconds after the cue's time. This one comes when
// asked: on the real clock a timer file descriptor on the monotonic clock,
// which the UI thread's event loop watches with its other descriptors (it
// becomes readable at that moment, whatever the loop's own wait); on the hand
// clock its due time is scheduled there to the microsecond. Like a Timer it
// follows the installed clock, and belongs to the UI thread.
#include <QObject>
#include <functional>
#include <memory>

#include "platform/Clock.h"

class QSocketNotifier;
class QTimer;

namespace platform {

class PreciseWake : public QObject, private detail::ClockClient {
 public:
  explicit PreciseWake(QObject* parent = nullptr);
  ~PreciseWake() override;
  PreciseWake(const PreciseWake&) = delete;
  PreciseWake& operator=(const PreciseWake&) = delete;

  // (Re)arms the wake `microseconds` from now; 0 (or less) wakes at the next
  // pass of the event loop. A wake still pending is replaced.
  void ArmIn(qint64 microseconds);
  void Cancel();
  bool Armed() const { return armed_; }
  // What was last asked for, in microseconds from its arming.
  qint64 AskedMicroseconds() const { return asked_; }

  // Raised once per arming when the moment comes. The handler may arm again
  // or delete the wake.
  std::function<void()> OnWake;

 private:
  void ArmReal(qint64 microseconds);
  void DisarmReal();
  void Wake();
  void HandClockDue(qint64 dueMicroseconds) override;
  void ClockSwitched() override;

  bool armed_ = false;
  qint64 asked_ = 0;
  int fd_ = -1;  // the timer file descriptor, made on the first arming on the real clock
  QSocketNotifier* notifier_ = nullptr;
  // Where the system has no timer descriptors: a precise Qt timer (whole
  // milliseconds, rounded up).
  QTimer* fallback_ = nullptr;
};

}  // namespace platform
