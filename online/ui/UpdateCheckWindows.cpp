/*
 * Connects the version checker's two hooks to real windows, so Install must run before a check has
 * something to show.
 */
#include "online/ui/UpdateCheckWindows.h"

#include "app/ui/AlertWindows.h"
#include "online/VersionChecker.h"
#include "online/ui/UpdateWindow.h"
#include "platform/ui/Dialogs.h"

namespace UpdateCheckWindows {

void Install() {
  // The update window gets the description's Linux update.
  VersionChecker::ShowUpdateWindow = [](const UpdateOffer& offer) {
    // Most arguments are plain strings, so a swapped pair would still compile; keep the
    // constructor's order.
    UpdaterWindow window(offer.newVersion, offer.changes, offer.linuxDownload, offer.displayName, offer.logo,
                         offer.linuxInstallerFileName, offer.linuxExecutableFileName, offer.diskImageName);
    platform::Dialogs::ShowModal(window);
  };
  VersionChecker::ShowMessage = [](const QString& text, const QString& detail) { ShowAlertAndWait(text, detail); };
}

}  // namespace UpdateCheckWindows
