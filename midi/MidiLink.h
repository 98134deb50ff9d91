#pragma once
// The MIDI output layer: the program's MIDI client, its output port and the
// list of MIDI destinations, addressed by index. Messages leave on one worker
// thread in the order they were asked for; a call never waits for them.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <atomic>
#include <vector>

#include "midi/MidiSystem.h"

namespace MidiLink {

// Display names of the destinations; a name's position is its index.
extern QStringList& MIDIDestinationName;
// The endpoints as the last successful initialisation listed them.
extern std::vector<MidiSystem::Endpoint>& realDestinations;
// Id of the endpoint addressed last (the send worker sets it too).
QString CurrentDest();
// The layer's client exists (set by initialisation and reset, cleared by a close).
extern std::atomic<bool>& MidiLinkClientIsInitialized;

// Creates the MIDI client ("Quorvane") and its output port and lists the
// destinations. A client the system refuses leaves the layer off: the user
// is told once and the program goes on without MIDI output.
void MidiLinkInitialize();

// -1 for an index outside the name list; 0 when the client is not usable or
// the index lies beyond the endpoint list; 1 when opened.
qint32 MidiLinkOpenMidiDestination(qint32 destination);
// Closes the client after the messages already asked for; always 0. A close
// never takes the client from messages sent after a later open.
qint32 MidiLinkCloseMIDIDestination(qint32 destination);

// Send operations: -1 for a bad index or a value out of range (channel 1-16,
// data 0-127; nothing is sent), else 0. Note the argument orders.
qint32 MidiLinkNoteOn(qint32 destination, qint32 note, qint32 channel, qint32 velocity);
qint32 MidiLinkNoteOff(qint32 destination, qint32 note, qint32 channel);
qint32 MidiLinkSendPolyAT(qint32 destination, qint32 channel, qint32 note, qint32 pressure);
qint32 MidiLinkSendCtlMsg(qint32 destination, qint32 channel, qint32 controller, qint32 value);
qint32 MidiLinkSendPgm(qint32 destination, qint32 channel, qint32 program);
// Controller 121 value 0 on channels 1 to 16: -1 bad index, else 0 (nothing
// sent when the index lies beyond the endpoint list).
qint32 MidiLinkReset(qint32 destination);

qint32 MidiLinkGetNumberOfDestinations();
QString MidiLinkGetMidiDestinationName(qint32 index);  // "" outside the list

// Opens the system's MIDI set-up program, the first installed of patchage,
// qjackctl and aconnectgui; the argument is not read. Returns 0, or -1 when
// none could be started (nothing is shown: the window layer tells the user,
// midi/ui/MidiMessages).
qint32 MidiLinkControlPanel(qint32 unused);

// Returns when every job started so far has run (tests, and before quitting).
void WaitForPendingJobs();

}  // namespace MidiLink
