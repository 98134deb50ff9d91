// The pedal buttons' pictures and readouts in the status window.
#include "engine/RunWindowShowEngine.h"

void RunWindowShowEngine::UpdateControllerStatusBar(int button, int function) {
  (void)button;
  (void)function;
}
