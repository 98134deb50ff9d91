#include "lighting/LightConfiguration.h"

#include <algorithm>

#include "app/AlertWindows.h"
#include "app/FileTypes.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "app/util/FileLists.h"
#include "app/util/TextRoutines.h"
#include "lighting/ConfigStore.h"
#include "lighting/DeviceFile.h"
#include "lighting/DeviceValueTable.h"
#include "lighting/LightOutputState.h"
#include "platform/Dialogs.h"
#include "platform/ModuleState.h"
#include "platform/NumberText.h"

namespace GlobalMethods {

namespace {
struct State {
  std::function<void()> LightshowEditorConfigurationOpened;
  std::function<std::vector<LightChannelSettings>()> LightshowEditorChannelSettings;
};
State state;
platform::ModuleReset reset("GlobalMethods.LightConfiguration", [] { state = State(); });

const QString kDamaged = QStringLiteral("The file is either damaged, missing, or of the wrong format.");

QString StartFolder() {
  return PrefsStore::GetPrefFolderItem(QStringLiteral("ConfigFolder"), platform::FolderItem::DefaultFolder()).Path();
}

// The channels that both the configuration and the value table hold.
int ChannelCount() { return std::clamp<int>(NumberOfDMXChannels, 0, SliderValueHolder::kLastChannel); }

QString Key(const char* word, int channel) { return QString::fromLatin1(word) + QString::number(channel); }

// Loads channel n's configured device into the value table; an alert names
// the device file that could not be read, and the channel's rows stay as
// they were.
void LoadConfiguredDevice(int n) {
  const QString device = ConfigStore::GetConfigString(Key("Device", n), QStringLiteral("None"));
  if (device.compare(QStringLiteral("None"), Qt::CaseInsensitive) == 0) {
    SliderValueHolder::SetNoDevice(n);
    return;
  }
  const platform::FolderItem file = DeviceValueTable::DeviceFileOf(device);
  const std::optional<DeviceFile::Content> content = DeviceFile::ReadDeviceFile(file);
  if (!content) {
    ShowAlert(QStringLiteral("Could not open the file ") + RestoreAmpersands(device) + QStringLiteral(".dmx") +
                  QStringLiteral("."),
              kDamaged);
    return;
  }
  SliderValueHolder::LoadDevice(n, *content);
}
}  // namespace

std::function<void()>& LightshowEditorConfigurationOpened = state.LightshowEditorConfigurationOpened;
std::function<std::vector<LightChannelSettings>()>& LightshowEditorChannelSettings =
    state.LightshowEditorChannelSettings;

void OpenLightConfiguration() {
  const std::optional<platform::FolderItem> chosen =
      platform::Dialogs::GetOpenFile(StartFolder(), FileTypes::pConfigurationFile.Name);
  if (!chosen) return;
  BusyCursor busy;

  // The file is read before anything is replaced, so one that cannot be read
  // leaves the configuration in use as it was.
  if (!ConfigStore::LoadConfigFile(*chosen)) {
    ShowAlert(QStringLiteral("Could not open the file ") + chosen->Name() + QStringLiteral("."), kDamaged);
    return;
  }

  Main* app = App();
  const int channels = ChannelCount();
  for (int n = 1; n <= channels; ++n) {
    if (app)
      app->Channel[n] = platform::ValInt(ConfigStore::GetConfigString(Key("Channel", n), QString::number(n)));
    LoadConfiguredDevice(n);
  }

  if (state.LightshowEditorConfigurationOpened) state.LightshowEditorConfigurationOpened();
}

void SaveLightConfiguration() {
  const std::optional<platform::FolderItem> chosen =
      platform::Dialogs::GetSaveFile(StartFolder(), QString(), FileTypes::pConfigurationFile.Name);
  if (!chosen) return;
  const std::optional<platform::FolderItem> target =
      platform::Dialogs::SaveTargetWithExtension(*chosen, QStringLiteral(".cfg"));
  if (!target) return;
  ConfigStore::ConfigFile = *target;

  // Without a light-show editor there are no strips to copy: the store is
  // written as it is.
  if (state.LightshowEditorChannelSettings) {
    const std::vector<LightChannelSettings> strips = state.LightshowEditorChannelSettings();
    const int channels = std::min<int>(ChannelCount(), static_cast<int>(strips.size()));
    for (int n = 1; n <= channels; ++n) {
      const LightChannelSettings& strip = strips[static_cast<std::size_t>(n - 1)];
      ConfigStore::SetConfigString(Key("Name", n), strip.name);
      ConfigStore::SetConfigString(Key("Device", n), RestoreAmpersands(strip.deviceRow));
      ConfigStore::SetConfigString(Key("Channel", n), strip.addressCaption);
    }
  }
  ConfigStore::WriteConfigFile();
}

}  // namespace GlobalMethods
