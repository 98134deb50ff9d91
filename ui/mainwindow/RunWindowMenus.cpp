// The main window's menu commands and its part of the menu enabling.
#include <QDesktopServices>
#include <QUrl>

#include "app/FileTypes.h"
#include "app/ui/AboutBox.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/HelpViewer.h"
#include "app/Main.h"
#include "app/ui/MainEvents.h"
#include "app/MainMenu.h"
#include "app/MenuEnabling.h"
#include "app/PrefsStore.h"
#include "app/ui/WindowUtilities.h"
#include "footcontroller/ui/FootController.h"
#include "footcontroller/ui/FootControllerStatusWindow.h"
#include "lighting/ui/DeviceEditor.h"
#include "lighting/LightConfiguration.h"
#include "lighting/ui/LightConfigurationMenu.h"
#include "lighting/ui/LightShowEditor.h"
#include "lyrics/ui/LyricCommands.h"
#include "midi/MIDIPlayer.h"
#include "midi/ui/MidiMessages.h"
#include "midi/ui/RemoveInstrument.h"
#include "online/ui/JoinMailingList.h"
#include "platform/ui/Dialogs.h"
#include "platform/FileReference.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/TextStreams.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "preferences/ui/PreferencesWindow.h"
#include "ui/controls/ClockWindow.h"
#include "ui/controls/NextSongWindow.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/EditorEntry.h"
#include "ui/mainwindow/RunWindow.h"
#include "ui/playlistview/ListboxPrinter.h"

#include <QRadioButton>

namespace {

// The maker's web site the Help menu opens (a setting of the program).
constexpr const char* MakerWebSiteAddress = "https://www.mirrodel.example/";

// Null when the menu has no item of that name, so callers test the result.
platform::MenuItem* MenuItemNamed(const QString& name) { return MainMenu::Menu().Find(name); }

// Whether the item carries its tick.
bool Ticked(const QString& name) {
  // An item that is not found counts as unticked, and a command that toggles on the tick then
  // takes its switching-on branch.
  const platform::MenuItem* item = MenuItemNamed(name);
  return item && item->Checked;
}

void SetTick(const QString& name, bool ticked) {
  MainMenu::Menu().SetChecked(name, ticked);
  MainMenu::Menu().Changed();
}

}  // namespace

