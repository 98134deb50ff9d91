#pragma once
// The bytes one light channel value becomes: the serial light frame written
// to the light interface, or the MIDI light message for a channel whose
// device is MIDI-controlled. Every sender builds them here, so the editor,
// the show and the fog commands put the same bytes on the line.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace LightFrames {

// What a channel's value string asks for: its last letter picks a MIDI
// message (N, A, C, P, any letter case), anything else a DMX value.
enum class LightMessage { DMX, NoteOn, PolyPressure, ControlChange, ProgramChange };

struct LightValue {
  LightMessage message = LightMessage::DMX;
  qint32 value = 0;        // the leading decimal number (0 when there is none)
  bool unchanged = false;  // DMX "999": leave the channel as it is, send nothing
};

// Reads a value string (`ValueSuffix`): decimal digits and at most one letter.
// A number too long for 32 bits reads as the largest one.
LightValue ParseValueString(const QString& valueString);

// The serial light frame of one channel value: with the seven-byte form
// (`FootControllerHasLumivexCard`) the address and the value as three decimal
// digits each and "*" ("005255*"), the value's last three digits when it has
// more; otherwise the address and the value as one raw byte each, the value
// kept within 0-255 (a DMX value cannot be more). In the two-byte form an
// address outside 0-255 gives no frame (empty): one byte cannot carry it.
QByteArray SerialLightFrame(qint32 address, qint32 value, bool sevenByteForm);

// The MIDI light message on channel 1-16: note-on, polyphonic key pressure
// or control change (status, address, value), or program change (status,
// value; the address plays no part). Data bytes are kept within 0-127, since
// a larger one would read as a status byte at the device. None for DMX.
QByteArray MIDILightMessage(LightMessage message, qint32 midiChannel, qint32 address, qint32 value);

}  // namespace LightFrames
