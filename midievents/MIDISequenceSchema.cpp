#include "midievents/MIDISequenceSchema.h"

namespace MIDISequenceSchema {

timeline::RowSchema Rows() {
  return timeline::RowSchema{
      .columnCount = 35,
      .secondsColumn = 32,
      .colourColumn = 33,
      .markerIdColumn = 34,
      // The library event: six sub-events of five fields, then its colour.
      .sourceCells = {{2, 0, 30}, {33, 30, 1}},
  };
}

}  // namespace MIDISequenceSchema
