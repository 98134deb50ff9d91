#pragma once
// The marker track as a view of the rows' markers: it keeps only the keys of
// the events whose markers it shows (in marker-id order) and, on every edit,
// inserts and removes just the markers that came and went and updates in
// place the time, colour and selection of those that stay. A track that
// made a marker itself (a click or a drop appends one before the rows know
// of it) is brought back in step the same way.
#include <QtGlobal>
#include <optional>
#include <vector>

namespace timeline {

class DragCanvas;
class TimelineRows;

class MarkerTrackView {
 public:
  // Shows the rows' markers on the track: the markers that came and went,
  // then the time, colour and selection of every marker; `rebuild` makes
  // every marker anew. When nothing but this view changed the track since
  // its last show and the rows tell their changes since then (markers that
  // came, selections and colours), only those markers are set.
  void Show(const TimelineRows& rows, DragCanvas& track, bool rebuild = false);
  // Only the markers' selection; nothing while markers came or went (their
  // edit's Show follows).
  void ShowSelection(const TimelineRows& rows, DragCanvas& track);

 private:
  // The markers the rows' changes since the last show name (nothing: they
  // are not told); their time, colour and selection set.
  bool ShowChanges(const TimelineRows& rows, DragCanvas& track);
  void Shown(const TimelineRows& rows, const DragCanvas& track);

  std::vector<quint64> shown_;  // the row key of each marker on the track, by id
  // What the track and the rows were when last shown.
  const TimelineRows* shownRows_ = nullptr;
  std::optional<quint64> stamp_;
  quint64 trackEdits_ = 0;
};

}  // namespace timeline
