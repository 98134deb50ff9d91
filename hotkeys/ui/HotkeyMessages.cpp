#include "hotkeys/ui/HotkeyMessages.h"

#include "app/ui/AlertWindows.h"
#include "app/ui/WindowUtilities.h"
#include "hotkeys/HotkeySender.h"

namespace HotkeyMessages {

void Install() {
  GlobalMethods::InstallHotkeyFailureNotice([](const QString& text, const QString& reason) { ShowAlert(text, reason); });
  GlobalMethods::InstallPopupCloser([] { GlobalMethods::CloseOpenPopups(); });
}

}  // namespace HotkeyMessages
