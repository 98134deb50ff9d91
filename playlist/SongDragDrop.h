#pragma once
// Dragging songs in the playlist: where a row stands after the dragged rows
// have moved, and where the note picture goes under the pointer.
#include <QPoint>
#include <QSize>
#include <vector>

namespace SongDragDrop {

// The list takes the rows `moved` (any order; rows outside 0..rowCount-1 and
// repeats are ignored) out and puts them back together, in their old order,
// so that the first of them has index `newPosition` (clamped to what is left).
// Returns the index row `index` has afterwards, whether it moved or not;
// an index that is no row is returned as it is.
int IndexAfterMove(int index, std::vector<int> moved, int newPosition, int rowCount);

// The note picture stands with its bottom edge at the pointer, centred on it
// (half the width, fraction dropped).
QPoint DragImageTopLeft(QPoint pointer, QSize pictureSize);

}  // namespace SongDragDrop
