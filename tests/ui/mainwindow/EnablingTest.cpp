/*
 * Checks how the main window turns the playlist selection, unsaved changes and a running show into
 * menu flags on Main, enabled buttons and slider values. Each fixture test arranges rows and state
 * on a real RunWindow, runs ActivateAppropriateMenus or ActivateAppropriateButtons, then reads the
 * result back. Where a result could be mistaken for a leftover, the test first plants a known
 * starting value. The menu flags are reached through pointers to members, so one loop can set or
 * check a whole table.
 */
#include <gtest/gtest.h>

#include <QSlider>

#include "app/Main.h"
#include "app/PrefsStore.h"
#include "engine/ui/SongVolumePopups.h"
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"
#include "ui/mainwindow/ShellRules.h"

namespace {

using Flag = bool Main::*;

// Pairs a pointer to a Main member with its spelling, since a member pointer cannot print itself
// when an expectation fails.
struct NamedFlag {
  Flag flag;
  const char* name;
};

// The # operator turns the argument into text, so FLAG(MIDIMenuState) becomes
// {&Main::MIDIMenuState, "MIDIMenuState"} and the name can't drift from the member.
#define FLAG(f) NamedFlag{&Main::f, #f}

// Every flag the idle rules always switch on.
const NamedFlag kAlwaysOn[] = {
    FLAG(FileMenuMenuState),        FLAG(OpenRecentMenuState),        FLAG(OpenPlaylistMenuState),
    FLAG(QuitMenuState),            FLAG(NewMenuState),               FLAG(FileSavePlaylistAsMenuState),
    FLAG(PrintPlayListMenuState),   FLAG(EditMenuMenuState),          FLAG(PreferencesMenuState),
    FLAG(EditPreferencesMenuState), FLAG(AudioMenuMenuState),         FLAG(AddToPlaylistMenuState),
    FLAG(AddFolderToPlaylistMenuState), FLAG(SaveDefaultMenuState),   FLAG(SupressMidiTracksMenuState),
    FLAG(MIDIMenuState),            FLAG(LaunchMIDIControlPanelMenuState), FLAG(SendAllNotesOffMenuState),
    FLAG(ResetMIDIDevicesMenuState), FLAG(LyricsMenuMenuState),       FLAG(FullScreenMenuState),
    FLAG(LightsMenuMenuState),      FLAG(NewDeviceFileMenuState),     FLAG(OpenDeviceFileMenuState),
    FLAG(OpenConfigurationMenuState), FLAG(HotkeyMenuState),          FLAG(HelpMenuMenuState),
    FLAG(QuorvaneHelpMenuState),    FLAG(AppleAboutMenuState),        FLAG(OpenRecentArrayMenuState),
    FLAG(UpdateCheckMenuState),     FLAG(WindowsMenuState),
};

// The flags that depend on the selected row.
const NamedFlag kRowFlags[] = {
    FLAG(RemoveFromPlaylistMenuState), FLAG(GetInfoMenuState),        FLAG(EditLyricsMenuState),
    FLAG(ImportLRCMenuState),          FLAG(ConvertEmbeddedLyricsMenuState),
    FLAG(AddLightshowMenuState),       FLAG(DeleteLightshowMenuState), FLAG(BuildLightshowMenuState),
    FLAG(AddMIDIEventsMenuState),      FLAG(DeleteMIDIEventsMenuState), FLAG(BuildMIDIEventsMenuState),
    FLAG(AddHotkeysMenuState),         FLAG(DeleteHotkeysMenuState),  FLAG(BuildHotkeysMenuState),
};

// Builds a playlist row from the cells the rules are tested on. The defaults, volume 100 and
// tuning 0, put both sliders at 0.
QStringList Row(const QString& light, const QString& midi, const QString& hotkeys, const QString& lyricTrack,
                const QString& volume = "100", const QString& tuning = "0") {
  QStringList cells;
  // The list must reach its full width first: the assignments below index into it, and QStringList
  // does not grow on indexing. Columns not named below stay empty.
  for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
  cells[PlaylistRow::Song] = "Song";
  cells[PlaylistRow::LightshowFilename] = light;
  cells[PlaylistRow::MIDIEventsFilename] = midi;
  cells[PlaylistRow::HotkeyEventsFilename] = hotkeys;
  cells[PlaylistRow::TrackforLyricText] = lyricTrack;
  cells[PlaylistRow::Vol] = volume;
  cells[PlaylistRow::Tun] = tuning;
  return cells;
}

// Gives each test a fresh Main, a scripted responder and a window with its two slider popups in
// place.
class Enabling : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    responder = testsupport::ScriptedResponder::Install();
    window = std::make_unique<RunWindow>();
    // The slider tests read Slider1 through these two pointers, so both popups are made here
    // instead of being opened by a click.
    window->VolumeControlWindow = new VolumeSliderPopupWindow(window.get());
    window->TuningControlWindow = new TunerSliderPopupWindow(window.get());
  }
  // The window goes first, while app and the responder still exist; left to member destruction,
  // the responder would be released before it.
  void TearDown() override { window.reset(); }
  // Every flag set to the opposite of `value`, so that each write shows.
  void SetAllFlags(bool value) {
    // Writes `value` itself to both tables and to the two flags that belong to neither. Callers
    // run once with false and once with true, so a flag the menu pass forgets to write is wrong in
    // one of the rounds.
    for (const NamedFlag& f : kAlwaysOn) app.*(f.flag) = value;
    for (const NamedFlag& f : kRowFlags) app.*(f.flag) = value;
    app.FileSaveMenuState = value;
    app.SaveConfigurationMenuState = value;
  }

  // Declared before the window, so it is constructed earlier and outlives it.
  Main app;
  std::unique_ptr<RunWindow> window;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
};

}  // namespace

