/*
 * Keeps the switches in one struct behind global references, so one module reset restores their
 * defaults.
 */
#include "app/ShowSettings.h"

#include "platform/ModuleState.h"

namespace GlobalMethods {

namespace {
struct State {
  bool ShowTimeRemaining = true;
  bool StopButtonBehavior1 = false;
  bool ProgramIsQuitting = false;
};
State state;
// Assigns in place: the references below stay bound to the same object.
platform::ModuleReset reset("GlobalMethods.ShowSettings", [] { state = State(); });
}  // namespace

bool& ShowTimeRemaining = state.ShowTimeRemaining;
bool& StopButtonBehavior1 = state.StopButtonBehavior1;
bool& ProgramIsQuitting = state.ProgramIsQuitting;

}  // namespace GlobalMethods