// Ties menu item names to this window's methods. A name has to match the menu's spelling exactly,
// as it is the only link between the item and its command.
void RunWindow::InstallMenuHandlers() {
  // The one command the application object answers, whichever window is in front.
  MainMenu::Menu().SetApplicationHandler(QStringLiteral("LyricsSeparateWindow"), [](int) {
    // Fetched at the time of the call rather than captured, so the handler copes with there being
    // no application object.
    Main* app = App();
    return app ? MainEvents::LyricsSeparateWindow_Action(*app) : false;
  });
  using Command = bool (RunWindow::*)();
  // The entries are pointers to methods, not bound to a window, so one static table serves. The
  // loop below supplies the window.
  static const std::pair<const char*, Command> commands[] = {
      {"FileNewPlaylist", &RunWindow::FileNewPlaylist_Action},
      {"FileOpen", &RunWindow::FileOpen_Action},
      {"FileOpenRecentPlaylist", &RunWindow::FileOpenRecentPlaylist_Action},
      {"FileSave", &RunWindow::FileSave_Action},
      {"FileSavePlaylistAs\u2026", &RunWindow::FileSavePlaylistAs_Action},
      {"FilePrintPlayList", &RunWindow::FilePrintPlayList_Action},
      {"FileToggleView", &RunWindow::FileToggleView_Action},
      {"FileShowNextSong", &RunWindow::FileShowNextSong_Action},
      {"FileShowClock", &RunWindow::FileShowClock_Action},
      {"FileShowButtonStatus", &RunWindow::FileShowButtonStatus_Action},
      {"FileReconnectFootController", &RunWindow::FileReconnectFootController_Action},
      {"FileQuit", &RunWindow::FileQuit_Action},
      {"EditPreferences", &RunWindow::EditPreferences_Action},
      {"AudioAddToPlaylist", &RunWindow::AudioAddToPlaylist_Action},
      {"AudioAddFolderToPlayList", &RunWindow::AudioAddFolderToPlayList_Action},
      {"AudioRemoveFromPlaylist", &RunWindow::AudioRemoveFromPlaylist_Action},
      {"AudioSaveSettingsAsDefault", &RunWindow::AudioSaveSettingsAsDefault_Action},
      {"AudioGetInfo", &RunWindow::AudioGetInfo_Action},
      {"LyricsEditLyrics", &RunWindow::LyricsEditLyrics_Action},
      {"FullScreenMenu", &RunWindow::FullScreenMenu_Action},
      {"ManualControlMenu", &RunWindow::ManualControlMenu_Action},
      {"LyricsDownMenu", &RunWindow::LyricsDownMenu_Action},
      {"LyricsUpMenu", &RunWindow::LyricsUpMenu_Action},
      {"LyricsConvertEmbeddedLyrics", &RunWindow::LyricsConvertEmbeddedLyrics_Action},
      {"LyricsConvertlrcFile", &RunWindow::LyricsConvertlrcFile_Action},
      {"LyricsBigger", &RunWindow::LyricsBigger_Action},
      {"LyricsSmaller", &RunWindow::LyricsSmaller_Action},
      {"MIDIAddMIDIEvents", &RunWindow::MIDIAddMIDIEvents_Action},
      {"MIDIDeleteMIDIEvents", &RunWindow::MIDIDeleteMIDIEvents_Action},
      {"MIDIBuildMIDIEvents", &RunWindow::MIDIBuildMIDIEvents_Action},
      {"MIDIRemoveInstruments", &RunWindow::MIDIRemoveInstruments_Action},
      {"MIDISendAllNotesOff", &RunWindow::MIDISendAllNotesOff_Action},
      {"MIDIResetMIDIDevices", &RunWindow::MIDIResetMIDIDevices_Action},
      {"MIDILaunchMIDIControlPanel", &RunWindow::MIDILaunchMIDIControlPanel_Action},
      {"LightsAddLightshow", &RunWindow::LightsAddLightshow_Action},
      {"LightsDeleteLightshow", &RunWindow::LightsDeleteLightshow_Action},
      {"LightsBuildLightshow", &RunWindow::LightsBuildLightshow_Action},
      {"LightsNewDeviceFile", &RunWindow::LightsNewDeviceFile_Action},
      {"LightsOpenDeviceFile", &RunWindow::LightsOpenDeviceFile_Action},
      {"LightsOpenConfig", &RunWindow::LightsOpenConfig_Action},
      {"LightsSaveConfig", &RunWindow::LightsSaveConfig_Action},
      {"HotkeysAddHotKeyEvents", &RunWindow::HotkeysAddHotKeyEvents_Action},
      {"HotkeysDeleteHotkeyEvents", &RunWindow::HotkeysDeleteHotkeyEvents_Action},
      {"HotkeysBuildHotkeyEvents", &RunWindow::HotkeysBuildHotkeyEvents_Action},
      {"AppHelp", &RunWindow::AppHelp_Action},
      {"HelpMirrodel", &RunWindow::HelpMirrodel_Action},
      {"HelpLookForUpdates", &RunWindow::HelpLookForUpdates_Action},
      {"eListMenu", &RunWindow::eListMenu_Action},
      {"AppleAbout", &RunWindow::AppleAbout_Action},
  };
  // The names are read as UTF-8 because the one for saving under a new name ends in an ellipsis
  // character, which Latin-1 lacks. The method pointer is copied into each handler; the window is
  // held as a bare pointer and has to outlive the handlers' use.
  for (const auto& [name, command] : commands)
    AddMenuHandler(QString::fromUtf8(name), [this, command = command](int) { return (this->*command)(); });
  // Registered apart from the table because its command needs the index of the chosen submenu
  // entry, which the table's handlers ignore.
  AddMenuHandler(QStringLiteral("OpenRecentMenu"), [this](int index) { return OpenRecentMenu_Action(index); });
  // The items come from the list of ending modes, so a mode added there gets its handler without a
  // change here.
  for (const auto& [mode, item] : GlobalMethods::EndingModeItems())
    AddMenuHandler(item, [this, mode = mode](int) { return SetEndingMode(mode); });
}

