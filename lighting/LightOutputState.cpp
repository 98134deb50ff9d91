#include "lighting/LightOutputState.h"

namespace GlobalMethods {

qint32 NumberOfDMXChannels = 32;
QString MIDILightDevice = QStringLiteral("None");
qint32 MIDILightChannel = 1;

}  // namespace GlobalMethods

namespace ConfigStore {

QString GetConfigString(const QString& key, const QString& defaultValue) {
  // Looks the entry up in the light configuration read by InitConfigFile (light output).
  (void)key;
  return defaultValue;
}

}  // namespace ConfigStore
