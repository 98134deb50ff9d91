/*
 * Judges a song by file name alone: a lyric file counts once it can be opened, whatever it
 * contains, and a miss turns into italics across the song's table row.
 */
#include "playlist/LyricFileCheck.h"

#include <QFile>

#include "app/PrefsStore.h"
#include "platform/CellTable.h"
#include "platform/FolderItem.h"

namespace LyricFileCheck {

bool SongHasLyricFile(const QString& title) {
  const platform::FolderItem folder =
      PrefsStore::GetPrefFolderItem(QStringLiteral("LyricsFolder"), platform::FolderItem::DefaultFolder());
  // A 40-character title is looked up by its first 31, so titles that differ only after that share
  // one lyric file.
  const QString base = title.left(31);
  for (const char* extension : {".ly4", ".lyr"}) {
    // A title that cannot be a file name (a "/" in it) has no lyric file.
    const platform::FolderItem file = folder.Child(base + QLatin1String(extension));
    if (file.IsNull() || file.IsFolder()) continue;
    QFile f(file.Path());
    if (f.open(QIODevice::ReadOnly)) return true;
  }
  return false;
}

void MarkRowWithoutLyrics(platform::CellTable& list, int row, const QString& title) {
  if (SongHasLyricFile(title)) return;
  // Italics are only set here, never taken off again.
  for (int column = 0; column < list.ColumnCount(); ++column) list.SetCellItalic(row, column, true);
}

}  // namespace LyricFileCheck
