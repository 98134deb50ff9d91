/*
 * Checks the menu bar item by item as it is built, then which items go dark when a menu state is
 * switched off. The layout tests build into a MenuModel of their own, while the enabling tests
 * work on the one shared menu that MainMenu::Menu() returns, because that is where the updates of
 * Main and RunWindow take effect. One table pairs each state with the item names it must disable
 * in either update, and DisabledBy turns an update into such a set of names for comparison.
 * Changes to the shared menu outlast a test, so each enabling test first sets the states and items
 * it relies on. The last test follows held keys and uses no menu.
 */
#include <gtest/gtest.h>

#include <QKeySequence>
#include <QtTest/qtestkeyboard.h>
#include <QWidget>
#include <functional>
#include <map>
#include <set>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/MenuEnabling.h"
#include "app/RecentList.h"
#include "tests/support/TestSupport.h"
#include "ui/mainwindow/RunWindow.h"

using platform::MenuItem;
using Kind = platform::MenuItem::Kind;

namespace {

// Makes a sequence of a single chord, so that a table row can be written as Ctrl | Shift |
// Qt::Key_S.
QKeySequence Keys(QKeyCombination combination) { return QKeySequence(combination); }
// The shortcut texts tested further down call this modifier Cmd, and Alt is their Option.
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Alt = Qt::AltModifier;

// One expected row. Rows that end after autoEnable expect a Normal item, so only special items
// have to name a kind.
struct ItemCase {
  const char* name;  // "-" for a separator
  const char* caption;
  QKeySequence shortcut;
  bool autoEnable;
  // Quit, Preferences and About are the rows that give another kind.
  Kind kind = Kind::Normal;
};

// Compares the direct children of one menu, in order. It does not descend, so a submenu needs a
// call of its own. A failed ASSERT leaves this function but not the calling test, which goes on
// with its next menu.
void ExpectMenu(MenuItem* menu, const std::vector<ItemCase>& expected) {
  ASSERT_NE(menu, nullptr);
  // Has to come before the loop: equal counts keep expected[i] within range.
  ASSERT_EQ(menu->Count(), static_cast<int>(expected.size())) << menu->Name.toStdString();
  for (int i = 0; i < menu->Count(); ++i) {
    const MenuItem& item = *menu->Item(i);
    const ItemCase& want = expected[static_cast<size_t>(i)];
    // Names the menu, the position and the wanted item in each failure of this round, for instance
    // "EditMenu item 3 EditCut".
    SCOPED_TRACE(menu->Name.toStdString() + " item " + std::to_string(i) + " " + want.name);
    // For a separator the rest of the row is ignored, since its name, caption and shortcut carry
    // no meaning here.
    if (QString::fromUtf8(want.name) == QLatin1String("-")) {
      EXPECT_TRUE(item.IsSeparator);
      continue;
    }
    EXPECT_FALSE(item.IsSeparator);
    EXPECT_EQ(item.Name, QString::fromUtf8(want.name));
    EXPECT_EQ(item.Caption, QString::fromUtf8(want.caption));
    EXPECT_EQ(item.Shortcut, want.shortcut) << item.Shortcut.toString().toStdString();
    // Decides whether a menu pass enables the item by itself or leaves it to a state, which the
    // enabling tests below depend on.
    EXPECT_EQ(item.AutoEnable, want.autoEnable);
    EXPECT_TRUE(item.ItemKind == want.kind);
    // No row can ask for a check mark: a freshly built menu has none.
    EXPECT_FALSE(item.Checked);
  }
}

// Only the name counts in this row; ExpectMenu never reads the true at its end.
const ItemCase Sep{"-", "", {}, true};

}  // namespace

TEST(MainMenuBar, MenuIsOneObjectWithNineMenusInOrder) {
  // Held by reference, so the next line compares addresses: a second call must return the same
  // object and not an equal copy.
  platform::MenuModel& first = MainMenu::Menu();
  EXPECT_EQ(&first, &MainMenu::Menu());

  // A fresh model shows what BuildMenuBar makes, untouched by what other tests did to the shared
  // menu.
  platform::MenuModel model;
  MainMenu::BuildMenuBar(model);
  // The children of the root are the menus of the bar, from left to right.
  ExpectMenu(&model.Root(), {
                                {"FileMenu", "&File", {}, false},
                                {"EditMenu", "&Edit", {}, false},
                                {"AudioMenu", "&Audio", {}, true},
                                {"LyricsMenu", "&Lyrics", {}, true},
                                {"MIDIMenu", "&MIDI", {}, true},
                                {"LightsMenu", "Li&ghts", {}, true},
                                {"HotkeysMenu", "Hot&keys", {}, true},
                                {"HelpMenu", "&Help", {}, false},
                                {"WindowMenu", "Window", {}, true},
                            });
  // The Window menu waits for the first window to add itself.
  EXPECT_EQ(model.Find("WindowMenu")->Count(), 0);
}

