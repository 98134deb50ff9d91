#pragma once
// The enabling pass of the menu bar: the application's update copies the
// menu states of Main into the items, then the window in front runs its own.
namespace platform {
class Window;
}

namespace MenuEnabling {

// Runs Main::Event_EnableMenuItems, then `front`'s Event_EnableMenuItems
// (when there is a front window), so the window in front has the last word.
void EnableMenuItems(platform::Window* front);

// The program window that has the focus, or nullptr (no window of ours in
// front, or a dialog).
platform::Window* FrontWindow();

// Whether the key (a Qt key code) is held down at this moment, as far as the
// program has seen its presses and releases. Starts watching on first use.
bool KeyIsDown(int qtKey);
void WatchKeys();

}  // namespace MenuEnabling
