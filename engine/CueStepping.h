#pragma once
// The show loop's view of its cue lists: the times their rows keep, stepped
// by the timeline's due rules.
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <vector>

#include "timeline/DueRows.h"

class ShowCueList;

namespace CueStepping {

// The due rule and the steps over a list of times are the timeline's; the
// show engine keeps what is tied to its own cue lists.
using timeline::DueMargin;
using timeline::DueWalk;
using timeline::IsDue;
using timeline::LastDueRow;
using timeline::LastRowBefore;
using timeline::NextCueTime;
using timeline::OneRowStep;
using timeline::PlaceMargin;
using timeline::PlacedRow;
using timeline::Times;

// The number a time cell starts with; 0 when it starts with none.
double CueTime(const QString& cell);

// How many microseconds the show loop sleeps before it looks again for the
// next cue, due at `next` seconds of the song (`position` now, played at
// `rate`): until the cue's own time. A cue already due (within DueMargin)
// waits for the next pass of the event loop only (0): one row per list per
// tick, without a delay for the second of two cues that close. -1: no wake
// of its own, as the loop's tick after next (`periodMs` each) comes first; the
// wake is asked for also when the cue falls after the next tick, since a
// tick may come a little late. -1 too for no next cue or a rate the loop does
// not follow.
// `heard` false: the output has not taken the first block of this start, so
// when the song will be heard is a guess: the loop looks again within a
// millisecond (kUnheardLookMicroseconds) rather than wait for the guess.
constexpr qint64 kUnheardLookMicroseconds = 1000;
qint64 CueWakeDelayMicroseconds(double next, double position, double rate, int periodMs, bool heard = true);

// The times of a cue list, as the list of typed cues keeps them (a lyric
// list's are its lines' seconds, read where the lines were made).
class ColumnTimes {
 public:
  // Follows the times of `cues`; nullptr follows nothing.
  void Follow(ShowCueList* cues);
  Times Get() const;
  // The time cells' texts (placing compares texts).
  std::vector<QString> Texts() const;

 private:
  QPointer<ShowCueList> cues_;
};

}  // namespace CueStepping
