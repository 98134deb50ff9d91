#include "lyrics/LrcImport.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

#include "app/util/TextRoutines.h"
#include "lyrics/LyricRichText.h"
#include "platform/NumberText.h"
#include "platform/TextStreams.h"

namespace GlobalMethods {

namespace {

// A time tag's text: minutes, seconds and an optional fraction.
const QString kTimePattern = QStringLiteral("([0-9]+):([0-9]{1,2})(?:[.:]([0-9]{1,3}))?");

// Time codes have two places for the hours.
constexpr double kTimeLimit = 100.0 * 3600.0;

}  // namespace

bool IsTimeTagForm(const QString& tag) {
  static const QRegularExpression time(QRegularExpression::anchoredPattern(kTimePattern));
  return time.match(tag).hasMatch();
}

std::optional<double> ConvertLRCTime(const QString& tag) {
  static const QRegularExpression time(QRegularExpression::anchoredPattern(kTimePattern));
  const QRegularExpressionMatch m = time.match(tag);
  if (!m.hasMatch()) return std::nullopt;
  // Digits only, so the minutes read as a whole number (or infinity, for a
  // run of digits no double holds) and the seconds exactly as written.
  const double minutes = m.captured(1).toDouble();
  const QString fraction = m.captured(3);
  const double seconds = (fraction.isEmpty() ? m.captured(2) : m.captured(2) + QLatin1Char('.') + fraction).toDouble();
  const double total = minutes * 60.0 + seconds;
  if (!std::isfinite(total) || total >= kTimeLimit) return std::nullopt;
  return total;
}

QString RemoveSyllableTimes(const QString& text) {
  static const QRegularExpression stamp(QStringLiteral("<%1>|\\[%1\\]").arg(kTimePattern));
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
    // The time tags at the start of the line, blanks around them passed over.
    std::vector<double> times;
    qsizetype pos = 0;
    while (true) {
      while (pos < line.size() && (line.at(pos) == QLatin1Char(' ') || line.at(pos) == QLatin1Char('\t'))) ++pos;
      if (pos >= line.size() || line.at(pos) != QLatin1Char('[')) break;
      const qsizetype close = line.indexOf(QLatin1Char(']'), pos);
      if (close < 0) break;
      const QString tag = line.mid(pos + 1, close - pos - 1);
      const std::optional<double> time = GlobalMethods::ConvertLRCTime(tag);
      // A time tag whose time is refused (100 hours or more) is passed over:
      // the tags after it still time the line. Any other bracket ends them.
      if (!time && !GlobalMethods::IsTimeTagForm(tag)) break;
      if (time) times.push_back(*time);
      pos = close + 1;
    }
    // Information tags, plain text and tags that hold no usable time.
    if (times.empty()) continue;
    const QString rest = GlobalMethods::RemoveSyllableTimes(line.mid(pos)).trimmed();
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
