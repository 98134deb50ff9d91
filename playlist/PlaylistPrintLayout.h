#pragma once
// The printed playlist: a ruled table of the list's visible columns, the
// headings on top of every page, every other row shaded, and the row
// pictures in the FX, End and Type columns. This lays the pages out on an
// abstract drawing surface; the window side supplies the printer and the list.
//
// Lengths are in 1/72 inch from the top left of the printable area, y growing
// downwards; wherever a fraction becomes a whole number it is truncated.
#include <QColor>
#include <QSize>
#include <QString>
#include <vector>

namespace PlaylistPrint {

// The printed list, read afresh at every step.
class Source {
 public:
  virtual ~Source() = default;
  virtual int RowCount() const = 0;
  virtual int ColumnCount() const = 0;
  virtual bool HasHeading() const = 0;
  virtual QString Heading(int column) const = 0;
  virtual QString Cell(int row, int column) const = 0;
  virtual bool CellBold(int row, int column) const = 0;
  virtual bool CellItalic(int row, int column) const = 0;
  virtual int ColumnAlignment(int column) const = 0;  // 0 default, 1 left, 2 centre, 3 right
  virtual int ColumnWidth(int column) const = 0;      // its actual width on screen
  virtual QString FontName() const = 0;
  virtual int TextSize() const = 0;
};

// What the printing draws on. Text metrics are in the surface's units for
// its current font; filled rectangles and lines take the fore colour.
class Surface {
 public:
  virtual ~Surface() = default;
  virtual void SetForeColor(const QColor& color) = 0;
  virtual void SetFont(const QString& name, int size, bool bold, bool italic) = 0;
  virtual int TextAscent() const = 0;
  virtual int LineHeight() const = 0;
  virtual double TextWidth(const QString& text) const = 0;
  virtual int TextHeight(const QString& text, int wrapWidth) const = 0;
  // One line with its baseline at y, shortened with an ellipsis to maxWidth.
  virtual void DrawText(const QString& text, int x, int baseline, int maxWidth) = 0;
  virtual void FillRect(int x, int y, int width, int height) = 0;
  virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
  // A picture's own size, and the picture drawn scaled to a box (its white
  // made transparent).
  virtual QSize PictureSize(const QString& name) const = 0;
  virtual void DrawPicture(const QString& name, int x, int y, int width, int height) = 0;
  virtual void NextPage() = 0;
};

// The colours of the printout.
inline const QColor kLineColor(221, 221, 221);  // column lines, frame, line under the headings
inline const QColor kTextColor(0, 0, 0);
inline const QColor kBackColor(245, 245, 245);  // the shaded rows

// --- the rules, one function each ---------------------------------------------

// The size of every printed text for a list's text size.
int PrintSize(int listTextSize);
// The factor that makes the columns wider than 2 fill the printable width;
// 1 when there are none (nothing would be widened: no division by zero).
float FitScale(const std::vector<int>& columnWidths, int printableWidth);
int ScaledWidth(int width, float scale);
// The left x of every column (hidden ones included) and the table's right edge.
std::vector<int> ColumnPositions(const std::vector<int>& columnWidths, float scale);
int RightEdge(const std::vector<int>& columnWidths, float scale);
// Where a heading starts inside its column: centred when it fits, else 3.
int HeadingOffset(int width, double textWidth);
// Where a cell's text starts for the column's alignment.
int CellTextLeft(int alignment, int x, int width, double textWidth);
// A new page is needed before the next row: the room left below y is less
// than twice the text ascent.
bool NeedsNewPage(int printableHeight, int y, int textAscent);

// The row pictures' columns and their box inside a cell.
enum class PictureKind { Ending, FX, SongType };
inline constexpr int kFXColumn = 3;
inline constexpr int kEndColumn = 4;
inline constexpr int kTypeColumn = 26;
struct PicturePlace {
  int x = 0, y = 0, width = 0, height = 0;
};
PicturePlace PlacePicture(PictureKind kind, int x, int y, int width, int printSize, QSize own);
// The picture name for a row, "" for none (from the row's cells).
QString PictureFor(PictureKind kind, const Source& source, int row);

// --- the printing -------------------------------------------------------------

class TablePrinter {
 public:
  TablePrinter(const Source& source, Surface& surface, int printableWidth, int printableHeight);
  virtual ~TablePrinter() = default;

  // Prints every row; with fitToPage the columns fill the printable width.
  void Print(bool fitToPage);

 protected:
  // Draws the headings at the top of the page and returns the band's height.
  int printHeaders(int firstColumn, float scale);
  // Draws the shading and text of one cell; its height goes to `height`.
  void printCell(int row, int column, int x, int y, int width, int& height);
  void DrawEndingIcon(int row, int column, int x, int y, int width);
  void DrawFXIndicatorIcon(int row, int column, int x, int y, int width);
  void DrawSongTypeIcon(int row, int column, int x, int y, int width);

 private:
  void DrawRowPicture(PictureKind kind, int row, int x, int y, int width);
  void DrawFrame(int y, float scale);
  std::vector<int> Widths() const;

  const Source& source_;
  Surface& surface_;
  int printableWidth_;
  int printableHeight_;
  int printSize_;
  std::vector<int> positions_;
};

}  // namespace PlaylistPrint
