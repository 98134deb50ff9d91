#pragma once
// Whether a song has a lyric file: the rows of songs without one can be set in
// italics so the musician sees at a glance which songs show no words.
#include <QString>

namespace platform {
class CellTable;
}

namespace LyricFileCheck {
// Looks in the lyrics folder (preference "LyricsFolder") for the first 31
// characters of the title followed by ".ly4", then ".lyr"; true when one of
// them can be opened for reading.
bool SongHasLyricFile(const QString& title);
// Sets every cell of the row in italics when the song has no lyric file.
void MarkRowWithoutLyrics(platform::CellTable& list, int row, const QString& title);
}  // namespace LyricFileCheck
