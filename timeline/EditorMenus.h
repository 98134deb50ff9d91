#pragma once
// The menus of a timeline editor: the File captions it gives the shared menu
// bar and the menu states it writes while it is in front, as one table per
// editor, and the enabling that copies those states into the items.
#include <QString>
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
  QString recentPrefix;  // the preferences of the recent documents, "RecentMIDIEvent"
  // The items whose command in the editor is the main window's own.
  std::vector<const char*> mainWindowCommands;
};

// The MIDI events editor's table.
const MenuTable& MIDIEventEditorMenus();

// Writes the captions into the model (the model is told it changed).
void SetCaptions(platform::MenuModel& menu, const MenuTable& table);

// Writes the states of the table: the Always group, and unless `loading` the
// WhenLoaded group and the recent-document states. True when the WhenLoaded
// group was written (the caller then rebuilds the recent submenu and asks
// for the enabling).
bool WriteMenuStates(Main& app, const MenuTable& table, bool needsSaving, bool loading);

// The editor's enabling: each item of the table follows its state, every
// item of the Open Recent submenu follows OpenRecentArrayMenuState (the
// items carry their file's number, so they are not looked up by position),
// and the Window menu follows WindowsMenuState.
void EnableMenuItems(platform::MenuModel& menu, const Main& app, const MenuTable& table);

}  // namespace TimelineEditor
