/*
 * Picks the row a show continues with after one fails.
 */
#include "engine/ShowContinuation.h"

namespace ShowContinuation {

int NextPlayableRow(int failed, int rowCount, const std::function<bool(int row)>& playable) {
  if (failed < 0 || failed >= rowCount || !playable) return -1;
  for (int step = 1; step < rowCount; ++step) {
    // Of 4 rows with 2 failed: 3, 0, 1.
    const int row = (failed + step) % rowCount;
    if (playable(row)) return row;
  }
  return -1;
}

}  // namespace ShowContinuation
