#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QtWidgets/qtestsupport_widgets.h>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/ShowSettings.h"
#include "app/ui/WindowUtilities.h"
#include "engine/ui/SongVolumePopups.h"
#include "footcontroller/ui/FootControllerStatusWindow.h"
#include "lighting/LightOutputState.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/Timer.h"
#include "playlist/PlaylistRow.h"
#include "online/ui/JoinMailingList.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/controls/ClockWindow.h"
#include "ui/controls/NextSongWindow.h"
#include "ui/mainwindow/RunWindow.h"
#include "ui/mainwindow/ShellRules.h"

using platform::Timer;

namespace {

// A window opened the way the program's start-up opens it.
class ShowWindow {
 public:
  ShowWindow() {
    RunWindow::OpenForTheShow = true;
    window = std::make_unique<RunWindow>();
    RunWindow::OpenForTheShow = false;
  }
  ~ShowWindow() {
    if (window && window->FootControllerStatusPalette) delete window->FootControllerStatusPalette.data();
  }
  std::unique_ptr<RunWindow> window;
};

bool Ticked(const char* item) { return MainMenu::Menu().Find(item)->Checked; }

class Opening : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    responder = testsupport::ScriptedResponder::Install();
    JoinMailingList::Offer = [this] {
      ++offers;
      return true;
    };
  }
  QStringList ShownWindows() const {
    QStringList names;
    for (const auto& s : responder->shown) names << s.window;
    return names;
  }
  Main app;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
  int offers = 0;
};

}  // namespace

TEST_F(Opening, AWindowMadeForAnythingElseOpensBare) {
  RunWindow w;
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_FALSE(w.WindowIsOpen);
  EXPECT_EQ(w.MainEventLoop->Mode(), Timer::ModeOff);
  EXPECT_EQ(w.PlayListLibrarySetup->Mode(), Timer::ModeOff);
  EXPECT_EQ(w.Width(), RunWindow::DesignWidth);
}

TEST_F(Opening, FirstStartWithoutPreferences) {
  ShowWindow s;
  RunWindow& w = *s.window;
  // Splash, the mailing-list offer, the audio-folder question, in this order.
  const QStringList shown = ShownWindows();
  ASSERT_GE(shown.size(), 2);
  EXPECT_EQ(shown[0], "aboutDlog");
  EXPECT_EQ(offers, 1);  // the sign-up offer
  EXPECT_TRUE(shown.contains("SetAudioFolderWindow"));
  EXPECT_TRUE(PrefsStore::GetPrefBoolean("UserChoseElistOption", false));

  // The window fills the main screen (or keeps its minimum size).
  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(w.geometry().width(), std::max(avail.width() - w.FrameLeftWidth - w.FrameRightWidth, w.minimumWidth()));
  EXPECT_EQ(w.geometry().left(), avail.left() + w.FrameLeftWidth);

  EXPECT_EQ(w.PlayListTextSize, 28);
  EXPECT_EQ(w.Playlist->DefaultRowHeight(), 50);
  EXPECT_EQ(w.windowTitle(), "Quorvane[*]");
  // The Window menu names the window without the unsaved-changes placeholder.
  platform::MenuItem* windows = MainMenu::Menu().Find("WindowMenu");
  ASSERT_NE(windows, nullptr);
  ASSERT_GT(windows->Count(), 0);
  EXPECT_EQ(windows->Item(windows->Count() - 1)->Caption, "Quorvane");
  EXPECT_TRUE(w.WindowIsOpen);
  ASSERT_TRUE(w.VolumeControlWindow);
  ASSERT_TRUE(w.TuningControlWindow);
  EXPECT_FALSE(w.VolumeControlWindow->isVisible());

  struct TimerCase {
    Timer* timer;
    const char* name;
    int mode, period;
  } timers[] = {
      {w.MainEventLoop, "MainEventLoop", Timer::ModeMultiple, 200},
      {w.ConnectFootController, "ConnectFootController", Timer::ModeMultiple, 2000},
      {w.PlayListLibrarySetup, "PlayListLibrarySetup", Timer::ModeSingle, 500},
      {w.ShowClockTimer, "ShowClockTimer", Timer::ModeOff, 250},
      {w.ShowNextSongDisplayTimer, "ShowNextSongDisplayTimer", Timer::ModeOff, 250},
  };
  for (const TimerCase& t : timers) {
    EXPECT_EQ(t.timer->Mode(), t.mode) << t.name;
    EXPECT_EQ(t.timer->Period(), t.period) << t.name;
  }

  // Idle: no song, transport off, nothing to save.
  EXPECT_EQ(w.IndexOfPlayingSong, -2);
  EXPECT_FALSE(w.ShowIsRunning);
  EXPECT_TRUE(w.TransportDisabled);
  EXPECT_FALSE(w.PlayButtonEnabledState);
  EXPECT_FALSE(w.WindowNeedsSaving);
  EXPECT_FALSE(app.FileSaveMenuState);
  EXPECT_FALSE(app.FileSavePlaylistAsMenuState);
  EXPECT_FALSE(w.TimeCounterReversed);
  EXPECT_FALSE(w.ManualLyricsControl);
  EXPECT_FALSE(app.LyricsDownMenuState);
  EXPECT_FALSE(Ticked("ManualControlMenu"));
  EXPECT_FALSE(w.FootControllerStatusPalette->isVisible());
  EXPECT_TRUE(GlobalMethods::ShowTimeRemaining);
  EXPECT_FALSE(GlobalMethods::FileValidityCheck);
  EXPECT_EQ(GlobalMethods::NumberOfDMXChannels, 32);
  EXPECT_EQ(GlobalMethods::MIDILightDevice, "None");
  // Without a light configuration every channel n has DMX address n.
  for (int n = 1; n <= 32; ++n) EXPECT_EQ(app.Channel[n], n) << n;
}

