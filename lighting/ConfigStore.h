#pragma once
// The light configuration: name/value pairs of the configuration file.
#include <QString>

namespace ConfigStore {

// Reads the light configuration file the preference "ConfigFile" names.
void InitConfigFile(const QString& name);

}  // namespace ConfigStore
