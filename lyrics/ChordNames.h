#pragma once
// The chord-name tables used to name chords in MIDI lyrics.
namespace MIDIPlayer {

// Fills the chord-name tables (lyrics).
void CreateAllChordDictionaries();

}  // namespace MIDIPlayer
