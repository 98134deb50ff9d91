/*
 * Converts between song time, picture pixels and canvas pixels using only the TimelineView passed
 * in, with no state kept between calls. Reading a time from canvas x goes through
 * PictureFractionAt, which turns x into a fraction of the whole picture that is then scaled by the
 * duration. Zoomed, Loaded and Scrolled take a view by value and return the changed copy, so the
 * caller must store the result. ScrollFor supplies the scroll limit that both Scrolled and
 * PlayheadTick keep to.
 */
#include "timeline/TimelineView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace timeline {

namespace {

// Whole pixels drop the fraction. Products of pixels are taken in 64 bits:
// the same values as 32-bit ones wherever those do not overflow.
int Whole(double value) { return static_cast<int>(std::trunc(value)); }

// The view's picture x under canvas x, as a fraction of the picture.
double PictureFractionAt(const TimelineView& view, int x) {
  const int drawingWidth = view.DrawingWidth();
  if (drawingWidth <= 0) return 0;
  const std::int64_t span = std::int64_t(x - view.marginLeft) * (view.drawEnd - view.drawStart);
  // Divides by pictureWidth, so callers check HasPicture first.
  return (view.drawStart + double(span) / drawingWidth) / view.pictureWidth;
}

}  // namespace

double ToMillisecond(double seconds) { return std::round(seconds * 1000) / 1000; }

double TimeAtX(const TimelineView& view, int x) {
  if (!view.HasSong()) return 0;
  // Without a picture the whole canvas stands for the song and the margins are ignored: x 200 of
  // 800 in a 100 s song gives 25 s.
  if (!view.HasPicture()) return view.canvasWidth > 0 ? double(x) / view.canvasWidth * view.duration : 0;
  return PictureFractionAt(view, x) * view.duration;
}

double MarkerTimeAtX(const TimelineView& view, int x) { return ToMillisecond(TimeAtX(view, x)); }

int XAtTime(const TimelineView& view, double time) {
  if (!view.HasSong()) return 0;
  const int width = view.PointerWidth();
  // Before the picture arrives the view is empty (0 to 0); the whole width
  // stands in for it there.
  const int length = view.drawEnd > view.drawStart ? view.drawEnd - view.drawStart : width;
  if (length <= 0) return view.marginLeft;
  // The fraction is dropped here in picture pixels and again after scaling. With width 1000, view
  // 250 to 500, drawing width 500, left margin 10 and a 200 s song, 75 s gives 375 - 250 = 125,
  // then 250, then x 260.
  const std::int64_t sx = Whole(time / view.duration * width - view.drawStart);
  return Whole(double(sx * view.DrawingWidth()) / length) + view.marginLeft;
}

std::optional<double> SeekFraction(const TimelineView& view, int x) {
  if (!view.HasSong()) return std::nullopt;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires, when the canvas is narrower than its margins.
  const int held = std::clamp(x, view.marginLeft, std::max(view.marginLeft, view.canvasWidth - view.marginRight));
  if (!view.HasPicture()) return 0.0;  // the view is still empty: the song's start
  return PictureFractionAt(view, held);
}

std::optional<int> PointerX(const TimelineView& view, double position) {
  if (!view.HasPicture() || !view.HasSong()) return std::nullopt;
  const int width = view.pictureWidth;
  // Both terms are scaled by zoom, so dividing by the full width measures against the unrounded
  // width / zoom rather than the whole-pixel ViewLength.
  const double px = ((position / view.duration) * width * view.zoom - double(std::int64_t(view.drawStart) * view.zoom)) *
                    view.DrawingWidth() / width;
  if (px < 0 || px > view.DrawingWidth()) return std::nullopt;
  return Whole(px + view.marginLeft);
}

std::optional<int> ZoomLevelAt(int x, int y, int controlWidth, int controlHeight, int current) {
  if (x < 0 || x > controlWidth || y < 0 || y > controlHeight || controlWidth <= 0) return std::nullopt;
  // For a control 100 wide each part is 20, so x 45 falls in part 2, level 8; x 100 gives part 5,
  // past the table.
  const int part = Whole(x / (controlWidth / 5.0));
  if (part >= 0 && part < static_cast<int>(ZoomLevels.size())) return ZoomLevels[part];
  return current;
}

ScrollSettings ScrollFor(int pictureWidth, int zoom) {
  if (zoom <= 0) return {};
  // The maximum is the last start that still leaves a full view: width 1000 at zoom 4 gives 750,
  // with a page of 250.
  return {pictureWidth - pictureWidth / zoom, pictureWidth / zoom, 33 - zoom};
}

TimelineView Zoomed(TimelineView view, int zoom, double pointerFraction) {
  view.zoom = zoom;
  if (!view.HasPicture() || zoom <= 0) return view;
  const int width = view.pictureWidth;
  // ViewLength divides by the zoom stored above, so this must follow both that assignment and the
  // zero check.
  const int length = view.ViewLength();
  view.drawStart = std::max(0, Whole(pointerFraction * width - length * 0.5));
  view.drawEnd = view.drawStart + length;
  // Shifts the view back without shortening it: fraction 0.95 of width 1000 at zoom 4 gives 825 to
  // 1075, which becomes 750 to 1000.
  if (view.drawEnd > width) {
    view.drawEnd = width;
    view.drawStart = width - length;
  }
  return view;
}

TimelineView Loaded(TimelineView view, int pictureWidth) {
  view.pictureWidth = std::max(0, pictureWidth);
  view.zoom = 1;
  view.drawStart = 0;
  view.drawEnd = view.pictureWidth;
  return view;
}

TimelineView Scrolled(TimelineView view, int value) {
  if (!view.HasPicture() || view.zoom <= 0) return view;
  view.drawStart = std::clamp(value, 0, ScrollFor(view.pictureWidth, view.zoom).maximum);
  view.drawEnd = view.drawStart + view.ViewLength();
  return view;
}

std::optional<PlayheadStep> PlayheadTick(const TimelineView& view, double position) {
  if (!view.HasPicture() || !view.HasSong()) return std::nullopt;
  const int width = view.pictureWidth;
  const double fraction = position / view.duration;
  PlayheadStep step;
  step.x = Whole((fraction * width * view.zoom - double(std::int64_t(view.drawStart) * view.zoom)) *
                 view.DrawingWidth() / width);
  if (step.x >= view.DrawingWidth()) {
    // The scroll bar holds the new value at its maximum: on the last page
    // the view stays.
    const int value = std::min(view.drawEnd, ScrollFor(width, view.zoom).maximum);
    // A turn starts the next view where this one ended, 250 to 500 moving to 500; at 750 to 1000
    // the value equals drawStart and no turn is asked for.
    if (value != view.drawStart) step.pageTurnTo = value;
  }
  return step;
}

double NudgeStep(int zoom) { return 0.16 / zoom; }

std::optional<double> Nudged(const TimelineView& view, double position, int direction) {
  if (!view.HasSong() || view.zoom <= 0) return std::nullopt;
  return std::clamp(position + direction * NudgeStep(view.zoom), 0.0, view.duration);
}

}  // namespace timeline
