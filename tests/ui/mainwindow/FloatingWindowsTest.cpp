// The next-song and clock windows beside the main window: what the next-song
// window shows after a restart, and, under a real window manager, that both
// stay above the main window without taking the focus from it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <QWindow>
#include <cstdio>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/ShowSettings.h"
#include "app/ui/WindowUtilities.h"
#include "engine/ui/SongVolumePopups.h"
#include "footcontroller/ui/FootControllerStatusWindow.h"
#include "lyrics/ui/LyricDisplayWindow.h"
#include "online/ui/JoinMailingList.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/Timer.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "tests/support/WindowManager.h"
#include "tests/support/ChildProgram.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "songinfo/ui/InfoWindow.h"
#include "ui/controls/ClockWindow.h"
#include "ui/controls/NextSongWindow.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;

namespace {

// A main window opened the way the program's start-up opens it.
struct StartedWindow {
  StartedWindow() {
    RunWindow::OpenForTheShow = true;
    window = std::make_unique<RunWindow>();
    RunWindow::OpenForTheShow = false;
    GlobalMethods::PlayListEditor = window.get();
  }
  ~StartedWindow() {
    if (window && window->FootControllerStatusPalette) delete window->FootControllerStatusPalette.data();
  }
  std::unique_ptr<RunWindow> window;
};

void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class NextSongAcrossRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    responder = testsupport::ScriptedResponder::Install();
    JoinMailingList::Offer = [] { return true; };
    const FolderItem folder(testsupport::TestHome() + QStringLiteral("/Playlists"));
    QDir().mkpath(folder.Path());
    PrefsStore::SetPrefFolderItem(QStringLiteral("PlaylistFolder"), folder);
  }
  // A playlist file of the playlist folder, one existing song per title.
  QString WritePlaylist(const QString& name, const QStringList& titles) {
    QByteArray bytes = "QRVNVersion4\n";
    for (const QString& title : titles) {
      const QString song = testsupport::WriteFile(QStringLiteral("Songs/") + title + QStringLiteral(".wav"), "RIFF");
      QStringList row(PlaylistRow::ColumnCount, QString());
      row[PlaylistRow::Song] = title;
      row[PlaylistRow::SongFilename] = MakeSavedFileReference(FolderItem(song));
      bytes += PlaylistFile::SongLine(row).toUtf8() + '\n';
    }
    return testsupport::WriteFile(QStringLiteral("Playlists/") + name, bytes);
  }
  Main app;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

}  // namespace

// Open when the program quit: the next start shows the window again, and it
// names the first song once the last playlist has been loaded (which the
// start-up does only after the window came back).
TEST_F(NextSongAcrossRuns, ComesBackNamingTheNextSongOfTheReloadedPlaylist) {
  PrefsStore::SetPrefFolderItem(QStringLiteral("LastPlaylist"),
                                FolderItem(WritePlaylist(QStringLiteral("Gig.pls"), {"Opener", "Ballad"})));
  RunWindow::QuitApplication = [] {};
  {
    StartedWindow first;
    first.window->PlayListLibrarySetup->Fire();
    first.window->FileShowNextSong_Action();
    NextSongWindow::Existing()->Timer1->Fire();
    first.window->QuitProgram();
  }
  // What the quit closed is gone before the next start.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(NextSongWindow::Existing());
  EXPECT_TRUE(PrefsStore::GetPrefBoolean(QStringLiteral("ShowNextSongDisplay"), false));
  platform::Window::SetAppQuitting(false);
  GlobalMethods::ProgramIsQuitting = false;
  GlobalMethods::WindowsAreClosing = false;
  RunWindow::QuitApplication = nullptr;

  StartedWindow second;
  RunWindow& w = *second.window;
  // The start-up's timers in the order of their periods: the window after
  // 250 ms, its announcement 200 ms later, the last playlist after 500 ms.
  ASSERT_EQ(w.ShowNextSongDisplayTimer->Mode(), platform::Timer::ModeSingle);
  w.ShowNextSongDisplayTimer->Fire();
  NextSongWindow* next = NextSongWindow::Existing();
  ASSERT_TRUE(next && next->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(next));
  Settle();
  next->Timer1->Fire();
  w.PlayListLibrarySetup->Fire();
  ASSERT_EQ(w.Playlist->RowCount(), 2);
  Settle();
  EXPECT_EQ(next->LastPainted().title, QStringLiteral("Opener"));
  EXPECT_EQ(next->LastPainted().picture, QStringLiteral("StopSignIcon"));
  w.Playlist->SetListIndex(1);
  Settle();
  EXPECT_EQ(next->LastPainted().title, QStringLiteral("Ballad"));
  delete next;
}

