#pragma once
// The button view's grid as plain data: one record per song button, the
// grid geometry for a canvas size, positions turned into page, column and
// row, page counts and the draw order. The canvas paints and handles the
// mouse over this; nothing here draws.
//
// Button numbers count from 1 and never change between two builds: button
// k stands for playlist row k - 1. Bringing a button to the front changes
// only the separate draw order, so callers may keep mapping numbers to rows.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

namespace platform {
class CellTable;
}

namespace ButtonViewGrid {

// Button height and column count as a playlist or the preferences give
// them: a size above 200 becomes 63, then one below 15 becomes 43; fewer
// than 1 column becomes 1 and more than kMaxColumns becomes kMaxColumns
// (the action menu offers no more, and a hand-edited file must not ask for
// buttons a pixel wide).
constexpr qint32 kMaxColumns = 15;
qint32 BoundedButtonHeight(qint32 size);
qint32 BoundedColumnCount(qint32 columns);

// Page, column and row of a position; all from 1. A position below 1 gives a
// page below 1: that button is on no page.
struct Cell {
  qint32 page = 0;
  qint32 column = 0;
  qint32 row = 0;
  bool operator==(const Cell&) const = default;
};
Cell CellOfPosition(qint32 position, qint32 rowCount, qint32 columnCount);
// The first and the last position of a page (positions fill a page down its
// first column, then down the next); an empty range for an empty grid.
qint64 FirstPositionOfPage(qint32 page, qint32 rowCount, qint32 columnCount);
qint64 LastPositionOfPage(qint32 page, qint32 rowCount, qint32 columnCount);

// Pages as a build counts them: the page of the highest position, never
// below 1. Pages as a layout pass counts them: ButtonCount div perPage + 1,
// which leaves a free page after an exactly full last page so that a button
// can be sent there. Both give 1 for an empty grid (perPage 0).
qint32 PageCountForPositions(const QList<qint32>& positions, qint64 perPage);
qint32 PageCountForButtons(qint32 buttonCount, qint64 perPage);

// A song button's picture rectangle: width x height with its top-left corner
// at (x - width div 2, y - height div 2), which is exactly its grid cell.
QRect PictureRect(qint32 x, qint32 y, qint32 width, qint32 height);

// One song button.
struct ButtonViewButton {
  qint32 x = 0;  // centre, canvas pixels
  qint32 y = 0;
  qint32 ButtonColor = 0;  // 0-5
  qint32 ButtonPositionNumber = 0;
  qint32 Column = 0;
  qint32 Page = 0;
  bool PlayingSong = false;
  qint32 Row = 0;
  bool Selected = false;
  qint32 SongListIndex = 0;  // playlist row, from 0
  QString Title;
  bool Visible = false;
};

// The canvas's grid: margins, geometry, paging and the buttons.
class ButtonGrid {
 public:
  qint32 ColumnCount = 3;
  qint32 BottomMargin = 0;
  qint32 ButtonHeight = 42;
  qint32 ButtonWidth = 0;
  qint32 ColumnMargin = 10;
  qint32 DisplayedPage = 1;
  qint32 LeftMargin = 10;
  qint32 Padding = 0;
  qint32 PageCount = 1;
  qint32 RightMargin = 10;
  qint32 RowCount = 0;
  qint32 TopMargin = 0;

  qint32 ButtonCount() const { return qint32(mButtons.size()); }
  // Buttons by number, 1 to ButtonCount(); nullptr for any other number.
  ButtonViewButton* Button(qint32 number);
  const ButtonViewButton* Button(qint32 number) const;
  // Buttons a page holds (RowCount x ColumnCount).
  qint64 PerPage() const { return qint64(RowCount) * ColumnCount; }
  // False when the canvas is lower than one button, narrower than its
  // margins and gaps, or narrower than one pixel a column: then no button is
  // on any page and no point lies in the grid.
  bool HasGrid() const;

  // Builds all buttons anew, one per playlist row in row order (the three
  // lists are indexed by playlist row; a missing position or colour reads as
  // 0). Sets the margins, bounds size and columns, computes the geometry for
  // a canvas of width x height, counts pages by the highest position and
  // shows page 1. The draw order becomes the button-number order.
  void SetupButtons(const QStringList& titles, const QList<qint32>& positions, const QList<qint32>& colours,
                    qint32 size, qint32 columns, qint32 width, qint32 height);
  // Recomputes the geometry for a canvas of width x height and the present
  // ButtonHeight and ColumnCount (bounded first), counts pages by the number
  // of buttons (never fewer than the highest position needs) and places
  // every button from its position; buttons of DisplayedPage become
  // visible. Returns those, in button-number order (the ones to paint anew).
  QList<qint32> UpdateLayout(qint32 width, qint32 height);
  // Page, column and row of every button from its position, nothing else.
  void RecalculateCells();
  // Horizontal geometry for a new canvas width: ButtonWidth and every
  // button's x. Returns the visible buttons (their pictures need the new
  // width).
  QList<qint32> WidthChanged(qint32 width);
  // Makes the buttons of DisplayedPage visible and the others not; returns
  // the visible ones in button-number order.
  QList<qint32> ShowPage();
  // Whether pages exist above / below DisplayedPage.
  bool PagesAbove() const { return DisplayedPage > 1; }
  bool PagesBelow() const { return DisplayedPage < PageCount; }

