// A few seconds after start-up the main window asks the update server, without
// a word, whether a newer version exists (unless the user switched it off).
#include "online/ui/RunWindowOnline.h"

#include "app/PrefsStore.h"
#include "app/ui/WindowUtilities.h"
#include "online/VersionChecker.h"
#include "platform/ModuleState.h"
#include "platform/PictureRegistry.h"
#include "platform/Timer.h"

namespace {

struct UpdateCheckState {
  RunWindowOnline::UpdateCheckRun run = [](const QString& productId, const QString& serverAddress,
                                               const QPixmap& logo) {
    VersionChecker checker(productId, serverAddress, logo);
    checker.CheckForNewVersion(true);
  };
};

platform::ModuleState<UpdateCheckState> state("RunWindowUpdateCheck");

}  // namespace

RunWindowOnline::UpdateCheckRun& RunWindowOnline::SilentUpdateCheck() { return state->run; }

void RunWindowOnline::InstallUpdateCheckTrigger() {
  if (UpdateChecker) UpdateChecker->Action = [this] { UpdateChecker_Action(); };
}

void RunWindowOnline::UpdateChecker_Action() {
  // Read when the timer fires, so a change made since start-up counts.
  if (!PrefsStore::GetPrefBoolean(QStringLiteral("CheckForUpdates"), true)) return;
  if (state->run)
    state->run(VersionChecker::ProductIdSetting(), VersionChecker::ServerAddressSetting(),
               Pictures::Get(QStringLiteral("AppIconSmallPict")));
}
