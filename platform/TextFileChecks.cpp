#include "platform/TextFileChecks.h"

#include <QStringList>
#include <cmath>

namespace platform {

bool HoldsOnlyText(QStringView text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\t' || u == u'\r' || u == u'\n') continue;
    if (u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool IsDecimalNumber(QStringView text) {
  bool ok = false;
  const double value = text.toDouble(&ok);
  return ok && std::isfinite(value);
}

bool IsWholeNumber(QStringView text) {
  bool ok = false;
  (void)text.trimmed().toLongLong(&ok, 10);
  return ok;
}

bool IsTimeCodeText(QStringView text) {
  if (text.isEmpty()) return true;
  if (!text.contains(QLatin1Char(':'))) return false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u < u'0' || u > u'9') && u != u':' && u != u'.') return false;
  }
  return true;
}

QString LinesLeftOutText(const std::vector<int>& lines) {
  if (lines.empty()) return {};
  if (lines.size() == 1) return QStringLiteral("Line %1 was left out.").arg(lines.front());
  constexpr size_t kNamed = 6;
  const size_t named = lines.size() > kNamed ? kNamed : lines.size() - 1;
  QStringList numbers;
  for (size_t i = 0; i < named; ++i) numbers << QString::number(lines[i]);
  const QString last = lines.size() > kNamed ? QStringLiteral("%1 more").arg(lines.size() - kNamed)
                                             : QString::number(lines.back());
  return QStringLiteral("Lines %1 and %2 were left out.").arg(numbers.join(QStringLiteral(", ")), last);
}

}  // namespace platform
