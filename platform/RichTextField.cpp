#include "platform/RichTextField.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/EventGuard.h"
#include "platform/Rtf.h"

namespace platform {

RichTextField::RichTextField(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(true);
  setUndoRedoEnabled(true);
  document()->setMaximumBlockCount(0);
}

void RichTextField::SetDefaultFont(const QString& family, int pointSize) {
  QFont f(family);
  f.setPointSize(pointSize);
  document()->setDefaultFont(f);
}

void RichTextField::Resize() { document()->setTextWidth(viewport()->width()); }

void RichTextField::SetRTF(const QString& rtf) { Rtf::ReadInto(rtf, *document()); }

QString RichTextField::GetRTF() const { return Rtf::Write(*document()); }

void RichTextField::RaiseOpen() {
  if (opened_) return;
  opened_ = true;
  if (Open) GuardedCall(Open);
}

void RichTextField::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (MouseDown && GuardedCallOr(false, [&] { return MouseDown(p.x(), p.y()); })) return;
  QTextEdit::mousePressEvent(event);
}

void RichTextField::focusInEvent(QFocusEvent* event) {
  QTextEdit::focusInEvent(event);
  if (GotFocus) GuardedCall(GotFocus);
}

void RichTextField::keyPressEvent(QKeyEvent* event) {
  if (KeyDown && GuardedCallOr(false, [&] { return KeyDown(*event); })) return;
  QTextEdit::keyPressEvent(event);
}

}  // namespace platform