TEST_F(Opening, SignUpIsOfferedOnlyUntilAChoiceWasMade) {
  struct Case {
    bool chose, joined, offered, choseAfter;
  } cases[] = {
      {false, false, true, true},
      {true, false, false, true},
      {false, true, false, false},
      {true, true, false, true},
  };
  for (const Case& c : cases) {
    offers = 0;
    PrefsStore::SetPrefBoolean("UserChoseElistOption", c.chose);
    PrefsStore::SetPrefBoolean("JoinedeList", c.joined);
    ShowWindow s;
    EXPECT_EQ(offers == 1, c.offered) << c.chose << c.joined;
    EXPECT_EQ(PrefsStore::GetPrefBoolean("UserChoseElistOption", false), c.choseAfter) << c.chose << c.joined;
  }
}

TEST_F(Opening, StoredPreferencesComeBack) {
  PrefsStore::SetPrefBoolean("ShowClock", true);
  PrefsStore::SetPrefBoolean("ShowNextSongDisplay", true);
  PrefsStore::SetPrefBoolean("AutoReconnect", false);
  PrefsStore::SetPrefBoolean("TimeCounterDirection", true);
  PrefsStore::SetPrefBoolean("ManualLyricsControl", true);
  PrefsStore::SetPrefBoolean("ShowFootControllerButtonStatus", true);
  PrefsStore::SetPrefBoolean("FileValidityCheck", true);
  PrefsStore::SetPrefBoolean("ShowTimeRemaining", false);
  PrefsStore::SetPrefBoolean("StopBehavior1", true);
  PrefsStore::SetPrefString("PlaylistTextSize", "6");
  PrefsStore::SetPrefBoolean("ItalicNames", true);
  PrefsStore::SetPrefString("MIDILightDevice", "Light Desk");
  PrefsStore::SetPrefString("MIDILightChannel", "9");
  ShowWindow s;
  RunWindow& w = *s.window;
  EXPECT_EQ(w.ShowClockTimer->Mode(), Timer::ModeSingle);
  EXPECT_EQ(w.ShowClockTimer->Period(), 250);
  EXPECT_EQ(w.ShowNextSongDisplayTimer->Mode(), Timer::ModeSingle);
  EXPECT_EQ(w.ConnectFootController->Mode(), Timer::ModeSingle);
  EXPECT_TRUE(w.TimeCounterReversed);
  EXPECT_TRUE(w.ManualLyricsControl);
  EXPECT_TRUE(app.LyricsDownMenuState);
  EXPECT_TRUE(app.LyricsUpMenuState);
  EXPECT_TRUE(Ticked("ManualControlMenu"));
  EXPECT_TRUE(w.FootControllerStatusPalette->isVisible());
  EXPECT_TRUE(Ticked("FileShowButtonStatus"));
  EXPECT_TRUE(GlobalMethods::FileValidityCheck);
  EXPECT_FALSE(GlobalMethods::ShowTimeRemaining);
  EXPECT_TRUE(GlobalMethods::StopButtonBehavior1);
  EXPECT_EQ(w.PlayListTextSize, 20);
  EXPECT_EQ(w.Playlist->DefaultRowHeight(), 36);
  EXPECT_TRUE(w.ItalicSongNames);
  EXPECT_EQ(GlobalMethods::MIDILightDevice, "Light Desk");
  EXPECT_EQ(GlobalMethods::MIDILightChannel, 9);
}

