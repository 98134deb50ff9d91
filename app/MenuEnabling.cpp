/*
 * Decides which items of the shared menu bar are enabled, and keeps track of the keys held down. A
 * pass starts from each item's own automatic setting, then lets the application copy its state
 * flags into the items, and last lets the window in front change them; each step may overwrite the
 * one before, so their order decides the result. The table of item names and flags serves a second
 * route, which copies the states without running a pass. Key tracking is separate: an event filter
 * on the application object records presses and releases, is installed on first use and is emptied
 * by the module reset.
 */
#include "app/MenuEnabling.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSet>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "platform/MenuModel.h"
#include "platform/MenuTarget.h"
#include "platform/ModuleState.h"

namespace MenuEnabling {

void EnableMenuItems(platform::MenuTarget* front) {
  // The first call builds the menus, so the items exist before any step below looks them up by
  // name.
  platform::MenuModel& menu = MainMenu::Menu();
  // The menu bars (and so the keyboard shortcuts) learn the outcome once, at the end.
  platform::MenuModel::Batch batch(menu);
  // The same start as a menu's opening, so that a shortcut is available
  // exactly when its item would show enabled.
  menu.ApplyAutoEnable();
  // Without an application object the pass goes on with the automatic states alone.
  if (Main* app = App()) app->Event_EnableMenuItems();
  // With no window in front the application's states stand, and no command is disabled for want of
  // a handler. The batch ends on this path too, because it is a local object.
  if (!front) return;
  front->Event_EnableMenuItems();
  // Has to come last: either update above may enable a command by its flag alone, and this turns
  // it off again when the front window has no handler for it.
  menu.DisableUnhandled(front);
}

// Pairs each item name with a pointer to a member of Main, not with a value. The table is
// therefore built once and stays right while the flags change; the state is read only when a
// caller applies a pointer to a Main object.
const std::vector<ItemState>& ItemStates() {
  static const std::vector<ItemState> items = {
      {"FileMenu", &Main::FileMenuMenuState},
      {"FileSave", &Main::FileSaveMenuState},
      {"FileSavePlaylistAs\u2026", &Main::FileSavePlaylistAsMenuState},
      {"FileNewPlaylist", &Main::NewMenuState},
      {"FileOpenRecentPlaylist", &Main::OpenRecentMenuState},
      {"FileOpen", &Main::OpenPlaylistMenuState},
      {"FilePrintPlayList", &Main::PrintPlayListMenuState},
      {"FileQuit", &Main::QuitMenuState},
      {"EditMenu", &Main::EditMenuMenuState},
      {"EditPreferences", &Main::PreferencesMenuState},
      {"AudioMenu", &Main::AudioMenuMenuState},
      {"AudioAddToPlaylist", &Main::AddToPlaylistMenuState},
      {"AudioAddFolderToPlayList", &Main::AddFolderToPlaylistMenuState},
      {"AudioRemoveFromPlaylist", &Main::RemoveFromPlaylistMenuState},
      {"AudioSaveSettingsAsDefault", &Main::SaveDefaultMenuState},
      {"AudioGetInfo", &Main::GetInfoMenuState},
      {"LyricsMenu", &Main::LyricsMenuMenuState},
      {"LyricsEditLyrics", &Main::EditLyricsMenuState},
      {"LyricsDownMenu", &Main::LyricsDownMenuState},
      {"LyricsUpMenu", &Main::LyricsUpMenuState},
      {"LyricsConvertlrcFile", &Main::ImportLRCMenuState},
      {"LyricsConvertEmbeddedLyrics", &Main::ConvertEmbeddedLyricsMenuState},
      {"FullScreenMenu", &Main::FullScreenMenuState},
      {"LyricsSeparateWindow", &Main::LyricsSeparateWindowMenuState},
      {"LightsMenu", &Main::LightsMenuMenuState},
      {"LightsAddLightshow", &Main::AddLightshowMenuState},
      {"LightsDeleteLightshow", &Main::DeleteLightshowMenuState},
      {"LightsBuildLightshow", &Main::BuildLightshowMenuState},
      {"LightsNewDeviceFile", &Main::NewDeviceFileMenuState},
      {"LightsOpenDeviceFile", &Main::OpenDeviceFileMenuState},
      {"LightsOpenConfig", &Main::OpenConfigurationMenuState},
      {"LightsSaveConfig", &Main::SaveConfigurationMenuState},
      {"HelpMenu", &Main::HelpMenuMenuState},
      {"AppHelp", &Main::QuorvaneHelpMenuState},
      {"AppleAbout", &Main::AppleAboutMenuState},
      {"HelpMirrodel", &Main::HelpMirrodelMenuState},
      {"HelpLookForUpdates", &Main::UpdateCheckMenuState},
      {"MIDIMenu", &Main::MIDIMenuState},
      {"MIDIAddMIDIEvents", &Main::AddMIDIEventsMenuState},
      {"MIDIDeleteMIDIEvents", &Main::DeleteMIDIEventsMenuState},
      {"MIDIBuildMIDIEvents", &Main::BuildMIDIEventsMenuState},
      {"MIDISendAllNotesOff", &Main::SendAllNotesOffMenuState},
      {"MIDIResetMIDIDevices", &Main::ResetMIDIDevicesMenuState},
      {"MIDIRemoveInstruments", &Main::SupressMidiTracksMenuState},
      {"MIDILaunchMIDIControlPanel", &Main::LaunchMIDIControlPanelMenuState},
      {"HotkeysMenu", &Main::HotkeyMenuState},
      {"HotkeysAddHotKeyEvents", &Main::AddHotkeysMenuState},
      {"HotkeysDeleteHotkeyEvents", &Main::DeleteHotkeysMenuState},
      {"HotkeysBuildHotkeyEvents", &Main::BuildHotkeysMenuState},
  };
  return items;
}

void CopyMenuStates(const Main& app) {
  platform::MenuModel& menu = MainMenu::Menu();
  // The names are converted as UTF-8 because one of them ends in an ellipsis character, which a
  // Latin-1 reading would turn into other characters, so the lookup would miss. The expression
  // app.*entry.state reads the flag that the entry points to, in this particular object.
  for (const ItemState& entry : ItemStates()) menu.SetEnabled(QString::fromUtf8(entry.item), app.*entry.state);
  // The recent items are looked up by their Index 0, 1, ... up to the
  // number of items; an index no item carries is skipped.
  if (platform::MenuItem* recent = menu.Find(QStringLiteral("FileOpenRecentPlaylist"))) {
    for (int i = 0; i < recent->Count(); ++i) {
      for (int j = 0; j < recent->Count(); ++j) {
        platform::MenuItem* item = recent->Item(j);
        // Position and Index may differ, hence the inner search. With three items whose Index
        // values are 0, 2 and 2, round 0 sets the first, round 1 finds nothing and round 2 sets
        // the second; the break leaves the third as it was. An Index of 3 or more would not be
        // reached either.
        if (item->Index == i) {
          menu.SetEnabled(item, app.OpenRecentArrayMenuState);
          break;
        }
      }
    }
  }
}

platform::MenuTarget* FrontWindow() { return platform::FrontMenuTarget(); }

namespace {

// Keeps the set of keys held down, from the key events the application
// delivers; the program has no other way to ask for the keyboard's state.
class KeyWatcher : public QObject {
 public:
  bool IsDown(int key) const { return held_.contains(key); }
  void Forget() { held_.clear(); }

