// The windows of the program on a small screen, framed by a window manager:
// every window opens with its title bar and its whole frame within the
// screen's free area (a design larger than the screen scrolls inside it; the
// main window, which has a narrower form, takes the screen's width), Escape
// closes Preferences, a size stored where the window had to scroll is
// not taken back, and Tab through the main window shows where the focus is.
//
// scripts/test.sh runs these on Xvfb with openbox on a 1366 x 768 screen at
// QT_SCALE_FACTOR=1.5 (a laptop at 150 %: 911 x 512 of the program's pixels)
// and the stored-size case again at scale 1; without an X display and a
// window manager they are skipped. With QUORVANE_SCREENSHOTS naming a folder,
// the screen with each window open is saved there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMenuBar>
#include <QTimer>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>

#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/ui/AboutBox.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/AudioFolderWindow.h"
#include "app/ui/HelpViewer.h"
#include "app/ui/QuestionWindows.h"
#include "footcontroller/ui/FootControllerStatusWindow.h"
#include "hotkeys/ui/HotkeyEventEditApplications.h"
#include "lighting/ui/DeviceEditor.h"
#include "lighting/ui/LightRangeTool.h"
#include "lyrics/ui/LyricDisplayWindow.h"
#include "midi/ui/RemoveInstrument.h"
#include "midievents/ui/MIDIEffectsImport.h"
#include "midievents/ui/MIDILightImport.h"
#include "midievents/ui/MIDITracks.h"
#include "online/ui/JoinMailingList.h"
#include "online/ui/UpdateWindow.h"
#include "platform/widgets/FocusRing.h"
#include "platform/MenuModel.h"
#include "platform/Timer.h"
#include "platform/widgets/ScreenFit.h"
#include "platform/widgets/Window.h"
#include "platform/ui/Dialogs.h"
#include "preferences/ui/PreferencesWindow.h"
#include "tests/support/WindowManager.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/windows/RootPixels.h"
#include "tests/ui/mainwindow/OpenedEditors.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "timeline/ui/DeleteConfirmation.h"
#include "ui/controls/SuperSlider.h"

namespace {

using namespace openededitors;

PreferencesWindow* OpenPreferences() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* prefs = dynamic_cast<PreferencesWindow*>(w)) return prefs;
  return nullptr;
}

void DeleteStatusWindows() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* status = dynamic_cast<FootControllerStatusWindow*>(w)) delete status;
}

bool UnderWindowManager() {
  return QGuiApplication::platformName() == QStringLiteral("xcb") &&
         !testsupport::RootWindowList("_NET_SUPPORTING_WM_CHECK").empty();
}

// Shown, framed by the window manager (the alerts have a border at most, some
// windows no frame) and settled where it put it, as the X server holds it: the
// frame extents set, and the place and size the program asked for held. A
// loaded machine only makes this slower. An undecorated window's place Qt may
// never take in (it reads it when the window is reparented, before the window
// manager moves the empty frame): for those the server's place, unchanged
// since the look before, is taken.
bool Framed(QWidget* window) {
  QPointer<QWidget> w = window;
  if (!w || !QTest::qWaitForWindowExposed(w, 30000)) return false;
  QRect before;
  QString last = QStringLiteral("no frame extents on the X server");
  const bool settled = QTest::qWaitFor(
      [&] {
        if (!w) return true;
        const std::vector<int> extents = testsupport::ServerFrameExtents(w);
        if (extents.empty()) return false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect server = testsupport::ServerFrame(w);
        if (server.isEmpty()) return false;
        const QRect held = testsupport::ProgramRect(
            server.adjusted(extents[0], extents[2], -extents[1], -extents[3]), w->devicePixelRatioF());
        const QRect asked = w->geometry();
        last = QStringLiteral("the X server holds %1x%2 at %3,%4, the program %5x%6 at %7,%8")
                   .arg(held.width()).arg(held.height()).arg(held.x()).arg(held.y())
                   .arg(asked.width()).arg(asked.height()).arg(asked.x()).arg(asked.y());
        const bool undecorated = std::all_of(extents.begin(), extents.end(), [](int e) { return e == 0; });
        const bool stable = server == before;
        before = server;
        const auto near = [](const QRect& a, const QRect& b) {
          return (a.topLeft() - b.topLeft()).manhattanLength() <= 2 && std::abs(a.width() - b.width()) <= 2 &&
                 std::abs(a.height() - b.height()) <= 2;
        };
        return near(held, asked) || (undecorated && stable);
      },
      30000);
  if (!settled) std::printf("not framed or not settled: %s\n", qPrintable(last));
  return settled && w;
}

