/*
 * Works out how many source entries the mappings need: firstSource 2 with count 3 needs 5.
 */
#include "timeline/RowSchema.h"

#include <algorithm>

namespace timeline {

int RowSchema::SourceLength() const {
  int length = 0;
  for (const SourceCells& cells : sourceCells) length = std::max(length, cells.firstSource + cells.count);
  return length;
}

}  // namespace timeline
