#include "ui/controls/SkinnedButtons.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/EventGuard.h"

UtilityButton::UtilityButton(QWidget* parent) : platform::Canvas(parent) {}

void UtilityButton::HandlePaint(QPainter& g) {
  if (pressed_) g.fillRect(rect(), QColor(255, 255, 255, 40));
  platform::Canvas::HandlePaint(g);
}

bool UtilityButton::HandleMouseDown(int x, int y) {
  (void)x;
  (void)y;
  if (!isEnabled()) return false;
  pressed_ = true;
  update();
  return true;
}

void UtilityButton::HandleMouseUp(int x, int y) {
  pressed_ = false;
  update();
  if (x >= 0 && y >= 0 && x < width() && y < height() && Action) platform::GuardedCall(Action);
}

void UtilityButtonToggle::SetValue(bool value) {
  value_ = value;
  update();
}

void UtilityButtonToggle::HandlePaint(QPainter& g) {
  if (value_) g.fillRect(rect(), QColor(255, 200, 60, 70));
  UtilityButton::HandlePaint(g);
}

void UtilityButtonToggle::HandleMouseUp(int x, int y) {
  if (x >= 0 && y >= 0 && x < width() && y < height()) value_ = !value_;
  UtilityButton::HandleMouseUp(x, y);
}

void DoubleClickCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && DoubleClicked) platform::GuardedCall(DoubleClicked);
}
