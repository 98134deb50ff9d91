#include "midi/MIDIPlayerOutput.h"

namespace MIDIPlayer {

void SendAllMIDINotesOff() {
  // Sends note-off for notes 0-127 on channels 1-16 (MIDI playback).
}

void SendMIDIChannelResets() {
  // Sends control change 121 on channels 1-16 (MIDI playback).
}

void ResetMIDISystem() {
  // Resets the destination and re-initialises the MIDI output layer (MIDI playback).
}

}  // namespace MIDIPlayer
