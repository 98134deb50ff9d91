/*
 * Reduces a key press to one integer, trying the table of special keys before the typed text, so
 * that those keys give fixed codes whatever text they carry.
 */
#include "platform/Keys.h"

#include <QKeyEvent>

namespace platform::Keys {

int KeyCode(int qtKey, const QString& text) {
  switch (qtKey) {
    case Qt::Key_Home: return Home;
    case Qt::Key_Enter: return Enter;
    case Qt::Key_End: return End;
    case Qt::Key_Backspace: return Backspace;
    case Qt::Key_Tab: return Tab;
    case Qt::Key_PageUp: return PageUp;
    case Qt::Key_PageDown: return PageDown;
    case Qt::Key_Return: return Return;
    case Qt::Key_Escape: return Escape;
    case Qt::Key_Left: return Left;
    case Qt::Key_Right: return Right;
    case Qt::Key_Up: return Up;
    case Qt::Key_Down: return Down;
    case Qt::Key_Space: return Space;
    case Qt::Key_Delete: return Delete;
    default: break;
  }
  // Just the first UTF-16 unit counts: "a" gives 97 and "A" gives 65.
  if (!text.isEmpty()) return text.at(0).unicode();
  return 0;
}

int KeyCode(const QKeyEvent& event) { return KeyCode(event.key(), event.text()); }

}  // namespace platform::Keys
