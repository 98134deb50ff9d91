/*
 * Picks a screen for the lyric window by asking the shared WindowPlacement code which one holds
 * the main window.
 */
#include "lyrics/LyricWindowPlacement.h"

#include "app/WindowPlacement.h"

namespace LyricWindowPlacement {

int ScreenHolding(const std::vector<Screen>& screens, const QRect& frame) {
  std::vector<QRect> whole;
  whole.reserve(screens.size());
  for (const Screen& screen : screens) whole.push_back(screen.geometry);
  return WindowPlacement::ScreenHolding(whole, frame);
}

std::optional<QRect> AreaForNewWindow(const std::vector<Screen>& screens, const std::optional<QRect>& mainFrame) {
  if (screens.size() < 2) return std::nullopt;
  // With no main window, or one on no screen, this is -1, which matches no index, so the first
  // screen is chosen.
  const int taken = mainFrame ? ScreenHolding(screens, *mainFrame) : -1;
  for (size_t i = 0; i < screens.size(); ++i) {
    if (static_cast<int>(i) != taken) return screens[i].available;
  }
  return std::nullopt;
}

}  // namespace LyricWindowPlacement