TEST_F(Opening, TheClockComesBackOnceAfterAQuarterSecond) {
  PrefsStore::SetPrefBoolean("ShowClock", true);
  ShowWindow s;
  EXPECT_FALSE(ClockWindow::Existing() && ClockWindow::Existing()->isVisible());
  s.window->ShowClockTimer->Fire();
  ASSERT_TRUE(ClockWindow::Existing());
  EXPECT_TRUE(ClockWindow::Existing()->isVisible());
  EXPECT_TRUE(Ticked("FileShowClock"));
  EXPECT_EQ(s.window->ShowClockTimer->Mode(), Timer::ModeOff);  // single: not again by itself
}

TEST(OpeningRules, PlaylistTextSizeFromTheStoredIndex) {
  struct Case {
    const char* stored;
    int points, rowHeight;
  } cases[] = {
      {"8", 28, 50}, {"0", 9, 16}, {"6", 20, 36}, {"12", 72, 129},
      // Outside the list: the default, never rows 0 pixels high.
      {"13", 28, 50}, {"-1", 28, 50}, {"99", 28, 50},
  };
  for (const Case& c : cases) {
    const int points = ShellRules::PlaylistTextPoints(c.stored);
    EXPECT_EQ(points, c.points) << c.stored;
    EXPECT_EQ(ShellRules::PlaylistRowHeight(points), c.rowHeight) << c.stored;
  }
}

TEST(OpeningRules, PlaylistWidthKeptAtOpening) {
  struct Case {
    int stored, uncollapsed, room, width;
  } cases[] = {
      {20, 400, 900, 400},  // a collapsed pane was stored: the remembered width
      {20, 400, 350, 682},  // the remembered width does not fit: the design width
      {20, 25, 900, 682},   // no usable remembered width
      {1000, 400, 800, 682},
      {500, 400, 900, 500},
      {682, 682, 682, 682},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShellRules::OpeningPlaylistWidth(c.stored, c.uncollapsed, c.room), c.width)
        << c.stored << " " << c.uncollapsed << " " << c.room;
}

