// Playlist file commands: new, duplicate, rename, save under a chosen name.
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "platform/Dialogs.h"
#include "ui/mainwindow/RunWindow.h"

void RunWindow::CreateNewPlaylist() {}
void RunWindow::DuplicatePlaylist() {}
void RunWindow::RenamePlaylist() {}

void RunWindow::SavePlaylistWithDialog() {
  const platform::FolderItem folder =
      PrefsStore::GetPrefFolderItem(QStringLiteral("PlaylistFolder"), platform::FolderItem::DefaultFolder());
  const std::optional<platform::FolderItem> chosen = platform::Dialogs::GetSaveFile(
      folder.Path(), PlaylistFilename.IsNull() ? QString() : PlaylistFilename.Name(), QStringLiteral("Playlist"));
  if (!chosen) {
    SaveWasCancelled = true;
    return;
  }
  // A file of the chosen name is replaced by the save itself, and only once
  // the new content is complete; it is never deleted beforehand.
  PlaylistFileExists = true;
  PlaylistFilename = *chosen;
  SavePlaylistNoDialog();
  if (Main* app = App()) app->TidyRecentList(PlaylistFilename);
}

