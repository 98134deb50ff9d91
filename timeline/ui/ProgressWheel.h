#pragma once
// The spinning progress indicator of a timeline editor's start-up: twelve
// spokes round a centre, the bright one stepping on at every tick of its
// timer while it spins. Hidden and disabled until the wave picture's build
// starts; hidden and disabled again when the picture is complete.
#include <QWidget>

namespace platform {
class Timer;
}

namespace timeline {

class ProgressWheel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int Spokes = 12;
  static constexpr int StepMs = 80;  // one spoke on per tick

  explicit ProgressWheel(QWidget* parent = nullptr);

  // Spinning: enabled, shown and stepping; stopped: disabled and hidden.
  void SetSpinning(bool spinning);
  bool Spinning() const;
  // Places the wheel in its parent, locked to the parent's right and bottom
  // edges: it keeps its distance from them as the parent is resized.
  void Place(const QRect& bounds);

  // The spoke drawn brightest (0 at the top, clockwise).
  int Step() const { return step_; }
  platform::Timer* StepTimer() const { return timer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  platform::Timer* timer_ = nullptr;
  int step_ = 0;
  QSize margins_;  // from the parent's right and bottom edges
  bool placed_ = false;
};

}  // namespace timeline