void Screenshot(const QString& name) {
  const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QTest::qWait(200);  // the frames drawn
  QScreen* screen = QGuiApplication::primaryScreen();
  const QSize size = screen->size() * screen->devicePixelRatio();
  screen->grabWindow(0).save(
      QDir(folder).filePath(QStringLiteral("%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height())));
}

// The window's frame within the screen's free area as the X server holds
// them, in its own pixels: at 150 % the program's coordinates are rounded,
// and a frame that fits in them can still reach a pixel row past the screen.
void ExpectWholeOnTheServersScreen(QWidget* w) {
  const QRect area = testsupport::ServerWorkArea();
  const QRect frame = testsupport::ServerFrame(w);
  if (area.isEmpty() || frame.isEmpty()) return;  // the window manager tells neither
  EXPECT_TRUE(area.contains(frame)) << "on the X server: " << Text(frame) << " on " << Text(area);
}

class SmallScreenUnderWindowManager : public OpenedMainWindow {
 protected:
  void SetUp() override {
    if (!UnderWindowManager()) GTEST_SKIP() << "needs an X display and a window manager";
    OpenMainWindow();
    PrepareEditors(*window);
  }
  void TearDown() override {
    if (!window) return;
    for (const QPointer<QWidget>& w : made)
      if (w) delete w.data();
    CloseEditors();
    if (QWidget* prefs = OpenPreferences()) delete prefs;
    CloseStageNotice();
    DeleteStatusWindows();
    OpenedMainWindow::TearDown();
  }

 public:
  // The main window in front as the program's first start leaves it.
  void ShowMainWindow() {
    window->SetupMinimumWindowSize();
    ASSERT_TRUE(ShowMaximisedInFront(*window));
  }
  // The top-level window a command opened: the one shown now that was not
  // before.
  QWidget* NewWindow(const std::set<QWidget*>& before) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip && !before.count(w))
        return w;
    return nullptr;
  }
  static std::set<QWidget*> Shown() {
    std::set<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) shown.insert(w);
    return shown;
  }
  // A window made here, shown as its command shows it (modal ones without
  // waiting, so that the test can look at them).
  QWidget* Made(QWidget* w) {
    made.emplace_back(w);
    w->show();
    return w;
  }
  std::vector<QPointer<QWidget>> made;
  std::unique_ptr<UniHelpEngine> help;
};

struct Opening {
  const char* name;
  std::function<QWidget*(SmallScreenUnderWindowManager&, RunWindow&)> open;
};

}  // namespace

