/*
 * Decides, on plain values alone, what to say when a playlist cannot be opened and what goes into
 * a song's row. The row functions write by column number into a QStringList, so the row must
 * already have its full 33 cells. SetNewSongCells and SetKnownSongCells both set the type, play
 * count, last date and rating, so if both run on one row the later call wins.
 */
#include "playlist/PlaylistOpening.h"

#include "playlist/PlaylistRow.h"
#include "playlist/SongDatabase.h"

namespace PlaylistOpening {

FailureMessage MessageOf(Failure failure, const QString& fileName) {
  const QString damaged = QStringLiteral("The file is either damaged, missing, or of the wrong format.");
  switch (failure) {
    case Failure::NoFile:
      return {QStringLiteral("Could not open the play list."), damaged};
    case Failure::NotAFile:
      return {QStringLiteral("Could not open the play list ") + fileName + QStringLiteral("."), damaged};
    case Failure::Unreadable:
      return {QStringLiteral("Could not open the file ") + fileName + QStringLiteral("."),
              QStringLiteral("The file is missing.")};
    case Failure::NotAPlaylist:
      return {QStringLiteral("Could not open the file ") + fileName + QStringLiteral("."),
              QStringLiteral("The file is not a play list.")};
  }
  // Reached only by a value outside the enumeration; both texts are then empty.
  return {};
}

bool RedrawsButtons(Failure failure) { return failure == Failure::Unreadable || failure == Failure::NotAPlaylist; }

// The type must match exactly, letter case included: version 2 with "MIDI" gives true, version 3
// or "midi" gives false.
bool OlderFileLacksMIDIColumns(int fileVersion, const QString& songType) {
  return fileVersion < 3 && songType == QStringLiteral("MIDI");
}

void SetNewSongCells(QStringList& row, const QString& songType) {
  using namespace PlaylistRow;
  // For a MIDI song columns 12 to 15 keep what they hold, so they may be filled before or after
  // this call.
  if (songType != QStringLiteral("MIDI"))
    for (int c = MIDITrackEnableString; c <= MIDITransposeString; ++c) row[c].clear();
  row[FileTypeString] = songType;
  row[Count] = QStringLiteral("0");
  row[LastDate] = QStringLiteral("Never");
  // Column 21 lies outside the cleared range and gets its sixteen volumes for every song type.
  row[MIDIChannelVolumes] = DefaultChannelVolumes();
  row[Rating] = QStringLiteral("0");
}

void SetKnownSongCells(QStringList& row, const DatabaseModule::SongRecord& record) {
  using namespace PlaylistRow;
  namespace db = DatabaseModule;
  row[Song] = record.Value(db::ColSongName);
  row[SongLength] = record.Value(db::ColLength);
  row[Length] = record.Value(db::ColDurationDisplay);
  row[Count] = record.Value(db::ColCount);
  row[LastDate] = record.Value(db::ColLast);
  row[Category] = record.Value(db::ColCategory);
  row[Artist] = record.Value(db::ColArtist);
  row[FileTypeString] = record.Value(db::ColType);
  row[Rating] = record.Value(db::ColSongRating);
}

// One empty cell of the two is enough; at() needs a row that reaches column 25.
bool LacksLength(const QStringList& row) {
  return row.at(PlaylistRow::SongLength).isEmpty() || row.at(PlaylistRow::Length).isEmpty();
}

}  // namespace PlaylistOpening
