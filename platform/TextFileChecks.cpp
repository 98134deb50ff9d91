#include "platform/TextFileChecks.h"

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

}  // namespace platform
