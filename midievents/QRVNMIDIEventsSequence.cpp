/*
 * Parses a row's cells into a MIDI cue and sends it, on a direct call or from the list's row
 * callback.
 */
#include "midievents/QRVNMIDIEventsSequence.h"

#include "midievents/MIDICue.h"

void SendMIDICueRow(const QStringList& cells) { SendMIDICue(MIDICueOf(cells)); }

QRVNMIDIEventsSequence::QRVNMIDIEventsSequence(QWidget* parent)
    : platform::CueList(parent, Columns,
                        [](const platform::ListBox& list, int row) { SendMIDICueRow(list.RowCells(row)); }) {}
