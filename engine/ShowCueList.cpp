/*
 * Turns cue cells into typed, timed rows and keeps track of the row a list has reached. A change
 * of the reached row ends in Moved, which signals it, fires the row's cue and raises Change.
 * Content changes end in RowsChanged, called once the rows are altered, so listeners read the new
 * ones.
 */
#include "engine/ShowCueList.h"

#include <utility>

#include "hotkeys/HotkeySequenceRow.h"
#include "lighting/LightEventRow.h"
#include "midievents/MIDISequenceRow.h"
#include "platform/EventGuard.h"
#include "platform/NumberText.h"

namespace {

QString CellOf(const QStringList& cells, int i) { return i < cells.size() ? cells[i] : QString(); }

template <class Cue>
TimedCue<Cue> Timed(const QStringList& cells, int secondsColumn, Cue cue) {
  const QString text = CellOf(cells, secondsColumn);
  return {platform::Val(text), text, std::move(cue)};
}

}  // namespace

LightCueRow LightCueRowOf(const QStringList& cells) {
  return Timed(cells, LightEventRow::SecondsField,
               LightFades::LightCue(LightEventRow::FromCells(cells.mid(0, LightEventRow::CueListColumns))));
}

MIDICueRow MIDICueRowOf(const QStringList& cells) {
  return Timed(cells, MIDISequenceRow::SecondsField, MIDICueOf(cells.mid(0, MIDISequenceRow::CueFieldCount)));
}

HotkeyCueRow HotkeyCueRowOf(const QStringList& cells) {
  // "yes" and "YES" count too; an empty or lacking cell gives false.
  const bool returnWhenDone =
      CellOf(cells, HotkeySequenceRow::ReturnField).compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
  return Timed(cells, HotkeySequenceRow::SecondsField,
               CueSenders::HotkeyCue{CellOf(cells, HotkeySequenceRow::ApplicationField),
                                     CellOf(cells, HotkeySequenceRow::KeyTextField), returnWhenDone});
}

ShowCueList::ShowCueList(QObject* parent) : QObject(parent) {}

void ShowCueList::SetListIndex(int row) {
  const int wanted = row >= 0 && row < ListCount() ? row : -1;
  // Moved fires without comparing, so a repeated index must stop here or its cue would go out
  // twice.
  if (wanted == selected_) return;
  selected_ = wanted;
  Moved();
}

std::vector<QString> ShowCueList::TimeTexts() const {
  std::vector<QString> texts;
  texts.reserve(static_cast<size_t>(Count()));
  for (int row = 0; row < Count(); ++row) texts.push_back(TimeText(row));
  return texts;
}

void ShowCueList::DeleteAllRows() {
  if (Count() == 0 && selected_ < 0) return;
  ClearRows();
  RowsChanged(true);
}

void ShowCueList::RowsChanged(bool fromNone) {
  const bool hadRow = fromNone && selected_ >= 0;
  // Cleared before ContentChanged, so no listener meets an index into the old rows; the Moved
  // below then fires no cue, only Change.
  if (fromNone) selected_ = -1;
  emit ContentChanged();
  if (hadRow) Moved();
}

void ShowCueList::Moved() {
  emit SelectedRowsChanged();
  // A move made while a row's cue or Change runs is fired once they have
  // returned, as a list's selection would be.
  if (inChange_) {
    // Several moves made meanwhile share this flag: the next round fires only the row reached
    // last.
    changePending_ = true;
    return;
  }
  inChange_ = true;
  // A Change that moves the list every time ends after 16 rounds; the move still pending is then
  // dropped, though selected_ keeps its row.
  int rounds = 0;
  do {
    changePending_ = false;
    platform::GuardedCall([&] {
      if (selected_ >= 0) FireRow(selected_);
      if (Change) Change();
    });
  } while (changePending_ && ++rounds < kMaxChangeRounds);
  changePending_ = false;
  inChange_ = false;
}

void LyricCueList::Replace(LyricLines next) {
  LyricLines gone = std::exchange(lines_, std::move(next));
  if (!gone.empty()) releases_.Post([gone = std::move(gone)] {});
}

void LyricCueList::SetLines(LyricLines lines) {
  Replace(std::move(lines));
  RowsChanged(true);
}

void LyricCueList::ChangeLines(LyricLines lines) {
  // With row 2 reached, 3 lines for 3 keep it; 4 for 3 reset it to -1 and raise Change.
  if (lines.Count() != lines_.Count()) {
    SetLines(std::move(lines));
    return;
  }
  Replace(std::move(lines));
  RowsChanged();
}

void LyricCueList::AddRow(const QStringList& cells) {
  const auto cell = [&](int c) { return c < cells.size() ? cells[c] : QString(); };
  lines_.Append(LyricRow{cell(LyricLines::kText), cell(LyricLines::kTimeCode), cell(LyricLines::kSeconds),
                         cell(LyricLines::kColor)});
  RowsChanged();
}
