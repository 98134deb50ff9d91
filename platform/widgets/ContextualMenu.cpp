/*
 * Fills a menu through its Open handler, shows it and hands the picked item to Action. The showing
 * goes through Exec, where an installed chooser takes the user's place; the chooser is one static
 * function shared by all menus and dropped on module reset.
 */
#include "platform/widgets/ContextualMenu.h"

#include "platform/EventGuard.h"
#include "platform/ModuleState.h"

namespace platform {

namespace {

ContextualMenu::Chooser& InstalledChooser() {
  static ContextualMenu::Chooser chooser;
  return chooser;
}

// Menus pop up for the user again.
ModuleReset reset("platform.ContextualMenu", [] { InstalledChooser() = nullptr; });

}  // namespace

void ContextualMenu::Popup(const QPoint& globalPosition) {
  // Items from the last use go first, so the menu holds just what Open adds.
  menu_.clear();
  if (Open) GuardedCall(Open);
  if (menu_.isEmpty()) return;
  QAction* chosen = Exec(menu_, globalPosition);
  if (chosen && Action) GuardedCall([&] { Action(chosen); });
}

QAction* ContextualMenu::Exec(QMenu& menu, const QPoint& globalPosition) {
  if (const Chooser& chooser = InstalledChooser()) return chooser(menu);
  return menu.exec(globalPosition);
}

void ContextualMenu::SetChooser(Chooser chooser) { InstalledChooser() = std::move(chooser); }

QAction* ContextualMenu::FindItem(const QMenu& menu, const QStringList& captionPath) {
  const QMenu* level = &menu;
  for (qsizetype i = 0; i < captionPath.size(); ++i) {
    QAction* found = nullptr;
    for (QAction* action : level->actions())
      if (action->text() == captionPath.at(i)) {
        found = action;
        break;
      }
    if (!found) return nullptr;
    if (i + 1 == captionPath.size()) return found;
    // The path {"Sort", "Name"} finds "Sort" first, then "Name" in its submenu.
    level = found->menu();
    if (!level) return nullptr;
  }
  return nullptr;
}

}  // namespace platform
