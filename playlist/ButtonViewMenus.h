#pragma once
// What the button view's two menus offer: the button sizes, the colour
// swatches and the page moves of a song button. The canvas's contextual
// menu and the main window's action menu are built from these.
#include <QColor>
#include <QString>
#include <array>

namespace ButtonViewMenus {

struct SizeItem {
  const char* caption;
  qint32 height;
};
// "Small" 30, "Medium" 42, "Large" 65.
const std::array<SizeItem, 3>& SizeItems();
// Column counts offered: 1 to this.
constexpr qint32 kMostColumns = 15;

// Colour indices 0-5 (Teal, Blue, Red, Magenta, Yellow, Gray) and the fill
// of their swatches; an index outside 0-5 gives an invalid colour.
constexpr int kColourCount = 6;
QColor SwatchColour(int index);
// Swatch pictures are this size.
constexpr int kSwatchWidth = 50;
constexpr int kSwatchHeight = 16;

// The page moves offered for a button on `page` of `pageCount`: to the next
// page unless it is on the last one, to the previous unless on page 1.
// Neither is offered while a page holds no cell (perPage 0): the target
// position would mean nothing.
struct PageMoves {
  bool next = false;
  bool previous = false;
  int Count() const { return int(next) + int(previous); }
};
PageMoves PageMovesFor(qint32 page, qint32 pageCount, qint64 perPage);
// First cell of the next page, last cell of the previous page; held to the
// range of a position.
qint32 NextPagePosition(qint32 page, qint64 perPage);
qint32 PreviousPagePosition(qint32 page, qint64 perPage);

}  // namespace ButtonViewMenus
