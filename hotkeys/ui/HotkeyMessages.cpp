#include "hotkeys/ui/HotkeyMessages.h"

#include "app/GlobalState.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/WindowUtilities.h"
#include "hotkeys/HotkeySender.h"
#include "ui/mainwindow/RunWindow.h"

namespace HotkeyMessages {

namespace {

// While a show plays nothing may stand in the middle of the stage nor take
// the keyboard: whatever fired the hotkey, it is told on the stage notice.
bool ShowPlays() {
  const RunWindow* main = GlobalMethods::PlayListEditor;
  return main && main->ShowIsRunning;
}

void TellOnStage(const QString& text, const QString& reason) {
  ShowStageNotice(NoticeCause::CueFile, text, reason);
}

}  // namespace

void Install() {
  GlobalMethods::InstallHotkeyFailureNotice([](const QString& text, const QString& reason) {
    if (ShowPlays())
      TellOnStage(text, reason);
    else
      ShowAlert(text, reason);
  });
  // On the stage the notice that takes neither the keyboard nor the pedals;
  // in the editor, whose user is trying the hotkey out, its alert.
  GlobalMethods::InstallHotkeyTargetMissingNotice(
      [](GlobalMethods::HotkeyFiredFrom from, const QString& text, const QString& reason) {
        if (ShowPlays())
          TellOnStage(text, reason);
        else if (from == GlobalMethods::HotkeyFiredFrom::Stage)
          ShowStageNotice(text, reason);
        else
          ShowAlert(text, reason);
      });
  GlobalMethods::InstallPopupCloser([] { GlobalMethods::CloseOpenPopups(); });
}

}  // namespace HotkeyMessages
