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
  result.edit = rows.RetimeMarkers(times);
  return result;
}

int RowOfMarkerId(const std::vector<int>& rowMarkerIds, int markerId) {
  if (markerId < 0) return -1;
  const auto it = std::find(rowMarkerIds.begin(), rowMarkerIds.end(), markerId);
  return it == rowMarkerIds.end() ? -1 : static_cast<int>(it - rowMarkerIds.begin());
}

std::vector<int> RowsOfMarkerIds(const std::vector<int>& rowMarkerIds, const std::vector<int>& markerIds) {
  std::vector<int> rows;
  for (int id : markerIds)
    if (const int row = RowOfMarkerId(rowMarkerIds, id); row >= 0) rows.push_back(row);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

}  // namespace timeline
