/*
 * Reads and writes two kinds of lyric file and finds them by song title. A version-4 text is a
 * header record and then records of four fields; an older text is a bare run of TAB-ended fields,
 * three to a row. ReadText decodes a file and ReadRows checks and splits the text, while Save
 * tests the rows, builds the whole text and only then opens the file. Separators are kept out of
 * the fields on writing, because the readers split on them without any unescaping.
 */
#include "lyrics/LyricFile.h"

#include <QFile>
#include <QStringList>
#include <array>
#include <functional>

#include "app/FileTypes.h"
#include "app/PrefsStore.h"
#include "lyrics/LyricRichText.h"
#include "platform/FileErrors.h"
#include "platform/Rtf.h"
#include "platform/TextFileChecks.h"
#include "platform/TextStreams.h"

namespace LyricFile {

namespace {

const QChar kTab = QLatin1Char('\t');

QString RichText(const QString& text) { return platform::Rtf::IsRtf(text) ? text : GlobalMethods::MakeRichText(text); }

// The lyric text as it can stand in a record of that kind (see the header).
QString WritableLyricText(const QString& text, Kind kind) {
  const QString terminator = RecordTerminator();
  const bool holdsTerminator = kind == Kind::Version4 && text.contains(terminator);
  // Plain text has no escape for a separator, so it is made rich first and then passed through
  // again. The second pass relies on MakeRichText giving text that IsRtf accepts; a TAB left in
  // plain text would recurse without end.
  if (!platform::Rtf::IsRtf(text)) {
    if (!text.contains(kTab) && !holdsTerminator) return text;
    return WritableLyricText(GlobalMethods::MakeRichText(text), kind);
  }
  QString out = text;
  // The blank belongs to the control word and is not shown. Replacing the TAB also breaks up any
  // "<TAB>" in the words, so the version-4 field separator needs no replacement of its own.
  out.replace(kTab, QLatin1String("\\tab "));
  // In RTF \'3c is the character "<", so the words still show "<rs>" while the search for the
  // terminator no longer finds it.
  if (holdsTerminator) out.replace(terminator, QLatin1String("\\'3crs>"));
  return out;
}

// Whether a field other than the lyric text can stand in a record as it is.
bool Writable(const QString& field, Kind kind) {
  // An older file splits on every TAB. In version 4 a lone TAB is harmless, since only the whole
  // "<TAB>" or "<rs>" splits.
  if (kind == Kind::Older) return !field.contains(kTab);
  return !field.contains(FieldSeparator()) && !field.contains(RecordTerminator());
}

// Why the rows cannot be written; "" when they can.
QString RefusedRow(const std::vector<LyricRow>& rows, Kind kind) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const LyricRow& row = rows[i];
    // The lyric text is not tested, as WritableLyricText can rewrite it; times and colours have no
    // such escape and are refused. Colour counts only for version 4 because OlderText never writes
    // it.
    if (!Writable(row.TimeCode, kind) || !Writable(row.Seconds, kind) ||
        (kind == Kind::Version4 && !Writable(row.Color, kind)))
      return QStringLiteral("Lyric row %1 holds a separator of the lyrics file in its time or colour.").arg(i + 1);
  }
  return QString();
}

}  // namespace

QString FieldSeparator() { return QStringLiteral("<\t>"); }
QString RecordTerminator() { return QStringLiteral("<rs>"); }
QString Version4Header() {
  return QStringLiteral("Version") + FieldSeparator() + QStringLiteral("4") + FieldSeparator() + RecordTerminator();
}

QString Extension(Kind kind) { return kind == Kind::Version4 ? QStringLiteral(".ly4") : QStringLiteral(".lyr"); }
QString TypeName(Kind kind) {
  return kind == Kind::Version4 ? FileTypes::pLyrics.Name : FileTypes::pPreVersion4Lyrics.Name;
}

// --- reading

std::optional<QString> ReadText(const platform::FolderItem& file) {
  if (file.IsNull() || file.IsFolder()) return std::nullopt;
  QFile f(file.Path());
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = f.readAll();
  // readAll cannot report a failure itself: without this test a failed read would pass for an
  // empty or shorter file.
  if (f.error() != QFileDevice::NoError) return std::nullopt;
  // The lyric texts are RTF documents, whose bytes are in their own code pages.
  return platform::Rtf::DecodeBytes(bytes);
}

