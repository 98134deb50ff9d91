#pragma once
// Lyric files: one per song, directly in the lyric files folder (preference
// "LyricsFolder"), named after the song's title.
//
// Version 4 (".ly4", the current kind) is one text without line ends: records
// each ended by "<rs>", their fields joined by "<", TAB, ">". The first record
// is the header "Version", separator, "4", separator; every other record is
// one row: lyric text, time code, seconds, marker colour.
//
// The older kind (".lyr") has no header: a flat run of fields, each followed
// by one TAB, in triples of lyric text, time code and seconds.
//
// Readers parse the whole text before anything is handed back, so a file that
// cannot be read changes nothing. Writers build the whole text first and save
// it safely: the old file stays unless the new one was written completely.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/FileErrors.h"
#include "platform/FolderItem.h"

// One timed lyric, as the lyric lists hold it.
struct LyricRow {
  QString Text;      // the lyric document (RTF)
  QString TimeCode;  // "hh:mm:ss:mmm"
  QString Seconds;   // the time in seconds, decimal text with "."
  QString Color;     // marker colour 0-15 as text; "" for rows of older files

  bool operator==(const LyricRow&) const = default;
};

namespace LyricFile {

enum class Kind { Version4, Older };

QString FieldSeparator();      // "<", TAB, ">"
QString RecordTerminator();    // "<rs>"
QString Version4Header();      // the 18 characters every version-4 file begins with
QString Extension(Kind kind);  // ".ly4" or ".lyr"
QString TypeName(Kind kind);   // "Lyrics" or "PreVersion4Lyrics"

// --- reading --------------------------------------------------------------

// The whole text of a lyric file, its lyric documents read in their own code
// pages (platform::Rtf::DecodeBytes); nothing when it cannot be opened.
std::optional<QString> ReadText(const platform::FolderItem& file);

// The header test: a text is refused only when its first record is not
// "Version" and the field after its first separator is not "4" either (both
// compared without regard to case). An empty text is refused.
bool PassesHeaderTest(const QString& text);

// The rows of a version-4 text; nothing when it fails the header test. Every
// record after the header that its terminator ends is a row (the text after
// the last terminator is never read); a missing field is empty, fields after
// the fourth are ignored, and a lyric text that is no lyric document is made
// one with GlobalMethods::MakeRichText.
std::optional<std::vector<LyricRow>> ParseVersion4(const QString& text);

// Whether a version-4 text was cut short inside a row: more than blanks
// follow its last record terminator, a record that ParseVersion4 never
// reads. A text without a terminator is a header alone: no row is lost.
bool EndsInsideARecord(const QString& text);

// The lyric editor and the main window narrow the margins of older lyric
// documents; the other editors keep them.
enum class OldMargins { Keep, Convert };

// The rows of an older text: one per complete triple of fields, each field
// ended by a TAB (a text after the last TAB counts as one more field when it
// is not empty); a trailing incomplete triple is dropped, so 3n + 1 and
// 3n + 2 fields give n rows. A lyric text that is no lyric
// document is made one; with OldMargins::Convert every lyric text then passes
// through GlobalMethods::ConvertOldLyricMargins. Colours stay empty.
std::vector<LyricRow> ParseOlder(const QString& text, OldMargins margins);

// The rows of a lyric file's text of that kind, as ParseVersion4 or
// ParseOlder reads them; nothing when the text is no lyric file of that
// kind: it holds control characters other than TAB, CR and LF, a version-4
// text fails the header test, a row's time code is not made of digits, ":"
// and ".", its seconds are neither empty nor a number or its colour neither
// empty nor a whole number, or an older text with more than blanks in it
// gives no row. Every reader of lyric files reads through it.
std::optional<std::vector<LyricRow>> ReadRows(const QString& text, Kind kind, OldMargins margins);
// The same rows handed to `take` one at a time as they are read, so that a
// long file's rows need not all be held at once. False when the text is no
// lyric file of that kind: the rows already handed are then none of it.
bool ReadRowsInto(const QString& text, Kind kind, OldMargins margins, const std::function<void(LyricRow&&)>& take);

// --- writing --------------------------------------------------------------
//
// No field of a written record may hold a separator, or the record would
// read back broken. The writers therefore treat the lyric text like this:
// - a lyric document has every TAB written as the control word "\tab " (the
//   same to an RTF reader), and in version 4 the "<" of every "<rs>" written
//   as "\'3c" (the same character in RTF's hex form); nothing else changes;
// - a plain text holding a TAB (or, in version 4, "<rs>") is written as
//   GlobalMethods::MakeRichText of it, which is what a reader makes of a
//   plain text anyway; any other plain text is written as it stands.
// Without TABs no "<", TAB, ">" can remain. The time code, seconds and
// colour are the program's own numbers and are written as they stand; a row
// whose time code, seconds or colour holds the separator or the terminator
// (version 4) or a TAB (older kind) is refused, and nothing is written.
// An empty colour is written as "0" (version 4; the older kind has none).

// The whole text of a version-4 file; nothing when a row is refused.
std::optional<QString> Version4Text(const std::vector<LyricRow>& rows);
// The whole text of an older file: each row's three fields, each followed
// by a TAB; nothing when a row is refused.
std::optional<QString> OlderText(const std::vector<LyricRow>& rows);

// Writes the file of that kind from the rows, safely and in one piece. False
// (the old file as it was, platform::LastFileError telling why) when a row is
// refused or the file could not be written. Nothing is shown.
bool Write(const platform::FolderItem& file, Kind kind, const std::vector<LyricRow>& rows);

// Write, saying how it went: Written; Refused, with what made a row
// unwritable in words for the user ("Lyric row 2 holds ..."), and nothing
// written; or Failed with the system's reason. Nothing is shown: the window
// layer reports it (LyricFileWindow::ReportSave: "Could not save the lyric
// file." over "A disk error has occurred." and the reason, or over the
// refusal).
platform::SaveOutcome Save(const platform::FolderItem& file, Kind kind, const std::vector<LyricRow>& rows);

// --- the folder and the names ---------------------------------------------

// The folder of the preference "LyricsFolder"; the program's default folder
// when the preference names none that exists.
platform::FolderItem LyricsFolder();

// Whether a folder entry is the title's lyric file of that kind: a file (not
// a folder) whose type is the kind's, as its extension tells, and whose name
// without that extension equals the title without regard to case. Both of
// the program's name-stripping rules (a three-letter extension, or one of
// three or four letters) cut the same ".ly4" or ".lyr", so one test serves
// every reader.
bool IsLyricFileOf(const platform::FolderItem& item, const QString& title, Kind kind);

// The title's lyric files of that kind in the lyric files folder, in the
// folder's order (subfolders are not searched). Only the folder's own entries
// are compared, so no title ("../x" included) reaches a file elsewhere.
std::vector<platform::FolderItem> MatchingFiles(const QString& title, Kind kind);
// The same in `folder`.
std::vector<platform::FolderItem> MatchingFiles(const QString& title, Kind kind, const platform::FolderItem& folder);
// The setting LyricsFolder() reads, as stored: taking it looks at no disk, so
// the window's thread can hand it to a worker, which resolves it with
// LyricsFolderOf (that looks at the disk).
QString LyricsFolderSetting();
platform::FolderItem LyricsFolderOf(const QString& setting);
// The first of them; none when the song has no file of that kind.
platform::FolderItem FindLyricFile(const QString& title, Kind kind);

// The file a writer names after a title: title + the kind's extension in the
// lyric files folder; none when that is not one usable file name (a "/" or
// NUL in the title), so no title leads out of the folder.
platform::FolderItem FileForTitle(const QString& title, Kind kind);

// Saves the rows as the title's file of that kind (FileForTitle), as Save
// does. A title that cannot be a file name is refused (the reason a line
// that names it) and nothing is written.
platform::SaveOutcome SaveForTitle(const QString& title, Kind kind, const std::vector<LyricRow>& rows);

}  // namespace LyricFile
