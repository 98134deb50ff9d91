#pragma once
// Light output state the main window's opening sets, and the lookup of a
// light configuration entry.
#include <QString>
#include <QtGlobal>

namespace GlobalMethods {

// The loop bound of all light code and light files.
extern qint32& NumberOfDMXChannels;
// The MIDI-controlled light device ("None" for the serial interface) and its channel.
extern QString& MIDILightDevice;
extern qint32& MIDILightChannel;

}  // namespace GlobalMethods

namespace ConfigStore {

// The light configuration's value for `key`, or `defaultValue` when it has
// none (the configuration file itself comes with the light output).
QString GetConfigString(const QString& key, const QString& defaultValue);

}  // namespace ConfigStore
