#pragma once
// Selecting a row of the MIDI event sequence in its editor: which row counts,
// the colour it carries and the sending of its messages.
#include <QStringList>
#include <QtGlobal>
#include <functional>

#include "midievents/MIDISubEvent.h"

// The lowest of `count` rows for which `selected` holds; -1 when none does.
int LowestSelectedSequenceRow(int count, const std::function<bool(int row)>& selected);

// The row's marker colour: its colour cell read as a number (0 when empty
// or not a number). Values outside 0-15 are kept as they read.
qint32 SequenceRowMarkerColor(const QStringList& cells);

// Sub-event k (1-6) of the row as the panel shows it: its stored fields,
// with "0" for a type the row's sending takes for none (anything but the
// numbers 1-4: a hand-edited or damaged file). The panel then shows the
// row's own values under no type, never under a caption left from the row
// shown before.
MIDISubEvent SelectedRowSubEvent(const QStringList& cells, int k);

// Sends the row's sub-events at once, in order, through the open MIDI
// output, as the cue list does: the client stays open, so a selection made
// while the song plays never cuts the songs and cues in flight.
void SendSelectedSequenceRow(const QStringList& cells);
