#pragma once
// What the MIDI event file tests and the event editor's window tests share:
// the fixture events and the sub-events and lines they are made of.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "midievents/MIDIEventFile.h"
#include "midievents/MIDISequenceRow.h"
#include "tests/support/TestSupport.h"

namespace eventfixture {

inline QString Fixture(const QString& name) {
  return testsupport::TestFixture(QStringLiteral("midievents/events/") + name);
}

// A panel row as shown, with the enabling the reader gives its type.
inline PanelSubEvent Shown(const char* type, const char* destination, const char* channel, const char* p1,
                           const char* p2, bool destinationOn, bool channelOn, bool p1On, bool p2On, bool testOn) {
  return PanelSubEvent{type, destination, channel, p1, p2, destinationOn, channelOn, p1On, p2On, testOn};
}

inline MIDISubEvent Stored(const char* type, const char* destination, const char* channel, const char* p1,
                           const char* p2) {
  return MIDISubEvent{type, destination, channel, p1, p2};
}

inline QByteArray Lines(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& l : lines) bytes += l.toUtf8() + '\r';
  return bytes;
}

inline QStringList UntouchedLines() {
  QStringList lines;
  for (int i = 0; i < 6; ++i) lines << "0" << "None Selected" << "0" << "0" << "0";
  return lines;
}

}  // namespace eventfixture