// --- where the windows open ----------------------------------------------------

namespace {

class WindowPlaces : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    window->setGeometry(0, 0, 1200, 560);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  void TearDown() override {
    delete GlobalMethods::AltLyricDisplay.data();
    delete palette;
    OpenedMainWindow::TearDown();
  }
  // The menu bar and the header band, on the screen.
  QRect MenusAndHeader() const {
    const QWidget* header = window->HeaderControlsBackground;
    const QRect band(header->mapToGlobal(QPoint(0, 0)), header->size());
    QRect all(window->frameGeometry().topLeft(), QPoint(window->frameGeometry().right(), band.bottom()));
    if (const QWidget* bar = window->menuWidget()) all = all.united(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()));
    return all;
  }
  QPointer<FootControllerStatusWindow> palette;
};

}  // namespace

TEST_F(WindowPlaces, NewWindowsOpenOnTheScreenClearOfTheMenusAndTheHeader) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect keepClear = MenusAndHeader();
  ASSERT_GT(keepClear.height(), 84);
  NextSongWindow::Shared()->show();
  ClockWindow::Shared()->show();
  palette = new FootControllerStatusWindow(window);
  palette->show();
  GlobalMethods::AltLyricDisplay = new LyricDisplayWindow;
  const std::vector<QWidget*> opened = {NextSongWindow::Existing(), ClockWindow::Existing(), palette.data(),
                                        GlobalMethods::AltLyricDisplay.data()};
  for (QWidget* w : opened) {
    SCOPED_TRACE(w->windowTitle().toStdString());
    EXPECT_FALSE(w->frameGeometry().intersects(keepClear)) << w->x() << "," << w->y();
    EXPECT_TRUE(screen.contains(w->frameGeometry())) << w->x() << "," << w->y();
  }
}

TEST_F(WindowPlaces, EveryFloatingWindowReopensWhereItWasLeftFittedToTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The pedal status palette: its place is kept when it is hidden.
  palette = new FootControllerStatusWindow(window);
  palette->show();
  palette->move(300, 400);
  const QRect left = palette->geometry();
  window->FootControllerStatusPalette = palette;
  window->FileShowButtonStatus_Action();  // not ticked yet: shows
  window->FileShowButtonStatus_Action();  // hides
  delete palette;
  palette = new FootControllerStatusWindow(window);
  palette->show();
  EXPECT_EQ(palette->geometry(), left);

  // The next-song window: where it closed.
  NextSongWindow* next = NextSongWindow::Shared();
  next->show();
  next->move(20, 300);
  const QRect nextLeft = next->geometry();
  next->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  NextSongWindow::Shared()->show();
  EXPECT_EQ(NextSongWindow::Existing()->geometry(), nextLeft);

  // A place on a monitor that is no longer there, or larger than the
  // screen: brought onto the screen, its own size kept where it fits.
  PrefsStore::SetPrefString(QStringLiteral("FootControllerStatusWindow"), QStringLiteral("3000,200,450,48"));
  delete palette;
  palette = new FootControllerStatusWindow(window);
  palette->show();
  EXPECT_TRUE(screen.contains(palette->frameGeometry())) << palette->x() << "," << palette->y();
  EXPECT_EQ(palette->Width(), 450);
  EXPECT_EQ(palette->Height(), 48);
  PrefsStore::SetPrefNumber(QStringLiteral("ClockLeft"), 100);
  PrefsStore::SetPrefNumber(QStringLiteral("ClockTop"), 500);
  PrefsStore::SetPrefNumber(QStringLiteral("ClockWidth"), 1700);
  PrefsStore::SetPrefNumber(QStringLiteral("ClockHeight"), 664);
  ClockWindow* clock = ClockWindow::Shared();
  clock->show();
  EXPECT_TRUE(screen.contains(clock->frameGeometry())) << clock->width() << "x" << clock->height();
}

