// The events of the playlist library list: switching playlists, the library's
// contextual click, renaming a playlist in place, the timers that keep a
// library row selected, and the playlist's own contextual click.
#include <QFile>
#include <QGuiApplication>

#include "app/AlertWindows.h"
#include "app/PrefsStore.h"
#include "app/util/FileLists.h"
#include "app/util/WindowUtilities.h"
#include "platform/Canvas.h"
#include "platform/FileReference.h"
#include "platform/ListBox.h"
#include "platform/RichTextField.h"
#include "platform/Timer.h"
#include "platform/media/MoviePlayer.h"
#include "playlist/SavedFileReference.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

constexpr int kFirstPlaylistRow = 4;
const QString kExtension = QStringLiteral(".pls");

// The wait cursor for as long as it lives.
struct WaitCursor {
  WaitCursor() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~WaitCursor() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::restoreOverrideCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Why a typed playlist name cannot be used, or "" when it can. The name
// becomes "<name>.pls" in `folder`; `self` is the file being renamed, which
// may keep its own name in another letter case.
QString NameProblem(const QString& typed, const platform::FolderItem& folder, const platform::FolderItem& self) {
  const QString name = typed + kExtension;
  if (typed.isEmpty()) return QStringLiteral("A play list needs a name.");
  if (!platform::FolderItem::IsUsableName(typed) || !platform::FolderItem::IsUsableName(name))
    return QStringLiteral("The name \"") + typed + QStringLiteral("\" cannot be used for a file.");
  for (const platform::FolderItem& item : folder.Children()) {
    if (item.Name().compare(name, Qt::CaseInsensitive) != 0) continue;
    if (item.Path() != self.Path()) return QStringLiteral("A play list named \"") + typed + QStringLiteral("\" already exists.");
  }
  return QString();
}

}  // namespace

void RunWindowPlaylistView::InstallPlayListLibraryEvents() {
  RowToTakeDrop = -1;
  if (PlayListLibraryList) {
    platform::ListBox& list = *PlayListLibraryList;
    list.Change = [this] { PlayListLibraryList_Change(); };
    list.MouseDown = [this](int x, int y) { return PlayListLibraryList_MouseDown(x, y); };
    list.DoubleClick = [this] { PlayListLibraryList_DoubleClick(); };
    list.CellGotFocus = [this](int row, int column) { PlayListLibraryList_CellGotFocus(row, column); };
    list.CellLostFocus = [this](int row, int column) { PlayListLibraryList_CellLostFocus(row, column); };
    // The heading never sorts the library: its rows keep the order they were added in.
    list.HeaderPressed = [](int) { return true; };
  }
  if (Playlist) Playlist->MouseDown = [this](int x, int y) { return Playlist_MouseDown(x, y); };
  if (AddPlayListButton) AddPlayListButton->Action = [this] { AddPlayListButton_Action(); };
  if (ActionButton) ActionButton->Action = [this] { ActionButton_Action(); };
  if (ChangeLibraryRow) ChangeLibraryRow->Action = [this] { ChangeLibraryRow_Action(); };
  if (PlayListLibrarySetup) PlayListLibrarySetup->Action = [this] { PlayListLibrarySetup_Action(); };
}

