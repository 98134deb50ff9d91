// The main window's opening: it brings up the show side once per run.
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include "app/ui/AboutBox.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/AudioFolderWindow.h"
#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/ShowSettings.h"
#include "app/util/MP3Info.h"
#include "app/util/SystemFacts.h"
#include "app/ui/WindowUtilities.h"
#include "engine/PedalCueTables.h"
#include "engine/ui/SongVolumePopups.h"
#include "footcontroller/ui/FootControllerStatusWindow.h"
#include "footcontroller/PedalMapping.h"
#include "lighting/LightConfiguration.h"
#include "lighting/LightOutputState.h"
#include "lyrics/ChordNames.h"
#include "midi/MIDIDestinations.h"
#include "midi/MIDIPlayer.h"
#include "online/ui/JoinMailingList.h"
#include "platform/widgets/Canvas.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/ModuleState.h"
#include "platform/NumberText.h"
#include "platform/widgets/RichTextField.h"
#include "platform/Timer.h"
#include "playlist/DatabaseModule.h"
#include "ui/controls/ClockWindow.h"
#include "ui/controls/NextSongWindow.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/controls/WindowPlacing.h"
#include "ui/mainwindow/OpeningRules.h"
#include "ui/mainwindow/RunWindow.h"
#include "ui/mainwindow/ShellRules.h"

using platform::Timer;

namespace {

struct OpeningState {
  bool openForTheShow = false;
};
OpeningState openingState;
platform::ModuleReset openingReset("RunWindow.Opening", [] { openingState = OpeningState(); });

}  // namespace

bool& RunWindow::OpenForTheShow = openingState.openForTheShow;

namespace ShellRules {

int PlaylistTextPoints(const QString& storedIndex) {
  const int points = Main::ConvertFontSize(platform::ValInt(storedIndex));
  // An index the size list does not know would give rows 0 pixels high.
  return points > 0 ? points : Main::ConvertFontSize(8);
}

int PlaylistRowHeight(int points) { return static_cast<int>(points * 1.8); }

int OpeningPlaylistWidth(int storedWidth, int uncollapsedWidth, int room) {
  int width = storedWidth;
  if (width < 30) width = (uncollapsedWidth > 30 && uncollapsedWidth < room) ? uncollapsedWidth : 682;
  if (room < width) width = 682;
  return width;
}

}  // namespace ShellRules

namespace {

int MenuBarHeightOf(const QMainWindow& w) {
  const QMenuBar* bar = qobject_cast<QMenuBar*>(w.menuWidget());
  return bar && !bar->isNativeMenuBar() ? bar->sizeHint().height() : 0;
}

// Gives the window a frame (its geometry, menu bar included) such that the
// content has its size at once, also while the window is still hidden.
void ApplyFrame(RunWindow& w, const QRect& frame) {
  w.move(frame.topLeft());
  w.SetContentSize(frame.width(), std::max(0, frame.height() - MenuBarHeightOf(w)));
}

}  // namespace

void RunWindow::SetWindowTitleFromPlaylist() {
  // The playlist's display name, as the library lists it: without ".pls".
  const QString name = (PlaylistFileExists && !PlaylistFilename.IsNull()) ? ExtensionStripped(PlaylistFilename)
                                                                         : QStringLiteral("Quorvane");
  setWindowTitle(name + QStringLiteral("[*]"));
}

bool RunWindow::Event_MouseDown(int x, int y) {
  (void)x;
  (void)y;
  return true;
}

void RunWindow::Event_Paint(QPainter& g) { (void)g; }

void RunWindow::Event_MouseUp(int x, int y) {
  (void)x;
  (void)y;
}

void RunWindow::InstallShellHandlers() {
  PlaylistToolbarFiller->Paint = [this](QPainter& g) { PaintTimeRemaining(g); };
  VolumeSliderButton->Paint = [this](QPainter& g) { VolumeSliderButton_Paint(g); };
  TunerSliderButton->Paint = [this](QPainter& g) { TunerSliderButton_Paint(g); };
  // The engine may have bound its own handlers already; theirs stay.
  if (!ShowClockTimer->Action) ShowClockTimer->Action = [this] { ShowClockTimer_Action(); };
  if (!ShowNextSongDisplayTimer->Action)
    ShowNextSongDisplayTimer->Action = [this] { ShowNextSongDisplayTimer_Action(); };
}

