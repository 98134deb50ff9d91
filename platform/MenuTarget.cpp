#include "platform/MenuTarget.h"

namespace platform {

namespace {
// How the windows are found, not a state of a run: it stays across the
// module resets, as the windows it finds do.
MenuTarget* (*g_finder)() = nullptr;
}  // namespace

MenuTarget* FrontMenuTarget() { return g_finder ? g_finder() : nullptr; }

void SetFrontMenuTargetFinder(MenuTarget* (*finder)()) { g_finder = finder; }

}  // namespace platform
