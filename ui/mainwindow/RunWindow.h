#pragma once
// The main performance window: the open playlist, the cue lists of the
// loaded song, the players, the serial line and the timers that run the show.
#include "platform/FolderItem.h"
#include "platform/Window.h"

namespace platform {
class Canvas;
class ListBox;
class Timer;
class SerialPort;
class ContextualMenu;
class RichTextField;
namespace media {
class MoviePlayer;
class NotePlayer;
}  // namespace media
}  // namespace platform

class SuperSlider;
class UtilityButton;
class UtilityButtonToggle;
class ActButton;
class DoubleClickCanvas;
class ButtonViewCanvas;
class ButtonViewDir;
class QRVNLyricList;
class QRVNMIDIEventsSequence;
class QRVNHotkeySequence;
class SoundLooper;
class AudioEndingTimer;
class FootControllerStatusWindow;

class RunWindow : public platform::Window {
  Q_OBJECT
 public:
  explicit RunWindow(QWidget* parent = nullptr);
  ~RunWindow() override;

  // Design size of the window's content.
  static constexpr int DesignWidth = 1280;
  static constexpr int DesignHeight = 558;

  // --- members, in creation order ----------------------------------------
  platform::Canvas* HeaderControlsBackground = nullptr;
  platform::media::MoviePlayer* WaveformPlayer1 = nullptr;
  platform::Canvas* RewindAll = nullptr;
  platform::Canvas* Rewind = nullptr;
  platform::Canvas* PlayButton = nullptr;
  platform::Canvas* StopButton = nullptr;
  platform::Canvas* FastForward = nullptr;
  SuperSlider* SystemVolume = nullptr;
  SuperSlider* GlobalTuning = nullptr;
  platform::ListBox* Playlist = nullptr;
  platform::Timer* MainEventLoop = nullptr;
  platform::SerialPort* Serial1 = nullptr;
  platform::media::NotePlayer* NotePlayer1 = nullptr;
  platform::Timer* TunerTimer = nullptr;
  QRVNLyricList* PLLyricList = nullptr;
  platform::ListBox* LightShowSequence = nullptr;
  QRVNMIDIEventsSequence* MIDIEventSequence = nullptr;
  QRVNHotkeySequence* HotkeySequence = nullptr;
  platform::Timer* SystemVolumeCheck = nullptr;
  platform::Timer* LoadNextSongTimer = nullptr;
  platform::Timer* LoadSongAndWait = nullptr;
  platform::Timer* PlayListScrollTimer = nullptr;
  platform::Timer* LoopingMIDIAsAudio = nullptr;
  platform::Timer* ShowClockTimer = nullptr;
  platform::ListBox* PlayListLibraryList = nullptr;
  platform::Timer* SplitterClickTimer = nullptr;
  platform::Timer* DragImageTimer = nullptr;
  UtilityButton* AddPlayListButton = nullptr;
  ActButton* ActionButton = nullptr;
  UtilityButtonToggle* PlayListExpandButton = nullptr;
  platform::Timer* PlayListLibrarySetup = nullptr;
  platform::Timer* PlaylistScrollUpTimer = nullptr;
  platform::Timer* KaraokeRefreshTimer = nullptr;
  platform::media::MoviePlayer* MovieLooper2 = nullptr;
  platform::Timer* RenumberTimer = nullptr;
  platform::Timer* ShowNextSongDisplayTimer = nullptr;
  platform::Timer* FullScreenTimer = nullptr;
  platform::Timer* ChangeLibraryRow = nullptr;
  platform::ContextualMenu* PlaylistContextualMenu = nullptr;
  platform::Timer* ConnectFootController = nullptr;
  platform::RichTextField* LyricDisplay = nullptr;
  UtilityButtonToggle* LockButton = nullptr;
  UtilityButton* ShowButtonViewButton = nullptr;
  platform::Canvas* HeaderBarLeft = nullptr;
  platform::Canvas* HeaderBarRight = nullptr;
  DoubleClickCanvas* LeftSplitter = nullptr;
  ActButton* PlaylistActionButton = nullptr;
  ActButton* TunerOptionsButton = nullptr;
  UtilityButtonToggle* PlayTunerButton = nullptr;
  platform::Canvas* PlaylistToolbarFiller = nullptr;
  DoubleClickCanvas* RightSplitter = nullptr;
  UtilityButton* VolumeSliderButton = nullptr;
  UtilityButton* TunerSliderButton = nullptr;
  platform::Timer* NewPlaylistButtonLockoutTimer = nullptr;
  ButtonViewDir* ButtonViewDirectory = nullptr;
  platform::Canvas* NoteDragImage = nullptr;
  platform::Timer* SelectFirstItemOnPage = nullptr;
  ButtonViewCanvas* ButtonViewCanvas1 = nullptr;
  UtilityButton* ShowPlayListButton = nullptr;
  UtilityButtonToggle* LockBtn = nullptr;
  ActButton* ButtonViewActionButton = nullptr;
  UtilityButton* PageUpBtn = nullptr;
  platform::Canvas* ButtonViewToolbarFiller = nullptr;
  UtilityButton* PageDownBtn = nullptr;
  platform::Timer* ButtonViewDoubleClickTimer = nullptr;
  platform::Timer* SerialPollTimer = nullptr;
  platform::Timer* RefreshTimcodeTimer = nullptr;
  SoundLooper* LoopAudio = nullptr;
  AudioEndingTimer* WaitForAudioToEnd = nullptr;
  platform::Timer* LightshowSender = nullptr;
  platform::Timer* UpdateChecker = nullptr;

