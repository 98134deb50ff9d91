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
#include "midievents/MIDICue.h"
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

  int ListCount() const { return static_cast<int>(times_.size()); }
  // The row reached; -1 for none.
  int ListIndex() const { return selected_; }
  // Moves to `row` (none for a row the list does not have). A move raises
  // Change and fires the row's cue; staying where it is does nothing.
  void SetListIndex(int row);
  // No rows and no row reached (a move when one was).
  void DeleteAllRows();

  timeline::Times Times() const { return times_; }
  const std::vector<QString>& TimeTexts() const { return texts_; }

  // Raised by every move, to a row or to none, after the row's cue fired.
  std::function<void()> Change;

 signals:
  void SelectedRowsChanged();
  void ContentChanged();

 protected:
  void Appended(double seconds, const QString& text);
  virtual void FireRow(int row) = 0;
  virtual void ClearRows() = 0;

 private:
  void Moved();
  std::vector<double> times_;
  std::vector<QString> texts_;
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
    Appended(row.seconds, row.secondsText);
    cues_.push_back(std::move(row.cue));
  }
  // The list holds these rows, none reached.
  void Assign(std::vector<Row> rows) {
    DeleteAllRows();
    cues_.reserve(rows.size());
    for (Row& row : rows) AddRow(std::move(row));
  }
  const Cue& CueAt(int row) const { return cues_[static_cast<size_t>(row)]; }

 private:
  void FireRow(int row) override {
    if (fire_) fire_(cues_[static_cast<size_t>(row)]);
  }
  void ClearRows() override { cues_.clear(); }

  Fire fire_;
  std::vector<Cue> cues_;
};

using LightCueList = TypedCueList<LightFades::LightCue>;
using MIDICueList = TypedCueList<MIDICue>;
using HotkeyCueList = TypedCueList<CueSenders::HotkeyCue>;
