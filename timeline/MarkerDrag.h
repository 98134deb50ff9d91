#pragma once
// Dragging markers along the marker track: the press on a marker, the drag
// steps that move every selected marker by the pointer's movement, and the
// release that re-times the moved markers' rows. Only a real drag step
// re-times anything: a click without movement leaves every time alone.
#include <optional>
#include <utility>
#include <vector>

#include "timeline/TimelineRows.h"
#include "timeline/TimelineView.h"

namespace timeline {

class MarkerDrag {
 public:
  // A press at (x, y) that hit the marker `grabbed`.
  MarkerDrag(int grabbed, int x, int y) : grabbed_(grabbed), pressX_(x), lastX_(x), pressY_(y) {}

  // A drag step to (x, y): false when nothing happens (the pointer at the
  // last x and the press height). The height of the press is kept, so once
  // the pointer has left it every step counts, also a purely vertical one.
  bool Step(int x, int y);

  int Grabbed() const { return grabbed_; }
  bool Dragged() const { return dragged_; }
  // How far the selected markers have moved, in pixels.
  int Offset() const { return lastX_ - pressX_; }

  // Where a selected marker stands now, in track x (outside the track when
  // dragged past an end).
  int MarkerX(const TimelineView& view, double markerTime) const { return XAtTime(view, markerTime) + Offset(); }

 private:
  int grabbed_;
  int pressX_;
  int lastX_;
  int pressY_;
  bool dragged_ = false;
};

struct DragResult {
  Edit edit;
  // The grabbed marker's new time, when it moved with the others: where a
  // stopped player goes.
  std::optional<double> grabbedTime;
};

// The release: after a real drag every selected marker's row takes the time
// (to the millisecond) under the marker's new x, the list is put in order
// and the moved rows stay selected; after a click nothing changes.
DragResult FinishDrag(TimelineRows& rows, const MarkerDrag& drag, const TimelineView& view);

}  // namespace timeline