void RunWindow::ShowClockTimer_Action() {
  ClockWindow::Shared()->show();
  MainMenu::Menu().SetChecked(QStringLiteral("FileShowClock"), true);
  PrefsStore::SetPrefBoolean(QStringLiteral("ShowClock"), true);
}

void RunWindow::ShowNextSongDisplayTimer_Action() {
  NextSongWindow::Shared()->show();
  MainMenu::Menu().SetChecked(QStringLiteral("FileShowNextSong"), true);
  PrefsStore::SetPrefBoolean(QStringLiteral("ShowNextSongDisplay"), true);
}

void RunWindow::Event_Open() {
  InstallShellHandlers();
  if (!OpenForTheShow) return;
  OpenTitleAndPopups();
  if (!EnoughRoomForPreferences()) return;
  OfferFirstRunChoices();
  OpenWindowFrame();
  OpenPlaylistPane();
  OpenShowData();
  OpenTransportAndMenus();
  OpenFootControllerPalette();
  LoadShowSettings();
  const bool manualLyrics = ApplyShowPreferences();
  StartShowTimers(manualLyrics);
  unsetCursor();
}

void RunWindow::OpenTitleAndPopups() {
  // 1. The Window menu lists the window under its name, without the
  // unsaved-changes placeholder the title then gets.
  GlobalMethods::NumberOfDMXChannels = 32;
  setWindowTitle(QStringLiteral("Quorvane"));
  GlobalMethods::AddToWindowMenu(this);
  SetWindowTitleFromPlaylist();

  // 2. The song volume and tuning pop-ups live as long as the window.
  VolumeControlWindow = new VolumeSliderPopupWindow(this);
  VolumeControlWindow->hide();
  TuningControlWindow = new TunerSliderPopupWindow(this);
  TuningControlWindow->hide();

  // 3.
  setCursor(Qt::WaitCursor);
}

bool RunWindow::EnoughRoomForPreferences() {
  // 5. Without room for the preferences the user can only quit.
  if (Main* app = App(); app && app->NotEnoughFreeSpaceFlag) {
    QuittingAlertBox alert;
    alert.BigText->setText(QStringLiteral("Not enough free space available to initialize preferences."));
    alert.SmallText->setText(QStringLiteral("Free up at least 20KB of disk space and retry."));
    platform::Dialogs::ShowModal(alert);
    return false;
  }
  return true;
}

void RunWindow::OfferFirstRunChoices() {
  // The song database's check runs while the splash stands.
  DatabaseModule::PrepareDatabaseAhead();
  // So are the window's own tables and pictures made (they tell nothing and
  // read no setting a first-run question sets): the window is up sooner once
  // the splash has gone.
  MIDIPlayer::CreateAllChordDictionaries();
  makeAlternateButtonStates();
  // 6.-8. Splash, the mailing-list offer (once per preferences file), the audio folder.
  aboutDlog::ShowSplash();
  if (OpeningRules::OffersMailingList(PrefsStore::GetPrefBoolean(QStringLiteral("UserChoseElistOption"), false),
                                      PrefsStore::GetPrefBoolean(QStringLiteral("JoinedeList"), false))) {
    if (JoinMailingList::Offer()) PrefsStore::SetPrefBoolean(QStringLiteral("UserChoseElistOption"), true);
  }
  SetAudioFolderWindow::AskWhenNotChosen();
}