TEST(MainMenuBar, EveryMenuHoldsItsItemsInOrder) {
  platform::MenuModel model;
  MainMenu::BuildMenuBar(model);

  // Names are compared to the last character, and that includes the ellipsis at the end of the
  // name of the Save As item. The enabling table below has to spell it the same way.
  ExpectMenu(model.Find("FileMenu"),
             {{"FileNewPlaylist", "&New Playlist", Keys(Ctrl | Qt::Key_N), true},
              {"FileOpen", "&Open Playlist\u2026", Keys(Ctrl | Qt::Key_O), false},
              {"FileOpenRecentPlaylist", "Open &Recent Playlist", {}, true},
              {"FileSave", "&Save Playlist", Keys(Ctrl | Qt::Key_S), false},
              {"FileSavePlaylistAs\u2026", "Save Playlist &As\u2026", Keys(Ctrl | Shift | Qt::Key_S), false},
              Sep,
              {"FilePrintPlayList", "Print Playlist", Keys(Ctrl | Qt::Key_P), true},
              Sep,
              {"FileToggleView", "Toggle View", Keys(Ctrl | Qt::Key_T), true},
              Sep,
              {"FileShowNextSong", "Show Ne&xt Song", Keys(Ctrl | Qt::Key_Semicolon), true},
              {"FileShowClock", "Show Cloc&k", Keys(Ctrl | Qt::Key_Slash), true},
              Sep,
              {"FileShowButtonStatus", "Show Button Status", Keys(Ctrl | Shift | Qt::Key_F), true},
              {"FileReconnectFootController", "Reconnect Foot &Controller", Keys(Ctrl | Qt::Key_K), true},
              Sep,
              {"FileQuit", "&Quit", Keys(Ctrl | Qt::Key_Q), true, Kind::QuitMenuItem}});

  // Five empty places, told apart by Index only.
  MenuItem* recent = model.Find("FileOpenRecentPlaylist");
  // The same row five times over. ExpectMenu does not look at Index, so the loop after it has to
  // tell the places apart: 0, 1, 2, 3, 4.
  ExpectMenu(recent, std::vector<ItemCase>(5, ItemCase{"OpenRecentMenu", "", {}, true}));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(recent->Item(i)->Index, i);

  // Undo, Redo and the clipboard items are auto-enabled and have no row in the enabling table, so
  // no state tested here turns them off.
  ExpectMenu(model.Find("EditMenu"),
             {{"EditUndo", "&Undo", Keys(Ctrl | Qt::Key_Z), true},
              {"EditRedo", "Redo", Keys(Ctrl | Shift | Qt::Key_Z), true},
              Sep,
              {"EditCut", "Cu&t", Keys(Ctrl | Qt::Key_X), true},
              {"EditCopy", "&Copy", Keys(Ctrl | Qt::Key_C), true},
              {"EditPaste", "&Paste", Keys(Ctrl | Qt::Key_V), true},
              {"EditClear", "Clea&r", {}, true},
              Sep,
              {"EditPreferences", "&Preferences\u2026", Keys(Ctrl | Qt::Key_Comma), true, Kind::PrefsMenuItem}});

  // AudioEnding is checked here as a plain row without a shortcut; what it holds is checked by the
  // next call.
  ExpectMenu(model.Find("AudioMenu"),
             {{"AudioAddToPlaylist", "&Add To Playlist\u2026", Keys(Ctrl | Qt::Key_A), true},
              {"AudioAddFolderToPlayList", "Add &Folder To Playlist\u2026", Keys(Ctrl | Shift | Qt::Key_A), true},
              {"AudioRemoveFromPlaylist", "&Remove From Playlist", Keys(Ctrl | Alt | Qt::Key_A), true},
              Sep,
              {"AudioEnding", "&Ending", {}, true},
              Sep,
              {"AudioSaveSettingsAsDefault", "Save Settings As &Default", Keys(Ctrl | Shift | Qt::Key_D), true},
              Sep,
              {"AudioGetInfo", "Get &Info", Keys(Ctrl | Qt::Key_I), true}});

  // Find also reaches a menu nested inside another one. The six endings take the digits 1 to 6 in
  // menu order, so moving an item means changing its digit as well.
  ExpectMenu(model.Find("AudioEnding"),
             {{"EndingStop", "&Stop", Keys(Ctrl | Alt | Qt::Key_1), true},
              {"EndingContinue", "&Continue", Keys(Ctrl | Alt | Qt::Key_2), true},
              {"EndingLoopAndContinue", "&Loop And Continue", Keys(Ctrl | Alt | Qt::Key_3), true},
              {"EndingLoopAndStop", "L&oop And Stop", Keys(Ctrl | Alt | Qt::Key_4), true},
              {"EndingPartialLoopAndContinue", "&Partial Loop And Continue", Keys(Ctrl | Alt | Qt::Key_5), true},
              {"EndingPartialLoopAndStop", "Pa&rtial Loop And Stop", Keys(Ctrl | Alt | Qt::Key_6), true}});

  // Full Screen, Lyrics Down and Lyrics Up are the rows here that are not auto-enabled: a pass
  // leaves them off unless an update turns them on.
  ExpectMenu(model.Find("LyricsMenu"),
             {{"LyricsEditLyrics", "&Edit Lyrics\u2026", Keys(Ctrl | Qt::Key_R), true},
              {"FullScreenMenu", "&Full Screen", Keys(Ctrl | Qt::Key_F), false},
              {"LyricsSeparateWindow", "Lyric Window", Keys(Ctrl | Qt::Key_QuoteLeft), true},
              Sep,
              {"ManualControlMenu", "Manual Control", {}, true},
              {"LyricsDownMenu", "Lyrics Down", Keys(Ctrl | Qt::Key_Right), false},
              {"LyricsUpMenu", "Lyrics Up", Keys(Ctrl | Qt::Key_Left), false},
              Sep,
              {"LyricsConvertEmbeddedLyrics", "&Convert Embedded Lyrics", {}, true},
              {"LyricsConvertlrcFile", "&Import .lrc File\u2026", {}, true},
              Sep,
              {"LyricsBigger", "&Bigger", Keys(Ctrl | Qt::Key_Equal), true},
              {"LyricsSmaller", "&Smaller", Keys(Ctrl | Qt::Key_Minus), true}});
  EXPECT_EQ(model.Find("ManualControlMenu")->Count(), 0);  // a command, not a submenu

  // Add, Delete and Build share one letter and differ by modifier: plain, Alt and Shift. MIDI uses
  // B, Lights uses L and Hotkeys uses Y, so a new command must keep clear of all three forms of
  // these letters.
  ExpectMenu(model.Find("MIDIMenu"),
             {{"MIDIAddMIDIEvents", "&Add MIDI Sequence\u2026", Keys(Ctrl | Qt::Key_B), true},
              {"MIDIDeleteMIDIEvents", "&Delete MIDI Sequence", Keys(Ctrl | Alt | Qt::Key_B), true},
              {"MIDIBuildMIDIEvents", "&Build MIDI Sequence\u2026", Keys(Ctrl | Shift | Qt::Key_B), true},
              Sep,
              {"MIDIImportMIDIEvents", "Import MIDI Sequence\u2026", Keys(Ctrl | Alt | Qt::Key_I), true},
              Sep,
              {"MIDIRemoveInstruments", "Remove &Instruments", Keys(Ctrl | Shift | Qt::Key_T), true},
              Sep,
              {"MIDISendAllNotesOff", "&Send All Notes Off", Keys(Ctrl | Qt::Key_M), true},
              {"MIDIResetMIDIDevices", "&Reset MIDI Devices", Keys(Ctrl | Shift | Qt::Key_M), true},
              Sep,
              {"MIDILaunchMIDIControlPanel", "&Launch MIDI Control Panel\u2026", Keys(Ctrl | Alt | Qt::Key_M), true}});

  // The four device file and configuration commands are not auto-enabled, the other items are.
  // Add, Delete and Build can still be disabled, because their states act after the automatic
  // enabling.
  ExpectMenu(model.Find("LightsMenu"),
             {{"LightsAddLightshow", "&Add Light Sequence\u2026", Keys(Ctrl | Qt::Key_L), true},
              {"LightsDeleteLightshow", "&Delete Light Sequence", Keys(Ctrl | Alt | Qt::Key_L), true},
              {"LightsBuildLightshow", "&Build Light Sequence\u2026", Keys(Ctrl | Shift | Qt::Key_L), true},
              Sep,
              {"LightsImportMIDITrack", "&Import MIDI Track", Keys(Ctrl | Shift | Qt::Key_I), true},
              Sep,
              {"LightsNewDeviceFile", "&New Device File\u2026", Keys(Ctrl | Qt::Key_D), false},
              {"LightsOpenDeviceFile", "&Open Device File\u2026", Keys(Ctrl | Qt::Key_J), false},
              Sep,
              {"LightsOpenConfig", "Open &Configuration\u2026", Keys(Ctrl | Qt::Key_G), false},
              {"LightsSaveConfig", "&Save Configuration\u2026", Keys(Ctrl | Qt::Key_E), false},
              Sep,
              {"LightsPerformancePlaybackMode", "&Performance Playback Mode", Keys(Ctrl | Qt::Key_Apostrophe), true},
              Sep,
              {"LightsDefineChase", "De&fine Chase", Keys(Ctrl | Qt::Key_Backslash), true},
              {"LightsDeleteChase", "Dele&te Chase", Keys(Ctrl | Qt::Key_BracketRight), true},
              {"LightsResetChase", "&Reset Chase", Keys(Ctrl | Qt::Key_BracketLeft), true},
              {"LightsUndoChaseRecord", "&Undo Chase Record", Keys(Ctrl | Qt::Key_Period), true}});

  // None of the three is auto-enabled, unlike their counterparts in the MIDI and Lights menus.
  ExpectMenu(model.Find("HotkeysMenu"),
             {{"HotkeysAddHotKeyEvents", "&Add HotKey Sequence\u2026", Keys(Ctrl | Qt::Key_Y), false},
              {"HotkeysDeleteHotkeyEvents", "&Delete Hotkey Sequence", Keys(Ctrl | Alt | Qt::Key_Y), false},
              {"HotkeysBuildHotkeyEvents", "&Build Hotkey Sequence\u2026", Keys(Ctrl | Shift | Qt::Key_Y), false}});

  // About is the one item here that waits for its state; the others are enabled by the pass first.
  ExpectMenu(model.Find("HelpMenu"),
             {{"AppHelp", "Quorvane &Help", Keys(Ctrl | Qt::Key_Question), true},
              {"HelpMirrodel", "Mirrodel &Web Site", Keys(Ctrl | Qt::Key_W), true},
              {"HelpLookForUpdates", "&Check For Software Updates", Keys(Ctrl | Qt::Key_U), true},
              {"eListMenu", "&Join eList", {}, true},
              {"AppleAbout", "&About Quorvane", {}, false, Kind::AppleMenuItem}});
}

