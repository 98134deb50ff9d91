#pragma once
// The arithmetic of a timeline editor's view onto the song: which stretch of
// the whole-song wave picture is shown, how song time and canvas x convert
// into each other, where the playhead stands, the zoom levels and the
// scroll bar's settings, the page turn while playing and the nudge.
//
// Positions are pixels: picture x runs over the wave picture (its width
// stands for the whole song), canvas x over the canvas, whose drawing area
// lies between its left and right margins. Every conversion to a whole
// number drops the fraction.
#include <array>
#include <optional>

namespace timeline {

inline constexpr std::array<int, 5> ZoomLevels{1, 4, 8, 16, 32};

struct TimelineView {
  int pictureWidth = 0;  // 0 while there is no wave picture
  int zoom = 1;          // one of ZoomLevels
  int drawStart = 0;     // the view, in picture x
  int drawEnd = 0;
  int canvasWidth = 0;
  int marginLeft = 0;
  int marginRight = 0;
  double duration = 0;  // seconds; 0 while no song is loaded

  bool HasPicture() const { return pictureWidth > 0; }
  bool HasSong() const { return duration > 0; }
  int DrawingWidth() const { return canvasWidth - marginLeft - marginRight; }
  int ViewLength() const { return pictureWidth / zoom; }
  // The picture width the pointer is measured against: the canvas's while
  // there is no picture.
  int PointerWidth() const { return HasPicture() ? pictureWidth : canvasWidth; }

  bool operator==(const TimelineView&) const = default;
};

// The song time under canvas x (not clamped: left of the drawing area gives
// a time before the view's start); 0 without a song.
double TimeAtX(const TimelineView& view, int x);
// The same, to the nearest millisecond: what the marker track is answered.
double MarkerTimeAtX(const TimelineView& view, int x);
// The canvas x of a time in the current view (outside the drawing area for a
// time outside the view); 0 without a song.
int XAtTime(const TimelineView& view, double time);
// A click or drag on the canvas: the song fraction it seeks to, x held to
// the drawing area; nothing without a song.
std::optional<double> SeekFraction(const TimelineView& view, int x);
// Where the playhead at a position is drawn, in canvas x; nothing when it
// is outside the drawing area (a playhead exactly at the view's end is drawn
// at the drawing width, just right of it) or there is no picture or song.
std::optional<int> PointerX(const TimelineView& view, double position);

// The zoom control (five equal parts left to right): the level a release at
// (x, y) gives, the current one exactly on the right edge; nothing for a
// release outside the control (it changes nothing and zooms nothing).
std::optional<int> ZoomLevelAt(int x, int y, int controlWidth, int controlHeight, int current);

struct ScrollSettings {
  int maximum = 0;
  int pageStep = 0;
  int lineStep = 0;
};
ScrollSettings ScrollFor(int pictureWidth, int zoom);

// Zooming to a level re-centres the view on the playhead (a fraction of the
// song), pulled in at the song's start and pushed back at its end. Without a
// picture only the level changes.
TimelineView Zoomed(TimelineView view, int zoom, double pointerFraction);
// The song's picture has arrived (pictureWidth 0 when none could be made):
// zoom 1, the whole song in view.
TimelineView Loaded(TimelineView view, int pictureWidth);
// The scroll bar's value moved the view (held within the bar's range).
TimelineView Scrolled(TimelineView view, int value);

// The playhead tick while playing: the playhead's x in the drawing area, and
// the scroll value a page turn asks for once it reaches the right edge.
struct PlayheadStep {
  int x = 0;
  std::optional<int> pageTurnTo;
};
std::optional<PlayheadStep> PlayheadTick(const TimelineView& view, double position);

// The playhead nudge: 0.16 s at zoom 1, divided by the zoom level, held to
// the song; nothing without a song. `direction` is -1 or +1.
double NudgeStep(int zoom);
std::optional<double> Nudged(const TimelineView& view, double position, int direction);

// A time to the nearest millisecond.
double ToMillisecond(double seconds);

}  // namespace timeline
