// The events of the playlist library list: switching playlists, the library's
// contextual click, renaming a playlist in place, the timers that keep a
// library row selected, and the playlist's own contextual click.
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTableView>
#include <utility>

#include "app/ui/AlertWindows.h"
#include "app/PrefsStore.h"
#include "app/util/FileLists.h"
#include "app/ui/WindowUtilities.h"
#include "platform/widgets/Canvas.h"
#include "platform/FileReference.h"
#include "platform/Keys.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/PictureRegistry.h"
#include "playlist/LibraryListRules.h"
#include "playlist/PlaylistFile.h"
#include "playlist/SavedFileReference.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

using LibraryListRules::kFirstPlaylistRow;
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
// becomes "<name>.pls" in `folder`; `self` is the file being renamed.
QString NameProblem(const QString& typed, const platform::FolderItem& folder, const platform::FolderItem& self) {
  QStringList names;
  for (const platform::FolderItem& item : folder.Children()) names << item.Name();
  return LibraryListRules::NameProblemText(LibraryListRules::CheckPlaylistName(typed, names, self.Name()), typed);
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
    // Raised before the lost focus when the name is confirmed; Escape does not.
    list.CellAction = [this](int, int) { PlayListNameConfirmed = true; };
    // The heading never sorts the library: its rows keep the order they were added in.
    list.HeaderPressed = [](int) { return true; };
    list.SetScrollBarHorizontal(false);  // long names are shortened, never scrolled
    list.KeyDown = [this](QKeyEvent& key) { return PlayListLibraryList_KeyDown(key); };
    list.CellBackgroundPaint = [this](QPainter& g, int row, int column) {
      return PlayListLibraryList_CellBackgroundPaint(g, row, column);
    };
    list.CellTextPaint = [this](QPainter& g, int row, int column, int x, int y) {
      return PlayListLibraryList_CellTextPaint(g, row, column, x, y);
    };
    // The list's own parts (the heading, the name editor) take the library's
    // look too, not the desktop theme's: a dark theme would otherwise give
    // light text on the light rows.
    QPalette look = list.palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::AlternateBase, QPalette::Window, QPalette::Button})
      look.setColor(role, LibraryListRules::CellFill());
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
      look.setColor(role, LibraryListRules::NameText());
    look.setColor(QPalette::Highlight, LibraryListRules::CellFill());
    look.setColor(QPalette::HighlightedText, LibraryListRules::SelectedNameText());
    list.setPalette(look);
    if (QWidget* view = list.View()) view->setPalette(look);
  }
  if (LockButton) {
    LockButton->Action = [this] { LockButton_Action(); };
    LockButton->SetHelpTag(LibraryListRules::LockHelpTag(LockButton->Value()));
  }
  if (PlayListExpandButton) {
    PlayListExpandButton->Action = [this] { PlayListExpandButton_Action(); };
    // The button has opened before its events are hooked: its opening step runs here.
    PlayListExpandButton_Open();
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
  // A view still being built from its scan is left as it stands.
  EndLibraryViewBuild();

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
  // A show still on stops with the view it played from.
  if (Show.Active()) Show.Stop(StopReason::LibraryView);
  Show.SetPlayingRow(-2);
  if (ButtonViewCanvas1) ButtonViewCanvas1->SetButtonPlaying(IndexOfPlayingSong + 1);  // no button plays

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
  // A playlist whose file was deleted through the library has no file any
  // more, and is not written back.
  if (LibraryListRules::SaveBeforeSwitch(WindowNeedsSaving, CurrentPlayListLibraryRow, locked,
                                         !PlaylistFilename.IsNull())) {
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

void RunWindowPlaylistView::PlayListLibraryList_CellGotFocus(int, int) {
  PlayListNameIsBeingEdited = true;
  PlayListNameConfirmed = false;
}

void RunWindowPlaylistView::PlayListLibraryList_CellLostFocus(int row, int column) {
  if (!PlayListLibraryList) return;
  platform::ListBox& library = *PlayListLibraryList;
  library.SetCellType(row, column, platform::ListBox::TypeNormal);
  PlayListNameIsBeingEdited = false;
  const bool confirmed = std::exchange(PlayListNameConfirmed, false);
  const platform::FolderItem created = std::exchange(NewPlaylistBeingNamed, platform::FolderItem());
  if (column != 0 || row < kFirstPlaylistRow || row >= library.RowCount()) return;

  const platform::FolderItem file = platform::ResolvePersistentReference(library.Cell(row, 1));
  const bool namingNew = !created.IsNull() && !file.IsNull() && file.Path() == created.Path();
  if (!confirmed && namingNew) {
    // Escape while a new playlist is named: the new playlist is not wanted.
    // Its file goes only while it is still the empty playlist made for it.
    if (PlaylistFile::RemoveIfEmptyPlaylist(file)) library.RemoveRow(row);
    return;
  }
  // Named (under the name typed, or the one it had when that was refused),
  // the new playlist is the one shown.
  struct SelectWhenDone {
    RunWindowPlaylistView& view;
    const platform::ListBox& library;
    int row;
    bool wanted;
    ~SelectWhenDone() {
      if (wanted && row < library.RowCount())
        view.SelectNewPlaylist(platform::ResolvePersistentReference(library.Cell(row, 1)));
    }
  } selectWhenDone{*this, library, row, namingNew};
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

void RunWindowPlaylistView::SelectNewPlaylist(const platform::FolderItem& file) {
  if (file.IsNull()) return;
  QMetaObject::invokeMethod(
      this,
      [this, path = file.Path()] {
        if (!PlayListLibraryList || ShowIsRunning || PlayListNameIsBeingEdited) return;
        platform::ListBox& library = *PlayListLibraryList;
        for (int r = kFirstPlaylistRow; r < library.RowCount(); ++r) {
          const platform::FolderItem listed = platform::ResolvePersistentReference(library.Cell(r, 1));
          if (listed.IsNull() || listed.Path() != path) continue;
          if (library.ListIndex() != r) library.SetListIndex(r);
          return;
        }
      },
      Qt::QueuedConnection);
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
  if (PlayListLibraryList->ListIndex() == -1) {
    // The first start's view, built as every view is: a large song folder is
    // walked and its new songs opened on a thread of their own, the rows
    // shown as they are found.
    PlayListLibraryList->SetListIndex(0);
  }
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

bool RunWindowPlaylistView::PlayListLibraryList_KeyDown(QKeyEvent& key) {
  if (PlayListNameIsBeingEdited) return false;  // the key is the name editor's
  if (Playlist) Playlist->setFocus(Qt::OtherFocusReason);
  Self().PassKeyToWindow(key);
  return true;
}

bool RunWindowPlaylistView::PlayListLibraryList_CellBackgroundPaint(QPainter& g, int row, int column) {
  (void)column;
  if (!PlayListLibraryList) return false;
  const QSize cell = platform::ListBox::CellSize(g);
  const LibraryListRules::RowLook look =
      LibraryListRules::LookOfRow(row, PlayListLibraryList->RowCount(), PlayListLibraryList->ListIndex(),
                                  PlayListNameIsBeingEdited, IsDragInListbox, RowToTakeDrop);
  g.fillRect(QRect(QPoint(0, 0), cell), LibraryListRules::CellFill());
  if (!look.candy.isEmpty()) {
    // The picture's leftmost column, stretched over the whole cell.
    const QPixmap& candy = Pictures::Get(look.candy);
    if (!candy.isNull()) g.drawPixmap(QRect(QPoint(0, 0), cell), candy, QRect(0, 0, 1, candy.height()));
  }
  if (look.arrow) {
    const QPixmap& arrow = Pictures::Get(QStringLiteral("PlaylistArrowIcon"));
    g.drawPixmap(cell.width() - arrow.width() - 1, 6, arrow);
  }
  if (look.dropHighlight) {
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(LibraryListRules::DropOutline(), 2));
    g.drawRoundedRect(QRectF(1, 1, cell.width() - 4, cell.height() - 2), 4, 4);
    g.setPen(Qt::NoPen);
    g.setBrush(LibraryListRules::DropFill());
    g.drawRoundedRect(QRectF(2, 2, cell.width() - 6, cell.height() - 4), 3, 3);
    g.restore();
  }
  // A song drag's note image stays on top of the list.
  if (NoteDragImage && NoteDragImage->isVisible()) NoteDragImage->update();
  // Every other row's text is drawn by the list in the names' colour.
  g.setPen(look.ownText ? LibraryListRules::SelectedNameText() : LibraryListRules::NameText());
  return true;
}

bool RunWindowPlaylistView::PlayListLibraryList_CellTextPaint(QPainter& g, int row, int column, int x, int y) {
  if (!PlayListLibraryList) return false;
  const LibraryListRules::RowLook look =
      LibraryListRules::LookOfRow(row, PlayListLibraryList->RowCount(), PlayListLibraryList->ListIndex(),
                                  PlayListNameIsBeingEdited, IsDragInListbox, RowToTakeDrop);
  if (!look.ownText) {
    g.setPen(LibraryListRules::NameText());
    return false;
  }
  // The selected row's name keeps clear of the arrow.
  const QSize cell = platform::ListBox::CellSize(g);
  const int arrowWidth = Pictures::Get(QStringLiteral("PlaylistArrowIcon")).width();
  const int room = std::max(0, cell.width() - arrowWidth - 4 - x);
  g.setPen(LibraryListRules::SelectedNameText());
  g.drawText(x, y, QFontMetrics(g.font()).elidedText(PlayListLibraryList->Cell(row, column), Qt::ElideRight, room));
  return true;
}

void RunWindowPlaylistView::LockButton_Action() {
  if (!LockButton) return;
  const bool locked = LockButton->Value();
  // Unlocking writes the open playlist at once, changed or not; a built-in
  // view (no file) writes nothing. A failed write has been reported; in a
  // show a worker writes it and tells a failure on the stage.
  if (!locked) {
    if (ShowIsRunning)
      SavePlaylistOffThread();
    else
      SavePlaylistNoDialog();
  }
  LockButton->SetHelpTag(LibraryListRules::LockHelpTag(locked));
}

void RunWindowPlaylistView::PlayListExpandButton_Action() {
  if (!PlayListExpandButton) return;
  const bool expanded = PlayListExpandButton->Value();
  RunWindow& window = Self();
  window.PlayListExpanded = expanded;
  PrefsStore::SetPrefBoolean(QStringLiteral("PlayListViewOpened"), expanded);
  window.SetupControlPositions();
  PlayListExpandButton->SetHelpTag(LibraryListRules::ExpandHelpTag(expanded));
}

void RunWindowPlaylistView::PlayListExpandButton_Open() {
  if (!PlayListExpandButton) return;
  if (!PrefsStore::GetPrefBoolean(QStringLiteral("ShowTimeRemaining"), true) && Playlist)
    PlayListExpandButton->move(Playlist->x(), PlayListExpandButton->y());
  const bool expanded = PrefsStore::GetPrefBoolean(QStringLiteral("PlayListViewOpened"), false);
  PlayListExpandButton->SetValue(expanded);
  PlayListExpandButton->SetHelpTag(LibraryListRules::ExpandHelpTag(expanded));
  PlayListExpandButton->update();
}
