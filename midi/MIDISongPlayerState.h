#pragma once
// What the MIDI song player tells the rest of the program while it plays.
#include <atomic>

namespace MIDIPlayer {

// True while a MIDI song is played to an external MIDI destination; the
// player then keeps the main movie player's position in step with the song.
extern std::atomic<bool>& MIDIIsPlaying;
// A stop request of the transport: it ends a pass of a song that stops or
// continues at its end (loop endings ignore it).
extern std::atomic<bool>& StopPlaying;
// The earliest start of the next chained song, microseconds on the MIDI
// host clock: the first beat after the last event sent (0 until a chain).
extern std::atomic<double>& EarliestStartTime;
// The song player's destination has been found (cleared again when the
// preferences window closes, as the choice may have changed).
extern std::atomic<bool>& MIDIIsInitialized;
// The song position (seconds) at which external playback started.
extern std::atomic<double>& MoviePlayerStartTime;

}  // namespace MIDIPlayer
