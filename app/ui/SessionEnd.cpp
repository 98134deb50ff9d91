#include "app/ui/SessionEnd.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <cstdio>

#include "app/GlobalState.h"
#include "app/PrefsStore.h"
#include "app/ui/SettingsMessages.h"
#include "platform/EventGuard.h"
#include "platform/ShutdownSignals.h"
#include "ui/mainwindow/RunWindow.h"

namespace SessionEnd {

void QuitAsAsked() {
  if (RunWindow* window = GlobalMethods::PlayListEditor) {
    window->FileQuit_Action();
    return;
  }
  // The main window has gone: the program is ending already.
  QCoreApplication::quit();
}

bool SaveForSession(bool mayAsk) {
  RunWindow* window = GlobalMethods::PlayListEditor;
  if (window && !window->SaveForSessionEnd(mayAsk)) return false;
  const platform::SaveOutcome written = PrefsStore::SavePrefs();
  if (mayAsk) SettingsMessages::TellNotSaved(written, SettingsMessages::Moment::Quit);
  return true;
}

void Install() {
  if (!platform::ShutdownSignals::Install([](int) { platform::GuardedCall(QuitAsAsked); }))
    std::fputs("Quorvane: the signals of a logout or Ctrl+C cannot be caught; they end the program at once.\n",
               stderr);
  auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!application) return;
  // As the session protocol asks: questions only once the session has let
  // the program interact, the interaction handed back once they are answered
  // (other programs may then ask theirs), and no quit here: the session ends
  // the program when it ends.
  QObject::connect(application, &QGuiApplication::commitDataRequest, application, [](QSessionManager& manager) {
    const bool mayAsk = manager.allowsInteraction();
    bool goOn = true;
    platform::GuardedCall([&] { goOn = SaveForSession(mayAsk); });
    // The refusal goes with the end of the interaction: cancelled first.
    if (!goOn) manager.cancel();
    if (mayAsk) manager.release();
  });
}

}  // namespace SessionEnd
