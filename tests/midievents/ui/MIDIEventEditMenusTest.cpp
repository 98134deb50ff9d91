// The menus of a timeline editor: its File captions, the menu states it
// writes while loading and once loaded, and the enabling that follows them.
#include <gtest/gtest.h>

#include <QSet>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/RecentList.h"
#include "platform/MenuModel.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "timeline/EditorMenus.h"

using namespace TimelineEditor;

namespace {

// Works on a Main object and a menu table without opening a window. WriteMenuStates is checked on
// the object's flags alone; the tests that look at items build their own MenuModel and pass the
// flags on to it with EnableMenuItems.
class EditorMenusTest : public ::testing::Test {
 protected:
  // Every state of the table set to `value`.
  void SetAll(bool value) {
    // Each table entry names its flag by a pointer to a member of Main, so the same table can be
    // applied to whichever Main object is given.
    for (const MenuState& s : table.states) app.*s.state = value;
    app.OpenRecentArrayMenuState = value;
    app.WindowsMenuState = value;
  }
  Main app;
  const MenuTable& table = MIDIEventEdit::Menus();
};

TEST_F(EditorMenusTest, TheMIDIEditorsStatesWhileLoadingAndOnceLoaded) {
  const struct {
    bool Main::*state;
    const char* name;
    // The loading pass starts with all flags true, so an expected false proves that the flag was
    // written. An expected true only says that it was kept or written true.
    bool loading;    // written while loading (else kept)
    // The loaded pass starts from false, so here an expected true is the proof of a write. New is
    // true in both columns: it may be untouched while loading but has to be switched on once
    // loaded.
    bool loaded;     // written once loaded (else kept)
  } cases[] = {
      {&Main::FileMenuMenuState, "FileMenu", true, true},
      {&Main::FileSavePlaylistAsMenuState, "SaveAs", true, true},
      {&Main::NewMenuState, "New", true, true},
      {&Main::OpenPlaylistMenuState, "Open", true, true},
      {&Main::QuitMenuState, "Quit", true, true},
      {&Main::EditPreferencesMenuState, "EditPreferences", true, true},
      {&Main::PreferencesMenuState, "Preferences", true, true},
      {&Main::AddToPlaylistMenuState, "AddToPlaylist", false, false},
      {&Main::RemoveFromPlaylistMenuState, "RemoveFromPlaylist", false, false},
      {&Main::SupressMidiTracksMenuState, "RemoveInstruments", true, true},
      {&Main::LyricsMenuMenuState, "LyricsMenu", true, true},
      {&Main::EditLyricsMenuState, "EditLyrics", true, false},
      {&Main::FullScreenMenuState, "FullScreen", true, false},
      {&Main::BuildLightshowMenuState, "BuildLightshow", true, false},
      {&Main::NewDeviceFileMenuState, "NewDeviceFile", true, true},
      {&Main::SaveConfigurationMenuState, "SaveConfig", true, false},
      {&Main::BuildMIDIEventsMenuState, "BuildMIDIEvents", true, false},
      {&Main::SendAllNotesOffMenuState, "SendAllNotesOff", true, true},
      {&Main::BuildHotkeysMenuState, "BuildHotkeys", true, false},
      {&Main::OpenRecentArrayMenuState, "recent items", true, true},
  };
  // Loading: the first group only; all states start true so that a kept
  // state reads true.
  SetAll(true);
  // The result tells whether the full set was written: false when the call stopped after the
  // loading group, true when it went through to the end.
  EXPECT_FALSE(WriteMenuStates(app, table, false, true));
  for (const auto& c : cases) EXPECT_EQ(app.*c.state, c.loading) << "loading " << c.name;
  // Loaded: everything; all states start false.
  SetAll(false);
  EXPECT_TRUE(WriteMenuStates(app, table, false, false));
  for (const auto& c : cases) EXPECT_EQ(app.*c.state, c.loaded) << "loaded " << c.name;
  EXPECT_TRUE(app.OpenRecentMenuState);
}

TEST_F(EditorMenusTest, SaveFollowsTheUnsavedStateAndTheWebSiteItemIsNeverWritten) {
  for (bool loading : {true, false}) {
    for (bool needsSaving : {false, true}) {
      for (bool before : {false, true}) {
        // Starts from the opposite of the expected value, so that Save can match only if the call
        // really wrote it, while loading as well as afterwards.
        app.FileSaveMenuState = !needsSaving;
        // These two flags are tried from both starting values. With one value alone, a write of
        // that same value would look like leaving the flag untouched.
        app.HelpMirrodelMenuState = before;
        app.WindowsMenuState = before;
        WriteMenuStates(app, table, needsSaving, loading);
        EXPECT_EQ(app.FileSaveMenuState, needsSaving);
        EXPECT_EQ(app.HelpMirrodelMenuState, before);
        EXPECT_EQ(app.WindowsMenuState, before);
      }
    }
  }
}

TEST_F(EditorMenusTest, TheCaptionsAreTheMIDISequencesOnes) {
  platform::MenuModel menu;
  MainMenu::BuildMenuBar(menu);
  SetCaptions(menu, table);
  // Items are found by name and compared by caption. The ampersand marks the access key in the
  // caption, and the ellipsis belongs to the name of the Save As item as well, so the lookup needs
  // it too.
  const struct {
    const char* item;
    const char* caption;
  } cases[] = {
      {"FileSave", "&Save MIDI Sequence"},
      {"FileOpen", "&Open MIDI Sequence"},
      {"FileNewPlaylist", "&New MIDI Sequence"},
      {"FileSavePlaylistAs\u2026", "Save MIDI Sequence &As\u2026"},
      {"FileOpenRecentPlaylist", "Open &Recent MIDI Sequence"},
      {"FileQuit", "E&xit MIDI Events Editor"},
  };
  for (const auto& c : cases) {
    platform::MenuItem* item = menu.Find(QString::fromUtf8(c.item));
    ASSERT_NE(item, nullptr) << c.item;
    EXPECT_EQ(item->Caption, QString::fromUtf8(c.caption));
  }
}

TEST_F(EditorMenusTest, EveryItemOfTheTableExistsInTheMenuBar) {
  platform::MenuModel menu;
  MainMenu::BuildMenuBar(menu);
  // An entry with an empty item name is a flag without a menu item of its own and is passed over.
  // For the others a missing item shows here by its name, before the enabling test dereferences
  // what Find returns.
  for (const MenuState& s : table.states)
    if (*s.item) {
      EXPECT_NE(menu.Find(QString::fromUtf8(s.item)), nullptr) << s.item;
    }
  for (const char* item : table.mainWindowCommands) {
    EXPECT_NE(menu.Find(QString::fromUtf8(item)), nullptr) << item;
  }
}

TEST_F(EditorMenusTest, TheEnablingCopiesTheStatesIntoTheItems) {
  platform::MenuModel menu;
  MainMenu::BuildMenuBar(menu);
  // Both values are run because a new item already has some enabled state; with one value alone,
  // an item that was not touched could pass by chance.
  for (bool value : {true, false}) {
    SetAll(value);
    EnableMenuItems(menu, app, table);
    for (const MenuState& s : table.states)
      if (*s.item) {
        EXPECT_EQ(menu.Find(QString::fromUtf8(s.item))->Enabled, value) << s.item;
      }
    EXPECT_EQ(menu.Find(QStringLiteral("WindowMenu"))->Enabled, value);
  }
  // Preferences follows the editor's own state, not the main window's.
  app.EditPreferencesMenuState = true;
  // The two preference flags are set against each other, so the enabled item can only have
  // followed the editor's one.
  app.PreferencesMenuState = false;
  EnableMenuItems(menu, app, table);
  EXPECT_TRUE(menu.Find(QStringLiteral("EditPreferences"))->Enabled);
}

TEST_F(EditorMenusTest, RecentItemsAreEnabledWhateverFileNumberTheyCarry) {
  platform::MenuModel menu;
  MainMenu::BuildMenuBar(menu);
  platform::MenuItem* recent = menu.Find(QStringLiteral("FileOpenRecentPlaylist"));
  ASSERT_NE(recent, nullptr);
  // Two items for the files of slots 2 and 5 (indexes 1 and 4): positions
  // 0 and 1 carry no index 0.
  recent->RemoveAll();
  // The Index is the file's slot and is independent of the item's position in the submenu:
  // position 0 has index 1 and position 1 has index 4. Enabling has to go through the items
  // present and not look for index 0.
  recent->Append(QStringLiteral("OpenRecentMenu"), QStringLiteral("B.mds"))->Index = 1;
  recent->Append(QStringLiteral("OpenRecentMenu"), QStringLiteral("E.mds"))->Index = 4;
  for (bool value : {true, false}) {
    app.OpenRecentArrayMenuState = value;
    EnableMenuItems(menu, app, table);
    EXPECT_EQ(recent->Item(0)->Enabled, value);
    EXPECT_EQ(recent->Item(1)->Enabled, value);
  }
}

}  // namespace

