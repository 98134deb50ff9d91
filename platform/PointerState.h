#pragma once
// Where the mouse pointer is and whether a mouse button is held, at this
// moment, as the program has seen it. A press grabs the mouse for the widget
// under it, so the moves and the release of a drag reach the program even
// outside its windows; a watcher on the application keeps the last global
// position and the buttons of those events. Tests script both instead.
#include <QPoint>
#include <Qt>

namespace platform::Pointer {

// Starts watching the mouse events on first use (idempotent).
void Watch();

// The pointer in global (screen) coordinates.
QPoint GlobalPosition();
// Whether any of the buttons `which` is held down.
bool ButtonDown(Qt::MouseButtons which = Qt::AllButtons);

// Tests: the pointer stands at `global` with the button held or not until
// the next call; Unscript (and the test start-up) goes back to the watcher.
void Script(const QPoint& global, bool buttonDown);
void Unscript();

}  // namespace platform::Pointer
