/*
 * Turns button positions into pages, cells and pixel centres, finds the buttons under a canvas
 * point, and keeps the button directory as lists and table rows. Canvas size, column count and
 * button height give the button width, row count and padding; CellOfPosition and Place derive each
 * button's cell and centre from these, and ShowPage then decides which buttons are visible.
 * Painting and hit tests read those stored results, so a change of positions shows only after a
 * new layout pass. Directory readings are cached by the table's content revision.
 */
#include "playlist/ButtonViewGrid.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/CellTable.h"
#include "platform/NumberText.h"

namespace ButtonViewGrid {

namespace {

// A quotient stored into an integer: truncated toward zero, and kept in
// range so that absurd positions from a file cannot overflow.
qint32 Store(double value) {
  // NaN would pass through the clamp, and converting it to an integer is undefined, so it is
  // caught first. The clamp likewise has to come before the cast.
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<qint32>::min();
  constexpr double kHigh = std::numeric_limits<qint32>::max();
  return static_cast<qint32>(std::clamp(std::trunc(value), kLow, kHigh));
}

}  // namespace

qint32 BoundedButtonHeight(qint32 size) {
  // The result lies between 15 and 200, so ComputeGeometry can divide by it: 250 gives 63 and 10
  // gives 43.
  qint32 height = size > 200 ? 63 : size;
  if (height < 15) height = 43;
  return height;
}

qint32 BoundedColumnCount(qint32 columns) { return std::clamp(columns, 1, kMaxColumns); }

Cell CellOfPosition(qint32 position, qint32 rowCount, qint32 columnCount) {
  const qint64 perPage = qint64(rowCount) * columnCount;
  if (rowCount < 1 || columnCount < 1) return {};
  // With 4 rows and 3 columns, position 18 gives page 17 / 12 + 1 = 2, column (17 - 12) / 4 + 1 =
  // 2 and row 18 - 12 - 4 = 2. Position 0 gives page 0, column 3, row 4: only the page tells that
  // it stands nowhere.
  const double p = position;
  Cell cell;
  cell.page = Store((p - 1.0) / double(perPage) + 1.0);
  cell.column = Store(((p - 1.0) - (double(cell.page) - 1.0) * double(perPage)) / rowCount + 1.0);
  const qint64 row = qint64(position) - (qint64(cell.page) - 1) * perPage - (qint64(cell.column) - 1) * rowCount;
  cell.row = Store(double(row));
  return cell;
}

qint64 FirstPositionOfPage(qint32 page, qint32 rowCount, qint32 columnCount) {
  // An empty grid counts as 0 per page, which makes the first position 1 and the last 0. A grid of
  // 4 x 3 gives 13 to 24 for page 2.
  const qint64 perPage = std::max<qint64>(qint64(rowCount) * columnCount, 0);
  return (qint64(page) - 1) * perPage + 1;
}

qint64 LastPositionOfPage(qint32 page, qint32 rowCount, qint32 columnCount) {
  const qint64 perPage = std::max<qint64>(qint64(rowCount) * columnCount, 0);
  return qint64(page) * perPage;
}

qint32 PageCountForPositions(const QList<qint32>& positions, qint64 perPage) {
  if (perPage < 1 || positions.isEmpty()) return 1;
  const qint32 highest = *std::max_element(positions.begin(), positions.end());
  // Taking 1 off before dividing keeps a full page whole: at 12 per page, position 12 is on page 1
  // and 13 on page 2.
  return std::max(Store((double(highest) - 1.0) / double(perPage) + 1.0), 1);
}

qint32 PageCountForButtons(qint32 buttonCount, qint64 perPage) {
  if (perPage < 1) return 1;
  // Nothing is taken off here, so 12 buttons at 12 per page count 2 pages, the second one free.
  return std::max(Store(double(buttonCount) / double(perPage) + 1.0), 1);
}

QRect PictureRect(qint32 x, qint32 y, qint32 width, qint32 height) {
  // The integer halves undo the truncation in Place: a cell from 10, 101 wide, has its centre
  // stored as 60, and 60 - 50 is 10 again.
  return QRect(x - width / 2, y - height / 2, width, height);
}

// --- ButtonGrid --------------------------------------------------------------

ButtonViewButton* ButtonGrid::Button(qint32 number) {
  return number >= 1 && number <= ButtonCount() ? &mButtons[size_t(number - 1)] : nullptr;
}

const ButtonViewButton* ButtonGrid::Button(qint32 number) const {
  return number >= 1 && number <= ButtonCount() ? &mButtons[size_t(number - 1)] : nullptr;
}

bool ButtonGrid::HasGrid() const {
  // ColumnCount is tested before it divides. mWidth is the width of the last geometry pass, so the
  // answer holds for that canvas only.
  return RowCount >= 1 && ColumnCount >= 1 && ButtonWidth >= 1 && ButtonHeight >= 1 && mWidth / ColumnCount >= 1;
}

void ButtonGrid::ComputeGeometry(qint32 width, qint32 height) {
  mWidth = width;
  mHeight = height;
  const double w = width;
  const double h = height;
  // ColumnCount and ButtonHeight are divisors and must be bounded before this. A canvas of 320 x
  // 200 with 3 columns, height 43 and side margins and gaps of 10 gives width 280 / 3 = 93, 4
  // rows, and a padding of (200 - 172) / 2 = 14 above the first row.
  ButtonWidth = Store((w - LeftMargin - RightMargin - (double(ColumnCount) - 1.0) * ColumnMargin) / ColumnCount);
  RowCount = Store((h - TopMargin - BottomMargin) / ButtonHeight);
  Padding = Store((h - double(ButtonHeight) * RowCount - TopMargin - BottomMargin) / 2.0);
}

void ButtonGrid::Place(ButtonViewButton& button) const {
  // Needs the results of ComputeGeometry for the present canvas. With width 93, height 43 and
  // padding 14, column 2 and row 3 give x = 10 + 93 + 10 + 46.5, stored as 159, and y = 86 + 14 +
  // 21.5, stored as 121.
  const Cell cell = CellOfPosition(button.ButtonPositionNumber, RowCount, ColumnCount);
  button.Page = cell.page;
  button.Column = cell.column;
  button.Row = cell.row;
  const double column = double(cell.column) - 1.0;
  const double row = double(cell.row) - 1.0;
  button.x = Store(LeftMargin + column * ButtonWidth + column * ColumnMargin + ButtonWidth / 2.0);
  button.y = Store(TopMargin + row * ButtonHeight + Padding + ButtonHeight / 2.0);
}

void ButtonGrid::SetupButtons(const QStringList& titles, const QList<qint32>& positions, const QList<qint32>& colours,
                              qint32 size, qint32 columns, qint32 width, qint32 height) {
  // The records are replaced, so selection and playing flags are lost and pointers obtained from
  // Button() no longer hold.
  mButtons.clear();
  mDrawOrder.clear();
  TopMargin = 0;
  BottomMargin = 0;
  LeftMargin = 10;
  RightMargin = 10;
  ColumnMargin = 10;
  ColumnCount = BoundedColumnCount(columns);
  ButtonHeight = BoundedButtonHeight(size);
  ComputeGeometry(width, height);
  QList<qint32> used;
  // Positions beyond the last title are left out, so that they add no pages; a missing one counts
  // as 0.
  for (qsizetype i = 0; i < titles.size(); ++i) used << positions.value(i);
  PageCount = PageCountForPositions(used, HasGrid() ? PerPage() : 0);
  DisplayedPage = 1;
  mButtons.reserve(size_t(titles.size()));
  for (qsizetype i = 0; i < titles.size(); ++i) {
    ButtonViewButton button;
    button.ButtonPositionNumber = positions.value(i);
    button.ButtonColor = colours.value(i);
    button.Title = titles.at(i);
    button.SongListIndex = qint32(i);
    Place(button);
    mButtons.push_back(button);
    mDrawOrder << qint32(i + 1);
  }
  ShowPage();
}

QList<qint32> ButtonGrid::UpdateLayout(qint32 width, qint32 height) {
  ColumnCount = BoundedColumnCount(ColumnCount);
  ButtonHeight = BoundedButtonHeight(ButtonHeight);
  ComputeGeometry(width, height);
  const qint64 perPage = HasGrid() ? PerPage() : 0;
  // Never fewer pages than the highest button stands on, so that the page
  // buttons reach every button after a window resize.
  QList<qint32> used;
  for (const ButtonViewButton& button : mButtons) used << button.ButtonPositionNumber;
  // 12 buttons at 12 per page give 2 pages by number, but a button at position 30 needs 3, and the
  // larger count wins.
  PageCount = std::max(PageCountForButtons(ButtonCount(), perPage), PageCountForPositions(used, perPage));
  for (ButtonViewButton& button : mButtons) Place(button);
  // DisplayedPage is used as it stands; a caller that wants another page sets it before the layout
  // pass.
  return ShowPage();
}

void ButtonGrid::RecalculateCells() {
  for (ButtonViewButton& button : mButtons) {
    const Cell cell = CellOfPosition(button.ButtonPositionNumber, RowCount, ColumnCount);
    button.Page = cell.page;
    button.Column = cell.column;
    button.Row = cell.row;
  }
}

QList<qint32> ButtonGrid::WidthChanged(qint32 width) {
  mWidth = width;
  ButtonWidth = Store((double(width) - LeftMargin - RightMargin - (double(ColumnCount) - 1.0) * ColumnMargin) /
                      ColumnCount);
  // Each x is built from the Column stored by the last placing. Rows, padding and y do not depend
  // on the width and stay.
  const qint32 x0 = Store(LeftMargin + ButtonWidth / 2.0);
  QList<qint32> repaint;
  // Asked only after mWidth and ButtonWidth are new, since the answer depends on both.
  const bool grid = HasGrid();
  for (qint32 n = 1; n <= ButtonCount(); ++n) {
    ButtonViewButton& button = mButtons[size_t(n - 1)];
    const qint64 column = qint64(button.Column) - 1;
    button.x = Store(double(x0) + double(column) * ButtonWidth + double(column) * ColumnMargin);
    // Visible is only ever cleared here. When the canvas grows wide enough again, ShowPage or
    // UpdateLayout has to bring the buttons back.
    if (!grid) button.Visible = false;  // nothing may be drawn on a grid that does not fit
    if (button.Visible) repaint << n;
  }
  return repaint;
}

QList<qint32> ButtonGrid::ShowPage() {
  QList<qint32> visible;
  const bool grid = HasGrid();
  for (qint32 n = 1; n <= ButtonCount(); ++n) {
    ButtonViewButton& button = mButtons[size_t(n - 1)];
    // A button below page 1 is on no page, even when a caller asks for page 0.
    button.Visible = grid && button.Page >= 1 && button.Page == DisplayedPage;
    if (button.Visible) visible << n;
  }
  return visible;
}

QRect ButtonGrid::CellRect(qint32 column, qint32 row) const {
  const qint32 left = Store(LeftMargin + (double(column) - 1.0) * (double(ButtonWidth) + ColumnMargin));
  const qint32 top = Store(double(TopMargin) + Padding + (double(row) - 1.0) * ButtonHeight);
  return QRect(left, top, ButtonWidth, ButtonHeight);
}

qint32 ButtonGrid::ColumnAt(qint32 x) const {
  if (!HasGrid()) return 0;
  // The cells stand LeftMargin from the left edge, ColumnMargin apart: the
  // column is the one whose own cell holds the point, not a strip cut from
  // x = 0, which would give the first pixels of a cell to the column before.
  const double pitch = double(ButtonWidth) + ColumnMargin;
  if (pitch <= 0) return 0;
  // With cells 93 wide and gaps of 10, x = 115 gives floor(105 / 103) + 1 = 2, whose cell starts
  // at 113. x = 105 gives column 1, but that cell ends at 102, so the point is in the gap and the
  // result is 0.
  const qint32 column = Store(std::floor((double(x) - LeftMargin) / pitch) + 1.0);
  if (column < 1 || column > ColumnCount) return 0;
  const QRect cell = CellRect(column, 1);
  return x >= cell.left() && x <= cell.right() ? column : 0;
}

qint32 ButtonGrid::RowAt(qint32 y) const {
  if (!HasGrid()) return 0;
  // Not limited to the grid, so callers check the range: with padding 14 and height 43, y = 100
  // gives row 3 and y = 13 gives 0.
  return Store((double(y) - TopMargin - Padding) / ButtonHeight + 1.0);
}

bool ButtonGrid::BringToFront(qint32 number) {
  const qsizetype at = mDrawOrder.lastIndexOf(number);
  if (at < 0) return false;
  // Removing before appending keeps each number in the order once, so a button is neither drawn
  // nor hit twice.
  mDrawOrder.removeAt(at);
  mDrawOrder.append(number);
  return true;
}

QList<qint32> ButtonGrid::ButtonsToDraw(const QRect& region) const {
  QList<qint32> drawn;
  if (!HasGrid()) return drawn;
  for (const qint32 n : mDrawOrder) {
    const ButtonViewButton& button = mButtons[size_t(n - 1)];
    if (!button.Visible) continue;
    const QRect r = PictureRect(button.x, button.y, ButtonWidth, ButtonHeight);
    // Edges are compared as left + width with strict signs, so rectangles that only touch do not
    // overlap: a picture from 10, 93 wide, is not drawn for a region starting at 103.
    const bool overlaps = r.left() < region.left() + region.width() && region.left() < r.left() + r.width() &&
                          r.top() < region.top() + region.height() && region.top() < r.top() + r.height();
    if (overlaps) drawn << n;
  }
  return drawn;
}

QList<qint32> ButtonGrid::ButtonsUnder(qint32 x, qint32 y) const {
  QList<qint32> hits;
  if (!HasGrid()) return hits;
  // Backwards through the draw order, because the last drawn lies on top.
  for (auto it = mDrawOrder.crbegin(); it != mDrawOrder.crend(); ++it) {
    const ButtonViewButton& button = mButtons[size_t(*it - 1)];
    if (button.Visible && PictureRect(button.x, button.y, ButtonWidth, ButtonHeight).contains(x, y)) hits << *it;
  }
  return hits;
}

qint32 ButtonGrid::DropPosition(qint32 number, qint32 x, qint32 y) const {
  const ButtonViewButton* button = Button(number);
  if (!button || !HasGrid()) return 0;
  const qint32 row = RowAt(y);
  const qint32 column = ColumnAt(x);
  if (row < 1 || row > RowCount || column < 1 || column > ColumnCount) return 0;
  // The inverse of CellOfPosition: with 4 rows and 3 columns, row 2 of column 2 on page 2 is 2 + 4
  // + 12 = 18.
  const qint64 position =
      qint64(row) + (qint64(column) - 1) * RowCount + (qint64(button->Page) - 1) * PerPage();
  // A button on page 0 or below comes out below 1 here and gets no position.
  if (position < 1 || position > std::numeric_limits<qint32>::max()) return 0;
  return qint32(position);
}

QList<qint32> ButtonGrid::MoveButtonPosition(qint32 number, qint32 to) {
  QList<qint32> changed;
  ButtonViewButton* moved = Button(number);
  if (!moved) return changed;
  const qint32 old = moved->ButtonPositionNumber;
  for (qint32 n = 1; n <= ButtonCount(); ++n) {
    if (n == number) continue;
    ButtonViewButton& other = mButtons[size_t(n - 1)];
    const qint32 p = other.ButtonPositionNumber;
    // Moving position 2 to 4 turns 3 into 2 and 4 into 3; moving 4 to 2 turns 2 into 3 and 3 into
    // 4. A button that shares the old position stays, and when both positions are equal nothing
    // shifts.
    if (old < to && p > old && p <= to) {
      other.ButtonPositionNumber = p - 1;
      changed << n;
    } else if (to < old && p >= to && p < old) {
      other.ButtonPositionNumber = p + 1;
      changed << n;
    }
  }
  moved->ButtonPositionNumber = to;
  return changed;
}

qint32 ButtonGrid::SelectedButtonNumber() const {
  for (qint32 n = 1; n <= ButtonCount(); ++n)
    if (mButtons[size_t(n - 1)].Selected) return n;
  return -1;
}

QList<qint32> ButtonGrid::SetSelected(qint32 number) {
  QList<qint32> repaint;
  for (qint32 n = 1; n <= ButtonCount(); ++n) {
    ButtonViewButton& button = mButtons[size_t(n - 1)];
    if (n == number) {
      button.Selected = true;
      repaint << n;
    } else if (button.Selected) {
      button.Selected = false;
      repaint << n;
    }
  }
  return repaint;
}

// --- directory ---------------------------------------------------------------

QList<DirectoryEntry> DirectoryOf(const ButtonGrid& grid) {
  QList<DirectoryEntry> entries;
  entries.reserve(grid.ButtonCount());
  for (qint32 n = 1; n <= grid.ButtonCount(); ++n) {
    const ButtonViewButton* button = grid.Button(n);
    entries.append({n, button->ButtonPositionNumber, button->Title, button->SongListIndex});
  }
  return entries;
}

QList<DirectoryEntry> PositionOrder(QList<DirectoryEntry> entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
    return a.position != b.position ? a.position < b.position : a.playlistRow < b.playlistRow;
  });
  return entries;
}

