/*
 * Converts between playlist text and table rows. On reading, ReadLines splits off the version tag
 * and BuildRows turns the remaining lines into whole rows, converting old paths and repairing a
 * cell before the caller's filter sees them. On writing, SongLinesWithHeld merges the rows with
 * lines held back at opening, and Write puts them under a new tag. The remaining functions word
 * the notices about lines not shown, or decide whether a file may be deleted. Nothing is
 * remembered between calls, so the caller carries the held lines from opening to saving.
 */
#include "playlist/PlaylistFile.h"

#include "platform/NumberText.h"
#include "platform/TextStreams.h"
#include "playlist/PlaylistRow.h"

namespace PlaylistFile {

namespace {
const QChar kTab = QLatin1Char('\t');
}

int VersionOfFirstLine(const QString& line) {
  // The whole line has to match, so a tag followed by further text counts as version 1 and stays
  // among the song lines.
  for (int v = 2; v <= 4; ++v)
    if (line.compare(HeaderLine(v), Qt::CaseInsensitive) == 0) return v;
  return 1;
}

QString HeaderLine(int majorVersion) { return QStringLiteral("QRVNVersion") + QString::number(majorVersion); }

QString SongLine(const QStringList& row) {
  QString line;
  for (int column = PlaylistRow::FirstStoredColumn; column <= PlaylistRow::LastStoredColumn; ++column) {
    // A short row yields empty cells, which keeps the number of TABs per line constant.
    QString cell = column < row.size() ? row.at(column) : QString();
    for (QChar& c : cell)
      if (c == kTab || c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
    line += cell;
    // The last cell gets its TAB too: 22 cells give 22 TABs, which RowFromLine splits into 23
    // fields, the last one empty. UsesOldLayout relies on that count.
    line += kTab;
  }
  return line;
}

QStringList RowFromLine(const QString& line, int rowNumber, int* fieldCount) {
  const QStringList fields = line.split(kTab);
  if (fieldCount) *fieldCount = static_cast<int>(fields.size());
  const QString n = QString::number(rowNumber);
  // The two number cells shift the fields into place, so field 0 lands in column 2.
  QStringList row{n, n};
  row.append(fields);
  // Must come before the at() calls below, which need those columns to exist even when the line
  // was short.
  PlaylistRow::MakeWhole(row);
  if (row.at(PlaylistRow::StopOnOff).isEmpty()) row[PlaylistRow::StopOnOff] = QStringLiteral("On");
  if (row.at(PlaylistRow::Vol).isEmpty()) row[PlaylistRow::Vol] = QStringLiteral("100");
  row[PlaylistRow::Tun] = PlaylistRow::FormatTuning(platform::Val(row.at(PlaylistRow::Tun)));
  return row;
}

bool UsesOldLayout(int version, int fieldCount) { return version < 3 && fieldCount < 23; }

void ConvertOldLayoutPaths(QStringList& row, const std::function<QString(const QString& path)>& makeReference) {
  // Calling an empty std::function would throw, so without a converter the paths stay as they are.
  if (!makeReference) return;
  for (int column : {PlaylistRow::SongFilename, PlaylistRow::LightshowFilename, PlaylistRow::MIDIEventsFilename,
                     PlaylistRow::HotkeyEventsFilename}) {
    const QString path = row.at(column);
    // An empty song path is still handed to makeReference; the other three columns are skipped
    // when empty.
    if (column != PlaylistRow::SongFilename && path.isEmpty()) continue;
    const QString reference = makeReference(path);
    if (!reference.isEmpty()) row[column] = reference;
  }
}

void RepairButtonViewConfig(QStringList& row, int position, const ButtonViewDefaults& defaults) {
  // An empty cell splits into one field, not none, and is therefore rebuilt. With the built-in
  // defaults, position 5 gives "42,3,5,0".
  if (row.at(PlaylistRow::ButtonViewConfig).split(QLatin1Char(',')).size() == 4) return;
  row[PlaylistRow::ButtonViewConfig] = defaults.size + QLatin1Char(',') + defaults.columns + QLatin1Char(',') +
                                       QString::number(position) + QLatin1Char(',') + defaults.color;
}

std::optional<Contents> ReadLines(const platform::FolderItem& file) {
  if (file.IsNull() || file.IsFolder()) return std::nullopt;
  std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(file);
  if (!in) return std::nullopt;
  QStringList lines = platform::SplitLines(in->ReadAll());
  Contents contents;
  if (!lines.isEmpty()) {
    contents.version = VersionOfFirstLine(lines.first());
    // In a version 1 file the first line is a song and has to stay.
    if (contents.version > 1) lines.removeFirst();
  }
  contents.songLines = std::move(lines);
  return contents;
}

bool LooksLikePlaylist(const Contents& contents) {
  // The tag alone is enough; the lines after it are not examined.
  if (contents.version > 1) return true;
  // The oldest song line already holds the title, the two marker cells, the
  // volume and the song file.
  constexpr qsizetype kFewestTabs = 4;
  for (const QString& line : contents.songLines) {
    if (line.trimmed().isEmpty()) continue;
    // Four TABs mean at least five fields. One line with fewer, or with a NUL character, rejects
    // the whole file.
    if (line.contains(QChar(0)) || line.count(kTab) < kFewestTabs) return false;
  }
  return true;
}

std::vector<QStringList> BuildRows(const Contents& contents, const ButtonViewDefaults& defaults,
                                   const std::function<QString(const QString& path)>& makeReference,
                                   const std::function<bool(QStringList& row)>& keep) {
  std::vector<QStringList> rows;
  rows.reserve(static_cast<size_t>(contents.songLines.size()));
  for (const QString& line : contents.songLines) {
    // Counted from the rows kept so far: if the second of three lines is dropped, the third
    // becomes row 2. Blank lines are not skipped here, so keep has to turn them away.
    const int n = static_cast<int>(rows.size()) + 1;
    int fieldCount = 0;
    QStringList row = RowFromLine(line, n, &fieldCount);
    // Runs before keep, which therefore sees converted references instead of old plain paths.
    if (UsesOldLayout(contents.version, fieldCount)) ConvertOldLayoutPaths(row, makeReference);
    RepairButtonViewConfig(row, n, defaults);
    if (keep && !keep(row)) continue;
    rows.push_back(std::move(row));
  }
  return rows;
}

// Passes no held lines, so they would be missing from the new file. A playlist opened with held
// lines needs the overload that takes them.
bool Write(const platform::FolderItem& file, const std::vector<QStringList>& rows, int majorVersion) {
  return Write(file, rows, majorVersion, {});
}

QStringList SongLinesWithHeld(const std::vector<QStringList>& rows, const std::vector<HeldLine>& held) {
  QStringList lines;
  lines.reserve(qsizetype(rows.size() + held.size()));
  // Index of the first held line not yet placed. It moves forward only, so held must be sorted by
  // rowsBefore. Rows A and B with X held after one row give A, X, B.
  size_t next = 0;
  auto heldUpTo = [&](size_t rowsWritten) {
    // A negative rowsBefore is raised to 0 first; cast directly to size_t it would become huge and
    // send the line to the end.
    for (; next < held.size() && size_t(std::max(0, held[next].rowsBefore)) <= rowsWritten; ++next)
      lines.append(held[next].line);
  };
  for (size_t r = 0; r < rows.size(); ++r) {
    heldUpTo(r);
    lines.append(SongLine(rows[r]));
  }
  // Lines held after rows that have since been removed go at the end.
  for (; next < held.size(); ++next) lines.append(held[next].line);
  return lines;
}

bool Write(const platform::FolderItem& file, const std::vector<QStringList>& rows, int majorVersion,
           const std::vector<HeldLine>& held) {
  if (file.IsNull() || file.IsFolder()) return false;
  std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return false;
  out->WriteLine(HeaderLine(majorVersion));
  for (const QString& line : SongLinesWithHeld(rows, held)) out->WriteLine(line);
  // The results of the single writes are not looked at here, so success is reported by Close
  // alone.
  return out->Close();
}

// An empty line counts as blank. Other white space, such as a form feed, counts as content and
// keeps RemoveIfEmptyPlaylist from deleting the file.
bool IsBlankLine(const QString& line) {
  for (const QChar c : line)
    if (c != QLatin1Char(' ') && c != kTab) return false;
  return true;
}

bool NamesSongFile(const QStringList& row) {
  return row.size() > PlaylistRow::SongFilename && !row.at(PlaylistRow::SongFilename).trimmed().isEmpty();
}

int FileLineNumber(const Contents& contents, qsizetype index) {
  return static_cast<int>(index) + (contents.version > 1 ? 2 : 1);
}

namespace {

// "a", "a and b", "a, b and c"; past ten, the first ten and "and 2 more".
QString Listed(const QStringList& items) {
  constexpr qsizetype kListed = 10;
  if (items.size() > kListed)
    return items.mid(0, kListed).join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(items.size() - kListed);
  // value(0) gives an empty text for an empty list, where last() below would be invalid.
  if (items.size() <= 1) return items.value(0);
  return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

}  // namespace

NotShownMessage TellUnreadableLines(const QString& fileName, const std::vector<int>& lineNumbers) {
  if (lineNumbers.empty()) return {};
  const size_t count = lineNumbers.size();
  const bool one = count == 1;
  QStringList numbers;
  for (const int number : lineNumbers) numbers << QString::number(number);
  NotShownMessage message;
  // The count is filled in before the file name is appended, so a "%1" inside the name stays
  // untouched.
  message.bigText = (one ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(count)) +
                    QStringLiteral(" of the play list ") + fileName + QStringLiteral(" could not be read.");
  message.smallText = (one ? QStringLiteral("Line ") : QStringLiteral("Lines ")) + Listed(numbers) +
                      (one ? QStringLiteral(" names no song file. It is kept in the file as it is.")
                           : QStringLiteral(" name no song file. They are kept in the file as they are."));
  return message;
}

NotShownMessage TellMissingSongs(const QString& fileName, const QStringList& titles) {
  if (titles.isEmpty()) return {};
  const bool one = titles.size() == 1;
  QStringList quoted;
  for (const QString& title : titles) quoted << QLatin1Char('"') + title + QLatin1Char('"');
  NotShownMessage message;
  message.bigText = (one ? QStringLiteral("1 song of the play list ") + fileName + QStringLiteral(" is not shown.")
                         : QStringLiteral("%1 songs of the play list ").arg(titles.size()) + fileName +
                               QStringLiteral(" are not shown."));
  message.smallText = (one ? QStringLiteral("The file of ") : QStringLiteral("The files of ")) + Listed(quoted) +
                      (one ? QStringLiteral(" was not found. The song is kept in the play list file.")
                           : QStringLiteral(" were not found. The songs are kept in the play list file."));
  return message;
}

NotShownMessage TellLinesNotShown(const QString& fileName, const QStringList& missingTitles,
                                  const std::vector<int>& unreadableLines) {
  const NotShownMessage missing = TellMissingSongs(fileName, missingTitles);
  const NotShownMessage unreadable = TellUnreadableLines(fileName, unreadableLines);
  // When both are empty this returns the empty unreadable message, so IsEmpty holds for the
  // result.
  if (missing.IsEmpty()) return unreadable;
  if (unreadable.IsEmpty()) return missing;
  // The headline speaks of the songs; the headline about unreadable lines moves into the small
  // text, on its own line.
  return {missing.bigText, missing.smallText + QLatin1Char('\n') + unreadable.bigText + QLatin1Char(' ') +
                               unreadable.smallText};
}

bool RemoveIfEmptyPlaylist(const platform::FolderItem& file) {
  const std::optional<Contents> contents = ReadLines(file);
  // The tag is required: an untagged file, even one of zero bytes, reads as version 1 and is left
  // in place.
  if (!contents || contents->version == 1) return false;
  for (const QString& line : contents->songLines)
    if (!IsBlankLine(line)) return false;
  return !file.IsFolder() && file.Delete();
}

QString ExtensionStripped(const platform::FolderItem& file) {
  if (file.IsNull()) return QString();
  const QString name = file.Name();
  const qsizetype n = name.size();
  // Looks for a dot at two fixed places from the end: "song.mp3" and "song.flac" both give "song",
  // while "song.ab" stays whole. A name that is just ".mp3" gives an empty text.
  if (n >= 4 && name.at(n - 4) == QLatin1Char('.')) return name.left(n - 4);
  if (n >= 5 && name.at(n - 5) == QLatin1Char('.')) return name.left(n - 5);
  return name;
}

}  // namespace PlaylistFile
