#pragma once
// One song of the open playlist: 33 text cells addressed by column number.
// Columns 0 and 1 exist only in the list, 2 to 23 are stored in the playlist
// file, 24 to 32 come from the song database.
#include <QString>
#include <QStringList>

namespace platform {
class FolderItem;
class CellTable;
}

namespace PlaylistRow {

enum Column : int {
  RowNumber = 0,
  SavedSortOrder = 1,
  Song = 2,
  FX = 3,
  End = 4,
  Vol = 5,
  SongFilename = 6,
  LightshowFilename = 7,
  Tun = 8,
  StopOnOff = 9,
  MIDIEventsFilename = 10,
  HotkeyEventsFilename = 11,
  MIDITrackEnableString = 12,
  OriginalMIDIInstrumentString = 13,
  ModifiedMIDIInstrumentString = 14,
  MIDITransposeString = 15,
  TrackforLyricText = 16,
  TrackforChordText = 17,
  LightSceneEnding = 18,
  MIDIEventEnding = 19,
  HotkeyEventEnding = 20,
  MIDIChannelVolumes = 21,
  ButtonViewConfig = 22,
  ReservedForFuture = 23,
  SongLength = 24,
  Length = 25,
  Type = 26,
  Count = 27,
  LastDate = 28,
  Category = 29,
  Artist = 30,
  FileTypeString = 31,
  Rating = 32,
};

constexpr int ColumnCount = 33;
constexpr int FirstStoredColumn = Song;
constexpr int LastStoredColumn = ReservedForFuture;
constexpr int StoredColumnCount = LastStoredColumn - FirstStoredColumn + 1;  // 22

// The 33 column headings of the list.
const QStringList& Headings();
// Column widths of the list when it is created.
QString InitialColumnWidths();
// Sixteen per-channel volumes of 100, joined by ",".
QString DefaultChannelVolumes();

// A tuning as the pattern "+##" writes it: the value rounded to whole steps,
// the sign always shown ("+0" for zero).
QString FormatTuning(double steps);

// Cuts or fills the cells to exactly ColumnCount.
void MakeWhole(QStringList& cells);

// Both numbering columns of every row become its 1-based position.
void RenumberRows(platform::CellTable& list);
// Columns 12 to 15 of a MIDI song as its file gives them: every channel on,
// the programs the file sets, no transposition. A file the MIDI reader rejects
// leaves them empty, so the row stays whole and the song stays in the playlist.
void SetMIDIColumnsFromFile(QStringList& row, const platform::FolderItem& song);
// Column 0 of every row becomes its 1-based position; column 1 stays.
void RenumberAfterSort(platform::CellTable& list);

}  // namespace PlaylistRow