void RunWindow::OpenWindowFrame() {
  // 9. A first run fills the main screen; a stored frame replaces that.
  GetWindowFrameDimensions(this);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    ApplyFrame(*this, OpeningRules::FirstRunFrame(screen->availableGeometry(), FrameLeftWidth, FrameTopHeight,
                                                  FrameRightWidth, FrameBottomHeight));
  }
  SetupMinimumWindowSize();  // the least size the panes take, known before the layout pass
  // The stored values are the window's own geometry, frame excluded. Only
  // the size is applied again: a move would place the frame there and the
  // window would creep down by its title bar at every start. A size that
  // does not fit this screen (kept at another scale or on another screen:
  // larger than it, or less than the design, the window scrolled there) is
  // not taken back, and the window fills the screen as at the first start.
  const QRect unstored = geometry();
  bool belowDesign = false;
  const bool stored = WindowPlacing::StoredPlace(QStringLiteral("RunWindow"), *this, &belowDesign).has_value();
  if (belowDesign) setGeometry(unstored);
  if (!stored || belowDesign) {
    // The frame of a window not shown yet is unknown, so the fill above can
    // be too tall by the title bar; the window manager's own maximised state
    // fills the screen exactly once the window appears.
    setWindowState(windowState() | Qt::WindowMaximized);
  } else {
    // Fitted to the screen it opens on (stored on a larger screen, or on one
    // that is gone, it would reach past the edges with the transport).
    const WindowPlacement::Placement placed =
        WindowPlacing::Place(this, geometry(), WindowPlacement::Corner::TopLeft);
    SetContentSize(placed.rect.width(), std::max(0, placed.rect.height() - MenuBarHeightOf(*this)));
    // Cut down to the screen, it fills it: the window manager's maximised
    // state fits the frame exactly, title bar included, once it appears.
    if (placed.shrunk) setWindowState(windowState() | Qt::WindowMaximized);
  }
  EnsureWindowNotSmallerThanMinimumSize();
}

void RunWindow::OpenPlaylistPane() {
  // 10. Playlist text.
  PlayListTextSize = ShellRules::PlaylistTextPoints(PrefsStore::GetPrefString(QStringLiteral("PlaylistTextSize"),
                                                                              QStringLiteral("8")));
  Playlist->SetDefaultRowHeight(ShellRules::PlaylistRowHeight(PlayListTextSize));
  ItalicSongNames = PrefsStore::GetPrefBoolean(QStringLiteral("ItalicNames"), false);

  // 11.-13. The playlist pane.
  const int left = PrefsStore::GetPrefNumber(QStringLiteral("PlaylistLeft"), Playlist->x());
  Playlist->move(left, Playlist->y());
  const int storedWidth = PrefsStore::GetPrefNumber(QStringLiteral("PlaylistWidth"), Playlist->width());
  // The remembered pane sizes default to the design's, as every layout pass reads them.
  PlaylistWidthWithUncollapsedRightSplitter =
      PrefsStore::GetPrefNumber(QStringLiteral("PlaylistWidthWithUncollapsedRightSplitter"), 682);
  PlaylistLeftWithUncollapsedLeftSplitter =
      PrefsStore::GetPrefNumber(QStringLiteral("PlaylistLeftWithUncollapsedLeftSplitter"), 187);
  const int width =
      ShellRules::OpeningPlaylistWidth(storedWidth, PlaylistWidthWithUncollapsedRightSplitter, Width() - Playlist->x());
  Playlist->resize(width, Playlist->height());
  PlayListWidth = Playlist->width();
  LyricDisplay->move(Playlist->x() + Playlist->width(), LyricDisplay->y());

  // 14.-15. The text field lays itself out again when its size changes.
  PlayListColumnSetup();
  SetupControlPositions();
  if (PrefsStore::GetPrefBoolean(QStringLiteral("ShowButtonView"), false)) ShowButtonView();
  WindowIsOpen = true;
  Playlist->setFocus();
}

void RunWindow::OpenShowData() {
  // 16.
  ConnectFootController->SetPeriod(2000);
  ConnectFootController->SetMode(PrefsStore::GetPrefBoolean(QStringLiteral("AutoReconnect"), true)
                                     ? Timer::ModeMultiple
                                     : Timer::ModeSingle);

  // 17.
  DatabaseModule::CreateNewDatabase();
  DatabaseModule::OpenDatabase();
  MP3Info::CreateGenreArray();

  // 18. An unconfigured light channel n has DMX address n. The devices come
  // along, so that the show sends each channel the way its device takes
  // values; one that cannot be read is told of when the light editor opens.
  QStringList unreadableDevices;
  GlobalMethods::ApplyLightConfiguration(unreadableDevices);
}

