#pragma once
// What the playlist list is when it opens: the headings, alignment and sort
// direction of its 33 columns, and the rating star strips drawn in one colour.
#include <QColor>
#include <QPixmap>

namespace platform {
class CellTable;
}

namespace PlaylistListSetup {

// The alignment of a column (CellTable::Align*): the row number, volume,
// tuning and original programs right; transposition and play count centred;
// lyric, chord and ending-scene columns left; the rest the default.
int ColumnAlignment(int column);

// Sets every column's heading, alignment and ascending sort direction. Rows,
// widths, font and row height are left as they are.
void ApplyColumns(platform::CellTable& list);

// The rating strip (six bands of 68 x 11, rating 0 at the top) in one colour:
// the star artwork decides which pixels of the colour show.
QPixmap StarStrip(const QPixmap& artwork, const QColor& colour);

}  // namespace PlaylistListSetup