  // Every member by name, in creation order (controls, timers, players,
  // the serial port and the menu alike).
  QObject* Member(const QString& name) const;
  QStringList MemberNames() const;

  // --- properties the file questions write -------------------------------
  bool UseSubstituteFile = false;
  bool SubstituteAllFiles = false;
  platform::FolderItem ManuallyReplacedFile;

  // --- the show --------------------------------------------------------------
  bool ShowIsRunning = false;     // a song is being performed
  int IndexOfPlayingSong = -2;    // its playlist row

  // --- menu commands -----------------------------------------------------
  // Binds every menu command the main window answers (the constructor does).
  void InstallMenuHandlers();
  // The main window's menu update: the menu states into the items it governs.
  void Event_EnableMenuItems() override;
  bool FileNewPlaylist_Action();
  bool FileOpen_Action();
  bool OpenRecentMenu_Action(int index);
  bool FileOpenRecentPlaylist_Action();
  bool FileSave_Action();
  bool FileSavePlaylistAs_Action();  // answers the item "FileSavePlaylistAs…"
  bool FilePrintPlayList_Action();
  bool FileToggleView_Action();
  bool FileShowNextSong_Action();
  bool FileShowClock_Action();
  bool FileShowButtonStatus_Action();
  bool FileReconnectFootController_Action();
  bool FileQuit_Action();
  bool EditPreferences_Action();
  bool AudioAddToPlaylist_Action();
  bool AudioAddFolderToPlayList_Action();
  bool AudioRemoveFromPlaylist_Action();
  bool AudioSaveSettingsAsDefault_Action();
  bool AudioGetInfo_Action();
  bool LyricsEditLyrics_Action();
  bool FullScreenMenu_Action();
  bool ManualControlMenu_Action();
  bool LyricsDownMenu_Action();
  bool LyricsUpMenu_Action();
  bool LyricsConvertEmbeddedLyrics_Action();
  bool LyricsConvertlrcFile_Action();
  bool LyricsBigger_Action();
  bool LyricsSmaller_Action();
  bool MIDIAddMIDIEvents_Action();
  bool MIDIDeleteMIDIEvents_Action();
  bool MIDIBuildMIDIEvents_Action();
  bool MIDIRemoveInstruments_Action();
  bool MIDISendAllNotesOff_Action();
  bool MIDIResetMIDIDevices_Action();
  bool MIDILaunchMIDIControlPanel_Action();
  bool LightsAddLightshow_Action();
  bool LightsDeleteLightshow_Action();
  bool LightsBuildLightshow_Action();
  bool LightsNewDeviceFile_Action();
  bool LightsOpenDeviceFile_Action();
  bool LightsOpenConfig_Action();
  bool LightsSaveConfig_Action();
  bool HotkeysAddHotKeyEvents_Action();
  bool HotkeysDeleteHotkeyEvents_Action();
  bool HotkeysBuildHotkeyEvents_Action();
  bool AppHelp_Action();
  bool HelpMirrodel_Action();
  bool HelpLookForUpdates_Action();
  bool eListMenu_Action();
  bool AppleAbout_Action();

