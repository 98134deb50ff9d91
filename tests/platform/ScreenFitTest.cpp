// A window shown near the screen's edge is fitted with the frame the window
// manager tells it will get, as it is shown: before it is mapped, so that it
// is whole on the screen from its first placement, not moved once framed.
// The window manager here is the tests' stand-in: it tells a frame with a
// grip at the foot, which no window framed before has shown.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ModuleState.h"
#include "platform/WindowFrames.h"
#include "platform/widgets/ScreenFit.h"
#include "platform/widgets/Window.h"

namespace {

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// Told for every window once asked for it, as a window manager sets it on a
// window not yet mapped: a title bar, one-pixel sides and a grip at the foot.
const QMargins kTold(1, 20, 1, 5);

}  // namespace

TEST(ScreenFit, AWindowIsFittedWithTheFrameTheWindowManagerTellsAsItIsShown) {
  std::set<const QWindow*> asked;
  const auto windowManager = [&asked](const QWindow* window, int askedWaitMs) -> std::optional<QMargins> {
    if (askedWaitMs >= 0) asked.insert(window);
    if (!asked.count(window)) return std::nullopt;
    return kTold;
  };
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
  };
  const Case cases[] = {
      // Its own edges on the screen's foot and right edge: whole only without
      // a frame.
      {"a window at the screen's foot",
       [&area] {
         auto w = std::make_unique<QWidget>();
         w->setGeometry(area.right() - 300, area.bottom() - 200, 300, 200);
         return w;
       }},
      // A design wider than the screen: its least width is the room the
      // frame leaves across, not the room a frame without sides would leave.
      {"a window whose design is wider than the screen",
       [&area] {
         auto w = std::make_unique<platform::Window>();
         w->SetContentSize(area.width() + 200, 300);
         w->SetMinimumContentSize(area.width() + 200, 280);
         w->setGeometry(area.x(), area.y() + 20, area.width(), 300);
         return w;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case as the program's first window: no frame seen before.
    platform::ResetAllModules();
    platform::WindowFrames::SetSourceForTests(windowManager);
    asked.clear();
    std::unique_ptr<QWidget> w = c.make();
    w->show();
    // No event handled since: as placed before the window system maps it.
    EXPECT_TRUE(asked.count(w->windowHandle())) << "the window manager was not asked";
    const QRect outer = w->geometry().marginsAdded(kTold);
    EXPECT_TRUE(area.contains(outer)) << Text(outer) << " on " << Text(area);
  }
  platform::WindowFrames::SetSourceForTests(nullptr);
}

// A window shown while the program says it is busy (a show plays, and its
// cues are fired on this thread) asks for its frame without waiting for the
// answer; otherwise the showing waits, within its bound, for the answer.
TEST(ScreenFit, AWindowShownWhileBusyDoesNotWaitForTheWindowManager) {
  std::vector<int> waits;
  const auto windowManager = [&waits](const QWindow*, int askedWaitMs) -> std::optional<QMargins> {
    if (askedWaitMs >= 0) waits.push_back(askedWaitMs);
    return std::nullopt;
  };
  for (const bool busy : {false, true}) {
    SCOPED_TRACE(busy ? "busy" : "not busy");
    platform::ResetAllModules();
    platform::WindowFrames::SetSourceForTests(windowManager);
    platform::ScreenFit::SetNoWaitWhile([busy] { return busy; });
    waits.clear();
    QWidget w;
    w.setGeometry(100, 100, 300, 200);
    w.show();
    ASSERT_EQ(waits.size(), 1u);
    if (busy)
      EXPECT_EQ(waits[0], 0);
    else
      EXPECT_GT(waits[0], 0);
  }
  platform::ResetAllModules();
}
