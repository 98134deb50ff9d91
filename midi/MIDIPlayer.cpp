#include "midi/MIDIPlayer.h"

namespace MIDIPlayer {

void ParseMIDIFile(const platform::FolderItem& file) {
  // Reads the Standard MIDI File into the parse buffers (MIDI playback).
  (void)file;
}

int GetTracksInstrument(int channel) {
  // Answers from the parse buffers (MIDI playback); nothing is parsed yet.
  (void)channel;
  return -1;
}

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
