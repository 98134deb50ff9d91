#include "ui/controls/SuperSlider.h"

#include <QPainter>
#include <cmath>

#include "platform/EventGuard.h"

SuperSlider::SuperSlider(QWidget* parent) : platform::Canvas(parent) {}

void SuperSlider::SetMinimum(int v) {
  minimum_ = v;
  SetValue(value_);
  update();
}

void SuperSlider::SetMaximum(int v) {
  maximum_ = v;
  SetValue(value_);
  update();
}

void SuperSlider::SetValue(int v) {
  const int lo = std::min(minimum_, maximum_);
  const int hi = std::max(minimum_, maximum_);
  v = std::clamp(v, lo, hi);
  if (v == value_) return;
  value_ = v;
  update();
  if (ValueChanged) platform::GuardedCall(ValueChanged);
}

int SuperSlider::ValueAt(int x) const {
  const int span = maximum_ - minimum_;
  const int track = std::max(1, width() - 12);
  if (span == 0) return minimum_;
  double f = std::clamp((x - 6) / double(track), 0.0, 1.0);
  if (reverseDirection) f = 1.0 - f;
  return minimum_ + static_cast<int>(std::lround(f * span));
}

void SuperSlider::HandlePaint(QPainter& g) {
  g.setRenderHint(QPainter::Antialiasing);
  if (HasBackground && !BackgroundImage.isNull()) g.drawPixmap(rect(), BackgroundImage);
  const int cy = height() / 2;
  g.setPen(QPen(QColor(0x70, 0x70, 0x70), 3, Qt::SolidLine, Qt::RoundCap));
  g.drawLine(6, cy, width() - 6, cy);
  const int span = maximum_ - minimum_;
  double f = span == 0 ? 0.0 : (value_ - minimum_) / double(span);
  if (reverseDirection) f = 1.0 - f;
  const double x = 6 + f * std::max(1, width() - 12);
  g.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
  g.setBrush(QColor(0xe8, 0xe8, 0xe8));
  g.drawEllipse(QPointF(x, cy), 6, 6);
}

bool SuperSlider::HandleMouseDown(int x, int y) {
  (void)y;
  if (!isEnabled()) return false;
  SetValue(ValueAt(x));
  return true;
}

void SuperSlider::HandleMouseDrag(int x, int y) {
  (void)y;
  if (LiveScroll) SetValue(ValueAt(x));
}
