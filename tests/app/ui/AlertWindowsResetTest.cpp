// The alert windows go back to their start-up state with the one reset every
// test begins with: no shared window left open, the real quit back in place.
#include <gtest/gtest.h>

#include <QPointer>
#include <typeinfo>

#include "app/ui/AlertWindows.h"
#include "platform/ModuleState.h"
#include "tests/support/ModuleResetCheck.h"

namespace {

struct CountingQuit {
  int* quits;
  void operator()() const { ++*quits; }
};

TEST(ModuleReset, TheAlertWindowsStartFreshAndReturnToTheirStartState) {
  using testsupport::Differences;
  int quits = 0;
  QPointer<GeneralAlertBox> sharedAlert;
  QPointer<QuickTimeAlert> quickTimeAlert;
  testsupport::ExpectFreshChangedAndResetBack({
      {"AlertWindows",
       [&] {
         sharedAlert = GeneralAlertBox::Shared();
         quickTimeAlert = QuickTimeAlert::Shared();
         QuittingAlertBox::QuitProgram = CountingQuit{&quits};
       },
       [&] {
         return Differences()
             .Expect("shared alert", sharedAlert.isNull(), true)
             .Expect("media alert", quickTimeAlert.isNull(), true)
             .Expect("quit", QuittingAlertBox::QuitProgram.target_type() == typeid(CountingQuit), false)
             .Expect("no quit", static_cast<bool>(QuittingAlertBox::QuitProgram), true);
       }},
  });
  EXPECT_EQ(quits, 0);
}

}  // namespace
