#pragma once
// When timed rows are due and how far a list of them steps: plain functions
// of the rows' times and a song position, shared by the show loop and the
// timeline editors so both step lists the same way.
//
// A row is due when its time is at most the position + DueMargin. Light,
// MIDI and hotkey lists move forward at most one row per tick; the lyric list
// goes straight to its last due row.
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace timeline {

constexpr double DueMargin = 0.0005;    // the show loop's, for every list
constexpr double PlaceMargin = 0.001;   // placing and final check of light, MIDI, hotkey lists

inline bool IsDue(double time, double position, double margin = DueMargin) { return time <= position + margin; }

using Times = std::span<const double>;

// The one-row step of a light, MIDI or hotkey list: the row to select, or
// nothing when the list does not move (empty, at its last row, or the next
// row not due yet).
std::optional<int> OneRowStep(Times times, int selected, double position, double margin = DueMargin);

// The lyric walk of a performance: from row 0, the last due row before the
// first row that is not due; -1 when row 0 is not due.
int LyricWalk(Times times, double position);
// The stopped loop's lyric: the highest-numbered due row of the whole list; -1 for none.
int LastDueRow(Times times, double position);
// The highest-numbered row whose time lies strictly before the position,
// searched from the last row; -1 for none (where a started song places its lists).
int LastRowBefore(Times times, double position);
// Where placing before play puts a light or hotkey list: the last row in list
// order due within PlaceMargin, moved back to the first row whose time text is
// the same; -1 for none. `stopAtFirstLate` is the MIDI list's scan, which
// ends at the first row that is later.
int PlacedRow(Times times, const std::vector<QString>& timeTexts, double position, bool stopAtFirstLate);
// The time of the first row after `selected` that is not yet due, or nothing
// (where the show loop wakes next).
std::optional<double> NextCueTime(Times times, int selected);

}  // namespace timeline
