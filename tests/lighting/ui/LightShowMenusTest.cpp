// The light-show editor's keys, fade-speed read-outs, lyrics and menus: the
// key table, keys typed on a channel slider, the File captions of each
// window in front, the enabling of the shared menu bar while the editor is
// in front, the Undo Chase Record item, and the commands that close only the
// editor or open other windows.
#include <QKeyEvent>
#include <QMenuBar>
#include <QSlider>
#include <QTest>

#include "app/MainMenu.h"
#include "app/MenuEnabling.h"
#include "midievents/ui/MIDITracks.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/widgets/RichTextField.h"
#include "playlist/PlaylistRow.h"
#include "lyrics/LyricDisplays.h"
#include "preferences/ui/PreferencesWindow.h"
#include "tests/lighting/ui/LightShowEditorFixture.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/timeline/SeenCommands.h"
#include "timeline/ui/TimeCodeListView.h"
#include "ui/controls/BevelButton.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/EditorEntry.h"

namespace {

// The editor with its add recorded instead of run, and what the play button
// shows after the transport's toggle, the rows a removal took and the
// playhead's nudges.
class RecordingLightEditor : public Window1 {
 public:
  RecordingLightEditor(timeline::EditorSong song, std::shared_ptr<timeline::EditorCommands> commands)
      : Window1(std::move(song), std::move(commands)) {
    QObject::connect(&SongPart(), &timeline::SongView::playingShown, this,
                     [this](bool playing) { log << (playing ? "playing" : "stopped"); });
    testsupport::LogSeenCommands(*this, log, playheadFrom);
  }
  QStringList log;
  double playheadFrom = 0;

