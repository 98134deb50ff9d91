#pragma once
// Chase recording in the light-show editor: each press of the space bar lays
// the defined chase's next step (GlobalMethods::ChaseString, ChaseState.h)
// on the time line at the playhead, and the steps of one recording pass can
// be taken back and put back again, one level deep.
//
// A pass is the steps recorded between two stops of the song player: the
// first step of a pass keeps the events as they were before it (the undo
// snapshot). A pass begun while the song plays takes its snapshot at its
// first step during playback; a pass of steps recorded while the song stands
// takes it at its first step. Once the player stops after a pass, the undo
// is offered ("Undo Ready"); an undo keeps the events it replaces for a redo
// ("Redo Ready"), and a redo keeps those for the next undo.
//
// Plain data over the editor's rows: nothing here shows anything. The window
// shows the edits these return and keeps the list's preview quiet while a
// recorded step's selection is made.
#include <QString>
#include <vector>

#include "timeline/TimelineRows.h"

namespace ChaseRecording {

// The values of the undo item's state.
inline QString UndoReady() { return QStringLiteral("Undo Ready"); }
inline QString RedoReady() { return QStringLiteral("Redo Ready"); }

// A step recorded while the song stands selects the last row whose time
// less this is at most the step's time (row 0 when none is).
constexpr double kStoppedSelectTolerance = 0.0005;

// One editor window's recording and undo state; empty and false when the
// window is made.
struct State {
  std::vector<timeline::Row> UndoTimeCode;  // the events an undo puts back
  std::vector<timeline::Row> RedoTimeCode;  // the events a redo puts back
  // "Undo Ready", "Redo Ready", or "" when neither is offered.
  QString ChaseUndoMenuStatus;
  // A pass is under way during playback: set by its first step while the
  // song plays, cleared when the player stops.
  bool ChaseBeingRecorded = false;
  // At least one step has been recorded since the current pass began.
  bool ChaseWasRecorded = false;
};

struct StepResult {
  // False: no chase is defined, or its step is not a light event of 68
  // fields; nothing changed, the step counter included.
  bool recorded = false;
  double time = 0;     // the playhead to the millisecond
  int step = -1;       // the chase step recorded (the new ChaseIndex)
  int row = -1;        // where the new row stands
  int markerId = -1;   // its new marker
  bool snapshotTaken = false;  // this step began a pass
  // The rows and, while stopped, the new selection, for the window to show
  // (with the list's preview held off).
  timeline::Edit edit;
};

// Records the defined chase's next step (ChaseIndex + 1, 0 after the last
// and after a chase that became shorter) at `position` rounded to the
// millisecond: the step's name, channel values, fade speeds and marker
// colour (0 when its field is empty or not a number), the time code and
// seconds of the time. Nothing is replaced, not even an event at the same
// millisecond. Stopped, the last row at or before the time (within
// kStoppedSelectTolerance) becomes the selection; playing, the selection
// stays as it was.
StepResult InsertChaseStep(timeline::TimelineRows& rows, double position, bool playing, State& state);

// The events as they are now into the undo or the redo snapshot (replacing
// what it held).
void SaveTimeCodeListForUndo(const timeline::TimelineRows& rows, State& state);
void SaveTimeCodeListForRedo(const timeline::TimelineRows& rows, State& state);

// Undo: the events as they are go to the redo snapshot, the undo snapshot's
// events take their place, each with a new marker (ids 0, 1, 2, ... in row
// order), none selected; the state becomes "Redo Ready". Redo is the mirror
// image and leaves "Undo Ready". Both change the events, so their edits
// mark the light show modified.
timeline::Edit UndoChaseRecord(timeline::TimelineRows& rows, State& state);
timeline::Edit RedoChaseRecord(timeline::TimelineRows& rows, State& state);

// The song player stopped: the pass ends; after a pass that recorded a step
// the undo is offered.
void PlayerStopped(State& state);

// A new event row or a removal of events: the undo is no longer offered.
void EventsEdited(State& state);

// Another light show was opened or a new one begun: nothing to undo or redo,
// no pass under way.
void ShowReplaced(State& state);

}  // namespace ChaseRecording
