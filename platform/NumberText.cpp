#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform {

QString Str(double value) {
  // Nothing useful reads back from "nan" or "inf"; -0 reads as 0.
  if (!std::isfinite(value) || value == 0.0) return QStringLiteral("0");
  // Fixed notation without a precision gives the shortest digits that read
  // back to the same double, never an exponent. 1e308 needs 309 digits and
  // the smallest subnormal 5e-324 some 330 characters.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (result.ec != std::errc()) return QStringLiteral("0");
  return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

QString Str(qint64 value) { return QString::number(value); }

double Val(const QString& text) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;

  // Gather the leading number as plain ASCII so that the parse does not
  // depend on the locale and cannot throw.
  std::string number;
  bool negative = false;
  if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  const auto isDigit = [&](qsizetype k) { return k < n && text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9'); };
  int mantissaDigits = 0;
  int integerDigits = 0;       // significant digits before the point
  int leadingFractionZeros = 0;  // zeros right after the point before the first other digit
  bool significantSeen = false;
  while (isDigit(i)) {
    if (text[i] != QLatin1Char('0')) significantSeen = true;
    if (significantSeen) ++integerDigits;
    number += static_cast<char>(text[i].unicode());
    ++mantissaDigits, ++i;
  }
  if (i < n && text[i] == QLatin1Char('.')) {
    number += '.';
    ++i;
    while (isDigit(i)) {
      if (text[i] != QLatin1Char('0')) significantSeen = true;
      if (!significantSeen) ++leadingFractionZeros;
      number += static_cast<char>(text[i].unicode());
      ++mantissaDigits, ++i;
    }
  }
  if (mantissaDigits == 0) return 0.0;
  long long exponent = 0;
  // An exponent counts only when digits follow the "e" (and its sign).
  if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    qsizetype k = i + 1;
    bool negativeExponent = false;
    if (k < n && (text[k] == QLatin1Char('+') || text[k] == QLatin1Char('-'))) {
      negativeExponent = text[k] == QLatin1Char('-');
      ++k;
    }
    if (isDigit(k)) {
      while (isDigit(k)) {
        // Saturates: beyond this any mantissa is out of range anyway.
        exponent = std::min(exponent * 10 + (text[k].unicode() - '0'), 1000000000LL);
        ++k;
      }
      if (negativeExponent) exponent = -exponent;
      number += 'e';
      number += std::to_string(exponent);
    }
  }
  if (!significantSeen) return negative ? -0.0 : 0.0;

  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large reads as infinity, too small as zero, like strtod.
    const long long magnitude = integerDigits > 0 ? integerDigits + exponent : exponent - leadingFractionZeros;
    value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (result.ec != std::errc()) {
    return 0.0;
  }
  return negative ? -value : value;
}

qint32 ValInt(const QString& text) { return ToInt32(Val(text)); }

qint32 ToInt32(double number) {
  const double value = std::trunc(number);
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<qint32>::min())) return std::numeric_limits<qint32>::min();
  if (value >= static_cast<double>(std::numeric_limits<qint32>::max())) return std::numeric_limits<qint32>::max();
  return static_cast<qint32>(value);
}

}  // namespace platform