// Tests the rule on its own, without a window: add needs a selected row with an empty cell, remove
// a selected row with a non-empty one, and build only the selection. The text is not trimmed or
// decoded first, so " " gives remove, not add.
TEST(EnablingRules, AttachmentRuleByCellText) {
  struct Case {
    bool selected;
    QString cell;
    bool add, remove, build;
  } cases[] = {
      {false, "", false, false, false},
      {false, "anything", false, false, false},
      {true, "", true, false, true},
      {true, "bGlnaHQ=", false, true, true},
      {true, " ", false, true, true},  // a blank counts as attached
  };
  for (const Case& c : cases) {
    const ShellRules::Attachment a = ShellRules::AttachmentRule(c.selected, c.cell);
    EXPECT_EQ(a.add, c.add) << c.selected << " '" << c.cell.toStdString() << "'";
    EXPECT_EQ(a.remove, c.remove) << c.selected << " '" << c.cell.toStdString() << "'";
    EXPECT_EQ(a.build, c.build) << c.selected << " '" << c.cell.toStdString() << "'";
  }
}

TEST_F(Enabling, NoRowSelectedTurnsEveryRowCommandOff) {
  for (bool emptyPlaylist : {true, false}) {
    // The second round adds a row with all three attachments and lyric track 3. If the rules
    // looked at it despite the missing selection, the delete and convert flags would come on.
    if (!emptyPlaylist) window->Playlist->AddRow(Row("x", "y", "z", "3"));
    window->Playlist->SetListIndex(-1);
    for (bool before : {false, true}) {
      SetAllFlags(before);
      // SetAllFlags does not cover this flag, so it is planted separately to show that the pass
      // leaves it alone.
      app.LyricsDownMenuState = before;
      window->WindowNeedsSaving = false;
      window->ActivateAppropriateMenus();
      for (const NamedFlag& f : kAlwaysOn) EXPECT_TRUE(app.*(f.flag)) << f.name << " before " << before;
      for (const NamedFlag& f : kRowFlags) EXPECT_FALSE(app.*(f.flag)) << f.name << " before " << before;
      EXPECT_FALSE(app.FileSaveMenuState);
      EXPECT_FALSE(app.SaveConfigurationMenuState);
      // Flags of other owners are left as they were.
      EXPECT_EQ(app.LyricsDownMenuState, before);
    }
  }
}

