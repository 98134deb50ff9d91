#pragma once
// The song player's own MIDI output: one client, one destination chosen by
// the caller, and messages stamped with the time they are due (channels 0-15).
#include <QString>
#include <QtGlobal>
#include <vector>

#include "midi/MidiSystem.h"

namespace CoreMIDI {

// Every destination endpoint, as read at the last set-up.
extern std::vector<MidiSystem::Endpoint>& realDestinations;
// Id of the endpoint every message goes to ("" = none chosen). The song
// player's thread sends while the show chooses: both go through the
// output's lock.
QString CurrentDest();
void SetCurrentDest(const QString& endpointId);

// Creates the client ("Quorvane") and its port and reads the destinations.
// A client the system refuses leaves this output off: the user is told once
// and the program goes on.
void CMInitMIDI();
void CMSetupDestinations();
// Display name of an endpoint ("client name: port name" on ALSA).
QString GetDeviceNames(const MidiSystem::Endpoint& endpoint);
// True when a client exists.
bool IsSetUp();

// Time stamps are MidiSystem::HostTimeNs() times; 0 (or a past time) means at
// once. A value out of range (channel 0-15, data 0-127) is not sent.
void SendNoteOff(qint32 note, qint32 channel, quint64 stamp = 0);
void SendNoteOn(qint32 note, qint32 velocity, qint32 channel, quint64 stamp = 0);
void SendPolyAfterTouch(qint32 channel, qint32 note, qint32 pressure, quint64 stamp = 0);
void SendCtlMsg(qint32 channel, qint32 controller, qint32 value, quint64 stamp = 0);
void SendPgm(qint32 channel, qint32 program, quint64 stamp = 0);
void SendChannelAT(qint32 channel, qint32 pressure, quint64 stamp = 0);
void SendPitchWheel(qint32 channel, qint32 data1, qint32 data2, quint64 stamp = 0);
// Controller 121 value 0 on channels 0 to 15, at once.
void SendReset();

// Drops the client and forgets the destinations, as at start-up.
void ShutDown();

}  // namespace CoreMIDI
