/*
 * Edits the comma-separated layout text in the playlist's ButtonViewConfig cells, one field at a
 * time or as a whole from the button grid. The edits over all rows go through SetFieldOfRow and so
 * pass over empty layouts, while WriteConfigurationStrings fills empty cells too.
 */
#include "playlist/ButtonLayoutRows.h"

#include <QStringList>

#include "app/util/TextRoutines.h"
#include "platform/CellTable.h"
#include "playlist/ButtonViewGrid.h"
#include "playlist/PlaylistRow.h"

namespace ButtonLayoutRows {

Store StoreFor(int libraryIndex) { return libraryIndex <= 3 ? Store::SongDatabase : Store::MarkPlaylist; }

void SetFieldOfRow(platform::CellTable& playlist, int row, int field, qint32 value) {
  if (row < 0 || row >= playlist.RowCount()) return;
  const QString layout = playlist.Cell(row, PlaylistRow::ButtonViewConfig);
  if (layout.isEmpty()) return;
  playlist.SetCell(row, PlaylistRow::ButtonViewConfig,
                   GlobalMethods::SetField(layout, QStringLiteral(","), field, QString::number(value)));
}

void SetFieldOfAllRows(platform::CellTable& playlist, int field, qint32 value) {
  for (int row = 0; row < playlist.RowCount(); ++row) SetFieldOfRow(playlist, row, field, value);
}

void WriteConfigurationStrings(platform::CellTable& playlist, const ButtonViewGrid::ButtonGrid& grid) {
  for (qint32 n = 1; n <= grid.ButtonCount(); ++n) {
    const ButtonViewGrid::ButtonViewButton* button = grid.Button(n);
    const int row = button->SongListIndex;
    // SongListIndex dates from the grid's last build, so a button whose row is no longer in the
    // table is passed over.
    if (row < 0 || row >= playlist.RowCount()) continue;
    const QStringList fields{QString::number(grid.ButtonHeight), QString::number(grid.ColumnCount),
                             QString::number(button->ButtonPositionNumber), QString::number(button->ButtonColor)};
    playlist.SetCell(row, PlaylistRow::ButtonViewConfig, fields.join(QLatin1Char(',')));
  }
}

void NumberPositionsByRow(platform::CellTable& playlist) {
  // Field 3 is the position. Row 0 gets 1, so position and button number agree after the next
  // build.
  for (int row = 0; row < playlist.RowCount(); ++row) SetFieldOfRow(playlist, row, 3, row + 1);
}

}  // namespace ButtonLayoutRows
