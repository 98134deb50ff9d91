#pragma once
// When timed rows are due and how far a list of them steps: plain functions
// of the rows' times and a song position, shared by the show loop and the
// timeline editors so both step lists the same way.
//
// A row is due when its time is at most the position + DueMargin. A list
// moves forward at most one row per tick (OneRowStep) or goes straight to
// its last due row (DueWalk); the list's owner chooses which.
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace timeline {

constexpr double DueMargin = 0.0005;    // the show loop's, for every list
constexpr double PlaceMargin = 0.001;   // placing and final check of a one-row-per-tick list

inline bool IsDue(double time, double position, double margin = DueMargin) { return time <= position + margin; }

using Times = std::span<const double>;

// The one-row step of a list: the row to select, or
// nothing when the list does not move (empty, at its last row, or the next
// row not due yet).
std::optional<int> OneRowStep(Times times, int selected, double position, double margin = DueMargin);

// The walk of a performance: from row 0, the last due row before the
// first row that is not due; -1 when row 0 is not due.
int DueWalk(Times times, double position);
// The row a stopped loop shows: the highest-numbered due row of the whole list; -1 for none.
int LastDueRow(Times times, double position);
// The highest-numbered row whose time lies strictly before the position,
// searched from the last row; -1 for none (where a started song places its lists).
int LastRowBefore(Times times, double position);
// Where placing before play puts a list: the last row in list order due
// within PlaceMargin, moved back to the first row whose time text is the
// same; -1 for none. With `stopAtFirstLate` the scan ends at the first row
// that is later (for a list whose owner scans that way).
int PlacedRow(Times times, const std::vector<QString>& timeTexts, double position, bool stopAtFirstLate);
// The time of the first row after `selected` that is not yet due, or nothing
// (where the show loop wakes next).
std::optional<double> NextCueTime(Times times, int selected);

}  // namespace timeline
