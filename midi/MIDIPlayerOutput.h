#pragma once
// Messages the MIDI song player sends to its destination outside a song:
// silencing and resetting the MIDI devices.
namespace MIDIPlayer {

// Note-off for every note on every channel to the MIDI song destination.
void SendAllMIDINotesOff();
// Reset-all-controllers on channels 1 to 16 to the MIDI song destination.
void SendMIDIChannelResets();
// Silences and resets the destination and starts the MIDI output layer again.
void ResetMIDISystem();

}  // namespace MIDIPlayer
