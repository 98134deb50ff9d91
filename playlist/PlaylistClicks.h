#pragma once
// What a press in the playlist does: the End cell steps the song's ending
// mode, the Rating cell of the rating row sets the stars from the pointer,
// every other cell goes on to the list's own selecting and dragging.
#include <QString>

namespace PlaylistClicks {

// One click on a row's End cell. A mode that is none of the six stays as it
// is and the marker cell is not written (stepped false).
struct EndingStep {
  bool stepped = false;
  QString mode;    // the new ending mode (column 9)
  QString marker;  // the new text of the End cell (column 4): "" after "Off", else " "
};
EndingStep StepEndingMode(const QString& mode);

// The mode loops the song: its first four characters are "Loop".
bool IsLoopMode(const QString& mode);

enum class CellAction {
  StepEnding,  // the End cell: the mode steps, the selection stays
  Rate,        // the Rating cell of the rating row: the stars follow the pointer
  PassOn,      // the list selects and drags in its own way
};
// The rating row is the playing row during a show, otherwise any row that
// was selected before this click.
CellAction ForCell(int row, int column, bool showIsRunning, int indexOfPlayingSong, bool rowWasSelected);

// An End click arms the audio looper only for the song it changed: the
// clicked row is the one being performed, no loop runs yet, the song is not
// played by the MIDI song player (which reads the mode itself), and the new
// mode loops.
bool ArmsLooper(int clickedRow, const QString& newMode, bool showIsRunning, int indexOfPlayingSong,
                bool loopPlaying, bool externalMIDI);

// A built-in view of the library (rows 0 to 3, or no row) keeps the songs'
// settings in the song database; a playlist file is marked modified instead.
bool StoresInSongDatabase(int libraryIndex);

// The rating at pointer offset x in a Rating cell `width` pixels wide:
// 5.25 x / width + 0.375, neither rounded nor limited, so that the middle of
// the cell is exactly 3. A cell without width gives the value of its left edge.
double RatingAt(double x, double width);

}  // namespace PlaylistClicks
