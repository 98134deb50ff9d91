#pragma once
// What the menus need of a window: its own handlers of menu commands and its
// own enabling pass. The program's windows (platform::Window) are menu
// targets; the menu model and the enabling pass see only this, so that they
// build without the window classes.
#include <QString>

namespace platform {

class MenuTarget {
 public:
  virtual ~MenuTarget() = default;

  // Runs the handler registered under that name; false when there is none or
  // it passed the command on.
  virtual bool HandleMenuCommand(const QString& itemName, int index) = 0;
  // Whether a handler is registered under that name (it may still pass the
  // command on when it runs).
  virtual bool HasMenuHandler(const QString& itemName) const = 0;
  // The target's own menu update, run by the enabling pass while it is in
  // front (after the application's update).
  virtual void Event_EnableMenuItems() = 0;
};

// The menu target in front (the program window that has the focus), or
// nullptr: no window of ours in front, or a dialog. The window classes
// install how it is found when the first window is made; before that no
// window of ours can be in front.
MenuTarget* FrontMenuTarget();
using FrontMenuTargetFinder = MenuTarget* (*)();
// Returns the finder it replaces.
FrontMenuTargetFinder SetFrontMenuTargetFinder(FrontMenuTargetFinder finder);

}  // namespace platform
