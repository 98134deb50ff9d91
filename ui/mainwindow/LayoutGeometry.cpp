/*
 * Translates between window coordinates and the parent-relative positions Qt stores, and edits a
 * list's comma-separated column widths. The getters add ParentOffset and the setters subtract it,
 * so a value read with Left can be handed back to SetLeft unchanged.
 */
#include "ui/mainwindow/LayoutGeometry.h"

#include <QStringList>
#include <algorithm>
#include <QWidget>

#include "platform/widgets/ListBox.h"

namespace layout {

namespace {

// Offset of the control's parent from the window's content area: controls
// of the header panel are its children, yet the layout speaks of window
// coordinates.
QPoint ParentOffset(const QWidget* c) {
  QPoint offset;
  const QWidget* p = c->parentWidget();
  // Stops at the widget directly below the window, the content area, whose own position is not
  // counted. A control at x 10 in a panel at x 30 of the content area has Left 40; SetLeft to 50
  // moves it to 20 within the panel.
  while (p && p->parentWidget() && !p->parentWidget()->isWindow()) {
    offset += p->pos();
    p = p->parentWidget();
  }
  return offset;
}

}  // namespace

int Left(const QWidget* c) { return c->x() + ParentOffset(c).x(); }
int Top(const QWidget* c) { return c->y() + ParentOffset(c).y(); }
int Width(const QWidget* c) { return c->width(); }
int Height(const QWidget* c) { return c->height(); }
int Right(const QWidget* c) { return Left(c) + c->width(); }
int Bottom(const QWidget* c) { return Top(c) + c->height(); }

void SetLeft(QWidget* c, int left) { c->move(left - ParentOffset(c).x(), c->y()); }
void SetTop(QWidget* c, int top) { c->move(c->x(), top - ParentOffset(c).y()); }
// Qt has no negative sizes: a width or height below zero becomes zero.
void SetWidth(QWidget* c, int width) { c->resize(std::max(0, width), c->height()); }
void SetHeight(QWidget* c, int height) { c->resize(c->width(), std::max(0, height)); }

void SetLeftIfChanged(QWidget* c, int left) {
  if (Left(c) != left) SetLeft(c, left);
}
void SetTopIfChanged(QWidget* c, int top) {
  if (Top(c) != top) SetTop(c, top);
}
void SetWidthIfChanged(QWidget* c, int width) {
  if (c->width() != width) SetWidth(c, width);
}
void SetHeightIfChanged(QWidget* c, int height) {
  if (c->height() != height) SetHeight(c, height);
}

QString ColumnWidthEntry(const QString& widths, int column) {
  const QStringList parts = widths.split(QLatin1Char(','));
  // Entry 1 of "40, 60,120" is "60".
  return column >= 0 && column < parts.size() ? parts[column].trimmed() : QString();
}

QString WithColumnWidthEntry(const QString& widths, int column, const QString& entry) {
  QStringList parts = widths.split(QLatin1Char(','));
  while (parts.size() <= column) parts << QStringLiteral("0");
  // The column must not be negative. Column 3 of "40,60" set to "80" gives "40,60,0,80".
  parts[column] = entry;
  return parts.join(QLatin1Char(','));
}

void SetColumnActualWidth(platform::ListBox* list, int column, int pixels) {
  // The whole text is written back with the other entries as they were; a negative width is stored
  // as 0.
  list->SetColumnWidths(WithColumnWidthEntry(list->ColumnWidths(), column, QString::number(std::max(0, pixels))));
}

}  // namespace layout
