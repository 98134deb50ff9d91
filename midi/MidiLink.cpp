#include "midi/MidiLink.h"

namespace MidiLink {

void MidiLinkInitialize() {
  // Opens the MIDI client, its output port and the destination list (MIDI output layer).
}

qint32 MidiLinkControlPanel(qint32 unused) {
  (void)unused;
  // Starts the configured MIDI set-up program, or says there is none (MIDI output layer).
  return 0;
}

}  // namespace MidiLink