// Looks only at the text before the first terminator, or at all of it when there is none. It
// passes if that is just "Version", or if its second field is "4"; the first field is then not
// checked. For "Version<TAB>4<TAB><rs>" the separator is found at 7, the second field starts at 10
// and ends at 11, giving "4". An empty text fails.
bool PassesHeaderTest(const QString& text) {
  const QString separator = FieldSeparator();
  qsizetype end = text.indexOf(RecordTerminator());
  const QStringView header = end < 0 ? QStringView(text) : QStringView(text).left(end);
  if (header.compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0) return true;
  const qsizetype first = header.indexOf(separator);
  if (first < 0) return false;
  const qsizetype start = first + separator.size();
  end = header.indexOf(separator, start);
  const QStringView second = end < 0 ? header.mid(start) : header.mid(start, end - start);
  return second.compare(QLatin1String("4"), Qt::CaseInsensitive) == 0;
}

namespace {

// The fields of a record, up to `count` (the rest "" when it has fewer),
// as views of it.
template <size_t count>
std::array<QStringView, count> FieldsOf(QStringView record, QStringView separator) {
  // Fields the record lacks stay null views, which toString turns into empty strings. Anything
  // behind a separator after the last wanted field is ignored. The views point into the record, so
  // its text must outlive them.
  std::array<QStringView, count> fields{};
  qsizetype from = 0;
  for (size_t n = 0; n < count; ++n) {
    const qsizetype at = record.indexOf(separator, from);
    if (at < 0) {
      fields[n] = record.sliced(from);
      break;
    }
    fields[n] = record.sliced(from, at - from);
    from = at + separator.size();
  }
  return fields;
}

// The rows of a version-4 text handed to `take` one at a time, each parsed
// from its place in the text; false when the header test fails or `take`
// refuses a row.
bool EachVersion4Row(const QString& text, const std::function<bool(LyricRow&&)>& take) {
  if (!PassesHeaderTest(text)) return false;
  const QString terminator = RecordTerminator();
  const QString separator = FieldSeparator();
  const QStringView all(text);
  // The first record is the header; what follows the last terminator is
  // never a record.
  qsizetype start = all.indexOf(terminator);
  // A header without a terminator is a file without rows, not a failure.
  if (start < 0) return true;
  start += terminator.size();
  // Each pass needs a closing terminator: behind the header, "A<TAB>T<TAB>5<TAB>0<rs>B" gives one
  // row and B is dropped. EndsInsideARecord is how a caller learns of such a remainder.
  for (qsizetype end = all.indexOf(terminator, start); end >= 0; end = all.indexOf(terminator, start)) {
    const std::array<QStringView, 4> f = FieldsOf<4>(all.sliced(start, end - start), separator);
    if (!take(LyricRow{RichText(f[0].toString()), f[1].toString(), f[2].toString(), f[3].toString()})) return false;
    start = end + terminator.size();
  }
  return true;
}

// The rows of an older text handed to `take` one at a time; false when
// `take` refuses a row.
bool EachOlderRow(const QString& text, OldMargins margins, const std::function<bool(LyricRow&&)>& take) {
  const QStringView all(text);
  std::array<QStringView, 3> triple;
  size_t held = 0;
  qsizetype start = 0;
  while (start < all.size()) {
    const qsizetype at = all.indexOf(kTab, start);
    // Every field is followed by its TAB: the text after the last one is a
    // field only when it is not empty.
    triple[held++] = at < 0 ? all.sliced(start) : all.sliced(start, at - start);
    start = at < 0 ? all.size() : at + 1;
    // A row is made only once three fields are held. "A", "T", "5", "B", each with its TAB, give
    // one row; B stays behind in triple and is dropped without making the result false.
    if (held < triple.size()) continue;
    held = 0;
    QString lyric = RichText(triple[0].toString());
    if (margins == OldMargins::Convert) lyric = GlobalMethods::ConvertOldLyricMargins(lyric);
    if (!take(LyricRow{lyric, triple[1].toString(), triple[2].toString(), QString()})) return false;
  }
  return true;
}

// Seconds and colour may be empty, but the time code is tested even then. Rows of an older file
// have an empty colour and so pass that part.
bool RowIsOfItsKind(const LyricRow& row) {
  return platform::IsTimeCodeText(row.TimeCode) && (row.Seconds.isEmpty() || platform::IsDecimalNumber(row.Seconds)) &&
         (row.Color.isEmpty() || platform::IsWholeNumber(row.Color));
}

}  // namespace