  // --- state the menu commands read and write ---------------------------
  bool WindowNeedsSaving = false;    // the open playlist has unsaved changes
  bool PlaylistFileExists = false;   // the open playlist has a file
  platform::FolderItem PlaylistFilename;
  bool SaveWasCancelled = false;
  bool ShowClock = false;
  bool ShowNextSongDisplay = false;
  bool ManualLyricsControl = false;
  bool ShowingButtonView = false;
  QPointer<FootControllerStatusWindow> FootControllerStatusPalette;

  // --- operations the menu commands hand their work to ------------------
  // playlist documents
  void CreateNewPlaylist();
  void AddToPlaylist();
  void AddFolderToPlayList();
  void RemoveFromPlaylist();
  void GetInfoForPlayListItem();
  // False when there is no file or the write failed (the user was told).
  bool SavePlaylistNoDialog();
  void SavePlaylistWithDialog();
  void OpenPlaylist(const platform::FolderItem& f);
  // unsaved-changes state and row numbering of the open playlist
  void WindowModified();
  void WindowSaved();
  void MarkToBeSaved();
  void RenumberPlaylist();
  void PlayListSortComplete();
  bool IsPlayListSorting = false;      // the list's own header sort is running
  bool PlaylistIsBeingOpened = false;  // OpenPlaylist is running
  platform::FolderItem GetRecentOpenFolderItem(int index) const;
  static QString ExtensionStripped(const platform::FolderItem& file);
  // cue files of the selected row
  void AddLightShow();
  void AddMIDIEvents();
  void AddHotkeys();
  void ClearLightShow();
  void ClearMIDIEvents();
  void ClearHotkey();
  void BuildLightshow();
  void BuildMIDI();
  void BuildHotkeys();
  // lyrics
  void EditLyricsRoutine();
  void FullScreenLyrics();
  void ScrollLyricsDown();
  void ScrollLyricsUp();
  // window shell
  void QuitProgram();
  void TempTurnOffFloatingWindows();
  void ReinstateFloatingWindows();
  // button view
  void ShowButtonView();
  void ShowPlaylistView();
  void HandlePageUpKeypress();
  void HandlePageDownKeypress();

  // --- window state shared by the layout, the opening and the playlist ----
  int PlayListTextSize = 28;            // points
  bool ItalicSongNames = false;         // songs without lyrics in italics
  bool LeftSplitterIsCollapsed = false;
  bool RightSplitterIsCollapsed = false;
  bool PlayListExpanded = false;
  int PlayListWidth = 0;
  int PlaylistWidthWithUncollapsedRightSplitter = 0;
  int PlaylistLeftWithUncollapsedLeftSplitter = 0;
  bool WindowIsOpen = false;
  bool PlayListNameIsBeingEdited = false;

  // --- adding songs, removing songs, library views ------------------------
  void OpenSongToPlayList(const platform::FolderItem& f);
  bool IsFileMIDI() const;
  void AddEntireLibraryToPlayList();
  void AddAllAudioFilesToPlaylist();
  void AddAllMIDIFilesToPlaylist();
  void AddTop25FilesToPlaylist();

  // --- playlist library list, playlist file commands, menus, drops --------
  void FillPlayListLibrary();
  void HandlePlaylistLibraryContextualMenu();
  void DuplicatePlaylist();
  void RenamePlaylist();
  void SetupPlayListContextualMenu();

  // --- window layout: control positions, splitters, header, toolbars ------
  void SetupControlPositions();
  void PlayListColumnSetup();
  void ExpandPlaylistColumns();

  // --- window shell: opening, activation, closing, enabling, readouts -----

 protected:
  void Event_Open() override;

 private:
  void Layout();
  void CreateControls();
  void OpenControls();
  void Register(QObject* member, const QString& name);
  platform::Timer* MakeTimer(const QString& name, int mode, int periodMs);

  std::vector<std::pair<QString, QObject*>> members_;
};
