#pragma once
// The keyboard focus drawn on the controls of the program's windows
// (platform::Window): a ring around the control that has it, after Tab,
// Shift+Tab or a shortcut moved it there, so that a user stepping through
// the controls with the keyboard sees where the keys go. A click that moves
// the focus takes the ring away, as the mouse shows where it is itself.
// Controls the style draws a focus of their own on (text fields, buttons,
// menus, sliders, tabs) get none.
class QWidget;

namespace platform::FocusRing {

// The application-wide watch; installed with the first window. Called again
// it does nothing.
void Install();

// The control the ring is drawn on just now; nullptr when none.
QWidget* Ringed();

}  // namespace platform::FocusRing
