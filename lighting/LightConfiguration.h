#pragma once
// Opening and saving the light configuration from the Lights menu.
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/FileErrors.h"
#include "platform/FolderItem.h"

namespace GlobalMethods {

// One channel strip of the light-show editor as Save Configuration takes it.
struct LightChannelSettings {
  QString name;            // the name field's text
  QString deviceRow;       // the device menu's selected row ("&" doubled)
  QString addressCaption;  // the address button's caption
};

// An open light-show editor as Open and Save Configuration reach it; the
// window that runs the command gives it (none while no editor is open).
class ConfiguredStrips {
 public:
  virtual ~ConfiguredStrips() = default;
  // Brings the editor up to date after Open Configuration has loaded a file.
  virtual void ConfigurationOpened() = 0;
  // Its channel strips, channel 1 first, for Save Configuration.
  virtual std::vector<LightChannelSettings> ChannelSettings() const = 0;
};

// The folder of "ConfigFolder", where the Lights menu's dialogs open.
platform::FolderItem ConfigurationFolder();

// Makes the file the current light configuration: the store, the DMX
// addresses of the main window and the channel value table, and then tells
// an open light-show editor. A file that cannot be read changes nothing and
// gives false. A configured device whose file cannot be read leaves its
// channel's rows as they were; its file name ("Stage Wash.dmx") is added to
// `unreadableDevices`. Nothing is shown (the Lights menu,
// lighting/ui/LightConfigurationMenu, reports).
bool LoadLightConfiguration(const platform::FolderItem& file, QStringList& unreadableDevices,
                            ConfiguredStrips* editor = nullptr);

// Puts the configuration the store holds to use, as LoadLightConfiguration
// does after reading its file but without telling the editor: each channel's
// DMX address in the main window and its device in the channel value table,
// so that the show sends each channel the way its device takes values from
// start-up on. Unreadable devices as above.
void ApplyLightConfiguration(QStringList& unreadableDevices);

// Writes the configuration to `file` (its final name), with the open
// light-show editor's channel settings copied in (the store as it is when no
// editor is open); the store's file becomes `file`. Says how it went and
// shows nothing.
platform::SaveOutcome SaveLightConfigurationTo(const platform::FolderItem& file,
                                               const ConfiguredStrips* editor = nullptr);

}  // namespace GlobalMethods
