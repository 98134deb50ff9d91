#include "lyrics/LyricWindowPlacement.h"

namespace LyricWindowPlacement {

int ScreenHolding(const std::vector<Screen>& screens, const QRect& frame) {
  if (!frame.isValid()) return -1;
  const QPoint centre = frame.center();
  for (size_t i = 0; i < screens.size(); ++i)
    if (screens[i].geometry.contains(centre)) return static_cast<int>(i);
  // A window pushed partly off the desktop still counts as being on the
  // screen that shows most of it.
  int best = -1;
  qint64 bestArea = 0;
  for (size_t i = 0; i < screens.size(); ++i) {
    const QRect common = screens[i].geometry.intersected(frame);
    const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
    if (area > bestArea) {
      bestArea = area;
      best = static_cast<int>(i);
    }
  }
  return best;
}

std::optional<QRect> AreaForNewWindow(const std::vector<Screen>& screens, const std::optional<QRect>& mainFrame) {
  if (screens.size() < 2) return std::nullopt;
  const int taken = mainFrame ? ScreenHolding(screens, *mainFrame) : -1;
  for (size_t i = 0; i < screens.size(); ++i) {
    if (static_cast<int>(i) != taken) return screens[i].available;
  }
  return std::nullopt;
}

}  // namespace LyricWindowPlacement
