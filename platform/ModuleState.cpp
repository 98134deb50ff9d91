#include "platform/ModuleState.h"

#include <utility>
#include <vector>

namespace platform {

namespace {
struct Entry {
  const char* module;
  std::function<void()> reset;
};
// A function-local list: modules register during static initialisation, in
// whatever order the linker put them.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

void RegisterModuleReset(const char* module, std::function<void()> reset) {
  Entries().push_back({module, std::move(reset)});
}

void ResetAllModules() {
  for (const Entry& entry : Entries()) entry.reset();
}

}  // namespace platform
