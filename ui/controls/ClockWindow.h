#pragma once
// The floating clock: hours and minutes in type as large as the window
// allows, redrawn once a second.
#include <QDateTime>
#include <QString>

#include "ui/controls/FloatingDisplayWindow.h"

namespace platform {
class Canvas;
class Timer;
}  // namespace platform

class ClockWindow : public FloatingDisplayWindow {
  Q_OBJECT
 public:
  explicit ClockWindow(QWidget* parent = nullptr);

  // The one window of the class, created on first use (again after it closed).
  static ClockWindow* Shared();
  static ClockWindow* Existing();

  // "12:05", "9:30", "1:07": 12-hour, no leading zero, no AM or PM.
  static QString TimeText(const QTime& time);

  platform::Canvas* ClockDisplay = nullptr;
  platform::Timer* DrawTimer = nullptr;  // repeating, 1000 ms

  void DrawClockTime();
  int ClockTextSize() const { return clockTextSize_; }
  // The text on the canvas (empty until the first tick).
  QString ShownText() const { return shownText_; }

  // The clock's time source; tests replace it.
  std::function<QTime()> Now = [] { return QTime::currentTime(); };

  // Told when the window is shown (true) or closed (false); the main window
  // keeps its ShowClock flag with it.
  static std::function<void(bool on)>& Announced;

 protected:
  void SetAnnounced(bool on) override;
  void Event_Open() override;
  void Event_Resized() override;

 private:
  int clockTextSize_ = 56;
  QString shownText_;
};
