#pragma once
// The media engine opens MIDI songs with the program's one Standard MIDI File
// reader; the engine sits below the MIDI module, so the reader is handed down
// at start-up.
namespace MIDIPlayer {

// Makes the media engine read MIDI songs with ReadStandardMIDIFile. Call once
// at start-up, before any song is opened; calling again does no harm.
void InstallMidiSongReader();

}  // namespace MIDIPlayer
