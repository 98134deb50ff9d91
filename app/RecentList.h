#pragma once
// The five most recent playlists: kept in the preferences "RecentFile1"
// (the most recent) to "RecentFile5", and offered in the File menu's
// submenu "FileOpenRecentPlaylist" (Main::TidyRecentList and
// Main::BuildOpenRecentMenu are defined with them).
#include <QStringList>
#include <array>

#include "platform/FileErrors.h"
#include "platform/FolderItem.h"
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

// The same five-slot list kept under other keys (`prefix` + "1" to "5"), so
// that the editors' recent lists follow the playlists' rules.
QString SlotKey(const QString& prefix, int slot);
// The file of slot 1-5; none when the slot is unset, names a folder or a file
// that is gone, and for any other slot number.
platform::FolderItem SlotFile(const QString& prefix, int slot);
// Makes `file` the most recent entry: older entries of the same file (the
// same canonical path: links and "." or ".." resolved, letter case counting,
// as the file system tells names apart by it) and entries whose files are gone drop out, the rest move
// down without gaps, a sixth falls off. Writes the preferences file and
// says how that went (the window layer tells a failure).
platform::SaveOutcome Tidy(const QString& prefix, const platform::FolderItem& file);
// Empties `submenu` and appends one OpenRecentMenu item per filled slot; the
// item keeps its slot's Ctrl+digit and index (slot - 1) even when earlier
// slots are empty. True when the submenu has items.
bool Fill(platform::MenuItem& submenu, const QString& prefix);

// The slots as found once: their preference texts and the files they named
// then (SlotFile). Filling from it looks at no disk.
struct Slots {
  QStringList texts;
  std::array<platform::FolderItem, SlotCount> files;
};
Slots Found(const QString& prefix);
bool Fill(platform::MenuItem& submenu, const Slots& found);
// Whether the slots' preferences still read as when `found` was made.
bool Unchanged(const Slots& found, const QString& prefix);

}  // namespace RecentList
