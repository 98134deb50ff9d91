#pragma once
// Module-wide state (the variables of a module held in one struct) registers
// how to return to its start-up values, so that every test starts afresh.
#include <functional>

namespace platform {

// When a reset runs within the one reset of all modules: before every
// module's, with the modules, or after every module's. (What a module's
// reset ends, its workers' last replies among them, has ended by the last
// turn, whatever order the linker registered the modules in.)
enum class ResetTurn { First, WithModules, Last };

// Adds a module's reset to the one list. Registered from the module's own
// source file (a static ModuleReset), so it exists exactly when the module is
// linked in.
void RegisterModuleReset(const char* module, std::function<void()> reset, ResetTurn turn = ResetTurn::WithModules);
// Runs every registered reset: the first turn's, the modules', then the last
// turn's, each turn in registration order.
void ResetAllModules();

struct ModuleReset {
  ModuleReset(const char* module, std::function<void()> reset, ResetTurn turn = ResetTurn::WithModules) {
    RegisterModuleReset(module, std::move(reset), turn);
  }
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
