#pragma once
// The five hotkey sequence files last saved or opened in the hotkey events
// editor: kept in the preferences "RecentHotkeyEvent1" (the most recent) to
// "RecentHotkeyEvent5" (the keys say Event, the files are sequences), and
// offered under "Open &Recent Hotkey Sequence" in the shared File menu while
// the editor is in front. The same rules as the recent playlists.
#include <QString>

#include "platform/FolderItem.h"

namespace RecentHotkeySequences {

// "RecentHotkeyEvent1" ... "RecentHotkeyEvent5".
QString SlotKey(int slot);

// Makes `file` the most recent sequence, writes the preferences file and
// rebuilds the submenu.
void TidyRecentHotkey(const platform::FolderItem& file);
// Fills the File menu's Open Recent submenu with the sequences (an item per
// filled slot, keeping its slot's Ctrl+digit and index) and enables the Open
// Recent item exactly when there is one; then the menus are brought up to date.
void BuildRecentMenu();
// The file of entry `index` (0-4); none for an empty slot, a folder, a file
// that is gone and any other index.
platform::FolderItem GetRecentOpenFolderItem(int index);

}  // namespace RecentHotkeySequences
