#include "timeline/ui/MarkerTrackView.h"

#include <algorithm>
#include <limits>

#include "timeline/TimelineRows.h"
#include "timeline/ui/DragCanvas.h"

namespace timeline {

namespace {

// Sets a marker's time, colour and selection from its row; true when its time changed.
bool SetFromRow(DragPic& pic, const MarkerInfo& marker) {
  const bool moved = !(pic.EventTime == marker.time);
  pic.EventTime = marker.time;
  if (pic.FillColorNumber != marker.colour) {
    pic.FillColorNumber = marker.colour;
    pic.image = DragCanvas::GetMarkerImage(marker.colour);
  }
  pic.Selected = marker.selected;
  return moved;
}

// A marker yet to be set from its row, at half the track's height.
DragPic FreshMarker(const DragCanvas& track) {
  DragPic pic;
  pic.y = static_cast<int>(track.height() / 2.0);
  pic.EventTime = std::numeric_limits<double>::quiet_NaN();
  pic.FillColorNumber = -1;
  return pic;
}

}  // namespace

void MarkerTrackView::Shown(const TimelineRows& rows, const DragCanvas& track) {
  shownRows_ = &rows;
  stamp_ = rows.EditStamp();
  trackEdits_ = track.MarkerEdits();
}

void MarkerTrackView::ShowAll(const TimelineRows& rows, DragCanvas& track) {
  while (track.MarkerCount() > rows.MarkerCount()) track.RemoveMarker(track.MarkerCount() - 1);
  std::vector<DragPic>& pics = track.Markers();
  if (track.MarkerCount() < rows.MarkerCount())
    pics.insert(pics.end(), static_cast<size_t>(rows.MarkerCount() - track.MarkerCount()), FreshMarker(track));
  // The markers that came or were re-timed go to the x of their time (the
  // others stand where they are), and one repaint.
  std::vector<int> moved;
  for (int id = 0; id < rows.MarkerCount(); ++id)
    if (SetFromRow(pics[static_cast<size_t>(id)], rows.Marker(id))) moved.push_back(id);
  track.PlaceMarkers(moved);
}

void MarkerTrackView::Show(const TimelineRows& rows, DragCanvas& track, const Edit& edit, bool rebuild) {
  const int came = static_cast<int>(edit.rowsCame.size());
  const int before = rows.MarkerCount() - came + static_cast<int>(edit.markersGone.size());
  if (rebuild || edit.anew || shownRows_ != &rows || edit.from != stamp_ || edit.to != rows.EditStamp() ||
      track.MarkerEdits() != trackEdits_ || track.MarkerCount() != before) {
    ShowAll(rows, track);
    Shown(rows, track);
    return;
  }
  // Only the markers the edit names are changed (the track draws again round them alone).
  for (auto id = edit.markersGone.rbegin(); id != edit.markersGone.rend(); ++id) track.RemoveMarker(*id);
  const int kept = track.MarkerCount();
  track.AppendMarkers(came, FreshMarker(track));
  std::vector<int> moved;
  for (int id = kept; id < rows.MarkerCount(); ++id)
    if (SetFromRow(track.ChangeMarker(id), rows.Marker(id))) moved.push_back(id);
  for (int id : edit.markersChanged)
    if (id < kept && SetFromRow(track.ChangeMarker(id), rows.Marker(id))) moved.push_back(id);
  track.PlaceMarkers(moved);
  Shown(rows, track);
}

}  // namespace timeline
