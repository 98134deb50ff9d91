#include "hotkeys/ui/HotkeyMessages.h"

#include "app/ui/AlertWindows.h"
#include "app/ui/WindowUtilities.h"
#include "hotkeys/HotkeySender.h"

namespace HotkeyMessages {

void Install() {
  GlobalMethods::InstallHotkeyFailureNotice([](const QString& text, const QString& reason) { ShowAlert(text, reason); });
  // On the stage the notice that takes neither the keyboard nor the pedals;
  // in the editor, whose user is trying the hotkey out, its alert.
  GlobalMethods::InstallHotkeyTargetMissingNotice(
      [](GlobalMethods::HotkeyFiredFrom from, const QString& text, const QString& reason) {
        if (from == GlobalMethods::HotkeyFiredFrom::Stage)
          ShowStageNotice(text, reason);
        else
          ShowAlert(text, reason);
      });
  GlobalMethods::InstallPopupCloser([] { GlobalMethods::CloseOpenPopups(); });
}

}  // namespace HotkeyMessages
