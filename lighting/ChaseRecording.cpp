#include "lighting/ChaseRecording.h"

#include <utility>

#include "app/util/TextRoutines.h"
#include "lighting/ChaseState.h"
#include "lighting/LightEventRow.h"
#include "platform/NumberText.h"
#include "timeline/TimelineView.h"

namespace ChaseRecording {

namespace {

// The step after `last` in a chase of `length` steps: 0 after the last one,
// and 0 when `last` lies beyond a chase that has become shorter.
int NextStep(int last, int length) {
  const int next = last + 1;
  return next < 0 || next > length - 1 ? 0 : next;
}

// The row a chase step becomes at `time`: the step's fields 0-67, its
// colour as a number, the time in the time code (1) and the seconds (34).
// None when the step is not a light event of 68 fields.
std::optional<timeline::Row> StepRow(const QString& step, double time, int columns) {
  const QStringList fields = step.split(QLatin1Char(','));
  if (fields.size() < LightEventRow::ReadFieldCount) return std::nullopt;
  timeline::Row row(static_cast<size_t>(columns));
  for (int f = 0; f < LightEventRow::ReadFieldCount && f < columns; ++f) row[static_cast<size_t>(f)] = fields[f];
  row[LightEventRow::TimeCodeField] = GlobalMethods::TimeCode(time);
  row[LightEventRow::SecondsField] = platform::Str(time);
  // The marker and the row show the same colour: 0 for an empty or
  // non-numeric field.
  row[LightEventRow::ColorField] = platform::Str(platform::ValInt(fields[LightEventRow::ColorField]));
  return row;
}

std::vector<timeline::Row> Snapshot(const timeline::TimelineRows& rows) {
  std::vector<timeline::Row> events;
  events.reserve(static_cast<size_t>(rows.RowCount()));
  for (int r = 0; r < rows.RowCount(); ++r) events.push_back(rows.RowCells(r));
  return events;
}

}  // namespace

StepResult InsertChaseStep(timeline::TimelineRows& rows, double position, bool playing, State& state) {
  StepResult result;
  const double t = timeline::ToMillisecond(position);
  result.time = t;
  if (GlobalMethods::ChaseLength <= 0) return result;
  const int step = NextStep(GlobalMethods::ChaseIndex, GlobalMethods::ChaseLength);
  if (step >= GlobalMethods::ChaseString.size()) return result;
  std::optional<timeline::Row> row = StepRow(GlobalMethods::ChaseString[step], t, rows.Schema().columnCount);
  if (!row) return result;

  // The first step of a pass keeps the events as they were before it.
  if (playing && !state.ChaseBeingRecorded) {
    SaveTimeCodeListForUndo(rows, state);
    state.ChaseWasRecorded = false;
    state.ChaseBeingRecorded = true;
    result.snapshotTaken = true;
  } else if (!playing && !state.ChaseBeingRecorded && !state.ChaseWasRecorded) {
    SaveTimeCodeListForUndo(rows, state);
    result.snapshotTaken = true;
  }

  GlobalMethods::ChaseIndex = step;
  const timeline::AddResult added = rows.AddRow(t, std::move(*row), false, playing, kStoppedSelectTolerance);
  state.ChaseWasRecorded = true;
  result.recorded = added.added;
  result.step = step;
  result.row = added.row;
  result.markerId = added.markerId;
  result.edit = added.edit;
  return result;
}

void SaveTimeCodeListForUndo(const timeline::TimelineRows& rows, State& state) { state.UndoTimeCode = Snapshot(rows); }

void SaveTimeCodeListForRedo(const timeline::TimelineRows& rows, State& state) { state.RedoTimeCode = Snapshot(rows); }

timeline::Edit UndoChaseRecord(timeline::TimelineRows& rows, State& state) {
  SaveTimeCodeListForRedo(rows, state);
  // Taken from rows in order, the snapshot loads in the same order, its
  // markers numbered afresh in row order.
  timeline::Edit edit = rows.Load(state.UndoTimeCode);
  edit.rowsChanged = true;
  // The events changed: a show left unsaved after an undo must be asked
  // about before it is closed.
  edit.modified = true;
  state.ChaseUndoMenuStatus = RedoReady();
  return edit;
}

timeline::Edit RedoChaseRecord(timeline::TimelineRows& rows, State& state) {
  SaveTimeCodeListForUndo(rows, state);
  timeline::Edit edit = rows.Load(state.RedoTimeCode);
  edit.rowsChanged = true;
  edit.modified = true;
  state.ChaseUndoMenuStatus = UndoReady();
  return edit;
}

void PlayerStopped(State& state) {
  state.ChaseBeingRecorded = false;
  if (!state.ChaseWasRecorded) return;
  state.ChaseWasRecorded = false;
  state.ChaseUndoMenuStatus = UndoReady();
}

void EventsEdited(State& state) { state.ChaseUndoMenuStatus.clear(); }

void ShowReplaced(State& state) { state = State(); }

}  // namespace ChaseRecording
