/*
 * Makes the row of an added song in two steps, the numbered blank row first and then the song's
 * facts and starting values written over it. The two checks at the end only answer questions about
 * a file and leave the row alone.
 */
#include "playlist/NewSongRow.h"

#include "app/util/MediaFacts.h"
#include "midi/MIDIPlayer.h"
#include "playlist/PlaylistRow.h"

namespace PlaylistRow {

QStringList NumberedBlankRow(int number) {
  QStringList row;
  for (int c = 0; c < ColumnCount; ++c) row << QString();
  row[RowNumber] = QString::number(number);
  row[SavedSortOrder] = QString::number(number);
  return row;
}

// Writes cells by index and appends none, so the row must already be ColumnCount long, as
// NumberedBlankRow makes it.
void SetNewSongColumns(QStringList& row, const NewSongFacts& song) {
  row[Song] = song.title;
  row[StopOnOff] = QStringLiteral("On");
  row[Vol] = QStringLiteral("100");
  row[Tun] = FormatTuning(0);  // the column's own pattern, as for a known song
  row[SongFilename] = song.reference;
  row[TrackforLyricText] = QStringLiteral("0");
  row[TrackforChordText] = QStringLiteral("0");
  row[SongLength] = song.seconds;
  row[FileTypeString] = song.kind;
  row[Length] = song.lengthText;
  row[Count] = QStringLiteral("0");
  row[LastDate] = QStringLiteral("Never");
  row[MIDIChannelVolumes] = DefaultChannelVolumes();
}

// Letter case does not matter, "mp3" counts as "MP3"; an empty or other kind gives None.
FileTags TagsOfKind(const QString& kind) {
  if (kind.compare(QLatin1String("MP3"), Qt::CaseInsensitive) == 0) return FileTags::MP3Tags;
  if (kind.compare(QLatin1String("MIDI"), Qt::CaseInsensitive) == 0) return FileTags::MIDIFile;
  return FileTags::None;
}

bool IsCutMIDISong(const platform::FolderItem& song) {
  return GlobalMethods::IsLibraryFileMIDI(song) && MIDIPlayer::IsCutShort(song);
}

}  // namespace PlaylistRow
