#pragma once
// How the playlist's cells are drawn: a pale fill, a green band across the
// song being performed, a yellow band across selected rows, a one-pixel
// column separator, the row pictures of the FX, End and Type columns, and
// every cell's text at the playlist text size with a light highlight pass
// under it. The list draws nothing of its own for these cells.
//
// The rules (colours, places, sizes) are plain functions; Background and Text
// are the two paint hooks of the list, in the cell's own coordinates.
#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <functional>

class QPainter;

namespace platform {
class CellTable;
}

namespace PlaylistCellPainting {

inline const QColor kFill{0xf4, 0xf7, 0xfa};
inline const QColor kPlayingSeparator{0x71, 0xec, 0x6d};
inline const QColor kSeparator{0xeb, 0xeb, 0xeb};
inline const QColor kText{0x38, 0x38, 0x38};
inline const QColor kPlayingHighlight{0xce, 0xf3, 0xa7};
inline const QColor kHighlight{0xff, 0xff, 0xff};

// What the paint reads of the main window and its list.
struct Show {
  int rowHeight = 0;  // the list's row height, pixels
  int textSize = 12;  // PlayListTextSize, points (pixels on screen)
  bool showIsRunning = false;
  int indexOfPlayingSong = -1;
};

// One row as the background sees it.
struct RowState {
  bool existing = false;  // below the last song: false
  bool playing = false;   // a show runs and this is its song
  bool selected = false;
  bool current = false;   // the list's ListIndex
};
RowState StateOf(const platform::CellTable& list, int row, const Show& show);

QColor SeparatorColour(const RowState& row);
QColor HighlightColour(const RowState& row);

// The picture a cell shows ("" none): End from the ending mode, FX from the
// three event-file columns, Type from the song type; other columns none.
QString CellPicture(const platform::CellTable& list, int row, int column);

// Top-left corner of a row picture of `picture` size in a cell, scaled by
// textSize / 85 and centred on the cell's width and the row height; the End
// column's pictures sit one scale step lower and to the right.
QPoint IconOrigin(int cellWidth, int rowHeight, QSize picture, int textSize, bool endColumn);
// The drawn size of a row picture at that text size.
QSize IconSize(QSize picture, int textSize);

// Left edge of a text of that width by the column's alignment (CellTable
// Align*), with margins of 5 x textSize / 12.
int TextX(int alignment, int cellWidth, int textWidth, int textSize);
// Baseline of a cell's text in a row of that height.
int Baseline(int rowHeight, int ascent, int textSize);
// The highlight pass is drawn this far above the baseline.
int HighlightY(int baseline, int lineHeight);

// The text size for the row number: steps down by 0.8 while the text at that
// size is wider than `room`, and never below 1.
int RowNumberTextSize(int textSize, int room, const std::function<int(int size)>& widthAt);

// A rating cell's text as a whole number of stars (not a number: 0);
// clamping to 0..5 is the rating drawer's.
int RatingValue(const QString& cell);

// Draws the star band of a rating into a cell of that size.
using RatingPainter = std::function<void(QPainter& g, QSize cell, int rating)>;

// The two paint hooks of the list, in the cell's own coordinates (the
// painter's window is the cell). Background answers true when the row is
// selected (the list then draws no selection colour); Text always answers
// true.
bool Background(QPainter& g, const platform::CellTable& list, int row, int column, const Show& show);
bool Text(QPainter& g, const platform::CellTable& list, int row, int column, const Show& show,
          const RatingPainter& drawRating);

// A row picture scaled smoothly to `size`, with pure white made transparent
// when asked (the Type column's pictures).
QPixmap ScaledIcon(const QPixmap& picture, QSize size, bool whiteTransparent);

}  // namespace PlaylistCellPainting