void RunWindowPlaylistView::PlayListLibraryList_Change() {
  if (!PlayListLibraryList) return;
  platform::ListBox& library = *PlayListLibraryList;
  if (LibraryRowBeingRestored) {
    // The selection went back to the open playlist after its save failed:
    // nothing is to be switched.
    LibraryRowBeingRestored = false;
    if (library.ListIndex() == CurrentPlayListLibraryRow) return;
  }

  // Unload the song and forget what was playing.
  for (platform::media::MoviePlayer* player : {WaveformPlayer1, MovieLooper2}) {
    if (!player) continue;
    player->SetMovie(nullptr);
    player->setEnabled(false);
  }
  if (LyricDisplay) LyricDisplay->setEnabled(false);
  setWindowTitle(QString());
  MostRecentSongTitle.clear();
  CurrentLyric.clear();
  if (HeaderControlsBackground) HeaderControlsBackground->update();
  IndexOfPlayingSong = -2;
  ShowIsRunning = false;

  int r = library.ListIndex();
  if (r == -1) {
    // A library row is never left unselected for long: the current row (or
    // row 0 when it has gone) comes back shortly.
    const bool currentStays = CurrentPlayListLibraryRow < library.RowCount();
    LibraryRowToBeSet = currentStays ? CurrentPlayListLibraryRow : 0;
    if (ChangeLibraryRow) {
      ChangeLibraryRow->SetPeriod(500);
      ChangeLibraryRow->SetMode(platform::Timer::ModeSingle);
    }
    if (currentStays || CurrentPlayListLibraryRow == 0) return;
  }
  if (PlayListNameIsBeingEdited) return;  // no switch while a name is typed

  WaitCursor wait;
  const bool locked = LockButton && LockButton->Value();
  if (WindowNeedsSaving && CurrentPlayListLibraryRow >= kFirstPlaylistRow && !locked && !PlaylistFilename.IsNull()) {
    if (!SavePlaylistNoDialog()) {
      // The failure was reported. Going on would drop the unsaved songs, so
      // the open playlist stays and its row is selected again.
      if (CurrentPlayListLibraryRow < library.RowCount()) {
        setWindowTitle(library.Cell(CurrentPlayListLibraryRow, 0) + QStringLiteral("[*]"));
        LibraryRowBeingRestored = true;
        library.SetListIndex(CurrentPlayListLibraryRow);
      }
      return;
    }
  }

  if (r != -1) {
    GlobalMethods::RemoveFromWindowMenu(this);
    setWindowTitle(library.Cell(r, 0) + QStringLiteral("[*]"));
    GlobalMethods::AddToWindowMenu(this);
  }
  if (r >= 0 && r < kFirstPlaylistRow) {
    switch (r) {
      case 0: AddEntireLibraryToPlayList(); break;
      case 1: AddAllAudioFilesToPlaylist(); break;
      case 2: AddAllMIDIFilesToPlaylist(); break;
      default: AddTop25FilesToPlaylist(); break;
    }
    CurrentPlayListLibraryRow = r;
    // A view has no file: the last playlist then names none.
    PrefsStore::SetPrefFolderItem(QStringLiteral("LastPlaylist"), platform::FolderItem());
  } else if (r >= kFirstPlaylistRow) {
    const int previous = CurrentPlayListLibraryRow;
    const platform::FolderItem previousFile = PlaylistFilename;
    CurrentPlayListLibraryRow = r;
    const platform::FolderItem file = platform::ResolvePersistentReference(library.Cell(r, 1));
    PrefsStore::SetPrefFolderItem(QStringLiteral("LastPlaylist"), file);
    OpenPlaylist(file);
    const bool opened = !file.IsNull() && PlaylistFilename.Path() == file.Path();
    if (!opened && previous != r && previous >= 0 && previous < library.RowCount()) {
      // The file could not be opened (the user was told): the open playlist
      // stays, and the library goes back to its row. A view is built again,
      // since at start-up nothing may have been shown yet.
      PrefsStore::SetPrefFolderItem(QStringLiteral("LastPlaylist"), previousFile);
      if (previous >= kFirstPlaylistRow) {
        CurrentPlayListLibraryRow = previous;
        GlobalMethods::RemoveFromWindowMenu(this);
        setWindowTitle(library.Cell(previous, 0) + QStringLiteral("[*]"));
        GlobalMethods::AddToWindowMenu(this);
        LibraryRowBeingRestored = true;
      }
      library.SetListIndex(previous);
    }
  }
}

bool RunWindowPlaylistView::PlayListLibraryList_MouseDown(int x, int y) {
  if (!PlayListLibraryList) return false;
  if (y < PlayListLibraryList->HeaderHeight()) return true;  // the heading does nothing
  if (ShowIsRunning || PlaylistIsBeingOpened) return true;
  if (PlayListLibraryList->IsContextualClick()) {
    const int row = PlayListLibraryList->RowFromXY(x, y);
    if (row != PlayListLibraryList->ListIndex()) PlayListLibraryList->SetListIndex(row);
    HandlePlaylistLibraryContextualMenu();
  }
  return false;
}

void RunWindowPlaylistView::PlayListLibraryList_DoubleClick() {
  if (PlayListLibraryList && PlayListLibraryList->ListIndex() >= kFirstPlaylistRow) RenamePlaylist();
}

void RunWindowPlaylistView::PlayListLibraryList_CellGotFocus(int, int) { PlayListNameIsBeingEdited = true; }

