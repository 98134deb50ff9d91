#pragma once
// The choices made while a playlist file is opened, on plain values: the one
// message a file that cannot be opened gets, and the cells a song line takes
// from the song database or starts with when the song is new to it.
#include <QString>
#include <QStringList>

namespace DatabaseModule {
struct SongRecord;
}

namespace PlaylistOpening {

// Why a playlist file could not be opened.
enum class Failure {
  NoFile,        // nothing was chosen
  NotAFile,      // a folder, or nothing by that name
  Unreadable,    // its lines could not be read
  NotAPlaylist,  // read, but not a playlist
};
struct FailureMessage {
  QString bigText, smallText;
};
FailureMessage MessageOf(Failure failure, const QString& fileName);
// A file whose reading failed may have left the buttons to be laid out again.
bool RedrawsButtons(Failure failure);

// Whether a song line of a file written before version 3 must take its MIDI
// columns (and channel volumes) from the song file.
bool OlderFileLacksMIDIColumns(int fileVersion, const QString& songType);
// The cells a song new to the database starts with, apart from the MIDI
// columns a MIDI song takes from its file (those of any other song are emptied).
void SetNewSongCells(QStringList& row, const QString& songType);
// The cells the database record of a known song gives its row.
void SetKnownSongCells(QStringList& row, const DatabaseModule::SongRecord& record);
// Whether a row still needs its length in seconds or as shown.
bool LacksLength(const QStringList& row);

}  // namespace PlaylistOpening
