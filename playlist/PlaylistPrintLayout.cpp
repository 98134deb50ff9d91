/*
 * Turns the list into pages of drawing calls: free functions work out sizes and positions, and
 * TablePrinter applies them to a Source and a Surface. Print draws the headings, then row after
 * row, and a page's frame last, because its height is known only then. printHeaders fills
 * positions_, which the cells and DrawFrame read, so it has to run first on each page. Hidden
 * columns are skipped by their width but still counted, so a column number means the same
 * everywhere.
 */
#include "playlist/PlaylistPrintLayout.h"

#include <algorithm>
#include <cmath>

#include "playlist/PlaylistRow.h"
#include "playlist/PlaylistRowPictures.h"

namespace PlaylistPrint {

namespace {

// Whole units from a real: the fraction is dropped, toward zero.
int Trunc(double value) { return static_cast<int>(std::trunc(value)); }

constexpr int kCellMargin = 3;    // text inset on either side of a cell
constexpr int kCellPadding = 10;  // a cell is one line high plus this
constexpr int kRowGap = 2;        // the unshaded gap below every row
constexpr int kHeadingGap = 3;    // the first row starts this far below the headings

}  // namespace

// A list text size of 12 prints at 14, the fraction of 14.4 being dropped.
int PrintSize(int listTextSize) { return Trunc(listTextSize * 1.2); }

// Columns of width 2 or less count as hidden and stay out of the sum: widths 100, 0 and 300 on 600
// units give 1.5. A sum larger than the printable width gives a factor below 1, so the table
// shrinks.
float FitScale(const std::vector<int>& columnWidths, int printableWidth) {
  double sum = 0;
  for (int width : columnWidths)
    if (width > 2) sum += width;
  // Without a column to widen there is nothing to fit.
  if (sum <= 0) return 1.0f;
  return static_cast<float>(printableWidth / sum);
}

int ScaledWidth(int width, float scale) { return Trunc(width * static_cast<double>(scale)); }

// Each width is truncated before it is added, so a column starts exactly where the one before it
// ends. Widths 33, 33 and 10 at 1.5 give 0, 49 and 98; truncating the running sum instead would
// put the third at 99 and leave a gap.
std::vector<int> ColumnPositions(const std::vector<int>& columnWidths, float scale) {
  std::vector<int> positions;
  positions.reserve(columnWidths.size());
  int x = 0;
  for (int width : columnWidths) {
    positions.push_back(x);
    x += ScaledWidth(width, scale);
  }
  return positions;
}

int RightEdge(const std::vector<int>& columnWidths, float scale) {
  // back() on an empty vector is undefined, so an empty table ends at 0.
  if (columnWidths.empty()) return 0;
  const std::vector<int> positions = ColumnPositions(columnWidths, scale);
  // The last width is added with its fraction and the sum cut once: widths 33 and 33 at 1.5 give
  // 49 + 49.5, cut to 98.
  return Trunc(positions.back() + columnWidths.back() * static_cast<double>(scale));
}

// A text of 20 in a column of 50 starts at 15. A text as wide as the column or wider starts at the
// margin.
int HeadingOffset(int width, double textWidth) {
  if (textWidth < width) return Trunc(width / 2.0 - textWidth / 2.0);
  return kCellMargin;
}

// With x 100, width 60 and a text 20.7 wide, sw is 20: centred text starts at 123, right-aligned
// text at 137, and the rest at 103.
int CellTextLeft(int alignment, int x, int width, double textWidth) {
  const int sw = Trunc(textWidth);
  int left;
  switch (alignment) {
    case 2:  // centred
      left = Trunc(x + kCellMargin + width / 2.0 - sw / 2.0);
      break;
    case 3:  // right
      left = x - kCellMargin + width - sw;
      break;
    default:
      return x + kCellMargin;
  }
  // A text too wide for its column would start left of the cell and run into its neighbour. It
  // goes to the left inset instead, so that the width limit given to DrawText shortens its end: a
  // right-aligned text of 80 in the example above would start at 77 and is moved to 103.
  return left < x ? x + kCellMargin : left;
}

// With a height of 700 and an ascent of 12, y 676 still takes a row and 677 does not.
bool NeedsNewPage(int printableHeight, int y, int textAscent) { return printableHeight < y + 2 * textAscent; }

PicturePlace PlacePicture(PictureKind kind, int x, int y, int width, int printSize, QSize own) {
  // At print size 75 a picture keeps its own size; other sizes scale it in proportion.
  const double f = printSize / 75.0;
  // The picture is centred in the cell and then nudged by a and b. A 50 x 50 picture at print size
  // 15, in a cell at 0, 0 of width 30, becomes 10 x 10: FX lands at 10, 8 (from 8.5) and the other
  // kinds at 10, 9 (from 10.2 and 9.7).
  const double a = kind == PictureKind::FX ? 0 : f;
  const double b = kind == PictureKind::FX ? 1 : f + 2;
  PicturePlace place;
  place.width = Trunc(own.width() * f);
  place.height = Trunc(own.height() * f);
  place.x = Trunc(x + width / 2.0 - own.width() * f / 2 + a);
  place.y = Trunc(y + (printSize + kCellPadding) / 2.0 - own.height() * f / 2 + b);
  return place;
}

// The picture comes from the cells that hold the facts, not from the column it is drawn in: FX
// depends on the three event filenames, whatever the FX cell itself says.
QString PictureFor(PictureKind kind, const Source& source, int row) {
  switch (kind) {
    case PictureKind::Ending:
      return PlaylistRowPictures::EndingPicture(source.Cell(row, PlaylistRow::StopOnOff));
    case PictureKind::FX:
      return PlaylistRowPictures::FXPicture(PlaylistRowPictures::FXIndicator(
          source.Cell(row, PlaylistRow::LightshowFilename), source.Cell(row, PlaylistRow::MIDIEventsFilename),
          source.Cell(row, PlaylistRow::HotkeyEventsFilename)));
    case PictureKind::SongType:
      return PlaylistRowPictures::SongTypePicture(source.Cell(row, PlaylistRow::FileTypeString));
  }
  return QString();
}

// --- TablePrinter -----------------------------------------------------------------

TablePrinter::TablePrinter(const Source& source, Surface& surface, int printableWidth, int printableHeight)
    : source_(source),
      surface_(surface),
      printableWidth_(printableWidth),
      printableHeight_(printableHeight),
      printSize_(PrintSize(source.TextSize())) {}

std::vector<int> TablePrinter::Widths() const {
  std::vector<int> widths;
  const int columns = source_.ColumnCount();
  // A negative count would become a huge size_t, so it is taken as 0.
  widths.reserve(static_cast<size_t>(std::max(columns, 0)));
  for (int column = 0; column < columns; ++column) widths.push_back(source_.ColumnWidth(column));
  return widths;
}

void TablePrinter::Print(bool fitToPage) {
  // The scale is worked out once, so all pages share it.
  const float scale = fitToPage ? FitScale(Widths(), printableWidth_) : 1.0f;
  int y = printHeaders(0, scale) + kHeadingGap;
  for (int row = 0; row < source_.RowCount(); ++row) {
    int rowHeight = 0;
    for (int column = 0; column < source_.ColumnCount(); ++column) {
      // Leaves out the same columns that FitScale leaves out of its sum, tested on the width
      // before scaling.
      if (source_.ColumnWidth(column) < 3) continue;
      const int width = ScaledWidth(source_.ColumnWidth(column), scale);
      // The source is read afresh, so it may report more columns than the headings placed; such a
      // column goes to 0 instead of reading past the end.
      const int x = column < static_cast<int>(positions_.size()) ? positions_[column] : 0;
      int height = 0;
      printCell(row, column, x, y, width, height);
      // Pictures follow printCell because its shading would cover them.
      if (column == kFXColumn) DrawFXIndicatorIcon(row, column, x, y, width);
      if (column == kEndColumn) DrawEndingIcon(row, column, x, y, width);
      if (column == kTypeColumn) DrawSongTypeIcon(row, column, x, y, width);
      // Bold or italic can change the line height, so the tallest cell sets the row's height.
      rowHeight = std::max(rowHeight, height);
    }
    y += rowHeight + kRowGap;
    // After the last row no page is started, which would carry nothing but headings.
    const bool last = row + 1 >= source_.RowCount();
    if (!last && NeedsNewPage(printableHeight_, y, surface_.TextAscent())) {
      // The frame belongs to the page just filled, so it is drawn before NextPage. It leaves the
      // line colour set, and the headings that follow need the text colour.
      DrawFrame(y, scale);
      surface_.SetForeColor(kTextColor);
      surface_.NextPage();
      y = printHeaders(0, scale) + kHeadingGap;
    }
  }
  // Closes the last page. A list without rows still gets a frame, ending 3 units below the heading
  // band.
  DrawFrame(y, scale);
}

int TablePrinter::printHeaders(int firstColumn, float scale) {
  // The column positions come from the widths, so a list without headings
  // still has its cells placed; its heading band is empty.
  positions_.clear();
  const std::vector<int> widths = Widths();
  const std::vector<int> all = ColumnPositions(widths, scale);
  if (!source_.HasHeading()) {
    positions_ = all;
    return 0;
  }
  // The font comes first, since all the measuring below depends on the current font.
  surface_.SetFont(source_.FontName(), printSize_, false, false);
  int x = 0;
  int band = 0;
  for (int column = firstColumn; column < static_cast<int>(widths.size()); ++column) {
    const int w = ScaledWidth(widths[column], scale);
    if (w > 2) {
      const QString text = source_.Heading(column);
      // An empty heading still counts as one line, so the band keeps its height.
      const int h = std::max(surface_.TextHeight(text, w), surface_.LineHeight());
      band = std::max(band, h);
      const int offset = HeadingOffset(w, surface_.TextWidth(text));
      surface_.DrawText(text, x + offset, surface_.TextAscent(), w - 2 * kCellMargin);
    }
    // Hidden columns get a position too. The index equals the column number only when firstColumn
    // is 0, as Print passes it.
    positions_.push_back(x);
    x += w;
  }
  surface_.SetForeColor(kLineColor);
  surface_.DrawLine(0, band, x, band);
  surface_.SetForeColor(kTextColor);
  return band;
}

void TablePrinter::printCell(int row, int column, int x, int y, int width, int& height) {
  const QString text = source_.Cell(row, column);
  // Set before LineHeight and TextWidth, which measure in the current font.
  surface_.SetFont(source_.FontName(), printSize_, source_.CellBold(row, column), source_.CellItalic(row, column));
  height = surface_.LineHeight() + kCellPadding;
  // Rows count from 0, so the first row of the list is shaded. The parity follows the row number
  // and does not restart on a new page.
  if (row % 2 == 0) {
    surface_.SetForeColor(kBackColor);
    surface_.FillRect(x, y, width, height);
  }
  surface_.SetForeColor(kTextColor);
  const int left = CellTextLeft(source_.ColumnAlignment(column), x, width, surface_.TextWidth(text));
  // 5 is half of kCellPadding, which leaves equal space above and below the line.
  surface_.DrawText(text, left, y + surface_.TextAscent() + 5, width - 2 * kCellMargin);
}

void TablePrinter::DrawEndingIcon(int row, int column, int x, int y, int width) {
  (void)column;
  DrawRowPicture(PictureKind::Ending, row, x, y, width);
}

void TablePrinter::DrawFXIndicatorIcon(int row, int column, int x, int y, int width) {
  (void)column;
  DrawRowPicture(PictureKind::FX, row, x, y, width);
}

void TablePrinter::DrawSongTypeIcon(int row, int column, int x, int y, int width) {
  (void)column;
  DrawRowPicture(PictureKind::SongType, row, x, y, width);
}

void TablePrinter::DrawRowPicture(PictureKind kind, int row, int x, int y, int width) {
  const QString picture = PictureFor(kind, source_, row);
  if (picture.isEmpty()) return;
  const PicturePlace place = PlacePicture(kind, x, y, width, printSize_, surface_.PictureSize(picture));
  // Truncation can leave nothing to draw: a picture 4 high at print size 14 comes to 0.7, cut to
  // 0.
  if (place.width <= 0 || place.height <= 0) return;
  surface_.DrawPicture(picture, place.x, place.y, place.width, place.height);
}

void TablePrinter::DrawFrame(int y, float scale) {
  const std::vector<int> widths = Widths();
  if (positions_.empty() || widths.empty()) return;
  // positions_ and the widths both include hidden columns, so their last entries belong to the
  // same column. The edge is computed as in RightEdge.
  const int right = Trunc(positions_.back() + widths.back() * static_cast<double>(scale));
  surface_.SetForeColor(kLineColor);
  for (int p : positions_) surface_.DrawLine(p, 0, p, y);
  surface_.DrawLine(positions_.front(), 0, right, 0);
  surface_.DrawLine(positions_.front(), y, right, y);
  surface_.DrawLine(right, 0, right, y);
}

}  // namespace PlaylistPrint
