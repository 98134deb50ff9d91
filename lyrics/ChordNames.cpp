#include "lyrics/ChordNames.h"

namespace MIDIPlayer {

void CreateAllChordDictionaries() {
  // Builds the chord names by root and interval set (lyrics).
}

}  // namespace MIDIPlayer
