#pragma once
// Font names the program stores that Linux may not have ("Geneva", "Lucida
// Grande", "Monaco") resolve to the default sans or monospace font; the
// stored preference keeps the name it had.
#include <QFont>
#include <QString>

namespace platform {

// Registers the substitutions once; call after the application object exists.
void InstallFontSubstitutions();

// A font of that family and point size, through the substitutions.
QFont FontFor(const QString& family, int pointSize);

}  // namespace platform
