#include "lighting/LightConfiguration.h"

namespace GlobalMethods {

void OpenLightConfiguration() {
  // Asks for a ".cfg" file in "ConfigFolder" and loads its channel settings (lighting).
}

void SaveLightConfiguration() {
  // Asks for a ".cfg" file and writes the editor's channel settings to it (lighting).
}

}  // namespace GlobalMethods
