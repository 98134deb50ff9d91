#pragma once
// A window's menu bar as a view of the shared menu model: its menus and
// actions built from the model's items and kept in step with them; an action
// chosen goes to the model's dispatch.
class QMenuBar;

namespace platform {

class MenuModel;

// The property a menu bar's action carries: whether its item is a FieldCommand.
extern const char* const kFieldCommandProperty;

// Builds the QMenuBar contents of a window from the model and keeps it in step.
void AttachMenuBar(MenuModel& model, QMenuBar* bar);

}  // namespace platform
