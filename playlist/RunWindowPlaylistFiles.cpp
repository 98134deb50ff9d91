// The main window's playlist file operations.
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "platform/Dialogs.h"
#include "ui/mainwindow/RunWindow.h"

void RunWindow::CreateNewPlaylist() {
  // Creates "Untitled Play List.pls" in the playlist folder and a library row for it (playlist documents).
}

void RunWindow::AddToPlaylist() {
  // Asks for songs in the audio folder and appends a row for each (playlist documents).
}

void RunWindow::AddFolderToPlayList() {
  // Asks for a folder and appends a row for each song file in it (playlist documents).
}

void RunWindow::RemoveFromPlaylist() {
  // Removes the selected rows and selects a neighbour (playlist documents).
}

void RunWindow::GetInfoForPlayListItem() {
  // Opens a song information window on the selected row (playlist documents).
}

void RunWindow::SavePlaylistNoDialog() {
  // Writes the open playlist to PlaylistFilename and marks it saved (playlist documents).
}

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

platform::FolderItem RunWindow::GetRecentOpenFolderItem(int index) const {
  if (index < 0 || index > 4) return {};
  const platform::FolderItem file = PrefsStore::GetPrefFolderItem(QStringLiteral("RecentFile%1").arg(index + 1),
                                                                  platform::FolderItem::DefaultFolder());
  if (!file.Exists() || file.IsFolder()) return {};
  return file;
}

QString RunWindow::ExtensionStripped(const platform::FolderItem& file) {
  if (file.IsNull()) return QString();
  const QString name = file.Name();
  const qsizetype n = name.size();
  if (n >= 4 && name.at(n - 4) == QLatin1Char('.')) return name.left(n - 4);
  if (n >= 5 && name.at(n - 5) == QLatin1Char('.')) return name.left(n - 5);
  return name;
}
