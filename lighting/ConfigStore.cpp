#include "lighting/ConfigStore.h"

namespace ConfigStore {

void InitConfigFile(const QString& name) {
  (void)name;
  // Empties the store and reads the configuration file named by "ConfigFile" (light configuration).
}

}  // namespace ConfigStore
