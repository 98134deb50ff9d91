#pragma once
// The enabling pass of the menu bar: the application's update copies the
// menu states of Main into the items, then the window in front runs its own.
#include <vector>

class Main;
namespace platform {
class MenuTarget;
}

namespace MenuEnabling {

// The enabling pass: every item as its AutoEnable flag says, then
// Main::Event_EnableMenuItems, then (when there is a front window) `front`'s
// Event_EnableMenuItems, so the window in front has the last word, and every
// command `front` does not handle disabled. The menu bars show the outcome
// at once.
void EnableMenuItems(platform::MenuTarget* front);

// A menu item and the menu state of Main it follows.
struct ItemState {
  const char* item;
  bool Main::*state;
};
// Every menu title and command that follows one menu state, as the windows
// of the program copy them.
const std::vector<ItemState>& ItemStates();
// Sets each of them from its state; the recent-playlist entries follow
// OpenRecentArrayMenuState. Other items keep their enabled state.
void CopyMenuStates(const Main& app);

// The program window that has the focus, or nullptr (no window of ours in
// front, or a dialog).
platform::MenuTarget* FrontWindow();

// Whether the key (a Qt key code) is held down at this moment, as far as the
// program has seen its presses and releases. Starts watching on first use.
bool KeyIsDown(int qtKey);
void WatchKeys();

}  // namespace MenuEnabling