 protected:
  // Sees events before their receivers do. One key press can pass through here several times as it
  // travels from a widget to its parents; a set makes the repeats harmless.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        held_.insert(static_cast<QKeyEvent*>(event)->key());
        break;
      case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key held down produces repeated release and press pairs marked as auto-repeat. Taking
        // those releases as real would make the key look up for a moment while it is still held.
        if (!key->isAutoRepeat()) held_.remove(key->key());
        break;
      }
      case QEvent::ApplicationDeactivate:
        // Releases made while another program has the keyboard never reach us.
        held_.clear();
        break;
      default:
        break;
    }
    // The base class returns false, so the event goes on to its receiver; watching never swallows
    // a key.
    return QObject::eventFilter(watched, event);
  }

 private:
  QSet<int> held_;
};

KeyWatcher* g_watcher = nullptr;

// No key is held at start-up. The watcher stays installed on the application
// (it belongs to it); only what it saw is forgotten.
platform::ModuleReset reset("MenuEnabling", [] {
  // Nothing to forget when no key was ever asked about, as the watcher does not exist then.
  if (g_watcher) g_watcher->Forget();
});

}  // namespace

void WatchKeys() {
  // Makes repeated calls harmless, so at most one filter is installed. Before the application
  // object exists nothing is created, and a later call tries again.
  if (g_watcher || !QCoreApplication::instance()) return;
  g_watcher = new KeyWatcher;
  g_watcher->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(g_watcher);
}

