/*
 * Turns Qt's paint, mouse, enter, leave and key events into virtual handler calls whose default
 * versions run the public function members, if set. The event functions make these calls through
 * the guard functions, with false as the fallback where a result is needed. A left press sets
 * claimed_ from its handler's answer, and moves and the release are passed on only while it is
 * set. RaiseOpen stands apart: the window calls it, not Qt.
 */
#include "platform/widgets/Canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/EventGuard.h"

namespace platform {

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void Canvas::SetBackdrop(const QPixmap& picture) {
  backdrop_ = picture;
  update();
}

void Canvas::SetEraseBackground(bool erase) {
  erase_ = erase;
  setAutoFillBackground(erase);
}

void Canvas::RaiseOpen() {
  if (opened_) return;
  // Set before the handler runs, so a RaiseOpen from inside Open returns at once.
  opened_ = true;
  if (Open) GuardedCall(Open);
}

void Canvas::HandlePaint(QPainter& g) {
  if (Paint) Paint(g);
}
bool Canvas::HandleMouseDown(int x, int y) { return MouseDown ? MouseDown(x, y) : false; }
void Canvas::HandleMouseDrag(int x, int y) {
  if (MouseDrag) MouseDrag(x, y);
}
void Canvas::HandleMouseUp(int x, int y) {
  if (MouseUp) MouseUp(x, y);
}
void Canvas::HandleMouseEnter() {
  if (MouseEnter) MouseEnter();
}
void Canvas::HandleMouseExit() {
  if (MouseExit) MouseExit();
}
bool Canvas::HandleKeyDown(QKeyEvent& event) { return KeyDown ? KeyDown(event) : false; }

void Canvas::paintEvent(QPaintEvent* event) {
  QPainter g(this);
  // The part being painted, as the painter's clip (the same the system
  // applies), so that a Paint handler can leave the rest alone.
  g.setClipRegion(event->region());
  if (!backdrop_.isNull()) g.drawPixmap(0, 0, backdrop_);
  GuardedCall([&] { HandlePaint(g); });
}

void Canvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const QPoint p = event->position().toPoint();
  claimed_ = GuardedCallOr(false, [&] { return HandleMouseDown(p.x(), p.y()); });
  // An unclaimed press stays unaccepted, so Qt offers it to the parent widget next.
  event->setAccepted(claimed_);
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
  if (!claimed_) return;
  const QPoint p = event->position().toPoint();
  GuardedCall([&] { HandleMouseDrag(p.x(), p.y()); });
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
  if (!claimed_ || event->button() != Qt::LeftButton) return;
  // Cleared before the handler runs, so MouseIsDown already answers false inside MouseUp.
  claimed_ = false;
  const QPoint p = event->position().toPoint();
  GuardedCall([&] { HandleMouseUp(p.x(), p.y()); });
}

void Canvas::enterEvent(QEnterEvent*) { GuardedCall([&] { HandleMouseEnter(); }); }
void Canvas::leaveEvent(QEvent*) { GuardedCall([&] { HandleMouseExit(); }); }

void Canvas::keyPressEvent(QKeyEvent* event) {
  const bool handled = GuardedCallOr(false, [&] { return HandleKeyDown(*event); });
  if (!handled) QWidget::keyPressEvent(event);
}

}  // namespace platform
