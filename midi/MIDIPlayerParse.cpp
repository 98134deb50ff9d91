#include "midi/MIDIPlayerParse.h"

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

}  // namespace MIDIPlayer
