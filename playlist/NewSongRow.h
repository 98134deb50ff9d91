#pragma once
// The cells of a playlist row for a song file added to the playlist: the
// numbering every new row gets and what a song new to the song database starts with.
#include <QString>
#include <QStringList>

#include "platform/FolderItem.h"

namespace PlaylistRow {

// ColumnCount empty cells but both numbering columns, which hold `number`.
QStringList NumberedBlankRow(int number);

// What a song file that is not yet in the song database brings to its row.
struct NewSongFacts {
  QString title;       // the name shown
  QString reference;   // the file as the playlist stores it
  QString seconds;     // its length in seconds as stored
  QString lengthText;  // its length as shown
  QString kind;        // its file type
};
// Fills the file's facts in and gives the rest what a new song starts with:
// stop after it, full volume, no tuning, never played, every channel at 100.
void SetNewSongColumns(QStringList& row, const NewSongFacts& song);

// Which of a new song's columns its file itself fills in, by its file type.
enum class FileTags { None, MP3Tags, MIDIFile };
FileTags TagsOfKind(const QString& kind);

// What the validity check (the preference "Check validity of each song when
// added to play list") refuses besides a file the media layer cannot open:
// a MIDI song cut short, which the media layer would play as far as it goes.
bool IsCutMIDISong(const platform::FolderItem& song);

}  // namespace PlaylistRow
