#pragma once
// Where a window opens: at the place stored for it when that still lies on a
// screen, else (a new window, or its screen is gone) at the place its design
// gives it unless that covers the main window's menus or header, else in a
// free part of a screen that covers neither; in each case fitted to the
// screen it opens on, frame included, so that its title bar is on the
// screen. Plain rectangles in desktop coordinates: the windows gather them
// and take the result.
#include <QMargins>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

namespace WindowPlacement {

// Where in the free part of its screen a window without a place of its own
// goes, so that the floating windows do not open on top of each other.
// BottomCentre is the middle of the bottom edge (notices kept off the stage).
enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight, Centre, BottomCentre };

struct Request {
  // The screens' available rectangles (without panels and docks), the main
  // screen first.
  std::vector<QRect> screens;
  // The stored place: the window's own rectangle, its frame excluded.
  std::optional<QRect> stored;
  // Where the window's design puts it (its own top-left, frame excluded)
  // when nothing is stored: taken, moved onto its screen and fitted to it as
  // a stored place is, unless it would then cover the main window's menus or
  // header.
  std::optional<QPoint> designPlace;
  // The window's size when nothing is stored, and the least it takes.
  QSize size;
  QSize minimum;
  // The window manager's frame around the window (title bar on top).
  QMargins frame;
  // The main window's title bar, menus and header, frame included; none when
  // there is no main window on screen.
  std::optional<QRect> keepClear;
  Corner corner = Corner::TopLeft;
  // The own rectangles of the windows of its kind already open (the other
  // editors): the window never opens over one of them at the same place,
  // where it would hide it whole; it goes kCascade right and down from it,
  // as window managers cascade new windows, and stays on its screen.
  std::vector<QRect> taken;
};

struct Placement {
  QRect rect;           // the window's own rectangle, frame excluded
  bool shrunk = false;  // smaller than it was stored or asked for, to fit its screen
};

// The distance kept from the edges of the free area.
constexpr int kGap = 8;
// How far a window opened at the place of another goes right and down: a
// title bar's height, so that the other's title bar shows.
constexpr int kCascade = 26;

Placement Place(const Request& request);

// The screen (index into `screens`) that holds a frame: the one under its
// centre, else the one it overlaps most; -1 when it lies on none.
int ScreenHolding(const std::vector<QRect>& screens, const QRect& frame);

}  // namespace WindowPlacement