TEST_F(Opening, StoredPaneWidthsAndFrameComeBackAfterAQuit) {
  RunWindow::QuitApplication = [] {};
  QRect frame;
  {
    ShowWindow first;
    RunWindow& w = *first.window;
    // A first run fills the screen; the user then gives the window a size of their own.
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    w.show();
    w.setWindowState(Qt::WindowNoState);
    // (Within the 800 x 600 screen of the tests as far as the window's
    // least width lets it: a frame off the screen would be fitted to it.)
    w.setGeometry(0, 20, 1100, 560);
    QCoreApplication::processEvents();
    frame = w.geometry();
    w.QuitProgram();
  }
  platform::Window::SetAppQuitting(false);
  GlobalMethods::ProgramIsQuitting = false;
  GlobalMethods::WindowsAreClosing = false;
  RunWindow::QuitApplication = nullptr;
  EXPECT_EQ(PrefsStore::GetPrefString("RunWindow", ""),
            QStringLiteral("%1,%2,%3,%4").arg(frame.left()).arg(frame.top()).arg(frame.width()).arg(frame.height()));
  ShowWindow second;
  EXPECT_FALSE(second.window->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(second.window->geometry().size(), frame.size());
  EXPECT_EQ(second.window->geometry().topLeft(), frame.topLeft());
  // Once shown, the window stands where it was left, not one frame lower.
  second.window->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(second.window->geometry(), frame);
}

// A frame stored on a larger screen (or on a monitor that is gone) is fitted
// to the screen the window opens on, so that the header's transport (Play,
// Stop) is on it; one that fits is left as it was.
TEST_F(Opening, StoredFrameIsFittedToTheScreenItOpensOn) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* name;
    QString stored;
    bool maximised;
  };
  const Case cases[] = {
      {"3840 x 2160, larger than the screen", QStringLiteral("0,0,3840,2160"), true},
      {"on a monitor to the right that is gone", QStringLiteral("2000,100,1200,500"), false},
      {"fits", QStringLiteral("0,30,1200,500"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrefsStore::SetPrefString(QStringLiteral("RunWindow"), c.stored);
    ShowWindow s;
    RunWindow& w = *s.window;
    EXPECT_EQ(bool(w.windowState() & Qt::WindowMaximized), c.maximised);
    const QRect normal = w.windowState() & Qt::WindowMaximized ? w.normalGeometry() : w.geometry();
    EXPECT_TRUE(screen.contains(normal)) << normal.x() << "," << normal.y() << " " << normal.width() << "x"
                                         << normal.height();
    if (!c.maximised) {
      EXPECT_EQ(normal.height(), 500);
    }
    // The transport's buttons are within the screen's height.
    const QRect play(w.PlayButton->mapTo(&w, QPoint(0, 0)) + normal.topLeft(), w.PlayButton->size());
    EXPECT_LE(play.bottom(), screen.bottom());
  }
}

// --- activation --------------------------------------------------------------

namespace {

class Activation : public OpenedMainWindow {
 protected:
  // Both floating windows on screen and announced, as 200 ms after they opened.
  void ShowFloatingWindows() {
    for (FloatingDisplayWindow* f : std::initializer_list<FloatingDisplayWindow*>{ClockWindow::Shared(),
                                                                                   NextSongWindow::Shared()}) {
      f->show();
      f->Timer1->Fire();
    }
    ASSERT_TRUE(window->ShowClock);
    ASSERT_TRUE(window->ShowNextSongDisplay);
  }
  void Activate() {
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  bool Visible(FloatingDisplayWindow* (*existing)()) {
    FloatingDisplayWindow* f = existing();
    return f && f->isVisible();
  }
  static FloatingDisplayWindow* Clock() { return ClockWindow::Existing(); }
  static FloatingDisplayWindow* Next() { return NextSongWindow::Existing(); }
};

QStringList Row(const QString& light, const QString& midi) {
  QStringList cells;
  for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
  cells[PlaylistRow::LightshowFilename] = light;
  cells[PlaylistRow::MIDIEventsFilename] = midi;
  return cells;
}

}  // namespace

TEST_F(Activation, TakesTheShowBack) {
  platform::MenuModel& menu = MainMenu::Menu();
  menu.Find("FileSave")->Caption = "&Save Light Show";  // as an editor leaves it
  menu.Find("FileQuit")->Caption = "Quit Editor";
  app.SaveConfigurationMenuState = true;
  window->WindowIsActive = false;
  window->MainEventLoop->SetMode(Timer::ModeOff);
  Activate();
  EXPECT_TRUE(window->WindowIsActive);
  EXPECT_EQ(menu.Find("FileSave")->Caption, "&Save Play List");
  EXPECT_EQ(menu.Find("FileOpen")->Caption, "&Open Play List");
  EXPECT_EQ(menu.Find("FileNewPlaylist")->Caption, "&New Play List");
  EXPECT_EQ(menu.Find("FileSavePlaylistAs\u2026")->Caption, "Save Play List &As\u2026");
  EXPECT_EQ(menu.Find("FileOpenRecentPlaylist")->Caption, "Open &Recent Play List");
  EXPECT_EQ(menu.Find("FileQuit")->Caption, "Quit");
  EXPECT_EQ(menu.Find("FileQuit")->Shortcut, QKeySequence(Qt::CTRL | Qt::Key_Q));
  EXPECT_FALSE(app.SaveConfigurationMenuState);  // the idle menu states are back
  EXPECT_EQ(window->MainEventLoop->Mode(), Timer::ModeMultiple);
}

TEST_F(Activation, MainLoopPeriodFitsTheSongPerformed) {
  struct Case {
    const char* name;
    bool show;
    QString light, midi;
    int period;
  } cases[] = {
      {"nothing plays", false, "bGlnaHQ=", "bWlkaQ==", 200},
      {"song without cues", true, "", "", 200},
      {"song with MIDI events", true, "", "bWlkaQ==", 15},
      {"song with a light show", true, "bGlnaHQ=", "", 5},
      {"song with both", true, "bGlnaHQ=", "bWlkaQ==", 5},
  };
  for (const Case& c : cases) {
    window->Playlist->DeleteAllRows();
    window->Playlist->AddRow(Row("", ""));
    window->Playlist->AddRow(Row(c.light, c.midi));
    if (c.show)
      window->Show.Start(StartReason::Play);
    else
      window->Show.Stop(StopReason::User);
    window->Show.SetPlayingRow(1);
    window->Playlist->SetListIndex(0);
    // The activation event as the platform raises it.
    QApplication::setActiveWindow(nullptr);
    Settle();
    Activate();
    EXPECT_EQ(window->MainEventLoop->Period(), c.period) << c.name;
    EXPECT_EQ(window->MainEventLoop->Mode(), Timer::ModeMultiple) << c.name;
  }
}

TEST_F(Activation, FloatingWindowsStayForAnotherApplicationAndLeaveForOurOwnWindows) {
  Activate();
  ShowFloatingWindows();
  // Another application comes to the front (a hotkey cue raises it during a
  // show): the stage windows stay, announced.
  QApplication::setActiveWindow(nullptr);
  Settle();
  EXPECT_TRUE(Visible(Clock));
  EXPECT_TRUE(Visible(Next));
  EXPECT_FALSE(window->TempHideClock);
  EXPECT_FALSE(window->TempHideNextSongDisplay);
  EXPECT_TRUE(window->ShowClock);
  EXPECT_TRUE(window->ShowNextSongDisplay);
  // The frame is stored at every deactivation.
  const QRect g = window->geometry();
  EXPECT_EQ(PrefsStore::GetPrefString("RunWindow", ""),
            QStringLiteral("%1,%2,%3,%4").arg(g.left()).arg(g.top()).arg(g.width()).arg(g.height()));

  // Another of our own windows takes them off.
  Activate();
  QWidget other;
  other.resize(200, 100);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  Settle();
  EXPECT_FALSE(Visible(Clock));
  EXPECT_FALSE(Visible(Next));
  EXPECT_TRUE(window->TempHideClock);
  EXPECT_TRUE(window->TempHideNextSongDisplay);
  EXPECT_FALSE(window->ShowClock);
  EXPECT_FALSE(Ticked("FileShowClock"));

  Activate();
  EXPECT_TRUE(Visible(Clock));
  EXPECT_TRUE(Visible(Next));
  EXPECT_TRUE(Ticked("FileShowClock"));
  EXPECT_TRUE(Ticked("FileShowNextSong"));
  EXPECT_FALSE(window->TempHideClock);
  // Announced again only by the windows themselves.
  EXPECT_FALSE(window->ShowClock);
  ClockWindow::Existing()->Timer1->Fire();
  EXPECT_TRUE(window->ShowClock);
}

// Alerts one after another (missing files while a playlist opens) each take
// the floating windows off and bring them back before the event loop has
// deleted the closed ones: what comes back is a window of its own, on screen
// when the loop has run, and its menu item's tick says so.
TEST_F(Activation, WindowsBroughtBackAfterDialogsStayWithTheirTicks) {
  Activate();
  ShowFloatingWindows();
  for (int alert = 1; alert <= 3; ++alert) {
    SCOPED_TRACE(alert);
    window->TempTurnOffFloatingWindows();
    window->ReinstateFloatingWindows();
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(Visible(Next));
    ASSERT_TRUE(Visible(Clock));
    EXPECT_TRUE(Ticked("FileShowNextSong"));
    EXPECT_TRUE(Ticked("FileShowClock"));
    // Announced by the new windows, 200 ms after they opened.
    NextSongWindow::Existing()->Timer1->Fire();
    ClockWindow::Existing()->Timer1->Fire();
    EXPECT_TRUE(window->ShowNextSongDisplay);
    EXPECT_TRUE(window->ShowClock);
  }
  // The menu command closes the window that is on screen.
  window->FileShowNextSong_Action();
  Settle();
  EXPECT_FALSE(Visible(Next));
  EXPECT_FALSE(Ticked("FileShowNextSong"));
  EXPECT_FALSE(window->ShowNextSongDisplay);
}

// A window closed within 200 ms of opening is not announced by its timer.
TEST_F(Activation, AWindowClosedBeforeItsAnnouncementStaysUnannounced) {
  NextSongWindow* next = NextSongWindow::Shared();
  next->show();
  next->close();
  next->Timer1->Fire();
  EXPECT_FALSE(window->ShowNextSongDisplay);
  EXPECT_EQ(NextSongWindow::Existing(), nullptr);
}

TEST_F(Activation, WhereTheFocusGoesDecidesAboutTheFloatingWindows) {
  struct Case {
    const char* name;
    std::function<QWidget*()> front;  // the window that takes the front; null: another application
    bool keep;
  };
  QWidget other;  // another of our own windows
  other.resize(200, 100);
  const Case cases[] = {
      {"another application", [] { return nullptr; }, true},
      {"another of our windows", [&other] { return &other; }, false},
      {"the clock itself", [] { return ClockWindow::Existing(); }, true},
  };
  for (const Case& c : cases) {
    Activate();
    ShowFloatingWindows();
    QWidget* front = c.front();
    if (front) front->show();
    if (front == &other) {
      // Through the window system, as a click on it would.
      other.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&other)) << c.name;
    } else {
      QApplication::setActiveWindow(front);
    }
    Settle();
    EXPECT_EQ(Visible(Clock), c.keep) << c.name;
    EXPECT_EQ(window->TempHideClock, !c.keep) << c.name;
    other.hide();
    // Back to the main window: everything on screen again for the next case.
    Activate();
  }
}

