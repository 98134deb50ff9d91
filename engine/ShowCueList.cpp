#include "engine/ShowCueList.h"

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
  const bool returnWhenDone =
      CellOf(cells, HotkeySequenceRow::ReturnField).compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
  return Timed(cells, HotkeySequenceRow::SecondsField,
               CueSenders::HotkeyCue{CellOf(cells, HotkeySequenceRow::ApplicationField),
                                     CellOf(cells, HotkeySequenceRow::KeyTextField), returnWhenDone});
}

ShowCueList::ShowCueList(QObject* parent) : QObject(parent) {}

void ShowCueList::SetListIndex(int row) {
  const int wanted = row >= 0 && row < ListCount() ? row : -1;
  if (wanted == selected_) return;
  selected_ = wanted;
  Moved();
}

void ShowCueList::DeleteAllRows() {
  const bool hadRow = selected_ >= 0;
  if (times_.empty() && !hadRow) return;
  times_.clear();
  texts_.clear();
  ClearRows();
  selected_ = -1;
  emit ContentChanged();
  if (hadRow) Moved();
}

void ShowCueList::Appended(double seconds, const QString& text) {
  times_.push_back(seconds);
  texts_.push_back(text);
  emit ContentChanged();
}

void ShowCueList::Moved() {
  emit SelectedRowsChanged();
  // A move made while a row's cue or Change runs is fired once they have
  // returned, as a list's selection would be.
  if (inChange_) {
    changePending_ = true;
    return;
  }
  inChange_ = true;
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
