#pragma once
// Row schemas for the timeline model's tests, one per set of traits the
// model must honour. Each is built from RowSchema's defaults with only the
// traits it names changed, so a case reads which trait it exercises.
#include "timeline/RowSchema.h"

namespace timeline::test {

// The defaults: replace on request within 1 ms, the add and the stop
// select within 4 ms (the add only while stopped), a paste selects what it
// pasted, one row per follow tick. Its source is 31 entries over two runs of
// columns (30 cells, then the colour), so a short source is easy to make.
inline RowSchema DefaultTraits() {
  return RowSchema{
      .columnCount = 35,
      .secondsColumn = 32,
      .colourColumn = 33,
      .markerIdColumn = 34,
      .sourceCells = {{2, 0, 30}, {33, 30, 1}},
  };
}

// The stop leaves the list alone (the next idle tick moves it once the
// position changed) and a paste keeps the selection. Three runs of source.
inline RowSchema StopLeavesList() {
  return RowSchema{
      .columnCount = 69,
      .secondsColumn = 34,
      .colourColumn = 67,
      .markerIdColumn = 68,
      .sourceCells = {{2, 0, 32}, {35, 32, 32}, {67, 64, 1}},
      .stopSelectTolerance = std::nullopt,
      .pasteSelects = false,
      .stoppedFollow = StoppedFollow::OnPositionChange,
  };
}

// An add below zero is taken at zero, the add and the stop select within
// 0.5 ms only, a paste keeps the selection. Its source fills single cells
// out of column order: cells 3-6 and the colour (7), the marker id in 8.
inline RowSchema FineTolerances() {
  return RowSchema{
      .columnCount = 9,
      .secondsColumn = 2,
      .colourColumn = 7,
      .markerIdColumn = 8,
      .sourceCells = {{3, 0, 1}, {6, 1, 1}, {4, 2, 1}, {5, 3, 1}, {7, 4, 1}},
      .addClampsAtZero = true,
      .addSelectTolerance = 0.0005,
      .stopSelectTolerance = 0.0005,
      .pasteSelects = false,
  };
}

// Every add replaces the rows within 0.5 ms and takes the asked colour; the
// add selects exactly its row, also while playing; the stop leaves the list
// alone, a paste keeps the selection; the follow goes straight to the last
// due row, also while the song stands, and the start of play adds the
// passed row to the selection. The source is the colour alone.
inline RowSchema ReplacesAndWalks() {
  return RowSchema{
      .columnCount = 5,
      .secondsColumn = 2,
      .colourColumn = 3,
      .markerIdColumn = 4,
      .sourceCells = {{3, 0, 1}},
      .replaceTolerance = 0.0005,
      .replace = ReplaceRule::Always,
      .placedTakesAskedColour = true,
      .addSelectTolerance = 0.0,
      .addSelectsWhilePlaying = true,
      .stopSelectTolerance = std::nullopt,
      .pasteSelects = false,
      .follow = FollowRule::LastDueRow,
      .stoppedFollow = StoppedFollow::EveryTick,
      .playSelect = RowSchema::PlaySelect::PassedRowJoins,
  };
}

}  // namespace timeline::test
