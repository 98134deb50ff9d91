#pragma once
// What the MIDI song player tells the rest of the program while it plays.
#include <atomic>

namespace MIDIPlayer {

// True while a MIDI song is played to an external MIDI destination; the
// player then keeps the main movie player's position in step with the song.
extern std::atomic<bool>& MIDIIsPlaying;

}  // namespace MIDIPlayer
