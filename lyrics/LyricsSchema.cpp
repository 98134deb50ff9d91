#include "lyrics/LyricsSchema.h"

namespace LyricsSchema {

timeline::RowSchema Rows() {
  return timeline::RowSchema{
      .columnCount = 5,
      .secondsColumn = 2,
      .colourColumn = 3,
      .markerIdColumn = 4,
      // The line's colour is the marker's; the line itself is the name.
      .sourceCells = {{3, 0, 1}},
      // A line placed at a time takes the place of the one there, and the list
      // follows the singer: straight to the last due line, also while the song
      // stands; the start of play adds the line just passed to the selection.
      .replaceTolerance = 0.0005,
      .replace = timeline::ReplaceRule::Always,
      .placedTakesAskedColour = true,
      .addSelectTolerance = 0.0,
      .addSelectsWhilePlaying = true,
      .stopSelectTolerance = std::nullopt,
      .pasteSelects = false,
      .follow = timeline::FollowRule::LastDueRow,
      .stoppedFollow = timeline::StoppedFollow::EveryTick,
      .playSelect = timeline::RowSchema::PlaySelect::PassedRowJoins,
  };
}

}  // namespace LyricsSchema
