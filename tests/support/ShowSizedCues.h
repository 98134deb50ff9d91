#pragma once
// Cue files of a show's size, for the tests and benchmarks of the show: a
// row every half second, in the files' own forms.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

namespace showcues {

// "hh:mm:ss" and the milliseconds after `beforeMilliseconds`.
inline QString Clock(int ms, QChar beforeMilliseconds) {
  return QStringLiteral("%1:%2:%3%4%5")
      .arg(ms / 3600000, 2, 10, QChar('0'))
      .arg(ms / 60000 % 60, 2, 10, QChar('0'))
      .arg(ms / 1000 % 60, 2, 10, QChar('0'))
      .arg(beforeMilliseconds)
      .arg(ms % 1000, 3, 10, QChar('0'));
}

inline QString HalfSeconds(int halves) { return QString::number(halves * 0.5, 'f', 3); }

// A light show of the current form with `rows` looks, the first at 0 s:
// channel 1 steps up from `level` (which tells one version of the file from
// another), every fade over 3.
inline QByteArray LightShow(int rows, int level = 0) {
  QByteArray bytes = "Version=6\r";
  for (int i = 0; i < rows; ++i) {
    QStringList fields{QStringLiteral("Look %1").arg(i), Clock(i * 500, '.')};
    for (int c = 1; c <= 32; ++c) fields << QString::number(c == 1 ? (i + level) % 256 : 999);
    fields << HalfSeconds(i);
    for (int c = 1; c <= 32; ++c) fields << QStringLiteral("3");
    fields << QStringLiteral("3") << QStringLiteral("0");
    bytes += fields.join('\t').toUtf8() + '\r';
  }
  return bytes;
}

// A hotkey sequence with `rows` keys, one every half second.
inline QByteArray Hotkeys(int rows) {
  QByteArray bytes;
  for (int i = 0; i < rows; ++i)
    bytes += QStringList{QStringLiteral("Key %1").arg(i), Clock(i * 500, ':'), HalfSeconds(i), QStringLiteral("Slides"),
                         QStringLiteral("<right>"), QStringLiteral("No"), QStringLiteral("Show Window"),
                         QStringLiteral("0")}
                 .join('\t')
                 .toUtf8() +
             '\r';
  return bytes;
}

}  // namespace showcues
