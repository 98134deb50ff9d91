#include "timeline/EditorMenus.h"

#include "app/Main.h"
#include "platform/MenuModel.h"

namespace TimelineEditor {

namespace {

using G = MenuGroup;

MenuState S(const char* item, bool Main::*state, G group, bool value) { return {item, state, group, value, false}; }

}  // namespace

const MenuTable& MIDIEventEditorMenus() {
  static const MenuTable table = {
      {
          {"FileSave", QStringLiteral("&Save MIDI Sequence")},
          {"FileOpen", QStringLiteral("&Open MIDI Sequence")},
          {"FileNewPlaylist", QStringLiteral("&New MIDI Sequence")},
          {"FileSavePlaylistAs\u2026", QStringLiteral("Save MIDI Sequence &As\u2026")},
          {"FileOpenRecentPlaylist", QStringLiteral("Open &Recent MIDI Sequence")},
          {"FileQuit", QStringLiteral("E&xit MIDI Events Editor")},
      },
      {
          S("FileMenu", &Main::FileMenuMenuState, G::Always, true),
          {"FileSave", &Main::FileSaveMenuState, G::Always, false, true},
          S("FileSavePlaylistAs\u2026", &Main::FileSavePlaylistAsMenuState, G::Always, true),
          S("FileNewPlaylist", &Main::NewMenuState, G::Always, true),
          S("FileOpenRecentPlaylist", &Main::OpenRecentMenuState, G::Always, true),
          S("FileOpen", &Main::OpenPlaylistMenuState, G::Always, true),
          S("FileQuit", &Main::QuitMenuState, G::Always, true),
          S("EditMenu", &Main::EditMenuMenuState, G::Always, true),
          S("EditPreferences", &Main::EditPreferencesMenuState, G::Always, true),
          S("", &Main::PreferencesMenuState, G::Always, true),
          S("AudioMenu", &Main::AudioMenuMenuState, G::Always, true),
          S("AudioAddToPlaylist", &Main::AddToPlaylistMenuState, G::Always, false),
          S("AudioRemoveFromPlaylist", &Main::RemoveFromPlaylistMenuState, G::Always, false),
          S("MIDIRemoveInstruments", &Main::SupressMidiTracksMenuState, G::Always, true),
          S("LyricsMenu", &Main::LyricsMenuMenuState, G::WhenLoaded, true),
          S("LyricsEditLyrics", &Main::EditLyricsMenuState, G::WhenLoaded, false),
          S("FullScreenMenu", &Main::FullScreenMenuState, G::WhenLoaded, false),
          S("LightsMenu", &Main::LightsMenuMenuState, G::WhenLoaded, true),
          S("LightsAddLightshow", &Main::AddLightshowMenuState, G::WhenLoaded, false),
          S("LightsDeleteLightshow", &Main::DeleteLightshowMenuState, G::WhenLoaded, false),
          S("LightsBuildLightshow", &Main::BuildLightshowMenuState, G::WhenLoaded, false),
          S("LightsNewDeviceFile", &Main::NewDeviceFileMenuState, G::WhenLoaded, true),
          S("LightsOpenDeviceFile", &Main::OpenDeviceFileMenuState, G::WhenLoaded, true),
          S("LightsOpenConfig", &Main::OpenConfigurationMenuState, G::WhenLoaded, true),
          S("LightsSaveConfig", &Main::SaveConfigurationMenuState, G::WhenLoaded, false),
          S("HelpMenu", &Main::HelpMenuMenuState, G::WhenLoaded, true),
          S("AppHelp", &Main::QuorvaneHelpMenuState, G::WhenLoaded, true),
          S("HelpMirrodel", &Main::HelpMirrodelMenuState, G::NotWritten, false),
          S("HelpLookForUpdates", &Main::UpdateCheckMenuState, G::WhenLoaded, true),
          S("AppleAbout", &Main::AppleAboutMenuState, G::WhenLoaded, true),
          S("MIDIMenu", &Main::MIDIMenuState, G::WhenLoaded, true),
          S("MIDIAddMIDIEvents", &Main::AddMIDIEventsMenuState, G::WhenLoaded, false),
          S("MIDIDeleteMIDIEvents", &Main::DeleteMIDIEventsMenuState, G::WhenLoaded, false),
          S("MIDIBuildMIDIEvents", &Main::BuildMIDIEventsMenuState, G::WhenLoaded, false),
          S("MIDISendAllNotesOff", &Main::SendAllNotesOffMenuState, G::WhenLoaded, true),
          S("MIDIResetMIDIDevices", &Main::ResetMIDIDevicesMenuState, G::WhenLoaded, true),
          S("MIDILaunchMIDIControlPanel", &Main::LaunchMIDIControlPanelMenuState, G::WhenLoaded, true),
          S("HotkeysMenu", &Main::HotkeyMenuState, G::WhenLoaded, true),
          S("HotkeysAddHotKeyEvents", &Main::AddHotkeysMenuState, G::WhenLoaded, false),
          S("HotkeysDeleteHotkeyEvents", &Main::DeleteHotkeysMenuState, G::WhenLoaded, false),
          S("HotkeysBuildHotkeyEvents", &Main::BuildHotkeysMenuState, G::WhenLoaded, false),
      },
      QStringLiteral("RecentMIDIEvent"),
      {"EditPreferences", "MIDIResetMIDIDevices", "MIDILaunchMIDIControlPanel", "LightsOpenConfig",
       "LightsSaveConfig", "AppHelp", "HelpMirrodel", "HelpLookForUpdates", "AppleAbout"},
  };
  return table;
}

const MenuTable& LightShowEditorMenus() {
  static const MenuTable table = {
      {
          {"FileSave", QStringLiteral("&Save Lightshow")},
          {"FileOpen", QStringLiteral("&Open Lightshow")},
          {"FileNewPlaylist", QStringLiteral("&New Light Show")},
          {"FileSavePlaylistAs\u2026", QStringLiteral("Save Light Show &As\u2026")},
          {"FileOpenRecentPlaylist", QStringLiteral("Open &Recent Lightshow")},
          {"FileQuit", QStringLiteral("E&xit Lightshow Editor")},
      },
      {
          S("FileMenu", &Main::FileMenuMenuState, G::Always, true),
          {"FileSave", &Main::FileSaveMenuState, G::Always, false, true},
          S("FileSavePlaylistAs\u2026", &Main::FileSavePlaylistAsMenuState, G::Always, true),
          S("FileNewPlaylist", &Main::NewMenuState, G::Always, true),
          S("FileOpenRecentPlaylist", &Main::OpenRecentMenuState, G::Always, true),
          S("FileOpen", &Main::OpenPlaylistMenuState, G::Always, true),
          S("FileQuit", &Main::QuitMenuState, G::Always, true),
          S("EditMenu", &Main::EditMenuMenuState, G::Always, true),
          S("EditPreferences", &Main::EditPreferencesMenuState, G::Always, true),
          S("", &Main::PreferencesMenuState, G::Always, true),
          S("AudioMenu", &Main::AudioMenuMenuState, G::Always, true),
          S("AudioAddToPlaylist", &Main::AddToPlaylistMenuState, G::Always, false),
          S("AudioRemoveFromPlaylist", &Main::RemoveFromPlaylistMenuState, G::Always, false),
          S("MIDIRemoveInstruments", &Main::SupressMidiTracksMenuState, G::Always, true),
          S("LyricsMenu", &Main::LyricsMenuMenuState, G::Always, true),
          S("LyricsEditLyrics", &Main::EditLyricsMenuState, G::Always, false),
          S("FullScreenMenu", &Main::FullScreenMenuState, G::Always, false),
          S("LightsMenu", &Main::LightsMenuMenuState, G::Always, true),
          S("LightsAddLightshow", &Main::AddLightshowMenuState, G::Always, false),
          S("LightsDeleteLightshow", &Main::DeleteLightshowMenuState, G::Always, false),
          S("LightsBuildLightshow", &Main::BuildLightshowMenuState, G::Always, false),
          S("LightsNewDeviceFile", &Main::NewDeviceFileMenuState, G::Always, true),
          S("LightsOpenDeviceFile", &Main::OpenDeviceFileMenuState, G::Always, true),
          S("LightsOpenConfig", &Main::OpenConfigurationMenuState, G::Always, true),
          S("LightsSaveConfig", &Main::SaveConfigurationMenuState, G::Always, true),
          S("HelpMenu", &Main::HelpMenuMenuState, G::Always, true),
          S("AppHelp", &Main::QuorvaneHelpMenuState, G::Always, true),
          S("HelpMirrodel", &Main::HelpMirrodelMenuState, G::NotWritten, false),
          S("HelpLookForUpdates", &Main::UpdateCheckMenuState, G::Always, true),
          S("AppleAbout", &Main::AppleAboutMenuState, G::Always, true),
          S("MIDIMenu", &Main::MIDIMenuState, G::Always, true),
          S("MIDIAddMIDIEvents", &Main::AddMIDIEventsMenuState, G::Always, false),
          S("MIDIDeleteMIDIEvents", &Main::DeleteMIDIEventsMenuState, G::Always, false),
          S("MIDIBuildMIDIEvents", &Main::BuildMIDIEventsMenuState, G::Always, false),
          S("MIDISendAllNotesOff", &Main::SendAllNotesOffMenuState, G::Always, true),
          S("MIDIResetMIDIDevices", &Main::ResetMIDIDevicesMenuState, G::Always, true),
          S("MIDILaunchMIDIControlPanel", &Main::LaunchMIDIControlPanelMenuState, G::Always, true),
          S("HotkeysMenu", &Main::HotkeyMenuState, G::Always, true),
          S("HotkeysAddHotKeyEvents", &Main::AddHotkeysMenuState, G::Always, false),
          S("HotkeysDeleteHotkeyEvents", &Main::DeleteHotkeysMenuState, G::Always, false),
          S("HotkeysBuildHotkeyEvents", &Main::BuildHotkeysMenuState, G::Always, false),
      },
      QStringLiteral("RecentLightshow"),
      {"EditPreferences", "MIDIResetMIDIDevices", "MIDILaunchMIDIControlPanel", "AppHelp", "HelpMirrodel",
       "HelpLookForUpdates", "AppleAbout", "FileReconnectFootController"},
  };
  return table;
}

void SetCaptions(platform::MenuModel& menu, const MenuTable& table) {
  for (const MenuCaption& c : table.captions)
    if (platform::MenuItem* item = menu.Find(QString::fromUtf8(c.item))) item->Caption = c.caption;
  menu.Changed();
}

bool WriteMenuStates(Main& app, const MenuTable& table, bool needsSaving, bool loading) {
  for (const MenuState& s : table.states)
    if (s.group == MenuGroup::Always) app.*s.state = s.followsNeedsSaving ? needsSaving : s.value;
  if (loading) return false;
  for (const MenuState& s : table.states)
    if (s.group == MenuGroup::WhenLoaded) app.*s.state = s.followsNeedsSaving ? needsSaving : s.value;
  // An editor without recent documents of its own leaves them as its table says.
  if (!table.recentPrefix.isEmpty()) {
    app.OpenRecentMenuState = true;
    app.OpenRecentArrayMenuState = true;
  }
  return true;
}

void EnableMenuItems(platform::MenuModel& menu, const Main& app, const MenuTable& table) {
  for (const MenuState& s : table.states)
    if (*s.item) menu.SetEnabled(QString::fromUtf8(s.item), app.*s.state);
  if (platform::MenuItem* recent = menu.Find(QStringLiteral("FileOpenRecentPlaylist")))
    for (int i = 0; i < recent->Count(); ++i) recent->Item(i)->Enabled = app.OpenRecentArrayMenuState;
  menu.SetEnabled(QStringLiteral("WindowMenu"), app.WindowsMenuState);
}

const std::vector<const char*>& EditItems() {
  static const std::vector<const char*> items = {"EditCut", "EditCopy", "EditPaste", "EditClear"};
  return items;
}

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
    changed = changed || item->Enabled != enabled;
    item->Enabled = enabled;
  }
  return changed;
}

bool RestoreEditItems(platform::MenuModel& menu) { return EnableEditItems(menu, {true, true}); }

}  // namespace TimelineEditor