TEST_F(Activation, OpenSongPopUpKeepsTheFloatingWindows) {
  Activate();
  ShowFloatingWindows();
  window->VolumeControlWindow->show();
  QApplication::setActiveWindow(nullptr);
  Settle();
  EXPECT_TRUE(Visible(Clock));
  EXPECT_TRUE(window->ShowClock);
  window->VolumeControlWindow->hide();
}

TEST_F(Activation, TakingOffAndBringingBackOnlyFromTheirStates) {
  // Closed: nothing to take off, nothing to bring back.
  window->TempTurnOffFloatingWindows();
  window->ReinstateFloatingWindows();
  EXPECT_FALSE(Clock());
  // Reopening (shown, not yet announced): a deactivation leaves it up.
  ClockWindow::Shared()->show();
  window->TempTurnOffFloatingWindows();
  EXPECT_TRUE(Visible(Clock));
  EXPECT_FALSE(window->TempHideClock);
  // On screen: taken off once; a second take-off changes nothing.
  ClockWindow::Existing()->Timer1->Fire();
  window->TempTurnOffFloatingWindows();
  window->TempTurnOffFloatingWindows();
  EXPECT_TRUE(window->TempHideClock);
  EXPECT_FALSE(Visible(Clock));
  // Brought back once; a second call opens nothing more.
  window->ReinstateFloatingWindows();
  FloatingDisplayWindow* back = Clock();
  window->ReinstateFloatingWindows();
  EXPECT_EQ(Clock(), back);
  EXPECT_TRUE(Visible(Clock));
  // Taking them off kept the user's "show" choice for the next start.
  EXPECT_TRUE(PrefsStore::GetPrefBoolean("ShowClock", true));
}

TEST_F(Activation, KeysGoToTheLibraryWhileANameIsEdited) {
  window->PlayListNameIsBeingEdited = true;
  EXPECT_FALSE(window->Event_KeyDown("a"));
}
