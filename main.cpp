// Quorvane: runs a live show to backing tracks.
#include <QApplication>
#include <QTimer>

#include "app/ui/ErrorReport.h"
#include "app/FileTypes.h"
#include "app/Main.h"
#include "app/ui/MainEvents.h"
#include "midi/MidiSongReader.h"
#include "online/ui/JoinMailingList.h"
#include "online/ui/UpdateCheckWindows.h"
#include "app/ui/ModelMessages.h"
#include "app/ui/StartupReport.h"
#include "platform/EventGuard.h"
#include "platform/ui/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/KeySender.h"
#include "platform/PictureRegistry.h"
#include "platform/media/Media.h"
#include "ui/mainwindow/RunWindow.h"
#include "platform/Window.h"

namespace {

// Keeps the show running when an event handler throws: the exception goes
// to the error report instead of ending the program.
class QuorvaneApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      platform::ReportUnhandledException(std::current_exception());
      return false;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  const qint64 mainEntered = StartupReport::Now();
  QuorvaneApplication qapp(argc, argv);
  // The benchmarks' start-up timing, when they ask for it.
  StartupReport::InstallIfAsked(mainEntered);
  QApplication::setApplicationName(QStringLiteral("Quorvane"));
  QApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));

  platform::InstallFontSubstitutions();
  platform::Dialogs::SetWarningPicture(Pictures::Get(QStringLiteral("AppIconWarning")));
  // An exception no handler caught goes to the error report.
  ErrorReport::InstallUnhandledExceptionHandler();
  // The file types exist before the application object.
  FileTypes::Initialize();
  platform::Dialogs::SetFilterTranslator(&FileTypes::NameFilters);
  // What the model reports while it works reaches the user in these messages.
  ModelMessages::Install();
  // MIDI songs play as audio through the program's own MIDI file reader.
  MIDIPlayer::InstallMidiSongReader();

  // A newer version found by the update check opens the update window, and
  // a check the user asked for tells its answer; the first start offers the
  // mailing list.
  UpdateCheckWindows::Install();
  JoinMailingList::Offer = [] {
    JoinMailingList window;
    platform::Dialogs::ShowModal(window);
    return true;
  };

  // The main window this program shows runs its whole opening (splash, first
  // questions, timers, last playlist); windows made by the tests stay bare.
  RunWindow::OpenForTheShow = true;
  // The decoding and synthesizer libraries load on a thread of their own
  // while the splash stands (it is up well within 200 ms), before a song
  // needs them; one that needs them sooner waits for them.
  QTimer::singleShot(200, [] { platform::media::LoadLibrariesInBackground(); });
  Main app;
  Main::Startup state = Main::Startup::Quitting;
  platform::GuardedCall([&] { state = MainEvents::Event_Open(app); });
  if (state != Main::Startup::Running) return 0;

  QObject::connect(&qapp, &QCoreApplication::aboutToQuit, [&app] {
    platform::Window::SetAppQuitting(true);
    platform::GuardedCall([&] { MainEvents::Event_Close(app); });
    // Hotkeys still on their way are dropped, the one under way stops at
    // once: the show is over, and keys typed into another application after
    // this program has gone (or a quit held up by a slow window manager)
    // would be worse than keys not typed.
    platform::KeySender::StopSending();
  });
  return qapp.exec();
}
