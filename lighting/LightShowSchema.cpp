#include "lighting/LightShowSchema.h"

namespace LightShowSchema {

timeline::RowSchema Rows() {
  return timeline::RowSchema{
      .columnCount = 69,
      .secondsColumn = 34,
      .colourColumn = 67,
      .markerIdColumn = 68,
      // The current scene: 32 channel values, 32 fade speeds, its colour.
      .sourceCells = {{2, 0, 32}, {35, 32, 32}, {67, 64, 1}},
      // The light-show list is re-sorted at every add, also while playing; the
      // stop leaves the list to the next idle follow tick.
      .stopSelectTolerance = std::nullopt,
      .pasteSelects = false,
      .stoppedFollow = timeline::StoppedFollow::OnPositionChange,
  };
}

}  // namespace LightShowSchema
