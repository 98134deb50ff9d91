/*
 * Remembers the look at each paint and drops a slider change that would give the same picture.
 */
#include "platform/QuietScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace platform {

QuietScrollBar::Look QuietScrollBar::Now() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
          value() == minimum(), value() == maximum(), isEnabled(), isSliderDown()};
}

void QuietScrollBar::sliderChange(SliderChange change) {
  // Before the first paint, or after a reset, nothing is remembered and every change goes through.
  if (drawn_ && change != SliderOrientationChange && *drawn_ == Now()) return;
  QScrollBar::sliderChange(change);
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
  // The groove changes with the size even where the slider's rectangle does not.
  drawn_.reset();
  QScrollBar::resizeEvent(event);
}

}  // namespace platform