// Walks the whole tree, submenus included, since a shortcut works across the entire menu bar and
// not just within its own menu.
TEST(MainMenuBar, NoShortcutIsUsedTwice) {
  platform::MenuModel model;
  MainMenu::BuildMenuBar(model);
  // Maps the text of a shortcut to the first item that claimed it.
  std::map<QString, QString> owner;
  // The type is spelled out as std::function because the lambda calls itself, which a variable
  // declared with auto could not do here.
  std::function<void(MenuItem&)> walk = [&](MenuItem& menu) {
    for (int i = 0; i < menu.Count(); ++i) {
      MenuItem& item = *menu.Item(i);
      // Items without a shortcut are skipped, or the second of them would count as a clash on the
      // empty text.
      if (!item.Shortcut.isEmpty()) {
        const QString keys = item.Shortcut.toString();
        // emplace leaves an existing entry alone and returns false in second, so owner[keys] still
        // holds the earlier item and the message can name both.
        EXPECT_TRUE(owner.emplace(keys, item.Name).second)
            << keys.toStdString() << ": " << item.Name.toStdString() << " and " << owner[keys].toStdString();
      }
      walk(item);
    }
  };
  walk(model.Root());
  // Guards against a walk that finds nothing and so passes without checking anything. The tables
  // above hold 62 shortcuts, which leaves room to drop a few.
  EXPECT_GT(owner.size(), 50u);
}

