// The playlist library list: the library views and the playlist files.
#include <QCursor>

#include "app/FileTypes.h"
#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/PrefsStore.h"
#include "app/ui/QuestionWindows.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/ListBox.h"
#include "playlist/SavedFileReference.h"
#include "platform/PictureRegistry.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// Rows 0 to 3 are the built-in views; playlist files start here.
constexpr int kFirstPlaylistRow = 4;

const QString kNewPlaylist = QStringLiteral("  New Playlist");
const QString kDuplicatePlaylist = QStringLiteral("  Duplicate Playlist");
const QString kRenamePlaylist = QStringLiteral("  Rename Playlist");
const QString kDeletePlaylist = QStringLiteral("  Delete Playlist");

QAction* AddItem(QMenu& menu, const QString& caption, const QString& picture) {
  QAction* action = menu.addAction(caption);
  // A picture the registry does not have yet leaves the item without an icon.
  if (Pictures::Has(picture)) action->setIcon(QIcon(Pictures::Get(picture)));
  return action;
}

}  // namespace

void RunWindowPlaylist::FillPlayListLibrary() {
  if (!PlayListLibraryList) return;
  PlayListLibraryList->DeleteAllRows();
  // A name being typed went with its row, and the list drops such an edit
  // without its lost-focus event: nothing holds the switch any more.
  Self().PlayListNameIsBeingEdited = false;
  NewPlaylistBeingNamed = platform::FolderItem();
  for (const QString& view : {QStringLiteral("All Songs in Library"), QStringLiteral("All Audio in Library"),
                              QStringLiteral("All MIDI in Library"), QStringLiteral("Top 25 Most Played")})
    PlayListLibraryList->AddRow(QStringList{view, QString()});

  platform::FolderItem folder =
      PrefsStore::GetPrefFolderItem(QStringLiteral("PlaylistFolder"), platform::FolderItem::DefaultFolder());
  if (!folder.IsFolder()) folder = platform::FolderItem::DefaultFolder();
  for (const platform::FolderItem& item : folder.Children()) {
    if (item.IsFolder() || !FileTypes::Matches(QStringLiteral("Playlist"), item)) continue;
    PlayListLibraryList->AddRow(QStringList{ExtensionStripped(item), MakeSavedFileReference(item)});
  }
}

void RunWindowPlaylist::HandlePlaylistLibraryContextualMenu() {
  if (!PlayListLibraryList) return;
  const int row = PlayListLibraryList->ListIndex();
  if (row < 0) return;

  QMenu menu;
  AddItem(menu, kNewPlaylist, QStringLiteral("AddMenuImage"));
  // A built-in view has no file to copy, rename or delete, so it offers
  // only a new playlist.
  if (row >= kFirstPlaylistRow) {
    AddItem(menu, kDeletePlaylist, QStringLiteral("DeleteMenuImage"));
    AddItem(menu, kDuplicatePlaylist, QStringLiteral("DuplicateMenuImage"));
    AddItem(menu, kRenamePlaylist, QStringLiteral("RenameMenuImage"));
  }
  QAction* chosen = platform::ContextualMenu::Exec(menu, QCursor::pos());
  if (!chosen) return;
  const QString caption = chosen->text();
  if (caption == kNewPlaylist) {
    CreateNewPlaylist();
  } else if (caption == kDuplicatePlaylist) {
    DuplicatePlaylist();
  } else if (caption == kRenamePlaylist) {
    RenamePlaylist();
  } else if (caption == kDeletePlaylist) {
    Self().TempTurnOffFloatingWindows();
    AlertDeletePlaylist question(PlayListLibraryList);
    question.PlaylistFileDeleted = [this](const platform::FolderItem& file) { PlaylistFileDeleted(file); };
    platform::Dialogs::ShowModal(question);
    Self().ReinstateFloatingWindows();
  }
}

void RunWindowPlaylist::PlaylistFileDeleted(const platform::FolderItem& file) {
  if (file.IsNull() || PlaylistFilename.IsNull() || PlaylistFilename.Path() != file.Path()) return;
  // The songs stay on screen, but a save must no longer bring the deleted
  // file back: the content is now a playlist without a file.
  PlaylistFilename = platform::FolderItem();
  PlaylistFileExists = false;
  WindowSaved();
  if (Main* app = App()) app->FileSaveMenuState = false;
  MainMenu::Menu().UpdateMenus();
}