  // The left edge and top edge of a cell, and its rectangle.
  QRect CellRect(qint32 column, qint32 row) const;
  // Column and row under a canvas point. The column is the one whose cell
  // holds the point: 0 in the margins, in the gaps between cells and without
  // a grid. The row counts from the top edge of the first row; below 1 or
  // above RowCount means outside the grid, and 0 without a grid.
  qint32 ColumnAt(qint32 x) const;
  qint32 RowAt(qint32 y) const;

  // Draw order: button numbers, the last drawn over the others.
  const QList<qint32>& DrawOrder() const { return mDrawOrder; }
  // Moves a button to the end of the draw order; its number stays.
  // Returns false for a number that is not a button.
  bool BringToFront(qint32 number);
  // The visible buttons whose picture rectangle (present ButtonWidth x
  // ButtonHeight; a visible button's picture is always repainted at that
  // size) overlaps the region, in draw order.
  QList<qint32> ButtonsToDraw(const QRect& region) const;
  // The visible buttons whose cell holds the point, topmost first (the
  // canvas tests their masks in that order).
  QList<qint32> ButtonsUnder(qint32 x, qint32 y) const;

  // The position a button dropped at a canvas point takes: the cell under the
  // point on the button's own page (a drag never changes the page); 0 when
  // the point lies in no cell (outside the grid, in a margin or a gap between
  // columns) or the number is no button.
  qint32 DropPosition(qint32 number, qint32 x, qint32 y) const;
  // Gives button `number` position `to` as an insertion, not a swap: the
  // buttons between its old and its new place close up behind it or make
  // room in front of it; positions outside that range stay. Returns the
  // other buttons whose position changed, in button-number order; nothing
  // for a number that is no button. Pages and cells are not recomputed.
  QList<qint32> MoveButtonPosition(qint32 number, qint32 to);

  // The first selected button, -1 when none.
  qint32 SelectedButtonNumber() const;
  // Makes button `number` the only selected one (a number that is no button
  // selects none). Returns the buttons to paint anew: those whose flag was
  // cleared, and the target even when it was selected already.
  QList<qint32> SetSelected(qint32 number);

 private:
  void ComputeGeometry(qint32 width, qint32 height);
  void Place(ButtonViewButton& button) const;
  qint32 mWidth = 0;
  qint32 mHeight = 0;
  std::vector<ButtonViewButton> mButtons;  // element i is button number i + 1
  QList<qint32> mDrawOrder;
};

// One row of the hidden button directory: button number, position, title,
// playlist row.
struct DirectoryEntry {
  qint32 button = 0;
  qint32 position = 0;
  QString title;
  qint32 playlistRow = 0;
  bool operator==(const DirectoryEntry&) const = default;
};
// The directory of a grid, in button-number order (= playlist order after a
// build).
QList<DirectoryEntry> DirectoryOf(const ButtonGrid& grid);
// The same entries in position order; equal positions in playlist-row order,
// so a step from either of two buttons sharing a position moves on.
QList<DirectoryEntry> PositionOrder(QList<DirectoryEntry> entries);
// The same entries in resting order (by playlist row).
QList<DirectoryEntry> RestingOrder(QList<DirectoryEntry> entries);
// Index of the entry of a playlist row, -1 when none: entry `row` when it
// holds that row (the resting order), else the first one that does.
int IndexOfPlaylistRow(const QList<DirectoryEntry>& entries, qint32 row);
// The button number of a playlist row, -1 when none.
qint32 ButtonOfPlaylistRow(const QList<DirectoryEntry>& entries, qint32 row);
// The highest position, 0 for no entries.
qint32 HighestPosition(const QList<DirectoryEntry>& entries);

// The directory list control's rows (columns 0-3, numbers read as the number
// at the start of the cell) in their present order, and a rebuild of it.
QList<DirectoryEntry> ReadDirectory(const platform::CellTable& directory);
void WriteDirectory(platform::CellTable& directory, const QList<DirectoryEntry>& entries);

// The directory's rows as ReadDirectory gives them (and in position order),
// read again only once the table's text has changed (its content revision,
// never the same twice in any table): every step of the button view asks
// for them, and reading 20,000 rows takes milliseconds.
class DirectoryReading {
 public:
  QList<DirectoryEntry> Of(const platform::CellTable& directory);
  QList<DirectoryEntry> InPositionOrder(const platform::CellTable& directory);

 private:
  quint64 revision_ = 0;  // none: revisions start at 1
  QList<DirectoryEntry> entries_;
  quint64 orderedRevision_ = 0;
  QList<DirectoryEntry> ordered_;
};

}  // namespace ButtonViewGrid
