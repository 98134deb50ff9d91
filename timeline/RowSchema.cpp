#include "timeline/RowSchema.h"

#include <algorithm>

namespace timeline {

int RowSchema::SourceLength() const {
  int length = 0;
  for (const SourceCells& cells : sourceCells) length = std::max(length, cells.firstSource + cells.count);
  return length;
}

RowSchema MidiEventsSchema() {
  RowSchema schema;
  schema.columnCount = 35;
  schema.secondsColumn = 32;
  schema.colourColumn = 33;
  schema.markerIdColumn = 34;
  // The library event: six sub-events of five fields, then its colour.
  schema.sourceCells = {{2, 0, 30}, {33, 30, 1}};
  return schema;
}

RowSchema LightShowSchema() {
  RowSchema schema;
  schema.columnCount = 69;
  schema.secondsColumn = 34;
  schema.colourColumn = 67;
  schema.markerIdColumn = 68;
  // The current scene: 32 channel values, 32 fade speeds, its colour.
  schema.sourceCells = {{2, 0, 32}, {35, 32, 32}, {67, 64, 1}};
  // The light-show list is re-sorted at every add, also while playing; the
  // stop leaves the list to the next idle follow tick.
  schema.stopSelectTolerance = std::nullopt;
  schema.stoppedFollow = StoppedFollow::OnPositionChange;
  schema.pasteSelects = false;
  return schema;
}

RowSchema HotkeySchema() {
  RowSchema schema;
  schema.columnCount = 9;
  schema.secondsColumn = 2;
  schema.colourColumn = 7;
  schema.markerIdColumn = 8;
  // The saved hotkey: target application, window title, key text,
  // "Yes"/"No" (return when done), colour.
  schema.sourceCells = {{3, 0, 1}, {6, 1, 1}, {4, 2, 1}, {5, 3, 1}, {7, 4, 1}};
  schema.addClampsAtZero = true;
  schema.addSelectTolerance = 0.0005;
  schema.stopSelectTolerance = 0.0005;
  schema.pasteSelects = false;
  return schema;
}

RowSchema LyricsSchema() {
  RowSchema schema;
  schema.columnCount = 5;
  schema.secondsColumn = 2;
  schema.colourColumn = 3;
  schema.markerIdColumn = 4;
  // The line's colour is the marker's; the line itself is the name.
  schema.sourceCells = {{3, 0, 1}};
  schema.replaceTolerance = 0.0005;
  schema.replace = ReplaceRule::Always;
  schema.placedTakesAskedColour = true;
  schema.addSelectTolerance = 0.0;
  schema.addSelectsWhilePlaying = true;
  schema.stopSelectTolerance = std::nullopt;
  schema.pasteSelects = false;
  schema.follow = FollowRule::LastDueRow;
  schema.stoppedFollow = StoppedFollow::EveryTick;
  schema.playSelect = RowSchema::PlaySelect::PassedRowJoins;
  return schema;
}

}  // namespace timeline
