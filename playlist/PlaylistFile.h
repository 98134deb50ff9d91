#pragma once
// The playlist file format: a version tag line, then one line per song of
// the cells of columns 2 to 23, each followed by a TAB.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/FolderItem.h"

namespace PlaylistFile {

// 2, 3 or 4 for the tags "QRVNVersion2/3/4" (any letter case, whole line);
// 1 for anything else: the line is then already a song line.
int VersionOfFirstLine(const QString& line);
// "QRVNVersion" + the major version in decimal.
QString HeaderLine(int majorVersion);

// The file line of a row: cells 2 to 23, each followed by a TAB. A TAB or a
// line break inside a cell would split the line, so it becomes a space.
QString SongLine(const QStringList& row);

// A song line as read (reading rules 2 to 4): field k in column k + 2,
// columns 0 and 1 the row number, exactly 33 cells, an empty StopOnOff "On",
// an empty Vol "100", Tun as "+##". fieldCount receives the number of fields.
QStringList RowFromLine(const QString& line, int rowNumber, int* fieldCount = nullptr);

// Whether the line's file cells hold plain paths (versions below 3 with
// fewer than 23 fields).
bool UsesOldLayout(int version, int fieldCount);
// Turns the path texts of columns 6 (always) and 7, 10, 11 (when not empty)
// into references with makeReference; a cell whose path gives none stays.
void ConvertOldLayoutPaths(QStringList& row, const std::function<QString(const QString& path)>& makeReference);

struct ButtonViewDefaults {
  QString size = QStringLiteral("42");
  QString columns = QStringLiteral("3");
  QString color = QStringLiteral("0");
};
// Rebuilds column 22 unless it holds exactly four comma-separated fields.
void RepairButtonViewConfig(QStringList& row, int position, const ButtonViewDefaults& defaults);

struct Contents {
  int version = 1;
  QStringList songLines;  // the lines after the tag (all lines for version 1)
};
// Reads a playlist file; none when it cannot be opened or read.
std::optional<Contents> ReadLines(const platform::FolderItem& file);
// Whether what was read is a playlist: a tagged file, or an untagged (first
// version) one whose every line is a song line of tab-separated fields.
// Binary data and plain text are not; an empty file is an empty playlist.
bool LooksLikePlaylist(const Contents& contents);

// Builds the rows of the song lines in order. keep (may be empty) sees each
// assembled row with its number and may change it; returning false drops the
// line without using up its number. Column 22 is repaired before keep.
std::vector<QStringList> BuildRows(const Contents& contents, const ButtonViewDefaults& defaults,
                                   const std::function<QString(const QString& path)>& makeReference,
                                   const std::function<bool(QStringList& row)>& keep);

// Writes the tag line and one line per row safely: the old file is replaced
// only when every write succeeded. False (the old file as it was) otherwise.
bool Write(const platform::FolderItem& file, const std::vector<QStringList>& rows, int majorVersion);

// A song line left out of the rows when the playlist was opened: its song
// file was missing (a drive not mounted, a folder renamed) or could not be
// opened, or the line named no song file at all. It is written back whenever
// the playlist is saved, so the song returns with its file instead of being
// lost.
struct HeldLine {
  int rowsBefore = 0;  // rows of the playlist that came before it
  QString line;        // the line written back: a song line, or a line as read
};
// The song lines to write: each row's line, with every held line back in its
// place (after the rows that came before it, in the order they were read).
QStringList SongLinesWithHeld(const std::vector<QStringList>& rows, const std::vector<HeldLine>& held);
// Writes the header and SongLinesWithHeld.
bool Write(const platform::FolderItem& file, const std::vector<QStringList>& rows, int majorVersion,
           const std::vector<HeldLine>& held);

// Whether the line is blank: nothing but spaces and TABs. It holds nothing
// to keep or to tell about.
bool IsBlankLine(const QString& line);
// Whether a row built from a song line names its song file. A line that does
// not cannot become a row; it is held as read (see HeldLine).
bool NamesSongFile(const QStringList& row);
// The number in the file of song line `index` of `contents` (1 for the
// first line of the file, which is the tag line when there is one).
int FileLineNumber(const Contents& contents, qsizetype index);

// What the musician is told, once per opening, about the lines of a playlist
// file that are not shown; empty texts when there are none.
struct NotShownMessage {
  QString bigText;
  QString smallText;
  bool IsEmpty() const { return bigText.isEmpty(); }
};
// The lines that could not be read. `lineNumbers` are numbers in the file,
// in order; at most ten are listed.
NotShownMessage TellUnreadableLines(const QString& fileName, const std::vector<int>& lineNumbers);
// The songs whose files were not found (nor replaced), by their titles in
// file order; at most ten are listed.
NotShownMessage TellMissingSongs(const QString& fileName, const QStringList& titles);
// Both in one notice, the songs first.
NotShownMessage TellLinesNotShown(const QString& fileName, const QStringList& missingTitles,
                                  const std::vector<int>& unreadableLines);

// Removes a playlist file that holds no song line (its tag at most, blank
// lines) and nothing unreadable: the file a new playlist starts as. True
// when it is gone; a file with anything in it, or one that cannot be read,
// stays.
bool RemoveIfEmptyPlaylist(const platform::FolderItem& file);

// A file's name without its extension of three or four characters: the
// title of a song or the library name of a playlist file. "" for none.
QString ExtensionStripped(const platform::FolderItem& file);

}  // namespace PlaylistFile
