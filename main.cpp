// Quorvane: runs a live show to backing tracks.
#include <QApplication>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "app/ui/ErrorReport.h"
#include "app/FileTypes.h"
#include "app/Main.h"
#include "app/ui/SecondStart.h"
#include "app/ui/SessionEnd.h"
#include "app/ui/MainEvents.h"
#include "midi/MidiSongReader.h"
#include "online/ui/JoinMailingList.h"
#include "online/ui/UpdateCheckWindows.h"
#include "app/ui/ModelMessages.h"
#include "app/ui/StartupReport.h"
#include "platform/EventGuard.h"
#include "platform/ui/Dialogs.h"
#include "platform/KeySender.h"
#include "platform/PictureRegistry.h"
#include "platform/ShutdownSignals.h"
#include "platform/SingleInstance.h"
#include "platform/UserFolders.h"
#include "platform/media/BackgroundJobs.h"
#include "platform/media/Media.h"
#include "ui/mainwindow/RunWindow.h"
#include "platform/widgets/Window.h"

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

// The files the program was started with (Qt has taken its own options).
QStringList FilesToOpen(const QStringList& arguments) {
  QStringList files;
  for (const QString& argument : arguments.mid(1))
    if (!argument.isEmpty() && !argument.startsWith(QLatin1Char('-'))) files.append(argument);
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  const qint64 mainEntered = StartupReport::Now();
  // A write past the file-size limit (`ulimit -f`, a quota) fails as on a
  // full disk, and the writers keep and tell it; left to its default, the
  // signal the kernel sends would end the program and the show with it.
  std::signal(SIGXFSZ, SIG_IGN);
  QuorvaneApplication qapp(argc, argv);
  // The benchmarks' start-up timing, when they ask for it.
  StartupReport::InstallIfAsked(mainEntered);
  QApplication::setApplicationName(QStringLiteral("Quorvane"));
  QApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));

  platform::Dialogs::SetWarningPicture(Pictures::Get(QStringLiteral("AppIconWarning")));
  // One copy per settings folder: a second start hands its files to the
  // copy that runs, which comes to the front, and ends. The first copy's
  // answer may wait for a moment of its start-up.
  platform::SingleInstance instance(platform::SpecialFolder::Preferences().Path());
  switch (instance.Start(FilesToOpen(QApplication::arguments()), {5000, 10000})) {
    case platform::SingleInstance::Claim::HandedOver:
      std::fputs("Quorvane is already running with these settings; its window was brought to the front.\n", stderr);
      return 0;
    case platform::SingleInstance::Claim::NoAnswer:
      SecondStart::TellNoAnswer(instance.OwnerPid());
      return 1;
    case platform::SingleInstance::Claim::Unguarded:
      std::fprintf(stderr, "Quorvane: %s A second copy on these settings is not prevented.\n",
                   instance.Reason().toLocal8Bit().constData());
      break;
    case platform::SingleInstance::Claim::First:
      break;
  }
  instance.Asked = [](const QStringList& files) { platform::GuardedCall([&] { SecondStart::Answer(files); }); };
  // The folders that killed runs left in the temporary folder (with their
  // temporary MIDI files) go, off this thread: the window does not wait for
  // them. A copy that still runs keeps its own.
  const platform::SpecialFolder::BackgroundSweep sweep;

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
  // The decoding, synthesizer and sound output libraries load on a thread of their own
  // while the splash stands (it is up well within 200 ms), before a song
  // needs them; one that needs them sooner waits for them.
  QTimer::singleShot(200, [] { platform::media::LoadLibrariesInBackground(); });
  Main app;
  Main::Startup state = Main::Startup::Quitting;
  platform::GuardedCall([&] { state = MainEvents::Event_Open(app); });
  if (state != Main::Startup::Running) return 0;
  // A logout, a shutdown, a closed terminal or Ctrl+C quits as File > Quit
  // does, and the session's save request saves what a quit saves.
  SessionEnd::Install();

  QObject::connect(&qapp, &QCoreApplication::aboutToQuit, [&app, &instance] {
    // A start from now on waits for this copy to end and then runs.
    instance.StopAnswering();
    platform::Window::SetAppQuitting(true);
    platform::GuardedCall([&] { MainEvents::Event_Close(app); });
    // Hotkeys still on their way are dropped, the one under way stops at
    // once: the show is over, and keys typed into another application after
    // this program has gone (or a quit held up by a slow window manager)
    // would be worse than keys not typed.
    platform::KeySender::StopSending();
  });
  const int status = qapp.exec();
  // The quit is done: a signal from now on ends a program that is slow to
  // end (a device that does not let go) at once, as a logout expects.
  platform::ShutdownSignals::Uninstall();
  // The players let go of at the close end now, while the libraries they
  // use are there (their queues are joined at the end anyway, but then
  // after the statics made since have gone).
  platform::media::WaitForBackgroundMediaJobs();
  return status;
}
