#include "lyrics/LrcImport.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

#include "app/util/TextRoutines.h"
#include "lyrics/LyricRichText.h"
#include "platform/NumberText.h"
#include "platform/TextStreams.h"

namespace GlobalMethods {

double ConvertLRCTime(const QString& tag) {
  const QStringList fields = tag.split(QLatin1Char(':'));
  const qint64 minutes = platform::ValInt(fields.value(0));
  const double seconds = platform::Val(fields.value(1));
  return static_cast<double>(minutes * 60) + seconds;
}

QString RemoveSyllableTimes(const QString& text) {
  static const QRegularExpression stamp(QStringLiteral("<[0-9]{2}:[0-9]{2}\\.[0-9]{2}>"));
  QString out = text;
  out.remove(stamp);
  return out;
}

}  // namespace GlobalMethods

namespace LrcImport {

namespace {

QString Cleaned(const QString& text);

// The lyric document of one imported line: its cleaned words alone. Nothing
// goes in front of them: empty paragraphs before the words would push a line
// out of the lyric window at full-screen size.
QString ImportedLyric(const QString& words) { return GlobalMethods::MakeRichText(Cleaned(words)); }

// What a lyric text keeps: no backslashes, no DEL or C1 control characters
// (a Latin-1 reading gives those for a Windows file's punctuation), except
// U+0092, the Windows apostrophe, which the rich text makes "'".
QString Cleaned(const QString& text) {
  QString out;
  const QString stripped = GlobalMethods::RemoveSyllableTimes(text);
  out.reserve(stripped.size());
  for (const QChar c : stripped) {
    const char16_t u = c.unicode();
    if (u == u'\\') continue;
    if (u >= 127 && u <= 159 && u != 0x0092) continue;
    out += c;
  }
  return out;
}

// A tag whose minutes field begins with a letter names information about the
// song ("ar", "ti", "offset", "length"), not a time.
bool IsInformationTag(const QString& tag) { return !tag.isEmpty() && tag.at(0).isLetter(); }

}  // namespace

QString DecodeLrc(const QByteArray& bytes) {
  QByteArray body = bytes;
  if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  const QString text = utf8.decode(body);
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(body);
}

std::vector<LyricRow> RowsFromLrc(const QString& text) {
  struct Timed {
    double time;
    QString lyric;
  };
  std::vector<Timed> timed;
  for (const QString& line : platform::SplitLines(text)) {
    qsizetype close = line.indexOf(QLatin1Char(']'));
    const QString tag = (close < 0 ? line : line.left(close)).mid(1);
    if (tag.section(QLatin1Char(':'), 0, 0).isEmpty()) continue;
    if (IsInformationTag(tag)) continue;

    std::vector<double> times{GlobalMethods::ConvertLRCTime(tag)};
    QString rest = close < 0 ? QString() : line.mid(close + 1);
    // Further time tags directly behind the first: the same words again later.
    while (rest.startsWith(QLatin1Char('['))) {
      const qsizetype end = rest.indexOf(QLatin1Char(']'));
      const QString next = end < 0 ? QString() : rest.mid(1, end - 1);
      if (next.isEmpty() || !next.at(0).isDigit()) break;
      times.push_back(GlobalMethods::ConvertLRCTime(next));
      rest = rest.mid(end + 1);
    }
    const QString lyric = ImportedLyric(rest);
    for (const double time : times) timed.push_back(Timed{time, lyric});
  }
  // The show steps through the rows in list order, so they must run in time
  // order, as the repeated times of one line would not.
  std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) { return a.time < b.time; });

  std::vector<LyricRow> rows;
  rows.reserve(timed.size());
  for (const Timed& t : timed)
    rows.push_back(LyricRow{t.lyric, GlobalMethods::TimeCode(t.time), platform::Str(t.time), QStringLiteral("0")});
  return rows;
}

std::optional<platform::SaveOutcome> ImportLrcFile(const platform::FolderItem& lrc, const QString& title) {
  if (lrc.IsNull() || lrc.IsFolder()) return std::nullopt;
  QFile in(lrc.Path());
  if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = in.readAll();
  if (in.error() != QFileDevice::NoError) return std::nullopt;
  return LyricFile::SaveForTitle(title, LyricFile::Kind::Version4, RowsFromLrc(DecodeLrc(bytes)));
}

}  // namespace LrcImport
