#pragma once
// The marker track as a view of the rows' markers: it follows the Edit each
// edit of the rows returns, removing and appending just the markers that
// went and came and setting the time, colour and selection of those the
// edit names. A track that is not as the view left it (changed by another
// hand, other rows, or an edit it did not show) is brought in step with every
// marker set from its row.
#include <QtGlobal>

namespace timeline {

class DragCanvas;
class TimelineRows;
struct Edit;

class MarkerTrackView {
 public:
  // Shows what `edit` did to the rows' markers on the track; `rebuild` sets
  // every marker from its row whatever the edit says.
  void Show(const TimelineRows& rows, DragCanvas& track, const Edit& edit, bool rebuild = false);

 private:
  // Every marker from its row; the markers kept are the same entries.
  void ShowAll(const TimelineRows& rows, DragCanvas& track);
  void Shown(const TimelineRows& rows, const DragCanvas& track);

  // What the track and the rows were when last shown.
  const TimelineRows* shownRows_ = nullptr;
  quint64 stamp_ = 0;  // the rows' EditStamp
  quint64 trackEdits_ = 0;
};

}  // namespace timeline
