#pragma once
// Open Configuration and Save Configuration of the Lights menu: the dialogs
// and messages around lighting/LightConfiguration.

namespace GlobalMethods {

class ConfiguredStrips;

// Asks for a light configuration file and makes it the current one
// (LoadLightConfiguration). A file that cannot be read changes nothing and
// is reported as damaged ("Could not open the file <name>."), and so is each
// configured device file that cannot be read. `editor`: the open light-show
// editor, brought up to date (none: no editor is open).
void OpenLightConfiguration(ConfiguredStrips* editor = nullptr);
// Asks for a file name and writes the configuration to it through the shared
// save flow (".cfg" added first, the replace question about that name), with
// the open light-show editor's channel settings copied in. A failed write
// is reported ("Could not save the light configuration file <name>." over
// "A disk error has occurred." and the system's reason).
void SaveLightConfiguration(const ConfiguredStrips* editor = nullptr);

}  // namespace GlobalMethods