void RunWindow::OpenTransportAndMenus() {
  // 19. The transport's start look lasts only until DisableTransport below.
  WindowNeedsSaving = false;
  PlaylistFileExists = false;
  PlayButtonEnabledState = false;
  PlayButtonState = 3;
  StopButtonState = 1;

  // 20.
  if (Main* app = App()) {
    app->FileSaveMenuState = false;
    app->FileSavePlaylistAsMenuState = false;
  }

  // 21.-23.
  GlobalMethods::SetupMIDIDestinations();
  MIDIPlayer::SetMIDIFileDestination();
  GlobalMethods::MIDILightDevice = PrefsStore::GetPrefString(QStringLiteral("MIDILightDevice"), QStringLiteral("None"));
  GlobalMethods::MIDILightChannel =
      platform::ValInt(PrefsStore::GetPrefString(QStringLiteral("MIDILightChannel"), QStringLiteral("1")));
}

void RunWindow::OpenFootControllerPalette() {
  // 24.
  // The palette is tied to the main window's native window, which must
  // exist before the palette shows, or the window manager never learns whose
  // palette it is and lets it sink behind the main window.
  winId();
  FootControllerStatusPalette = new FootControllerStatusWindow(this);
  const bool showStatus = PrefsStore::GetPrefBoolean(QStringLiteral("ShowFootControllerButtonStatus"), false);
  FootControllerStatusPalette->setVisible(showStatus);
  // Shown again once the main window is up: a palette mapped before its main
  // window is left behind it by the window manager.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!FootControllerStatusPalette || !FootControllerStatusPalette->isVisible() || !isVisible()) return;
        FootControllerStatusPalette->hide();
        FootControllerStatusPalette->show();
      },
      Qt::QueuedConnection);
  MainMenu::Menu().SetChecked(QStringLiteral("FileShowButtonStatus"), showStatus);
}

void RunWindow::LoadShowSettings() {
  // 25.-27.
  GlobalMethods::LoadButtonMapping();
  // Every button starts on its first action.
  for (int button = 1; button <= 6; ++button)
    UpdateControllerStatusBar(button, GlobalMethods::PedalCues().PedalChoice[size_t(button)]);
  CreateTransportMasks();
  DisableTransport();
  LoadHotKeySettings();
  LoadLightSceneMappings();
  LoadMIDISettings();
  // No song plays yet (the show starts stopped).
  Show.SetPlayingRow(-2);
  FillPlayListLibrary();
}

bool RunWindow::ApplyShowPreferences() {
  // 28.-32.
  GlobalMethods::StopButtonBehavior1 = PrefsStore::GetPrefBoolean(QStringLiteral("StopBehavior1"), false);
  GlobalMethods::FileValidityCheck = PrefsStore::GetPrefBoolean(QStringLiteral("FileValidityCheck"), false);
  GlobalMethods::ShowTimeRemaining = PrefsStore::GetPrefBoolean(QStringLiteral("ShowTimeRemaining"), true);
  if (PrefsStore::GetPrefBoolean(QStringLiteral("ShowClock"), false)) ShowClockTimer->SetMode(Timer::ModeSingle);
  if (PrefsStore::GetPrefBoolean(QStringLiteral("ShowNextSongDisplay"), false)) {
    ShowNextSongDisplayTimer->SetPeriod(250);
    ShowNextSongDisplayTimer->SetMode(Timer::ModeSingle);
  }
  TimeCounterReversed = PrefsStore::GetPrefBoolean(QStringLiteral("TimeCounterDirection"), false);
  const bool manualLyrics = PrefsStore::GetPrefBoolean(QStringLiteral("ManualLyricsControl"), false);
  if (Main* app = App()) {
    app->LyricsDownMenuState = manualLyrics;
    app->LyricsUpMenuState = manualLyrics;
  }
  if (manualLyrics) MainMenu::Menu().SetChecked(QStringLiteral("ManualControlMenu"), true);
  return manualLyrics;
}

void RunWindow::StartShowTimers(bool manualLyrics) {
  // 33.-37. From here on the show's timers run.
  PlayListLibrarySetup->SetPeriod(500);
  PlayListLibrarySetup->SetMode(Timer::ModeSingle);
  ManualLyricsControl = manualLyrics;
  MainEventLoop->SetPeriod(200);
  MainEventLoop->SetMode(Timer::ModeMultiple);
  if (GlobalMethods::SystemVolumeIsObtainable) {
    SystemVolumeCheck->SetPeriod(500);
    SystemVolumeCheck->SetMode(Timer::ModeMultiple);
  }
}
