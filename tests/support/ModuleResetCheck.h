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

// Collects the names of the values that differ from their start values.
class Differences {
 public:
  template <class T, class U>
  Differences& Expect(const char* name, const T& value, const U& startValue) {
    if (!(value == startValue)) found_ << QString::fromLatin1(name);
    return *this;
  }
  operator QStringList() const { return found_; }

 private:
  QStringList found_;
};

// Expects no differences at first, some after each change, none after
// platform::ResetAllModules().
void ExpectFreshChangedAndResetBack(const std::vector<ModuleCase>& cases);

}  // namespace testsupport
