#include "app/util/TextRoutines.h"

#include "platform/FolderItem.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace GlobalMethods {

namespace {

// Whole seconds are counted in signed 32-bit ranges; a time at or past 2^31 s
// is written as the last moment before it instead of overflowing.
constexpr double kTimeLimit = 2147483648.0;

double ClampedTime(double seconds) {
  if (!(seconds > 0.0)) return 0.0;  // negative, zero or NaN
  if (seconds >= kTimeLimit) return std::nextafter(kTimeLimit, 0.0);
  return seconds;
}

// One "0" in front of a text that is not exactly two characters long: two
// digit values stay, one digit values get their leading zero, and 100 or more
// get one extra "0" as well.
QString TwoCharacterField(qint64 value) {
  QString text = QString::number(value);
  if (text.size() != 2) text.prepend(QLatin1Char('0'));
  return text;
}

}  // namespace

QString TimeCode(double seconds) {
  const double t = ClampedTime(seconds);
  // Working on the whole seconds in integers gives exactly the truncated
  // hours, minutes and seconds; dividing the double could round a time just
  // below a full hour up to that hour.
  const qint64 whole = static_cast<qint64>(t);
  const qint64 hours = whole / 3600;
  const qint64 minutes = (whole - hours * 3600) / 60;
  const qint64 secs = whole - hours * 3600 - minutes * 60;
  // The fraction t - trunc(t) is exact in a double; std::round rounds an exact
  // half away from zero (0.0625 s -> 63 ms).
  double millis = std::round((t - std::trunc(t)) * 1000.0);
  if (millis > 999.0) millis = 999.0;  // never carried into the seconds

  QString millisText = QString::number(static_cast<int>(millis));
  if (millisText.size() != 3) millisText.prepend(QLatin1Char('0'));
  if (millisText.size() != 3) millisText.prepend(QLatin1Char('0'));

  return TwoCharacterField(hours) + QLatin1Char(':') + TwoCharacterField(minutes) + QLatin1Char(':') +
         TwoCharacterField(secs) + QLatin1Char(':') + millisText;
}

QString AbridgedTimeCode(double seconds) {
  const double t = ClampedTime(seconds);
  const qint64 minutes = static_cast<qint64>(t) / 60;
  const double rest = t - static_cast<double>(minutes) * 60.0;
  // Half away from zero, as in TimeCode; a rest of 59.5 and more stays 59.
  const qint64 secs = std::min<qint64>(std::llround(rest), 59);
  return QString::number(minutes) + QLatin1Char(':') + QStringLiteral("%1").arg(secs, 2, 10, QLatin1Char('0'));
}

QString StripAmpersand(const QString& text) {
  QString result = text;
  return result.replace(QStringLiteral("&"), QStringLiteral("&&"));
}

QString RestoreAmpersands(const QString& text) {
  QString result = text;
  return result.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QString SQLify(const QString& text) {
  if (!text.contains(QLatin1Char('\''))) return text;
  QString result = text;
  // Collapse what is already escaped first, so the text is escaped once.
  result.replace(QStringLiteral("''"), QStringLiteral("'"));
  result.replace(QStringLiteral("'"), QStringLiteral("''"));
  return result;
}

QString StripLeadingNumbers(const QString& text) {
  qsizetype start = 0;
  while (start < text.size() && text.at(start).unicode() < 65) ++start;
  return text.mid(start);
}

QString RemoveHighAsciiFromString(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (const QChar c : text) {
    if (c.unicode() < 127) result.append(c);
  }
  return result;
}

QString MakeThreeDigitNumber(qint32 n) {
  return (QStringLiteral("000") + QString::number(n)).right(3);
}

QString SetField(const QString& list, const QString& separator, qint32 index, const QString& value) {
  if (index < 1) return list;
  QStringList fields = separator.isEmpty() ? QStringList{list} : list.split(separator);
  if (fields.size() < index) return list;
  fields[index - 1] = value;
  return fields.join(separator);
}

qint32 ArrayMaxInt(const std::vector<qint32>& values) {
  if (values.empty()) return 0;
  return *std::max_element(values.begin(), values.end());
}

QString StripDirectoryFromFilename(const QString& path) {
  // The stored paths escape ":" and "%" inside names; the caller wants the
  // file's real name.
  return platform::ColonPathFieldToName(path.mid(path.lastIndexOf(QLatin1Char(':')) + 1));
}

}  // namespace GlobalMethods