// A key pressed before watching began reads as up until another press event for it arrives.
// Callers that need the first answer to be right call WatchKeys beforehand. Without an application
// object the answer is false.
bool KeyIsDown(int qtKey) {
  WatchKeys();
  return g_watcher && g_watcher->IsDown(qtKey);
}

}  // namespace MenuEnabling

// The application's step of the pass. Items it does not name, such as AudioGetInfo, keep what the
// automatic step gave them until the front window's turn.
void Main::Event_EnableMenuItems() {
  platform::MenuModel& menu = MainMenu::Menu();
  const auto set = [&menu](const QString& item, bool state) { menu.SetEnabled(item, state); };
  set(QStringLiteral("FileMenu"), FileMenuMenuState);
  set(QStringLiteral("FileNewPlaylist"), NewMenuState);
  set(QStringLiteral("FileOpen"), OpenPlaylistMenuState);
  set(QStringLiteral("FileOpenRecentPlaylist"), OpenRecentMenuState);
  set(QStringLiteral("FileSave"), FileSaveMenuState);
  set(QStringLiteral("FileSavePlaylistAs\u2026"), FileSavePlaylistAsMenuState);
  set(QStringLiteral("FileQuit"), QuitMenuState);
  set(QStringLiteral("EditMenu"), EditMenuMenuState);
  // Set twice: the second state is the one that stays.
  set(QStringLiteral("EditPreferences"), PreferencesMenuState);
  set(QStringLiteral("AudioMenu"), AudioMenuMenuState);
  set(QStringLiteral("AudioAddToPlaylist"), AddToPlaylistMenuState);
  set(QStringLiteral("AudioRemoveFromPlaylist"), RemoveFromPlaylistMenuState);
  set(QStringLiteral("LyricsMenu"), LyricsMenuMenuState);
  set(QStringLiteral("LyricsEditLyrics"), EditLyricsMenuState);
  set(QStringLiteral("FullScreenMenu"), FullScreenMenuState);
  set(QStringLiteral("LyricsSeparateWindow"), LyricsSeparateWindowMenuState);
  set(QStringLiteral("MIDIMenu"), MIDIMenuState);
  set(QStringLiteral("MIDIAddMIDIEvents"), AddMIDIEventsMenuState);
  set(QStringLiteral("MIDIDeleteMIDIEvents"), DeleteMIDIEventsMenuState);
  set(QStringLiteral("MIDIBuildMIDIEvents"), BuildMIDIEventsMenuState);
  set(QStringLiteral("MIDIRemoveInstruments"), SupressMidiTracksMenuState);
  set(QStringLiteral("MIDISendAllNotesOff"), SendAllNotesOffMenuState);
  set(QStringLiteral("MIDIResetMIDIDevices"), ResetMIDIDevicesMenuState);
  set(QStringLiteral("MIDILaunchMIDIControlPanel"), LaunchMIDIControlPanelMenuState);
  set(QStringLiteral("LightsMenu"), LightsMenuMenuState);
  set(QStringLiteral("LightsAddLightshow"), AddLightshowMenuState);
  set(QStringLiteral("LightsDeleteLightshow"), DeleteLightshowMenuState);
  set(QStringLiteral("LightsBuildLightshow"), BuildLightshowMenuState);
  set(QStringLiteral("LightsNewDeviceFile"), NewDeviceFileMenuState);
  set(QStringLiteral("LightsOpenDeviceFile"), OpenDeviceFileMenuState);
  set(QStringLiteral("LightsOpenConfig"), OpenConfigurationMenuState);
  set(QStringLiteral("LightsSaveConfig"), SaveConfigurationMenuState);
  set(QStringLiteral("HotkeysMenu"), HotkeyMenuState);
  set(QStringLiteral("HotkeysAddHotKeyEvents"), AddHotkeysMenuState);
  set(QStringLiteral("HotkeysDeleteHotkeyEvents"), DeleteHotkeysMenuState);
  set(QStringLiteral("HotkeysBuildHotkeyEvents"), BuildHotkeysMenuState);
  set(QStringLiteral("HelpMenu"), HelpMenuMenuState);
  set(QStringLiteral("AppHelp"), QuorvaneHelpMenuState);
  set(QStringLiteral("HelpMirrodel"), HelpMirrodelMenuState);
  set(QStringLiteral("AppleAbout"), AppleAboutMenuState);
  set(QStringLiteral("EditPreferences"), EditPreferencesMenuState);
}
