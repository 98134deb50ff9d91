#include "playlist/PlaylistFile.h"

#include "platform/NumberText.h"
#include "platform/TextStreams.h"
#include "playlist/PlaylistRow.h"

namespace PlaylistFile {

namespace {
const QChar kTab = QLatin1Char('\t');
}

int VersionOfFirstLine(const QString& line) {
  for (int v = 2; v <= 4; ++v)
    if (line.compare(HeaderLine(v), Qt::CaseInsensitive) == 0) return v;
  return 1;
}

QString HeaderLine(int majorVersion) { return QStringLiteral("QRVNVersion") + QString::number(majorVersion); }

QString SongLine(const QStringList& row) {
  QString line;
  for (int column = PlaylistRow::FirstStoredColumn; column <= PlaylistRow::LastStoredColumn; ++column) {
    QString cell = column < row.size() ? row.at(column) : QString();
    for (QChar& c : cell)
      if (c == kTab || c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
    line += cell;
    line += kTab;
  }
  return line;
}

QStringList RowFromLine(const QString& line, int rowNumber, int* fieldCount) {
  const QStringList fields = line.split(kTab);
  if (fieldCount) *fieldCount = static_cast<int>(fields.size());
  const QString n = QString::number(rowNumber);
  QStringList row{n, n};
  row.append(fields);
  PlaylistRow::MakeWhole(row);
  if (row.at(PlaylistRow::StopOnOff).isEmpty()) row[PlaylistRow::StopOnOff] = QStringLiteral("On");
  if (row.at(PlaylistRow::Vol).isEmpty()) row[PlaylistRow::Vol] = QStringLiteral("100");
  row[PlaylistRow::Tun] = PlaylistRow::FormatTuning(platform::Val(row.at(PlaylistRow::Tun)));
  return row;
}

bool UsesOldLayout(int version, int fieldCount) { return version < 3 && fieldCount < 23; }

void ConvertOldLayoutPaths(QStringList& row, const std::function<QString(const QString& path)>& makeReference) {
  if (!makeReference) return;
  for (int column : {PlaylistRow::SongFilename, PlaylistRow::LightshowFilename, PlaylistRow::MIDIEventsFilename,
                     PlaylistRow::HotkeyEventsFilename}) {
    const QString path = row.at(column);
    if (column != PlaylistRow::SongFilename && path.isEmpty()) continue;
    const QString reference = makeReference(path);
    if (!reference.isEmpty()) row[column] = reference;
  }
}

void RepairButtonViewConfig(QStringList& row, int position, const ButtonViewDefaults& defaults) {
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
    if (contents.version > 1) lines.removeFirst();
  }
  contents.songLines = std::move(lines);
  return contents;
}

bool LooksLikePlaylist(const Contents& contents) {
  if (contents.version > 1) return true;
  // The oldest song line already holds the title, the two marker cells, the
  // volume and the song file.
  constexpr qsizetype kFewestTabs = 4;
  for (const QString& line : contents.songLines) {
    if (line.trimmed().isEmpty()) continue;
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
    const int n = static_cast<int>(rows.size()) + 1;
    int fieldCount = 0;
    QStringList row = RowFromLine(line, n, &fieldCount);
    if (UsesOldLayout(contents.version, fieldCount)) ConvertOldLayoutPaths(row, makeReference);
    RepairButtonViewConfig(row, n, defaults);
    if (keep && !keep(row)) continue;
    rows.push_back(std::move(row));
  }
  return rows;
}

bool Write(const platform::FolderItem& file, const std::vector<QStringList>& rows, int majorVersion) {
  return Write(file, rows, majorVersion, {});
}

QStringList SongLinesWithHeld(const std::vector<QStringList>& rows, const std::vector<HeldLine>& held) {
  QStringList lines;
  lines.reserve(qsizetype(rows.size() + held.size()));
  size_t next = 0;
  auto heldUpTo = [&](size_t rowsWritten) {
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
  return out->Close();
}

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

UnreadableLinesMessage TellUnreadableLines(const QString& fileName, const std::vector<int>& lineNumbers) {
  if (lineNumbers.empty()) return {};
  constexpr size_t kListed = 10;
  const size_t count = lineNumbers.size();
  const bool one = count == 1;
  QStringList listed;
  for (size_t i = 0; i < count && i < kListed; ++i) listed << QString::number(lineNumbers[i]);
  QString numbers;
  if (count > kListed) {
    numbers = listed.join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(count - kListed);
  } else if (one) {
    numbers = listed.first();
  } else {
    const QString lastNumber = listed.takeLast();
    numbers = listed.join(QStringLiteral(", ")) + QStringLiteral(" and ") + lastNumber;
  }
  UnreadableLinesMessage message;
  message.bigText = (one ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(count)) +
                    QStringLiteral(" of the play list ") + fileName + QStringLiteral(" could not be read.");
  message.smallText = (one ? QStringLiteral("Line ") : QStringLiteral("Lines ")) + numbers +
                      (one ? QStringLiteral(" names no song file. It is kept in the file as it is.")
                           : QStringLiteral(" name no song file. They are kept in the file as they are."));
  return message;
}

bool RemoveIfEmptyPlaylist(const platform::FolderItem& file) {
  const std::optional<Contents> contents = ReadLines(file);
  if (!contents || contents->version == 1) return false;
  for (const QString& line : contents->songLines)
    if (!IsBlankLine(line)) return false;
  return !file.IsFolder() && file.Delete();
}

QString ExtensionStripped(const platform::FolderItem& file) {
  if (file.IsNull()) return QString();
  const QString name = file.Name();
  const qsizetype n = name.size();
  if (n >= 4 && name.at(n - 4) == QLatin1Char('.')) return name.left(n - 4);
  if (n >= 5 && name.at(n - 5) == QLatin1Char('.')) return name.left(n - 5);
  return name;
}

}  // namespace PlaylistFile
