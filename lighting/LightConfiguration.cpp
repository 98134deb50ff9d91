#include "lighting/LightConfiguration.h"

#include <algorithm>

#include "app/Main.h"
#include "app/PrefsStore.h"
#include "app/util/TextRoutines.h"
#include "lighting/ConfigStore.h"
#include "lighting/DeviceFile.h"
#include "lighting/DeviceValueTable.h"
#include "lighting/LightOutputState.h"
#include "platform/NumberText.h"

namespace GlobalMethods {

namespace {


// The channels that both the configuration and the value table hold.
int ChannelCount() { return std::clamp<int>(NumberOfDMXChannels, 0, SliderValueHolder::kLastChannel); }

QString Key(const char* word, int channel) { return QString::fromLatin1(word) + QString::number(channel); }

// Loads channel n's configured device into the value table; a device file
// that cannot be read is named in `unreadable`, and the channel's rows stay
// as they were.
void LoadConfiguredDevice(int n, QStringList& unreadable) {
  const QString device = ConfigStore::GetConfigString(Key("Device", n), QStringLiteral("None"));
  if (device.compare(QStringLiteral("None"), Qt::CaseInsensitive) == 0) {
    SliderValueHolder::SetNoDevice(n);
    return;
  }
  const platform::FolderItem file = DeviceValueTable::DeviceFileOf(device);
  const std::optional<DeviceFile::Content> content = DeviceFile::ReadDeviceFile(file);
  if (!content) {
    unreadable.append(RestoreAmpersands(device) + QStringLiteral(".dmx"));
    return;
  }
  SliderValueHolder::LoadDevice(n, *content);
}
}  // namespace

platform::FolderItem ConfigurationFolder() {
  return PrefsStore::GetPrefFolderItem(QStringLiteral("ConfigFolder"), platform::FolderItem::DefaultFolder());
}

bool LoadLightConfiguration(const platform::FolderItem& file, QStringList& unreadableDevices,
                            ConfiguredStrips* editor) {
  // The file is read before anything is replaced, so one that cannot be read
  // leaves the configuration in use as it was.
  if (!ConfigStore::LoadConfigFile(file)) return false;
  ApplyLightConfiguration(unreadableDevices);
  if (editor) editor->ConfigurationOpened();
  return true;
}

void ApplyLightConfiguration(QStringList& unreadableDevices) {
  Main* app = App();
  const int channels = ChannelCount();
  for (int n = 1; n <= channels; ++n) {
    if (app)
      app->Channel[n] = platform::ValInt(ConfigStore::GetConfigString(Key("Channel", n), QString::number(n)));
    LoadConfiguredDevice(n, unreadableDevices);
  }
}

platform::SaveOutcome SaveLightConfigurationTo(const platform::FolderItem& file, const ConfiguredStrips* editor) {
  ConfigStore::ConfigFile = file;

  // Without a light-show editor there are no strips to copy: the store is
  // written as it is.
  if (editor) {
    const std::vector<LightChannelSettings> strips = editor->ChannelSettings();
    const int channels = std::min<int>(ChannelCount(), static_cast<int>(strips.size()));
    for (int n = 1; n <= channels; ++n) {
      const LightChannelSettings& strip = strips[static_cast<std::size_t>(n - 1)];
      ConfigStore::SetConfigString(Key("Name", n), strip.name);
      ConfigStore::SetConfigString(Key("Device", n), RestoreAmpersands(strip.deviceRow));
      ConfigStore::SetConfigString(Key("Channel", n), strip.addressCaption);
    }
  }
  return ConfigStore::WriteConfigFile();
}

}  // namespace GlobalMethods
