// The dialogs seam goes back to its start-up state with the one reset every
// test begins with: the real dialogs, the style's warning icon and the beep.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QStringList>

#include "platform/ModuleState.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/ModuleResetCheck.h"
#include "tests/support/windows/ScriptedResponder.h"

namespace {

using testsupport::ModuleCase;

struct Installed {
  int sounds = 0;
  QPixmap warning;
};

std::vector<ModuleCase> Cases(Installed& installed) {
  return {
      {"platform.Dialogs",
       [&] {
         testsupport::ScriptedResponder::Install();
         installed.warning = QPixmap(8, 8);
         installed.warning.fill(Qt::red);
         platform::Dialogs::SetWarningPicture(installed.warning);
         platform::Dialogs::SetAlertSound([&] { ++installed.sounds; });
       },
       [&] {
         QStringList found;
         if (platform::Dialogs::HasResponder()) found << "a responder";
         if (!installed.warning.isNull() && platform::Dialogs::WarningPicture().cacheKey() == installed.warning.cacheKey())
           found << "the warning picture";
         const int before = installed.sounds;
         platform::Dialogs::PlayAlertSound();
         if (installed.sounds != before) found << "the alert sound";
         return found;
       }},
  };
}

TEST(DialogsReset, TheDialogsSeamStartsFreshAndReturnsToItsStartState) {
  Installed installed;
  const std::vector<ModuleCase> cases = Cases(installed);
  testsupport::ExpectFreshChangedAndResetBack(cases);
}

}  // namespace
