// Test programs that link the MIDI module play MIDI songs the way the program
// does: through its own MIDI file reader, installed before any test runs.
#include "midi/MidiSongReader.h"

namespace {
const bool installed = (MIDIPlayer::InstallMidiSongReader(), true);
}  // namespace
