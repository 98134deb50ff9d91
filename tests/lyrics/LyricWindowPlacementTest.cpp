// Where a lyric window with no saved frame goes, for a table of screen
// layouts: on the first screen the main window is not on, covering its
// available area; nowhere special with a single screen.
#include <gtest/gtest.h>

#include "lyrics/LyricWindowPlacement.h"

using LyricWindowPlacement::Screen;

namespace {

// Two monitors side by side, the left one with a panel at its top.
const Screen kLeft{QRect(0, 0, 1920, 1080), QRect(0, 32, 1920, 1048)};
const Screen kRight{QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)};
// A projector above the left monitor.
const Screen kAbove{QRect(0, -768, 1024, 768), QRect(0, -768, 1024, 768)};

}  // namespace

TEST(LyricWindowPlacement, ChoosesTheFirstScreenWithoutTheMainWindow) {
  const struct {
    const char* name;
    std::vector<Screen> screens;
    std::optional<QRect> mainFrame;
    std::optional<QRect> area;
  } cases[] = {
      {"no screen", {}, QRect(10, 10, 800, 600), std::nullopt},
      {"one screen", {kLeft}, QRect(10, 40, 800, 600), std::nullopt},
      {"main window on the first", {kLeft, kRight}, QRect(10, 40, 800, 600), kRight.available},
      {"main window on the second", {kLeft, kRight}, QRect(2000, 10, 800, 600), kLeft.available},
      {"three screens, main on the first", {kLeft, kRight, kAbove}, QRect(100, 100, 900, 700), kRight.available},
      {"three screens, main on the second", {kLeft, kRight, kAbove}, QRect(2000, 100, 900, 700), kLeft.available},
      // Across the seam: the screen under its centre holds it.
      {"centre on the second", {kLeft, kRight}, QRect(1500, 100, 1000, 600), kLeft.available},
      {"centre on the first", {kLeft, kRight}, QRect(1000, 100, 1000, 600), kRight.available},
      // Centre off every screen: the screen showing most of it holds it.
      {"mostly on the second, centre below", {kLeft, kRight}, QRect(1900, 900, 1000, 600), kLeft.available},
      // On no screen, or no main window at all: the first screen is free.
      {"main window off the desktop", {kLeft, kRight}, QRect(9000, 9000, 800, 600), kLeft.available},
      {"no main window", {kLeft, kRight}, std::nullopt, kLeft.available},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LyricWindowPlacement::AreaForNewWindow(c.screens, c.mainFrame), c.area);
  }
}

TEST(LyricWindowPlacement, ScreenHoldingAFrame) {
  const std::vector<Screen> screens = {kLeft, kRight, kAbove};
  const struct {
    QRect frame;
    int screen;
  } cases[] = {
      {QRect(100, 100, 400, 300), 0},
      {QRect(2500, 500, 400, 300), 1},
      {QRect(100, -600, 400, 300), 2},
      {QRect(1800, 100, 400, 300), 1},  // centre just across the seam
      {QRect(-300, 1000, 500, 300), 0},  // centre off, overlaps the first only
      {QRect(5000, 5000, 400, 300), -1},
      {QRect(), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    EXPECT_EQ(LyricWindowPlacement::ScreenHolding(screens, c.frame), c.screen);
  }
}
