#pragma once
// The program's one menu bar, shared by the main window and the editors.
#include <QKeySequence>
#include <QString>

#include "platform/MenuModel.h"

namespace MainMenu {

// Built the first time it is asked for, with every menu and item in order;
// lives until the program ends. Its enabling pass copies the application's
// menu states into the items, then lets the front window do its own.
platform::MenuModel& Menu();

// Appends the nine menus and their items, in order, to an empty model.
void BuildMenuBar(platform::MenuModel& model);

// The key sequence of a shortcut written as modifiers and a key joined by
// "+": "Cmd" is Ctrl, "Option" is Alt, "Shift" is Shift; the key is one
// character or "Right" / "Left" ("Cmd+Shift+S", "Cmd+Option+1", "Cmd+Right").
// An empty text gives no shortcut.
QKeySequence Shortcut(const QString& text);

}  // namespace MainMenu
