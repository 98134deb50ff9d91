// Closing the main window and quitting: what the window keeps across runs
// is stored, the open playlist saved, and the program ends.
#include <QCoreApplication>

#include "app/PrefsStore.h"
#include "app/ShowSettings.h"
#include "app/ui/WindowUtilities.h"
#include "midi/MIDIPlayer.h"
#include "lyrics/LyricSaves.h"
#include "midi/MidiLink.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/ListBox.h"
#include "platform/ModuleState.h"
#include "playlist/DatabaseModule.h"
#include "playlist/SongWrites.h"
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
  // Closing this window quits the program, so it closes only once every
  // other window has let itself be closed; a quit under way has done that.
  if (quitStage_ == QuitStage::None) return !CloseOtherWindowsToQuit();
  return false;
}

void RunWindow::Event_Close() {
  if (!WindowIsOpen) return;
  StoreWindowPreferences();
  CleanupTempMIDIFiles();
  GlobalMethods::RemoveFromWindowMenu(this);
  QuitProgram();
}

void RunWindow::StoreWindowPreferences() {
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
}

void RunWindow::CleanupTempMIDIFiles() {
  // Only the program's own temporary folder: other programs' files stay.
  MIDIPlayer::DeleteTemporaryMIDIFiles();
}

bool RunWindow::CloseOtherWindowsToQuit() {
  quitStage_ = QuitStage::Asking;
  // A locked playlist is never saved on closing.
  const bool stays = WindowNeedsSaving && !LockButton->Value() && !SavePlaylistBeforeClosing();
  if (!stays) {
    GlobalMethods::ProgramIsQuitting = true;
    platform::Window::SetAppQuitting(true);
    DatabaseModule::UpdateButtonViewConfigInDatabase();
    // Each window asks its own question; the first that keeps its window
    // open ends the quit, and the windows not asked yet stay as they are.
    if (GlobalMethods::CloseAllWindows(this)) {
      quitStage_ = QuitStage::OthersClosed;
      return true;
    }
  }
  // The user stays: the show goes on with everything as it was, the
  // readouts drawn again, and the next quit asks its questions afresh.
  GlobalMethods::ProgramIsQuitting = false;
  platform::Window::SetAppQuitting(false);
  changesDropped_ = false;
  quitStage_ = QuitStage::None;
  DrawVolumeSetting();
  return false;
}

bool RunWindow::SaveForSessionEnd(bool mayAsk) {
  if (!WindowIsOpen) return true;
  // The playlist as a quit saves it: a locked one never.
  if (WindowNeedsSaving && !LockButton->Value()) {
    if (!mayAsk) {
      (void)WritePlaylist();
    } else if (!SavePlaylistBeforeClosing()) {
      return false;
    }
  }
  // Changes let go here are asked about again if the program quits later:
  // the session's end may yet be refused by another program.
  changesDropped_ = false;
  if (mayAsk) {
    for (QWidget* w : GlobalMethods::WindowList()) {
      auto* window = dynamic_cast<platform::Window*>(w);
      if (window && window != this && w->isWindowModified() && window->KeepsWorkAtSessionEnd()) return false;
    }
  }
  StoreWindowPreferences();
  DatabaseModule::UpdateButtonViewConfigInDatabase();
  DatabaseModule::FlushSongWrites();
  return true;
}

void RunWindow::QuitProgram() {
  // This window's own closing below calls here again, and so does a quit
  // asked for while the windows are being asked: nothing is left to do.
  if (quitStage_ == QuitStage::Asking || quitStage_ == QuitStage::Ending) return;
  if (quitStage_ == QuitStage::None && !CloseOtherWindowsToQuit()) return;
  quitStage_ = QuitStage::Ending;
  // This window closes last (its closing stores its state). When its close
  // box began the quit it is closing already, and this does nothing.
  if (isVisible()) close();
  // The lyric saves and the play counts and settings still on their way are
  // written first; a lyric save that failed is told.
  LyricSaves::Finish();
  DatabaseModule::FlushSongWrites();
  // The MIDI output closes only once nothing can keep the program running.
  MidiLink::MidiLinkCloseMIDIDestination(0);
  if (QuitApplication)
    QuitApplication();
  else
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}