TEST_F(Enabling, SelectedRowDecidesByItsCueCells) {
  struct Case {
    const char* name;
    // The last cell is the lyric track, which decides ConvertEmbeddedLyricsMenuState: "3" switches
    // it on, while "0", "-1" and "abc" leave it off.
    QStringList row;
    std::vector<NamedFlag> on;  // of kRowFlags; the rest must be off
  } cases[] = {
      {"nothing attached, lyrics from file",
       Row("", "", "", "0"),
       {FLAG(RemoveFromPlaylistMenuState), FLAG(GetInfoMenuState), FLAG(EditLyricsMenuState),
        FLAG(ImportLRCMenuState), FLAG(AddLightshowMenuState), FLAG(BuildLightshowMenuState),
        FLAG(AddMIDIEventsMenuState), FLAG(BuildMIDIEventsMenuState), FLAG(AddHotkeysMenuState),
        FLAG(BuildHotkeysMenuState)}},
      {"all three attached, lyrics from MIDI channel 3",
       Row("bGlnaHQ=", "bWlkaQ==", "aGs=", "3"),
       {FLAG(RemoveFromPlaylistMenuState), FLAG(GetInfoMenuState), FLAG(EditLyricsMenuState),
        FLAG(ImportLRCMenuState), FLAG(ConvertEmbeddedLyricsMenuState), FLAG(DeleteLightshowMenuState),
        FLAG(BuildLightshowMenuState), FLAG(DeleteMIDIEventsMenuState), FLAG(BuildMIDIEventsMenuState),
        FLAG(DeleteHotkeysMenuState), FLAG(BuildHotkeysMenuState)}},
      {"light show only (a blank), lyric track -1",
       Row(" ", "", "", "-1"),
       {FLAG(RemoveFromPlaylistMenuState), FLAG(GetInfoMenuState), FLAG(EditLyricsMenuState),
        FLAG(ImportLRCMenuState), FLAG(DeleteLightshowMenuState), FLAG(BuildLightshowMenuState),
        FLAG(AddMIDIEventsMenuState), FLAG(BuildMIDIEventsMenuState), FLAG(AddHotkeysMenuState),
        FLAG(BuildHotkeysMenuState)}},
      {"hotkeys only, lyric track not a number",
       Row("", "", "aGs=", "abc"),
       {FLAG(RemoveFromPlaylistMenuState), FLAG(GetInfoMenuState), FLAG(EditLyricsMenuState),
        FLAG(ImportLRCMenuState), FLAG(AddLightshowMenuState), FLAG(BuildLightshowMenuState),
        FLAG(AddMIDIEventsMenuState), FLAG(BuildMIDIEventsMenuState), FLAG(DeleteHotkeysMenuState),
        FLAG(BuildHotkeysMenuState)}},
  };
  for (const Case& c : cases) {
    window->Playlist->DeleteAllRows();
    // A plain row stands at index 0 and the case's row is selected at index 1, so reading the
    // first row instead of the selected one fails in the cases with attachments.
    window->Playlist->AddRow(Row("", "", "", "0"));
    window->Playlist->AddRow(c.row);
    window->Playlist->SetListIndex(1);
    for (bool before : {false, true}) {
      SetAllFlags(before);
      window->ActivateAppropriateMenus();
      for (const NamedFlag& f : kRowFlags) {
        bool expected = false;
        // A flag is expected on only if its member pointer is in the case's list. With hotkeys
        // attached, DeleteHotkeysMenuState is found and must be on; AddHotkeysMenuState is not
        // found and must be off.
        for (const NamedFlag& o : c.on) expected = expected || o.flag == f.flag;
        EXPECT_EQ(app.*(f.flag), expected) << c.name << ": " << f.name << " before " << before;
      }
      for (const NamedFlag& f : kAlwaysOn) EXPECT_TRUE(app.*(f.flag)) << c.name << ": " << f.name;
      EXPECT_FALSE(app.SaveConfigurationMenuState) << c.name;
    }
  }
}

TEST_F(Enabling, SaveFollowsUnsavedChangesOnly) {
  window->Playlist->AddRow(Row("", "", "", "0"));
  for (int selected : {-1, 0}) {
    for (bool needsSaving : {false, true}) {
      window->Playlist->SetListIndex(selected);
      window->WindowNeedsSaving = needsSaving;
      // Starts at the wrong answer, so the expectation holds only if the pass writes the flag.
      // Running with and without a selection shows that the row has no say.
      app.FileSaveMenuState = !needsSaving;
      window->ActivateAppropriateMenus();
      EXPECT_EQ(app.FileSaveMenuState, needsSaving) << "selected " << selected;
    }
  }
}

TEST_F(Enabling, OpenRecentStaysUsableWithAnEmptyRecentList) {
  // No recent files: the rebuild alone would switch the item off.
  window->ActivateAppropriateMenus();
  // Both flags are read after the whole pass, so what counts is the value written last.
  EXPECT_TRUE(app.OpenRecentMenuState);
  EXPECT_TRUE(app.OpenRecentArrayMenuState);
}

