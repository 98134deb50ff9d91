#pragma once
// The MIDI output layer: the program's MIDI client, its output port and the
// list of MIDI destinations.
namespace MidiLink {

// Creates the MIDI client and its output port and lists the destinations.
void MidiLinkInitialize();

}  // namespace MidiLink
