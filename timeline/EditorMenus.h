#pragma once
// The menus of a timeline editor: the File captions it gives the shared menu
// bar and the menu states it writes while it is in front, as one table per
// editor, and the enabling that copies those states into the items.
#include <QString>
#include <initializer_list>
#include <vector>

class Main;
namespace platform {
class MenuModel;
}

namespace TimelineEditor {

struct MenuCaption {
  const char* item;
  QString caption;
};

// When a state is written.
enum class MenuGroup {
  Always,      // on every activation
  WhenLoaded,  // only once the wave picture is complete
  NotWritten,  // kept as the window that wrote it last left it; still copied
};

struct MenuState {
  const char* item;  // "" for a state that governs no item of the table
  bool Main::*state;
  MenuGroup group;
  bool value = false;
  bool followsNeedsSaving = false;  // written as the document's unsaved state
};

struct MenuTable {
  std::vector<MenuCaption> captions;
  std::vector<MenuState> states;
  // The preferences of the recent documents' prefix; empty for an
  // editor without documents of its own (the submenu keeps the playlists').
  QString recentPrefix;
  // The items whose command in the editor is the main window's own.
  std::vector<const char*> mainWindowCommands;
};

// The states of the items outside the File menu, from the Edit menu to the
// Hotkeys menu, which every editor writes alike: the Edit and Audio items
// (and Remove Instruments) on every activation, the rest as `later` says;
// the help site's item is never written. `saveConfiguration`: Lights > Save
// Configuration stays available (an editor that saves the configuration itself).
std::vector<MenuState> SharedMenuStates(MenuGroup later, bool saveConfiguration = false);
// The parts one after the other: an editor's File states, then the shared ones.
std::vector<MenuState> Joined(std::initializer_list<std::vector<MenuState>> parts);

// The File states of an editor with documents of its own, written on every
// activation: Save follows the document's unsaved state, the rest are on.
std::vector<MenuState> DocumentFileStates();

// Writes the captions into the model (the model is told it changed).
void SetCaptions(platform::MenuModel& menu, const MenuTable& table);

// Writes the states of the table: the Always group, and unless `loading` the
// WhenLoaded group and the recent-document states. True when the WhenLoaded
// group was written (the caller then rebuilds the recent submenu and asks
// for the enabling).
bool WriteMenuStates(Main& app, const MenuTable& table, bool needsSaving, bool loading);

// What the Edit items of an editor act on: the selected rows (and their
// markers) and the window's own clipboard of timed events.
struct EditFacts {
  bool rowsSelected = false;
  bool clipboardHolds = false;  // a copy or cut in this window kept at least one event
};

// Whether an Edit item does something now: Cut, Copy and Clear need a
// selection, Paste a clipboard with events. Any other item: false (the
// editor governs no other Edit item this way).
bool EditItemEnabled(const QString& item, EditFacts facts);
// The items of EditItemEnabled, in menu order.
const std::vector<const char*>& EditItems();

// Sets the Edit items' enabled states; true when any of them changed. The
// other windows have no command on them: while the editor is not in front
// they are enabled, as the menu bar made them (RestoreEditItems).
bool RestoreEditItems(platform::MenuModel& menu);
bool EnableEditItems(platform::MenuModel& menu, EditFacts facts);

// The editor's enabling: each item of the table follows its state, every
// item of the Open Recent submenu follows OpenRecentArrayMenuState (the
// items carry their file's number, so they are not looked up by position),
// and the Window menu follows WindowsMenuState.
void EnableMenuItems(platform::MenuModel& menu, const Main& app, const MenuTable& table);

}  // namespace TimelineEditor
