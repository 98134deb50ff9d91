#include "midi/MIDISongPlayerState.h"

#include "platform/ModuleState.h"

namespace MIDIPlayer {

namespace {

struct State {
  std::atomic<bool> MIDIIsPlaying{false};

  void Reset() { MIDIIsPlaying = false; }
};

constinit State state;
platform::ModuleReset reset("MIDISongPlayerState", [] { state.Reset(); });

}  // namespace

std::atomic<bool>& MIDIIsPlaying = state.MIDIIsPlaying;

}  // namespace MIDIPlayer
