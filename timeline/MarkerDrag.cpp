/*
 * Turns a finished drag into new row times by converting each selected marker's shifted x back to
 * a time.
 */
#include "timeline/MarkerDrag.h"

#include <algorithm>

namespace timeline {

bool MarkerDrag::Step(int x, int y) {
  if (x == lastX_ && y == pressY_) return false;
  lastX_ = x;
  dragged_ = true;
  return true;
}

DragResult FinishDrag(TimelineRows& rows, const MarkerDrag& drag, const TimelineView& view) {
  DragResult result;
  if (!drag.Dragged()) {
    result.edit.listIndex = rows.ListIndex();
    return result;
  }
  std::vector<std::pair<int, double>> times;
  for (int id : rows.SelectedMarkers()) {
    const double time = MarkerTimeAtX(view, drag.MarkerX(view, rows.Marker(id).time));
    times.emplace_back(id, time);
    if (id == drag.Grabbed()) result.grabbedTime = time;
  }
  // Every time is worked out before this one call changes the rows the loop reads from.
  result.edit = rows.RetimeMarkers(times);
  return result;
}

}  // namespace timeline
