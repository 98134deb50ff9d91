// The light-show editor's chase recording: the space bar's step at the
// playhead, the one-level undo and redo of a recording pass, the Lights
// menu's Reset Chase, Delete Chase and Undo Chase Record, and the edits that
// end the undo's offer (a new event row, removed or cut events: heard through
// the frame's rows-edited notification) or end a pass (the player's stop). The recording itself is ChaseRecording's; this
// file shows what it did.
#include "app/Main.h"
#include "app/MenuEnabling.h"
#include "lighting/ChaseRecording.h"
#include "lighting/ChaseState.h"
#include "lighting/ui/LightShowEditor.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MoviePlayer.h"
#include "timeline/TimelineRows.h"

void Window1::InsertChaseStep() {
  const bool playing = PlayerPlaying();
  const ChaseRecording::StepResult step =
      ChaseRecording::InsertChaseStep(*rows_, SongPart().PlayerPosition(), playing, Chase);
  if (!step.recorded) return;
  // Save and Save As become available.
  if (Main* app = App()) {
    app->FileSaveMenuState = true;
    app->FileSavePlaylistAsMenuState = true;
  }
  // The re-sorted list and, while the song stands, its new selection: the
  // row is highlighted, not sent to the lights. The edit marks the show
  // modified, which refreshes the menus.
  SortByChaseInsertInProgress = true;
  ShowEdit(step.edit, true);
  SortByChaseInsertInProgress = false;
}

void Window1::SaveTimeCodeListForUndo() { ChaseRecording::SaveTimeCodeListForUndo(*rows_, Chase); }

void Window1::SaveTimeCodeListForRedo() { ChaseRecording::SaveTimeCodeListForRedo(*rows_, Chase); }

void Window1::UndoChaseRecord() {
  ShowEdit(ChaseRecording::UndoChaseRecord(*rows_, Chase), true);
  TimeCodeList->SetScrollPosition(0);
  TimeCodeList->update();
  MenuEnabling::EnableMenuItems(this);
}

void Window1::RedoChaseRecord() {
  ShowEdit(ChaseRecording::RedoChaseRecord(*rows_, Chase), true);
  MenuEnabling::EnableMenuItems(this);
}

bool Window1::LightsResetChase_Action() {
  GlobalMethods::ChaseIndex = -1;
  return true;
}

bool Window1::LightsDeleteChase_Action() {
  GlobalMethods::ClearDefinedChase();
  return true;
}

bool Window1::LightsUndoChaseRecord_Action() {
  if (ChaseUndoMenuStatus.compare(ChaseRecording::UndoReady(), Qt::CaseInsensitive) == 0)
    UndoChaseRecord();
  else if (ChaseUndoMenuStatus.compare(ChaseRecording::RedoReady(), Qt::CaseInsensitive) == 0)
    RedoChaseRecord();
  return true;
}

void Window1::RowsEdited(const timeline::Edit& edit) {
  // A new event row (not the recording's own step) or events removed or
  // cut end the undo's offer; a paste, a drag, an undo or redo keep it.
  if (SortByChaseInsertInProgress || (!edit.eventAdded && edit.rowsGone.empty())) return;
  ChaseRecording::EventsEdited(Chase);
  MenuEnabling::EnableMenuItems(this);
}

void Window1::PlayerStopped() {
  ChaseRecording::PlayerStopped(Chase);
  MenuEnabling::EnableMenuItems(this);
}
