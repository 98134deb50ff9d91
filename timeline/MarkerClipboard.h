#pragma once
// An editor window's own clipboard of timed events: whole time-code rows
// with their times measured from the earliest copied one, pasted again at
// another time with new markers. The system clipboard is not used, and each
// editor window has its own.
#include <QString>
#include <vector>

#include "timeline/TimelineRows.h"

namespace timeline {

class MarkerClipboard {
 public:
  // The selected markers' rows, in marker-id order (not time order), each
  // with its marker's time relative to the earliest of them.
  static MarkerClipboard FromMarkers(const TimelineRows& rows);
  // The selected rows, in list order, with their seconds (the copy of an
  // editor that copies by row).
  static MarkerClipboard FromRows(const TimelineRows& rows);

  // Copy, then remove exactly the events copied (not whatever is selected
  // at some later moment).
  struct CutResult;
  static CutResult CutMarkers(TimelineRows& rows);
  static CutResult CutRows(TimelineRows& rows);

  // Adds every entry again at `time` (the earliest copied one lands there)
  // plus its relative time: new rows with the copied cells, new time code,
  // seconds and marker; nothing is replaced or clamped. The schema says
  // whether the pasted rows become the selection. An empty clipboard adds
  // nothing, yet the paste still counts as an edit.
  Edit PasteInto(TimelineRows& rows, double time) const;

  bool IsEmpty() const { return EventInfo.empty(); }
  int Count() const { return static_cast<int>(EventInfo.size()); }

  std::vector<QString> EventInfo;  // each row's cells joined by tabs
  std::vector<double> MarkerTime;  // seconds after the earliest entry

 private:
  void Add(const QString& rowText, double time);
  void MakeRelative();
  std::vector<int> copiedMarkers_;
};

struct MarkerClipboard::CutResult {
  MarkerClipboard clipboard;
  Edit edit;
};

}  // namespace timeline
