#pragma once
// Light output state the main window's opening sets.
#include <QString>
#include <QtGlobal>

namespace GlobalMethods {

// The loop bound of all light code and light files.
extern qint32& NumberOfDMXChannels;
// The MIDI-controlled light device ("None" for the serial interface) and its channel.
extern QString& MIDILightDevice;
extern qint32& MIDILightChannel;
// The serial line ends in the foot controller with the light interface card:
// channel values travel in the seven-byte text form, else as two raw bytes.
// The foot controller's connection sets it.
extern bool& FootControllerHasLumivexCard;

}  // namespace GlobalMethods
