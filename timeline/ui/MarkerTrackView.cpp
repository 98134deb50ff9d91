#include "timeline/ui/MarkerTrackView.h"

#include <limits>
#include <span>

#include "timeline/RowChanges.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DragCanvas.h"

namespace timeline {

void MarkerTrackView::Show(const TimelineRows& rows, DragCanvas& track, bool rebuild) {
  std::vector<DragPic>& pics = track.Markers();
  const std::span<const quint64> keys = rows.MarkerKeys();
  // Markers the track appended itself go first; a track changed otherwise
  // is made anew.
  if (!rebuild && track.MarkerCount() > static_cast<int>(shown_.size())) {
    while (track.MarkerCount() > static_cast<int>(shown_.size())) track.RemoveMarker(track.MarkerCount() - 1);
  }
  if (rebuild || keys.empty() || track.MarkerCount() != static_cast<int>(shown_.size())) {
    track.DeleteAllMarkers();
    shown_.clear();
  }
  for (const RowChange& step : RowChangesBetween(shown_, keys)) {
    if (step.kind == RowChange::Kind::Remove) {
      for (int k = 0; k < step.count; ++k) track.RemoveMarker(step.first);
      continue;
    }
    DragPic pic;
    pic.y = static_cast<int>(track.height() / 2.0);
    pic.EventTime = std::numeric_limits<double>::quiet_NaN();  // set below with the others
    pic.FillColorNumber = -1;
    pics.insert(pics.begin() + step.first, static_cast<size_t>(step.count), pic);
  }
  shown_.assign(keys.begin(), keys.end());
  // The markers that came or were re-timed go to the x of their time (the
  // others stand where they are), and one repaint.
  std::vector<int> moved;
  const int count = rows.MarkerCount();
  for (int id = 0; id < count; ++id) {
    DragPic& pic = pics[static_cast<size_t>(id)];
    const MarkerInfo marker = rows.Marker(id);
    if (!(pic.EventTime == marker.time)) {
      pic.EventTime = marker.time;
      moved.push_back(id);
    }
    if (pic.FillColorNumber != marker.colour) {
      pic.FillColorNumber = marker.colour;
      pic.image = DragCanvas::GetMarkerImage(marker.colour);
    }
    pic.Selected = marker.selected;
  }
  track.PlaceMarkers(moved);
}

void MarkerTrackView::ShowSelection(const TimelineRows& rows, DragCanvas& track) {
  // Markers that came or went are shown with the edit that made them.
  if (track.MarkerCount() != rows.MarkerCount() || track.MarkerCount() != static_cast<int>(shown_.size())) return;
  std::vector<DragPic>& pics = track.Markers();
  for (int id = 0; id < rows.MarkerCount(); ++id) pics[static_cast<size_t>(id)].Selected = rows.IsMarkerSelected(id);
  track.update();
}

}  // namespace timeline
