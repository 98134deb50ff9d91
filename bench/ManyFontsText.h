#pragma once
// A lyric text whose every word has a font of its own: `fonts` words in one
// paragraph, word f in font f of the table. What reading, writing and
// pasting RTF must handle in time that grows with the fonts, not their square.
#include <QString>

namespace benchrtf {

inline QString ManyFontsText(int fonts) {
  QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl");
  for (int f = 0; f < fonts; ++f) rtf += QStringLiteral("{\\f%1 Font%1;}").arg(f);
  rtf += QStringLiteral("}");
  for (int f = 0; f < fonts; ++f) rtf += QStringLiteral("\\f%1 x").arg(f);
  return rtf + QStringLiteral("\\par}");
}

}  // namespace benchrtf
