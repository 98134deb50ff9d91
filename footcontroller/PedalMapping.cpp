#include "footcontroller/PedalMapping.h"

namespace GlobalMethods {

void LoadButtonMapping() {
  // Reads the preferences of slots 1 to 12 into the pedal tables (foot controller).
}

}  // namespace GlobalMethods
