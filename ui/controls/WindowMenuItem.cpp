/*
 * Keeps a table from entry address to window, filled by the constructor and emptied by Forget or a
 * module reset. The QPointer values turn null when a window is destroyed, so Action then does
 * nothing.
 */
#include "ui/controls/WindowMenuItem.h"

#include <QHash>
#include <QPointer>

#include "platform/ModuleState.h"

namespace {
QHash<const platform::MenuItem*, QPointer<QWidget>>& Bindings() {
  static QHash<const platform::MenuItem*, QPointer<QWidget>> bindings;
  return bindings;
}
// The Window menu starts empty (the menu is built afresh), so no entry is bound.
platform::ModuleReset reset("WindowMenuItem", [] { Bindings().clear(); });
}  // namespace

WindowMenuItem::WindowMenuItem(QWidget* window) : platform::MenuItem(QString::fromLatin1(ItemName), QString()) {
  Bindings().insert(this, window);
}

WindowMenuItem* WindowMenuItem::From(platform::MenuItem* item) {
  // The table lookup is what justifies the downcast below: an item that merely carries the name is
  // refused.
  if (!item || item->Name != QLatin1String(ItemName) || !Bindings().contains(item)) return nullptr;
  return static_cast<WindowMenuItem*>(item);
}

void WindowMenuItem::Forget(const platform::MenuItem* item) { Bindings().remove(item); }

QWidget* WindowMenuItem::mWnd() const { return Bindings().value(this).data(); }

bool WindowMenuItem::IsWindow(const QWidget* window) const { return window && mWnd() == window; }

bool WindowMenuItem::Action() {
  if (QWidget* w = mWnd()) {
    // show() alone would leave a minimized window minimized.
    if (w->isMinimized()) w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
  }
  return false;
}
