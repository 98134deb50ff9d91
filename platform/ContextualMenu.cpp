/*
 * Runs one pop-up from filling to choice, blocking in exec; a menu left empty is never shown.
 */
#include "platform/ContextualMenu.h"

#include "platform/EventGuard.h"

namespace platform {

void ContextualMenu::Popup(const QPoint& globalPosition) {
  menu_.clear();
  if (Open) GuardedCall(Open);
  if (menu_.isEmpty()) return;
  QAction* chosen = menu_.exec(globalPosition);
  if (chosen && Action) GuardedCall([&] { Action(chosen); });
}

}  // namespace platform