std::optional<std::vector<LyricRow>> ParseVersion4(const QString& text) {
  std::vector<LyricRow> rows;
  // The callback accepts every row, so only the header test can give nothing here. ReadRows is the
  // stricter way in, which also checks the fields.
  if (!EachVersion4Row(text, [&](LyricRow&& row) {
        rows.push_back(std::move(row));
        return true;
      }))
    return std::nullopt;
  return rows;
}

bool EndsInsideARecord(const QString& text) {
  const QString terminator = RecordTerminator();
  const qsizetype last = text.lastIndexOf(terminator);
  // Without a terminator the text is the header alone: no row is lost.
  if (last < 0) return false;
  // Blanks after the last terminator do not count: "<rs>" and a line end is whole, "<rs>wor" is
  // cut short.
  return !QStringView(text).mid(last + terminator.size()).trimmed().isEmpty();
}

std::vector<LyricRow> ParseOlder(const QString& text, OldMargins margins) {
  std::vector<LyricRow> rows;
  EachOlderRow(text, margins, [&](LyricRow&& row) {
    rows.push_back(std::move(row));
    return true;
  });
  return rows;
}

// Rows are handed on while the text is still being read, so `take` may have had several before a
// bad one makes the result false. A caller must then discard them, as ReadRows does with its
// vector.
bool ReadRowsInto(const QString& text, Kind kind, OldMargins margins, const std::function<void(LyricRow&&)>& take) {
  if (!platform::HoldsOnlyText(text)) return false;
  bool any = false;
  const auto checked = [&](LyricRow&& row) {
    if (!RowIsOfItsKind(row)) return false;
    any = true;
    take(std::move(row));
    return true;
  };
  if (kind == Kind::Version4) return EachVersion4Row(text, checked);
  if (!EachOlderRow(text, margins, checked)) return false;
  // An older file has no header to know it by, so text that yields no row is refused unless it is
  // blank: "hello" is one field, makes no row and fails. A version-4 text needs no such test,
  // since its header vouches for it.
  return any || text.trimmed().isEmpty();
}

std::optional<std::vector<LyricRow>> ReadRows(const QString& text, Kind kind, OldMargins margins) {
  std::vector<LyricRow> rows;
  if (!ReadRowsInto(text, kind, margins, [&](LyricRow&& row) { rows.push_back(std::move(row)); })) return std::nullopt;
  return rows;
}

// --- writing

std::optional<QString> Version4Text(const std::vector<LyricRow>& rows) {
  if (!RefusedRow(rows, Kind::Version4).isEmpty()) return std::nullopt;
  const QString separator = FieldSeparator();
  const QString terminator = RecordTerminator();
  QString text = Version4Header();
  for (const LyricRow& row : rows) {
    text += WritableLyricText(row.Text, Kind::Version4);
    text += separator;
    text += row.TimeCode;
    text += separator;
    text += row.Seconds;
    text += separator;
    // Rows read from an older file arrive with an empty colour, which is written as "0".
    text += row.Color.isEmpty() ? QStringLiteral("0") : row.Color;
    text += terminator;
  }
  return text;
}

std::optional<QString> OlderText(const std::vector<LyricRow>& rows) {
  if (!RefusedRow(rows, Kind::Older).isEmpty()) return std::nullopt;
  QString text;
  for (const LyricRow& row : rows) {
    text += WritableLyricText(row.Text, Kind::Older);
    text += kTab;
    text += row.TimeCode;
    text += kTab;
    text += row.Seconds;
    // The last field gets its TAB too, since nothing else parts one row from the next. No rows
    // give an empty text, which ReadRows takes back as an empty list.
    text += kTab;
  }
  return text;
}

