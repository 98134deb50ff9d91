// The lyric window under a real window manager with two monitors: it opens
// on the monitor the main window is not on, covering it, stays above the
// main window and never takes the keyboard from it.
//
// scripts/test.sh runs these on Xvfb split into two monitors, with openbox
// managing the windows; without an X display, a window manager or a second
// screen they are skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>

#include "app/GlobalState.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "lyrics/ui/LyricDisplayWindow.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "platform/MenuModel.h"
#include "tests/support/WindowManager.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

using testsupport::ActiveWindow;
using testsupport::ClickAt;
using testsupport::RootWindowList;
using testsupport::StackingPosition;

class UnderWindowManager : public OpenedMainWindow {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display";
    if (RootWindowList("_NET_SUPPORTING_WM_CHECK").empty()) GTEST_SKIP() << "needs a window manager";
    if (QGuiApplication::screens().size() < 2) GTEST_SKIP() << "needs two screens";
    OpenMainWindow();
    // The main window on the first screen, in front.
    const QRect first = QGuiApplication::screens().front()->availableGeometry();
    window->setGeometry(first.left() + 40, first.top() + 60, RunWindow::DesignWidth, RunWindow::DesignHeight);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  void TearDown() override {
    delete GlobalMethods::AltLyricDisplay.data();
    if (window) OpenedMainWindow::TearDown();
  }

  LyricDisplayWindow* OpenLyricWindow() {
    MainMenu::Menu().Dispatch(QStringLiteral("LyricsSeparateWindow"));
    LyricDisplayWindow* lyrics = GlobalMethods::AltLyricDisplay;
    EXPECT_TRUE(lyrics && QTest::qWaitForWindowExposed(lyrics));
    return lyrics;
  }

  bool LyricWindowAbove(const LyricDisplayWindow* lyrics) const {
    const int main = StackingPosition(window);
    return main >= 0 && StackingPosition(lyrics) > main;
  }

  // The main window has the keyboard, as far as the window manager and the
  // program can tell.
  void ExpectMainWindowKeepsTheFocus() {
    EXPECT_EQ(ActiveWindow(), window->winId());
    EXPECT_EQ(QApplication::activeWindow(), window);
  }

  // Clicks in the main window, on its title bar and on the lyric window:
  // the lyric window stays above, the main window keeps the focus.
  void ClickAroundAndCheck(LyricDisplayWindow* lyrics) {
    const QRect list(window->Playlist->mapToGlobal(QPoint(0, 0)), window->Playlist->size());
    struct Click {
      const char* name;
      QPoint where;
    };
    const Click clicks[] = {
        {"in the playlist", list.topLeft() + QPoint(20, 20)},
        {"on the main window's title bar",
         QPoint(window->frameGeometry().left() + 60, window->frameGeometry().top() + 8)},
        {"in the lyric window", lyrics->geometry().center()},
        {"in the playlist again", list.topLeft() + QPoint(40, 40)},
    };
    for (const Click& click : clicks) {
      SCOPED_TRACE(click.name);
      ASSERT_TRUE(ClickAt(click.where)) << "xdotool is missing";
      // Let the window manager restack (it would put the main window on top).
      QTest::qWait(300);
      EXPECT_TRUE(LyricWindowAbove(lyrics)) << "the main window came above the lyric window";
      ExpectMainWindowKeepsTheFocus();
      EXPECT_TRUE(lyrics->isVisible());
    }
  }
};

}  // namespace

TEST_F(UnderWindowManager, LyricWindowCoversTheSecondScreenAndLeavesTheFocusToTheMainWindow) {
  const QRect second = QGuiApplication::screens().at(1)->availableGeometry();
  LyricDisplayWindow* lyrics = OpenLyricWindow();
  ASSERT_TRUE(lyrics);
  // The window manager maximises it on that screen, title bar included.
  ASSERT_TRUE(QTest::qWaitFor([&] { return lyrics->frameGeometry() == second; }, 5000))
      << "frame " << lyrics->frameGeometry().x() << "," << lyrics->frameGeometry().y() << " "
      << lyrics->frameGeometry().width() << "x" << lyrics->frameGeometry().height();
  EXPECT_EQ(lyrics->screen(), QGuiApplication::screens().at(1));
  EXPECT_EQ(lyrics->LyricDisplay->size(), lyrics->Content()->size());
  ASSERT_TRUE(QTest::qWaitFor([&] { return LyricWindowAbove(lyrics); }, 5000)) << "shown below the main window";
  // Showing it took the focus from nobody.
  ExpectMainWindowKeepsTheFocus();
  ClickAroundAndCheck(lyrics);
}

TEST_F(UnderWindowManager, LyricWindowOverTheMainWindowStaysAboveIt) {
  // Saved over the right half of the main window, on the first screen.
  const QRect main = window->geometry();
  PrefsStore::SetPrefString(QStringLiteral("LyricDisplayWindow"),
                            QStringLiteral("%1,%2,520,400").arg(main.center().x()).arg(main.top() + 120));
  LyricDisplayWindow* lyrics = OpenLyricWindow();
  ASSERT_TRUE(lyrics);
  EXPECT_EQ(lyrics->geometry().topLeft(), QPoint(main.center().x(), main.top() + 120));
  EXPECT_EQ(lyrics->screen(), QGuiApplication::screens().front());
  ASSERT_TRUE(QTest::qWaitFor([&] { return LyricWindowAbove(lyrics); }, 5000)) << "shown below the main window";
  ExpectMainWindowKeepsTheFocus();
  ClickAroundAndCheck(lyrics);
}
