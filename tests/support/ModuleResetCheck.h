#pragma once
// The shared check of the module-reset tests: every module starts fresh, a
// change shows, and the one reset every test begins with takes it back.
#include <QStringList>
#include <functional>
#include <vector>

namespace testsupport {

// A module's state as the test sees it: what differs from a fresh start
// (empty when nothing does), and a way to make it differ.
struct ModuleCase {
  const char* module;
  std::function<void()> change;
  std::function<QStringList()> differences;
};

// Expects no differences at first, some after each change, none after
// platform::ResetAllModules().
void ExpectFreshChangedAndResetBack(const std::vector<ModuleCase>& cases);

}  // namespace testsupport
