#pragma once
// The marker track as a view of the rows' markers: it keeps only the keys of
// the events whose markers it shows (in marker-id order) and, on every edit,
// inserts and removes just the markers that came and went and updates in
// place the time, colour and selection of those that stay. A track that
// made a marker itself (a click or a drop appends one before the rows know
// of it) is brought back in step the same way.
#include <QtGlobal>
#include <vector>

namespace timeline {

class DragCanvas;
class TimelineRows;

class MarkerTrackView {
 public:
  // Shows the rows' markers on the track: the markers that came and went,
  // then the time, colour and selection of every marker; `rebuild` makes
  // every marker anew.
  void Show(const TimelineRows& rows, DragCanvas& track, bool rebuild = false);
  // Only the markers' selection; nothing while markers came or went (their
  // edit's Show follows).
  void ShowSelection(const TimelineRows& rows, DragCanvas& track);

 private:
  std::vector<quint64> shown_;  // the row key of each marker on the track, by id
};

}  // namespace timeline
