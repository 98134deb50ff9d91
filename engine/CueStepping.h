#pragma once
// The show loop's view of its cue lists: the times of a list's column, read
// again only when the list changes, stepped by the timeline's due rules.
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <utility>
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

// The times of a cue list: those of the rows of a list of texts, read again
// only when the list's content has changed, so a show tick reads no text; or
// those a list of typed cues keeps.
class ColumnTimes {
 public:
  ColumnTimes() = default;
  ~ColumnTimes();
  ColumnTimes(const ColumnTimes&) = delete;
  ColumnTimes& operator=(const ColumnTimes&) = delete;

  // Follows `list`, whose rows' times `times` gives (as CueTime reads their
  // time cells, without reading them cell by cell after each change) and
  // whose time cells `texts` gives; both are asked again only after the
  // list's `changed` signal. nullptr follows nothing.
  template <class List, class Signal>
  void Follow(List* list, Signal changed, std::function<Times()> times, std::function<std::vector<QString>()> texts) {
    FollowRows(list, std::move(times), std::move(texts));
    if (list) connection_ = QObject::connect(list, changed, list, [this] { stale_ = true; });
  }
  // Follows the times of `cues`.
  void Follow(ShowCueList* cues);
  Times Get();
  // The cell texts themselves (placing compares texts).
  std::vector<QString> Texts() const;

 private:
  void FollowRows(QObject* list, std::function<Times()> times, std::function<std::vector<QString>()> texts);
  QPointer<QObject> list_;
  QPointer<ShowCueList> cues_;
  std::function<Times()> times_of_;
  std::function<std::vector<QString>()> texts_of_;
  bool stale_ = true;
  std::vector<double> times_;
  QMetaObject::Connection connection_;
};

}  // namespace CueStepping
