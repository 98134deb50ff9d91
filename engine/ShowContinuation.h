#pragma once
// Where a show goes on when the next song of a Continue chain cannot be
// played: with the next song after it that is still to be tried, as the
// chain itself would have gone on.
#include <functional>

namespace ShowContinuation {

// The first row after `failed` whose song `playable` answers true for,
// looking on past the last row at row 0 as the chain itself moves on, and
// never at `failed` itself; -1 when no other row is playable (or `failed` is
// not a row of the `rowCount`). Each row is asked at most once, in order.
int NextPlayableRow(int failed, int rowCount, const std::function<bool(int row)>& playable);

}  // namespace ShowContinuation
