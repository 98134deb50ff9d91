#pragma once
// What the MIDI sequence file tests and the sequence editor's window tests
// share: the fixture sequences and the rows of Show.mds.
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "tests/support/TestSupport.h"

namespace sequencefixture {

inline QString Fixture(const QString& name) {
  return testsupport::TestFixture(QStringLiteral("midievents/sequences/") + name);
}

inline QStringList Fields(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* t : texts) list << QString::fromUtf8(t);
  return list;
}

inline QStringList NoSubEvents(int count) {
  QStringList f;
  for (int i = 0; i < count; ++i) f << "0" << "None Selected" << "0" << "0" << "0";
  return f;
}

// Fields 0-33 of the rows of Show.mds.
inline const QStringList kIntro =
    Fields({"Intro", "00:00:05:250", "1", "Synth A", "0", "5", "0", "2", "Synth B", "15", "7", "100",
            "3", "Synth A", "9", "60", "127", "4", "Synth A", "9", "60", "64", "0", "Synth A",
            "0", "0", "0", "1", "None Selected", "0", "1", "0", "5.25", "3"});
inline const QStringList kChorus =
    Fields({"Chorus Été", "00:01:02:034", "2", "Synth B", "0", "64", "127"}) + NoSubEvents(5) +
    Fields({"62.034", "15"});
inline const QStringList kOutro =
    Fields({"Outro", "00:00:00:000", "3", "Gone Device", "0", "60", "100", "4", "Synth A", "0", "10", "0"}) +
    NoSubEvents(4) + Fields({"0", "0"});

// The row's fields with the marker id as the 35th.
inline QStringList WithMarker(QStringList fields, const QString& marker) {
  fields.resize(34);
  return fields << marker;
}

}  // namespace sequencefixture
