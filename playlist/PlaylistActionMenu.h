#pragma once
// The entries of the playlist's two pop-up menus (the toolbar's action menu
// and the list's contextual menu) for the selected song and library row, and
// the command each caption stands for. Windows build the menus from this.
#include <QString>
#include <vector>

namespace PlaylistActionMenu {

enum class Command {
  None,
  AddSongs,
  DeleteSongs,
  MatchButtonViewOrder,
  EditLyrics,
  AddLightShow,
  DeleteLightShow,
  BuildLightShow,
  AddMIDISequence,
  DeleteMIDISequence,
  BuildMIDISequence,
  AddHotkeySequence,
  DeleteHotkeySequence,
  BuildHotkeySequence,
  SongInfo,
};

// What the menu is built from, read once when it opens.
struct Situation {
  int libraryRow = -1;         // -1: no row selected (counts as a built-in view)
  bool songSelected = false;   // the first selected row decides the cue files
  bool lightShow = false;      // the song's cue file cells hold anything
  bool midiSequence = false;
  bool hotkeySequence = false;
};

struct Entry {
  QString caption;
  QString picture;               // the icon's picture name
  Command command = Command::None;  // None for a submenu
  std::vector<Entry> children;   // a submenu's entries
};

enum class Kind { ActionMenu, ContextualMenu };

// The entries in order; entries that do not apply are left out. The
// contextual menu has no "Match Button View Order". Song information needs
// a song, so it is left out without one; a menu may therefore be empty.
std::vector<Entry> Build(Kind kind, const Situation& situation);

// The command of a chosen caption; None for a submenu title or an unknown text.
Command CommandFor(const QString& caption);

}  // namespace PlaylistActionMenu
