/*
 * Evaluate judges the typed fields; Generate reads the same fields without asking it, as whole
 * numbers where Evaluate keeps fractions.
 */
#include "lighting/RangeTool.h"

#include <cmath>

#include "platform/NumberText.h"

namespace RangeTool {

Status Evaluate(const QString& starting, const QString& ending, const QString& number, double lowest,
                double highest) {
  if (starting.isEmpty() || ending.isEmpty() || number.isEmpty()) return {AwaitingEntry, false};
  const double s = platform::Val(starting);
  const double e = platform::Val(ending);
  const double n = platform::Val(number);
  // Both ends count: 10 to 20 holds 20 - 10 + 1 = 11 values, so 12 are refused.
  if (n > e - s + 1) return {RangeTooSmall, false};
  if (e > highest) return {RangeTooBig, false};
  if (s < lowest) return {StartTooLow, false};
  return {Ready, true};
}

Generated Generate(const Request& request, int top) {
  Generated out;
  const qint64 s = platform::ValInt(request.starting);
  const qint64 e = platform::ValInt(request.ending);
  const qint64 m = static_cast<qint64>(platform::ValInt(request.number)) - 1;
  for (qint64 k = 0; k <= m; ++k) {
    // Dividing by m, one less than the number, hits both ends: 0 to 255 in 4 values gives 0, 85,
    // 170, 255. A single value is the start, without dividing by zero.
    const double exact = m == 0 ? static_cast<double>(s) : s + static_cast<double>(k) * static_cast<double>(e - s) / m;
    const double v = std::round(exact);
    if (v < 0 || v > top) continue;
    const qint64 value = static_cast<qint64>(v);
    out.values << QString::number(value);
    const qint64 shown = request.valuesAsLabel ? value : (request.labelZero ? k : k + 1);
    out.labels << request.prefix + QString::number(shown);
  }
  return out;
}

}  // namespace RangeTool
