/*
 * Wraps QTextEdit for styled lyrics: RTF goes in and out through the Rtf functions, default styles
 * are set on the document or palette, and optional callbacks see mouse, focus and key events.
 */
#include "platform/RichTextField.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "platform/EventGuard.h"
#include "platform/Rtf.h"

namespace platform {

RichTextField::RichTextField(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(true);
  setUndoRedoEnabled(true);
  // Zero means no limit on the number of paragraphs.
  document()->setMaximumBlockCount(0);
}

void RichTextField::SetDefaultFont(const QString& family, int pointSize) {
  QFont f(family);
  // Without a valid size the new font keeps its own default size, not the document's previous one.
  if (pointSize > 0) f.setPointSize(pointSize);
  document()->setDefaultFont(f);
}

void RichTextField::Resize() { document()->setTextWidth(viewport()->width()); }

void RichTextField::SetRTF(const QString& rtf) {
  Rtf::ReadInto(rtf, *document());
  // Reading leaves the cursor at the end and the view would follow it: a
  // lyric taller than its field must show its first lines.
  setTextCursor(QTextCursor(document()));
}

QString RichTextField::GetRTF() const { return Rtf::Write(*document()); }

void RichTextField::DeleteAll() { document()->clear(); }

void RichTextField::SetCenterAlignment() {
  QTextOption option = document()->defaultTextOption();
  option.setAlignment(Qt::AlignHCenter);
  // Applies only to paragraphs that set no alignment themselves.
  document()->setDefaultTextOption(option);
}

void RichTextField::SetDefaultTextColor(const QColor& color) {
  QPalette pal = palette();
  pal.setColor(QPalette::Text, color);
  setPalette(pal);
}

void RichTextField::SetDefaultFontSize(int pointSize) {
  QFont f = document()->defaultFont();
  // A size of 0 or less is no size: keep the one there is.
  if (pointSize > 0) f.setPointSize(pointSize);
  document()->setDefaultFont(f);
}

void RichTextField::SetPageBackgroundColor(const QColor& color) {
  QPalette pal = palette();
  pal.setColor(QPalette::Base, color);
  // Base colours the viewport, while Window, with the automatic fill, colours the margins around
  // it.
  pal.setColor(QPalette::Window, color);
  setPalette(pal);
  setAutoFillBackground(true);
}

void RichTextField::SetViewMargins(double inches) {
  // At 96 dots per inch, 0.25 inch gives 24 pixels; a negative margin becomes 0.
  const int px = qMax(0, qRound(inches * logicalDpiX()));
  setViewportMargins(px, px, px, px);
}

void RichTextField::RaiseOpen() {
  if (opened_) return;
  // Set before the call, so a handler that calls RaiseOpen again does not run twice.
  opened_ = true;
  if (Open) GuardedCall(Open);
}

void RichTextField::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // A handler that returns true consumes the press; otherwise the editor handles it as usual.
  if (MouseDown && GuardedCallOr(false, [&] { return MouseDown(p.x(), p.y()); })) return;
  QTextEdit::mousePressEvent(event);
}

void RichTextField::focusInEvent(QFocusEvent* event) {
  // The base runs first, so the handler finds the editor's own focus handling done.
  QTextEdit::focusInEvent(event);
  if (GotFocus) GuardedCall(GotFocus);
}

void RichTextField::keyPressEvent(QKeyEvent* event) {
  if (KeyDown && GuardedCallOr(false, [&] { return KeyDown(*event); })) return;
  QTextEdit::keyPressEvent(event);
}

}  // namespace platform
