/*
 * Turns a row's text cells into numbers and sends them as MIDI messages. Parsing is kept apart
 * from sending, so a parsed cue can be held and fired without reading text again; SendMIDICueRow
 * does both at once. Destinations stay names until the send, when each is looked up in the shared
 * dictionary as it stands at that moment.
 */
#include "midievents/MIDICue.h"

#include <algorithm>
#include <limits>

#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "midievents/MIDISequenceRow.h"
#include "platform/NumberText.h"

MIDICue MIDICueOf(const QStringList& cells) {
  const auto cell = [&](int i) { return i < cells.size() ? cells[i] : QString(); };
  MIDICue row;
  for (int k = 1; k <= MIDIEventPanel::SubEventCount; ++k) {
    const int first = MIDISequenceRow::SubEventField(k);
    MIDICue::SubEvent& sub = row.subEvents[static_cast<size_t>(k - 1)];
    // Compared as a number, so "1.5" is no type at all.
    sub.type = platform::Val(cell(first));
    sub.destination = cell(first + 1);
    // Formed wide: the largest number a cell can read must not wrap into a
    // valid channel.
    sub.channel = static_cast<qint32>(
        std::min<qint64>(qint64(platform::ValInt(cell(first + 2))) + 1, std::numeric_limits<qint32>::max()));
    sub.parameter1 = platform::ValInt(cell(first + 3));
    sub.parameter2 = platform::ValInt(cell(first + 4));
  }
  return row;
}

void SendMIDICueRow(const QStringList& cells) { SendMIDICue(MIDICueOf(cells)); }

void SendMIDICue(const MIDICue& row) {
  for (const MIDICue::SubEvent& sub : row.subEvents) {
    const auto destination = GlobalMethods::DestinationDictionary.constFind(sub.destination);
    // An unknown name skips just this sub-event; the later ones are still tried.
    if (destination == GlobalMethods::DestinationDictionary.constEnd()) continue;
    const qint32 index = destination.value();
    const double type = sub.type;
    // Must come before the cast below, which would cut 1.5 to 1 and send it as a message of that
    // type.
    if (type != 1 && type != 2 && type != 3 && type != 4) continue;
    if (!MidiLink::MidiLinkClientIsInitialized) MidiLink::MidiLinkOpenMidiDestination(index);
    switch (static_cast<MIDISubEventType>(static_cast<int>(type))) {
      case MIDISubEventType::ProgramChange:
        MidiLink::MidiLinkSendPgm(index, sub.channel, sub.parameter1);
        break;
      case MIDISubEventType::ControlChange:
        MidiLink::MidiLinkSendCtlMsg(index, sub.channel, sub.parameter1, sub.parameter2);
        break;
      case MIDISubEventType::NoteOn:
        // The note calls take the note number before the channel, the reverse of the two calls
        // above.
        MidiLink::MidiLinkNoteOn(index, sub.parameter1, sub.channel, sub.parameter2);
        break;
      case MIDISubEventType::NoteOff:
        MidiLink::MidiLinkNoteOff(index, sub.parameter1, sub.channel);
        break;
      case MIDISubEventType::None:
        break;
    }
  }
}
