// Playlist file commands: new, duplicate, rename, save under a chosen name.
#include "app/ui/AlertWindows.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "app/ui/SaveFlow.h"
#include "app/ui/SettingsMessages.h"
#include "app/util/FileLists.h"
#include "platform/ui/Dialogs.h"
#include "platform/FileErrors.h"
#include "platform/FileReference.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "playlist/PlaylistFile.h"
#include "playlist/SavedFileReference.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

constexpr int kFirstPlaylistRow = 4;
const QString kExtension = QStringLiteral(".pls");

platform::FolderItem PlaylistFolder() {
  const platform::FolderItem folder =
      PrefsStore::GetPrefFolderItem(QStringLiteral("PlaylistFolder"), platform::FolderItem::DefaultFolder());
  return folder.IsNull() ? platform::FolderItem::DefaultFolder() : folder;
}

// `base` + ".pls" when no item of the folder has that name (letter case
// ignored), else `base` + the smallest number from 2 up that makes it free.
QString FreeName(const QString& base, const platform::FolderItem& folder) {
  QString name = base + kExtension;
  for (qint64 n = 2; GlobalMethods::IsFileInFolder(name, folder); ++n) name = base + platform::Str(n) + kExtension;
  return name;
}

// Opens the name cell of a library row for typing, the whole name selected.
// A list that is not on screen cannot edit, and then no editing is pending.
void StartNameEditing(RunWindow& window, int row) {
  platform::ListBox& library = *window.PlayListLibraryList;
  library.SetCellType(row, 0, platform::ListBox::TypeEditable);
  library.EditCell(row, 0);
  if (!library.IsEditing()) {
    library.SetCellType(row, 0, platform::ListBox::TypeNormal);
    window.PlayListNameIsBeingEdited = false;
  }
}

// After a save under a new name the library shows that playlist: its row
// (added when the file is new to the playlist folder) is selected without
// switching playlists, since the window already shows it.
void SelectSavedPlaylistInLibrary(RunWindow& window, const platform::FolderItem& file) {
  platform::ListBox* library = window.PlayListLibraryList;
  if (!library || file.IsNull() || file.Parent() != PlaylistFolder()) return;
  int row = -1;
  for (int r = kFirstPlaylistRow; r < library->RowCount() && row < 0; ++r) {
    const platform::FolderItem listed = platform::ResolvePersistentReference(library->Cell(r, 1));
    if (!listed.IsNull() && listed.Path() == file.Path()) row = r;
  }
  if (row < 0) {
    library->AddRow(QStringList{RunWindow::ExtensionStripped(file), MakeSavedFileReference(file)});
    row = library->LastIndex();
  }
  window.CurrentPlayListLibraryRow = row;
  if (library->ListIndex() == row) return;
  window.LibraryRowBeingRestored = true;
  library->SetListIndex(row);
  window.LibraryRowBeingRestored = false;
}

// `reason`: the system's words for the failure, shown on a line of its own.
void ReportDiskError(const QString& reason) {
  ShowAlert(QStringLiteral("A disk error has occurred."),
            platform::WithReason(QStringLiteral("Check the disk storage media."), reason));
}

}  // namespace

void RunWindowPlaylist::CreateNewPlaylist() {
  const platform::FolderItem folder = PlaylistFolder();
  const QString name = FreeName(QStringLiteral("Untitled Play List"), folder);
  const platform::FolderItem file = folder.Child(name);
  // The file holds only the header of an empty playlist.
  if (!file.IsNull() && PlaylistFile::Write(file, {}, 3)) {
    if (PlayListLibraryList) {
      PlayListLibraryList->AddRow(QStringList{name.left(name.size() - kExtension.size()), MakeSavedFileReference(file)});
      Self().PlayListNameIsBeingEdited = true;
      NewPlaylistBeingNamed = file;
      StartNameEditing(Self(), PlayListLibraryList->LastIndex());
      if (!Self().PlayListNameIsBeingEdited) {
        // No name can be typed here: the playlist keeps its free name and is
        // the one shown at once.
        NewPlaylistBeingNamed = platform::FolderItem();
        Self().SelectNewPlaylist(file);
      }
    }
  } else {
    ReportDiskError(file.IsNull() ? QString() : platform::LastFileError());
  }
  Self().SetupButtonViewButtons();
}

void RunWindowPlaylist::DuplicatePlaylist() {
  if (!PlayListLibraryList) return;
  const int row = PlayListLibraryList->ListIndex();
  if (row < kFirstPlaylistRow) return;  // a built-in view has no file to copy
  const platform::FolderItem source = platform::ResolvePersistentReference(PlayListLibraryList->Cell(row, 1));
  if (source.IsNull() || source.IsFolder()) {
    ShowAlert(QStringLiteral("Could not duplicate the play list ") + PlayListLibraryList->Cell(row, 0) +
                  QStringLiteral("."),
              QStringLiteral("The file is either damaged, missing, or of the wrong format."));
    return;
  }
  const platform::FolderItem folder = source.Parent();
  const QString base = QStringLiteral("Copy of ") + PlayListLibraryList->Cell(row, 0);
  const QString name = FreeName(base, folder);
  const platform::FolderItem copy = folder.Child(name);
  // The copy is made beside the source and completed before it gets its name.
  if (copy.IsNull() || !source.CopyFileTo(copy)) {
    ReportDiskError(copy.IsNull() ? QString() : platform::LastFileError());
    return;
  }
  PlayListLibraryList->AddRow(QStringList{ExtensionStripped(copy), MakeSavedFileReference(copy)});
}

void RunWindowPlaylist::RenamePlaylist() {
  if (!PlayListLibraryList) return;
  const int row = PlayListLibraryList->ListIndex();
  if (row < kFirstPlaylistRow) return;  // the built-in views keep their names
  NewPlaylistBeingNamed = platform::FolderItem();
  StartNameEditing(Self(), row);
}

void RunWindowPlaylist::SavePlaylistWithDialog() {
  SaveWasCancelled = false;
  SaveFlow::Request request;
  request.startFolder = PlaylistFolder().Path();
  request.fileType = QStringLiteral("Playlist");
  // A name typed without the playlists' extension gets it, or neither the
  // library nor the Open dialog would list the file.
  request.extension = kExtension;
  // A file of the chosen name is replaced by the save itself, and only once
  // the new content is complete; it is never deleted beforehand.
  request.write = [this](const SaveFlow::Target& target) {
    const bool oldExists = PlaylistFileExists;
    const platform::FolderItem oldFile = PlaylistFilename;
    PlaylistFileExists = true;
    PlaylistFilename = target.file;
    const platform::SaveOutcome outcome = WritePlaylist();
    if (!outcome.IsWritten()) {
      // The playlist stays with the file it had, so a later save does not go
      // to a file that holds something else.
      PlaylistFileExists = oldExists;
      PlaylistFilename = oldFile;
    }
    return outcome;
  };
  request.failure = [](const SaveFlow::Target& target) {
    return SaveFlow::Message{QStringLiteral("Could not create the file ") + target.file.Name() + QStringLiteral("."),
                             QStringLiteral("Check your disk storage medium.")};
  };
  if (!SaveFlow::SaveWithDialog(request).outcome.IsWritten()) {
    SaveWasCancelled = true;
    return;
  }
  if (Main* app = App())
    SettingsMessages::TellNotSaved(app->TidyRecentList(PlaylistFilename), SettingsMessages::Moment::RecentList);
  SelectSavedPlaylistInLibrary(Self(), PlaylistFilename);
}