// --- under a window manager ------------------------------------------------------
//
// scripts/test.sh runs these on Xvfb with openbox managing the windows
// (scripts/with-window-manager.sh); without an X display and a window manager
// they are skipped.

namespace {

using testsupport::ActiveWindow;
using testsupport::ClickAt;
using testsupport::RootWindowList;
using testsupport::RunProgram;
using testsupport::StackingPosition;

class UnderWindowManager : public OpenedMainWindow {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display";
    if (RootWindowList("_NET_SUPPORTING_WM_CHECK").empty()) GTEST_SKIP() << "needs a window manager";
    OpenMainWindow();
  }
};

}  // namespace

TEST_F(UnderWindowManager, FloatingWindowsStayAboveTheMainWindowAndLeaveItTheFocus) {
  window->setGeometry(40, 60, RunWindow::DesignWidth, RunWindow::DesignHeight);
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  // Both over the main window, clear of the middle of the playlist.
  const QRect list(window->Playlist->mapToGlobal(QPoint(0, 0)), window->Playlist->size());
  PrefsStore::SetPrefNumber(QStringLiteral("NextSongDisplayLeft"), list.left());
  PrefsStore::SetPrefNumber(QStringLiteral("NextSongDisplayTop"), list.bottom() - 80);
  PrefsStore::SetPrefNumber(QStringLiteral("ClockLeft"), list.right() + 20);
  PrefsStore::SetPrefNumber(QStringLiteral("ClockTop"), list.top());
  window->FileShowNextSong_Action();
  window->FileShowClock_Action();
  std::vector<FloatingDisplayWindow*> floating = {NextSongWindow::Existing(), ClockWindow::Existing()};
  for (FloatingDisplayWindow* f : floating) ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
  const auto allAbove = [&] {
    const int main = StackingPosition(window);
    for (FloatingDisplayWindow* f : floating)
      if (main < 0 || StackingPosition(f) <= main) return false;
    return true;
  };
  ASSERT_TRUE(QTest::qWaitFor(allAbove, 5000)) << "shown below the main window";
  // Showing them took the focus from nobody.
  EXPECT_EQ(ActiveWindow(), window->winId());

  struct Click {
    const char* name;
    QPoint where;
  };
  const Click clicks[] = {
      {"in the playlist", list.center()},
      {"on the title bar", QPoint(window->frameGeometry().center().x(), window->frameGeometry().top() + 8)},
      {"in the playlist again", list.center() + QPoint(40, 40)},
  };
  for (const Click& click : clicks) {
    SCOPED_TRACE(click.name);
    ASSERT_TRUE(ClickAt(click.where)) << "xdotool is missing";
    // Let the window manager restack (it would put the main window on top).
    QTest::qWait(300);
    EXPECT_TRUE(allAbove()) << "the main window came above a floating window";
    EXPECT_EQ(ActiveWindow(), window->winId());
    EXPECT_EQ(QApplication::activeWindow(), window);
    for (FloatingDisplayWindow* f : floating) EXPECT_TRUE(f->isVisible()) << f->windowTitle().toStdString();
  }

  // A click on a floating window leaves the focus in the playlist.
  ClickAt(NextSongWindow::Existing()->geometry().center());
  QTest::qWait(300);
  EXPECT_EQ(ActiveWindow(), window->winId());
  EXPECT_EQ(QApplication::activeWindow(), window);
  QWidget* focus = QApplication::focusWidget();
  EXPECT_TRUE(focus == window->Playlist || window->Playlist->isAncestorOf(focus));
  EXPECT_TRUE(window->ShowNextSongDisplay);
  EXPECT_TRUE(window->ShowClock);
  for (FloatingDisplayWindow* f : floating) delete f;
}

