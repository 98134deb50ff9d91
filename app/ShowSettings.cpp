#include "app/ShowSettings.h"

namespace GlobalMethods {

bool ShowTimeRemaining = true;
bool StopButtonBehavior1 = false;
bool ProgramIsQuitting = false;

}  // namespace GlobalMethods