// --- menu enabling ------------------------------------------------------------

void RunWindow::Event_EnableMenuItems() {
  // Transfers the flags held by the application object to the menu items, then corrects the few
  // that also depend on this window.
  Main* app = App();
  if (!app) return;
  const Main& s = *app;
  platform::MenuModel& menu = MainMenu::Menu();
  const auto set = [&menu](const QString& item, bool state) { menu.SetEnabled(item, state); };

  // Has to come first: the lines below narrow what it has set, and copying after them would undo
  // that.
  MenuEnabling::CopyMenuStates(s);
  // Songs cannot be added to a built-in library view.
  set(QStringLiteral("AudioAddToPlaylist"), s.AddToPlaylistMenuState && !LibraryViewShown());
  set(QStringLiteral("AudioAddFolderToPlayList"), s.AddFolderToPlaylistMenuState && !LibraryViewShown());

  // The page keys act through the key handling only: a menu update never turns a page.

  set(QStringLiteral("WindowMenu"), s.WindowsMenuState);
}

// --- File menu ---------------------------------------------------------------

bool RunWindow::FileNewPlaylist_Action() {
  CreateNewPlaylist();
  return true;
}

namespace {

// Selects every library row that names `file`; when none does, appends a row
// for it and selects that. Selecting a row is what opens its playlist.
void SelectPlaylistInLibrary(platform::ListBox& library, const platform::FolderItem& file) {
  bool found = false;
  // The search goes on after a match. If rows 2 and 5 both name the file, SetListIndex is called
  // for 2 and then for 5.
  for (int i = 0; i < library.RowCount(); ++i) {
    // Column 1 holds the stored reference. A row whose reference no longer resolves gives a null
    // item and is passed over.
    const platform::FolderItem rowFile = platform::ResolvePersistentReference(library.Cell(i, 1));
    if (!rowFile.IsNull() && DatabaseModule::Equal(rowFile, file)) {
      library.SetListIndex(i);
      found = true;
    }
  }
  if (found) return;
  // The reference goes into the column the search above reads, so opening the same file again
  // finds this row instead of adding another.
  library.AddRow(QStringList{RunWindow::ExtensionStripped(file), platform::MakePersistentReference(file)});
  library.SetListIndex(library.LastIndex());
}

}  // namespace

bool RunWindow::FileOpen_Action() {
  // With unsaved changes this choice only saves them (unless locked); the
  // next Open shows the dialog.
  if (WindowNeedsSaving) {
    if (!LockButton->Value()) SavePlaylistNoDialog();
    return true;
  }
  // The dialog starts in the preferred playlist folder, or in the default folder when no
  // preference is stored.
  const platform::FolderItem folder =
      PrefsStore::GetPrefFolderItem(QStringLiteral("PlaylistFolder"), platform::FolderItem::DefaultFolder());
  const std::optional<platform::FolderItem> file =
      platform::Dialogs::GetOpenFile(folder.Path(), QStringLiteral("Playlist"));
  // A cancelled dialog leaves the library and its selection untouched.
  if (!file) return true;
  SelectPlaylistInLibrary(*PlayListLibraryList, *file);
  return true;
}

// Follows the same rule as FileOpen_Action: while changes are unsaved, the choice does not go on
// to open a playlist.
bool RunWindow::OpenRecentMenu_Action(int index) {
  if (WindowNeedsSaving) {
    if (!LockButton->Value()) SavePlaylistNoDialog();
    return true;
  }
  // A slot whose file vanished since the submenu was built opens nothing.
  const platform::FolderItem file = GetRecentOpenFolderItem(index);
  if (file.IsNull()) return true;
  SelectPlaylistInLibrary(*PlayListLibraryList, file);
  return true;
}

