#pragma once
// Where the lyric window goes when it has no frame of its own yet: on a
// second screen (a projector or a monitor facing the band) when there is one,
// covering that screen, so the lyrics show as big as they can.
#include <QRect>
#include <optional>
#include <vector>

namespace LyricWindowPlacement {

// One screen as the window system reports it, in desktop coordinates.
struct Screen {
  QRect geometry;   // the whole screen
  QRect available;  // without panels and docks
};

// The screen that holds a window's frame: the one under the frame's centre,
// else the one it overlaps most; -1 when it lies on none.
int ScreenHolding(const std::vector<Screen>& screens, const QRect& frame);

// The available area of the first screen that does not hold the main window
// (`mainFrame`, none when there is no main window on screen); nothing when
// there are fewer than two screens, so the window keeps its design frame.
std::optional<QRect> AreaForNewWindow(const std::vector<Screen>& screens, const std::optional<QRect>& mainFrame);

}  // namespace LyricWindowPlacement
