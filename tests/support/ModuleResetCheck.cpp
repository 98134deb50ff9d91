/*
 * Takes all modules through three passes together, so that a single reset has to undo every change
 * at once.
 */
#include "tests/support/ModuleResetCheck.h"

#include <gtest/gtest.h>

#include "platform/ModuleState.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

void ExpectFreshChangedAndResetBack(const std::vector<ModuleCase>& cases) {
  // Finished before the first change, so that no module's change can upset another's start check.
  for (const ModuleCase& c : cases) EXPECT_EQ(c.differences(), QStringList()) << c.module << " at the start";
  for (const ModuleCase& c : cases) {
    c.change();
    EXPECT_NE(c.differences(), QStringList()) << c.module << " after the change";
  }
  platform::ResetAllModules();
  for (const ModuleCase& c : cases) EXPECT_EQ(c.differences(), QStringList()) << c.module << " after the reset";
}

}  // namespace testsupport