bool Write(const platform::FolderItem& file, Kind kind, const std::vector<LyricRow>& rows) {
  // Clears the error first, so that one found after a failure belongs to this write.
  platform::ClearLastFileError();
  const QString refused = RefusedRow(rows, kind);
  if (!refused.isEmpty()) {
    platform::SetLastFileError(refused);
    return false;
  }
  // The text is complete before Create touches the file. It has a value here, because both
  // builders refuse only on the test just passed.
  const std::optional<QString> text = kind == Kind::Version4 ? Version4Text(rows) : OlderText(rows);
  std::unique_ptr<platform::TextOutputStream> out = platform::TextOutputStream::Create(file);
  if (!out) return false;
  out->Write(*text);
  return out->Close();
}

platform::SaveOutcome Save(const platform::FolderItem& file, Kind kind, const std::vector<LyricRow>& rows) {
  // Tested ahead of Write, which repeats the test, so that the outcome is Refused with its reason
  // and not just a failed write.
  const QString refused = RefusedRow(rows, kind);
  if (!refused.isEmpty()) return platform::SaveOutcome::Refused(refused);
  return platform::SaveOutcome::Of(Write(file, kind, rows));
}

// --- the folder and the names

platform::FolderItem LyricsFolder() {
  return PrefsStore::GetPrefFolderItem(QStringLiteral("LyricsFolder"), platform::FolderItem::DefaultFolder());
}

QString LyricsFolderSetting() {
  return PrefsStore::GetPrefString(QStringLiteral("LyricsFolder"), platform::ColonPath(platform::FolderItem::DefaultFolder()));
}

platform::FolderItem LyricsFolderOf(const QString& setting) {
  // As GetPrefFolderItem resolves it.
  return platform::ExistingFromColonPath(setting, platform::FolderItem::DefaultFolder());
}

bool IsLyricFileOf(const platform::FolderItem& item, const QString& title, Kind kind) {
  if (item.IsNull() || item.IsFolder()) return false;
  if (FileTypes::TypeNameOf(item).compare(TypeName(kind), Qt::CaseInsensitive) != 0) return false;
  const QString name = item.Name();
  // Cutting by the length of the item's own extension leaves inner dots in place, so a title may
  // hold dots itself.
  const QStringView stripped = QStringView(name).left(name.size() - item.Extension().size());
  return stripped.compare(title, Qt::CaseInsensitive) == 0;
}

std::vector<platform::FolderItem> MatchingFiles(const QString& title, Kind kind) {
  return MatchingFiles(title, kind, LyricsFolder());
}

std::vector<platform::FolderItem> MatchingFiles(const QString& title, Kind kind, const platform::FolderItem& folder) {
  std::vector<platform::FolderItem> found;
  for (const platform::FolderItem& item : folder.Children())
    if (IsLyricFileOf(item, title, kind)) found.push_back(item);
  return found;
}

// Stops at the first match in the folder's order, the same item that would head MatchingFiles; a
// null item means none.
platform::FolderItem FindLyricFile(const QString& title, Kind kind) {
  for (const platform::FolderItem& item : LyricsFolder().Children())
    if (IsLyricFileOf(item, title, kind)) return item;
  return platform::FolderItem();
}

// Builds the name without looking for a file. FindLyricFile ignores case, so for the title "Song"
// it may give "song.ly4" while the name made here is "Song.ly4".
platform::FolderItem FileForTitle(const QString& title, Kind kind) {
  // Child refuses any name that is not one path component inside the folder.
  return LyricsFolder().Child(title + Extension(kind));
}

platform::SaveOutcome SaveForTitle(const QString& title, Kind kind, const std::vector<LyricRow>& rows) {
  const platform::FolderItem file = FileForTitle(title, kind);
  // Caught here so that Save is not given a null item and the user can be told that the title is
  // the cause.
  if (file.IsNull()) {
    return platform::SaveOutcome::Refused(
        QStringLiteral("The song title \"%1\" cannot be used as a file name: a file name cannot hold a \"/\" "
                       "or a NUL character.")
            .arg(title));
  }
  return Save(file, kind, rows);
}

}  // namespace LyricFile
