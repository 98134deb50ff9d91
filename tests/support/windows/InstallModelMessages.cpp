// Test programs of the window code hear what the model reports the way the
// program does: through the window layer's messages, installed before any
// test runs (they are wiring, which the module reset leaves alone).
#include "app/ui/ModelMessages.h"

namespace {
const bool installed = (ModelMessages::Install(), true);
}  // namespace
