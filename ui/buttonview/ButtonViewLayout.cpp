/*
 * Reads and writes the comma-separated layout text of the playlist rows and keeps the directory
 * built from it. Field cuts a piece out of the text and FieldNumber turns it into a number; the
 * functions that take a whole playlist rest on these two. HighestPosition and RowOfLowestPosition
 * work on the directory instead, so it must have been filled from the playlist first.
 * MissingLayoutFill goes over the playlist twice, since a new position can be given only once the
 * highest one in use is known.
 */
#include "ui/buttonview/ButtonViewLayout.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "app/PrefsStore.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "playlist/ButtonViewGrid.h"

namespace ButtonViewLayout {

namespace {

constexpr int kLayoutColumn = 22;
constexpr int kTitleColumn = 2;

// The order is that of the cells AddDirectoryRow puts into a row; the sorts below pick their
// column by these names.
enum DirectoryColumn { ButtonNumber = 0, Position = 1, Title = 2, PlaylistRowIndex = 3 };

}  // namespace

QString Field(const QString& layout, int n) {
  if (n < 1) return QString();
  // Read in place: the button view reads these fields of every row.
  qsizetype start = 0;
  // Each turn skips one comma. For field 3 of "12,3,7,0" start moves from 0 to 3 and then to 5,
  // and the comma at 6 ends the field, which gives "7".
  for (int field = 1; field < n; ++field) {
    const qsizetype comma = layout.indexOf(QLatin1Char(','), start);
    if (comma < 0) return QString();
    start = comma + 1;
  }
  const qsizetype end = layout.indexOf(QLatin1Char(','), start);
  // A length of -1 takes the rest of the text, as the last field has no comma after it.
  return layout.mid(start, end < 0 ? -1 : end - start);
}

qint32 FieldNumber(const QString& layout, int n) { return platform::ValInt(Field(layout, n)); }

QString Make(const QString& size, const QString& columns, qint32 position, const QString& colour) {
  return size + QLatin1Char(',') + columns + QLatin1Char(',') + QString::number(position) + QLatin1Char(',') + colour;
}

// With values the order is numeric, so "10" comes after "9". Differences below 1 count as equal:
// 9.5 against 9.2 gives 0.
int CompareCells(const QString& first, const QString& second) {
  const double a = platform::Val(first);
  if (a == 0.0) {
    const int c = QString::compare(first, second, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  const double difference = std::trunc(a - platform::Val(second));
  constexpr double kMax = std::numeric_limits<int>::max();
  // Converting a double outside the range of int is undefined, so the difference is limited first:
  // 3000000000 against 1 gives 2147483647.
  return static_cast<int>(std::clamp(difference, -kMax, kMax));
}

void UseCellComparison(platform::ListBox& list) {
  // The handler is stored in the very list it points at and reads the cells anew at each
  // comparison.
  platform::ListBox* self = &list;
  list.CompareRows = [self](int row1, int row2, int column, int& result) {
    result = CompareCells(self->Cell(row1, column), self->Cell(row2, column));
    return true;
  };
}

Grid GridOfPlaylist(const platform::ListBox& playlist) {
  qint32 size = 0;
  qint32 columns = 0;
  if (playlist.ListCount() == 0) {
    size = platform::ValInt(PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewButtonSize"), QStringLiteral("42")));
    columns = platform::ValInt(PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewColumns"), QStringLiteral("3")));
  } else {
    // Row 0 alone is asked. If its layout is empty both numbers read as 0, and the bounds below
    // turn them into size 43 and 1 column.
    const QString layout = playlist.Cell(0, kLayoutColumn);
    size = FieldNumber(layout, 1);
    columns = FieldNumber(layout, 2);
  }
  Grid grid;
  grid.size = ButtonViewGrid::BoundedButtonHeight(size);
  grid.columns = ButtonViewGrid::BoundedColumnCount(columns);
  return grid;
}

qint32 ButtonPosition(const platform::ListBox& playlist, int row) {
  const QString layout = playlist.Cell(row, kLayoutColumn);
  // Only a wholly empty layout falls back to the row number; a text with fewer than three fields
  // gives position 0.
  return layout.isEmpty() ? row + 1 : FieldNumber(layout, 3);
}

void FillDirectory(platform::ListBox& directory, const platform::ListBox& playlist) {
  QList<ButtonViewGrid::DirectoryEntry> entries;
  const int count = playlist.ListCount();
  entries.reserve(count);
  for (int row = 0; row < count; ++row)
    entries.append({row + 1, ButtonPosition(playlist, row), playlist.Cell(row, kTitleColumn), row});
  ButtonViewGrid::WriteDirectory(directory, entries);
}

void AddDirectoryRow(platform::ListBox& directory, const platform::ListBox& playlist, int row) {
  directory.AddRow(QStringList{QString::number(row + 1), QString::number(ButtonPosition(playlist, row)),
                               playlist.Cell(row, kTitleColumn), QString::number(row)});
}

namespace {

// Sorts the directory by `column` with the directory's number comparison.
void SortDirectory(platform::ListBox& directory, int column) {
  // A comparison the list already has is kept.
  if (!directory.CompareRows) UseCellComparison(directory);
  directory.SetSortedColumn(column);
  directory.SetColumnSortDirection(column, platform::ListBox::SortAscending);
  directory.Sort();
}

}  // namespace

qint32 HighestPosition(platform::ListBox& directory) {
  if (directory.ListCount() == 0) return 0;
  SortDirectory(directory, Position);
  const qint32 highest = platform::ValInt(directory.Cell(directory.LastIndex(), Position));
  // Sorting back by playlist row restores the order in which FillDirectory wrote the rows.
  SortDirectory(directory, PlaylistRowIndex);
  return highest;
}

int RowOfLowestPosition(platform::ListBox& directory) {
  if (directory.ListCount() == 0) return -1;
  // Equal positions go by playlist row, so the answer does not hang on how
  // the list's sort orders equal rows.
  const int row = ButtonViewGrid::PositionOrder(ButtonViewGrid::ReadDirectory(directory)).first().playlistRow;
  SortDirectory(directory, PlaylistRowIndex);
  return row;
}

// Where positions follow the rows, position p stands in row p - 1, so the search starts there and
// comes to the earlier rows last. Position 5 reads rows 4 to the end, then rows 0 to 3.
bool PositionTaken(const platform::ListBox& playlist, qint32 position) {
  const int last = playlist.ListCount() - 1;
  // An empty layout counts as position 0 here, not as its row number as in ButtonPosition.
  auto holds = [&](int row) { return FieldNumber(playlist.Cell(row, kLayoutColumn), 3) == position; };
  // The sums are done in 64 bits so that the smallest qint32 does not overflow. For position 1 or
  // less this loop covers the whole list and the second one does nothing.
  const qint64 start = std::max<qint64>(qint64(position) - 1, 0);
  for (qint64 row = start; row <= last; ++row)
    if (holds(int(row))) return true;
  const qint64 end = std::min<qint64>(qint64(position) - 2, last);
  for (qint64 row = 0; row <= end; ++row)
    if (holds(int(row))) return true;
  return false;
}

void FillMissingLayouts(platform::ListBox& playlist, const QString& defaultSize, const QString& defaultColumns,
                        const QString& colour) {
  MissingLayoutFill fill(defaultSize, defaultColumns, colour);
  while (fill.Step(playlist)) {
  }
}

MissingLayoutFill::MissingLayoutFill(QString defaultSize, QString defaultColumns, QString colour)
    : defaultSize_(std::move(defaultSize)), defaultColumns_(std::move(defaultColumns)), colour_(std::move(colour)) {}

// With the layouts "50,4,2,0", "", "50,4,6,1" and "" the first four steps find the highest
// position 6; the next two give the empty rows positions 7 and 8, and the one after returns false.
bool MissingLayoutFill::Step(platform::ListBox& playlist) {
  const int count = playlist.ListCount();
  if (!read_) {
    if (row_ < count) {
      const QString layout = playlist.Cell(row_, kLayoutColumn);
      if (!layout.isEmpty()) {
        if (!sized_) {
          sized_ = true;
          size_ = Field(layout, 1);
          columns_ = Field(layout, 2);
        }
        highest_ = std::max(highest_, FieldNumber(layout, 3));
      }
      ++row_;
      return true;
    }
    // This also covers a playlist without a single layout: both texts are still empty and read as
    // 0, and positions then start at 1.
    if (platform::ValInt(size_) == 0) size_ = defaultSize_;
    if (platform::ValInt(columns_) == 0) columns_ = defaultColumns_;
    read_ = true;
    row_ = 0;
  }
  // Rows that have a layout are passed over within the same step. row_ moves on before the cell is
  // written, so the next step continues behind it.
  while (row_ < count) {
    const int row = row_++;
    if (!playlist.Cell(row, kLayoutColumn).isEmpty()) continue;
    // At the largest qint32 the position stays as it is, because adding 1 would overflow.
    highest_ = highest_ < std::numeric_limits<qint32>::max() ? highest_ + 1 : highest_;
    playlist.SetCell(row, kLayoutColumn, Make(size_, columns_, highest_, colour_));
    return true;
  }
  return false;
}

}  // namespace ButtonViewLayout
