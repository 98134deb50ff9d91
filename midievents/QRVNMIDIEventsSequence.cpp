#include "midievents/QRVNMIDIEventsSequence.h"

#include <algorithm>
#include <limits>

#include "midievents/MIDISequenceRow.h"
#include "midi/MIDIDestinations.h"
#include "midi/MidiLink.h"
#include "platform/NumberText.h"

void SendMIDICueRow(const QStringList& cells) {
  const auto cell = [&](int i) { return i < cells.size() ? cells[i] : QString(); };
  for (int k = 1; k <= MIDIEventPanel::SubEventCount; ++k) {
    const int first = MIDISequenceRow::SubEventField(k);
    const auto destination = GlobalMethods::DestinationDictionary.constFind(cell(first + 1));
    if (destination == GlobalMethods::DestinationDictionary.constEnd()) continue;
    const qint32 index = destination.value();
    // Formed wide: the largest number a cell can read must not wrap into a
    // valid channel.
    const qint32 channel = static_cast<qint32>(
        std::min<qint64>(qint64(platform::ValInt(cell(first + 2))) + 1, std::numeric_limits<qint32>::max()));
    const qint32 parameter1 = platform::ValInt(cell(first + 3));
    const qint32 parameter2 = platform::ValInt(cell(first + 4));
    // Compared as a number, so "1.5" is no type at all.
    const double type = platform::Val(cell(first));
    if (type != 1 && type != 2 && type != 3 && type != 4) continue;
    if (!MidiLink::MidiLinkClientIsInitialized) MidiLink::MidiLinkOpenMidiDestination(index);
    switch (static_cast<MIDISubEventType>(static_cast<int>(type))) {
      case MIDISubEventType::ProgramChange:
        MidiLink::MidiLinkSendPgm(index, channel, parameter1);
        break;
      case MIDISubEventType::ControlChange:
        MidiLink::MidiLinkSendCtlMsg(index, channel, parameter1, parameter2);
        break;
      case MIDISubEventType::NoteOn:
        MidiLink::MidiLinkNoteOn(index, parameter1, channel, parameter2);
        break;
      case MIDISubEventType::NoteOff:
        MidiLink::MidiLinkNoteOff(index, parameter1, channel);
        break;
      case MIDISubEventType::None:
        break;
    }
  }
}

QRVNMIDIEventsSequence::QRVNMIDIEventsSequence(QWidget* parent)
    : platform::CueList(parent, Columns,
                        [](const platform::ListBox& list, int row) { SendMIDICueRow(list.RowCells(row)); }) {}
