// The playlist's context menu.
#include <QCursor>

#include "platform/ContextualMenu.h"
#include "platform/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "platform/PictureRegistry.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// Ties a caption to the member function it runs. The caption is the only key: the chosen item's
// text is compared with it, so the two leading blanks and the ellipsis must agree exactly with
// what the menu shows, or a click does nothing.
struct Entry {
  const char16_t* caption;
  RunWindow::MenuCommand command;
};

// Every command entry of the menu, in the order the captions are compared.
const Entry kEntries[] = {
    {u"  Add Song…", &RunWindow::AddToPlaylist},
    {u"  Delete Song", &RunWindow::RemoveFromPlaylist},
    {u"  Edit Lyrics…", &RunWindow::EditLyricsRoutine},
    {u"  Add Light Sequence…", &RunWindow::AddLightShow},
    {u"  Delete Light Sequence…", &RunWindow::ClearLightShow},
    {u"  Build Light Sequence…", &RunWindow::BuildLightshow},
    {u"  Add MIDI Sequence…", &RunWindow::AddMIDIEvents},
    {u"  Delete MIDI Sequence…", &RunWindow::ClearMIDIEvents},
    {u"  Build MIDI Sequence…", &RunWindow::BuildMIDI},
    {u"  Add Hotkey Sequence…", &RunWindow::AddHotkeys},
    {u"  Delete Hotkey Sequence…", &RunWindow::ClearHotkey},
    {u"  Build Hotkey Sequence…", &RunWindow::BuildHotkeys},
    {u"  Song Info…", &RunWindow::GetInfoForPlayListItem},
};

QAction* AddItem(QMenu& menu, const QString& caption, const QString& picture) {
  QAction* action = menu.addAction(caption);
  // A picture the registry does not have yet leaves the item without an icon.
  if (Pictures::Has(picture)) action->setIcon(QIcon(Pictures::Get(picture)));
  return action;
}

// One cue submenu: attach or detach (by whether the song has that cue file),
// then build.
void AddCueSubmenu(QMenu& root, const QString& title, const QString& picture, const QString& kind, bool attached) {
  QMenu* sub = root.addMenu(title);
  if (Pictures::Has(picture)) sub->setIcon(QIcon(Pictures::Get(picture)));
  // Either Delete or Add is offered, never both. The captions are put together from `kind` and
  // must come out as entries of kEntries: "Hotkey" with a file attached gives "  Delete Hotkey
  // Sequence…", which leads to ClearHotkey.
  if (attached)
    AddItem(*sub, QStringLiteral("  Delete ") + kind + QStringLiteral(" Sequence…"), QStringLiteral("DeleteMenuImage"));
  else
    AddItem(*sub, QStringLiteral("  Add ") + kind + QStringLiteral(" Sequence…"), QStringLiteral("AddMenuImage"));
  AddItem(*sub, QStringLiteral("  Build ") + kind + QStringLiteral(" Sequence…"), QStringLiteral("BuildMenuImage"));
}

}  // namespace

// Compares the whole caption, case included, with each entry in turn. A caption without an entry
// gives null, which the caller must test before calling through it.
RunWindow::MenuCommand RunWindowPlaylist::PlayListContextualMenuCommand(const QString& caption) {
  for (const Entry& entry : kEntries)
    if (caption == QString::fromUtf16(entry.caption)) return entry.command;
  return nullptr;
}

void RunWindowPlaylist::SetupPlayListContextualMenu() {
  if (!isVisible() || !Playlist) return;
  const int song = Playlist->ListIndex();
  const int library = PlayListLibraryList ? PlayListLibraryList->ListIndex() : -1;
  // Rows 0 to 3 of the library list are the four built-in views, so row 4 is the first playlist
  // file. Without a library list the index is -1, and neither adding nor deleting a song is
  // offered.
  const bool playlistFile = library > 3;

  QMenu menu;
  if (playlistFile) AddItem(menu, QStringLiteral("  Add Song…"), QStringLiteral("AddMenuImage"));
  if (playlistFile && song != -1) AddItem(menu, QStringLiteral("  Delete Song"), QStringLiteral("DeleteMenuImage"));
  if (song != -1) {
    AddItem(menu, QStringLiteral("  Edit Lyrics…"), QStringLiteral("LyricsMenuImage"));
    // Whether a cue is attached is read from the row's cell alone; the disk is not consulted.
    AddCueSubmenu(menu, QStringLiteral("  Lights"), QStringLiteral("LightshowMenuImage"), QStringLiteral("Light"),
                  !Playlist->Cell(song, PlaylistRow::LightshowFilename).isEmpty());
    AddCueSubmenu(menu, QStringLiteral("  MIDI"), QStringLiteral("MIDIMenuImage"), QStringLiteral("MIDI"),
                  !Playlist->Cell(song, PlaylistRow::MIDIEventsFilename).isEmpty());
    AddCueSubmenu(menu, QStringLiteral("  Hotkey"), QStringLiteral("HotkeyMenuImage"), QStringLiteral("Hotkey"),
                  !Playlist->Cell(song, PlaylistRow::HotkeyEventsFilename).isEmpty());
  }
  AddItem(menu, QStringLiteral("  Song Info…"), QStringLiteral("InfoMenuImage"));

  QAction* chosen = platform::ContextualMenu::Exec(menu, QCursor::pos());
  if (!chosen) return;
  // The chosen action lives no longer than `menu`, so its text is read before the function ends.
  // The command is a pointer to a RunWindow member, and Self() supplies the window it runs on.
  if (const MenuCommand command = PlayListContextualMenuCommand(chosen->text())) (Self().*command)();
}