TEST(MainMenuBar, ShortcutTextsBecomeKeySequences) {
  // Covers each modifier word, punctuation that also has a meaning in shortcut texts, a named key
  // and the empty text, which must give an empty sequence.
  const std::pair<const char*, QKeySequence> cases[] = {
      {"Cmd+Shift+z", Keys(Ctrl | Shift | Qt::Key_Z)},   // lower case names the same key
      {"Cmd+Option+i", Keys(Ctrl | Alt | Qt::Key_I)},
      {"Cmd+,", Keys(Ctrl | Qt::Key_Comma)},             // not a list of two sequences
      {"Cmd+Right", Keys(Ctrl | Qt::Key_Right)},
      {"Cmd+\\", Keys(Ctrl | Qt::Key_Backslash)},
      {"Cmd+?", Keys(Ctrl | Qt::Key_Question)},
      {"", QKeySequence()},
  };
  // The comparison is between key sequences and not texts, so the spelling of the input does not
  // matter. The text is printed on failure, as the sequences alone would not show which case it
  // was.
  for (const auto& [text, keys] : cases) EXPECT_EQ(MainMenu::Shortcut(QString::fromLatin1(text)), keys) << text;
}

// --- menu enabling -------------------------------------------------------------

namespace {

using State = bool Main::*;

// The state is a pointer to a bool member of Main, so that one loop can switch any of them through
// app.*(c.state). The two sets are separate because the two updates do not cover the same items.
struct EnablingCase {
  State state;
  const char* name;
  std::set<QString> mainWindowItems;  // disabled by the main window's update alone
  std::set<QString> applicationItems;  // disabled by the application's update alone
};

// An empty list is a statement too: with that state off, the update still disables nothing.
std::set<QString> S(std::initializer_list<const char*> names) {
  std::set<QString> out;
  for (const char* n : names) out.insert(QString::fromUtf8(n));
  return out;
}

// Built on the first call and shared afterwards. SetAllStates knows the states from this table
// alone, so a new state that governs an item needs a row here; without one it keeps whatever value
// Main gave it, and the check with all states on may fail.
const std::vector<EnablingCase>& EnablingCases() {
  static const std::vector<EnablingCase> cases = {
      {&Main::FileMenuMenuState, "FileMenuMenuState", S({"FileMenu"}), S({"FileMenu"})},
      {&Main::NewMenuState, "NewMenuState", S({"FileNewPlaylist"}), S({"FileNewPlaylist"})},
      {&Main::OpenPlaylistMenuState, "OpenPlaylistMenuState", S({"FileOpen"}), S({"FileOpen"})},
      {&Main::OpenRecentMenuState, "OpenRecentMenuState", S({"FileOpenRecentPlaylist"}), S({"FileOpenRecentPlaylist"})},
      {&Main::OpenRecentArrayMenuState, "OpenRecentArrayMenuState", S({"OpenRecentMenu"}), S({})},
      {&Main::FileSaveMenuState, "FileSaveMenuState", S({"FileSave"}), S({"FileSave"})},
      {&Main::FileSavePlaylistAsMenuState, "FileSavePlaylistAsMenuState", S({"FileSavePlaylistAs\u2026"}),
       S({"FileSavePlaylistAs\u2026"})},
      {&Main::PrintPlayListMenuState, "PrintPlayListMenuState", S({"FilePrintPlayList"}), S({})},
      {&Main::QuitMenuState, "QuitMenuState", S({"FileQuit"}), S({"FileQuit"})},
      {&Main::EditMenuMenuState, "EditMenuMenuState", S({"EditMenu"}), S({"EditMenu"})},
      // The application's update sets Preferences twice; the second state stays.
      {&Main::PreferencesMenuState, "PreferencesMenuState", S({"EditPreferences"}), S({})},
      {&Main::EditPreferencesMenuState, "EditPreferencesMenuState", S({}), S({"EditPreferences"})},
      {&Main::AudioMenuMenuState, "AudioMenuMenuState", S({"AudioMenu"}), S({"AudioMenu"})},
      {&Main::AddToPlaylistMenuState, "AddToPlaylistMenuState", S({"AudioAddToPlaylist"}), S({"AudioAddToPlaylist"})},
      {&Main::AddFolderToPlaylistMenuState, "AddFolderToPlaylistMenuState", S({"AudioAddFolderToPlayList"}), S({})},
      {&Main::RemoveFromPlaylistMenuState, "RemoveFromPlaylistMenuState", S({"AudioRemoveFromPlaylist"}),
       S({"AudioRemoveFromPlaylist"})},
      {&Main::SaveDefaultMenuState, "SaveDefaultMenuState", S({"AudioSaveSettingsAsDefault"}), S({})},
      {&Main::GetInfoMenuState, "GetInfoMenuState", S({"AudioGetInfo"}), S({})},
      {&Main::LyricsMenuMenuState, "LyricsMenuMenuState", S({"LyricsMenu"}), S({"LyricsMenu"})},
      {&Main::EditLyricsMenuState, "EditLyricsMenuState", S({"LyricsEditLyrics"}), S({"LyricsEditLyrics"})},
      {&Main::FullScreenMenuState, "FullScreenMenuState", S({"FullScreenMenu"}), S({"FullScreenMenu"})},
      {&Main::LyricsSeparateWindowMenuState, "LyricsSeparateWindowMenuState", S({"LyricsSeparateWindow"}),
       S({"LyricsSeparateWindow"})},
      {&Main::LyricsDownMenuState, "LyricsDownMenuState", S({"LyricsDownMenu"}), S({})},
      {&Main::LyricsUpMenuState, "LyricsUpMenuState", S({"LyricsUpMenu"}), S({})},
      {&Main::ConvertEmbeddedLyricsMenuState, "ConvertEmbeddedLyricsMenuState", S({"LyricsConvertEmbeddedLyrics"}),
       S({})},
      {&Main::ImportLRCMenuState, "ImportLRCMenuState", S({"LyricsConvertlrcFile"}), S({})},
      {&Main::MIDIMenuState, "MIDIMenuState", S({"MIDIMenu"}), S({"MIDIMenu"})},
      {&Main::AddMIDIEventsMenuState, "AddMIDIEventsMenuState", S({"MIDIAddMIDIEvents"}), S({"MIDIAddMIDIEvents"})},
      {&Main::DeleteMIDIEventsMenuState, "DeleteMIDIEventsMenuState", S({"MIDIDeleteMIDIEvents"}),
       S({"MIDIDeleteMIDIEvents"})},
      {&Main::BuildMIDIEventsMenuState, "BuildMIDIEventsMenuState", S({"MIDIBuildMIDIEvents"}),
       S({"MIDIBuildMIDIEvents"})},
      {&Main::SupressMidiTracksMenuState, "SupressMidiTracksMenuState", S({"MIDIRemoveInstruments"}),
       S({"MIDIRemoveInstruments"})},
      {&Main::SendAllNotesOffMenuState, "SendAllNotesOffMenuState", S({"MIDISendAllNotesOff"}),
       S({"MIDISendAllNotesOff"})},
      {&Main::ResetMIDIDevicesMenuState, "ResetMIDIDevicesMenuState", S({"MIDIResetMIDIDevices"}),
       S({"MIDIResetMIDIDevices"})},
      {&Main::LaunchMIDIControlPanelMenuState, "LaunchMIDIControlPanelMenuState", S({"MIDILaunchMIDIControlPanel"}),
       S({"MIDILaunchMIDIControlPanel"})},
      {&Main::LightsMenuMenuState, "LightsMenuMenuState", S({"LightsMenu"}), S({"LightsMenu"})},
      {&Main::AddLightshowMenuState, "AddLightshowMenuState", S({"LightsAddLightshow"}), S({"LightsAddLightshow"})},
      {&Main::DeleteLightshowMenuState, "DeleteLightshowMenuState", S({"LightsDeleteLightshow"}),
       S({"LightsDeleteLightshow"})},
      {&Main::BuildLightshowMenuState, "BuildLightshowMenuState", S({"LightsBuildLightshow"}),
       S({"LightsBuildLightshow"})},
      {&Main::NewDeviceFileMenuState, "NewDeviceFileMenuState", S({"LightsNewDeviceFile"}), S({"LightsNewDeviceFile"})},
      {&Main::OpenDeviceFileMenuState, "OpenDeviceFileMenuState", S({"LightsOpenDeviceFile"}),
       S({"LightsOpenDeviceFile"})},
      {&Main::OpenConfigurationMenuState, "OpenConfigurationMenuState", S({"LightsOpenConfig"}), S({"LightsOpenConfig"})},
      {&Main::SaveConfigurationMenuState, "SaveConfigurationMenuState", S({"LightsSaveConfig"}), S({"LightsSaveConfig"})},
      {&Main::HotkeyMenuState, "HotkeyMenuState", S({"HotkeysMenu"}), S({"HotkeysMenu"})},
      {&Main::AddHotkeysMenuState, "AddHotkeysMenuState", S({"HotkeysAddHotKeyEvents"}), S({"HotkeysAddHotKeyEvents"})},
      {&Main::DeleteHotkeysMenuState, "DeleteHotkeysMenuState", S({"HotkeysDeleteHotkeyEvents"}),
       S({"HotkeysDeleteHotkeyEvents"})},
      {&Main::BuildHotkeysMenuState, "BuildHotkeysMenuState", S({"HotkeysBuildHotkeyEvents"}),
       S({"HotkeysBuildHotkeyEvents"})},
      {&Main::HelpMenuMenuState, "HelpMenuMenuState", S({"HelpMenu"}), S({"HelpMenu"})},
      {&Main::QuorvaneHelpMenuState, "QuorvaneHelpMenuState", S({"AppHelp"}), S({"AppHelp"})},
      {&Main::HelpMirrodelMenuState, "HelpMirrodelMenuState", S({"HelpMirrodel"}), S({"HelpMirrodel"})},
      {&Main::UpdateCheckMenuState, "UpdateCheckMenuState", S({"HelpLookForUpdates"}), S({})},
      {&Main::AppleAboutMenuState, "AppleAboutMenuState", S({"AppleAbout"}), S({"AppleAbout"})},
      {&Main::WindowsMenuState, "WindowsMenuState", S({"WindowMenu"}), S({})},
  };
  return cases;
}

// Visits each item before its children and leaves out the menu it was given. The count is read
// anew on each round, but f must not add or remove items, as that would shift the positions still
// to come.
void ForEachItem(MenuItem& menu, const std::function<void(MenuItem&)>& f) {
  for (int i = 0; i < menu.Count(); ++i) {
    f(*menu.Item(i));
    ForEachItem(*menu.Item(i), f);
  }
}

// Runs one update over a menu bar whose items are all enabled and returns
// the names of the items it disabled.
std::set<QString> DisabledBy(const std::function<void()>& update) {
  // The updates are not handed a menu, so their effect is read from the shared one.
  MenuItem& root = MainMenu::Menu().Root();
  // Starting with everything enabled makes the result depend on this update alone: an item it does
  // not touch stays on and is not reported.
  ForEachItem(root, [](MenuItem& item) { item.Enabled = true; });
  update();
  std::set<QString> off;
  ForEachItem(root, [&](MenuItem& item) {
    // Looks at each item's own flag, so a disabled menu does not bring in its children:
    // FileMenuMenuState off gives just FileMenu. Items of the same name merge into one entry.
    if (!item.Enabled && !item.IsSeparator) off.insert(item.Name);
  });
  return off;
}

// Touches only the states listed in the table.
void SetAllStates(Main& app, bool on) {
  for (const EnablingCase& c : EnablingCases()) app.*(c.state) = on;
}

// Puts three recent items (Index 0-2) into the submenu.
void FillRecentSubmenu() {
  MenuItem* recent = MainMenu::Menu().Find("FileOpenRecentPlaylist");
  // Clears the five places made with the menu, and also the items of an earlier call, so there are
  // three afterwards however often this runs.
  recent->RemoveAll();
  for (int i = 0; i < 3; ++i) {
    // Only Index is set here; the name OpenRecentMenu that the table expects comes with the class.
    auto item = std::make_unique<OpenRecentMenu>();
    item->Index = i;
    // The move hands the item to the submenu, so it lives on in the shared menu after the test.
    recent->Append(std::move(item));
  }
}

}  // namespace

