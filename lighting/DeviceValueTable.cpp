/*
 * Keeps the step labels and value strings of the light channels, with a separate locked record of
 * what kind of device each channel has, and finds the device files behind the menus. LoadDevice
 * and SetNoDevice fill a channel's two rows, then set its output record, and return what the
 * slider needs. The table has no lock of its own, so another thread may read only the output
 * record, through ChannelDeviceOutput.
 */
#include "lighting/DeviceValueTable.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "app/FileTypes.h"
#include "app/PrefsStore.h"
#include "app/util/MediaFacts.h"
#include "app/util/TextRoutines.h"
#include "lighting/ConfigStore.h"
#include "lighting/LightFrames.h"
#include "platform/ModuleState.h"

namespace SliderValueHolder {

namespace {
struct State {
  // Allocated at full size from the start, 65 rows of 513 entries, so the functions below can
  // index any valid channel without growing a row.
  ValueTable SliderValues = ValueTable(kLastRow + 1, std::vector<QString>(kLastEntry + 1));
};
State state;

// Apart from the table: the show's sender reads it on the cue thread.
struct Outputs {
  std::mutex mutex;
  std::array<DeviceOutput, kLastChannel + 1> channels;
};
Outputs outputs;

// The channel is not checked here; callers must have kept it within the table.
void SetOutput(int channel, DeviceOutput output) {
  std::lock_guard lock(outputs.mutex);
  outputs.channels[size_t(channel)] = output;
}

platform::ModuleReset reset("SliderValueHolder", [] {
  state = State();
  std::lock_guard lock(outputs.mutex);
  outputs.channels.fill(DeviceOutput());
});

bool IsTableChannel(int channel) { return channel >= kFirstChannel && channel <= kLastChannel; }

// The MIDI letter ending a device value string; null for a DMX value.
QChar MIDILetterOf(const QString& valueString) {
  // The string must not be empty, as back() needs a last character. LoadDevice passes only a value
  // it found to be non-empty.
  return LightFrames::ParseValueString(valueString).message == LightFrames::LightMessage::DMX ? QChar()
                                                                                                : valueString.back();
}
}  // namespace

// Refers to the vector inside state, not a copy. The reset assigns a new State into the same
// object, so this reference stays good.
ValueTable& SliderValues = state.SliderValues;

void ResetRestEntries(int channelCount) {
  // 8 channels give rows 1 to 16, 40 are held to row 64, and a negative count gives 0, so neither
  // loop runs.
  const int lastRow = std::min(2 * std::max(channelCount, 0), kLastRow);
  for (int row = 1; row <= lastRow; ++row) state.SliderValues[row][1] = QStringLiteral("0");
  for (int channel = kFirstChannel; 2 * channel <= lastRow; ++channel) SetOutput(channel, DeviceOutput());
}

std::optional<ChannelSetup> SetNoDevice(int channel) {
  if (!IsTableChannel(channel)) return std::nullopt;
  // Only entry 1 is rewritten. Lines of an earlier device remain from entry 2 on, so whether a
  // channel has a device must be asked of ChannelDeviceOutput, not read from the table.
  state.SliderValues[LabelRow(channel)][1] = QStringLiteral("0");
  state.SliderValues[ValueRow(channel)][1] = QStringLiteral("0");
  SetOutput(channel, DeviceOutput());
  ChannelSetup setup;
  setup.steps.insert(QStringLiteral("0"), 0);
  return setup;
}

std::optional<ChannelSetup> LoadDevice(int channel, const DeviceFile::Content& device) {
  if (!IsTableChannel(channel)) return std::nullopt;
  std::vector<QString>& labels = state.SliderValues[LabelRow(channel)];
  std::vector<QString>& values = state.SliderValues[ValueRow(channel)];
  ChannelSetup setup;
  labels[1] = QStringLiteral("Previous");
  values[1] = QStringLiteral("999");
  setup.steps.insert(QStringLiteral("999"), 0);
  setup.icon = device.icon >= 0 && device.icon <= kLastIcon ? device.icon : -1;
  // Held to 511 lines, so the last write, at i + 1, lands on entry 512, the end of the row.
  const int count = static_cast<int>(std::min<std::size_t>(device.lines.size(), kMostDeviceLines));
  // Step i sits at entry i + 1, because the rest step takes entry 1. With 10 lines, step 3 is
  // slider value 10 - 3 = 7, which leads back to entry 10 - 7 + 1 = 4.
  for (int i = 1; i <= count; ++i) {
    const DeviceFile::Line& line = device.lines[static_cast<std::size_t>(i - 1)];
    labels[i + 1] = line.label;
    values[i + 1] = line.valueString;
    setup.steps.insert(line.valueString, i);
  }
  setup.maximum = count;
  // Skips lines without a value: after "" a "64N" still gives the letter N. A file with no lines
  // at all ends up as noValues as well.
  const auto valued = std::find_if(device.lines.begin(), device.lines.end(),
                                   [](const DeviceFile::Line& line) { return !line.valueString.isEmpty(); });
  SetOutput(channel, valued == device.lines.end() ? DeviceOutput{true, QChar(), true}
                                                  : DeviceOutput{true, MIDILetterOf(valued->valueString), false});
  return setup;
}

DeviceOutput ChannelDeviceOutput(int channel) {
  if (!IsTableChannel(channel)) return {};
  // The returned copy is made while the lock is still held.
  std::lock_guard lock(outputs.mutex);
  return outputs.channels[size_t(channel)];
}

}  // namespace SliderValueHolder

namespace DeviceValueTable {

platform::FolderItem DeviceFileOf(const QString& deviceName) {
  // The null default means no file when the preference is unset, whereas the menu falls back to
  // the default folder.
  const platform::FolderItem folder =
      PrefsStore::GetPrefFolderItem(QStringLiteral("DeviceFolder"), platform::FolderItem());
  if (folder.IsNull() || !folder.IsFolder()) return {};
  return folder.Child(GlobalMethods::RestoreAmpersands(deviceName) + QStringLiteral(".dmx"));
}

QStringList DeviceMenuRows() {
  platform::FolderItem folder =
      PrefsStore::GetPrefFolderItem(QStringLiteral("DeviceFolder"), platform::FolderItem::DefaultFolder());
  // Also covers a preference that yields a plain file instead of a folder.
  if (folder.IsNull() || !folder.IsFolder()) folder = platform::FolderItem::DefaultFolder();
  QStringList rows{QStringLiteral("None")};
  for (const platform::FolderItem& item : folder.Children()) {
    if (item.IsFolder() || !FileTypes::Matches(FileTypes::pDevice.Name, item)) continue;
    rows.append(GlobalMethods::StripAmpersand(GlobalMethods::ExtensionStripped(item)));
  }
  return rows;
}

int ConfiguredDeviceRow(const QStringList& rows, int channel) {
  // Menu rows carry doubled ampersands, so the configured name is converted the same way before
  // comparing.
  const QString wanted = GlobalMethods::StripAmpersand(
      ConfigStore::GetConfigString(QStringLiteral("Device") + QString::number(channel), QStringLiteral("None")));
  for (int row = 0; row < rows.size(); ++row)
    if (rows[row].compare(wanted, Qt::CaseInsensitive) == 0) return row;
  // Also the answer for a configured device whose file is gone, so callers cannot tell that from
  // "None".
  return 0;
}

}  // namespace DeviceValueTable
