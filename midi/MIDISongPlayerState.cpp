#include "midi/MIDISongPlayerState.h"

namespace MIDIPlayer {

std::atomic<bool> MIDIIsPlaying{false};

}  // namespace MIDIPlayer
