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

// The time in seconds of a time tag given without its brackets: minutes (one
// or more digits), ":", seconds (one or two digits), and an optional fraction
// of one to three digits behind "." or a second ":" ("01:02.03" -> 62.03,
// "00:12:50" -> 12.5, "1:05.5" -> 65.5). Nothing for a tag of another form
// ("ar:Someone", " 00:12", "0:1e999", "-1:30") or for a time at or beyond
// 100 hours, which no time code holds.
std::optional<double> ConvertLRCTime(const QString& tag);

// Whether a tag given without its brackets has the form of a time tag
// (digits, ":", digits, an optional fraction), whether or not ConvertLRCTime
// takes its time: "12234:02.16" has the form, but no time code holds it.
bool IsTimeTagForm(const QString& tag);

// The text with every word stamp removed: a time tag in angle brackets
// ("<00:12.34>", the enhanced form) or in square brackets inside the line
// ("[00:12.34]"), of the form ConvertLRCTime reads. Other brackets stay.
QString RemoveSyllableTimes(const QString& text);

}  // namespace GlobalMethods

namespace LrcImport {

// The text of an LRC file: UTF-8 (a leading byte-order mark dropped) when the
// bytes are valid UTF-8, Latin-1 otherwise.
QString DecodeLrc(const QByteArray& bytes);

// The rows of an LRC text, one per time of a lyric line, in time order (lines
// with equal times keep the file's order). For each line:
// - blanks and tabs before, between and after the time tags at its start
//   are passed over; a line without a time tag there (empty lines, plain
//   text, information tags such as "[ar:...]" or "[offset:500]") gives no
//   row; a tag of the time form whose time ConvertLRCTime refuses (100
//   hours or more) gives no row either, but the tags after it are read on;
// - every time tag at its start ("[00:12.00][00:45.00]Chorus",
//   "[00:12.00] [00:45.00]Chorus") gives a row with the same text: the rest
//   of the line behind the last of them;
// - the text loses its word stamps and time tags (RemoveSyllableTimes) and
//   the blanks at its ends, its backslashes and the control characters
//   127-159 except U+0092 (which the rich text turns into an
//   apostrophe), and is made a lyric document with nothing before the
//   words.
// Time code and seconds come from the time; the marker colour is "0".
std::vector<LyricRow> RowsFromLrc(const QString& text);

// Reads the LRC file and saves its rows as the title's version-4 lyric file,
// replacing one of that name: how the save went (LyricFile::SaveForTitle),
// for the window layer to report. Nothing when the LRC file cannot be read
// (nothing is written). Nothing is shown.
std::optional<platform::SaveOutcome> ImportLrcFile(const platform::FolderItem& lrc, const QString& title);

}  // namespace LrcImport
