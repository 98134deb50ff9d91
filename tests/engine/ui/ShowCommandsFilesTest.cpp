// The commands a musician can give while a show plays (the menu commands
// enabled then and so their key shortcuts, the pedals, the song's volume and
// tuning, its ending and its rating) make the show's thread open, read,
// write, sync or look at no file and wait for no database: what they change
// is written by a worker.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <functional>
#include <string>

#include "app/GlobalState.h"
#include "app/MainMenu.h"
#include "app/MenuEnabling.h"
#include "app/PrefsStore.h"
#include "engine/PedalCueTables.h"
#include "footcontroller/PedalDispatch.h"
#include "footcontroller/PedalMapping.h"
#include "lyrics/LyricFile.h"
#include "lyrics/LyricSaves.h"
#include "midi/MIDIPlayer.h"
#include "platform/FolderItem.h"
#include "platform/Keys.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "playlist/DatabaseModule.h"
#include "preferences/ui/PreferencesWindow.h"
#include "playlist/PlaylistRow.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// Foot controller button 1 pressed, holding the function.
std::function<void(RunWindow&)> Pedal(GlobalMethods::PedalFunction function) {
  return [function](RunWindow& w) {
    GlobalMethods::PedalCues().PedalChoice[PedalDispatch::ActiveSlot(1, w.ButtonToggleState[1])] = function;
    w.FootControllerButtonPressed(1);
  };
}

// The key as the main window passes it on to the song view.
std::function<void(RunWindow&)> Key(int key) {
  return [key](RunWindow& w) { w.HandlePlayListKeypress(QString(QChar(key))); };
}

class ShowCommandsFilesTest : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    MIDIPlayer::MIDIFileDestination = -1;
    DatabaseModule::CreateNewDatabase();
    DatabaseModule::OpenDatabase();
    ASSERT_TRUE(DatabaseModule::SongDatabase());
  }
  void TearDown() override {
    LyricSaves::Finish();
    ShowFixture::TearDown();
    DatabaseModule::CloseDatabase();
  }

  // A show of a long song with a lyric file, playing; what choosing and
  // starting it read is read.
  void StartShow() {
    if (window->ShowIsRunning) return;
    if (window->Playlist->ListCount() == 0) {
      AddSong("Ballad", "On", 60.0);
      WriteSongLyrics("Ballad", {{0.0, "First line"}, {1.0, "Second line"}});
      AddSong("Second", "On", 60.0);
      WriteSongLyrics("Second", {{0.0, "Its first line"}});
    }
    window->Playlist->SetListIndex(0);
    Run(0.2);
    window->PlayButtonPressed();
    Run(0.2);
  }

  // Whether the main menu's command is enabled, as the menus show it with
  // the main window in front.
  bool MenuEnabled(const QString& name) {
    MenuEnabling::EnableMenuItems(window);
    const platform::MenuItem* item = MainMenu::Menu().Find(name);
    if (!item) return false;
    for (; item; item = item->Parent())
      if (!item->Enabled) return false;
    return true;
  }

  // The menu command as choosing it (or its shortcut) gives it.
  void Choose(const QString& name) {
    if (!window->HandleMenuCommand(name, -1)) MainMenu::Menu().Dispatch(name);
  }

  QString LyricFileText() {
    return QString::fromUtf8(testsupport::ReadFile(LyricFile::FileForTitle("Ballad", LyricFile::Kind::Version4).Path()));
  }
};

