#pragma once
// The dictionary of MIDI destinations by display name.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace GlobalMethods {

// Display name -> destination index of the MIDI output layer; for two equal
// names the later index is kept.
extern QHash<QString, qint32>& DestinationDictionary;
extern qint32& NumberOfMIDIDestinations;
// The display names, 1-based (entry 0 is empty).
extern QStringList& MIDIDestinationNames;

// Rebuilds the three from the MIDI output layer's current list.
void SetupMIDIDestinations();

}  // namespace GlobalMethods