namespace {

// Another application: an X client of its own with one window, which the
// window manager brings to the front as a hotkey cue would.
class OtherApplication {
 public:
  // Ended (SIGTERM, then SIGKILL) when it goes; what it writes goes to
  // the test's output.
  OtherApplication()
      : process_(QStringLiteral(QUORVANE_KEY_RECORDER),
                 {QStringLiteral("other"), QStringLiteral("QuorvaneOtherApplication"), QStringLiteral("Other Application"),
                  QStringLiteral("60")},
                 Setup()) {}
  // Its window once it is mapped, else 0.
  WId Window() {
    QByteArray said;
    if (RunProgram(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                               QStringLiteral("--class"), QStringLiteral("QuorvaneOtherApplication")},
                   5000, &said) < 0)
      return 0;
    return static_cast<WId>(QString::fromLatin1(said).section(QLatin1Char('\n'), 0, 0).toULongLong());
  }

 private:
  static testsupport::ChildProgram::Setup Setup() {
    testsupport::ChildProgram::Setup setup;
    setup.keepOutput = false;
    return setup;
  }

  testsupport::ChildProgram process_;
};

bool Xdotool(const QStringList& arguments) { return RunProgram(QStringLiteral("xdotool"), arguments) == 0; }

int StackingPositionOf(WId id) {
  const std::vector<WId> stack = RootWindowList("_NET_CLIENT_LIST_STACKING");
  for (size_t i = 0; i < stack.size(); ++i)
    if (stack[i] == id) return static_cast<int>(i);
  return -1;
}

bool KeptAboveEverything(const QWidget* w) {
  QByteArray said;
  return RunProgram(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("_NET_WM_STATE")},
                    5000, &said) >= 0 &&
         said.contains("_NET_WM_STATE_ABOVE");
}

}  // namespace

TEST_F(UnderWindowManager, StageWindowsStayInSightWhileAnotherApplicationIsInFront) {
  window->setGeometry(40, 60, RunWindow::DesignWidth, RunWindow::DesignHeight);
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  window->FileShowNextSong_Action();
  window->FileShowClock_Action();
  QPointer<FootControllerStatusWindow> palette = new FootControllerStatusWindow(window);
  window->FootControllerStatusPalette = palette;
  palette->show();
  GlobalMethods::AltLyricDisplay = new LyricDisplayWindow;
  const std::vector<QPointer<QWidget>> stage = {NextSongWindow::Existing(), ClockWindow::Existing(), palette.data(),
                                               GlobalMethods::AltLyricDisplay.data()};
  for (QWidget* w : stage) ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << w->windowTitle().toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 5000));

  OtherApplication other;
  WId otherWindow = 0;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (otherWindow = other.Window()) != 0; }, 10000)) << "xdotool is missing";
  const QString id = QString::number(otherWindow);
  // Over the whole screen, in front.
  ASSERT_TRUE(Xdotool({QStringLiteral("windowmove"), id, QStringLiteral("0"), QStringLiteral("0"),
                       QStringLiteral("windowsize"), id, QStringLiteral("1600"), QStringLiteral("1200"),
                       QStringLiteral("windowactivate"), id}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveWindow() == otherWindow; }, 5000));
  // The program has seen it lose the front, and what follows from that is done.
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }, 5000));
  QTest::qWait(300);
  const auto stageInSight = [&] {
    const int front = StackingPositionOf(otherWindow);
    for (QWidget* w : stage)
      if (!w || !w->isVisible() || front < 0 || StackingPosition(w) <= front) return false;
    return true;
  };
  EXPECT_TRUE(QTest::qWaitFor(stageInSight, 5000)) << "a stage window went behind the other application";
  EXPECT_TRUE(window->ShowNextSongDisplay);
  EXPECT_TRUE(window->ShowClock);
  EXPECT_TRUE(MainMenu::Menu().Find(QStringLiteral("FileShowNextSong"))->Checked);
  EXPECT_TRUE(MainMenu::Menu().Find(QStringLiteral("FileShowClock"))->Checked);

  // The program in front again: the stage windows stack as ordinary windows
  // (above the main window, not above every other one).
  ASSERT_TRUE(Xdotool({QStringLiteral("windowactivate"), QString::number(window->winId())}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveWindow() == window->winId(); }, 5000));
  const auto ordinary = [&] {
    for (QWidget* w : stage)
      if (!w || !w->isVisible() || KeptAboveEverything(w)) return false;
    return true;
  };
  EXPECT_TRUE(QTest::qWaitFor(ordinary, 5000));
  for (QWidget* w : stage) delete w;
}