QList<DirectoryEntry> RestingOrder(QList<DirectoryEntry> entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.playlistRow < b.playlistRow; });
  return entries;
}

int IndexOfPlaylistRow(const QList<DirectoryEntry>& entries, qint32 row) {
  if (row < 0) return -1;
  // The entry's own row is compared because the list may be in position order, where entry 5 can
  // hold row 2.
  if (row < entries.size() && entries.at(row).playlistRow == row) return row;
  for (qsizetype i = 0; i < entries.size(); ++i)
    if (entries.at(i).playlistRow == row) return int(i);
  return -1;
}

qint32 ButtonOfPlaylistRow(const QList<DirectoryEntry>& entries, qint32 row) {
  const int at = IndexOfPlaylistRow(entries, row);
  return at < 0 ? -1 : entries.at(at).button;
}

qint32 HighestPosition(const QList<DirectoryEntry>& entries) {
  if (entries.isEmpty()) return 0;
  // Starts from the first entry and not from 0, so a list with only negative positions gives a
  // negative result.
  qint32 highest = entries.first().position;
  for (const DirectoryEntry& entry : entries) highest = std::max(highest, entry.position);
  return highest;
}

QList<DirectoryEntry> ReadDirectory(const platform::CellTable& directory) {
  QList<DirectoryEntry> entries;
  const int count = directory.ListCount();
  entries.reserve(count);
  for (int r = 0; r < count; ++r) {
    entries.append({platform::ValInt(directory.Cell(r, 0)), platform::ValInt(directory.Cell(r, 1)),
                    directory.Cell(r, 2), platform::ValInt(directory.Cell(r, 3))});
  }
  return entries;
}

QList<DirectoryEntry> DirectoryReading::Of(const platform::CellTable& directory) {
  // Revisions are unique across tables, so one reading can be asked about different tables, though
  // it remembers only the last one.
  if (revision_ != directory.ContentRevision()) {
    entries_ = ReadDirectory(directory);
    revision_ = directory.ContentRevision();
  }
  return entries_;
}

QList<DirectoryEntry> DirectoryReading::InPositionOrder(const platform::CellTable& directory) {
  // Has its own revision because Of may have read newer text since the last sort; comparing with
  // revision_ would then return the old order.
  if (orderedRevision_ != directory.ContentRevision()) {
    ordered_ = PositionOrder(Of(directory));
    orderedRevision_ = directory.ContentRevision();
  }
  return ordered_;
}

void WriteDirectory(platform::CellTable& directory, const QList<DirectoryEntry>& entries) {
  directory.DeleteAllRows();
  for (const DirectoryEntry& entry : entries) {
    // The columns must stay in the order ReadDirectory takes them: button, position, title,
    // playlist row.
    directory.AddRow(QStringList{QString::number(entry.button), QString::number(entry.position), entry.title,
                                 QString::number(entry.playlistRow)});
  }
}

}  // namespace ButtonViewGrid