// Every window of the program, as its command opens it (or, for the modal
// ones, made and shown without waiting): its frame, title bar included, lies
// within the free area of the screen.
TEST_F(SmallScreenUnderWindowManager, EveryWindowOpensWithItsWholeFrameOnTheScreen) {
  ShowMainWindow();
  const auto command = [](const char* item) {
    return [item](SmallScreenUnderWindowManager& t, RunWindow& w) -> QWidget* {
      const std::set<QWidget*> before = t.Shown();
      w.activateWindow();
      (void)QTest::qWaitForWindowActive(&w);
      MainMenu::Menu().Dispatch(QString::fromLatin1(item));
      QTest::qWait(100);
      return t.NewWindow(before);
    };
  };
  const auto opener = [](size_t index) {
    return [index](SmallScreenUnderWindowManager&, RunWindow& w) { return Openers()[index].open(w); };
  };
  const std::vector<Opening> openings = {
      {"main window", [](SmallScreenUnderWindowManager&, RunWindow& w) -> QWidget* { return &w; }},
      {"light-show editor", opener(0)},
      {"MIDI events editor", opener(1)},
      {"hotkey editor", opener(2)},
      {"lyrics editor", opener(3)},
      {"device editor", opener(4)},
      {"chase editor", opener(5)},
      {"light range tool",
       [](SmallScreenUnderWindowManager&, RunWindow& w) -> QWidget* {
         w.LightsNewDeviceFile_Action();
         DeviceEditor* editor = GlobalMethods::devicewin.data();
         if (!editor) return nullptr;
         editor->RangeToolButton->click();
         return editor->ToolWindow.data();
       }},
      {"Preferences", command("EditPreferences")},
      {"Song Info", command("AudioGetInfo")},
      {"button status",
       [](SmallScreenUnderWindowManager& t, RunWindow& w) { return t.Made(new FootControllerStatusWindow(&w)); }},
      {"lyric window", command("LyricsSeparateWindow")},
      {"clock", command("FileShowClock")},
      {"next song", command("FileShowNextSong")},
      {"help",
       [](SmallScreenUnderWindowManager& t, RunWindow&) -> QWidget* {
         QDir().mkpath(QDir(testsupport::TestHome()).filePath(QStringLiteral("Documents/Quorvane")));
         t.help = std::make_unique<UniHelpEngine>();
         if (!t.help->Run(QStringLiteral("001-Help System Introduction.html"))) return nullptr;
         // The tests' responder takes note of the viewer; the user sees it.
         QWidget* viewer = t.help->Viewer();
         if (viewer) viewer->show();
         return viewer;
       }},
      {"about box",
       [](SmallScreenUnderWindowManager& t, RunWindow&) -> QWidget* {
         auto* box = new aboutDlog;
         box->Timer1->SetMode(platform::Timer::ModeOff);  // it stays until looked at
         return t.Made(box);
       }},
      {"mailing list", [](SmallScreenUnderWindowManager& t, RunWindow&) { return t.Made(new JoinMailingList); }},
      {"update",
       [](SmallScreenUnderWindowManager& t, RunWindow&) {
         return t.Made(new UpdaterWindow(QStringLiteral("9.9"), QStringLiteral("Changes"),
                                         QStringLiteral("https://localhost/u.zip"), QStringLiteral("Quorvane"),
                                         QPixmap(), QStringLiteral("Quorvane"), QStringLiteral("quorvane"),
                                         QString()));
       }},
      {"remove instruments", [](SmallScreenUnderWindowManager& t, RunWindow&) { return t.Made(new RemoveInstrument); }},
      {"MIDI track tool",
       [](SmallScreenUnderWindowManager& t, RunWindow&) -> QWidget* {
         auto* tool = new MIDITracks;
         tool->OpenMIDITimer->SetMode(platform::Timer::ModeOff);  // no file asked for
         return t.Made(tool);
       }},
      {"MIDI track import",
       [](SmallScreenUnderWindowManager& t, RunWindow&) {
         return t.Made(new MIDILightImport(MIDIPlayer::ParsedSong{}));
       }},
      {"MIDI sequence import",
       [](SmallScreenUnderWindowManager& t, RunWindow&) {
         return t.Made(new MIDIEffectsImport(MIDIPlayer::ParsedSong{}, QStringList{QStringLiteral("Out")}));
       }},
      {"alert", [](SmallScreenUnderWindowManager& t, RunWindow&) { return t.Made(new GeneralAlertBox); }},
      {"stage notice",
       [](SmallScreenUnderWindowManager&, RunWindow&) -> QWidget* {
         StageNotice* notice = StageNotice::Shared();
         notice->BigText->setText(QStringLiteral("A song was passed over"));
         notice->SmallText->setText(QStringLiteral("It could not be opened."));
         notice->setAttribute(Qt::WA_ShowWithoutActivating);
         notice->show();
         return notice;
       }},
      {"audio folder question", [](SmallScreenUnderWindowManager& t, RunWindow&) { return t.Made(new SetAudioFolderWindow); }},
      {"replace event question", [](SmallScreenUnderWindowManager& t, RunWindow&) { return t.Made(new AlertReplaceEvent); }},
      {"delete playlist question",
       [](SmallScreenUnderWindowManager& t, RunWindow& w) { return t.Made(new AlertDeletePlaylist(w.PlayListLibraryList)); }},
      {"delete file question",
       [](SmallScreenUnderWindowManager& t, RunWindow& w) {
         return t.Made(new DeleteConfirmation(QStringLiteral("DeleteConfirmation"),
                                              {QStringLiteral("Delete it?"), QStringLiteral("It stays.")},
                                              [] { return platform::SaveOutcome::Cancelled(); }, w.Playlist));
       }},
      {"quitting", [](SmallScreenUnderWindowManager& t, RunWindow&) { return t.Made(new QuittingAlertBox); }},
      {"announcement", [](SmallScreenUnderWindowManager& t, RunWindow&) { return t.Made(new BigAnnouncementDialog); }},
      {"hotkey text prompt",
       [](SmallScreenUnderWindowManager& t, RunWindow&) {
         return t.Made(new HotkeyTextPrompt(QStringLiteral("HotkeyTextPrompt"), 440,
                                            QStringLiteral("Enter HotKey Text to Send")));
       }},
      {"hotkey application chooser",
       [](SmallScreenUnderWindowManager& t, RunWindow&) {
         return t.Made(new HotkeyApplicationChooser::Window(
             {{QStringLiteral("Text Editor"), QStringLiteral("editor")}}));
       }},
  };
  for (const Opening& o : openings) {
    SCOPED_TRACE(o.name);
    QWidget* w = o.open(*this, *window);
    ASSERT_TRUE(w);
    ASSERT_TRUE(Framed(w));
    const QRect screen = w->screen()->availableGeometry();
    const QRect frame = testsupport::FrameOf(w);
    EXPECT_TRUE(screen.contains(frame)) << Text(frame) << " (own " << Text(w->geometry()) << ") on " << Text(screen)
                                        << " least " << w->minimumWidth() << "x" << w->minimumHeight() << " most "
                                        << w->maximumWidth() << "x" << w->maximumHeight();
    ExpectWholeOnTheServersScreen(w);
    Screenshot(QStringLiteral("small-screen-") + QString::fromUtf8(o.name).replace(QLatin1Char(' '), QLatin1Char('-')));
    if (w != window) {
      // Closed as the user leaves it, unsaved work dropped.
      if (auto* editor = dynamic_cast<TimelineEditorWindow*>(w)) editor->WindowNeedsSaving = false;
      CloseEditors();
      if (w == OpenPreferences()) delete w;
      CloseStageNotice();
      for (const QPointer<QWidget>& m : made)
        if (m) m->hide();
    }
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != window && top->isVisible() && top->windowType() != Qt::Popup) top->hide();
  }
}

