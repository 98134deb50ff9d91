#pragma once
// Timed lyrics in LRC form ("[01:02.03]words", one line per lyric) made into
// the rows of a song's version-4 lyric file.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "lyrics/LyricFile.h"
#include "platform/FolderItem.h"

namespace GlobalMethods {

// The time in seconds of a time tag given without its brackets: the fields
// split at ":" are minutes (fraction dropped) and seconds; a field that is no
// number, or missing, counts 0, and fields after the second are ignored
// ("01:02.03" -> 62.03, "00:12:50" -> 12).
double ConvertLRCTime(const QString& tag);

// The text with every word stamp "<mm:ss.xx>" (exactly two digits in each
// place) removed.
QString RemoveSyllableTimes(const QString& text);

}  // namespace GlobalMethods

namespace LrcImport {

// The text of an LRC file: UTF-8 (a leading byte-order mark dropped) when the
// bytes are valid UTF-8, Latin-1 otherwise.
QString DecodeLrc(const QByteArray& bytes);

// The rows of an LRC text, one per time of a lyric line, in time order (lines
// with equal times keep the file's order). For each line:
// - the tag is the text before the first "]" (the whole line without one)
//   less its first character; a line whose tag has nothing before its first
//   ":" gives no row (empty lines, "[]", "[:...");
// - a line whose tag begins with a letter is an information tag ("[ar:...]",
//   "[offset:500]") or no tag at all, and gives no row;
// - the first tag's time and that of every further time tag directly behind
//   it ("[00:12.00][00:45.00]Chorus") each give a row with the same text: the
//   rest of the line behind the last of them, "]" included;
// - the text loses its word stamps, its backslashes and the control
//   characters 127-159 except U+0092 (which the rich text turns into an
//   apostrophe), and is made a lyric document with nothing before the words.
// Time code and seconds come from the time; the marker colour is "0".
std::vector<LyricRow> RowsFromLrc(const QString& text);

// Reads the LRC file and saves its rows as the title's version-4 lyric file,
// replacing one of that name: how the save went (LyricFile::SaveForTitle),
// for the window layer to report. Nothing when the LRC file cannot be read
// (nothing is written). Nothing is shown.
std::optional<platform::SaveOutcome> ImportLrcFile(const platform::FolderItem& lrc, const QString& title);

}  // namespace LrcImport
