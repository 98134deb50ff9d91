#pragma once
// The MIDI song player: its parse buffers (a Standard MIDI File read into
// time-ordered events) and the messages it sends outside a song.
#include "platform/FolderItem.h"

namespace MIDIPlayer {

// Reads the file into the parse buffers; a file that is not a valid Standard
// MIDI File ends the reading without a message.
void ParseMIDIFile(const platform::FolderItem& file);
// For channel 1-16: 0 for channel 10 once it has any event, otherwise the
// program of the first program change on the channel; -1 when there is none.
int GetTracksInstrument(int channel);

// Note-off for every note on every channel to the MIDI song destination.
void SendAllMIDINotesOff();
// Reset-all-controllers on channels 1 to 16 to the MIDI song destination.
void SendMIDIChannelResets();
// Silences and resets the destination and starts the MIDI output layer again.
void ResetMIDISystem();

}  // namespace MIDIPlayer
