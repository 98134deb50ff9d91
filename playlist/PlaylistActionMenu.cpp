/*
 * Turns a snapshot of the selection into a list of menu entries, and a chosen caption back into
 * its command. Both directions read the same table, so a caption changed there still finds its
 * command. Submenus stand outside that table: their titles are given where they are built, and
 * they carry no command of their own.
 */
#include "playlist/PlaylistActionMenu.h"

namespace PlaylistActionMenu {

namespace {

// Library rows 0 to 3, and -1 for no selection, offer neither adding nor deleting songs.
constexpr int kFirstPlaylistFileRow = 4;

// The two leading spaces belong to the caption and take part in the comparison in CommandFor.
struct Known {
  const char16_t* caption;
  Command command;
};

// Every caption that runs a command ("…" is one character).
const Known kCommands[] = {
    {u"  Add Song…", Command::AddSongs},
    {u"  Delete Song", Command::DeleteSongs},
    {u"  Match Button View Order", Command::MatchButtonViewOrder},
    {u"  Edit Lyrics…", Command::EditLyrics},
    {u"  Add Light Sequence…", Command::AddLightShow},
    {u"  Delete Light Sequence…", Command::DeleteLightShow},
    {u"  Build Light Sequence…", Command::BuildLightShow},
    {u"  Add MIDI Sequence…", Command::AddMIDISequence},
    {u"  Delete MIDI Sequence…", Command::DeleteMIDISequence},
    {u"  Build MIDI Sequence…", Command::BuildMIDISequence},
    {u"  Add Hotkey Sequence…", Command::AddHotkeySequence},
    {u"  Delete Hotkey Sequence…", Command::DeleteHotkeySequence},
    {u"  Build Hotkey Sequence…", Command::BuildHotkeySequence},
    {u"  Song Info…", Command::SongInfo},
};

// A command that has no line in the table, such as None, gets an empty caption.
QString CaptionOf(Command command) {
  for (const Known& known : kCommands)
    if (known.command == command) return QString::fromUtf16(known.caption);
  return QString();
}

Entry Item(Command command, const char* picture) {
  return Entry{CaptionOf(command), QString::fromLatin1(picture), command, {}};
}

// A cue submenu: attach or detach, by whether the song has that file, then build.
Entry CueSubmenu(const char* title, const char* picture, bool attached, Command add, Command remove, Command build) {
  // The title is not in kCommands, so CommandFor answers None for it.
  Entry sub{QString::fromLatin1(title), QString::fromLatin1(picture), Command::None, {}};
  sub.children.push_back(attached ? Item(remove, "DeleteMenuImage") : Item(add, "AddMenuImage"));
  sub.children.push_back(Item(build, "BuildMenuImage"));
  return sub;
}

}  // namespace

// With library row 2 and a song selected, the action menu holds six entries: the reordering, the
// lyrics, three submenus and the song information. The contextual menu with that row and no song
// comes back empty.
std::vector<Entry> Build(Kind kind, const Situation& s) {
  const bool playlistFile = s.libraryRow >= kFirstPlaylistFileRow;
  std::vector<Entry> entries;
  if (playlistFile) entries.push_back(Item(Command::AddSongs, "AddMenuImage"));
  if (playlistFile && s.songSelected) entries.push_back(Item(Command::DeleteSongs, "DeleteMenuImage"));
  if (kind == Kind::ActionMenu) entries.push_back(Item(Command::MatchButtonViewOrder, "reorderimage"));
  if (s.songSelected) {
    entries.push_back(Item(Command::EditLyrics, "LyricsMenuImage"));
    entries.push_back(CueSubmenu("  Lights", "LightshowMenuImage", s.lightShow, Command::AddLightShow,
                                 Command::DeleteLightShow, Command::BuildLightShow));
    entries.push_back(CueSubmenu("  MIDI", "MIDIMenuImage", s.midiSequence, Command::AddMIDISequence,
                                 Command::DeleteMIDISequence, Command::BuildMIDISequence));
    entries.push_back(CueSubmenu("  Hotkey", "HotkeyMenuImage", s.hotkeySequence, Command::AddHotkeySequence,
                                 Command::DeleteHotkeySequence, Command::BuildHotkeySequence));
    // The song information window shows the selected song: without one
    // there is nothing to show.
    entries.push_back(Item(Command::SongInfo, "InfoMenuImage"));
  }
  return entries;
}

// The whole text must match, letter case and spaces included: "Delete Song" without its indent
// gives None.
Command CommandFor(const QString& caption) {
  for (const Known& known : kCommands)
    if (caption == QString::fromUtf16(known.caption)) return known.command;
  return Command::None;
}

}  // namespace PlaylistActionMenu
