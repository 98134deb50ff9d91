// Closing the main window and quitting: what the window keeps across runs
// is stored, the open playlist saved, and the program ends.
#include <QCoreApplication>

#include "app/PrefsStore.h"
#include "app/ShowSettings.h"
#include "app/ui/WindowUtilities.h"
#include "midi/MIDIPlayer.h"
#include "midi/MidiLink.h"
#include "platform/ui/Dialogs.h"
#include "platform/ListBox.h"
#include "platform/ModuleState.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

struct ShellState {
  std::function<void()> quitApplication;
};
ShellState shellState;
platform::ModuleReset shellReset("RunWindow.Shell", [] { shellState = ShellState(); });

}  // namespace

std::function<void()>& RunWindow::QuitApplication = shellState.quitApplication;

bool RunWindow::SavePlaylistBeforeClosing() {
  // Without a file there is nowhere to save to without a dialog.
  if (PlaylistFilename.IsNull() || changesDropped_) return true;
  while (!SavePlaylistNoDialog()) {
    // The failure was reported; the changes are not dropped without the user's word.
    switch (platform::Dialogs::AskSaveChanges(
        QStringLiteral("Do you want to save the changes to the play list before quitting?"),
        QStringLiteral("The play list could not be saved. If you don't save, your changes will be lost."))) {
      case platform::Dialogs::SaveAnswer::Save:
        continue;
      case platform::Dialogs::SaveAnswer::DontSave:
        changesDropped_ = true;  // not asked again in this shut-down
        return true;
      case platform::Dialogs::SaveAnswer::Cancel:
        return false;
    }
  }
  return true;
}

bool RunWindow::CancelClose(bool appQuitting) {
  (void)appQuitting;
  // A window that never opened for the show closes as a plain window.
  if (!WindowIsOpen) return false;
  PrefsStore::SetPrefWindow(QStringLiteral("RunWindow"), this);
  // A locked playlist is never saved on closing.
  if (WindowNeedsSaving && !LockButton->Value() && !SavePlaylistBeforeClosing()) return true;
  return false;
}

void RunWindow::Event_Close() {
  if (!WindowIsOpen) return;
  PrefsStore::SetPrefWindow(QStringLiteral("RunWindow"), this);
  PrefsStore::SetPrefBoolean(QStringLiteral("LeftSplitterCollapsed"), LeftSplitterIsCollapsed);
  PrefsStore::SetPrefBoolean(QStringLiteral("RightSplitterCollapsed"), RightSplitterIsCollapsed);
  PrefsStore::SetPrefNumber(QStringLiteral("PlaylistLeft"), Playlist->x());
  PrefsStore::SetPrefNumber(QStringLiteral("PlaylistWidth"), Playlist->width());
  PrefsStore::SetPrefNumber(QStringLiteral("PlaylistWidthWithUncollapsedRightSplitter"),
                            PlaylistWidthWithUncollapsedRightSplitter);
  PrefsStore::SetPrefNumber(QStringLiteral("PlaylistLeftWithUncollapsedLeftSplitter"),
                            PlaylistLeftWithUncollapsedLeftSplitter);
  PrefsStore::SetPrefBoolean(QStringLiteral("ShowButtonView"), ShowingButtonView);
  CleanupTempMIDIFiles();
  GlobalMethods::RemoveFromWindowMenu(this);
  QuitProgram();
}

void RunWindow::CleanupTempMIDIFiles() {
  // Only the program's own temporary folder: other programs' files stay.
  MIDIPlayer::DeleteTemporaryMIDIFiles();
}

void RunWindow::QuitProgram() {
  // Closing the windows below closes this one, whose closing calls here
  // again: that second call has nothing left to do.
  if (quitting_) return;
  quitting_ = true;
  if (WindowNeedsSaving && !LockButton->Value() && !SavePlaylistBeforeClosing()) {
    quitting_ = false;  // the user chose to stay
    return;
  }
  GlobalMethods::ProgramIsQuitting = true;
  DatabaseModule::UpdateButtonViewConfigInDatabase();
  MidiLink::MidiLinkCloseMIDIDestination(0);
  platform::Window::SetAppQuitting(true);
  GlobalMethods::CloseAllWindows();
  if (QuitApplication)
    QuitApplication();
  else
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}