TEST_F(Enabling, ButtonsAndTransportByRowsSelectionAndShow) {
  struct Case {
    const char* name;
    int rows;
    int selected;
    bool showRunning;
    // Follows the selection alone: with a show running on row 0 but nothing selected, these
    // buttons are still off.
    bool songButtons;      // volume and tuning buttons enabled
    bool libraryButtons;   // expected afterwards (they start disabled)
    int transport;         // 1 enabled, 0 disabled, -1 left as it was
  } cases[] = {
      {"empty playlist", 0, -1, false, false, true, 0},
      {"rows, none selected", 3, -1, false, false, true, 1},
      {"row selected", 3, 1, false, true, true, 1},
      {"show running, none selected", 3, -1, true, false, false, -1},
      {"show running, row selected", 3, 2, true, true, false, -1},
  };
  for (const Case& c : cases) {
    window->Playlist->DeleteAllRows();
    for (int r = 0; r < c.rows; ++r) window->Playlist->AddRow(Row("", "", "", "0"));
    window->Playlist->SetListIndex(c.selected);
    if (c.showRunning)
      window->Show.Start(StartReason::Play);
    else
      window->Show.Stop(StopReason::User);
    // Comes after Start or Stop, so the playing row matches the show state when the button pass
    // reads it: row 0 during a show, otherwise -2, which is no row.
    window->Show.SetPlayingRow(c.showRunning ? 0 : -2);
    // Starting disabled means that true proves the pass enabled them; during a show they must
    // simply not come on.
    window->ActionButton->setEnabled(false);
    window->AddPlayListButton->setEnabled(false);
    // A transport state no rule produces, to see whether it is touched.
    window->PlayButtonEnabledState = true;
    window->TransportDisabled = true;
    window->ActivateAppropriateButtons();
    EXPECT_EQ(window->VolumeSliderButton->isEnabled(), c.songButtons) << c.name;
    EXPECT_EQ(window->TunerSliderButton->isEnabled(), c.songButtons) << c.name;
    EXPECT_EQ(window->ActionButton->isEnabled(), c.libraryButtons) << c.name;
    EXPECT_EQ(window->AddPlayListButton->isEnabled(), c.libraryButtons) << c.name;
    // The two outcomes set the flags to opposite values: 1 gives true and false, 0 gives false and
    // true. Both still being true therefore means neither outcome was applied.
    if (c.transport == -1) {
      EXPECT_TRUE(window->PlayButtonEnabledState && window->TransportDisabled) << c.name;
    } else {
      EXPECT_EQ(window->PlayButtonEnabledState, c.transport == 1) << c.name;
      EXPECT_EQ(window->TransportDisabled, c.transport == 0) << c.name;
    }
  }
}

// The volume slider shows 100 minus the volume and the tuning slider the negated tuning, while the
// loaded values keep the row's own sign and scale. Volume "75" with tuning "-4" gives sliders 25
// and 4 but loads 75 and -4. Empty cells count as 0, which puts the volume slider at 100.
TEST_F(Enabling, SlidersShowTheRowsVolumeAndTuningInverted) {
  struct Case {
    QString volume, tuning;
    int volumeSlider, tuningSlider, loadedVolume, loadedTuning;
  } cases[] = {
      {"100", "+0", 0, 0, 100, 0},
      {"100", "0", 0, 0, 100, 0},
      {"75", "-4", 25, 4, 75, -4},
      {"40", "+3", 60, -3, 40, 3},
      {"", "", 100, 0, 0, 0},
  };
  for (const Case& c : cases) {
    window->Playlist->DeleteAllRows();
    window->Playlist->AddRow(Row("", "", "", "0", c.volume, c.tuning));
    window->Playlist->SetListIndex(0);
    // With no show running the sliders take their values from the selected row; during a show they
    // would follow the playing one.
    window->Show.Stop(StopReason::User);
    window->ActivateAppropriateButtons();
    EXPECT_EQ(window->VolumeControlWindow->Slider1->value(), c.volumeSlider) << c.volume.toStdString();
    EXPECT_EQ(window->TuningControlWindow->Slider1->value(), c.tuningSlider) << c.tuning.toStdString();
    EXPECT_EQ(window->LoadedSongVolume, c.loadedVolume);
    EXPECT_EQ(window->LoadedSongTuning, c.loadedTuning);
  }
}

TEST_F(Enabling, DuringAShowTheSlidersFollowThePlayingRow) {
  window->Playlist->AddRow(Row("", "", "", "0", "90", "+2"));
  window->Playlist->AddRow(Row("", "", "", "0", "60", "-5"));
  window->Playlist->SetListIndex(1);  // the next song
  window->Show.Start(StartReason::Play);
  window->Show.SetPlayingRow(0);
  window->ActivateAppropriateButtons();
  // The playing row's 90 and "+2" give 10 and -2. The selected row's 60 and "-5" would have given
  // 40 and 5, so the two sources can't be confused.
  EXPECT_EQ(window->VolumeControlWindow->Slider1->value(), 10);
  EXPECT_EQ(window->TuningControlWindow->Slider1->value(), -2);
}

TEST_F(Enabling, ClearingTheSelectionKeepsTheSlidersWhereTheyWere) {
  window->Playlist->AddRow(Row("", "", "", "0", "70", "+1"));
  window->Playlist->SetListIndex(0);
  // This first pass moves the sliders to 30 and -1, from volume 70 and tuning "+1". Without it the
  // later check could not tell kept values from initial ones.
  window->ActivateAppropriateButtons();
  window->Playlist->SetListIndex(-1);
  window->ActivateAppropriateButtons();
  EXPECT_EQ(window->VolumeControlWindow->Slider1->value(), 30);
  EXPECT_EQ(window->TuningControlWindow->Slider1->value(), -1);
  // Shows that the second pass did react to the cleared selection: it switched the button off and
  // left only the slider values alone.
  EXPECT_FALSE(window->VolumeSliderButton->isEnabled());
}
