#pragma once
// A song's timed cues of one kind as the show fires them: the rows kept typed
// as the read-ahead read them (their numbers read once, on its worker), their
// times for the timeline's due rules, and the row the show has reached.
// Moving to a row fires that row's cue; every move raises Change.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "engine/CueSenders.h"
#include "lighting/LightFades.h"
#include "lyrics/LyricLines.h"
#include "midievents/MIDICue.h"
#include "platform/WorkQueue.h"
#include "timeline/DueRows.h"

// One cue row: its time in seconds, the time's text (placing compares it),
// and its cue.
template <class Cue>
struct TimedCue {
  double seconds = 0;
  QString secondsText;
  Cue cue;
  bool operator==(const TimedCue&) const = default;
};

using LightCueRow = TimedCue<LightFades::LightCue>;
using MIDICueRow = TimedCue<MIDICue>;
using HotkeyCueRow = TimedCue<CueSenders::HotkeyCue>;

// The rows of each kind from their cue cells (a light row's fields 0-66, a
// MIDI event row's 0-32, a hotkey row's 0-6; a cell a row lacks reads as empty).
LightCueRow LightCueRowOf(const QStringList& cells);
MIDICueRow MIDICueRowOf(const QStringList& cells);
HotkeyCueRow HotkeyCueRowOf(const QStringList& cells);

class ShowCueList : public QObject {
  Q_OBJECT
 public:
  explicit ShowCueList(QObject* parent = nullptr);

  int ListCount() const { return Count(); }
  // The row reached; -1 for none.
  int ListIndex() const { return selected_; }
  // Moves to `row` (none for a row the list does not have). A move raises
  // Change and fires the row's cue; staying where it is does nothing.
  void SetListIndex(int row);
  // No rows and no row reached (a move when one was).
  void DeleteAllRows();

  timeline::Times Times() const { return RowTimes(); }
  std::vector<QString> TimeTexts() const;

  // Raised by every move, to a row or to none, after the row's cue fired.
  std::function<void()> Change;

 signals:
  void SelectedRowsChanged();
  void ContentChanged();

 protected:
  virtual int Count() const = 0;
  virtual timeline::Times RowTimes() const = 0;
  virtual QString TimeText(int row) const = 0;
  virtual void FireRow(int row) = 0;
  virtual void ClearRows() = 0;
  // The rows have changed; with `fromNone` no row stays reached (a move
  // when one was).
  void RowsChanged(bool fromNone = false);

 private:
  void Moved();
  int selected_ = -1;
  bool inChange_ = false;
  bool changePending_ = false;
  static constexpr int kMaxChangeRounds = 16;
};

template <class Cue>
class TypedCueList final : public ShowCueList {
 public:
  using Row = TimedCue<Cue>;
  using Fire = void (*)(const Cue& cue);
  explicit TypedCueList(QObject* parent = nullptr, Fire fire = nullptr) : ShowCueList(parent), fire_(fire) {}

  void AddRow(Row row) {
    times_.push_back(row.seconds);
    texts_.push_back(std::move(row.secondsText));
    cues_.push_back(std::move(row.cue));
    RowsChanged();
  }
  // The list holds these rows, none reached.
  void Assign(std::vector<Row> rows) {
    DeleteAllRows();
    times_.reserve(rows.size());
    texts_.reserve(rows.size());
    cues_.reserve(rows.size());
    for (Row& row : rows) AddRow(std::move(row));
  }
  const Cue& CueAt(int row) const { return cues_[static_cast<size_t>(row)]; }

 private:
  int Count() const override { return static_cast<int>(times_.size()); }
  timeline::Times RowTimes() const override { return times_; }
  QString TimeText(int row) const override { return texts_[static_cast<size_t>(row)]; }
  void FireRow(int row) override {
    if (fire_) fire_(cues_[static_cast<size_t>(row)]);
  }
  void ClearRows() override {
    times_.clear();
    texts_.clear();
    cues_.clear();
  }

  Fire fire_;
  std::vector<double> times_;
  std::vector<QString> texts_;
  std::vector<Cue> cues_;
};

// A song's lyric cues: its LyricLines' lines as they are, without a copy of
// their own, so a long song's lines become the rows at once (SetLines). A
// move fires nothing itself: the window shows the row reached (Change).
// Columns as LyricLines': 0 the lyric document, 1 the time code, 2 the
// seconds, 3 the marker colour of rows read from a version-4 file.
class LyricCueList final : public ShowCueList {
 public:
  static constexpr int kSecondsColumn = LyricLines::kSeconds;
  explicit LyricCueList(QObject* parent = nullptr) : ShowCueList(parent) {}

  // The lines become the rows, none reached (a move when one was).
  void SetLines(LyricLines lines);
  // The same rows with other cells: with as many lines the row reached stays
  // (and raises no Change); otherwise as SetLines.
  void ChangeLines(LyricLines lines);
  const LyricLines& Lines() const { return lines_; }
  // A cell's text; "" out of range.
  QString Cell(int row, int column) const { return lines_.Cell(row, column); }
  // One more row of the cells (text, time code, seconds, colour).
  void AddRow(const QStringList& cells);

 private:
  int Count() const override { return lines_.Count(); }
  timeline::Times RowTimes() const override { return lines_.Seconds(); }
  QString TimeText(int row) const override { return lines_.Cell(row, kSecondsColumn); }
  void FireRow(int) override {}
  void ClearRows() override { Replace(LyricLines()); }
  void Replace(LyricLines next);

  LyricLines lines_;
  // The lines the list lets go are freed here, not on the show's thread:
  // giving back a long song's block takes the system milliseconds.
  platform::WorkQueue releases_{platform::WorkQueue::Options{"quorvane-lyrics", false}};
};

using LightCueList = TypedCueList<LightFades::LightCue>;
using MIDICueList = TypedCueList<MIDICue>;
using HotkeyCueList = TypedCueList<CueSenders::HotkeyCue>;
