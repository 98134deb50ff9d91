#include "platform/KeySender.h"

#include <memory>

#include "platform/ModuleState.h"
#include "platform/X11KeySender.h"

namespace platform {

namespace {
struct State {
  KeySender* installed = nullptr;
  // The program's own sender, made on first use; going with the state closes
  // its X connection.
  std::unique_ptr<X11KeySender> own;
};
ModuleState<State> state("KeySender");
}  // namespace

KeySender& KeySender::Current() {
  if (state->installed) return *state->installed;
  if (!state->own) state->own = std::make_unique<X11KeySender>();
  return *state->own;
}

void KeySender::Install(KeySender* sender) { state->installed = sender; }

}  // namespace platform
