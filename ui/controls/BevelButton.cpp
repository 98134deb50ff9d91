#include "ui/controls/BevelButton.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "platform/widgets/ContextualMenu.h"

namespace {
constexpr int kArrowWidth = 7;
}

BevelButton::BevelButton(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  QFont f(QStringLiteral("Monaco"));
  f.setPixelSize(10);
  setFont(f);
}

void BevelButton::SetCaption(const QString& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  update();
}

void BevelButton::SetCaptionLeft(bool left) {
  captionLeft_ = left;
  update();
}

void BevelButton::SetIcon(const QPixmap& icon) {
  icon_ = icon;
  update();
}

void BevelButton::DeleteAllRows() {
  rows_.clear();
  menuValue_ = -1;
  update();
}

void BevelButton::AddRow(const QString& text) {
  rows_.append(text);
  update();
}

QString BevelButton::List(int row) const { return row >= 0 && row < rows_.size() ? rows_[row] : QString(); }

void BevelButton::SetMenuValue(int row) {
  menuValue_ = row >= 0 && row < rows_.size() ? row : -1;
}

void BevelButton::PopUpMenu() {
  if (rows_.isEmpty()) return;
  QMenu menu;
  for (int r = 0; r < rows_.size(); ++r) {
    QAction* a = menu.addAction(rows_[r]);
    a->setData(r);
    a->setCheckable(true);
    a->setChecked(r == menuValue_);
  }
  QAction* chosen = platform::ContextualMenu::Exec(menu, mapToGlobal(QPoint(0, height())));
  if (!chosen) return;
  menuValue_ = chosen->data().toInt();
  update();
  if (Action) Action();
}

void BevelButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) return;
  const QPoint at = event->position().toPoint();
  if (MouseDown && MouseDown(at.x(), at.y())) return;
  pressed_ = true;
  repaint();
  PopUpMenu();
  pressed_ = false;
  update();
}

void BevelButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) update();
  QWidget::changeEvent(event);
}

void BevelButton::paintEvent(QPaintEvent*) {
  QPainter g(this);
  const QRect r = rect();
  const bool on = isEnabled();
  // Light faces on the dark window: the captions stay readable on a dim stage.
  QLinearGradient face(0, 0, 0, r.height());
  face.setColorAt(0, pressed_ ? QColor(0x9A, 0xA4, 0xAE) : QColor(0xF2, 0xF4, 0xF6));
  face.setColorAt(1, pressed_ ? QColor(0x80, 0x8A, 0x94) : QColor(0xC8, 0xCE, 0xD4));
  g.fillRect(r, face);
  g.setPen(QColor(0x30, 0x38, 0x40));
  g.drawRect(r.adjusted(0, 0, -1, -1));
  int right = r.width() - 2;
  if (!rows_.isEmpty()) {
    // The menu arrow at the right side.
    const int cx = r.width() - 1 - kArrowWidth / 2 - 1;
    const int cy = r.height() / 2;
    QPolygon arrow;
    arrow << QPoint(cx - 2, cy - 1) << QPoint(cx + 2, cy - 1) << QPoint(cx, cy + 2);
    g.setBrush(on ? QColor(0x20, 0x20, 0x20) : QColor(0x90, 0x90, 0x90));
    g.setPen(Qt::NoPen);
    g.drawPolygon(arrow);
    right -= kArrowWidth;
  }
  if (!icon_.isNull()) {
    const QSize s = icon_.size().boundedTo(QSize(r.width() - 2, r.height() - 2));
    const QRect iconRect(QPoint((r.width() - s.width()) / 2, (r.height() - s.height()) / 2), s);
    if (!on) g.setOpacity(0.4);
    g.drawPixmap(iconRect, icon_);
    g.setOpacity(1);
  }
  if (!caption_.isEmpty()) {
    g.setPen(on ? QColor(0, 0, 0) : QColor(0x80, 0x80, 0x80));
    g.setFont(font());
    const QRect text(2, 0, std::max(1, right - 1), r.height());
    g.drawText(text, Qt::AlignVCenter | (captionLeft_ ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::TextSingleLine,
               caption_);
  }
}
