#pragma once
// The song database's forms that name a row of the main window's Playlist or
// the view its library shows. They read the main window's list and so run on
// the user-interface thread; another thread hands the row's cells to the
// song writer (playlist/SongWrites.h) instead.
#include <QStringList>
#include <QtGlobal>

namespace DatabaseModule {

struct StoredCounts;

// Writes the per-song settings of the row: updates its record or adds one.
void SaveSongToDatabase(qint32 row);
// The row of a song the file could not be asked about (another program's
// lock): a record the file holds keeps its values when the write is made.
void SaveUnreadSongToDatabase(qint32 row);
// The playlist's rows of a song made unread show its stored play count and
// date once its kept record has been written (installed as the writer's
// notice of them).
void ShowStoredCounts(const StoredCounts& counts);

// Single-column updates of an existing record; never add one.
void SaveCountAndDateToDatabase(qint32 row);
void SaveCategoryToDatabase(qint32 row);
void SaveArtistToDatabase(qint32 row);
void SaveSongNameToDatabase(qint32 row);
void SaveMIDIInstrumentsToDatabase(qint32 row);
void SaveMIDITransposeToDatabase(qint32 row);
void SaveMIDIEnableToDatabase(qint32 row);
void SaveMIDIVolumeToDatabase(qint32 row);
void SaveSongRatingToDatabase(qint32 row);

// Saves the layout of the open library view (library rows 0-3).
void UpdateButtonViewConfigInDatabase();
void SaveAllSongsButtonViewConfigToDatabase();
void SaveAllAudioButtonViewConfigToDatabase();
void SaveAllMIDIButtonViewConfigToDatabase();
void SaveTopSongsButtonViewConfigToDatabase();

// The main window's Playlist row as plain cells (empty when there is none).
QStringList PlaylistRowCells(qint32 row);

}  // namespace DatabaseModule
