#include "app/WindowPlacement.h"

#include <algorithm>
#include <cstdlib>

namespace WindowPlacement {

namespace {

qint64 AreaOf(const QRect& r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

// The window's own rectangle with its frame inside `area`: as large as it
// is when that fits, else as large as the area allows (never below the
// least size), moved in from the edges it crosses. A window larger than the
// area even at its least size keeps its left (top) edge where it was as long
// as that lies on the area, else on the area's left (top) edge.
QRect FitInto(const QRect& own, const QRect& area, const QMargins& m, const QSize& least) {
  const int roomWidth = area.width() - m.left() - m.right();
  const int roomHeight = area.height() - m.top() - m.bottom();
  int width = own.width(), height = own.height();
  if (width > roomWidth) width = std::max(roomWidth, least.width());
  if (height > roomHeight) height = std::max(roomHeight, least.height());
  const int outerWidth = width + m.left() + m.right();
  const int outerHeight = height + m.top() + m.bottom();
  int left = own.left() - m.left();
  int top = own.top() - m.top();
  const auto along = [](int start, int areaStart, int areaLength, int length) {
    if (length > areaLength) return std::clamp(start, areaStart, areaStart + areaLength - 1);
    return std::max(std::min(start, areaStart + areaLength - length), areaStart);
  };
  left = along(left, area.left(), area.width(), outerWidth);
  top = along(top, area.top(), area.height(), outerHeight);
  return QRect(left + m.left(), top + m.top(), width, height);
}

bool Holds(const QRect& area, const QSize& outer) {
  return !area.isEmpty() && outer.width() <= area.width() && outer.height() <= area.height();
}

// The parts of each screen that a new window may take: on the screen of the
// main window, below its header and above its title bar; every other screen
// whole. The main window's screen comes first.
struct FreeArea {
  QRect area;
  QRect screen;
};
std::vector<FreeArea> FreeAreas(const std::vector<QRect>& screens, const std::optional<QRect>& keepClear) {
  std::vector<size_t> order;
  const int mainScreen = keepClear ? ScreenHolding(screens, *keepClear) : -1;
  if (mainScreen >= 0) order.push_back(size_t(mainScreen));
  for (size_t i = 0; i < screens.size(); ++i)
    if (int(i) != mainScreen) order.push_back(i);
  std::vector<FreeArea> areas;
  for (size_t i : order) {
    const QRect& screen = screens[i];
    if (!keepClear || !screen.intersects(*keepClear)) {
      areas.push_back({screen, screen});
      continue;
    }
    const int belowTop = std::max(screen.top(), keepClear->bottom() + 1);
    const QRect below(screen.left(), belowTop, screen.width(), screen.bottom() + 1 - belowTop);
    const int aboveBottom = std::min(screen.bottom(), keepClear->top() - 1);
    const QRect above(screen.left(), screen.top(), screen.width(), aboveBottom + 1 - screen.top());
    if (!below.isEmpty()) areas.push_back({below, screen});
    if (!above.isEmpty()) areas.push_back({above, screen});
  }
  return areas;
}

// The outer top-left of a frame of `outer` size at `corner` of `area`, kGap
// in from its edges where there is room for that.
QPoint AtCorner(const QRect& area, const QSize& outer, Corner corner) {
  const int gapX = outer.width() + 2 * kGap <= area.width() ? kGap : 0;
  const int gapY = outer.height() + 2 * kGap <= area.height() ? kGap : 0;
  const int left = area.left() + gapX;
  const int right = area.left() + area.width() - gapX - outer.width();
  const int top = area.top() + gapY;
  const int bottom = area.top() + area.height() - gapY - outer.height();
  switch (corner) {
    case Corner::TopLeft: return {left, top};
    case Corner::TopRight: return {right, top};
    case Corner::BottomLeft: return {left, bottom};
    case Corner::BottomRight: return {right, bottom};
    case Corner::BottomCentre: return {area.left() + (area.width() - outer.width()) / 2, bottom};
    case Corner::Centre: break;
  }
  return {area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2};
}

// A window less than kCascade from another's top-left corner both across and
// down hides that one's title bar.
bool AtThePlaceOfAnother(const QRect& own, const std::vector<QRect>& taken) {
  return std::any_of(taken.begin(), taken.end(), [&own](const QRect& other) {
    return std::abs(other.left() - own.left()) < kCascade && std::abs(other.top() - own.top()) < kCascade;
  });
}

// Moves a window placed where another already is kCascade right and down,
// again while it meets another there, giving up size (down to its least) to
// stay on its screen; it stops where it can move no further.
QRect Cascade(QRect own, const Request& r, const QSize& least) {
  if (r.taken.empty()) return own;
  const int screen = ScreenHolding(r.screens, own.marginsAdded(r.frame));
  if (screen < 0) return own;
  const QRect& area = r.screens[size_t(screen)];
  for (size_t tries = 0; tries <= r.taken.size() && AtThePlaceOfAnother(own, r.taken); ++tries) {
    const QPoint at = own.topLeft() + QPoint(kCascade, kCascade);
    const int roomWidth = area.left() + area.width() - r.frame.right() - at.x();
    const int roomHeight = area.top() + area.height() - r.frame.bottom() - at.y();
    const QSize size(std::min(own.width(), std::max(roomWidth, least.width())),
                     std::min(own.height(), std::max(roomHeight, least.height())));
    const QRect next = FitInto(QRect(at, size), area, r.frame, least);
    if (next.topLeft() == own.topLeft()) break;
    own = next;
  }
  return own;
}

// The place of a window as if it were the only one of its kind.
QRect PlaceAlone(const Request& r, const QSize& least, const QSize& wanted) {
  if (r.screens.empty()) return r.stored ? QRect(r.stored->topLeft(), wanted) : QRect(QPoint(0, 0), wanted);

  // A stored place on a screen that is still there: kept, fitted to that screen.
  if (r.stored) {
    const QRect own(r.stored->topLeft(), wanted);
    const int screen = ScreenHolding(r.screens, own.marginsAdded(r.frame));
    if (screen >= 0) return FitInto(own, r.screens[size_t(screen)], r.frame, least);
  }

  // The design's place, moved onto its screen as a stored one is, unless it
  // would then cover the main window's menus or header.
  if (r.designPlace) {
    const QRect own(*r.designPlace, wanted);
    const int screen = ScreenHolding(r.screens, own.marginsAdded(r.frame));
    if (screen >= 0) {
      const QRect fitted = FitInto(own, r.screens[size_t(screen)], r.frame, least);
      if (!r.keepClear || !fitted.marginsAdded(r.frame).intersects(*r.keepClear)) return fitted;
    }
  }

  // A new place: the first free area that holds the window whole, else the
  // first that holds it at its least size. When none does, the window starts
  // in the first free area and is pushed back onto its screen from there,
  // covering as little of the header as it can.
  const QSize outer = wanted.grownBy(r.frame);
  const std::vector<FreeArea> areas = FreeAreas(r.screens, r.keepClear);
  const FreeArea* free = nullptr;
  for (const FreeArea& a : areas)
    if (!free && Holds(a.area, outer)) free = &a;
  for (const FreeArea& a : areas)
    if (!free && Holds(a.area, least.grownBy(r.frame))) free = &a;
  const bool holds = free != nullptr;
  if (!free && !areas.empty()) free = &areas.front();
  const FreeArea chosen = free ? *free : FreeArea{r.screens.front(), r.screens.front()};
  const QRect room = holds ? chosen.area : chosen.screen;
  const QSize fitted =
      FitInto(QRect(room.topLeft() + QPoint(r.frame.left(), r.frame.top()), wanted), room, r.frame, least).size();
  const QPoint corner = AtCorner(chosen.area, fitted.grownBy(r.frame), r.corner);
  const QRect own(corner + QPoint(r.frame.left(), r.frame.top()), fitted);
  return FitInto(own, room, r.frame, least);
}

}  // namespace

int ScreenHolding(const std::vector<QRect>& screens, const QRect& frame) {
  if (frame.isEmpty()) return -1;
  const QPoint centre = frame.center();
  for (size_t i = 0; i < screens.size(); ++i)
    if (screens[i].contains(centre)) return static_cast<int>(i);
  int best = -1;
  qint64 bestArea = 0;
  for (size_t i = 0; i < screens.size(); ++i) {
    const qint64 area = AreaOf(screens[i].intersected(frame));
    if (area > bestArea) {
      bestArea = area;
      best = static_cast<int>(i);
    }
  }
  return best;
}

Placement Place(const Request& r) {
  const QSize least = r.minimum.expandedTo(QSize(0, 0));
  const QSize wanted = (r.stored ? r.stored->size() : r.size).expandedTo(least);
  const QRect rect = Cascade(PlaceAlone(r, least, wanted), r, least);
  return Placement{rect, rect.width() < wanted.width() || rect.height() < wanted.height()};
}

}  // namespace WindowPlacement
