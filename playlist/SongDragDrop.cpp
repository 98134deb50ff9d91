#include "playlist/SongDragDrop.h"

#include <algorithm>

namespace SongDragDrop {

int IndexAfterMove(int index, std::vector<int> moved, int newPosition, int rowCount) {
  if (index < 0 || index >= rowCount) return index;
  moved.erase(std::remove_if(moved.begin(), moved.end(), [rowCount](int r) { return r < 0 || r >= rowCount; }),
              moved.end());
  std::sort(moved.begin(), moved.end());
  moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
  if (moved.empty()) return index;
  const int count = static_cast<int>(moved.size());
  const int first = std::clamp(newPosition, 0, rowCount - count);
  const auto found = std::lower_bound(moved.begin(), moved.end(), index);
  if (found != moved.end() && *found == index) return first + static_cast<int>(found - moved.begin());
  // A row that stays: its place among the rows left, then after the moved
  // block when that lands at or before it.
  const int left = index - static_cast<int>(found - moved.begin());
  return left < first ? left : left + count;
}

QPoint DragImageTopLeft(QPoint pointer, QSize pictureSize) {
  return QPoint(pointer.x() - pictureSize.width() / 2, pointer.y() - pictureSize.height());
}

}  // namespace SongDragDrop
