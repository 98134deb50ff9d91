#pragma once
// The main performance window: the open playlist, the cue lists of the
// loaded song, the players, the serial line and the timers that run the show.
#include <QPixmap>
#include <functional>
#include <memory>
#include <vector>

#include "platform/FolderItem.h"
#include "platform/Window.h"

class QPainter;

namespace platform {
class Canvas;
class ListBox;
class Timer;
class SerialPort;
class ContextualMenu;
class RichTextField;
namespace media {
class Movie;
class MoviePlayer;
class NotePlayer;
}  // namespace media
}  // namespace platform

namespace ShellRules {
struct PlayState;
}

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
class VolumeSliderPopupWindow;
class TunerSliderPopupWindow;
class QImage;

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
  // "highest position,button size,columns" of a playlist file's button layout.
  static QString GetMaxButtonViewPositionUsed(const platform::FolderItem& file);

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
  // OpenSongToPlayList, then the file as a movie (none when it cannot be played).
  std::shared_ptr<platform::media::Movie> OpenSongToPlayListWithAudioReturn(const platform::FolderItem& f);
  // What OpenSongToPlayList did with one file.
  struct AddedSong {
    bool added = false;  // a row was appended
    bool known = false;  // the row came from the song database
    std::shared_ptr<platform::media::Movie> movie;  // the file as a movie, when it was opened
    QString allSongsLayout, allAudioLayout, allMIDILayout;  // a known song's stored view layouts
  };
  AddedSong AppendSongRow(const platform::FolderItem& f);
  bool IsFileMIDI() const;
  // The files chosen for AddToPlaylist, added in the order of their names.
  void AddChosenFilesToPlaylist(std::vector<platform::FolderItem> files);
  // Readies the player for the last song added: `movie` (not null) of `file`.
  void AddToPlayListCleanUp(const std::shared_ptr<platform::media::Movie>& movie, const platform::FolderItem& file);
  // Whether a file below a chosen folder is added by AddFolderToPlayList.
  static bool IsFolderSongFile(const platform::FolderItem& file);
  void AddEntireLibraryToPlayList();
  void AddAllAudioFilesToPlaylist();
  void AddAllMIDIFilesToPlaylist();
  void AddTop25FilesToPlaylist();
  // Switches the main loop and the system-volume check off while it lives
  // (or until Resume); then the main loop runs again with its old period.
  class MainLoopPause {
   public:
    explicit MainLoopPause(RunWindow& window);
    ~MainLoopPause();
    MainLoopPause(const MainLoopPause&) = delete;
    MainLoopPause& operator=(const MainLoopPause&) = delete;
    void Resume();

   private:
    RunWindow& window_;
    int period_ = 0;
    bool paused_ = true;
  };
  // State of the loaded song that the add and remove commands reset.
  double MovieLength = 0;                 // seconds
  double TuningLoopLeftPosition = 0;      // seconds
  double TuningLoopRightPosition = 0;     // seconds
  QString MostRecentSongTitle;            // "" when no song is loaded
  QString CurrentLyric;
  // Button-view services of the playlist (rows' column 22 and the directory).
  void SetupButtonViewButtons();
  void SetupButtonViewDirectory();
  void SelectFirstButtonInButtonView();
  qint32 GetMaxButtonViewPositionCurrentlyUsed();
  bool CheckForDuplicateButtonViewPosition(qint32 position) const;
  void AddDefaultButtonViewConfigToDefaultPlaylist();

  // --- playlist library list, playlist file commands, menus, drops --------
  void FillPlayListLibrary();
  void HandlePlaylistLibraryContextualMenu();
  void DuplicatePlaylist();
  void RenamePlaylist();
  void SetupPlayListContextualMenu();
  // Hooks the events of the library list, of the playlist's contextual click
  // and of the library timers; the end of OpenControls calls it once.
  void InstallPlayListLibraryEvents();
  void PlayListLibraryList_Change();
  bool PlayListLibraryList_MouseDown(int x, int y);
  void PlayListLibraryList_DoubleClick();
  void PlayListLibraryList_CellGotFocus(int row, int column);
  void PlayListLibraryList_CellLostFocus(int row, int column);  // the rename step
  void ChangeLibraryRow_Action();
  void PlayListLibrarySetup_Action();
  bool Playlist_MouseDown(int x, int y);
  void AddPlayListButton_Action();  // a new playlist, unless just locked out
  void ActionButton_Action();       // the library menu
  // The delete window removed this playlist file: when it is the open
  // playlist's file, the window lets go of it, so nothing writes it back.
  void PlaylistFileDeleted(const platform::FolderItem& file);
  // The command of the playlist's contextual menu for a caption; nullptr for none.
  using MenuCommand = void (RunWindow::*)();
  static MenuCommand PlayListContextualMenuCommand(const QString& caption);
  int CurrentPlayListLibraryRow = 0;  // the library row the playlist shows
  int LibraryRowToBeSet = -1;         // what ChangeLibraryRow selects
  // A switch stopped by a failed save is putting the old row back.
  bool LibraryRowBeingRestored = false;
  // dropping songs on a playlist of the library
  int CalculateRowToTakeDrop() const;
  int RowMouseOver() const;
  // The same for a point in the library list's coordinates.
  int CalculateRowToTakeDropAt(int x, int y) const;
  int RowMouseOverAt(int x, int y) const;
  void SongDroppedOnPlayList();
  int RowToTakeDrop = -1;
  bool IsDragging = false;
  bool IsDragInListbox = false;

  // --- window layout: control positions, splitters, header, toolbars ------
  // One layout pass: every control placed for the window's size and state.
  void SetupControlPositions();
  // The playlist's normal and expanded column sets.
  void PlayListColumnSetup();
  void ExpandPlaylistColumns();

  // Window frame and minimum size.
  void SetupMinimumWindowSize();
  // Measures the frame of `w` (title bar counted in the top) into the four
  // Frame properties; an unmeasurable frame leaves them as they were.
  void GetWindowFrameDimensions(QWidget* w);
  void EnsureWindowNotSmallerThanMinimumSize();
  int FrameTopHeight = 0;
  int FrameLeftWidth = 0;
  int FrameBottomHeight = 0;
  int FrameRightWidth = 0;
  // The narrowest Song column the pane operations leave: row height x 40 / 18.
  double MinimumSongWidth() const;

  // Header bar: wide (84 high) from 1200 pixels of width, narrow (124) below.
  void SetupHeaderBarBackground();
  void HeaderBarLeft_Paint(QPainter& g);
  void HeaderBarRight_Paint(QPainter& g);
  bool ShowingNarrowHeader = false;
  QPixmap DisplayedHeaderBarImage;      // empty until the first set-up
  QPixmap DisplayedHeaderBarMaskImage;
  QPixmap HeaderControlsScratchImage;   // the header panel's own paint buffer
  // Full-screen lyrics state the layout reads (the lyrics switch sets them).
  bool LyricsFullScreen = false;
  bool ShowHeaderWithFullScreenLyrics = true;
  bool ChangingLyricDisplaySize = false;

  // Splitter strips: dragging, clicking, collapsing and expanding the panes.
  void SetupSplitterPositions();
  void CollapseLeftSplitter();
  void ExpandLeftSplitter();
  void CollapseRightSplitter();
  void ExpandRightSplitter();
  void LeftSplitter_Paint(QPainter& g);
  void RightSplitter_Paint(QPainter& g);
  bool LeftSplitter_MouseDown(int x, int y);
  bool RightSplitter_MouseDown(int x, int y);
  void LeftSplitter_MouseDrag(int x, int y);
  void RightSplitter_MouseDrag(int x, int y);
  void LeftSplitter_MouseUp(int x, int y);
  void RightSplitter_MouseUp(int x, int y);
  void LeftSplitter_DoubleClicked(int x, int y);
  void RightSplitter_DoubleClicked(int x, int y);
  int LastSplitterX = 0;
  bool DisallowDragging = false;

  // Toolbars of the list view and the button view.
  void ShowPlaylistToolbarButtons();
  void ShowButtonViewToolbarButtons();
  void makeAlternateButtonStates();
  static QPixmap makePressedIcon(const QPixmap& source);
  QPixmap RewindAllSelected;
  QPixmap RewindSelected;
  QPixmap PlayButtonOffSelected;
  QPixmap StopButtonOffSelected;
  QPixmap FastForwardButtonSelected;
  // Wires the splitter strips and header bars to their handlers (construction).
  void InstallLayoutHandlers();

  // --- window shell: opening, activation, closing, enabling, readouts -----
  // The opening brings up the whole show (start-up windows, song database,
  // pedal tables, floating windows, timers, the last playlist). Only the
  // program's start-up asks for that; a window made for anything else opens
  // bare, with its controls only.
  static bool OpenForTheShow;
  // The bare window background: a click is claimed, nothing else happens.
  bool Event_MouseDown(int x, int y);
  void Event_Paint(QPainter& g);
  void Event_MouseUp(int x, int y);
  // "<playlist name>[*]", or the program's name when no playlist file is open.
  void SetWindowTitleFromPlaylist();
  bool WindowIsActive = false;          // pedal input is acted on
  bool TimeCounterReversed = false;     // header counts the time left
  QPointer<VolumeSliderPopupWindow> VolumeControlWindow;
  QPointer<TunerSliderPopupWindow> TuningControlWindow;
  // Transport state the opening and the enabling set (the engine draws it).
  bool PlayButtonEnabledState = false;
  int PlayButtonState = 0;
  int StopButtonState = 0;
  bool TransportDisabled = false;
  bool LoopEndWait = false;             // a loop ending waits for its pass to play out

  // Activation, keys and size changes.
  bool Event_KeyDown(const QString& key);
  void UpdateSystemActivity();
  bool TempHideClock = false;
  bool TempHideNextSongDisplay = false;

  // Closing and quitting.
  bool CancelClose(bool appQuitting) override;
  // Ends the application once the windows are closed (tests replace it).
  static std::function<void()> QuitApplication;
  // Delete the temporary MIDI copies (only those of the program's own temporary folder).
  void CleanupTempMIDIFiles();

  // Idle enabling of menus and buttons.
  void ActivateAppropriateMenus();
  void ActivateAppropriateButtons();
  void SetupSliders();
  int LoadedSongVolume = 100;
  int LoadedSongTuning = 0;

  // Readouts: header time, time remaining, song volume and tuning, rating.
  QString GetTimeDisplay() const;
  // What the players are doing now, as the header time and time remaining read it.
  ShellRules::PlayState CurrentPlayState() const;
  void UpdateTimeRemaining();
  void PaintTimeRemaining(QPainter& g);
  QImage TimeRemainingPicture(int width, int height);
  double TimeInNextSongs = 0;
  // Repaint the readout on its button (composed in the button's paint).
  void DrawVolumeSetting();
  void DrawTuningSetting();
  QImage VolumeReadoutPicture() const;
  QImage TuningReadoutPicture() const;
  void VolumeSliderButton_Paint(QPainter& g);
  void TunerSliderButton_Paint(QPainter& g);
  void DrawRating(QPainter& g, const QSize& cell, int rating, bool selected);
  QPixmap Stars;
  QPixmap Stars_sel;

  // The floating windows asked for by the preferences open 250 ms after the opening.
  void ShowClockTimer_Action();
  void ShowNextSongDisplayTimer_Action();

  // Entry points of the show engine that the shell calls (the engine builds them).
  void EnableTransport();
  void DisableTransport();
  void CreateTransportMasks();
  void LoadHotKeySettings();
  void LoadLightSceneMappings();
  void LoadMIDISettings();
  int GetEventCheckingPeriodBasedonEventLists();
  bool HandlePlayListKeypress(const QString& key);

 protected:
  void Event_Activate() override;
  void Event_Deactivate() override;
  void Event_Resized() override;
  void Event_Resizing() override;
  void Event_Close() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void InstallShellHandlers();
  void DeactivationSettled();
  // Saves the modified playlist for a close; false when the user keeps the window open.
  bool SavePlaylistBeforeClosing();
  bool quitting_ = false;  // QuitProgram has begun
  bool changesDropped_ = false;  // the user let unsaved changes go for this shut-down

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
