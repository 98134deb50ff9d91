#pragma once
// Writing the button view's layout back into the playlist rows (column 22:
// "size,columns,position,colour") and the rule that decides where a layout
// change is saved. The canvas and the main window's button-view commands
// call these with the main window's lists.
#include <QString>

namespace platform {
class CellTable;
}
namespace ButtonViewGrid {
class ButtonGrid;
}

namespace ButtonLayoutRows {

// Where a change of the layout is kept: library rows 0-3 (the built-in
// views) and no library row go to the song database, which stores nothing
// when no row is selected; a playlist file is marked to be saved.
enum class Store { SongDatabase, MarkPlaylist };
Store StoreFor(int libraryIndex);

// Field n (from 1) of one row's layout set to the number. A layout with
// fewer fields keeps its text; an empty layout stays empty, so that the
// button view goes on treating the row as one without a layout.
void SetFieldOfRow(platform::CellTable& playlist, int row, int field, qint32 value);
// The same for every row.
void SetFieldOfAllRows(platform::CellTable& playlist, int field, qint32 value);
// Every button's row gets its whole layout from the grid: the grid's size
// and columns (as bounded by the grid), the button's position and colour.
void WriteConfigurationStrings(platform::CellTable& playlist, const ButtonViewGrid::ButtonGrid& grid);
// Position of every row := its row number from 1 ("Match Playlist Order").
void NumberPositionsByRow(platform::CellTable& playlist);

}  // namespace ButtonLayoutRows
