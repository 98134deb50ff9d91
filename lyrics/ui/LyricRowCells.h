#pragma once
// How the lyrics editor's time-code list draws its rows: even rows striped,
// each row a rounded bar of its marker's colour with dark text on the light
// bars and white on the dark ones, a selected row blue with white text. The
// bar of each colour and cell size is drawn once and kept (an even row's on
// its stripe), so that a paint of the list copies a picture per row instead
// of filling a rounded shape.
#include <QColor>
#include <QSize>

class QPainter;

namespace LyricRowCells {

// A cell's background in the list's cell coordinates (0, 0 to `cell`): the
// stripe of an even row, then for a row (not an empty place below the last
// one) its bar, and blue over it when selected. The list draws no
// background of its own after it.
void PaintBackground(QPainter& g, QSize cell, int row, bool isRow, int colour, bool selected);

// The text's colour on that background.
QColor TextColour(bool isRow, int colour, bool selected);

// The bar pictures kept so far (one per colour, cell size, pixel ratio and
// whether on the stripe).
int KeptBars();

}  // namespace LyricRowCells