TEST(MenuEnabling, EachStateGovernsItsItemsInBothUpdates) {
  // Nothing here passes app to the window, yet the window's update has to follow its states.
  // Declared first, app also outlives the window.
  Main app;
  RunWindow window;
  FillRecentSubmenu();
  SetAllStates(app, true);
  // The starting point: with all states on, neither update may disable anything. Otherwise the
  // sets compared below would hold names that have nothing to do with the state under test.
  EXPECT_TRUE(DisabledBy([&] { app.Event_EnableMenuItems(); }).empty());
  EXPECT_TRUE(DisabledBy([&] { window.Event_EnableMenuItems(); }).empty());

  for (const EnablingCase& c : EnablingCases()) {
    SCOPED_TRACE(c.name);
    // Switches the previous round's state back on, so that exactly one is off at a time.
    SetAllStates(app, true);
    app.*(c.state) = false;
    // With FileSaveMenuState off, both updates give {FileSave}. With PrintPlayListMenuState off,
    // the window gives {FilePrintPlayList} and the application an empty set.
    EXPECT_EQ(DisabledBy([&] { window.Event_EnableMenuItems(); }), c.mainWindowItems);
    EXPECT_EQ(DisabledBy([&] { app.Event_EnableMenuItems(); }), c.applicationItems);
  }

  // Every recent item follows the one state, not just the first.
  SetAllStates(app, true);
  app.OpenRecentArrayMenuState = false;
  // Called for its effect on the menu. The returned set would hold the name OpenRecentMenu once,
  // whether one or all three items were disabled, so the items are read directly below.
  DisabledBy([&] { window.Event_EnableMenuItems(); });
  MenuItem* recent = MainMenu::Menu().Find("FileOpenRecentPlaylist");
  for (int i = 0; i < recent->Count(); ++i) EXPECT_FALSE(recent->Item(i)->Enabled) << i;
}

