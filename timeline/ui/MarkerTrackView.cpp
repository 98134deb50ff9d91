#include "timeline/ui/MarkerTrackView.h"

#include <algorithm>
#include <limits>
#include <span>

#include "timeline/RowChanges.h"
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

}  // namespace

void MarkerTrackView::Shown(const TimelineRows& rows, const DragCanvas& track) {
  shownRows_ = &rows;
  stamp_ = rows.ChangeStamp();
  trackEdits_ = track.MarkerEdits();
}

bool MarkerTrackView::ShowChanges(const TimelineRows& rows, DragCanvas& track) {
  if (!stamp_ || shownRows_ != &rows || track.MarkerEdits() != trackEdits_) return false;
  const std::optional<std::span<const RowsChange>> changes = rows.ChangesSince(*stamp_);
  if (!changes) return false;
  const int shown = static_cast<int>(shown_.size());
  const int came = static_cast<int>(std::count_if(changes->begin(), changes->end(), [](const RowsChange& c) {
    return c.kind == RowsChange::Kind::RowInserted;
  }));
  // Markers the track appended itself (before the rows knew of them) go.
  if (track.MarkerCount() < shown || shown + came != rows.MarkerCount()) return false;
  while (track.MarkerCount() > shown) track.RemoveMarker(track.MarkerCount() - 1);
  // Only the markers named are changed (the track draws again round them alone).
  const std::span<const quint64> keys = rows.MarkerKeys();
  DragPic fresh;
  fresh.y = static_cast<int>(track.height() / 2.0);
  fresh.EventTime = std::numeric_limits<double>::quiet_NaN();
  fresh.FillColorNumber = -1;
  track.AppendMarkers(rows.MarkerCount() - shown, fresh);
  shown_.insert(shown_.end(), keys.begin() + shown, keys.end());
  std::vector<int> moved;
  for (int id = shown; id < rows.MarkerCount(); ++id)
    if (SetFromRow(track.ChangeMarker(id), rows.Marker(id))) moved.push_back(id);
  for (const RowsChange& change : *changes)
    if (change.kind != RowsChange::Kind::RowInserted && change.index < shown &&
        SetFromRow(track.ChangeMarker(change.index), rows.Marker(change.index)))
      moved.push_back(change.index);
  track.PlaceMarkers(moved);
  return true;
}

void MarkerTrackView::Show(const TimelineRows& rows, DragCanvas& track, bool rebuild) {
  if (!rebuild && ShowChanges(rows, track)) {
    Shown(rows, track);
    return;
  }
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
  for (int id = 0; id < count; ++id)
    if (SetFromRow(pics[static_cast<size_t>(id)], rows.Marker(id))) moved.push_back(id);
  track.PlaceMarkers(moved);
  Shown(rows, track);
}

void MarkerTrackView::ShowSelection(const TimelineRows& rows, DragCanvas& track) {
  // Markers that came or went are shown with the edit that made them.
  if (track.MarkerCount() != rows.MarkerCount() || track.MarkerCount() != static_cast<int>(shown_.size())) return;
  // The selections the rows tell changed since the last show, else every one.
  if (ShowChanges(rows, track)) {
    Shown(rows, track);
  } else {
    // (times and colours are left to the next Show, which compares them)
    std::vector<DragPic>& pics = track.Markers();
    for (int id = 0; id < rows.MarkerCount(); ++id) pics[static_cast<size_t>(id)].Selected = rows.IsMarkerSelected(id);
  }
  track.update();
}

}  // namespace timeline
