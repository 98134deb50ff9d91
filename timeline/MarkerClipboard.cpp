/*
 * Copies selected events as tab-joined row text plus a time, then shifts the times so that the
 * earliest is 0. EventInfo, MarkerTime and copiedMarkers_ are filled together here, so one index
 * means the same event in all three. A cut is a copy followed by a removal of the recorded ids; a
 * paste only reads the clipboard.
 */
#include "timeline/MarkerClipboard.h"

#include <algorithm>
#include <utility>

namespace timeline {

void MarkerClipboard::Add(const QString& rowText, double time) {
  EventInfo.push_back(rowText);
  MarkerTime.push_back(time);
}

void MarkerClipboard::MakeRelative() {
  if (MarkerTime.empty()) return;
  // Taken before the loop, which changes the values it is found among: 5, 3 and 9 become 2, 0 and
  // 6.
  const double earliest = *std::min_element(MarkerTime.begin(), MarkerTime.end());
  for (double& time : MarkerTime) time -= earliest;
}

MarkerClipboard MarkerClipboard::FromMarkers(const TimelineRows& rows) {
  MarkerClipboard clipboard;
  for (int id : rows.SelectedMarkers()) {
    clipboard.Add(rows.RowText(rows.RowOfMarker(id)), rows.Marker(id).time);
    clipboard.copiedMarkers_.push_back(id);
  }
  clipboard.MakeRelative();
  return clipboard;
}

MarkerClipboard MarkerClipboard::FromRows(const TimelineRows& rows) {
  MarkerClipboard clipboard;
  for (int row : rows.SelectedRows()) {
    clipboard.Add(rows.RowText(row), rows.Time(row));
    clipboard.copiedMarkers_.push_back(rows.MarkerOfRow(row));
  }
  clipboard.MakeRelative();
  return clipboard;
}

MarkerClipboard::CutResult MarkerClipboard::CutMarkers(TimelineRows& rows) {
  CutResult result{FromMarkers(rows), {}};
  result.edit = rows.RemoveMarkers(result.clipboard.copiedMarkers_);
  return result;
}

MarkerClipboard::CutResult MarkerClipboard::CutRows(TimelineRows& rows) {
  CutResult result{FromRows(rows), {}};
  result.edit = rows.RemoveMarkers(result.clipboard.copiedMarkers_);
  return result;
}

Edit MarkerClipboard::PasteInto(TimelineRows& rows, double time) const {
  std::vector<std::pair<double, Row>> pasted;
  pasted.reserve(EventInfo.size());
  for (size_t i = 0; i < EventInfo.size(); ++i) {
    const QStringList cells = EventInfo[i].split(QLatin1Char('\t'));
    // Entries at 0 and 2 pasted at 10 land at 10 and 12.
    pasted.emplace_back(time + MarkerTime[i], Row(cells.begin(), cells.end()));
  }
  return rows.PasteRows(pasted);
}

}  // namespace timeline
