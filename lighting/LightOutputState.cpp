/*
 * Keeps the light output settings in one struct and publishes its fields as global references.
 */
#include "lighting/LightOutputState.h"

#include "platform/ModuleState.h"

namespace GlobalMethods {

namespace {
struct State {
  qint32 NumberOfDMXChannels = 32;
  QString MIDILightDevice = QStringLiteral("None");
  qint32 MIDILightChannel = 1;
  bool FootControllerHasLumivexCard = false;
};
State state;
// Assigns into the existing object, so the references below stay bound and read the defaults after
// a reset.
platform::ModuleReset reset("GlobalMethods.LightOutputState", [] { state = State(); });
}  // namespace

qint32& NumberOfDMXChannels = state.NumberOfDMXChannels;
QString& MIDILightDevice = state.MIDILightDevice;
qint32& MIDILightChannel = state.MIDILightChannel;
bool& FootControllerHasLumivexCard = state.FootControllerHasLumivexCard;

}  // namespace GlobalMethods
