#include "midi/MidiLink.h"

namespace MidiLink {

void MidiLinkInitialize() {
  // Opens the MIDI client, its output port and the destination list (MIDI output layer).
}

}  // namespace MidiLink
