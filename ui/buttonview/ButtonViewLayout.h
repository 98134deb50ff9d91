#pragma once
// Row arithmetic of the button view on plain lists: the layout text of a
// song's button (column 22 of a playlist row: size, columns, position,
// colour), the hidden button directory and the positions in use. The main
// window's button-view methods call these with its own lists.
#include <QString>

namespace platform {
class ListBox;
}

namespace ButtonViewLayout {

// Field n (from 1) of a layout text; "" when the text has fewer fields.
QString Field(const QString& layout, int n);
// The whole number at the start of field n; 0 when it does not start with one.
qint32 FieldNumber(const QString& layout, int n);
// "size,columns,position,colour".
QString Make(const QString& size, const QString& columns, qint32 position, const QString& colour);

// The order of two cells of a number column: text order (case counts) when
// the first reads as 0, else the whole part of the difference of the values.
// Negative: the first comes first.
int CompareCells(const QString& first, const QString& second);
// Gives a list the comparison above (the directory sorts by it).
void UseCellComparison(platform::ListBox& list);

// Button size and column count as the button canvas takes them from a
// playlist: row 0's layout, or the preferences "DefaultButtonViewButtonSize"
// and "DefaultButtonViewColumns" for an empty playlist; a size above 200
// becomes 63, below 15 becomes 43, fewer than 1 column becomes 1.
struct Grid {
  qint32 size = 42;
  qint32 columns = 3;
};
Grid GridOfPlaylist(const platform::ListBox& playlist);

// The position of a row's button: field 3 of its layout, or its row number
// (from 1) when the layout is empty.
qint32 ButtonPosition(const platform::ListBox& playlist, int row);

// Rebuilds the directory (4 columns: button number from 1, position, title,
// playlist row) with one row per playlist row, in playlist order.
void FillDirectory(platform::ListBox& directory, const platform::ListBox& playlist);
// Adds playlist row `row`'s entry at the end of the directory, as
// FillDirectory writes it.
void AddDirectoryRow(platform::ListBox& directory, const platform::ListBox& playlist, int row);
// The highest position in the directory, 0 when it is empty; the directory
// is left sorted by its column 3 (playlist row).
qint32 HighestPosition(platform::ListBox& directory);
// The playlist row of the button with the lowest position (of several, the
// lowest row), -1 when empty; the directory is left sorted by its column 3.
int RowOfLowestPosition(platform::ListBox& directory);

// Whether some playlist row's layout names `position` (a layout without a
// third field names 0). Rows from position - 1 on are read first.
bool PositionTaken(const platform::ListBox& playlist, qint32 position);

// Gives every row with an empty layout one: size and columns of the first row
// that has a layout (a field reading 0 replaced by `defaultSize` or
// `defaultColumns`), positions counting on from the highest in use, in row
// order, and `colour`.
void FillMissingLayouts(platform::ListBox& playlist, const QString& defaultSize, const QString& defaultColumns,
                        const QString& colour);
// The same in steps, for a playlist too long for one turn of the event
// loop: the rows are read one a step, then the empty layouts filled one a
// step. The playlist must not change between steps but through them: after
// another change a new fill starts over.
class MissingLayoutFill {
 public:
  MissingLayoutFill(QString defaultSize, QString defaultColumns, QString colour);
  // One step; false once every row has a layout.
  bool Step(platform::ListBox& playlist);

 private:
  QString defaultSize_;
  QString defaultColumns_;
  QString colour_;
  QString size_;
  QString columns_;
  qint32 highest_ = 0;
  bool sized_ = false;  // a row with a layout was read: size_ and columns_ are its
  bool read_ = false;   // every row was read: size, columns and highest are known
  int row_ = 0;
};

}  // namespace ButtonViewLayout