 protected:
  void AddEventToList(bool replace) override { log << (replace ? "replace" : "add"); }
};

class LightShowMenusTest : public LightShowEditorFixture {
 protected:
  // The recording editor, made and shown as the main window makes the editor;
  // with `seconds`, on a song of that length whose wave picture is complete.
  RecordingLightEditor* OpenRecording(int seconds = 0) {
    timeline::EditorSong song = EditorEntry::SelectedSong(*window);
    if (seconds > 0)
      song.file = platform::FolderItem(
          mediatest::WriteTestFile("Song.wav", mediatest::MakeWav(int64_t(8000) * seconds, 8000, 1)));
    auto* e = new RecordingLightEditor(std::move(song), EditorEntry::Commands(*window));
    timeline::MakeNewest(GlobalMethods::LightshowEditor, e);
    e->show();
    QApplication::processEvents();
    editor = e;
    if (seconds > 0) {
      EXPECT_TRUE(mediatest::Eventually([&] {
        QApplication::processEvents();
        return e->WaveformCanvas1->WavePictureReady();
      }));
    }
    return e;
  }
  // Channel `index` with the dimmer (steps 0-3, at rest on 3).
  void GiveDimmer(int index) {
    ChooseInMenus("Dimmer");
    editor->DeviceButton[static_cast<size_t>(index)]->PopUpMenu();
    ASSERT_EQ(editor->ChannelSlider[static_cast<size_t>(index)]->maximum(), 3);
  }
  static void Activate(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }
  static platform::MenuItem& Item(const char* name) {
    platform::MenuItem* item = MainMenu::Menu().Find(QString::fromUtf8(name));
    EXPECT_NE(item, nullptr) << name;
    static platform::MenuItem none{QString(), QString()};
    return item ? *item : none;
  }
};

// ---- keys ---------------------------------------------------------------------------

TEST_F(LightShowMenusTest, EachKeyRunsItsCommandAndSaysWhetherTheEditorTookIt) {
  RecordingLightEditor* e = OpenRecording();
  GiveDimmer(2);
  const struct {
    int key;
    bool addEnabled;
    int focused;      // FocusedSlider
    int sliderFrom;   // channel 3's slider before the key
    const char* logged;
    bool taken;
    int sliderTo;     // and after it
  } cases[] = {
      // Space belongs to chase recording: taken, and with no chase nothing is added.
      {' ', true, -1, 3, "", true, 3},
      {' ', false, -1, 3, "", true, 3},
      {13, true, -1, 3, "add", true, 3},
      {13, false, -1, 3, "", false, 3},
      {31, true, 2, 1, "", true, 2},   // down adds one
      {30, true, 2, 1, "", true, 0},   // up takes one away
      {31, true, 2, 3, "", true, 3},   // at the maximum it stays, still taken
      {30, true, 2, 0, "", true, 0},   // at the minimum too
      {31, true, -1, 1, "", false, 1},  // no slider has the arrows
      {30, true, -1, 1, "", false, 1},
      {'z', false, -1, 3, "stopped", true, 3},  // no song: nothing starts
      {'Z', false, -1, 3, "stopped", true, 3},
      {'/', false, -1, 3, "stopped", true, 3},
      {8, false, -1, 3, "remove", true, 3},
      {127, false, -1, 3, "remove", true, 3},
      // The arrows nudge whatever slider has the up and down keys (no song:
      // the playhead has nowhere to go).
      {28, false, 2, 1, "", true, 1},
      {29, false, 2, 1, "", true, 1},
      {'a', true, 2, 1, "", false, 1},
      {3, true, 2, 1, "", false, 1},  // the keypad's Enter is not Return
  };
  for (const auto& c : cases) {
    testsupport::SelectARow(*e);
    e->log.clear();
    e->AddToTimeCodeListButton->setEnabled(c.addEnabled);
    e->FocusedSlider = c.focused;
    e->ChannelSlider[2]->setValue(c.sliderFrom);
    EXPECT_EQ(e->HandleKeypresses(c.key), c.taken) << c.key << " focused " << c.focused;
    EXPECT_EQ(e->log.join(","), QString::fromUtf8(c.logged)) << c.key;
    EXPECT_EQ(e->ChannelSlider[2]->value(), c.sliderTo) << c.key << " from " << c.sliderFrom;
  }
}

TEST_F(LightShowMenusTest, ControlReturnReplacesAndTheKeysReachTheEditorFromAChannelSlider) {
  RecordingLightEditor* e = OpenRecording(200);
  ASSERT_TRUE(e);
  GiveDimmer(4);
  Activate(e);
  e->AddToTimeCodeListButton->setEnabled(true);
  MenuEnabling::WatchKeys();
  QTest::keyPress(e, Qt::Key_Control, Qt::ControlModifier);
  QTest::keyClick(e, Qt::Key_Return, Qt::ControlModifier);
  QTest::keyRelease(e, Qt::Key_Control);
  QTest::keyClick(e, Qt::Key_Return);
  EXPECT_EQ(e->log.join(","), QStringLiteral("replace,add"));
  // The time-code list passes the keys it does not edit to the same table.
  e->log.clear();
  QKeyEvent returnKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  EXPECT_TRUE(e->TimeCodeView().KeyDown(returnKey));
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  EXPECT_TRUE(e->TimeCodeView().KeyDown(space));
  EXPECT_EQ(e->log.join(","), QStringLiteral("add"));

  // A clicked slider has the keyboard: left and right still nudge and leave
  // it where it is, down moves it by one step, not two.
  QSlider* slider = e->ChannelSlider[4];
  slider->setValue(1);
  e->ChannelSlider_MouseDown(4, 1, 1);
  e->SongPart().Player()->SetPosition(e->playheadFrom = 100);
  e->log.clear();
  QTest::keyClick(slider, Qt::Key_Left);
  QTest::keyClick(slider, Qt::Key_Right);
  EXPECT_EQ(e->log.join(","), QStringLiteral("left,right"));
  EXPECT_EQ(slider->value(), 1);
  QTest::keyClick(slider, Qt::Key_Down);
  EXPECT_EQ(slider->value(), 2);
  QTest::keyClick(slider, Qt::Key_Up);
  QTest::keyClick(slider, Qt::Key_Up);
  EXPECT_EQ(slider->value(), 0);
  // A slider reached with Tab takes the arrows as a clicked one does.
  GiveDimmer(6);
  e->FocusedSlider = -1;
  e->ChannelSlider[6]->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(e->FocusedSlider, 6);
}

TEST_F(LightShowMenusTest, TheArrowsMoveChannelOneUntilTheListTakesTheFocusASecondAfterOpening) {
  ASSERT_TRUE(Open());
  GiveDimmer(0);
  editor->ChannelSlider[0]->setValue(1);
  EXPECT_EQ(editor->FocusedSlider, 0);
  EXPECT_TRUE(editor->HandleKeypresses(31));
  EXPECT_EQ(editor->ChannelSlider[0]->value(), 2);
  Advance(1000);
  EXPECT_EQ(editor->FocusedSlider, -1);
  EXPECT_FALSE(editor->HandleKeypresses(31));
  EXPECT_EQ(editor->ChannelSlider[0]->value(), 2);
}

TEST_F(LightShowMenusTest, AFadeSliderShowsAndStoresItsMaximumLessItsValue) {
  ASSERT_TRUE(Open());
  GiveDimmer(1);
  const struct {
    int value;
    const char* shown;
  } cases[] = {{0, "20"}, {7, "13"}, {20, "0"}};
  for (const auto& c : cases) {
    editor->SpeedSlider[1]->setValue(c.value);
    EXPECT_EQ(editor->SpeedReadout[1]->Caption(), QString::fromUtf8(c.shown)) << c.value;
    EXPECT_EQ(editor->SpeedReadout[1]->HelpTag(), QString::fromUtf8(c.shown)) << c.value;
    EXPECT_EQ(editor->FadeTimeOf(1), QString::fromUtf8(c.shown).toInt()) << c.value;
  }
}

// ---- File captions and enabling ------------------------------------------------------

TEST_F(LightShowMenusTest, EachWindowInFrontShowsItsOwnFileCaptions) {
  ASSERT_TRUE(Open());
  const struct {
    const char* item;
    const char* editor;
    const char* main;
  } captions[] = {
      {"FileSave", "&Save Lightshow", "&Save Play List"},
      {"FileOpen", "&Open Lightshow", "&Open Play List"},
      {"FileNewPlaylist", "&New Light Show", "&New Play List"},
      {"FileSavePlaylistAs\u2026", "Save Light Show &As\u2026", "Save Play List &As\u2026"},
      {"FileOpenRecentPlaylist", "Open &Recent Lightshow", "Open &Recent Play List"},
      {"FileQuit", "E&xit Lightshow Editor", "Quit"},
  };
  const auto expect = [&](bool editorInFront, const char* when) {
    for (const auto& c : captions)
      EXPECT_EQ(Item(c.item).Caption, QString::fromUtf8(editorInFront ? c.editor : c.main)) << c.item << " " << when;
  };
  Activate(editor);
  expect(true, "editor");
  Activate(window);
  expect(false, "main window");
  Activate(editor);
  expect(true, "editor again");
  // Both windows' bars are views of the one menu model.
  const auto* bar = qobject_cast<QMenuBar*>(editor->menuWidget());
  ASSERT_NE(bar, nullptr);
  ASSERT_FALSE(bar->actions().isEmpty());
  EXPECT_EQ(bar->actions().front()->menu()->actions().front()->text(), QStringLiteral("&New Light Show"));
}

TEST_F(LightShowMenusTest, InFrontTheEditorEnablesTheSharedMenusForItself) {
  ASSERT_TRUE(Open());
  Activate(window);
  // What the main window and the application left: the opposite of the editor's.
  app.AddLightshowMenuState = app.BuildLightshowMenuState = app.AddToPlaylistMenuState = true;
  app.OpenConfigurationMenuState = app.SaveConfigurationMenuState = app.NewDeviceFileMenuState = false;
  app.OpenRecentMenuState = app.OpenRecentArrayMenuState = false;
  app.HelpMirrodelMenuState = false;
  MenuEnabling::EnableMenuItems(window);
  ASSERT_TRUE(Item("LightsAddLightshow").Enabled);
  ASSERT_FALSE(Item("LightsOpenConfig").Enabled);
  Activate(editor);
  const struct {
    const char* item;
    bool enabled;
  } cases[] = {
      {"FileMenu", true},
      {"FileSave", false},  // nothing unsaved
      {"FileSavePlaylistAs\u2026", true},
      {"FileNewPlaylist", true},
      {"FileOpenRecentPlaylist", true},  // on also with no recent light show
      {"FileOpen", true},
      {"FileQuit", true},
      {"EditMenu", true},
      {"EditPreferences", true},
      {"AudioMenu", true},
      {"AudioAddToPlaylist", false},
      {"AudioRemoveFromPlaylist", false},
      {"MIDIRemoveInstruments", true},
      {"LyricsMenu", true},
      {"LyricsEditLyrics", false},
      {"FullScreenMenu", false},
      {"LightsMenu", true},
      {"LightsAddLightshow", false},
      {"LightsDeleteLightshow", false},
      {"LightsBuildLightshow", false},
      {"LightsNewDeviceFile", true},
      {"LightsOpenDeviceFile", true},
      {"LightsOpenConfig", true},
      {"LightsSaveConfig", true},
      {"HelpMenu", true},
      {"AppHelp", true},
      {"HelpMirrodel", false},  // the application's, untouched
      {"HelpLookForUpdates", true},
      {"AppleAbout", true},
      {"MIDIMenu", true},
      {"MIDIAddMIDIEvents", false},
      {"MIDIDeleteMIDIEvents", false},
      {"MIDIBuildMIDIEvents", false},
      {"MIDISendAllNotesOff", true},
      {"MIDIResetMIDIDevices", true},
      {"MIDILaunchMIDIControlPanel", true},
      {"HotkeysMenu", true},
      {"HotkeysAddHotKeyEvents", false},
      {"HotkeysDeleteHotkeyEvents", false},
      {"HotkeysBuildHotkeyEvents", false},
      {"WindowMenu", true},
      {"LightsUndoChaseRecord", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Item(c.item).Enabled, c.enabled) << c.item;
  EXPECT_FALSE(app.HelpMirrodelMenuState);
  EXPECT_TRUE(app.OpenRecentArrayMenuState);
}

// The editor in front enables Save Configuration (the main window had it
// off), and its key asks where to save at once, before any menu has opened.
TEST_F(LightShowMenusTest, ControlESavesTheConfigurationRightAfterTheEditorComesToTheFront) {
  ASSERT_TRUE(Open());
  Activate(window);
  ASSERT_FALSE(Item("LightsSaveConfig").Enabled);
  for (bool loading : {false, true}) {
    SCOPED_TRACE(loading);
    Activate(window);
    editor->Loading = loading;
    Activate(editor);
    responder->fileRequests.clear();
    QTest::keyClick(editor, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(responder->fileRequests.size(), 1u);
    EXPECT_EQ(responder->fileRequests[0].kind, platform::Dialogs::FileRequest::Save);
  }
  editor->Loading = false;
}

TEST_F(LightShowMenusTest, AnActivationDuringTheWaveBuildSetsTheMenusAllTheSame) {
  ASSERT_TRUE(Open());
  Activate(window);
  app.AddToPlaylistMenuState = app.BuildLightshowMenuState = true;
  app.OpenRecentArrayMenuState = false;
  MenuEnabling::EnableMenuItems(window);
  ASSERT_TRUE(Item("AudioAddToPlaylist").Enabled);
  // The song's picture is still being built.
  editor->Loading = true;
  Activate(editor);
  EXPECT_EQ(Item("FileQuit").Caption, QStringLiteral("E&xit Lightshow Editor"));
  EXPECT_FALSE(Item("AudioAddToPlaylist").Enabled);
  EXPECT_FALSE(Item("LightsBuildLightshow").Enabled);
  EXPECT_TRUE(Item("FileOpenRecentPlaylist").Enabled);
  EXPECT_TRUE(app.OpenRecentArrayMenuState);
  editor->Loading = false;
}

TEST_F(LightShowMenusTest, UndoChaseRecordFollowsTheChaseUndoStatusBothWays) {
  ASSERT_TRUE(Open());
  Activate(editor);
  EXPECT_EQ(editor->ChaseUndoMenuStatus, QString());
  const struct {
    const char* status;
    const char* caption;
    bool enabled;
  } cases[] = {
      {"Undo Ready", "&Undo Chase Record", true}, {"Redo Ready", "&Redo Chase Record", true},
      {"Undo Ready", "&Undo Chase Record", true}, {"", "&Undo Chase Record", false},
      {"Redo Ready", "&Redo Chase Record", true}, {"Something else", "&Undo Chase Record", false},
  };
  for (const auto& c : cases) {
    editor->ChaseUndoMenuStatus = QString::fromUtf8(c.status);
    MenuEnabling::EnableMenuItems(editor);
    EXPECT_EQ(Item("LightsUndoChaseRecord").Caption, QString::fromUtf8(c.caption)) << c.status;
    EXPECT_EQ(Item("LightsUndoChaseRecord").Enabled, c.enabled) << c.status;
  }
}

// ---- commands ------------------------------------------------------------------------

TEST_F(LightShowMenusTest, QuitClosesTheEditorOnlyAndAsksFirstWhenThereAreChanges) {
  int quits = 0;
  RunWindow::QuitApplication = [&quits] { ++quits; };
  QPointer<Window1> first = Open();
  Activate(window);
  Activate(first);
  first->WindowNeedsSaving = true;
  responder->answers = {QStringLiteral("Cancel")};
  EXPECT_TRUE(MainMenu::Menu().Dispatch(QStringLiteral("FileQuit")));
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_TRUE(Alive(first));
  // Without changes it closes at once; the main window and the program go on.
  first->WindowNeedsSaving = false;
  EXPECT_TRUE(MainMenu::Menu().Dispatch(QStringLiteral("FileQuit")));
  EXPECT_FALSE(Alive(first));
  EXPECT_EQ(responder->shown.size(), 1u);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(quits, 0);
}

TEST_F(LightShowMenusTest, RemoveInstrumentsOpensANewTrackWindowEachTimePreferencesAndAboutTheirOneWindow) {
  ASSERT_TRUE(Open());
  Activate(editor);
  const auto tracks = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (dynamic_cast<MIDITracks*>(w) && w->isVisible()) ++n;
    return n;
  };
  const int before = tracks();
  EXPECT_TRUE(MainMenu::Menu().Dispatch(QStringLiteral("MIDIRemoveInstruments")));
  EXPECT_TRUE(MainMenu::Menu().Dispatch(QStringLiteral("MIDIRemoveInstruments")));
  EXPECT_EQ(tracks(), before + 2);
  EXPECT_TRUE(MainMenu::Menu().Dispatch(QStringLiteral("EditPreferences")));
  EXPECT_TRUE(PreferencesWindow::Shared()->isVisible());
  EXPECT_TRUE(MainMenu::Menu().Dispatch(QStringLiteral("AppleAbout")));
  ASSERT_FALSE(responder->shown.empty());
  EXPECT_EQ(responder->shown.back().window, QStringLiteral("aboutDlog"));
  testsupport::DeleteTopLevelWindows<MIDITracks>();
}

// ---- lyrics --------------------------------------------------------------------------

class LightShowLyricsTest : public LightShowMenusTest {
 protected:
  void SetUp() override {
    LightShowMenusTest::SetUp();
    lyrics = platform::FolderItem(QDir(testsupport::TestHome()).filePath("Documents/Lyrics"));
    ASSERT_TRUE(lyrics.CreateAsFolder());
    PrefsStore::SetPrefFolderItem(QStringLiteral("LyricsFolder"), lyrics);
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = "Encore";
    window->Playlist->AddRow(cells);
    window->Playlist->SetListIndex(0);
    responder->shown.clear();
  }
  void WriteLyrics(const QString& name, const QByteArray& bytes) {
    QFile f(QDir(lyrics.Path()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A file of the song's that cannot be opened: a link that leads nowhere.
  void PutUnreadable(const QString& name) {
    ASSERT_TRUE(QFile::link(QDir(lyrics.Path()).filePath("nowhere"), QDir(lyrics.Path()).filePath(name)));
  }
  platform::FolderItem lyrics;
};

TEST_F(LightShowLyricsTest, AnOlderLyricFileThatCannotBeOpenedIsReportedAndTheEditorStaysOpen) {
  PutUnreadable("ENCORE.lyr");
  WriteLyrics("Encore.lyr", "Hello there\t00:00:00:000\t0\tSecond line\t00:00:05:000\t5\t");
  QPointer<Window1> e = Open();
  ASSERT_TRUE(Alive(e));
  QStringList alerts;
  for (const auto& shown : responder->shown)
    if (shown.window == "GeneralAlertBox") alerts << shown.texts.value(0);
  EXPECT_EQ(alerts, QStringList{"Could not open the lyrics file ENCORE.lyr."});
  // The readable file of the song is shown as the editor comes up.
  EXPECT_EQ(e->LyricsPart().LyricCount(), 2);
  EXPECT_TRUE(e->LyricsPart().Field()->toPlainText().contains("Hello there"));
  // And the editor works on: its menus and its keys.
  Activate(e);
  EXPECT_EQ(Item("FileSave").Caption, QStringLiteral("&Save Lightshow"));
}

}  // namespace
