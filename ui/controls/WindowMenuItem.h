#pragma once
// An entry of the Window menu: bound to one window, it brings that window to
// the front when chosen.
#include <QWidget>

#include "platform/MenuModel.h"

class WindowMenuItem : public platform::MenuItem {
 public:
  // The name every entry of the Window menu carries; the command of that
  // name, given the entry's index, reaches the entry's Action.
  static constexpr const char* ItemName = "WindowMenuItem";

  // Binds the entry to `window`; the creator sets the caption.
  explicit WindowMenuItem(QWidget* window);

  // The entry `item` is, or nullptr when it is no Window menu entry.
  static WindowMenuItem* From(platform::MenuItem* item);
  // Drops the binding of an entry that is being removed from its menu.
  static void Forget(const platform::MenuItem* item);

  // True exactly when `window` is the window this entry is bound to.
  bool IsWindow(const QWidget* window) const;

  // Shows the window and brings it to the front; the command counts as not handled.
  bool Action();

 private:
  // Menus delete their items through the base class, which has no virtual
  // destructor, so an entry adds no members of its own: the window it is
  // bound to is kept in a table beside it.
  QWidget* mWnd() const;
};