// Escape closes Preferences as it closes the other dialogs, what was set kept.
TEST_F(SmallScreenUnderWindowManager, EscapeClosesPreferences) {
  ShowMainWindow();
  QPointer<PreferencesWindow> prefs = PreferencesWindow::Shared();
  ASSERT_TRUE(Framed(prefs));
  prefs->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(prefs));
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus ? focus : prefs.data(), Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&prefs] { return !prefs || !prefs->isVisible(); }, 2000));
}

// --- the screen's edges -------------------------------------------------------------
//
// scripts/test.sh runs these on a 1366 x 768 screen at 150 % (911 x 512 of the
// program's pixels, narrower than the header's wide form) and on a 1920 x 1080
// one at scale 1.

namespace {

class ScreenEdgesUnderWindowManager : public SmallScreenUnderWindowManager {};

// How far, on average over the colour channels, the screen's pixels where a
// control is differ from what the control draws: near 0 when the screen
// shows it there, whole.
double DifferenceFromOwnDrawing(QWidget* control) {
  const QImage shown = testsupport::RootPixels(control->screen(), testsupport::OnScreen(control));
  if (shown.isNull()) return 255;
  const QImage drawn = control->grab().toImage().scaled(shown.size()).convertToFormat(QImage::Format_RGB32);
  const QImage seen = shown.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int y = 0; y < seen.height(); ++y)
    for (int x = 0; x < seen.width(); ++x) {
      const QRgb a = seen.pixel(x, y), b = drawn.pixel(x, y);
      sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    }
  return sum / (3.0 * seen.width() * seen.height());
}

