#pragma once
// The five most recent playlists: kept in the preferences "RecentFile1"
// (the most recent) to "RecentFile5", and offered in the File menu's
// submenu "FileOpenRecentPlaylist" (Main::TidyRecentList and
// Main::BuildOpenRecentMenu are defined with them).
#include "platform/MenuModel.h"

// An item of an Open Recent submenu. All items share the name
// "OpenRecentMenu"; the handler of that name is told the item's Index.
// The editors fill the same submenu with items of this class.
class OpenRecentMenu : public platform::MenuItem {
 public:
  OpenRecentMenu();
};

namespace RecentList {

// The preference key of slot 1 to 5: "RecentFile1" ... "RecentFile5".
QString SlotKey(int slot);
constexpr int SlotCount = 5;

}  // namespace RecentList
