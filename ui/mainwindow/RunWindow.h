#pragma once
// The main performance window: the open playlist, the cue lists of the
// loaded song, the players, the serial line and the timers that run the show.
//
// The facets, bottom up; each is the base class of the next:
//   ui/mainwindow/RunWindowControls.h            controls, timers, players, serial port
//   playlist/ui/RunWindowPlaylist.h              the playlist documents, library views
//   online/ui/RunWindowOnline.h                  online services: the update check
//   footcontroller/ui/RunWindowFootController.h  the foot controller and the fog machine
//   midi/ui/RunWindowMIDIPlayer.h                the MIDI song player
//   engine/ui/RunWindowShowEngine.h              the show engine: players, transport, cues
//   lyrics/ui/RunWindowLyrics.h                  the lyrics
//   ui/buttonview/RunWindowButtonView.h          the button view
//   ui/playlistview/RunWindowPlaylistView.h      the playlist views
//   ui/mainwindow/RunWindow.h                    this class: the window shell
// A facet's steps use the facets below it; a step that needs a facet above
// (the foot controller starting the show, say) reaches it through Self().
#include <QPixmap>
#include <QPointer>
#include <functional>

#include "platform/ColumnSum.h"
#include "playlist/PlaylistRow.h"
#include "ui/playlistview/RunWindowPlaylistView.h"

class QPainter;

namespace ShellRules {
struct PlayState;
}

class FootControllerStatusWindow;
class VolumeSliderPopupWindow;
class TunerSliderPopupWindow;
class QImage;

// The main performance window. Each subsystem declares its part of it in a
// facet of its own folder; the facets build on one another (the map above)
// and this class, the window shell, completes them: layout, splitters,
// toolbars, menus, opening, activation, closing, enabling and readouts.
class RunWindow : public RunWindowPlaylistView {
  Q_OBJECT
 public:
  explicit RunWindow(QWidget* parent = nullptr);
  ~RunWindow() override;

  // --- menu commands -----------------------------------------------------
  // Binds every menu command the main window answers (the constructor does).
  void InstallMenuHandlers();
  // The main window's menu update: the menu states into the items it governs.
  void Event_EnableMenuItems() override;
  bool FileNewPlaylist_Action();
  bool FileOpen_Action();
  bool OpenRecentMenu_Action(int index);
  // Opens a playlist another start of the program was given, as choosing it
  // in the playlist library would. "" when it opens; otherwise why not (a
  // show is playing, a playlist is being opened, it is not a playlist).
  QString OpenHandedPlaylist(const platform::FolderItem& file);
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
  bool ShowClock = false;
  bool ShowNextSongDisplay = false;
  QPointer<FootControllerStatusWindow> FootControllerStatusPalette;

  // --- operations the menu commands hand their work to ------------------
  void QuitProgram();
  // The desktop session is ending (or saving itself): what a quit saves is
  // saved, without closing anything. With `mayAsk` the windows with unsaved
  // work ask as at a quit; false when the user keeps work (the session's end
  // is refused). Without it nothing is asked and only what needs no question
  // is saved.
  bool SaveForSessionEnd(bool mayAsk);
  void TempTurnOffFloatingWindows();
  void ReinstateFloatingWindows();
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

  // --- window layout: control positions, splitters, header, toolbars ------
  // One layout pass: every control placed for the window's size and state.
  void SetupControlPositions();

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
  // Module state: false again at every reset.
  static bool& OpenForTheShow;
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

  // Activation, keys and size changes.
  bool Event_KeyDown(const QString& key);
  // A key pressed in one of the window's controls, handed to Event_KeyDown
  // as the window would get it; true when handled.
  bool PassKeyToWindow(const QKeyEvent& event);
  void UpdateSystemActivity();
  bool TempHideClock = false;
  bool TempHideNextSongDisplay = false;

  // Closing and quitting.
  bool CancelClose(bool appQuitting) override;
  // Ends the application once the windows are closed (tests replace it).
  // Module state: none again at every reset.
  static std::function<void()>& QuitApplication;
  // Delete the temporary MIDI copies (only those of the program's own temporary folder).
  void CleanupTempMIDIFiles();

  // Idle enabling of menus and buttons.
  void ActivateAppropriateMenus();
  void ActivateAppropriateButtons();
  void SetupSliders();

  // Readouts: header time, time remaining, song volume and tuning, rating.
  QString GetTimeDisplay() const;
  // What the players are doing now, as the header time and time remaining read it.
  ShellRules::PlayState CurrentPlayState() const;
  void UpdateTimeRemaining();
  void PaintTimeRemaining(QPainter& g);
  QImage TimeRemainingPicture(int width, int height);
  // The toolbar readout's words, as drawn when it is shown.
  QString TimeRemainingText();
  double TimeInNextSongs = 0;
  // The playlist's song lengths summed from each row on: a selection or a
  // paint of the readout reads one number, the rows are read again only
  // after they changed.
  platform::ColumnSum NextSongLengths{PlaylistRow::SongLength};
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

 protected:
  void Event_Activate() override;
  void Event_Deactivate() override;
  void Event_Resized() override;
  void Event_Resizing() override;
  void Event_Close() override;
  void keyPressEvent(QKeyEvent* event) override;
  // Tab in the song view is the type-ahead's search again, not a step to the
  // next control; Shift+Tab still steps back out of it.
  bool focusNextPrevChild(bool next) override;

 private:
  // Whether the keys go to the song view: the playlist has the focus, or the
  // button view is shown and no other control has it.
  bool SongViewHasTheKeys() const;
  void InstallShellHandlers();
  void DeactivationSettled();
  // Saves the modified playlist for a close; false when the user keeps the window open.
  bool SavePlaylistBeforeClosing();
  // The first half of a quit: the playlist saved, then every other window
  // closed. False when the user stays (a question cancelled, a save that
  // failed): the program then goes on as it was, and Quit works again.
  bool CloseOtherWindowsToQuit();
  // What the window keeps across runs, to the preferences.
  void StoreWindowPreferences();
  // How far a quit has come: asking the other windows, all of them closed,
  // ending (this window closing, the application told to quit).
  enum class QuitStage { None, Asking, OthersClosed, Ending };
  QuitStage quitStage_ = QuitStage::None;
  bool changesDropped_ = false;  // the user let unsaved changes go for this shut-down

 protected:
  void Event_Open() override;

 private:
  // The steps of Event_Open, in order.
  void OpenTitleAndPopups();
  // False when there is no room for the preferences (the user was told and can only quit).
  bool EnoughRoomForPreferences();
  void OfferFirstRunChoices();
  void OpenWindowFrame();
  void OpenPlaylistPane();
  void OpenShowData();
  void OpenTransportAndMenus();
  void OpenFootControllerPalette();
  void LoadShowSettings();
  // Returns whether the lyrics are controlled by hand.
  bool ApplyShowPreferences();
  void StartShowTimers(bool manualLyrics);
  void Layout();
  void CreateControls();
  void OpenControls();
};

inline RunWindow& RunWindowControls::Self() { return static_cast<RunWindow&>(*this); }
inline const RunWindow& RunWindowControls::Self() const { return static_cast<const RunWindow&>(*this); }
