#pragma once
// The program's one menu bar, shared by the main window and the editors.
#include "platform/MenuModel.h"

namespace MainMenu {

// Built the first time it is asked for; lives until the program ends.
platform::MenuModel& Menu();

}  // namespace MainMenu