void RunWindowPlaylistView::PlayListLibraryList_CellLostFocus(int row, int column) {
  if (!PlayListLibraryList) return;
  platform::ListBox& library = *PlayListLibraryList;
  library.SetCellType(row, column, platform::ListBox::TypeNormal);
  PlayListNameIsBeingEdited = false;
  if (column != 0 || row < kFirstPlaylistRow || row >= library.RowCount()) return;

  const platform::FolderItem file = platform::ResolvePersistentReference(library.Cell(row, 1));
  if (file.IsNull()) {
    // The file went away while it was listed: there is nothing to rename.
    ShowAlert(QStringLiteral("Could not rename the play list."),
              QStringLiteral("The file is either damaged, missing, or of the wrong format."));
    return;
  }
  const QString typed = library.Cell(row, 0);
  const QString oldName = ExtensionStripped(file);
  if (typed + kExtension == file.Name()) return;  // unchanged

  const platform::FolderItem folder = file.Parent();
  QString problem = NameProblem(typed, folder, file);
  const platform::FolderItem renamed = problem.isEmpty() ? folder.Child(typed + kExtension) : platform::FolderItem();
  if (problem.isEmpty() && !QFile::rename(file.Path(), renamed.Path()))
    problem = QStringLiteral("The file could not be renamed.");
  if (!problem.isEmpty()) {
    // The row keeps the name the file still has.
    library.SetCell(row, 0, oldName);
    ShowAlert(QStringLiteral("Could not rename the play list ") + oldName + QStringLiteral("."), problem);
    return;
  }
  library.SetCell(row, 1, MakeSavedFileReference(renamed));
  // The open playlist follows its file, so its next save does not bring the
  // old name back.
  if (PlaylistFilename.Path() == file.Path()) {
    PlaylistFilename = renamed;
    // The window and its Window menu entry carry the playlist's name.
    GlobalMethods::RemoveFromWindowMenu(this);
    setWindowTitle(library.Cell(row, 0) + QStringLiteral("[*]"));
    GlobalMethods::AddToWindowMenu(this);
  }
  // The next start finds the last playlist by its file, which now has the
  // new name.
  const QString lastKey = QStringLiteral("LastPlaylist");
  if (PrefsStore::GetPrefString(lastKey, QString()) == platform::ColonPath(file))
    PrefsStore::SetPrefFolderItem(lastKey, renamed);
}

void RunWindowPlaylistView::ChangeLibraryRow_Action() {
  const int row = LibraryRowToBeSet;
  LibraryRowToBeSet = -1;
  if (PlayListLibraryList) PlayListLibraryList->SetListIndex(row);
}

void RunWindowPlaylistView::PlayListLibrarySetup_Action() {
  if (!PlayListLibraryList) return;
  const platform::FolderItem last = PrefsStore::GetPrefFolderItem(QStringLiteral("LastPlaylist"), platform::FolderItem());
  const QString key = MakeSavedFileReference(last);
  // An empty key would match the built-in views, which have no file.
  if (!key.isEmpty()) {
    for (int row = 0; row < PlayListLibraryList->RowCount(); ++row)
      if (PlayListLibraryList->Cell(row, 1).compare(key, Qt::CaseInsensitive) == 0) PlayListLibraryList->SetListIndex(row);
  }
  if (PlayListLibraryList->ListIndex() == -1) PlayListLibraryList->SetListIndex(0);
}

bool RunWindowPlaylistView::Playlist_MouseDown(int x, int y) {
  if (!Playlist || !Playlist->IsContextualClick() || y < Playlist->HeaderHeight()) return false;
  if (ShowIsRunning) return true;  // no menu during a show
  const int row = Playlist->RowFromXY(x, y);
  if (row == -1)
    Playlist->SetListIndex(-1);
  else if (!Playlist->Selected(row))
    Playlist->SetListIndex(row);
  SetupPlayListContextualMenu();
  return true;
}

void RunWindowPlaylistView::AddPlayListButton_Action() {
  // The button is inert while its lock-out (after the window opened or a
  // splitter press) is pending.
  if (NewPlaylistButtonLockoutTimer && NewPlaylistButtonLockoutTimer->Mode() == platform::Timer::ModeSingle) return;
  CreateNewPlaylist();
}

void RunWindowPlaylistView::ActionButton_Action() { HandlePlaylistLibraryContextualMenu(); }
