#pragma once
// Module-wide state (the variables of a module held in one struct) registers
// how to return to its start-up values, so that every test starts afresh.
#include <functional>

namespace platform {

// Adds a module's reset to the one list. Registered from the module's own
// source file (a static ModuleReset), so it exists exactly when the module is
// linked in.
void RegisterModuleReset(const char* module, std::function<void()> reset);
// Runs every registered reset, in registration order.
void ResetAllModules();

struct ModuleReset {
  ModuleReset(const char* module, std::function<void()> reset) { RegisterModuleReset(module, std::move(reset)); }
};

// Holds a module's state struct S; Reset() puts a fresh S in its place.
template <class S>
class ModuleState {
 public:
  explicit ModuleState(const char* module) : registration_(module, [this] { Reset(); }) {}
  S& operator*() { return state_; }
  S* operator->() { return &state_; }
  void Reset() { state_ = S(); }

 private:
  S state_{};
  ModuleReset registration_;
};

}  // namespace platform
