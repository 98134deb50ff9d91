// The song database's forms that name a row of the main window's playlist
// or the view its library shows.
#include <vector>

#include "app/GlobalState.h"
#include "platform/widgets/ListBox.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SongWrites.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "ui/mainwindow/RunWindow.h"

namespace DatabaseModule {

namespace {
const platform::FolderItem& AudioFolder() { return GlobalMethods::TheAudioFolder; }
}  // namespace

QStringList PlaylistRowCells(qint32 row) {
  const RunWindow* window = GlobalMethods::PlayListEditor.data();
  if (!window || !window->Playlist || row < 0 || row >= window->Playlist->RowCount()) return {};
  QStringList cells;
  cells.reserve(kPlaylistColumnCount);
  for (int column = 0; column < kPlaylistColumnCount; ++column) cells.append(window->Playlist->Cell(row, column));
  return cells;
}

// Every write of a record goes to the song writer, in a show and out: one
// lock policy, one order of writes, and whatever keeps the file from being
// written keeps the write rather than losing it.
void SaveSongToDatabase(qint32 row) {
  const QStringList cells = PlaylistRowCells(row);
  if (!cells.isEmpty()) KeepSongRow(cells);
}

void SaveUnreadSongToDatabase(qint32 row) {
  const QStringList cells = PlaylistRowCells(row);
  if (!cells.isEmpty()) KeepSongRow(cells, true);
}

void ShowStoredCounts(const StoredCounts& counts) {
  const RunWindow* window = GlobalMethods::PlayListEditor.data();
  if (!window || !window->Playlist) return;
  platform::ListBox& playlist = *window->Playlist;
  const int countColumn = RowColumnForPosition(ColCount);
  const int lastColumn = RowColumnForPosition(ColLast);
  for (int row = 0; row < playlist.RowCount(); ++row) {
    if (playlist.Cell(row, PlaylistRow::SongFilename) != counts.reference ||
        playlist.Cell(row, PlaylistRow::FileTypeString) != counts.type)
      continue;
    playlist.SetCell(row, countColumn, QString::number(playlist.Cell(row, countColumn).toLongLong() + counts.countLead));
    // A play since has its own date.
    if (playlist.Cell(row, lastColumn) == counts.madeLast) playlist.SetCell(row, lastColumn, counts.storedLast);
  }
}

namespace {
void UpdateFromPlaylist(qint32 row, std::initializer_list<int> positions) {
  const QStringList cells = PlaylistRowCells(row);
  if (!cells.isEmpty()) KeepSongColumns(cells, positions);
}
}  // namespace

void SaveCountAndDateToDatabase(qint32 row) { UpdateFromPlaylist(row, {ColCount, ColLast}); }
void SaveCategoryToDatabase(qint32 row) { UpdateFromPlaylist(row, {ColCategory}); }
void SaveArtistToDatabase(qint32 row) { UpdateFromPlaylist(row, {ColArtist}); }
void SaveSongNameToDatabase(qint32 row) { UpdateFromPlaylist(row, {ColSongName}); }
void SaveMIDIInstrumentsToDatabase(qint32 row) { UpdateFromPlaylist(row, {ColMIDIInstrument}); }
void SaveMIDITransposeToDatabase(qint32 row) { UpdateFromPlaylist(row, {ColTranspose}); }
void SaveMIDIEnableToDatabase(qint32 row) { UpdateFromPlaylist(row, {ColTrackEnabled}); }
void SaveMIDIVolumeToDatabase(qint32 row) { UpdateFromPlaylist(row, {ColMIDITrackVolume}); }
void SaveSongRatingToDatabase(qint32 row) { UpdateFromPlaylist(row, {ColSongRating}); }

namespace {
// The view's layout goes to the song writer with the songs' other writes:
// the window's thread resolves no song and writes no record, in a show and
// out.
void SaveViewFromPlaylist(int libraryRow) {
  const RunWindow* window = GlobalMethods::PlayListEditor.data();
  if (!SongDatabase() || !window || !window->Playlist || AudioFolder().IsNull()) return;
  std::vector<QStringList> rows;
  const int count = window->Playlist->RowCount();
  rows.reserve(size_t(count));
  for (int row = 0; row < count; ++row) rows.push_back(PlaylistRowCells(row));
  KeepViewLayout(libraryRow, rows);
}
}  // namespace

void SaveAllSongsButtonViewConfigToDatabase() { SaveViewFromPlaylist(0); }
void SaveAllAudioButtonViewConfigToDatabase() { SaveViewFromPlaylist(1); }
void SaveAllMIDIButtonViewConfigToDatabase() { SaveViewFromPlaylist(2); }
void SaveTopSongsButtonViewConfigToDatabase() { SaveViewFromPlaylist(3); }

void UpdateButtonViewConfigInDatabase() {
  const RunWindow* window = GlobalMethods::PlayListEditor.data();
  if (!window || !window->PlayListLibraryList) return;
  switch (window->PlayListLibraryList->ListIndex()) {
    case 0: SaveAllSongsButtonViewConfigToDatabase(); break;
    case 1: SaveAllAudioButtonViewConfigToDatabase(); break;
    case 2: SaveAllMIDIButtonViewConfigToDatabase(); break;
    case 3: SaveTopSongsButtonViewConfigToDatabase(); break;
    default: break;
  }
}

}  // namespace DatabaseModule