// The share of a menu title's pixels on the screen that are its dark letters.
double LettersShare(QMenuBar* bar, QAction* menu) {
  const QRect title(bar->mapToGlobal(bar->actionGeometry(menu).topLeft()), bar->actionGeometry(menu).size());
  return testsupport::SharesOf(testsupport::RootPixels(bar->screen(), title)).dark;
}

}  // namespace

// The main window as the first start leaves it, maximised: on a screen with
// less room than the header's wide form it takes the screen's width with the
// narrow header, nothing scrolled off its edge; on a larger one the wide
// header and the panes' least width of 1200 stand. Either way the header's
// transport and its two sliders are in sight, drawn where they are.
TEST_F(ScreenEdgesUnderWindowManager, TheMainWindowFitsTheScreenWithItsTransportInSight) {
  ShowMainWindow();
  ASSERT_TRUE(Framed(window));
  const QRect screen = window->screen()->availableGeometry();
  const QRect frame = testsupport::FrameOf(window);
  EXPECT_TRUE(screen.contains(frame)) << Text(frame) << " on " << Text(screen);
  ExpectWholeOnTheServersScreen(window);
  const int room = screen.width() - (frame.width() - window->width());
  const bool narrowScreen = room < 1200;
  EXPECT_EQ(window->ShowingNarrowHeader, narrowScreen) << "content " << window->Width() << " wide";
  EXPECT_FALSE(window->ContentScrolled());
  if (QScrollArea* scroller = window->ContentScroller()) {
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible()) << "a scroll bar across the window";
  }
  if (narrowScreen) {
    EXPECT_GE(window->width(), room - 2) << "not the screen's width";
  } else {
    EXPECT_GE(window->Width(), 1200);
    EXPECT_GE(window->minimumWidth(), 1200);
  }
  Screenshot(QStringLiteral("screen-edges-main-window"));
  const QRect content(window->Content()->mapToGlobal(QPoint(0, 0)), window->Content()->size());
  const std::pair<const char*, QWidget*> controls[] = {
      {"RewindAll", window->RewindAll},   {"Rewind", window->Rewind},
      {"Play", window->PlayButton},       {"Stop", window->StopButton},
      {"FastForward", window->FastForward}, {"SystemVolume", window->SystemVolume},
      {"GlobalTuning", window->GlobalTuning},
  };
  for (const auto& [name, control] : controls) {
    SCOPED_TRACE(name);
    const QRect at(control->mapToGlobal(QPoint(0, 0)), control->size());
    EXPECT_TRUE(screen.contains(at)) << Text(at) << " on " << Text(screen);
    EXPECT_TRUE(content.contains(at)) << Text(at) << " in " << Text(content);
    EXPECT_EQ(control->visibleRegion().boundingRect(), control->rect()) << "cut by the window's edge";
    double difference = 255;
    (void)QTest::qWaitFor([&] { return (difference = DifferenceFromOwnDrawing(control)) < 24; }, 2000);
    EXPECT_LT(difference, 24) << "the screen does not show it there";
  }
}

// The lyric window (the teleprompter), opened from the Lyrics menu over the
// maximised main window: its whole frame within the screen's free area, in
// the X server's pixels as well as in the program's.
TEST_F(ScreenEdgesUnderWindowManager, TheLyricWindowOpensWholeWithinTheScreen) {
  ShowMainWindow();
  ASSERT_TRUE(Framed(window));
  MainMenu::Menu().Dispatch(QStringLiteral("LyricsSeparateWindow"));
  QPointer<LyricDisplayWindow> lyrics = GlobalMethods::AltLyricDisplay.data();
  ASSERT_TRUE(lyrics);
  made.emplace_back(lyrics.data());
  ASSERT_TRUE(Framed(lyrics));
  const QRect screen = lyrics->screen()->availableGeometry();
  const QRect lyricFrame = testsupport::FrameOf(lyrics);
  EXPECT_TRUE(screen.contains(lyricFrame)) << Text(lyricFrame) << " on " << Text(screen);
  ExpectWholeOnTheServersScreen(lyrics);
  Screenshot(QStringLiteral("screen-edges-lyric-window"));
}

