#include "platform/ModuleState.h"

#include <utility>
#include <vector>

namespace platform {

namespace {
struct Entry {
  const char* module;
  std::function<void()> reset;
  ResetTurn turn;
};
// A function-local list: modules register during static initialisation, in
// whatever order the linker put them.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

void RegisterModuleReset(const char* module, std::function<void()> reset, ResetTurn turn) {
  Entries().push_back({module, std::move(reset), turn});
}

void ResetAllModules() {
  for (const ResetTurn turn : {ResetTurn::First, ResetTurn::WithModules, ResetTurn::Last})
    for (const Entry& entry : Entries())
      if (entry.turn == turn) entry.reset();
}

}  // namespace platform
