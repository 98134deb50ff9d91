/*
 * A paint leaves a record of what it showed, and the next slider change is compared with it: the
 * same look schedules nothing, a slider that alone has moved schedules two strips, and anything
 * else goes to the base class. Style changes and resizes drop the record, and without one
 * sliderChange leaves the work to QScrollBar until the next paint fills it again. The mouse and
 * hover handlers track which part may be drawn sunken or lit, which rules the strips out.
 */
#include "platform/widgets/QuietScrollBar.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

namespace platform {

QuietScrollBar::Look QuietScrollBar::Now() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
          value() == minimum(), value() == maximum(), isEnabled(), isSliderDown()};
}

bool QuietScrollBar::Idle() const { return !pressed_ && !isSliderDown(); }

bool QuietScrollBar::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove: {
      // The part under the pointer, found as QScrollBar finds the one it lights.
      QStyleOptionSlider option;
      initStyleOption(&option);
      option.subControls = QStyle::SC_All;
      hovered_ = style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option,
                                                static_cast<QHoverEvent*>(event)->position().toPoint(), this);
      break;
    }
    default:
      break;
  }
  return QScrollBar::event(event);
}

void QuietScrollBar::sliderChange(SliderChange change) {
  if (!drawn_ || change == SliderOrientationChange) {
    QScrollBar::sliderChange(change);
    return;
  }
  const Look now = Now();
  // The value may well have changed here: in a long range, a step of one often leaves the slider
  // on the same pixels.
  if (*drawn_ == now) return;
  Look moved = *drawn_;
  moved.slider = now.slider;
  // `moved` is the old look with the new slider put in, so a remaining difference lies in the
  // arrows or the state, which the strips would not cover.
  if (moved != now || !Idle() || hovered_ != QStyle::SC_None) {
    QScrollBar::sliderChange(change);
    return;
  }
  // The slider alone moved: the strips it left and now covers, with the
  // edge lines a style draws just outside it.
  constexpr int kEdge = 3;
  const bool across = orientation() == Qt::Vertical;
  // On a vertical bar, a slider at top 40 and 20 high becomes top 37 and 26 high.
  const QRect was = drawn_->slider.adjusted(across ? 0 : -kEdge, across ? -kEdge : 0, across ? 0 : kEdge,
                                            across ? kEdge : 0);
  const QRect is = now.slider.adjusted(across ? 0 : -kEdge, across ? -kEdge : 0, across ? 0 : kEdge,
                                       across ? kEdge : 0);
  const auto strip = [&](const QRect& r) {
    return across ? QRect(0, r.top(), width(), r.height()) : QRect(r.left(), 0, r.width(), height());
  };
  update(strip(was));
  update(strip(is));
}

void QuietScrollBar::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  drawn_ = Now();
}

void QuietScrollBar::changeEvent(QEvent* event) {
  drawn_.reset();  // a new style, palette or state is drawn whole
  QScrollBar::changeEvent(event);
}

void QuietScrollBar::resizeEvent(QResizeEvent* event) {
  drawn_.reset();
  QScrollBar::resizeEvent(event);
}

void QuietScrollBar::mousePressEvent(QMouseEvent* event) {
  pressed_ = true;
  QScrollBar::mousePressEvent(event);
}

void QuietScrollBar::mouseReleaseEvent(QMouseEvent* event) {
  // buttons() no longer holds the button just released, so with two held down the first release
  // leaves the press pending.
  if (event->buttons() == Qt::NoButton) pressed_ = false;
  QScrollBar::mouseReleaseEvent(event);
}

}  // namespace platform
