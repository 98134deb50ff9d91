#pragma once
// The MIDI cue list of a song: one row per timed MIDI event.
#include "platform/ListBox.h"

class QRVNMIDIEventsSequence : public platform::ListBox {
  Q_OBJECT
 public:
  explicit QRVNMIDIEventsSequence(QWidget* parent = nullptr, int columns = 2) : platform::ListBox(parent, columns) {}
};
