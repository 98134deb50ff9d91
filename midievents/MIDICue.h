#pragma once
// A MIDI event sequence's row with its numbers read, as a show keeps it from
// its reading to its firing, and its sending.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

#include "midievents/MIDISubEvent.h"

// Sub-event k (1-6) at index k - 1.
struct MIDICue {
  struct SubEvent {
    double type = 0;       // the number the type starts with: 1-4 send
    QString destination;   // a key of the destination dictionary when sent
    qint32 channel = 1;    // the stored channel + 1, formed wide
    qint32 parameter1 = 0;
    qint32 parameter2 = 0;
    bool operator==(const SubEvent&) const = default;
  };
  std::array<SubEvent, MIDIEventPanel::SubEventCount> subEvents;
  bool operator==(const MIDICue&) const = default;
};
// The row of a cue list's cells 0-32 (a cell the row lacks reads as empty).
MIDICue MIDICueOf(const QStringList& cells);
// Sends the sub-events of one row in order: each whose destination is a key
// of GlobalMethods::DestinationDictionary and whose type is 1-4 goes to the
// MIDI output layer, which opens a destination first while its client does
// not exist. The stored channel goes out plus 1. Values out of range are
// handed on as they are; the output layer sends nothing for a channel
// outside 1-16 or data outside 0-127.
void SendMIDICue(const MIDICue& row);
// The same for a row's cells 0-32.
void SendMIDICueRow(const QStringList& cells);
