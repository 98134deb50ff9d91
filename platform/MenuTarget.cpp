#include "platform/MenuTarget.h"

#include <utility>

namespace platform {

namespace {
// How the windows are found, not a state of a run: it stays across the
// module resets, as the windows it finds do.
FrontMenuTargetFinder g_finder = nullptr;
}  // namespace

MenuTarget* FrontMenuTarget() { return g_finder ? g_finder() : nullptr; }

FrontMenuTargetFinder SetFrontMenuTargetFinder(FrontMenuTargetFinder finder) { return std::exchange(g_finder, finder); }

}  // namespace platform
