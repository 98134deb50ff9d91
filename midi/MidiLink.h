#pragma once
// The MIDI output layer: the program's MIDI client, its output port and the
// list of MIDI destinations.
#include <QtGlobal>

namespace MidiLink {

// Creates the MIDI client and its output port and lists the destinations.
void MidiLinkInitialize();

// Opens the system's MIDI set-up program; the argument is not read. Returns 0.
qint32 MidiLinkControlPanel(qint32 unused);

}  // namespace MidiLink
