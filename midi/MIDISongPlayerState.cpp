/*
 * Keeps the song player's shared flags and times in one static object, which other files reach
 * through references and a module reset puts back to its starting values.
 */
#include "midi/MIDISongPlayerState.h"

#include "platform/ModuleState.h"

namespace MIDIPlayer {

namespace {

struct State {
  std::atomic<bool> MIDIIsPlaying{false};
  std::atomic<bool> StopPlaying{false};
  std::atomic<double> EarliestStartTime{0};
  std::atomic<double> MoviePlayerStartTime{0};
  std::atomic<bool> MIDIIsInitialized{false};

  // Each store is atomic, but the five together are not: a concurrent reader can see a mix of old
  // and reset values.
  void Reset() {
    MIDIIsInitialized = false;
    MIDIIsPlaying = false;
    StopPlaying = false;
    EarliestStartTime = 0;
    MoviePlayerStartTime = 0;
  }
};

// Constant-initialised, so dynamic initialisers in other files can already use the references
// below.
constinit State state;
platform::ModuleReset reset("MIDISongPlayerState", [] { state.Reset(); });

}  // namespace

std::atomic<bool>& MIDIIsPlaying = state.MIDIIsPlaying;
std::atomic<bool>& StopPlaying = state.StopPlaying;
std::atomic<double>& EarliestStartTime = state.EarliestStartTime;
std::atomic<double>& MoviePlayerStartTime = state.MoviePlayerStartTime;
std::atomic<bool>& MIDIIsInitialized = state.MIDIIsInitialized;

}  // namespace MIDIPlayer