TEST_F(ShowCommandsFilesTest, NoCommandGivenDuringAShowTouchesAFileOnTheShowsThread) {
  struct Command {
    const char* name;
    const char* menu;  // the main menu's item, or none
    std::function<void(RunWindow&)> give;
    // What the musician did before the show, in a show of its own.
    std::function<void(RunWindow&)> before = nullptr;
  };
  const std::vector<Command> commands = {
      {"Lyrics > Bigger (Ctrl+=)", "LyricsBigger", nullptr},
      {"Lyrics > Smaller (Ctrl+-)", "LyricsSmaller", nullptr},
      {"Lyrics > Bigger again", "LyricsBigger", nullptr},
      {"Lyrics > Manual Control", "ManualControlMenu", nullptr},
      {"Lyrics > Lyrics Down", "LyricsDownMenu", nullptr},
      {"Lyrics > Lyrics Up", "LyricsUpMenu", nullptr},
      {"File > Show Next Song", "FileShowNextSong", nullptr},
      {"File > Show Clock", "FileShowClock", nullptr},
      {"File > Show Button Status", "FileShowButtonStatus", nullptr},
      {"File > Reconnect Foot Controller", "FileReconnectFootController", nullptr},
      {"Audio > Ending > Loop And Continue", "EndingLoopAndContinue", nullptr},
      {"Audio > Ending > Continue", "EndingContinue", nullptr},
      {"Audio > Ending > Stop", "EndingStop", nullptr},
      {"the song's volume slider", nullptr, [](RunWindow& w) { w.ApplySongVolume(80); }},
      {"the song's tuning slider", nullptr, [](RunWindow& w) { w.ApplySongTuning(3); }},
      {"the pedal's Volume Up", nullptr, Pedal(GlobalMethods::kPedalVolumeUp)},
      {"the pedal's Volume Down", nullptr, Pedal(GlobalMethods::kPedalVolumeDown)},
      {"the pedal's Scroll Down", nullptr, Pedal(GlobalMethods::kPedalScrollDown)},
      {"the pedal's Scroll Up", nullptr, Pedal(GlobalMethods::kPedalScrollUp)},
      {"the pedal's Scroll Stop", nullptr, Pedal(GlobalMethods::kPedalScrollStop)},
      {"the pedal's Fog On", nullptr, Pedal(GlobalMethods::kPedalFogOn)},
      {"the pedal's Fog Off", nullptr, Pedal(GlobalMethods::kPedalFogOff)},
      {"the pedal's MIDI Event", nullptr, Pedal(GlobalMethods::kPedalMIDIEvent)},
      {"the pedal's Light Scene", nullptr, Pedal(GlobalMethods::kPedalLightScene)},
      {"the pedal's Hotkey Event", nullptr, Pedal(GlobalMethods::kPedalHotkeyEvent)},
      {"the pedal's Lyrics Down", nullptr, Pedal(GlobalMethods::kPedalLyricsDown)},
      {"the pedal's Lyrics Up", nullptr, Pedal(GlobalMethods::kPedalLyricsUp)},
      {"the Down key", nullptr, Key(platform::Keys::Down)},
      {"the Up key", nullptr, Key(platform::Keys::Up)},
      {"the Page Down key", nullptr, Key(platform::Keys::PageDown)},
      {"the Page Up key", nullptr, Key(platform::Keys::PageUp)},
      {"the End key", nullptr, Key(platform::Keys::End)},
      {"the Home key", nullptr, Key(platform::Keys::Home)},
      {"a song's title typed", nullptr, [](RunWindow& w) { w.HandlePlayListKeypress(QStringLiteral("S")); }},
      {"the playing row's rating", nullptr,
       [](RunWindow& w) {
         w.RatingDragRow = 0;
         w.RatingDragLeft = 0;
         w.RateFromPointer(w.Playlist->ColumnWidthActual(PlaylistRow::Rating) / 2);
       }},
      {"the playing row's ending cell", nullptr, [](RunWindow& w) { w.StepEndingOfRow(0); }},
      // Those that change what the window shows come last.
      {"File > Toggle View", "FileToggleView", nullptr},
      {"the Right key in the button view", nullptr, Key(platform::Keys::Right)},
      {"the Left key in the button view", nullptr, Key(platform::Keys::Left)},
      {"the Down key in the button view", nullptr, Key(platform::Keys::Down)},
      {"the pedal's Lyric Zoom", nullptr, Pedal(GlobalMethods::kPedalLyricZoom)},
      {"Lyrics > Full Screen", "FullScreenMenu", nullptr},
      {"Lyrics > Lyric Window", "LyricsSeparateWindow", nullptr},
      {"closing the Preferences window opened before the show", nullptr,
       [](RunWindow&) {
         PrefsStore::SetPrefString(QStringLiteral("SetDuringTheShow"), QStringLiteral("yes"));
         PreferencesWindow::Shared()->close();
       },
       [](RunWindow& w) { ASSERT_TRUE(w.HandleMenuCommand(QStringLiteral("EditPreferences"), -1)); }},
  };
  for (const Command& command : commands) {
    SCOPED_TRACE(command.name);
    if (command.before) {
      window->StopButtonPressed();
      Run(0.1);
      command.before(*window);
      Run(0.1);
    }
    StartShow();
    ASSERT_TRUE(window->ShowIsRunning);
    if (command.menu) {
      ASSERT_TRUE(MenuEnabled(QString::fromUtf8(command.menu))) << "not enabled during a show";
    }
    testsupport::FileCalls calls;
    if (command.menu)
      Choose(QString::fromUtf8(command.menu));
    else
      command.give(*window);
    Run(0.05);
    QCoreApplication::processEvents();
    calls.Stop();
    EXPECT_EQ(calls.Count(), 0) << "the show thread's file calls and waits:\n" << calls.Report();
    EXPECT_TRUE(window->ShowIsRunning) << "the command stopped the show";
  }
  // What was changed reached its file.
  LyricSaves::Finish();
  EXPECT_TRUE(LyricFileText().contains(QStringLiteral("\\fs38"))) << LyricFileText().toStdString();
  EXPECT_TRUE(mediatest::Eventually([] {
    QCoreApplication::processEvents();
    return testsupport::ReadFile(PrefsStore::PrefFile().Path()).contains("SetDuringTheShow");
  })) << "the settings saved during the show were never written";
  // Nothing waited for the musician (a stage notice tells, say, of a
  // hotkey's application that is not running).
  for (const platform::Dialogs::Shown& shown : responder->shown)
    if (shown.modal) ADD_FAILURE() << "shown, waiting: " << shown.window.toStdString() << ": " << shown.texts.join(' ').toStdString();
  window->StopButtonPressed();
  Run(0.05);
}