// While the open dialog of File > Open Playlist is up over the main window,
// the menu bar still shows its menus' titles, as it did before the dialog.
TEST_F(ScreenEdgesUnderWindowManager, TheMenuBarStaysDrawnWhileAFileDialogIsUp) {
  ShowMainWindow();
  ASSERT_TRUE(Framed(window));
  auto* bar = qobject_cast<QMenuBar*>(window->menuWidget());
  ASSERT_TRUE(bar);
  const QList<QAction*> menus = bar->actions();
  ASSERT_FALSE(menus.isEmpty());
  std::vector<double> before;
  for (QAction* menu : menus) before.push_back(LettersShare(bar, menu));
  // The real dialog, not the tests' responder.
  platform::Dialogs::SetResponder(nullptr);
  bool found = false;
  std::vector<double> during;
  // The dialog runs its own loop inside the command: it is looked at, and
  // cancelled, from there.
  QTimer::singleShot(0, [&] {
    QPointer<QFileDialog> dialog;
    (void)QTest::qWaitFor([&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
      return bool(dialog);
    }, 10000);
    if (!dialog) return;
    found = true;
    (void)QTest::qWaitForWindowExposed(dialog);
    QTest::qWait(800);  // framed, and the main window told it is behind
    for (QAction* menu : menus) during.push_back(LettersShare(bar, menu));
    Screenshot(QStringLiteral("screen-edges-file-dialog"));
    dialog->reject();
  });
  window->WindowNeedsSaving = false;  // else the command only saves
  window->FileOpen_Action();
  platform::Dialogs::SetResponder(responder);
  ASSERT_TRUE(found) << "no file dialog opened";
  ASSERT_EQ(during.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(menus[int(i)]->text().toStdString());
    EXPECT_GT(before[i], 0.02) << "no letters before the dialog";
    EXPECT_GT(during[i], 0.02) << "the title is blank while the dialog is up";
  }
}

// --- the size stored at another scale ----------------------------------------------
//
// scripts/test.sh runs this one at scale 1 as well: a main window stored where
// it had to scroll (911 x 480, the whole of the screen at 150 %) opens at
// scale 1 filling the screen, not at that size; a size the user chose that
// fits is taken back.

namespace {

class StoredSizeUnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!UnderWindowManager()) GTEST_SKIP() << "needs an X display and a window manager";
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    responder = testsupport::ScriptedResponder::Install();
  }
  // The main window as the program's start-up opens it, shown.
  std::unique_ptr<RunWindow> Open() {
    RunWindow::OpenForTheShow = true;
    auto w = std::make_unique<RunWindow>();
    RunWindow::OpenForTheShow = false;
    w->show();
    return w;
  }
  void TearDown() override { DeleteStatusWindows(); }
  Main app;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

}  // namespace

TEST_F(StoredSizeUnderWindowManager, AStoredSizeIsTakenBackOnlyWhereItFits) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* name;
    QSize stored;
    bool takenBack;
  };
  const Case cases[] = {
      {"stored at 150 % on this screen: less than the design", QSize(911, 480), false},
      {"stored on a screen larger than this one", QSize(screen.width() + 400, screen.height() + 300), false},
      {"chosen by the user, fits", QSize(1200, 400), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QSize stored = c.stored;
    PrefsStore::SetPrefString(QStringLiteral("RunWindow"),
                              QStringLiteral("0,30,%1,%2").arg(stored.width()).arg(stored.height()));
    std::unique_ptr<RunWindow> w = Open();
    ASSERT_TRUE(Framed(w.get()));
    const QRect frame = testsupport::FrameOf(w.get());
    EXPECT_TRUE(screen.contains(frame)) << Text(frame) << " on " << Text(screen);
    if (c.takenBack && screen.width() >= w->DesignMinimumSize().width() + 20) {
      EXPECT_EQ(w->size(), stored) << Text(w->geometry());
    } else {
      // Opened as at the first start: filling the screen.
      EXPECT_NE(w->size(), stored);
      EXPECT_GE(frame.width(), screen.width() - 2) << Text(frame) << " on " << Text(screen);
      EXPECT_GE(frame.height(), screen.height() - 2) << Text(frame) << " on " << Text(screen);
    }
    Screenshot(QStringLiteral("stored-") + QString::number(stored.width()) + QLatin1Char('x') +
               QString::number(stored.height()));
    w.reset();
    DeleteStatusWindows();
  }
}

