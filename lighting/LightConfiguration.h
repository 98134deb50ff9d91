#pragma once
// Opening and saving the light configuration from the Lights menu.
#include <QString>
#include <functional>
#include <vector>

namespace GlobalMethods {

// One channel strip of the light-show editor as Save Configuration takes it.
struct LightChannelSettings {
  QString name;            // the name field's text
  QString deviceRow;       // the device menu's selected row ("&" doubled)
  QString addressCaption;  // the address button's caption
};

// Installed by an open light-show editor, cleared when it closes. The first
// brings the editor up to date after Open Configuration has loaded a file;
// the second gives its channel strips, channel 1 first, for Save
// Configuration. Empty while no editor is open.
extern std::function<void()>& LightshowEditorConfigurationOpened;
extern std::function<std::vector<LightChannelSettings>()>& LightshowEditorChannelSettings;

// Asks for a light configuration file and makes it the current one: the
// store, the DMX addresses of the main window and the channel value table.
// A file that cannot be read changes nothing.
void OpenLightConfiguration();
// Asks for a file name and writes the configuration to it, with the open
// light-show editor's channel settings copied in (the store as it is when
// no editor is open).
void SaveLightConfiguration();

}  // namespace GlobalMethods
