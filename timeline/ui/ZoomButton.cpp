/*
 * Paints the picture of level_ and changes that level by a press and release of the left button,
 * with pressed_ linking the two events. Only a release that finds a level emits Action, after
 * level_ is set, so a handler reads the new value.
 */
#include "timeline/ui/ZoomButton.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/PictureRegistry.h"
#include "timeline/TimelineView.h"

namespace timeline {

ZoomButton::ZoomButton(QWidget* parent) : QWidget(parent) {
  resize(57, 15);
  setToolTip(QStringLiteral("Zoom"));
}

void ZoomButton::SetZoomLevel(int level) {
  if (level == level_) return;
  level_ = level;
  update();
}

QString ZoomButton::PictureName(int level) {
  if (std::find(ZoomLevels.begin(), ZoomLevels.end(), level) == ZoomLevels.end()) return QString();
  return QStringLiteral("ZoomLevel%1Image").arg(level);
}

void ZoomButton::mousePressEvent(QMouseEvent* event) {
  // A press of another button while the left one is held disarms the control, and the left release
  // then does nothing.
  pressed_ = event->button() == Qt::LeftButton;
}

void ZoomButton::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_ || event->button() != Qt::LeftButton) return;
  pressed_ = false;
  const QPoint p = event->position().toPoint();
  const std::optional<int> level = ZoomLevelAt(p.x(), p.y(), width(), height(), level_);
  if (!level) return;  // released outside the control
  level_ = *level;
  update();
  emit Action();
}

void ZoomButton::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) update();
}

void ZoomButton::paintEvent(QPaintEvent*) {
  QPainter g(this);
  const QString name = PictureName(level_);
  // SetZoomLevel stores any value, so a level without a picture leaves the control unpainted here.
  if (!name.isEmpty()) g.drawPixmap(0, 0, Pictures::Get(name));
  // Disabled: a white veil at half cover keeps the picture visible, paled.
  if (!isEnabled()) g.fillRect(rect(), QColor(255, 255, 255, 128));
}

}  // namespace timeline
