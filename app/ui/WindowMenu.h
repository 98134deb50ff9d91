#pragma once
// The program's Window menu, apart from the rest of the window routines so
// that a window of any subsystem can be listed without reaching the main
// window's timers or the quit.
class QWidget;

namespace GlobalMethods {

// Appends an entry bound to `window`, captioned with its title of this moment.
void AddToWindowMenu(QWidget* window);
// Removes the first entry bound to `window`; nothing when there is none.
void RemoveFromWindowMenu(QWidget* window);

}  // namespace GlobalMethods
