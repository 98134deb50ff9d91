/*
 * Turns typed time codes into seconds and picks out the keys a cell keeps while being edited.
 */
#include "timeline/TimeCodeEdit.h"

namespace timeline {

std::optional<double> CheckTimeCode(const QString& text) {
  for (int i = 0; i < text.size(); ++i) {
    const int position = i + 1;
    const QChar c = text.at(i);
    if (position > 12) return std::nullopt;
    if (position == 3 || position == 6 || position == 9) {
      if (c != QLatin1Char(':')) return std::nullopt;
      continue;
    }
    // Only ASCII digits pass; other Unicode digits are refused.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    if ((position == 4 || position == 7) && c > QLatin1Char('5')) return std::nullopt;
  }
  // A short or empty text gets through the loop, so the length is checked here.
  if (text.size() != 12) return std::nullopt;
  const auto number = [&](int from, int count) { return text.mid(from, count).toInt(); };
  const int hours = number(0, 2);
  const int minutes = number(3, 2);
  const int seconds = number(6, 2);
  const int milliseconds = number(9, 3);
  // "01:02:03:450" gives 3723 + 0.45 = 3723.45; dividing by 1000.0 keeps the fraction.
  return (hours * 3600 + minutes * 60 + seconds) + milliseconds / 1000.0;
}

bool KeyStaysInCell(QChar key) {
  const char16_t code = key.unicode();
  if (code >= u'0' && code <= u'9') return true;
  // Only the character code is compared; modifier keys are not looked at.
  switch (code) {
    case u':':
    case 8:
    case 9:
    case 13:
    case 28:
    case 29:
    case 30:
    case 31:
      return true;
    default:
      return false;
  }
}

}  // namespace timeline