TEST(EditorEditItemsTest, CutCopyAndClearNeedASelectionPasteAClipboardWithEvents) {
  const struct {
    bool selected;
    bool clipboard;
    // One digit for each entry of EditItems(), in that order. With a selection and no clipboard,
    // "1101" means that Cut, Copy and Clear are on and Paste is off. Changing the order in
    // EditItems() means changing these strings.
    const char* states;  // Cut, Copy, Paste, Clear
  } cases[] = {
      {false, false, "0000"},
      {true, false, "1101"},
      {false, true, "0010"},
      {true, true, "1111"},
  };
  for (const auto& c : cases) {
    QString states;
    for (const char* item : EditItems())
      states += EditItemEnabled(QString::fromUtf8(item), {c.selected, c.clipboard}) ? '1' : '0';
    EXPECT_EQ(states, QString::fromUtf8(c.states)) << c.selected << c.clipboard;
  }
  // The other Edit items are not the editor's to say.
  for (const char* item : {"EditUndo", "EditRedo", "EditPreferences"})
    EXPECT_FALSE(EditItemEnabled(QString::fromUtf8(item), {true, true})) << item;
}

TEST(EditorEditItemsTest, TheItemsAreSetInTheMenuBarAndGivenBackEnabled) {
  platform::MenuModel menu;
  MainMenu::BuildMenuBar(menu);
  // The pair is selection first, clipboard second, so here Paste alone stays on. The result tells
  // whether an item changed, which is why the same call gives false when it is repeated below.
  EXPECT_TRUE(EnableEditItems(menu, {false, true}));
  EXPECT_FALSE(menu.Find(QStringLiteral("EditCut"))->Enabled);
  EXPECT_TRUE(menu.Find(QStringLiteral("EditPaste"))->Enabled);
  EXPECT_FALSE(menu.Find(QStringLiteral("EditClear"))->Enabled);
  EXPECT_TRUE(menu.Find(QStringLiteral("EditUndo"))->Enabled);  // untouched
  EXPECT_FALSE(EnableEditItems(menu, {false, true}));  // nothing changed
  // Puts the four items back to enabled and reports a change, because Cut, Copy and Clear were
  // off. Items outside EditItems() are not part of this exchange.
  EXPECT_TRUE(RestoreEditItems(menu));
  for (const char* item : EditItems()) EXPECT_TRUE(menu.Find(QString::fromUtf8(item))->Enabled) << item;
}
