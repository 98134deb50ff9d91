// The entries of the playlist's action and contextual menus for each
// selection, and the command behind each caption.
#include <gtest/gtest.h>

#include "tests/playlist/PlaylistMenuCaptions.h"
#include "playlist/PlaylistActionMenu.h"

namespace {

using testsupport::kHotkeyAdd;
using testsupport::kHotkeyDelete;
using testsupport::kLightsAdd;
using testsupport::kLightsDelete;
using testsupport::kMIDIAdd;
using testsupport::kMIDIDelete;

using namespace PlaylistActionMenu;

// "caption" per entry; a submenu as "caption[entry|entry]".
QStringList Describe(const std::vector<Entry>& entries) {
  // Calls itself for the children, so a whole menu becomes a flat list of texts that one
  // comparison can check for order, missing entries and extra ones. Pictures and commands are left
  // out and need checks of their own.
  QStringList out;
  for (const Entry& e : entries)
    out << (e.children.empty() ? e.caption
                               : e.caption + QStringLiteral("[") + Describe(e.children).join(QLatin1Char('|')) +
                                     QStringLiteral("]"));
  return out;
}


TEST(PlaylistActionMenu, ActionMenuEntriesFollowTheLibraryRowAndTheSong) {
  struct Case {
    const char* name;
    // In order: the selected library row (-1 for none), whether a song is selected, then whether
    // it has a light show, a MIDI sequence and a hotkey sequence. In these cases rows 0 to 3 are
    // built-in views and rows from 4 on are playlist files, which alone offer adding and deleting
    // songs.
    Situation situation;
    // The shared caption constants must be written in the bracketed form Describe produces,
    // because each one stands for a submenu together with its entries.
    QStringList expected;
  };
  const Case cases[] = {
      {"playlist file, plain song", {4, true, false, false, false},
       {"  Add Song…", "  Delete Song", "  Match Button View Order", "  Edit Lyrics…", kLightsAdd, kMIDIAdd,
        kHotkeyAdd, "  Song Info…"}},
      {"a later playlist file", {9, true, false, false, false},
       {"  Add Song…", "  Delete Song", "  Match Button View Order", "  Edit Lyrics…", kLightsAdd, kMIDIAdd,
        kHotkeyAdd, "  Song Info…"}},
      {"built-in view, song", {3, true, false, false, false},
       {"  Match Button View Order", "  Edit Lyrics…", kLightsAdd, kMIDIAdd, kHotkeyAdd, "  Song Info…"}},
      // Song information needs a song: without one the entry is left out.
      {"playlist file, no song", {4, false, false, false, false}, {"  Add Song…", "  Match Button View Order"}},
      {"built-in view, no song", {0, false, false, false, false}, {"  Match Button View Order"}},
      {"no library row, no song", {-1, false, false, false, false}, {"  Match Button View Order"}},
      {"no library row, song", {-1, true, false, false, false},
       {"  Match Button View Order", "  Edit Lyrics…", kLightsAdd, kMIDIAdd, kHotkeyAdd, "  Song Info…"}},
      {"light show attached", {4, true, true, false, false},
       {"  Add Song…", "  Delete Song", "  Match Button View Order", "  Edit Lyrics…", kLightsDelete, kMIDIAdd,
        kHotkeyAdd, "  Song Info…"}},
      {"all three attached", {5, true, true, true, true},
       {"  Add Song…", "  Delete Song", "  Match Button View Order", "  Edit Lyrics…", kLightsDelete, kMIDIDelete,
        kHotkeyDelete, "  Song Info…"}},
      // Cue files of no selected song do not count.
      {"cue flags without a song", {4, false, true, true, true}, {"  Add Song…", "  Match Button View Order"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(Build(Kind::ActionMenu, c.situation)), c.expected);
  }
}

// Runs through 80 situations: five library rows, with and without a song, and eight combinations
// of attached files. The expected menu is derived from the action menu, so an entry added to one
// kind but not the other fails here.
TEST(PlaylistActionMenu, ContextualMenuIsTheActionMenuWithoutTheButtonViewOrder) {
  for (int library : {-1, 0, 3, 4, 7})
    for (bool song : {false, true})
      for (int files = 0; files < 8; ++files) {
        // The bits of files are the three attachment flags: 5, for example, is 4 + 1, a light show
        // and a hotkey sequence without a MIDI sequence.
        const Situation s{library, song, (files & 1) != 0, (files & 2) != 0, (files & 4) != 0};
        QStringList expected = Describe(Build(Kind::ActionMenu, s));
        // The text must equal the caption exactly, leading spaces included; otherwise nothing is
        // removed and the comparison below fails.
        expected.removeAll(QStringLiteral("  Match Button View Order"));
        EXPECT_EQ(Describe(Build(Kind::ContextualMenu, s)), expected) << library << song << files;
      }
  // Nothing applies in a built-in view without a song.
  EXPECT_TRUE(Build(Kind::ContextualMenu, {1, false, false, false, false}).empty());
}

TEST(PlaylistActionMenu, EveryEntryHasAnIconAndEveryCommandEntryItsCaption) {
  // A playlist file with a song that has only a MIDI sequence attached, so that both the adding
  // and the deleting forms of the submenus are among the entries checked.
  const std::vector<Entry> entries = Build(Kind::ActionMenu, {4, true, false, true, false});
  // Holds pointers into entries, which therefore must stay alive and unchanged until the loop
  // below is done. Submenu entries are gathered one level deep.
  std::vector<const Entry*> all;
  for (const Entry& e : entries) {
    all.push_back(&e);
    for (const Entry& child : e.children) all.push_back(&child);
  }
  for (const Entry* e : all) {
    SCOPED_TRACE(e->caption.toStdString());
    EXPECT_FALSE(e->picture.isEmpty());
    EXPECT_TRUE(e->caption.startsWith(QStringLiteral("  ")));
    // Captions end in the single ellipsis character. Three full stops would look much alike on
    // screen, but CommandFor does not recognise them.
    EXPECT_FALSE(e->caption.contains(QStringLiteral("...")));
    // A submenu runs nothing; every other entry runs the command its caption names.
    if (e->children.empty())
      EXPECT_EQ(CommandFor(e->caption), e->command);
    else
      EXPECT_EQ(e->command, Command::None);
  }
  // The positions follow the full menu of a playlist file: 0 adds, 1 deletes, 2 matches the button
  // order, 3 edits lyrics, 4 to 6 are the submenus and the last is the song information. A new
  // entry in between shifts these numbers.
  EXPECT_EQ(entries[0].picture, "AddMenuImage");
  EXPECT_EQ(entries[1].picture, "DeleteMenuImage");
  EXPECT_EQ(entries[2].picture, "reorderimage");
  EXPECT_EQ(entries[4].picture, "LightshowMenuImage");
  // The second entry of the lights submenu is the one that builds a sequence.
  EXPECT_EQ(entries[4].children[1].picture, "BuildMenuImage");
  EXPECT_EQ(entries.back().picture, "InfoMenuImage");
}

// A caption is the key to its command, so the match is exact in its two leading spaces, its case
// and its ellipsis. Changing a caption in the menu without changing CommandFor would leave an
// entry that does nothing.
TEST(PlaylistActionMenu, CaptionsNameTheirCommands) {
  const std::pair<const char*, Command> table[] = {
      {"  Add Song…", Command::AddSongs},
      {"  Delete Song", Command::DeleteSongs},
      {"  Match Button View Order", Command::MatchButtonViewOrder},
      {"  Edit Lyrics…", Command::EditLyrics},
      {"  Add Light Sequence…", Command::AddLightShow},
      {"  Delete Light Sequence…", Command::DeleteLightShow},
      {"  Build Light Sequence…", Command::BuildLightShow},
      {"  Add MIDI Sequence…", Command::AddMIDISequence},
      {"  Delete MIDI Sequence…", Command::DeleteMIDISequence},
      {"  Build MIDI Sequence…", Command::BuildMIDISequence},
      {"  Add Hotkey Sequence…", Command::AddHotkeySequence},
      {"  Delete Hotkey Sequence…", Command::DeleteHotkeySequence},
      {"  Build Hotkey Sequence…", Command::BuildHotkeySequence},
      {"  Song Info…", Command::SongInfo},
      // Submenu titles and near misses run nothing.
      {"  Lights", Command::None},
      {"  MIDI", Command::None},
      {"  Hotkey", Command::None},
      {"Add Song…", Command::None},
      {"  Add Song...", Command::None},
      {"  add song…", Command::None},
      {"", Command::None},
  };
  // The captions are decoded as UTF-8 because the ellipsis takes several bytes; read byte by byte
  // as Latin-1 it would become other characters and match no command.
  for (const auto& [caption, command] : table) EXPECT_EQ(CommandFor(QString::fromUtf8(caption)), command) << caption;
}

}  // namespace
