/*
 * Keeps one screen rectangle for each owner and cuts a list's visible area down to what stands
 * above those rectangles. Set announces only real changes through Changed, and InSight reads the
 * same stored rectangles.
 */
#include "platform/ScreenCovers.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ModuleState.h"

namespace platform {

namespace {
// Who covers what; a fresh start has no window over the others.
struct State {
  std::vector<std::pair<const void*, QRect>> covers;
};
ModuleState<State> state("ScreenCovers");
}  // namespace

ScreenCovers& ScreenCovers::Instance() {
  static ScreenCovers covers;
  return covers;
}

void ScreenCovers::Set(const void* owner, const QRect& rect) {
  auto& covers = state->covers;
  const auto it = std::find_if(covers.begin(), covers.end(), [owner](const auto& c) { return c.first == owner; });
  if (rect.isEmpty()) {
    if (it == covers.end()) return;
    covers.erase(it);
  } else if (it == covers.end()) {
    covers.emplace_back(owner, rect);
  } else {
    if (it->second == rect) return;
    it->second = rect;
  }
  emit Changed();
}

QRect ScreenCovers::InSight(const QRect& shown, int leastHeight) const {
  int bottom = shown.bottom();
  for (const auto& c : state->covers) {
    const QRect& cover = c.second;
    // A cover that ends above the foot of the rows is passed over, since rows still show beneath
    // it.
    if (!cover.intersects(shown) || cover.bottom() < shown.bottom()) continue;
    bottom = std::min(bottom, cover.top() - 1);
  }
  // QRect's bottom is the last row inside, hence the + 1: rows 100 to 499 under a cover from 450
  // leave 449 + 1 - 100 = 350.
  if (bottom + 1 - shown.top() < leastHeight) return shown;
  return QRect(shown.topLeft(), QPoint(shown.right(), bottom));
}

}  // namespace platform
