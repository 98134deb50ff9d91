// The playlist's two pop-up menus, the toolbar's action menu and the list's
// contextual menu: built from the selection each time they open.
#include <QCursor>
#include <QMenu>

#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/ListBox.h"
#include "platform/PictureRegistry.h"
#include "playlist/PlaylistActionMenu.h"
#include "playlist/PlaylistRow.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

using PlaylistActionMenu::Command;

// Turns a command into the member function that carries it out. Null means there is nothing to
// run, so callers test the result before calling through it. The return after the switch covers a
// value that matches no case.
RunWindow::MenuCommand MethodOf(Command command) {
  switch (command) {
    case Command::None: return nullptr;
    case Command::AddSongs: return &RunWindow::AddToPlaylist;
    case Command::DeleteSongs: return &RunWindow::RemoveFromPlaylist;
    case Command::MatchButtonViewOrder: return &RunWindow::ReorderPlaylistToMatchButtonView;
    case Command::EditLyrics: return &RunWindow::EditLyricsRoutine;
    case Command::AddLightShow: return &RunWindow::AddLightShow;
    case Command::DeleteLightShow: return &RunWindow::ClearLightShow;
    case Command::BuildLightShow: return &RunWindow::BuildLightshow;
    case Command::AddMIDISequence: return &RunWindow::AddMIDIEvents;
    case Command::DeleteMIDISequence: return &RunWindow::ClearMIDIEvents;
    case Command::BuildMIDISequence: return &RunWindow::BuildMIDI;
    case Command::AddHotkeySequence: return &RunWindow::AddHotkeys;
    case Command::DeleteHotkeySequence: return &RunWindow::ClearHotkey;
    case Command::BuildHotkeySequence: return &RunWindow::BuildHotkeys;
    case Command::SongInfo: return &RunWindow::GetInfoForPlayListItem;
  }
  return nullptr;
}

void SetIcon(QAction& action, const QString& picture) {
  // A picture the registry does not have leaves the entry without an icon.
  if (Pictures::Has(picture)) action.setIcon(QIcon(Pictures::Get(picture)));
}

// Entries with children become submenus, filled by recursion to whatever depth the entries have. A
// submenu's icon goes on its menuAction, the action that stands for it in the parent menu. The
// menu passed in owns the actions and submenus made here, so they go when it does.
void Fill(QMenu& menu, const std::vector<PlaylistActionMenu::Entry>& entries) {
  for (const PlaylistActionMenu::Entry& entry : entries) {
    if (entry.children.empty()) {
      SetIcon(*menu.addAction(entry.caption), entry.picture);
    } else {
      QMenu* sub = menu.addMenu(entry.caption);
      SetIcon(*sub->menuAction(), entry.picture);
      Fill(*sub, entry.children);
    }
  }
}

}  // namespace

// The caption is the only key to the command, so it has to be spelled as CommandFor knows it.
RunWindow::MenuCommand RunWindowPlaylist::PlayListContextualMenuCommand(const QString& caption) {
  const Command command = PlaylistActionMenu::CommandFor(caption);
  // The contextual menu has no entry for the button view's order.
  if (command == Command::MatchButtonViewOrder) return nullptr;
  return MethodOf(command);
}

void RunWindowPlaylist::SetupPlayListContextualMenu() {
  if (!isVisible()) return;
  Self().PopUpPlaylistMenu(true);
}

void RunWindowPlaylistView::PopUpPlaylistMenu(bool contextual) {
  if (!Playlist) return;
  PlaylistActionMenu::Situation situation;
  // Without a library list the row is -1, the same value that stands for no selection in the
  // playlist below.
  situation.libraryRow = PlayListLibraryList ? PlayListLibraryList->ListIndex() : -1;
  const int song = Playlist->ListIndex();
  situation.songSelected = song != -1;
  // The cells are read only for a real row; with no song selected the three flags keep the values
  // Situation starts with.
  if (situation.songSelected) {
    situation.lightShow = !Playlist->Cell(song, PlaylistRow::LightshowFilename).isEmpty();
    situation.midiSequence = !Playlist->Cell(song, PlaylistRow::MIDIEventsFilename).isEmpty();
    situation.hotkeySequence = !Playlist->Cell(song, PlaylistRow::HotkeyEventsFilename).isEmpty();
  }
  const auto kind = contextual ? PlaylistActionMenu::Kind::ContextualMenu : PlaylistActionMenu::Kind::ActionMenu;
  const std::vector<PlaylistActionMenu::Entry> entries = PlaylistActionMenu::Build(kind, situation);
  // With nothing to offer, no empty menu pops up.
  if (entries.empty()) return;

  QMenu menu;
  Fill(menu, entries);
  // The chosen action belongs to the local menu, so its text has to be read before this method
  // returns.
  QAction* chosen = platform::ContextualMenu::Exec(menu, QCursor::pos());
  if (!chosen) return;
  // The choice is traced back through its caption, not its place in the menu, so two entries with
  // one caption would run the same command, even in different submenus.
  if (const MenuCommand command = MethodOf(PlaylistActionMenu::CommandFor(chosen->text()))) (Self().*command)();
}