// Runs whole passes through UpdateMenus, where the test above calls each update by itself.
TEST(MenuEnabling, PassEnablesAutoItemsAndTheFrontWindowHasTheLastWord) {
  Main app;
  RunWindow window;
  // With the states off, whatever is enabled after the first pass was enabled by the pass itself.
  SetAllStates(app, false);
  platform::MenuModel& menu = MainMenu::Menu();
  // Turned off by hand, so that finding it on again proves the pass did it. No state in the table
  // governs EditUndo.
  menu.SetEnabled("EditUndo", false);

  // No window in front: the application's update only.
  menu.UpdateMenus();
  // FilePrintPlayList and AudioGetInfo do have states, and these are off. Only the main window's
  // update reads them, though, so without a window in front the automatic enabling stands.
  for (const char* autoItem : {"EditUndo", "EndingStop", "FileToggleView", "ManualControlMenu", "LightsDefineChase",
                               "eListMenu", "FilePrintPlayList", "AudioGetInfo"})
    EXPECT_TRUE(menu.Find(autoItem)->Enabled) << autoItem;
  // None of these is auto-enabled. The application's update holds four of them off, but it does
  // not govern LyricsDownMenu, so the pass itself must leave that one disabled.
  for (const char* ruled : {"FileSave", "LyricsDownMenu", "AppleAbout", "FileMenu", "LightsNewDeviceFile"})
    EXPECT_FALSE(menu.Find(ruled)->Enabled) << ruled;

  // With the main window in front, Preferences follows its own state.
  app.PreferencesMenuState = true;
  // The two states disagree on purpose. The application's update follows this one and would leave
  // EditPreferences disabled; the window's follows PreferencesMenuState, so finding the item
  // enabled shows that the window's update came last.
  app.EditPreferencesMenuState = false;
  app.LyricsDownMenuState = true;
  // Names the window as the front one directly, so the test need not show it or bring it forward.
  menu.EnableMenuItems = [&] { MenuEnabling::EnableMenuItems(&window); };
  menu.UpdateMenus();
  // Puts back a hook that looks up the front window. The menu is shared and outlives this test,
  // while the lambda above refers to a local window. Restoring it before the checks means no
  // failure can skip it.
  menu.EnableMenuItems = [] { MenuEnabling::EnableMenuItems(MenuEnabling::FrontWindow()); };
  EXPECT_TRUE(menu.Find("EditPreferences")->Enabled);
  EXPECT_TRUE(menu.Find("LyricsDownMenu")->Enabled);
  // FileSave is governed by the same state in both updates, and that state is still off: a window
  // in front does not enable everything.
  EXPECT_FALSE(menu.Find("FileSave")->Enabled);
}

TEST(MenuEnabling, HeldKeysAreKnownUntilReleased) {
  // Has to come before the first key press, since a press that nobody watched could not be
  // reported as held.
  MenuEnabling::WatchKeys();
  QWidget target;
  target.show();
  // Shows that the key counts as up before the press, so the later true can only come from it.
  EXPECT_FALSE(MenuEnabling::KeyIsDown(Qt::Key_PageDown));
  // QTest sends the event through the application and touches no real keyboard, so the answer has
  // to come from the events seen and not from the state of the hardware.
  QTest::keyPress(&target, Qt::Key_PageDown);
  EXPECT_TRUE(MenuEnabling::KeyIsDown(Qt::Key_PageDown));
  // Keys are told apart: holding one must not make its neighbour count as held.
  EXPECT_FALSE(MenuEnabling::KeyIsDown(Qt::Key_PageUp));
  // The release has to clear the key again, or it would count as held for the rest of the run.
  QTest::keyRelease(&target, Qt::Key_PageDown);
  EXPECT_FALSE(MenuEnabling::KeyIsDown(Qt::Key_PageDown));
}
