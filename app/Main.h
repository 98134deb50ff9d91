#pragma once
// The application object: start-up and shut-down, and the state the menus
// and several windows share. Reached everywhere through App().
#include <QObject>
#include <functional>
#include <QString>
#include <array>

#include "app/RecentList.h"
#include "platform/FileErrors.h"
#include "platform/FolderItem.h"

namespace ErrorReport {
struct UnhandledError;
}

class Main : public QObject {
  Q_OBJECT
 public:
  Main();
  ~Main() override;

  // How start-up ended.
  enum class Startup { NotStarted, Running, Stopped, Quitting };

  // The application's opening, closing, error report and Lyric Window
  // command show windows: they are in the window layer (app/ui/MainEvents.h).
  void Event_Activate() {}
  void Event_Deactivate() {}
  // The application's menu update: copies the menu states into the items.
  void Event_EnableMenuItems();

  // Records a playlist as the most recent one (preferences RecentFile1 to
  // RecentFile5), writes the preferences file and rebuilds the submenu.
  // How the settings holding the list were written (the caller tells a failure).
  platform::SaveOutcome TidyRecentList(const platform::FolderItem& file);
  // Rebuilds the Open Recent submenu from the five preferences and sets
  // OpenRecentMenuState; then the menus are brought up to date.
  void BuildOpenRecentMenu();
  // The recent playlists as last looked for, kept until the list changes.
  RecentList::Slots RecentPlaylists;

  Startup StartupState() const { return startup_; }
  // Records how start-up ended and returns it (the opening's last step).
  Startup RecordStartup(Startup state) { return startup_ = state; }
  // The menu states of a fresh start: the always-available commands on, the
  // ones that need a playlist or a selection off.
  void SetStartMenuStates();

  // The colon path of a file or folder ("" for none).
  static QString CreateFilename(const platform::FolderItem& item);
  // Point size of a font-size menu index (0 for an unknown index).
  static int ConvertFontSize(int index);

  // Gives every document-kind folder key its default folder in the tree
  // when it has no usable folder, then writes the preferences file.
  // The document folders made and stored; how the settings were written.
  platform::SaveOutcome PrefFolderSetup();
  void CreatePrefFolder(const QString& key, const QString& childName);
  // Copies the files of an older installation into the document tree once.
  // `announce` is called first, when there is an older installation to copy,
  // and the copy starts when it returns (the window layer shows the
  // announcement to upgraders, playlist/ui/MigrationAnnouncement).
  void MigrateAppFolderFilesToDocumentsFolder(const std::function<void()>& announce);
  // Redirects the paths the preferences file holds from the older
  // installation's Applications folder to Documents, and reloads the store.
  void ConvertPrefsFromAppsToDocsFolder();
  // Rewrites one older playlist into the tree's "Playlists" folder.
  void ConvertPlaylistFromAppsToDocsFolder(const platform::FolderItem& file);
  // The file at the same place below the tree root (a file outside the older
  // installation comes back as it is); none when the root cannot be made.
  platform::FolderItem ConvertFileFromAppsToDocsFolder(const platform::FolderItem& file);
  void ConvertAllPlaylistsFromAppsToDocsFolder();
  // The older installation's folder ("Quorvane" in its Applications folder).
  // Linux has none, so it is none unless set (tests point it at a prepared folder).
  static platform::FolderItem& OlderInstallationFolder;
  // The program's major version, written into the playlist header.
  static constexpr int MajorVersion = 4;

  // The tree root: the folder "Quorvane" in the user's Documents folder.
  static platform::FolderItem DocumentTreeRoot();
  // The twelve document-kind keys and their folders, in set-up order.
  static const std::array<std::pair<const char*, const char*>, 12>& DocumentFolders();

  // Free space below which start-up stops, in KB.
  static constexpr qint64 MinimumFreeSpaceKB = 20;

  // --- shared state ----------------------------------------------------
  bool NotEnoughFreeSpaceFlag = false;
  QString DefaultFont;
  std::array<qint32, 33> Channel{};
  std::array<std::array<qint32, 9>, 33> ChannelValue{};
  bool LightshowBuilderWindowOpen = false;
  bool AboutBoxHasBeenOpened = false;

  // --- menu states (true: the item is enabled) --------------------------
  bool NewMenuState = false;
  bool OpenRecentMenuState = false;
  bool OpenPlaylistMenuState = false;
  bool QuitMenuState = false;
  bool PreferencesMenuState = false;
  bool AddToPlaylistMenuState = false;
  bool SupressMidiTracksMenuState = false;
  bool NewDeviceFileMenuState = false;
  bool OpenDeviceFileMenuState = false;
  bool OpenConfigurationMenuState = false;
  bool SaveConfigurationMenuState = false;
  bool FullScreenMenuState = false;
  bool QuorvaneHelpMenuState = false;
  bool AppleAboutMenuState = false;
  bool OpenRecentArrayMenuState = false;
  bool HelpMirrodelMenuState = false;
  bool EditPreferencesMenuState = false;
  bool FileMenuMenuState = false;
  bool EditMenuMenuState = false;
  bool AudioMenuMenuState = false;
  bool LyricsMenuMenuState = false;
  bool LightsMenuMenuState = false;
  bool HelpMenuMenuState = false;
  bool FileSaveMenuState = false;
  bool FileSavePlaylistAsMenuState = false;
  bool RemoveFromPlaylistMenuState = false;
  bool EditLyricsMenuState = false;
  bool AddLightshowMenuState = false;
  bool DeleteLightshowMenuState = false;
  bool BuildLightshowMenuState = false;
  bool LyricsSeparateWindowMenuState = true;
  bool UpdateCheckMenuState = false;
  bool DeleteMIDIEventsMenuState = false;
  bool AddMIDIEventsMenuState = false;
  bool BuildMIDIEventsMenuState = false;
  bool AddHotkeysMenuState = false;
  bool DeleteHotkeysMenuState = false;
  bool BuildHotkeysMenuState = false;
  bool MIDIMenuState = false;
  bool HotkeyMenuState = false;
  bool LaunchMIDIControlPanelMenuState = false;
  bool SendAllNotesOffMenuState = false;
  bool ResetMIDIDevicesMenuState = false;
  bool AddFolderToPlaylistMenuState = false;
  bool GetInfoMenuState = false;
  bool ConvertEmbeddedLyricsMenuState = false;
  bool SaveDefaultMenuState = false;
  bool ImportLRCMenuState = false;
  bool PrintPlayListMenuState = false;
  bool LyricsDownMenuState = false;
  bool LyricsUpMenuState = false;
  bool WindowsMenuState = false;

 private:
  Startup startup_ = Startup::NotStarted;
};

// The one application object (null before it is created).
Main* App();
