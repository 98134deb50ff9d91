#include "footcontroller/FootController.h"

namespace GlobalMethods {

void ConnectToFootController() {
  // Finds the foot controller's serial port and opens it (foot controller).
}

}  // namespace GlobalMethods
