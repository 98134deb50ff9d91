/*
 * Works out, from a list's row times and a song position alone, which row the list belongs on,
 * keeping nothing between calls. The scans don't assume sorted times, so they can disagree: with
 * times 1, 5, 2 at position 3, DueWalk stops at row 0 while LastDueRow gives row 2.
 */
#include "timeline/DueRows.h"

namespace timeline {

std::optional<int> OneRowStep(Times times, int selected, double position, double margin) {
  const int count = static_cast<int>(times.size());
  // The count is a signed int so that a selection of -1 compares as below the last row and steps
  // to row 0.
  if (count == 0 || selected >= count - 1) return std::nullopt;
  const int next = selected < 0 ? 0 : selected + 1;
  if (!IsDue(times[next], position, margin)) return std::nullopt;
  return next;
}

int DueWalk(Times times, double position) {
  int due = -1;
  for (int row = 0; row < static_cast<int>(times.size()); ++row) {
    if (!IsDue(times[row], position)) break;
    due = row;
  }
  return due;
}

int LastDueRow(Times times, double position) {
  int due = -1;
  for (int row = 0; row < static_cast<int>(times.size()); ++row)
    if (IsDue(times[row], position)) due = row;
  return due;
}

int LastRowBefore(Times times, double position) {
  for (int row = static_cast<int>(times.size()) - 1; row >= 0; --row)
    if (times[row] < position) return row;
  return -1;
}

int PlacedRow(Times times, const std::vector<QString>& timeTexts, double position, bool stopAtFirstLate) {
  int candidate = -1;
  for (int row = 0; row < static_cast<int>(times.size()); ++row) {
    if (IsDue(times[row], position, PlaceMargin))
      candidate = row;
    else if (stopAtFirstLate)
      break;
  }
  if (candidate < 0) return -1;
  // A row without a time text has nothing to compare, so it stays.
  if (candidate >= static_cast<int>(timeTexts.size())) return candidate;
  // Texts 0:01, 0:02, 0:02 with candidate 2 give row 1.
  for (int row = 0; row < candidate; ++row)
    if (timeTexts[row] == timeTexts[candidate]) return row;
  return candidate;
}

std::optional<double> NextCueTime(Times times, int selected) {
  const int next = selected < 0 ? 0 : selected + 1;
  if (next >= static_cast<int>(times.size())) return std::nullopt;
  return times[next];
}

}  // namespace timeline
