#include "midi/RemoveInstrument.h"

RemoveInstrument::RemoveInstrument(QWidget* parent) : QDialog(parent) {
  // The track list and the writing of the reduced MIDI file come with the MIDI tools.
}
