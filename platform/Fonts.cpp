/*
 * Gives the listed family names a substitute, the system's sans or fixed font, when no such family
 * is installed; fonts later made by FontFor then resolve through it.
 */
#include "platform/Fonts.h"

#include <QFontDatabase>

namespace platform {

void InstallFontSubstitutions() {
  const QString sans = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  const QString mono = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  const std::pair<const char*, bool> names[] = {
      {"Geneva", false}, {"Lucida Grande", false}, {"Helvetica", false}, {"Monaco", true}};
  for (const auto& [name, fixed] : names) {
    const QString family = QString::fromLatin1(name);
    // An installed family needs no substitute.
    if (QFontDatabase::hasFamily(family)) continue;
    QFont::insertSubstitution(family, fixed ? mono : sans);
  }
}

QFont FontFor(const QString& family, int pointSize) {
  QFont font(family);
  // Zero or a negative size keeps QFont's default size.
  if (pointSize > 0) font.setPointSize(pointSize);
  return font;
}

}  // namespace platform