// With the window manager's own frames (title bars): every window a show
// opens lies on the screen and leaves the menus and the header free.
TEST_F(UnderWindowManager, NewWindowsLeaveTheMenusAndTheHeaderFree) {
  ASSERT_TRUE(ShowMaximisedInFront(*window));
  const QRect screen = window->screen()->availableGeometry();
  const QRect keepClear = MenusAndTransport(*window);
  ASSERT_TRUE(window->menuWidget() && keepClear.contains(QRect(window->menuWidget()->mapToGlobal(QPoint(0, 0)),
                                                               window->menuWidget()->size())));

  window->FileShowNextSong_Action();
  window->FileShowClock_Action();
  QPointer<FootControllerStatusWindow> palette = new FootControllerStatusWindow(window);
  window->FootControllerStatusPalette = palette;
  palette->show();
  GlobalMethods::AltLyricDisplay = new LyricDisplayWindow;
  const auto check = [&](QWidget* w) {
    SCOPED_TRACE(w->windowTitle().toStdString());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Framed by the window manager.
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->frameGeometry().height() > w->height(); }, 3000));
    // Where the window manager first frames it may be read before its move
    // to the place the window asked for has come back from the X server.
    const QRect firstFramed = w->frameGeometry();
    (void)QTest::qWaitFor([&] { return !w->frameGeometry().intersects(keepClear); }, 3000);
    const QRect frame = w->frameGeometry();
    EXPECT_FALSE(frame.intersects(keepClear))
        << frame.x() << "," << frame.y() << " (first framed at " << firstFramed.x() << "," << firstFramed.y() << ")";
    if (firstFramed.topLeft() != frame.topLeft())
      std::printf("%s: first framed at %d,%d, then at %d,%d\n", qPrintable(w->windowTitle()), firstFramed.x(),
                  firstFramed.y(), frame.x(), frame.y());
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  };
  const std::vector<QPointer<QWidget>> stage = {NextSongWindow::Existing(), ClockWindow::Existing(), palette.data(),
                                               GlobalMethods::AltLyricDisplay.data()};
  for (QWidget* w : stage) check(w);

  // The song info window (which, another window of ours, takes the clock
  // and the next-song window off while it is in front).
  QStringList row(PlaylistRow::ColumnCount, QString());
  row[PlaylistRow::Song] = QStringLiteral("Opener");
  window->Playlist->AddRow(row);
  window->Playlist->SetListIndex(0);
  window->GetInfoForPlayListItem();
  QPointer<QWidget> info;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<InfoWindow*>(w) && w->isVisible()) info = w;
  ASSERT_TRUE(info);
  check(info);
  delete info;
  for (QWidget* w : stage) delete w;
}