// --- the focus, drawn ----------------------------------------------------------------

namespace {

// The pixels of a control on the screen, as the user sees them.
QImage OnScreen(QWidget* control) {
  QScreen* screen = control->screen();
  const QPoint at = control->mapToGlobal(QPoint(0, 0));
  return screen->grabWindow(0, at.x(), at.y(), control->width(), control->height()).toImage();
}

// A key as the user presses it, through the X server to the window in front.
bool Press(const char* key) {
  return testsupport::RunProgram(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)}) == 0;
}

// How many pixels of the control's edge (a band three pixels deep) changed.
int EdgePixelsChanged(const QImage& before, const QImage& after) {
  if (before.size() != after.size()) return before.width() * before.height();
  int changed = 0;
  const int w = before.width(), h = before.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool edge = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
      if (edge && before.pixel(x, y) != after.pixel(x, y)) ++changed;
    }
  return changed;
}

}  // namespace

// Tab steps through the main window's controls; each control that takes the
// focus shows it when Tab (or Shift+Tab) moves it there: its edge is drawn
// anew, all the way round, compared with the same control while a click has
// put the focus elsewhere. (The keys a list keeps for itself, such as the
// playlist's Tab that searches again for the typed title, leave a control
// the keys do not reach; it is passed over.)
TEST_F(SmallScreenUnderWindowManager, TabThroughTheMainWindowShowsWhereTheFocusIs) {
  window->Playlist->DeleteAllRows();
  ShowMainWindow();
  ASSERT_TRUE(Framed(window));
  // The controls that take the focus from the keyboard, in the Tab order.
  std::vector<QWidget*> controls;
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == window)
      controls.push_back(w);
  ASSERT_GE(controls.size(), 2u);
  size_t reachedControls = 0;
  for (size_t i = 0; i < controls.size(); ++i) {
    QWidget* control = controls[i];
    SCOPED_TRACE(control->metaObject()->className() + std::string(" of ") +
                 (control->parentWidget() ? control->parentWidget()->objectName().toStdString() : ""));
    QWidget* previous = controls[(i + controls.size() - 1) % controls.size()];
    QWidget* next = controls[(i + 1) % controls.size()];
    // Without the focus: a click put it on another control.
    next->setFocus(Qt::MouseFocusReason);
    QTest::qWait(150);
    const QImage unfocused = OnScreen(control);
    // Reached by Tab from the control before it, else by Shift+Tab from the
    // one after it, as the user steps there.
    bool reached = false;
    for (const auto& [from, key] : {std::pair{previous, "Tab"}, std::pair{next, "shift+Tab"}}) {
      from->setFocus(Qt::MouseFocusReason);
      QTest::qWait(100);
      ASSERT_TRUE(Press(key));
      reached = QTest::qWaitFor([control] { return QApplication::focusWidget() == control; }, 1000);
      if (reached) break;
    }
    if (!reached) continue;
    ++reachedControls;
    QTest::qWait(150);
    const QImage focused = OnScreen(control);
    const int edge = 2 * (control->width() + control->height());
    EXPECT_GT(EdgePixelsChanged(unfocused, focused), edge) << "of an edge of " << edge << " pixels";
    Screenshot(QStringLiteral("focus-on-") + QString::number(i));
  }
  // The lists at least: the playlist library and the playlist.
  EXPECT_GE(reachedControls, 2u);
}
