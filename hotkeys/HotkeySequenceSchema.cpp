#include "hotkeys/HotkeySequenceSchema.h"

namespace HotkeySequenceSchema {

timeline::RowSchema Rows() {
  return timeline::RowSchema{
      .columnCount = 9,
      .secondsColumn = 2,
      .colourColumn = 7,
      .markerIdColumn = 8,
      // The saved hotkey: target application, window title, key text,
      // "Yes"/"No" (return when done), colour.
      .sourceCells = {{3, 0, 1}, {6, 1, 1}, {4, 2, 1}, {5, 3, 1}, {7, 4, 1}},
      .addClampsAtZero = true,
      .addSelectTolerance = 0.0005,
      .stopSelectTolerance = 0.0005,
      .pasteSelects = false,
  };
}

}  // namespace HotkeySequenceSchema
