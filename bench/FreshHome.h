#pragma once
// A benchmark's program finds a home of its own, as on a new machine: its
// settings below it (whatever the machine's XDG_CONFIG_HOME says) and the
// Documents folder it keeps its files in.
#include <QDir>
#include <QString>
#include <QtGlobal>

namespace benchhome {

inline void Use(const QString& home) {
  qputenv("HOME", home.toUtf8());
  qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
  QDir(home).mkpath(QStringLiteral("Documents"));
  QDir(home).mkpath(QStringLiteral(".config"));
}

}  // namespace benchhome