// A lyric file that cannot be written during a show is told in the stage
// notice once the write has failed, and the show plays on.
TEST_F(ShowCommandsFilesTest, ALyricSaveThatFailsDuringAShowIsToldOnTheStage) {
  StartShow();
  ASSERT_TRUE(window->ShowIsRunning);
  const platform::FolderItem lyrics = LyricFile::FileForTitle("Ballad", LyricFile::Kind::Version4);
  ASSERT_TRUE(lyrics.Delete());
  ASSERT_TRUE(lyrics.CreateAsFolder());  // in the way of the file
  Choose(QStringLiteral("LyricsBigger"));
  const auto told = [&] {
    for (const platform::Dialogs::Shown& shown : responder->shown)
      if (shown.texts.join(' ').contains(QLatin1String("Could not save the lyric file"))) return &shown;
    return static_cast<const platform::Dialogs::Shown*>(nullptr);
  };
  EXPECT_TRUE(mediatest::Eventually([&] {
    Run(0.01);
    QCoreApplication::processEvents();
    return told() != nullptr;
  })) << "the failed save was never told";
  if (const platform::Dialogs::Shown* shown = told()) {
    EXPECT_EQ(shown->window, "StageNotice");
    EXPECT_FALSE(shown->modal);
  }
  EXPECT_TRUE(window->ShowIsRunning);
  window->StopButtonPressed();
  Run(0.05);
}

// Settings that cannot be written when the Preferences window closes during a
// show are told in the stage notice, and the show plays on.
TEST_F(ShowCommandsFilesTest, SettingsThatCannotBeSavedDuringAShowAreToldOnTheStage) {
  ASSERT_TRUE(window->HandleMenuCommand(QStringLiteral("EditPreferences"), -1));
  Run(0.1);
  StartShow();
  ASSERT_TRUE(window->ShowIsRunning);
  const platform::FolderItem prefs = PrefsStore::PrefFile();
  prefs.Delete();
  ASSERT_TRUE(prefs.CreateAsFolder());  // in the way of the file
  PreferencesWindow::Shared()->close();
  const auto told = [&] {
    for (const platform::Dialogs::Shown& shown : responder->shown)
      if (shown.texts.join(' ').contains(QLatin1String("Your settings could not be saved"))) return &shown;
    return static_cast<const platform::Dialogs::Shown*>(nullptr);
  };
  EXPECT_TRUE(mediatest::Eventually([&] {
    Run(0.01);
    QCoreApplication::processEvents();
    return told() != nullptr;
  })) << "the failed save was never told";
  if (const platform::Dialogs::Shown* shown = told()) {
    EXPECT_EQ(shown->window, "StageNotice");
    EXPECT_FALSE(shown->modal);
  }
  EXPECT_TRUE(window->ShowIsRunning);
  window->StopButtonPressed();
  Run(0.05);
  prefs.Delete();
}

// A lyric save asked for just before the quit is written before the end.
TEST_F(ShowCommandsFilesTest, ALyricSaveAskedForJustBeforeQuitIsWritten) {
  StartShow();
  ASSERT_TRUE(window->ShowIsRunning);
  Choose(QStringLiteral("LyricsBigger"));
  RunWindow::QuitApplication = [] {};
  window->QuitProgram();
  RunWindow::QuitApplication = nullptr;
  EXPECT_TRUE(LyricFileText().contains(QStringLiteral("\\fs38"))) << LyricFileText().toStdString();
}

}  // namespace
