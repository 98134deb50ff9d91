// Repairs of missing files tied to the main window: its answers, its
// floating windows, and its playlist, marked for saving when a repair
// changed it.
#include <QPointer>

#include "app/GlobalState.h"
#include "app/ui/MainWindowQuestions.h"
#include "platform/widgets/ListBox.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/EventFileValidation.h"
#include "playlist/SavedFileReference.h"
#include "playlist/ui/FileRepairQuestions.h"
#include "playlist/ui/MainWindowFileRepair.h"
#include "ui/mainwindow/RunWindow.h"

namespace {
constexpr int kFirstPlaylistFileRow = 4;  // rows 0-3 of the library are the built-in views
}  // namespace

FileRepairContext MainWindowFileRepairContext() {
  FileRepairContext context = FileRepairQuestions::Asked(FileRepairContext());
  context.answers = MainWindowReplaceAnswers();
  QPointer<RunWindow> window = GlobalMethods::PlayListEditor;
  if (!window) return context;
  context.closeFloatingWindows = [window] {
    if (window) window->TempTurnOffFloatingWindows();
  };
  context.reinstateFloatingWindows = [window] {
    if (window) window->ReinstateFloatingWindows();
  };
  context.markPlaylistModified = [window] {
    if (!window || !window->PlayListLibraryList) return;
    if (window->PlayListLibraryList->ListIndex() < kFirstPlaylistFileRow) return;
    window->MarkToBeSaved();
  };
  return context;
}

void ValidateEventFilesOnPlaylist(int row) {
  RunWindow* window = GlobalMethods::PlayListEditor;
  if (!window || !window->Playlist) return;
  ValidateEventFiles(*window->Playlist, row, MainWindowFileRepairContext(), [window](int changed) {
    const int library = window->PlayListLibraryList ? window->PlayListLibraryList->ListIndex() : -1;
    if (library < kFirstPlaylistFileRow) {
      DatabaseModule::SaveSongToDatabase(changed);
    } else {
      window->MarkToBeSaved();
    }
  });
}
