#pragma once
// Keeping the lyrics built from a MIDI song's lyric events as a lyric file of
// their own: the rows of the lyric list written as the song's older-kind
// lyric file (title + ".lyr").
#include <QString>
#include <vector>

#include "lyrics/LyricFile.h"

namespace LyricExport {

// Writes the rows as the title's older lyric file in the lyric files folder,
// replacing one of that name (a version-4 file of the song stays). A list
// without rows gives an empty file. A title that cannot be a file name is
// refused; after that or a failed write the old file stays. Nothing is
// shown: the outcome is for the window layer to report.
platform::SaveOutcome ExportLyrics(const std::vector<LyricRow>& rows, const QString& title);

}  // namespace LyricExport
