#pragma once
// The channel value table: the device files of the 32 light channels loaded
// side by side, so that a channel slider's step finds its label and the
// value string to send. Channel n owns row 2n - 1 (labels) and row 2n (value
// strings); entry 1 is the rest step ("Previous"/"999", or "0"/"0" for a
// channel without a device) and the device's lines follow from entry 2. Row 0
// and entry 0 are never used. The table lives for the whole run and is shared
// by the light-show editor and Open Configuration, which fill it through the
// functions below.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "lighting/DeviceFile.h"
#include "platform/FolderItem.h"

namespace SliderValueHolder {

constexpr int kLastRow = 64;
constexpr int kLastEntry = 512;
// Entry 1 is the rest step, so a channel holds at most this many device lines.
constexpr int kMostDeviceLines = kLastEntry - 1;
constexpr int kFirstChannel = 1;
constexpr int kLastChannel = 32;
constexpr int kLastIcon = 33;

// Rows 0-64, each of entries 0-512; every text empty at start-up.
using ValueTable = std::vector<std::vector<QString>>;
extern ValueTable& SliderValues;

inline int LabelRow(int channel) { return 2 * channel - 1; }
inline int ValueRow(int channel) { return 2 * channel; }

// What a channel's slider needs after a fill.
struct ChannelSetup {
  int icon = -1;                 // device icon 0-33; -1 for none
  int maximum = 1;               // the slider's maximum: the number of device lines
  QHash<QString, int> steps;     // value string -> slider step
};

// Sets entry 1 of rows 1 to 2 x `channelCount` to "0" (at most the 32
// channels the table holds), before a full set-up of the channels.
void ResetRestEntries(int channelCount);
// A channel without a device: entry 1 of both its rows "0"; its slider has
// the one step "0". Nothing for a channel number outside 1-32.
std::optional<ChannelSetup> SetNoDevice(int channel);
// Loads a device file into the channel's rows: entry 1 "Previous"/"999",
// then the device lines in file order from entry 2 (lines past the table's
// end are ignored). Gives the icon (-1 when the file's number is not an icon
// 0-33), the slider maximum (the lines loaded) and each value string's step,
// "999" at 0; a value string on several lines maps to the last of them.
// Nothing for a channel number outside 1-32.
std::optional<ChannelSetup> LoadDevice(int channel, const DeviceFile::Content& device);

// What a channel's device makes of its values on the way out. A device's
// values all carry its one type letter, so its first value line tells the
// output every value of the channel takes, whatever a scene or cue value
// says: a plain "0" on a MIDI note device is a note-on with velocity 0.
struct DeviceOutput {
  bool device = false;  // a device is loaded for the channel
  QChar letter;         // "N", "A", "C" or "P" as the file writes it; null for a DMX device
  // The device's file holds no value at all: nothing says which kind of
  // message the device takes, so the channel sends nothing (a DMX frame
  // could reach another fixture at that address).
  bool noValues = false;
};
// The letter is that of the first line with a value.
// Set by LoadDevice and SetNoDevice (and ResetRestEntries, to no device);
// no device for a channel outside 1-32. Read by the show's light sender on
// its own thread, so it is kept apart from the table and guarded.
DeviceOutput ChannelDeviceOutput(int channel);

}  // namespace SliderValueHolder

namespace DeviceValueTable {

// The device file of a device name in the folder of the preference
// "DeviceFolder": the name with every "&&" read as "&", followed by ".dmx".
// None when that folder does not resolve or the name is not one file name
// inside it (a name with "/" or ".." never leaves the folder). The file
// itself may be missing.
platform::FolderItem DeviceFileOf(const QString& deviceName);

// The rows of a channel's device menu: "None", then one row per device file
// of the device folder in the folder's order, the name without extension
// with every "&" doubled. The folder is that of "DeviceFolder", else the
// default folder.
QStringList DeviceMenuRows();

// The row of `rows` that the configuration selects for channel `channel`
// ("Device" + channel, "&" doubled, compared without regard to case); 0
// ("None") when no row matches.
int ConfiguredDeviceRow(const QStringList& rows, int channel);

}  // namespace DeviceValueTable
