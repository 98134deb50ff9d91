// Where the four editors, the device editor and the chase editor open: on the
// screen, title bar and all, and clear of the main window's menus and
// transport, as the floating windows do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>

#include "tests/support/WindowManager.h"
#include "tests/ui/mainwindow/OpenedEditors.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"

namespace {

using namespace openededitors;

class EditorPlaces : public EditorsBesideTheMainWindow {};

}  // namespace

TEST_F(EditorPlaces, EveryEditorOpensOnTheScreenClearOfTheMainWindowsMenusAndTransport) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect keepClear = MenusAndTransport(*window);
  ASSERT_GT(keepClear.height(), 84);
  for (const Opener& opener : Openers()) {
    SCOPED_TRACE(opener.name);
    QWidget* w = opener.open(*window);
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QRect frame = w->frameGeometry();
    EXPECT_FALSE(frame.intersects(keepClear)) << Text(frame);
    EXPECT_TRUE(screen.contains(frame)) << Text(frame);
    CloseEditors();
  }
}

// --- under a window manager ------------------------------------------------------
//
// scripts/test.sh runs these on Xvfb with openbox, on a 1280 x 720 and on a
// 1920 x 1080 screen; without an X display and a window manager they are
// skipped. With QUORVANE_SCREENSHOTS naming a folder, the screen with each
// window open is saved there.

TEST_F(EditorsUnderWindowManager, EveryEditorOpensOnTheScreenWithItsTitleBarAndTheMenusFree) {
  ASSERT_TRUE(ShowMaximisedInFront(*window));
  const QRect screen = window->screen()->availableGeometry();
  const QRect keepClear = MenusAndTransport(*window);
  ASSERT_TRUE(window->menuWidget() && keepClear.contains(QRect(window->menuWidget()->mapToGlobal(QPoint(0, 0)),
                                                               window->menuWidget()->size())));
  for (const Opener& opener : Openers()) {
    SCOPED_TRACE(opener.name);
    QWidget* w = opener.open(*window);
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Framed by the window manager, and settled where it put it.
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->frameGeometry().height() > w->height(); }, 3000));
    QTest::qWait(200);
    const QRect frame = w->frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << Text(frame) << " (own " << Text(w->geometry()) << ") on " << Text(screen);
    EXPECT_FALSE(frame.intersects(keepClear)) << Text(frame) << " over " << Text(keepClear);
    Screenshot(QString::fromUtf8(opener.name).replace(QLatin1Char(' '), QLatin1Char('-')));
    CloseEditors();
  }
}

// A place stored at 0,0 (the window's own corner, its title bar above the
// screen), as an earlier opening left it: each editor opens with its title
// bar on the screen.
TEST_F(EditorsUnderWindowManager, AStoredPlaceAtTheTopLeftCornerOpensWithTheTitleBarOnTheScreen) {
  ASSERT_TRUE(ShowMaximisedInFront(*window));
  const QRect screen = window->screen()->availableGeometry();
  const struct {
    const char* key;
    size_t opener;
  } cases[] = {{"LightShowWindow", 0}, {"MidiEditWindow", 1}, {"HotkeyEditWindow", 2}, {"LyricEditWindow", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    PrefsStore::SetPrefString(QString::fromUtf8(c.key), QStringLiteral("0,0,1280,749"));
    QWidget* w = Openers()[c.opener].open(*window);
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->frameGeometry().height() > w->height(); }, 3000));
    QTest::qWait(200);
    EXPECT_TRUE(screen.contains(w->frameGeometry())) << Text(w->frameGeometry()) << " on " << Text(screen);
    if (c.opener == 0) Screenshot(QStringLiteral("stored-at-0-0"));
    CloseEditors();
  }
}

namespace {

// Build Light Sequence (its key on the main window in front) while a
// light-show editor is open opens a second one; it lands a title bar's
// height right and down from the first, whose title bar stays in view, and
// on the screen.
void ASecondLightShowEditorOpensCascadedFromTheFirst(RunWindow& window, bool framed) {
  const auto buildLightSequence = [&window, framed]() -> Window1* {
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return nullptr;
    QPointer<Window1> before = GlobalMethods::LightshowEditor;
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    Window1* opened = GlobalMethods::LightshowEditor;
    if (!opened || opened == before || !QTest::qWaitForWindowExposed(opened)) return nullptr;
    if (framed && !QTest::qWaitFor([opened] { return opened->frameGeometry().height() > opened->height(); }, 3000))
      return nullptr;
    if (framed) QTest::qWait(200);  // settled where the window manager put it
    return opened;
  };
  QPointer<Window1> first = buildLightSequence();
  ASSERT_TRUE(first);
  QPointer<Window1> second = buildLightSequence();
  ASSERT_TRUE(second);
  ASSERT_TRUE(first);
  const QRect one = first->frameGeometry(), two = second->frameGeometry();
  const QPoint offset = two.topLeft() - one.topLeft();
  EXPECT_GE(offset.x(), 22) << Text(one) << " then " << Text(two);
  EXPECT_LE(offset.x(), 30) << Text(one) << " then " << Text(two);
  EXPECT_GE(offset.y(), 22) << Text(one) << " then " << Text(two);
  EXPECT_LE(offset.y(), 30) << Text(one) << " then " << Text(two);
  EXPECT_TRUE(second->screen()->availableGeometry().contains(two)) << Text(two);
  // Both stay open, each with its own show.
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(second->isVisible());
}

}  // namespace

TEST_F(EditorPlaces, ASecondBuildLightSequenceOpensANewEditorCascadedFromTheFirst) {
  ASecondLightShowEditorOpensCascadedFromTheFirst(*window, false);
}

TEST_F(EditorsUnderWindowManager, ASecondBuildLightSequenceOpensANewEditorCascadedFromTheFirst) {
  ASSERT_TRUE(ShowMaximisedInFront(*window));
  ASecondLightShowEditorOpensCascadedFromTheFirst(*window, true);
  Screenshot(QStringLiteral("second-light-show-editor"));
}
