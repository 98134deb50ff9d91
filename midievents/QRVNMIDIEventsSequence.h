#pragma once
// The MIDI cue list of a song: a hidden list, one row per timed MIDI event,
// that the show's main loop steps through. Selecting a row sends its
// sub-events to their MIDI destinations.
//
// Columns: fields 0-32 of a MIDISequenceRow (0 event name, 1 time code,
// 2-31 the six sub-events in stored form, 32 time in seconds).
#include <QStringList>

#include "platform/CueList.h"

class QRVNMIDIEventsSequence : public platform::CueList {
  Q_OBJECT
 public:
  static constexpr int Columns = 33;

  explicit QRVNMIDIEventsSequence(QWidget* parent = nullptr);
};

// Sends the sub-events of one cue list row (cells 0-32) in order: each
// whose destination is a key of GlobalMethods::DestinationDictionary and
// whose type is 1-4 goes to the MIDI output layer, which opens a destination
// first while its client does not exist. The stored channel goes out plus 1.
// Values out of range are handed on as they are; the output layer sends
// nothing for a channel outside 1-16 or data outside 0-127.
void SendMIDICueRow(const QStringList& cells);
