#pragma once
// Importing one channel of a Standard MIDI File as light events: the
// channel's notes, polyphonic aftertouch, control changes and program
// changes become values of the light channels whose device sends that kind
// of MIDI message (the device's letter) and, except for program changes,
// whose address is the message's first data byte. A value goes into an
// event less than 0.1 s away that still leaves the channel unchanged, else
// into a new event at the message's time; a merge adds "+" and the
// channel's address to the event's name ("NoteOn60+62": a comma or a tab
// would split the event's fields in the show's files). Plain data in, plain
// rows out; the editor shows the dialogs and puts the rows on its time line.
#include <QChar>
#include <QString>
#include <array>
#include <vector>

#include "lighting/LightEventRow.h"

namespace MIDIPlayer {
struct ParsedSong;
}

namespace MIDILightTrackImport {

// One light channel of the editor: its address (the address button's
// number) and the letter that ends its device's values ("N", "A", "C", "P"
// for a MIDI device; anything else, or none, never matches).
struct LightChannel {
  qint32 address = 0;
  QChar letter;
};
using LightChannels = std::array<LightChannel, LightEventRow::Channels>;

// An event of the light show and its time in seconds.
struct TimedEvent {
  double seconds = 0;
  LightEventRow row;
};

// What the import makes of the show's events.
struct Result {
  // The events that were there, in their order, some with values merged in
  // (fields 0 and 2-33 only).
  std::vector<TimedEvent> existing;
  std::vector<bool> changed;  // per existing event
  // The new events in the order they were made; their fade times are 0 and
  // their marker colour `markerColor`.
  std::vector<TimedEvent> added;
};

// The merge window: an event and a message merge when they lie strictly
// less than this far apart.
constexpr double MergeWindow = 0.1;

// Imports the messages of MIDI channel `channel` (1-16) of `song` into
// `events`. Nothing for a channel outside 1-16.
Result Import(const MIDIPlayer::ParsedSong& song, int channel, const LightChannels& lights,
              std::vector<TimedEvent> events, int markerColor);

}  // namespace MIDILightTrackImport
