/*
 * Builds the menu tables of the editors and applies them in two stages: WriteMenuStates sets flags
 * in Main, then EnableMenuItems copies those flags into the items of the menu model. The flags are
 * shared through Main, so enabling without writing first shows whatever was written there last.
 * Cut, Copy, Paste and Clear take another path: EnableEditItems sets them straight from the
 * selection and clipboard facts, without a flag in Main.
 */
#include "timeline/EditorMenus.h"

#include "app/Main.h"
#include "platform/MenuModel.h"

namespace TimelineEditor {

namespace {

using G = MenuGroup;

// Makes an entry with a fixed value; one that follows the unsaved state has to be spelled out in
// full, as FileSave is.
MenuState S(const char* item, bool Main::*state, G group, bool value) { return {item, state, group, value, false}; }

}  // namespace

// Each entry ties an item name to a member of Main, so the table holds no live state and can serve
// before a Main is at hand. With `later` as Always, the entries that take it are written even
// while the picture is loading; with WhenLoaded they wait for it.
std::vector<MenuState> SharedMenuStates(MenuGroup later, bool saveConfiguration) {
  return {
      S("EditMenu", &Main::EditMenuMenuState, G::Always, true),
      S("EditPreferences", &Main::EditPreferencesMenuState, G::Always, true),
      S("", &Main::PreferencesMenuState, G::Always, true),
      S("AudioMenu", &Main::AudioMenuMenuState, G::Always, true),
      S("AudioAddToPlaylist", &Main::AddToPlaylistMenuState, G::Always, false),
      S("AudioRemoveFromPlaylist", &Main::RemoveFromPlaylistMenuState, G::Always, false),
      S("MIDIRemoveInstruments", &Main::SupressMidiTracksMenuState, G::Always, true),
      S("LyricsMenu", &Main::LyricsMenuMenuState, later, true),
      S("LyricsEditLyrics", &Main::EditLyricsMenuState, later, false),
      S("FullScreenMenu", &Main::FullScreenMenuState, later, false),
      S("LightsMenu", &Main::LightsMenuMenuState, later, true),
      S("LightsAddLightshow", &Main::AddLightshowMenuState, later, false),
      S("LightsDeleteLightshow", &Main::DeleteLightshowMenuState, later, false),
      S("LightsBuildLightshow", &Main::BuildLightshowMenuState, later, false),
      S("LightsNewDeviceFile", &Main::NewDeviceFileMenuState, later, true),
      S("LightsOpenDeviceFile", &Main::OpenDeviceFileMenuState, later, true),
      S("LightsOpenConfig", &Main::OpenConfigurationMenuState, later, true),
      S("LightsSaveConfig", &Main::SaveConfigurationMenuState, later, saveConfiguration),
      S("HelpMenu", &Main::HelpMenuMenuState, later, true),
      S("AppHelp", &Main::QuorvaneHelpMenuState, later, true),
      S("HelpMirrodel", &Main::HelpMirrodelMenuState, G::NotWritten, false),
      S("HelpLookForUpdates", &Main::UpdateCheckMenuState, later, true),
      S("AppleAbout", &Main::AppleAboutMenuState, later, true),
      S("MIDIMenu", &Main::MIDIMenuState, later, true),
      S("MIDIAddMIDIEvents", &Main::AddMIDIEventsMenuState, later, false),
      S("MIDIDeleteMIDIEvents", &Main::DeleteMIDIEventsMenuState, later, false),
      S("MIDIBuildMIDIEvents", &Main::BuildMIDIEventsMenuState, later, false),
      S("MIDISendAllNotesOff", &Main::SendAllNotesOffMenuState, later, true),
      S("MIDIResetMIDIDevices", &Main::ResetMIDIDevicesMenuState, later, true),
      S("MIDILaunchMIDIControlPanel", &Main::LaunchMIDIControlPanelMenuState, later, true),
      S("HotkeysMenu", &Main::HotkeyMenuState, later, true),
      S("HotkeysAddHotKeyEvents", &Main::AddHotkeysMenuState, later, false),
      S("HotkeysDeleteHotkeyEvents", &Main::DeleteHotkeysMenuState, later, false),
      S("HotkeysBuildHotkeyEvents", &Main::BuildHotkeysMenuState, later, false),
  };
}

// Order and duplicates are kept. If two parts name the same state in the same group, the later
// part is written last and wins.
std::vector<MenuState> Joined(std::initializer_list<std::vector<MenuState>> parts) {
  std::vector<MenuState> all;
  for (const std::vector<MenuState>& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<MenuState> DocumentFileStates() {
  return {
      S("FileMenu", &Main::FileMenuMenuState, G::Always, true),
      {"FileSave", &Main::FileSaveMenuState, G::Always, false, true},
      S("FileSavePlaylistAs\u2026", &Main::FileSavePlaylistAsMenuState, G::Always, true),
      S("FileNewPlaylist", &Main::NewMenuState, G::Always, true),
      S("FileOpenRecentPlaylist", &Main::OpenRecentMenuState, G::Always, true),
      S("FileOpen", &Main::OpenPlaylistMenuState, G::Always, true),
      S("FileQuit", &Main::QuitMenuState, G::Always, true),
  };
}

// The model is told once, after the last caption, and an item it does not have is passed over.
void SetCaptions(platform::MenuModel& menu, const MenuTable& table) {
  for (const MenuCaption& c : table.captions)
    if (platform::MenuItem* item = menu.Find(QString::fromUtf8(c.item))) item->Caption = c.caption;
  menu.Changed();
}

// The Always group is written before the loading test, so those flags are current even when the
// result is false. For an entry that follows the unsaved state, `needsSaving` replaces its value:
// FileSave, listed as false, becomes true for a changed document.
bool WriteMenuStates(Main& app, const MenuTable& table, bool needsSaving, bool loading) {
  for (const MenuState& s : table.states)
    if (s.group == MenuGroup::Always) app.*s.state = s.followsNeedsSaving ? needsSaving : s.value;
  if (loading) return false;
  for (const MenuState& s : table.states)
    if (s.group == MenuGroup::WhenLoaded) app.*s.state = s.followsNeedsSaving ? needsSaving : s.value;
  // An editor without recent documents of its own leaves them as its table says.
  if (!table.recentPrefix.isEmpty()) {
    // Set after the table's own states, so these two override any entry for the same flags.
    app.OpenRecentMenuState = true;
    app.OpenRecentArrayMenuState = true;
  }
  return true;
}

void EnableMenuItems(platform::MenuModel& menu, const Main& app, const MenuTable& table) {
  // An empty name is skipped here although its flag was written: PreferencesMenuState changes in
  // Main without an item being looked up. Names are read as UTF-8 because one of them holds an
  // ellipsis character. NotWritten entries are copied too, from the flag and not from the table's
  // value.
  for (const MenuState& s : table.states)
    if (*s.item) menu.SetEnabled(QString::fromUtf8(s.item), app.*s.state);
  if (platform::MenuItem* recent = menu.Find(QStringLiteral("FileOpenRecentPlaylist")))
    for (int i = 0; i < recent->Count(); ++i) menu.SetEnabled(recent->Item(i), app.OpenRecentArrayMenuState);
  menu.SetEnabled(QStringLiteral("WindowMenu"), app.WindowsMenuState);
}

const std::vector<const char*>& EditItems() {
  static const std::vector<const char*> items = {"EditCut", "EditCopy", "EditPaste", "EditClear"};
  return items;
}

// With rows selected and an empty clipboard, Cut, Copy and Clear are on and Paste is off.
bool EditItemEnabled(const QString& item, EditFacts facts) {
  if (item == QLatin1String("EditCut") || item == QLatin1String("EditCopy") || item == QLatin1String("EditClear"))
    return facts.rowsSelected;
  if (item == QLatin1String("EditPaste")) return facts.clipboardHolds;
  return false;
}

bool EnableEditItems(platform::MenuModel& menu, EditFacts facts) {
  bool changed = false;
  for (const char* name : EditItems()) {
    platform::MenuItem* item = menu.Find(QString::fromUtf8(name));
    if (!item) continue;
    const bool enabled = EditItemEnabled(QString::fromUtf8(name), facts);
    // Compared before SetEnabled, since afterwards the old state would be gone. The running
    // `changed` keeps an earlier difference when later items match.
    changed = changed || item->Enabled != enabled;
    menu.SetEnabled(item, enabled);
  }
  return changed;
}

// Both facts true turn on all four Edit items, whatever is selected.
bool RestoreEditItems(platform::MenuModel& menu) { return EnableEditItems(menu, {true, true}); }

}  // namespace TimelineEditor
