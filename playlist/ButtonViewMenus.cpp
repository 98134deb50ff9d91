/*
 * Holds fixed size and colour tables and stateless paging arithmetic, with pages and cells counted
 * from 1.
 */
#include "playlist/ButtonViewMenus.h"

#include <algorithm>
#include <limits>

namespace ButtonViewMenus {

const std::array<SizeItem, 3>& SizeItems() {
  static const std::array<SizeItem, 3> items{{{"Small", 30}, {"Medium", 42}, {"Large", 65}}};
  return items;
}

QColor SwatchColour(int index) {
  static const std::array<QRgb, kColourCount> swatches{0x7BD9C7, 0x6DC2DA, 0xDE653A, 0xCB67D3, 0xE4DA6A, 0xC5C8C9};
  if (index < 0 || index >= kColourCount) return QColor();
  // QColor ignores the alpha byte of a QRgb, so these six-digit values come out opaque.
  return QColor(swatches[size_t(index)]);
}

PageMoves PageMovesFor(qint32 page, qint32 pageCount, qint64 perPage) {
  PageMoves moves;
  if (perPage <= 0) return moves;
  moves.next = page != pageCount;
  moves.previous = page != 1;
  return moves;
}

namespace {
qint32 AsPosition(qint64 position) {
  // Callers multiply in 64 bits, so an oversized product is cut here instead of wrapping.
  return qint32(std::clamp<qint64>(position, 0, std::numeric_limits<qint32>::max()));
}
}  // namespace

qint32 NextPagePosition(qint32 page, qint64 perPage) { return AsPosition(qint64(page) * perPage + 1); }

// With 12 cells a page, page 3 gives 24; page 1 gives 0, which is no cell.
qint32 PreviousPagePosition(qint32 page, qint64 perPage) { return AsPosition((qint64(page) - 1) * perPage); }

}  // namespace ButtonViewMenus