// Returns an empty string once the playlist's row is selected, otherwise a sentence for the user
// saying why it was refused. The window's state is tested before the file, so a refusal during a
// show says nothing about the file itself.
QString RunWindow::OpenHandedPlaylist(const platform::FolderItem& file) {
  // What the library refuses to a click now, it refuses to another start too.
  if (ShowIsRunning) return QStringLiteral("A show is playing. Stop it, then open the playlist again.");
  if (PlaylistIsBeingOpened) return QStringLiteral("Another playlist is being opened.");
  // A folder is turned down with the same message as a missing file.
  if (!file.Exists() || file.IsFolder()) return QStringLiteral("It was not found.");
  // Compares the name of the file's type, ignoring case; compare() returns 0 when the two are
  // equal.
  if (FileTypes::TypeNameOf(file).compare(FileTypes::pPlaylist.Name, Qt::CaseInsensitive) != 0)
    return QStringLiteral("Only a playlist can be opened this way.");
  SelectPlaylistInLibrary(*PlayListLibraryList, file);
  return QString();
}

// Opens nothing itself: the choice of a recent playlist arrives through OpenRecentMenu_Action with
// its index.
bool RunWindow::FileOpenRecentPlaylist_Action() { return false; }

// A playlist that has no file yet needs a name and a place first, so it goes through the dialog.
bool RunWindow::FileSave_Action() {
  if (PlaylistFileExists)
    SavePlaylistNoDialog();
  else
    SavePlaylistWithDialog();
  return true;
}

bool RunWindow::FileSavePlaylistAs_Action() {
  SavePlaylistWithDialog();
  // Also after a cancelled dialog, until the next change or refresh.
  if (Main* app = App()) app->FileSaveMenuState = false;
  // Setting the flag does not change the menu by itself; this call brings the item into line.
  MainMenu::Menu().UpdateMenus();
  return true;
}

bool RunWindow::FilePrintPlayList_Action() {
  ListboxPrinter printer;
  printer.print(*Playlist, true);
  return true;
}

bool RunWindow::FileToggleView_Action() {
  if (ShowingButtonView)
    ShowPlaylistView();
  else
    ShowButtonView();
  return true;
}

// The menu tick decides the direction, not the window's visibility or ShowNextSongDisplay.
bool RunWindow::FileShowNextSong_Action() {
  const QString item = QStringLiteral("FileShowNextSong");
  if (!Ticked(item)) {
    NextSongWindow::Shared()->show();
    SetTick(item, true);
    // TempTurnOffFloatingWindows tests this flag. Without it the window would stay up when another
    // of our own windows comes to the front.
    ShowNextSongDisplay = true;
    PrefsStore::SetPrefBoolean(QStringLiteral("ShowNextSongDisplay"), true);
  } else {
    // The window's own closing turns the property off and stores the preference.
    if (NextSongWindow* window = NextSongWindow::Existing())
      window->close();
    else {  // none to close, and none to store its frame over the one kept
      ShowNextSongDisplay = false;
      PrefsStore::SetPrefBoolean(QStringLiteral("ShowNextSongDisplay"), false);
    }
    SetTick(item, false);
  }
  return true;
}

// Works like FileShowNextSong_Action, with an item, flag and preference of its own, so the two
// windows switch independently.
bool RunWindow::FileShowClock_Action() {
  const QString item = QStringLiteral("FileShowClock");
  if (!Ticked(item)) {
    ClockWindow::Shared()->show();
    SetTick(item, true);
    // Set here for the temporary hiding, which passes over a clock whose flag is false.
    ShowClock = true;
    PrefsStore::SetPrefBoolean(QStringLiteral("ShowClock"), true);
  } else {
    // The window's own closing turns the property off and stores the preference.
    if (ClockWindow* window = ClockWindow::Existing())
      window->close();
    else {  // none to close, and none to store its frame over the one kept
      ShowClock = false;
      PrefsStore::SetPrefBoolean(QStringLiteral("ShowClock"), false);
    }
    SetTick(item, false);
  }
  return true;
}

