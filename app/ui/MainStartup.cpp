// The application's opening and closing: the start-up sequence that brings up
// every subsystem and the main window.
#include "app/ui/MainEvents.h"

#include <QTimer>

#include "app/Main.h"

#include "app/ui/AboutBox.h"
#include "app/ui/AlertWindows.h"
#include "app/GlobalState.h"
#include "app/ui/HelpViewer.h"
#include "app/ui/PointerShapes.h"
#include "app/ui/SettingsMessages.h"
#include "app/PrefsStore.h"
#include "app/util/SystemFacts.h"
#include "lighting/ConfigStore.h"
#include "midi/MidiLink.h"
#include "platform/Fonts.h"
#include "platform/ui/Dialogs.h"
#include "platform/UserFolders.h"
#include "platform/media/Media.h"
#include "playlist/ui/MigrationAnnouncement.h"
#include "playlist/ui/SongDatabaseMessage.h"
#include "ui/mainwindow/RunWindow.h"

namespace MainEvents {

Main::Startup Event_Open(Main& app) {
  // 1. Without the media layer nothing can play.
  if (!platform::media::MediaLayerPresent()) {
    QuickTimeAlert* alert = QuickTimeAlert::Shared();
    platform::Dialogs::ShowModal(*alert);
    return app.RecordStartup(Main::Startup::Quitting);
  }

  // 2. Start-up goes on whatever the MIDI layer reports.
  MidiLink::MidiLinkInitialize();

  // 3. The preferences need a little room on the disk that holds them.
  const qint64 freeKB = platform::VolumeFreeSizeKB(platform::SpecialFolder::Preferences());
  // A probe that cannot read the volume does not stop the show.
  if (freeKB >= 0 && freeKB < Main::MinimumFreeSpaceKB) {
    app.NotEnoughFreeSpaceFlag = true;
    auto* alert = new QuittingAlertBox;
    alert->BigText->setText(QStringLiteral("Not enough free space available to initialize preferences."));
    alert->SmallText->setText(QStringLiteral("Free up at least 20KB of disk space and retry."));
    platform::Dialogs::ShowModal(*alert);
    return app.RecordStartup(Main::Startup::Stopped);
  }
  app.NotEnoughFreeSpaceFlag = false;

  // 4.-7. Preferences, light configuration, older installation, folder tree.
  // A settings file found damaged or unreadable is told once, here.
  SettingsMessages::TellOpened(PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs")));
  ConfigStore::InitConfigFile();
  app.MigrateAppFolderFilesToDocumentsFolder(&MigrationAnnouncement::Show);
  const platform::SaveOutcome folders = app.PrefFolderSetup();
  // A file that could not be read has just been told about.
  if (PrefsStore::IsBound()) SettingsMessages::TellNotSaved(folders, SettingsMessages::Moment::Startup);

  // 8.-9.
  app.SetStartMenuStates();
  app.LightshowBuilderWindowOpen = false;
  app.DefaultFont = QStringLiteral("Geneva");

  // 13. The main window carries the rest of start-up from its own opening.
  // The splash it opens with is up first: building the window takes a
  // while, and the user sees the program start meanwhile.
  if (RunWindow::OpenForTheShow) aboutDlog::PutUpSplash();
  // 10.-12. What tells nothing and only the main window needs is done while
  // the splash stands: the help pages, the mixer's test (it opens the sound
  // system), and the stand-ins for the fonts of the window's texts that this
  // system lacks (looking each up asks the font configuration; the splash and
  // the alerts before it draw in the system's own font).
  if (RunWindow::OpenForTheShow) platform::InstallFontSubstitutions();
  GlobalMethods::ProcessorSpeed = GlobalMethods::GetProcessorSpeed();
  UniHelpGlobals::UniHelp = std::make_unique<UniHelpEngine>();
  GlobalMethods::SetSystemVolumeControllableFlag();
  auto* window = new RunWindow;
  window->setAttribute(Qt::WA_DeleteOnClose, true);
  GlobalMethods::PlayListEditor = window;
  window->show();
  // The pointer's shapes are read from the cursor theme once, here, rather
  // than on the show's thread the first time one is taken: queued behind
  // the first window's drawing, ahead of anything the user can start.
  QTimer::singleShot(0, &PointerShapes::LoadAhead);
  return app.RecordStartup(Main::Startup::Running);
}

void Event_Close(Main&) {
  // The play counts and song settings the song database has not taken yet:
  // written, kept for the next start, or told.
  SongDatabaseMessage::EndWritesAtQuit();
  // When start-up stopped for lack of space no preferences file is bound,
  // and this writes nothing. Settings that cannot be written are told
  // before the program ends: they are lost with it.
  SettingsMessages::TellNotSaved(PrefsStore::SavePrefs(), SettingsMessages::Moment::Quit);
}

}  // namespace MainEvents
