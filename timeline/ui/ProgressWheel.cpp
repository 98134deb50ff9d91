/*
 * Draws a ring of fading spokes over its parent and turns it by moving the bright spoke on at each
 * timer tick. The timer's mode is the only record of whether the wheel spins, so SetSpinning
 * changes it together with visibility. Place must be called once for the wheel to follow its
 * parent's right and bottom edges, which it does by filtering the parent's resize events.
 */
#include "timeline/ui/ProgressWheel.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

#include "platform/Timer.h"

namespace timeline {

ProgressWheel::ProgressWheel(QWidget* parent) : QWidget(parent) {
  // Clicks pass through to the widget underneath, so the wheel never blocks it.
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  setFocusPolicy(Qt::NoFocus);
  timer_ = new platform::Timer(this, platform::Timer::ModeOff, StepMs);
  timer_->Action = [this] {
    // Wraps from 11 to 0; twelve ticks of 80 ms make one turn in 960 ms.
    step_ = (step_ + 1) % Spokes;
    update();
  };
  setEnabled(false);
  hide();
}

void ProgressWheel::SetSpinning(bool spinning) {
  if (spinning == Spinning()) return;
  setEnabled(spinning);
  setVisible(spinning);
  step_ = 0;
  timer_->SetMode(spinning ? platform::Timer::ModeMultiple : platform::Timer::ModeOff);
  if (spinning) raise();
}

void ProgressWheel::Place(const QRect& bounds) {
  setGeometry(bounds);
  QWidget* parent = parentWidget();
  if (!parent) return;
  // QRect::right() is the last pixel inside, hence the extra 1. For a parent 400 wide and bounds
  // 36 wide from x 350, right() is 385 and the margin 14; at a width of 500 the filter moves the
  // wheel to 500 - 14 - 36 = 450.
  margins_ = QSize(parent->width() - bounds.right() - 1, parent->height() - bounds.bottom() - 1);
  if (!placed_) parent->installEventFilter(this);
  placed_ = true;
}

bool ProgressWheel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == parentWidget()) {
    const QWidget* parent = parentWidget();
    move(parent->width() - margins_.width() - width(), parent->height() - margins_.height() - height());
  }
  // The event is handed on, so the parent still handles its own resize.
  return QWidget::eventFilter(watched, event);
}

bool ProgressWheel::Spinning() const { return timer_->Mode() != platform::Timer::ModeOff; }

void ProgressWheel::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing, true);
  const double side = std::min(width(), height());
  g.translate(width() / 2.0, height() / 2.0);
  QPen pen;
  pen.setWidthF(std::max(2.0, side / 12));
  pen.setCapStyle(Qt::RoundCap);
  for (int i = 0; i < Spokes; ++i) {
    // The bright spoke, then each one behind it a little fainter.
    const int behind = (step_ - i + Spokes) % Spokes;
    QColor colour(0x60, 0x60, 0x60);
    // Opacity runs from 1.0 down to 0.2. With step_ 3, spoke 3 is 0 behind and opaque, spoke 2 is
    // 1 behind, and spoke 4 is (3 - 4 + 12) % 12 = 11 behind and faintest.
    colour.setAlphaF(1.0 - 0.8 * behind / (Spokes - 1));
    pen.setColor(colour);
    g.setPen(pen);
    // Saving and restoring keeps each angle measured from the top; otherwise the rotations would
    // add up.
    g.save();
    g.rotate(360.0 * i / Spokes);
    g.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.42));
    g.restore();
  }
}

}  // namespace timeline