// The status window may be missing. The tick and the preference still change, so the user's choice
// is kept.
bool RunWindow::FileShowButtonStatus_Action() {
  const QString item = QStringLiteral("FileShowButtonStatus");
  if (!Ticked(item)) {
    if (FootControllerStatusPalette) FootControllerStatusPalette->setVisible(true);
    SetTick(item, true);
    PrefsStore::SetPrefBoolean(QStringLiteral("ShowFootControllerButtonStatus"), true);
  } else {
    // Hidden, not closed: the window lives as long as the main window.
    if (FootControllerStatusPalette) FootControllerStatusPalette->setVisible(false);
    SetTick(item, false);
    PrefsStore::SetPrefBoolean(QStringLiteral("ShowFootControllerButtonStatus"), false);
    // Gives the keys back to the song list, which may have lost the focus to the status window.
    Playlist->setFocus();
  }
  return true;
}

bool RunWindow::FileReconnectFootController_Action() {
  GlobalMethods::ConnectToFootController();
  return true;
}

bool RunWindow::FileQuit_Action() {
  QuitProgram();
  return true;
}

// --- Edit menu ---------------------------------------------------------------

bool RunWindow::EditPreferences_Action() {
  PreferencesWindow* window = PreferencesWindow::Shared();
  window->show();
  // Showing a window that is already visible does not bring it forward, so it is raised and
  // activated as well.
  window->raise();
  window->activateWindow();
  return true;
}

// --- Audio menu --------------------------------------------------------------

bool RunWindow::AudioAddToPlaylist_Action() {
  AddToPlaylist();
  return true;
}

bool RunWindow::AudioAddFolderToPlayList_Action() {
  AddFolderToPlayList();
  return true;
}

bool RunWindow::AudioRemoveFromPlaylist_Action() {
  RemoveFromPlaylist();
  return true;
}

bool RunWindow::AudioSaveSettingsAsDefault_Action() {
  const int row = Playlist->ListIndex();
  // With no song selected there are no settings to store, and the command does nothing.
  if (row != -1) DatabaseModule::SaveSongToDatabase(row);
  return true;
}

bool RunWindow::AudioGetInfo_Action() {
  GetInfoForPlayListItem();
  return true;
}

// --- Lyrics menu -------------------------------------------------------------

bool RunWindow::LyricsEditLyrics_Action() {
  EditLyricsRoutine();
  return true;
}

bool RunWindow::FullScreenMenu_Action() {
  FullScreenLyrics();
  return true;
}

bool RunWindow::ManualControlMenu_Action() {
  // The new state is the opposite of the present tick. It then goes to the tick, the two scrolling
  // commands, the preference and the window's own flag, which have to agree.
  const bool on = !Ticked(QStringLiteral("ManualControlMenu"));
  MainMenu::Menu().SetChecked(QStringLiteral("ManualControlMenu"), on);
  if (Main* app = App()) {
    // Scrolling by menu is offered just while manual control is on.
    app->LyricsDownMenuState = on;
    app->LyricsUpMenuState = on;
  }
  PrefsStore::SetPrefBoolean(QStringLiteral("ManualLyricsControl"), on);
  ManualLyricsControl = on;
  // Has to follow the flags above, or the scrolling commands would keep their old state until the
  // next update.
  MainMenu::Menu().UpdateMenus();
  return false;
}

bool RunWindow::LyricsDownMenu_Action() {
  ScrollLyricsDown();
  return false;
}

bool RunWindow::LyricsUpMenu_Action() {
  ScrollLyricsUp();
  return false;
}

bool RunWindow::LyricsConvertEmbeddedLyrics_Action() {
  GlobalMethods::ConvertEmbeddedLyrics();
  return true;
}

bool RunWindow::LyricsConvertlrcFile_Action() {
  GlobalMethods::ConvertLRCFile();
  return true;
}

bool RunWindow::LyricsBigger_Action() {
  GlobalMethods::GrowLyrics();
  return true;
}

bool RunWindow::LyricsSmaller_Action() {
  GlobalMethods::ShrinkLyrics();
  return true;
}

// --- MIDI menu ---------------------------------------------------------------

bool RunWindow::MIDIAddMIDIEvents_Action() {
  AddMIDIEvents();
  return true;
}

bool RunWindow::MIDIDeleteMIDIEvents_Action() {
  ClearMIDIEvents();
  return true;
}

bool RunWindow::MIDIBuildMIDIEvents_Action() {
  BuildMIDI();
  return true;
}

bool RunWindow::MIDIRemoveInstruments_Action() {
  // Takes the clock and the next song display off the screen while the modal dialog is up, and
  // notes which of them were showing.
  TempTurnOffFloatingWindows();
  {
    // The inner block destroys the dialog before the floating windows return.
    RemoveInstrument window;
    platform::Dialogs::ShowModal(window);
  }
  // Brings back just the windows noted as hidden. If the main window's activation has already done
  // so, the notes are cleared and this call changes nothing.
  ReinstateFloatingWindows();
  return true;
}

bool RunWindow::MIDISendAllNotesOff_Action() {
  MIDIPlayer::SendAllMIDINotesOff();
  // The channel resets go out after the notes have been turned off.
  MIDIPlayer::SendMIDIChannelResets();
  return true;
}

bool RunWindow::MIDIResetMIDIDevices_Action() {
  MIDIPlayer::ResetMIDISystem();
  return true;
}

bool RunWindow::MIDILaunchMIDIControlPanel_Action() {
  MidiMessages::LaunchMIDIControlPanel();
  return true;
}

// --- Lights menu -------------------------------------------------------------

bool RunWindow::LightsAddLightshow_Action() {
  AddLightShow();
  return true;
}

bool RunWindow::LightsDeleteLightshow_Action() {
  ClearLightShow();
  return true;
}

bool RunWindow::LightsBuildLightshow_Action() {
  BuildLightshow();
  return true;
}

namespace {

// A new device editor, its left edge half the main window's width minus
// half its own, shown and made the current device editor.
DeviceEditor* OpenDeviceEditor(RunWindow& main) {
  return DeviceEditor::NewDeviceFile(main.Width(), EditorEntry::DeviceHost(main));
}

}  // namespace

bool RunWindow::LightsNewDeviceFile_Action() {
  OpenDeviceEditor(*this);
  return true;
}

bool RunWindow::LightsOpenDeviceFile_Action() {
  // Passes the main window's width along, as OpenDeviceEditor does for a new file.
  DeviceEditor::OpenDeviceFile(Width(), EditorEntry::DeviceHost(*this));
  return true;
}

bool RunWindow::LightsOpenConfig_Action() {
  // An open light-show editor follows the configuration.
  GlobalMethods::OpenLightConfiguration(GlobalMethods::LightshowEditor.data());
  return true;
}

bool RunWindow::LightsSaveConfig_Action() {
  // Hands over the light-show editor as a plain pointer, which is null while none is open.
  GlobalMethods::SaveLightConfiguration(GlobalMethods::LightshowEditor.data());
  return true;
}

// --- Hotkeys menu ------------------------------------------------------------

bool RunWindow::HotkeysAddHotKeyEvents_Action() {
  AddHotkeys();
  return true;
}

bool RunWindow::HotkeysDeleteHotkeyEvents_Action() {
  ClearHotkey();
  return true;
}

bool RunWindow::HotkeysBuildHotkeyEvents_Action() {
  BuildHotkeys();
  return true;
}

// --- Help menu ---------------------------------------------------------------

bool RunWindow::AppHelp_Action() {
  // Without a help engine nothing opens. Otherwise the introduction page is looked up by its file
  // name in the help folder, so renaming that page means changing the name here.
  if (UniHelpEngine* help = UniHelpGlobals::UniHelp.get())
    help->Run(help->HelpFolder.Child(QStringLiteral("001-Help System Introduction.html")));
  return true;
}

bool RunWindow::HelpMirrodel_Action() {
  // Hands the address to the desktop, which opens it in the user's browser. The result is not
  // looked at.
  QDesktopServices::openUrl(QUrl(QString::fromLatin1(MakerWebSiteAddress)));
  return true;
}

bool RunWindow::HelpLookForUpdates_Action() {
  GlobalMethods::UpdateCheck();
  return true;
}

bool RunWindow::eListMenu_Action() {
  // The dialog lives on the stack, so it is gone when the command returns; ShowModal has to hold
  // the command until the user closes it.
  JoinMailingList window;
  platform::Dialogs::ShowModal(window);
  return true;
}

bool RunWindow::AppleAbout_Action() {
  aboutDlog::ShowAbout();
  return true;
}
