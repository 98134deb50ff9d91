// The timeline editor frame as the MIDI events editor uses it: opening and
// the stored frame, timers, closing and the question before unsaved work is
// dropped, the File commands, the keys, the menus and the lyrics pane.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <QToolButton>
#include <QWindow>
#include <functional>

#include "app/Main.h"
#include "app/MainMenu.h"
#include "app/MenuEnabling.h"
#include "app/PrefsStore.h"
#include "app/RecentList.h"
#include "app/ui/WindowUtilities.h"
#include "app/util/TextRoutines.h"
#include "lighting/ui/DeviceEditor.h"
#include "lyrics/LyricDisplays.h"
#include "midievents/MIDIEventFile.h"
#include "midievents/MIDISequenceFile.h"
#include "platform/Clock.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/MenuModel.h"
#include "platform/NumberText.h"
#include "platform/widgets/RichTextField.h"
#include "platform/Timer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midievents/MIDIEditorFixture.h"
#include "tests/support/timeline/SeenCommands.h"
#include "tests/support/windows/TopLevelWindows.h"
#include "timeline/MarkerClipboard.h"
#include "timeline/TimelineRows.h"
#include "timeline/WavePicture.h"
#include "timeline/ui/DragCanvas.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "timeline/ui/WaveformCanvas.h"
#include "timeline/ui/ZoomButton.h"

using platform::FolderItem;

namespace {

// The editor with its commands' effects recorded: the add asked of it, what
// the play button shows after the transport's toggle, the rows a removal
// took and the playhead's nudges.
class RecordingEditor : public MIDIEventEdit {
 public:
  explicit RecordingEditor(timeline::EditorSong song = {}, std::shared_ptr<timeline::EditorCommands> commands = {})
      : MIDIEventEdit(std::move(song), std::move(commands)) {
    // Logs the state that is shown after a toggle, not the request for one. A play key without a
    // song therefore logs "stopped". The editor is the context object of the connection, so the
    // connection ends with it.
    QObject::connect(&SongPart(), &timeline::SongView::playingShown, this,
                     [this](bool playing) { log << (playing ? "playing" : "stopped"); });
    testsupport::LogSeenCommands(*this, log, playheadFrom);
  }
  QStringList log;
  // The position the player had before a key. Tests set it together with the player's position, so
  // that a nudge can be told from a player that stayed where it was.
  double playheadFrom = 0;
  bool addEnabled = false;
  QPoint openedAt;  // where the opening placed the window (before the window system moves it)

 protected:
  // The base call has to come first, because it is what places the window. Read before it, the
  // position would be that of a window not yet placed.
  void Event_Open() override {
    MIDIEventEdit::Event_Open();
    openedAt = geometry().topLeft();
  }
  // Stands in for the rule of the add button, so a test can allow or refuse an add without
  // choosing a library event. The space key tests switch it to get both outcomes.
  bool AddButtonEnabled() const override { return addEnabled; }
  // Records the request and adds no row. Tests that need real rows from the track or the library
  // open the plain MIDIEventEdit or use the fixture's loaded song.
  void AddEventToList(bool replace) override { log << (replace ? "replace" : "add"); }
};

class MIDIEventEditTest : public MIDIEditorFixture {
 protected:
  // The recording editor unless told otherwise.
  template <class Editor = RecordingEditor>
  Editor* Open() {
    // The call names the base class because this template hides the fixture's Open. Unqualified,
    // it would find itself again and recurse without end.
    return MIDIEditorFixture::Open<Editor>();
  }
};

// ---- opening ----

TEST_F(MIDIEventEditTest, TheFrameComesFromTheStoredFrameAndIsNeverSmallerThanTheMinimum) {
  // The stored text is left, top, width, height. For "10,50,400,200" the place is taken as it
  // stands, while the size grows from 400 by 200 to the minimum of 820 by 380. The case without a
  // stored frame has to run first, since the next one writes the preference.
  const struct {
    const char* stored;
    QPoint place;
    QSize size;
  } cases[] = {
      {nullptr, QPoint(0, 44), QSize(1055, 566)},
      {"10,50,400,200", QPoint(10, 50), QSize(820, 380)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    if (c.stored) PrefsStore::SetPrefString(QStringLiteral("MidiEditWindow"), QString::fromUtf8(c.stored));
    RecordingEditor* editor = Open();
    EXPECT_EQ(editor->openedAt, c.place);
    EXPECT_EQ(QSize(editor->Width(), editor->Height()), c.size);
    EXPECT_EQ(editor->windowHandle()->title(), QStringLiteral("MIDI Events Editor"));
    EXPECT_FALSE(editor->WindowNeedsSaving);
    // Each round ends with its editor gone, so the next one opens by itself and reads the
    // preference written for it.
    delete editor;
  }
}

// Opened on no song and stopped, nothing repeats: the follow, the playhead
// and the time readout run only while the song plays.
TEST_F(MIDIEventEditTest, TheTimersRestAsTheStoppedWindowOpensAndStopWhenItCloses) {
  MIDIEventEdit* editor = Open();
  const struct {
    platform::Timer* timer;
    const char* name;
    int mode;
    int period;
  } cases[] = {
      {editor->Timer1, "Timer1", platform::Timer::ModeOff, 200},
      {editor->SongPart().PlayheadTimer(), "PlayheadTimer", platform::Timer::ModeOff, 30},
      {editor->LyricsPart().TimeBarTimer(), "RefreshTimecode", platform::Timer::ModeOff, 100},
      {editor->LibraryPart().DragTimer(), "DragTimer", platform::Timer::ModeOff, 10},
  };
  // The periods are checked although the timers are off: they are set ahead, so that starting a
  // timer later only needs a change of mode.
  for (const auto& c : cases) {
    EXPECT_EQ(c.timer->Mode(), c.mode) << c.name;
    EXPECT_EQ(c.timer->Period(), c.period) << c.name;
  }
  EXPECT_EQ(editor->StartupTimer->Period(), 1);
  EXPECT_TRUE(editor->close());
}

TEST_F(MIDIEventEditTest, TheControlsOfTheLayoutAndTheSlotsOfThoseBuiltLater) {
  MIDIEventEdit* editor = Open();
  // Controls are looked up by name, including those that the window builds itself in a slot of the
  // layout. The bounds fit together: the canvas starts at y 186 where the lyric pane ends, and the
  // marker track at 316, which is 186 plus 130.
  const struct {
    const char* name;
    QRect bounds;
  } cases[] = {
      {"LyricDisplay", QRect(0, 0, 861, 186)},       {"WaveformCanvas1", QRect(0, 186, 861, 130)},
      {"EventTrack1", QRect(0, 316, 861, 30)},       {"PlayButton", QRect(0, 346, 30, 15)},
      {"ScrollBar1", QRect(30, 346, 773, 15)},       {"ZoomButton1", QRect(804, 346, 57, 15)},
      {"MIDIEdiorToolbarFiller", QRect(0, 361, 861, 22)}, {"ListBox2", QRect(860, 0, 195, 361)},
      {"AddToTimeCodeListButton", QRect(861, 361, 30, 22)}, {"ListBox1", QRect(860, 383, 195, 161)},
      {"MarkerColorButton", QRect(922, 544, 25, 22)}, {"MIDIEdiorToolbarFiller12", QRect(0, 544, 861, 22)},
  };
  for (const auto& c : cases) {
    QWidget* control = editor->Control(QString::fromUtf8(c.name));
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(control->geometry(), c.bounds) << c.name;
  }
  // The editing controls at design: the add button waits for a library event.
  EXPECT_FALSE(editor->AddToTimeCodeListButton->isEnabled());
  EXPECT_FALSE(editor->ScrollBar1->isEnabled());
  // The columns run from 0 to 34. The tests below rely on four of them: 1 holds the time code, 32
  // the seconds, 33 the colour and 34 the id of the row's marker on the track.
  EXPECT_EQ(editor->TimeCodeList->ColumnCount(), 35);
}

TEST_F(MIDIEventEditTest, StartUpDisablesTheEditingControlsAndEnablesThemByTheirRules) {
  MIDIEventEdit* editor = Open();
  editor->DisableControlsDuringStartup();
  for (const char* name : {"ListBox1", "ListBox2", "AddToTimeCodeListButton", "TimeCodeListActionButton",
                           "AddMIDIEventButton", "MIDIEventActionButton", "MarkerColorButton", "EventTrack1",
                           "PlayButton", "ScrollBar1", "ZoomButton1"})
    EXPECT_FALSE(editor->Control(QString::fromUtf8(name))->isEnabled()) << name;
  // No picture delivered, no library event chosen.
  editor->EnableControlsAfterStartup({false, true, false});
  for (const char* name : {"ListBox1", "ListBox2", "TimeCodeListActionButton", "AddMIDIEventButton",
                           "MIDIEventActionButton", "MarkerColorButton", "EventTrack1", "PlayButton"})
    EXPECT_TRUE(editor->Control(QString::fromUtf8(name))->isEnabled()) << name;
  EXPECT_FALSE(editor->ZoomButton1->isEnabled());
  EXPECT_FALSE(editor->ScrollBar1->isEnabled());
  EXPECT_FALSE(editor->AddToTimeCodeListButton->isEnabled());
  // The second round starts with the controls disabled again and the three flags reversed. The
  // zoom button, the scroll bar and the add button, which stayed off in the first round, have to
  // come on now.
  editor->DisableControlsDuringStartup();
  editor->EnableControlsAfterStartup({true, false, true});
  EXPECT_TRUE(editor->ZoomButton1->isEnabled());
  EXPECT_TRUE(editor->ScrollBar1->isEnabled());
  EXPECT_TRUE(editor->AddToTimeCodeListButton->isEnabled());
}

// ---- activation and closing ----

TEST_F(MIDIEventEditTest, ActivationRestsTheMainLoopAndSetsTheEditorsMenus) {
  // Both timers of the main window are started first. They might otherwise be off already, and the
  // checks below would say nothing about the activation.
  window->MainEventLoop->SetMode(platform::Timer::ModeMultiple);
  window->LightshowSender->SetMode(platform::Timer::ModeMultiple);
  MIDIEventEdit* editor = Open();
  QApplication::setActiveWindow(editor);
  // Activation reaches the window through events, so the test waits for it. The timers, the focus
  // and the captions are set in answer to it and could still be unset without the wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
  EXPECT_EQ(window->MainEventLoop->Mode(), platform::Timer::ModeOff);
  EXPECT_EQ(window->LightshowSender->Mode(), platform::Timer::ModeOff);
  // The keys go to the window, not to a hidden control.
  EXPECT_EQ(QApplication::focusWidget(), editor);
  platform::MenuModel& menu = MainMenu::Menu();
  EXPECT_EQ(menu.Find(QStringLiteral("FileQuit"))->Caption, QStringLiteral("E&xit MIDI Events Editor"));
  EXPECT_EQ(menu.Find(QStringLiteral("FileSave"))->Caption, QStringLiteral("&Save MIDI Sequence"));
  // Unchanged: Save off, Save As on.
  EXPECT_FALSE(menu.Find(QStringLiteral("FileSave"))->Enabled);
  EXPECT_TRUE(menu.Find(QStringLiteral("FileSavePlaylistAs\u2026"))->Enabled);
  // The first change enables Save without a new activation.
  Change(*editor);
  EXPECT_TRUE(menu.Find(QStringLiteral("FileSave"))->Enabled);
  EXPECT_TRUE(editor->WindowNeedsSaving);
}

// Shows the window and brings it to the front, as a click on it would.
testing::AssertionResult BringToFront(QWidget* w) {
  // Shown before it is activated, because a hidden window cannot become the active one. The wait
  // then lets the events arrive, and on a timeout the result carries the message to the
  // ASSERT_TRUE around the call.
  w->show();
  QApplication::setActiveWindow(w);
  if (QTest::qWaitForWindowActive(w)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the window did not come to the front";
}

// The command of that name in a window's menu bar, or nullptr.
QAction* BarAction(QMainWindow& w, const QString& name) {
  // Kept in a std::function because a lambda cannot name itself, and the search has to call itself
  // for submenus. An action with a menu is only searched through and is not matched by its own
  // name.
  std::function<QAction*(const QList<QAction*>&)> find = [&](const QList<QAction*>& actions) -> QAction* {
    for (QAction* a : actions) {
      if (a->menu()) {
        // Returns only when the submenu had the command. A plain return would end the search at
        // the first submenu, whether or not the name was in it.
        if (QAction* inner = find(a->menu()->actions())) return inner;
      } else if (a->objectName() == name) {
        return a;
      }
    }
    return nullptr;
  };
  return find(w.menuBar()->actions());
}

// The commands the editor does not answer are greyed while it is in front,
// in its own menu bar, and are offered again when the main window is back.
TEST_F(MIDIEventEditTest, TheCommandsTheEditorDoesNotAnswerAreGreyedWhileItIsInFront) {
  ASSERT_TRUE(BringToFront(window));
  // Print is switched on in the main window's state before the editor opens, so the test can see
  // it go grey in front of the editor and come back afterwards.
  app.PrintPlayListMenuState = true;
  MainMenu::Menu().UpdateMenus();
  MIDIEventEdit* editor = Open();
  ASSERT_TRUE(BringToFront(editor));
  const struct {
    const char* item;
    bool inEditor;
    bool inMainWindow;
  } cases[] = {
      {"EditUndo", false, false},  // no window here has an undo
      {"EditRedo", false, false},
      {"FilePrintPlayList", false, true},
      {"FileToggleView", false, true},
      {"FileShowNextSong", false, true},
      {"FileShowClock", false, true},
      {"EndingStop", false, true},
      {"FileQuit", true, true},                 // the editor's Exit
      {"FileSavePlaylistAs\u2026", true, true},  // its own Save As
      {"MIDISendAllNotesOff", true, true},
      {"MIDILaunchMIDIControlPanel", true, true},  // the main window's, passed on
  };
  for (const auto& c : cases) {
    const QString name = QString::fromUtf8(c.item);
    // Checks both the shared menu model and the action in the editor's own menu bar. The two can
    // differ if the model is changed without its state being passed on to the bar.
    EXPECT_EQ(MainMenu::Menu().Find(name)->Enabled, c.inEditor) << c.item;
    QAction* action = BarAction(*editor, name);
    ASSERT_NE(action, nullptr) << c.item;
    EXPECT_EQ(action->isEnabled(), c.inEditor) << c.item;
  }
  ASSERT_TRUE(BringToFront(window));
  // The second pass looks at the main window's bar after it has come to the front again. Undo and
  // Redo stay off here too, so coming back must not simply enable everything.
  for (const auto& c : cases) {
    QAction* action = BarAction(*window, QString::fromUtf8(c.item));
    ASSERT_NE(action, nullptr) << c.item;
    EXPECT_EQ(action->isEnabled(), c.inMainWindow) << c.item;
  }
}

TEST_F(MIDIEventEditTest, DeactivatingAndClosingStoreTheFrame) {
  MIDIEventEdit* editor = Open();
  ASSERT_TRUE(BringToFront(editor));
  editor->setGeometry(QRect(QPoint(30, 60), editor->size()));
  // Bringing the main window forward takes the activation from the editor, and that is the moment
  // at which the frame is stored.
  ASSERT_TRUE(BringToFront(window));
  const QString deactivated = PrefsStore::GetPrefString(QStringLiteral("MidiEditWindow"), QString());
  // Compares the start of the text only, left and top, because the width and height that follow
  // are not what was changed here.
  EXPECT_TRUE(deactivated.startsWith(QStringLiteral("30,60,"))) << deactivated.toStdString();
  // Held back by the question, the close still stores the frame.
  Change(*editor);
  // A different place from the one stored on deactivation, so the check below cannot pass on the
  // old value. The frame is stored although Cancel keeps the window open.
  editor->setGeometry(QRect(QPoint(40, 70), editor->size()));
  responder->answers = {QStringLiteral("Cancel")};
  EXPECT_FALSE(editor->close());
  EXPECT_TRUE(PrefsStore::GetPrefString(QStringLiteral("MidiEditWindow"), QString()).startsWith("40,70,"));
}

TEST_F(MIDIEventEditTest, AnUnchangedEditorClosesAtOnceAndLeavesTheWindowMenu) {
  // A QPointer turns null when its object is deleted, so the test can ask about the editor after
  // the close without touching freed memory.
  QPointer<MIDIEventEdit> editor = Open();
  platform::MenuItem* windows = MainMenu::Menu().Find(QStringLiteral("WindowMenu"));
  ASSERT_NE(windows, nullptr);
  // Counted while the editor has its entry in the Window menu. The close has to take out exactly
  // that one, whatever else the menu lists.
  const int withEditor = windows->Count();
  EXPECT_TRUE(editor->close());
  EXPECT_TRUE(testsupport::ShownWindows<MIDIEventEdit>().empty());
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_FALSE(Alive(editor));
  EXPECT_EQ(windows->Count(), withEditor - 1);
}

TEST_F(MIDIEventEditTest, CancelKeepsTheChangesAndTheNextCloseAsksAgain) {
  QPointer<MIDIEventEdit> editor = Open();
  Change(*editor);
  // One answer for each close. The first Cancel must not be remembered: the flag for unsaved
  // changes stays set, so the second close has to ask again and takes the second answer.
  responder->answers = {QStringLiteral("Cancel"), QStringLiteral("Cancel")};
  EXPECT_FALSE(editor->close());
  ASSERT_TRUE(Alive(editor));
  EXPECT_TRUE(editor->WindowNeedsSaving);
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].texts.value(0),
            QStringLiteral("Do you want to save changes to this MIDI sequence before quitting?"));
  EXPECT_EQ(responder->shown[0].texts.value(1), QStringLiteral("If you don't save, your changes will be lost."));
  EXPECT_FALSE(editor->close());
  EXPECT_EQ(responder->shown.size(), 2u);
  EXPECT_TRUE(Alive(editor));
}

// Each command that drops the sequence, with each way the question can go.
TEST_F(MIDIEventEditTest, EveryFileCommandAsksTheSameQuestionAndStopsUnlessItMayGoOn) {
  // The ways the question can end. Saved and DontSave let the command go on; a dismissed save
  // dialog, a failed write and Cancel all have to leave the editor with its changes.
  enum class How { Saved, SaveCancelled, SaveFailed, DontSave, Cancel };
  const struct {
    How how;
    const char* name;
    bool goesOn;
  } answers[] = {
      {How::Saved, "saved", true},
      {How::SaveCancelled, "save dialog cancelled", false},
      {How::SaveFailed, "save failed", false},
      {How::DontSave, "don't save", true},
      {How::Cancel, "cancel", false},
  };
  const FolderItem recent(SequencePath("Recent.mds"));
  ASSERT_TRUE(QFile::copy(testsupport::TestFixture(QStringLiteral("midievents/sequences/Show.mds")), recent.Path()));
  RecentList::Tidy(QStringLiteral("RecentMIDIEvent"), recent);
  const struct {
    const char* name;
    const char* question;
    // Each entry calls the menu handler directly, so every command meets all five answers on equal
    // terms: four commands times five answers, twenty rounds.
    std::function<bool(MIDIEventEdit&)> command;
  } commands[] = {
      {"quit", "before quitting?", [](MIDIEventEdit& e) { return e.MenuPart().FileQuit_Action(); }},
      {"open", "before opening another one?", [](MIDIEventEdit& e) { return e.MenuPart().FileOpen_Action(); }},
      {"open recent", "before opening another one?", [](MIDIEventEdit& e) { return e.MenuPart().OpenRecentMenu_Action(0); }},
      {"new", "before making a new one?", [](MIDIEventEdit& e) { return e.MenuPart().FileNewPlaylist_Action(); }},
  };
  for (const auto& command : commands) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(command.name) + ", " + a.name);
      QPointer<MIDIEventEdit> editor = Open();
      Change(*editor);
      // Entered again in each round, so that entry 0, the one the open recent command asks for, is
      // this file whatever earlier rounds have saved or opened.
      RecentList::Tidy(QStringLiteral("RecentMIDIEvent"), recent);
      responder->shown.clear();
      responder->fileRequests.clear();
      switch (a.how) {
        case How::Saved:
          responder->answers = {QStringLiteral("Save")};
          // File dialogs take these in order. The save dialog gets Saved.mds, and the empty entry
          // added after the switch is left for the open dialog that the open command shows next.
          responder->files = {SequencePath("Saved.mds")};
          break;
        case How::SaveCancelled:
          // The question comes back after the dismissed save dialog.
          responder->answers = {QStringLiteral("Save"), QStringLiteral("Cancel")};
          responder->files = {std::nullopt};
          break;
        case How::SaveFailed:
          responder->answers = {QStringLiteral("Save")};
          // With a file already known, the save does not ask for a name and goes straight to
          // writing. The path lies in a folder that is not there, so the write fails and the
          // command has to stop.
          editor->Document().MIDIEventFileExists = true;
          editor->Document().CurrentlyOpenedMIDI = FolderItem(SequencePath("gone/Sequence.mds"));
          break;
        case How::DontSave:
          responder->answers = {QStringLiteral("Don't Save")};
          break;
        case How::Cancel:
          responder->answers = {QStringLiteral("Cancel")};
          break;
      }
      // The open dialog, when the command goes on that far, is cancelled.
      responder->files.push_back(std::nullopt);
      // True says that the command was handled, not that it went through: a cancelled question
      // gives true as well. What really happened is read from the editor and the dialogs below.
      EXPECT_TRUE(command.command(*editor));
      ASSERT_FALSE(responder->shown.empty());
      EXPECT_TRUE(responder->shown[0].texts.value(0).endsWith(QString::fromUtf8(command.question)));
      const bool alive = Alive(editor);
      const std::string which = command.name;
      // Quit is the one command that may end the editor. The others keep the same window and
      // change what is in it, so the editor has to be alive whatever the answer was.
      if (which == "quit") {
        EXPECT_EQ(alive, !a.goesOn);
      } else {
        ASSERT_TRUE(alive);
        // Counts the requests of the Open kind alone, because the save dialog of the same round is
        // recorded in the same list.
        const int openDialogs = static_cast<int>(std::count_if(
            responder->fileRequests.begin(), responder->fileRequests.end(),
            [](const platform::Dialogs::FileRequest& r) { return r.kind == platform::Dialogs::FileRequest::Open; }));
        if (which == "open") {
          EXPECT_EQ(openDialogs, a.goesOn ? 1 : 0);
        }
        if (which == "new") {
          // The change made at the start of the round left one row. New empties the list when it
          // goes on and has to leave that row when it does not.
          EXPECT_EQ(editor->TimeCodeList->ListCount(), a.goesOn ? 0 : 1);
        }
        if (which == "open recent") {
          EXPECT_EQ(editor->Document().CurrentlyOpenedMIDI.Path() == recent.Path(), a.goesOn);
        }
        // A command that did not go on keeps the changes.
        if (!a.goesOn) {
          EXPECT_TRUE(editor->WindowNeedsSaving);
        }
      }
      if (a.how == How::Saved) {
        EXPECT_TRUE(QFile::exists(SequencePath("Saved.mds")));
      }
      if (a.how == How::SaveFailed) {
        bool reported = false;
        // Goes through all the boxes shown, since the question itself is the first of them and the
        // alert about the failed write comes after it.
        for (const auto& s : responder->shown) reported |= s.window == "GeneralAlertBox";
        EXPECT_TRUE(reported);
      }
      // Removed after each round, or the file of an earlier round would satisfy the check that a
      // later save has written it.
      QFile::remove(SequencePath("Saved.mds"));
      if (editor) {
        // Nothing counts as unsaved any more when the editor is deleted. After a quit that went on
        // there is no editor left, which is why the pointer is tested first.
        editor->WindowNeedsSaving = false;
        delete editor.data();
      }
    }
  }
}

TEST_F(MIDIEventEditTest, DontSaveClosesAtOnceWithoutASecondQuestion) {
  QPointer<MIDIEventEdit> editor = Open();
  Change(*editor);
  responder->answers = {QStringLiteral("Don't Save")};
  EXPECT_TRUE(editor->close());
  EXPECT_EQ(responder->shown.size(), 1u);
  EXPECT_FALSE(Alive(editor));
  // The folder for sequences is still empty, so the dropped changes were not written anywhere on
  // the way out.
  EXPECT_TRUE(QDir(sequences.Path()).isEmpty());
}

TEST_F(MIDIEventEditTest, SaveWithAFileWritesItWithoutADialogAndCloses) {
  const QString path = SequencePath("Song.mds");
  QPointer<MIDIEventEdit> editor = Open();
  Change(*editor);
  // The flag and the path together tell the save that the sequence has its file. With both set, no
  // file dialog may come up, which the empty list of requests confirms.
  editor->Document().MIDIEventFileExists = true;
  editor->Document().CurrentlyOpenedMIDI = FolderItem(path);
  responder->answers = {QStringLiteral("Save")};
  EXPECT_TRUE(editor->close());
  EXPECT_TRUE(responder->fileRequests.empty());
  EXPECT_FALSE(Alive(editor));
  // Reads the file back through the reader and does not stop at its existence, so a file that is
  // there but cannot be read would fail. The single row is the one Change made.
  const std::optional<std::vector<MIDISequenceRow>> rows = MIDISequenceFile::Read(FolderItem(path));
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(rows->size(), 1u);
}

TEST_F(MIDIEventEditTest, NewDeviceFileOpensTheDeviceEditorHalfWayAcrossTheEditor) {
  MIDIEventEdit* editor = Open();
  ASSERT_TRUE(editor->HandleMenuCommand(QStringLiteral("LightsNewDeviceFile"), -1));
  QPointer<DeviceEditor> device = GlobalMethods::devicewin;
  ASSERT_TRUE(device);
  // The device editor's own left edge, its frame outside it.
  EXPECT_EQ(device->geometry().x(), static_cast<int>(editor->Width() / 2.0 - device->width() / 2.0));
  // The window is reached through a global pointer and does not belong to the editor, so the test
  // deletes it itself.
  delete device.data();
}

// ---- keys ----

TEST_F(MIDIEventEditTest, TheKeysRunTheirCommands) {
  RecordingEditor* editor = Open<RecordingEditor>();
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool addEnabled;
    const char* logged;
  } cases[] = {
      {Qt::Key_Space, Qt::NoModifier, true, "add"},
      {Qt::Key_Space, Qt::NoModifier, false, ""},
      {Qt::Key_Z, Qt::NoModifier, false, "stopped"},  // no song: nothing starts
      {Qt::Key_Z, Qt::ShiftModifier, false, "stopped"},
      {Qt::Key_Slash, Qt::NoModifier, false, "stopped"},
      {Qt::Key_Backspace, Qt::NoModifier, false, "remove"},
      {Qt::Key_Delete, Qt::NoModifier, false, "remove"},
      {Qt::Key_Left, Qt::NoModifier, false, ""},  // no song: the playhead has nowhere to go
      {Qt::Key_Right, Qt::NoModifier, false, ""},
      {Qt::Key_Up, Qt::NoModifier, true, ""},
      {Qt::Key_A, Qt::NoModifier, true, ""},
  };
  for (const auto& c : cases) {
    // Selected anew in every round, because the two removal keys need a selected row and a removal
    // takes it away for the next round.
    testsupport::SelectARow(*editor);
    // The assignment inside the call gives the recorded position and the player the same value, so
    // a later difference can only come from the key.
    editor->SongPart().Player()->SetPosition(editor->playheadFrom = 100);
    // Cleared after the set-up and right before the key, so that the log holds what the key did
    // and nothing that selecting or seeking may have added.
    editor->log.clear();
    editor->addEnabled = c.addEnabled;
    QTest::keyClick(editor, c.key, c.modifiers);
    EXPECT_EQ(editor->log.join(","), QString::fromUtf8(c.logged)) << c.key;
  }
}

TEST_F(MIDIEventEditTest, TheArrowKeysNudgeThePlayheadOfASong) {
  SelectSong(Song(QStringLiteral("Long.wav"), 200));
  RecordingEditor* editor = Open<RecordingEditor>();
  ASSERT_TRUE(Loaded(*editor));
  editor->SongPart().Player()->SetPosition(editor->playheadFrom = 100);
  editor->log.clear();
  for (Qt::Key key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right}) QTest::keyClick(editor, key);
  EXPECT_EQ(editor->log.join(","), QStringLiteral("left,left,right"));
  // Two steps left and one right end one step left of the start, so the position has to be below
  // 100. The log above has already checked each direction.
  EXPECT_LT(editor->SongPart().Player()->Position(), 100);
}

// The first change of a new sequence enables Save, and its key opens Save As
// at once: no menu need have been opened since the change.
TEST_F(MIDIEventEditTest, ControlSAfterTheFirstChangeSavesWithoutAMenuOpenedFirst) {
  MIDIEventEdit* editor = Open();
  ASSERT_TRUE(BringToFront(editor));
  Change(*editor);
  responder->files = {SequencePath("Keyed.mds")};
  QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
  // Exactly one file dialog: the new sequence has no file yet, so saving asks for a name, and the
  // key must not run the command twice.
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_FALSE(editor->WindowNeedsSaving);
  EXPECT_FALSE(editor->isWindowModified());
  EXPECT_TRUE(QFile::exists(SequencePath("Keyed.mds")));
}

// Coming to the front while its song's picture is still being built, the
// editor's own states reach the keys too: the main window's Save, on for a
// changed playlist, is not the unchanged sequence's.
TEST_F(MIDIEventEditTest, AnActivationDuringTheWaveBuildGivesTheKeysTheEditorsStates) {
  ASSERT_TRUE(BringToFront(window));
  app.FileSaveMenuState = true;
  MainMenu::Menu().UpdateMenus();
  MIDIEventEdit* editor = Show();
  // Set by hand, because without a song no picture is being built. The activation that follows
  // then takes the path of a window that is still loading.
  editor->Loading = true;
  ASSERT_TRUE(BringToFront(editor));
  EXPECT_FALSE(MainMenu::Menu().Find(QStringLiteral("FileSave"))->Enabled);
  QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
  // Neither window may answer the key. A Save left enabled from the playlist would have opened a
  // file dialog or saved the wrong thing for an unchanged sequence.
  EXPECT_TRUE(responder->fileRequests.empty());
  editor->Loading = false;
}

TEST_F(MIDIEventEditTest, ControlSpaceReplacesAndTheRemovalKeepsTheFollowAtItsPace) {
  RecordingEditor* editor = Open<RecordingEditor>();
  editor->addEnabled = true;
  // Has to run before Control is pressed, since the state of the modifier keys is gathered from
  // the key events that pass by from then on.
  MenuEnabling::WatchKeys();
  QTest::keyPress(editor, Qt::Key_Control, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier);
  // The release is sent as an event of its own. If Control still counted as held, the plain Space
  // after it would replace instead of add.
  QTest::keyRelease(editor, Qt::Key_Control);
  QTest::keyClick(editor, Qt::Key_Space);
  EXPECT_EQ(editor->log.join(","), QStringLiteral("replace,add"));
  // The marker track's Clear removes the selected rows as the Delete key does.
  testsupport::SelectARow(*editor);
  editor->log.clear();
  editor->MarkerLink().ContextualClear();
  EXPECT_EQ(editor->log.join(","), QStringLiteral("remove"));
  // Stopped, a removal gives the follow its one tick 200 ms later.
  editor->Timer1->SetPeriod(5);
  EXPECT_FALSE(editor->HandleKeypresses(127));
  EXPECT_EQ(editor->Timer1->Period(), 200);
  EXPECT_EQ(editor->Timer1->Mode(), platform::Timer::ModeSingle);
}

TEST_F(MIDIEventEditTest, ThePlayKeysDriveTheTransportAndARemovalKeepsThePaceOfPlaying) {
  // The player is given a pointer to this output, which lives on the test's stack. The editor is
  // therefore deleted at the end of the test, before the output goes out of scope.
  platform::media::NullOutput out(platform::media::NullOutput::Clock::Hand);
  QPointer<RecordingEditor> editor = Open<RecordingEditor>();
  editor->SongPart().Player()->SetOutput(&out);
  editor->SongPart().Player()->SetMovie(
      platform::media::Movie::Open(mediatest::WriteTestFile("Song.wav", mediatest::MakeWav(44100 * 5, 44100, 2))));
  ASSERT_TRUE(editor->SongPart().Player()->HasMovie());
  // Starting to play changes several things at once: the button and its tip, the follow timer from
  // 200 ms to 5 ms, and the playhead timer, which now repeats. Stopping with the slash key below
  // has to undo each of them.
  QTest::keyClick(editor, Qt::Key_Z);
  EXPECT_EQ(editor->log.join(","), QStringLiteral("playing"));  // the key's toggle, shown
  EXPECT_TRUE(editor->PlayButton->isChecked());
  EXPECT_EQ(editor->PlayButton->toolTip(), QStringLiteral("Pause"));
  EXPECT_EQ(editor->Timer1->Period(), 5);
  EXPECT_EQ(editor->SongPart().PlayheadTimer()->Mode(), platform::Timer::ModeMultiple);
  // Removing rows while the song plays: the follow goes on every 5 ms.
  QTest::keyClick(editor, Qt::Key_Delete);
  // While the song plays, a removal leaves the follow at 5 ms and repeating. The single tick after
  // 200 ms belongs to the stopped editor and would make the list lag behind the song.
  EXPECT_EQ(editor->Timer1->Period(), 5);
  EXPECT_EQ(editor->Timer1->Mode(), platform::Timer::ModeMultiple);
  editor->log.clear();
  QTest::keyClick(editor, Qt::Key_Slash);
  EXPECT_EQ(editor->log.join(","), QStringLiteral("stopped"));
  EXPECT_FALSE(editor->PlayButton->isChecked());
  EXPECT_EQ(editor->PlayButton->toolTip(), QStringLiteral("Play"));
  EXPECT_EQ(editor->Timer1->Period(), 200);
  EXPECT_EQ(editor->SongPart().PlayheadTimer()->Mode(), platform::Timer::ModeOff);
  delete editor.data();
}

// A time-code row at a time, in the list's columns.
QStringList TimedRow(const QString& timeCode, const QString& seconds) {
  QStringList cells;
  // All 35 cells have to exist before two of them are set by index. The marker id in column 34
  // stays empty here; the loaded rows get theirs from their order in the list.
  for (int c = 0; c < 35; ++c) cells << QString();
  cells[1] = timeCode;
  cells[32] = seconds;
  return cells;
}

// Rows (time code, seconds) put into the editor as an opened sequence puts
// them: marker i is row i of the list given.
void LoadRows(MIDIEventEdit& editor, const std::vector<std::pair<QString, double>>& rows) {
  std::vector<timeline::Row> cells;
  for (const auto& [timeCode, seconds] : rows) {
    // QString::number keeps six significant digits by default, which is enough for the times used
    // here, such as 1.002. A time like 1234.5678 would be rounded.
    const QStringList row = TimedRow(timeCode, QString::number(seconds));
    cells.emplace_back(row.begin(), row.end());
  }
  // Load changes the rows and returns the edit; ShowEdit brings the list and the marker track in
  // line with it. Dropping the second step would leave the window showing the old rows.
  editor.ShowEdit(editor.Rows()->Load(std::move(cells)), true);
}

TEST_F(MIDIEventEditTest, WhilePlayingTheListMovesOnOneDueRowPerTickAndStoppingPlacesIt) {
  platform::media::NullOutput out(platform::media::NullOutput::Clock::Hand);
  QPointer<MIDIEventEdit> editor = Open<MIDIEventEdit>();
  editor->SongPart().Player()->SetOutput(&out);
  editor->SongPart().Player()->SetMovie(
      platform::media::Movie::Open(mediatest::WriteTestFile("Song.wav", mediatest::MakeWav(44100 * 8, 44100, 2))));
  LoadRows(*editor, {{"00:00:01:000", 1}, {"00:00:01:002", 1.002}, {"00:00:05:000", 5}});
  QTest::keyClick(editor, Qt::Key_Z);
  ASSERT_TRUE(editor->SongPart().Player()->isPlaying());
  EXPECT_EQ(editor->TimeCodeList->ListIndex(), -1);
  // At 2 s both rows at the start are overdue. The list still takes them one per tick, 0 and then
  // 1, and the third tick stays on 1 because the next row is not due before 5 s.
  editor->SongPart().Player()->SetPosition(2.0);
  const int expected[] = {0, 1, 1};
  for (int row : expected) {
    // Runs the timer's action directly, so each pass through the loop is exactly one tick and does
    // not depend on real time.
    editor->Timer1->Fire();
    EXPECT_EQ(editor->TimeCodeList->ListIndex(), row);
  }
  QTest::keyClick(editor, Qt::Key_Z);
  ASSERT_FALSE(editor->SongPart().Player()->isPlaying());
  EXPECT_EQ(editor->TimeCodeList->ListIndex(), 1);

  // Stopped: the row within 4 ms of the position, and the list in time-code order.
  const QStringList early = TimedRow("00:00:00:500", "0.5");
  // Adds a row ahead of the others, which moves their numbers up by one: 0.5 s is row 0, 1 s row
  // 1, 1.002 s row 2 and 5 s row 3.
  editor->ShowEdit(editor->Rows()->AddRow(0.5, timeline::Row(early.begin(), early.end()), false, false).edit);
  const struct {
    double position;
    int row;
  } cases[] = {{4.997, 3}, {4.995, 2}, {0.2, 0}, {0.99, 0}, {0.996, 1}, {1.0, 2}};
  for (const auto& c : cases) {
    editor->SongPart().Player()->SetPosition(c.position);
    editor->WaveformPlayer1_Stop();
    EXPECT_EQ(editor->TimeCodeList->ListIndex(), c.row) << c.position;
    EXPECT_EQ(editor->TimeCodeList->Cell(0, 1), QStringLiteral("00:00:00:500"));
  }
  delete editor.data();
}

// ---- the LCD bar ----

TEST_F(MIDIEventEditTest, TheLCDBarIsDrawnAtTheBarsSize) {
  MIDIEventEdit* editor = Open();
  // The size asked for is that of MIDIEdiorToolbarFiller in the layout, so the pixel tested at
  // 430, 11 lies in the middle of the bar.
  const QImage picture = editor->LyricsPart().TimeBarPicture(861, 22);
  EXPECT_EQ(picture.size(), QSize(861, 22));
  // The panel in the middle is light, so the black time reads on it.
  EXPECT_GT(qGray(picture.pixel(430, 11)), 180);
}

// ---- lyrics ----

class MIDIEventEditLyricsTest : public MIDIEventEditTest {
 protected:
  // Selects a playlist row with a title and no song path. The lyrics files are found by that
  // title, so each test writes its Encore file before it opens the editor, as the lyrics are read
  // during opening.
  void SetUp() override {
    MIDIEventEditTest::SetUp();
    lyrics = FolderItem(QDir(testsupport::TestHome()).filePath("Documents/Lyrics"));
    ASSERT_TRUE(lyrics.CreateAsFolder());
    PrefsStore::SetPrefFolderItem(QStringLiteral("LyricsFolder"), lyrics);
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = "Encore";
    window->Playlist->AddRow(cells);
    window->Playlist->SetListIndex(0);
    // What the main window said about the song itself is not the editor's.
    responder->shown.clear();
  }
  // A failed ASSERT here ends this function only and the calling test goes on, though it is marked
  // as failed. The file is closed when the function returns, so the editor reads complete
  // contents.
  void WriteLyrics(const QString& name, const QByteArray& bytes) {
    QFile f(QDir(lyrics.Path()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  FolderItem lyrics;
};

TEST_F(MIDIEventEditLyricsTest, TheTimeZeroLyricShowsAtOnceALaterOneWaits) {
  const struct {
    const char* seconds;
    bool shown;
  } cases[] = {{"0", true}, {"12.5", false}};
  for (const auto& c : cases) {
    // Only the seconds field differs between the cases; the time code stays at zero in both. The
    // lyric with 12.5 has to wait all the same, so the seconds decide and not the time code.
    WriteLyrics("Encore.ly4", QByteArray("Version<\t>4<\t><rs>Hello there<\t>00:00:00:000<\t>") + c.seconds +
                                  "<\t>0<rs>Second line<\t>00:00:20:000<\t>20<\t>0<rs>");
    MIDIEventEdit* editor = Open();
    EXPECT_EQ(editor->LyricsPart().LyricCount(), 2) << c.seconds;
    EXPECT_EQ(editor->LyricsPart().Field()->toPlainText().contains("Hello there"), c.shown) << c.seconds;
    EXPECT_TRUE(responder->shown.empty());
    delete editor;
  }
}

TEST_F(MIDIEventEditLyricsTest, AnUnreadableLyricFileIsReportedAndTheEditorOpensOn) {
  // The length is given because the data starts with a zero byte: read as a C string it would be
  // empty. Four control bytes and seven letters make 11.
  WriteLyrics("Encore.lyr", QByteArray("\x00\x01\x02\x03garbage", 11));
  QPointer<MIDIEventEdit> editor = Open();
  ASSERT_TRUE(Alive(editor));
  ASSERT_FALSE(responder->shown.empty());
  EXPECT_EQ(responder->shown[0].window, "GeneralAlertBox");
  EXPECT_EQ(responder->shown[0].texts.value(0), QStringLiteral("Could not open the lyrics file Encore.lyr."));
  EXPECT_EQ(editor->LyricsPart().LyricCount(), 0);
}

TEST_F(MIDIEventEditLyricsTest, ThePaneTakesItsColoursFromThePreferencesAndNoClicks) {
  PrefsStore::SetPrefColor(QStringLiteral("LyricDisplayColor"), QColor(10, 20, 30));
  WriteLyrics("Encore.ly4", QByteArray("Version<\t>4<\t><rs>Hello there<\t>00:00:00:000<\t>0<\t>0<rs>"));
  MIDIEventEdit* editor = Open();
  const QImage shown = editor->LyricsPart().Field()->grab().toImage();
  EXPECT_EQ(QColor(shown.pixel(5, shown.height() / 2)), QColor(10, 20, 30));
  // The click goes to the viewport, since that is the widget of a scrolling text field which
  // receives the mouse. Sent to the field itself, it would not test selecting text.
  QTest::mouseClick(editor->LyricsPart().Field()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_FALSE(editor->LyricsPart().Field()->textCursor().hasSelection());
  EXPECT_FALSE(editor->LyricsPart().Field()->hasFocus());
}

TEST_F(MIDIEventEditLyricsTest, ASongWithoutLyricsOpensWithAnEmptyPaneAndNoAlert) {
  MIDIEventEdit* editor = Open();
  EXPECT_EQ(editor->LyricsPart().LyricCount(), 0);
  EXPECT_TRUE(editor->LyricsPart().Field()->toPlainText().isEmpty());
  EXPECT_TRUE(responder->shown.empty());
}

}  // namespace

// ---- the song ----

// The editor on the song of the selected playlist row.
class MIDIEventEditSongTest : public MIDIEventEditTest {};

TEST_F(MIDIEventEditSongTest, TheSelectedRowsSongLoadsWithTheWholeSongInView) {
  SelectSong(Song("Song.wav", 5));
  // Show and not Open, so that the test can look at the window before the picture arrives. Loaded
  // then waits for the delivery.
  MIDIEventEdit* editor = Show();
  // While the picture is built the editing controls wait and the menus write only their first group.
  EXPECT_TRUE(editor->Loading);
  for (const char* name : {"ListBox2", "EventTrack1", "PlayButton", "ScrollBar1", "ZoomButton1"})
    EXPECT_FALSE(editor->Control(QString::fromUtf8(name))->isEnabled()) << name;
  ASSERT_TRUE(Loaded(*editor));

  ASSERT_TRUE(editor->SongPart().Movie());
  EXPECT_EQ(editor->SongPart().Player()->GetMovie(), editor->SongPart().Movie());
  EXPECT_NEAR(editor->SongPart().Movie()->Duration(), 5.0, 0.01);
  EXPECT_EQ(editor->WaveformCanvas1->WavePicture().width(), timeline::WavePictureWidth);
  EXPECT_EQ(editor->WaveformCanvas1->WavePicture().height(), 130);
  const timeline::TimelineView& view = editor->WaveformCanvas1->View();
  EXPECT_EQ(view.zoom, 1);
  EXPECT_EQ(view.drawStart, 0);
  EXPECT_EQ(view.drawEnd, timeline::WavePictureWidth);
  EXPECT_NEAR(view.duration, 5.0, 0.01);
  // At zoom 1 a page is as wide as the whole picture, so there is nothing left to scroll: the
  // greatest start is the picture width less the page, which is 0.
  EXPECT_EQ(editor->ScrollBar1->maximum(), 0);
  EXPECT_EQ(editor->ScrollBar1->value(), 0);
  EXPECT_EQ(editor->ScrollBar1->pageStep(), timeline::WavePictureWidth);
  EXPECT_TRUE(editor->ScrollBar1->isEnabled());
  EXPECT_EQ(editor->ZoomButton1->ZoomLevel(), 1);
  for (const char* name : {"ListBox2", "EventTrack1", "PlayButton", "ZoomButton1"})
    EXPECT_TRUE(editor->Control(QString::fromUtf8(name))->isEnabled()) << name;
  EXPECT_FALSE(editor->Loading);
  // A click on the canvas seeks the player through the window, once for one place.
  QTest::mouseClick(editor->WaveformCanvas1, Qt::LeftButton, {}, QPoint(430, 60));
  // The canvas is 861 pixels wide and shows 5 s, so x 430 is about 2.497 s.
  EXPECT_NEAR(editor->SongPart().Player()->Position(), 5.0 * 430 / 861, 0.001);
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(MIDIEventEditSongTest, WithoutItsSongTheCanvasSaysSoAndNothingIsAlerted) {
  // The file is really made and then removed before the cases run, so the path is a proper one
  // that leads nowhere.
  const QString gone = Song("Gone.wav", 1);
  const struct {
    const char* name;
    bool selectRow;
    QString path;
  } cases[] = {
      {"a moved or deleted song", true, gone},
      {"a row without a song", true, QString()},
      {"no row selected", false, QString()},
  };
  ASSERT_TRUE(QFile::remove(gone));
  for (const auto& c : cases) {
    // Emptied in each round, as otherwise the row of an earlier case would still be there for the
    // one that wants none selected.
    window->Playlist->DeleteAllRows();
    if (c.selectRow) SelectSong(c.path);
    QPointer<MIDIEventEdit> editor = Show();
    QApplication::processEvents();
    EXPECT_TRUE(editor->WaveformCanvas1->SongMissing()) << c.name;
    EXPECT_FALSE(editor->WaveformCanvas1->WavePictureReady()) << c.name;
    EXPECT_FALSE(editor->SongPart().Player()->HasMovie()) << c.name;
    EXPECT_FALSE(editor->Loading) << c.name;
    // The controls keep their design state.
    EXPECT_TRUE(editor->TimeCodeList->isEnabled()) << c.name;
    EXPECT_FALSE(editor->ScrollBar1->isEnabled()) << c.name;
    EXPECT_TRUE(responder->shown.empty()) << c.name;
    delete editor.data();
  }
}

TEST_F(MIDIEventEditSongTest, ASongThatDoesNotOpenCompletesSayingItCannotBeRead) {
  // The file exists but holds no audio. That separates it from the missing song: loading starts,
  // completes without a picture, and the canvas reports the song as unreadable and not as missing.
  SelectSong(mediatest::WriteTestFile("Noise.wav", QByteArray(4096, 'x')));
  MIDIEventEdit* editor = Show();
  ASSERT_TRUE(Loaded(*editor));
  EXPECT_TRUE(editor->WaveformCanvas1->WavePicture().isNull());
  EXPECT_FALSE(editor->WaveformCanvas1->SongMissing());
  EXPECT_TRUE(editor->WaveformCanvas1->SongUnreadable());
  EXPECT_FALSE(editor->SongPart().Player()->HasMovie());
  EXPECT_FALSE(editor->SongPart().Movie());
  EXPECT_TRUE(editor->TimeCodeList->isEnabled());
  EXPECT_FALSE(editor->ZoomButton1->isEnabled());
  EXPECT_FALSE(editor->ScrollBar1->isEnabled());
  EXPECT_FALSE(editor->Loading);
  EXPECT_TRUE(responder->shown.empty());
  // Without a picture a zoom only sets the level; scrolling and the playhead change nothing.
  editor->ZoomButton1->SetZoomLevel(8);
  editor->SongPart().ZoomChanged();
  editor->SongPart().Scrolled(100);
  editor->SongPart().PlayheadTimer()->Fire();
  EXPECT_EQ(editor->WaveformCanvas1->View().zoom, 8);
  EXPECT_EQ(editor->WaveformCanvas1->View().drawStart, 0);
  EXPECT_EQ(editor->WaveformCanvas1->View().drawEnd, 0);
  EXPECT_EQ(editor->WaveformCanvas1->pointerPercentage, 0);
}

TEST_F(MIDIEventEditSongTest, AnEditorClosedWhileItsSongLoadsReceivesNothingMore) {
  SelectSong(Song("Song.wav", 5));
  QPointer<MIDIEventEdit> closed = Show();
  // Kept after closing, to be looked at.
  closed->setAttribute(Qt::WA_DeleteOnClose, false);
  ASSERT_TRUE(closed->close());
  // A second editor on the same song: once it has its picture, the first
  // one's build would have delivered too.
  MIDIEventEdit* second = Show();
  ASSERT_TRUE(Loaded(*second));
  QApplication::processEvents();
  ASSERT_TRUE(closed);
  EXPECT_FALSE(closed->WaveformCanvas1->WavePictureReady());
  EXPECT_FALSE(closed->SongPart().Player()->HasMovie());
  EXPECT_FALSE(closed->SongPart().Movie());
}

// ---- zoom, scrolling and the playhead ----

// A song of 200 s: its picture 32000 wide, the canvas 861.
class MIDIEventEditViewTest : public MIDIEventEditSongTest {
 protected:
  void SetUp() override {
    MIDIEventEditSongTest::SetUp();
    SelectSong(Song("Long.wav", 200));
    editor = Show();
    ASSERT_TRUE(Loaded(*editor));
    ASSERT_EQ(editor->WaveformCanvas1->width(), 861);
    // Held to a tight tolerance because the numbers in these tests are computed from it: 32000
    // picture pixels over 200 s are 160 pixels a second.
    ASSERT_NEAR(editor->SongPart().Movie()->Duration(), 200, 1e-9);
  }
  // The player at a time and one tick of the playhead timer, as while playing.
  void PlayheadAt(double seconds) {
    editor->SongPart().Player()->SetPosition(seconds);
    // Fired by hand, since the timer is off while the player is stopped. The tick is what copies
    // the position to the canvas and turns the page.
    editor->SongPart().PlayheadTimer()->Fire();
  }
  // The level depends on where the button is hit: x 5 gives level 1 and x 15 level 4. The button
  // is 57 wide and 15 high, so y 7 is its middle row.
  void ClickZoom(int x) { QTest::mouseClick(editor->ZoomButton1, Qt::LeftButton, {}, QPoint(x, 7)); }
  // The view as "start..end".
  std::string View() const {
    const timeline::TimelineView& v = editor->WaveformCanvas1->View();
    return std::to_string(v.drawStart) + ".." + std::to_string(v.drawEnd);
  }
};

TEST_F(MIDIEventEditViewTest, AZoomClickCentresTheViewOnThePlayheadWithinTheSong) {
  const struct {
    double playhead;
    // At level 4 the view is 32000 / 4 = 8000 wide. At 100 s the playhead is at picture x 16000,
    // so the view starts 4000 before it, at 12000. At 190 s it would start at 26400, but 24000 is
    // the last start that keeps the view inside the picture.
    const char* view;
  } cases[] = {
      {100, "12000..20000"},
      {190, "24000..32000"},  // pushed back from 26400..34400
      {10, "0..8000"},        // pulled in from -2400
  };
  for (const auto& c : cases) {
    // Back to level 1 before each case, so that the click at 15 is a real change of level and the
    // view has no trace of the case before.
    ClickZoom(5);
    EXPECT_EQ(editor->ZoomButton1->ZoomLevel(), 1);
    EXPECT_EQ(View(), "0..32000");
    EXPECT_EQ(editor->ScrollBar1->maximum(), 0);
    PlayheadAt(c.playhead);
    ClickZoom(15);
    EXPECT_EQ(editor->ZoomButton1->ZoomLevel(), 4);
    EXPECT_EQ(View(), c.view) << c.playhead;
    EXPECT_EQ(editor->ScrollBar1->value(), editor->WaveformCanvas1->View().drawStart) << c.playhead;
    EXPECT_EQ(editor->ScrollBar1->maximum(), 24000);
    EXPECT_EQ(editor->ScrollBar1->pageStep(), 8000);
    EXPECT_EQ(editor->ScrollBar1->singleStep(), 29);
  }
}

TEST_F(MIDIEventEditViewTest, TheSameLevelOrTheRightEdgeRecentresAReleaseOutsideChangesNothing) {
  PlayheadAt(100);
  ClickZoom(15);
  ASSERT_EQ(View(), "12000..20000");
  const struct {
    const char* name;
    std::function<void()> release;
    const char* view;
  } cases[] = {
      {"the current level's part", [&] { ClickZoom(15); }, "12000..20000"},
      {"the right edge", [&] { ClickZoom(57); }, "12000..20000"},
      {"outside the control",
       [&] {
         // Pressed on the button and let go at x 80, beyond its width of 57. The view stays where
         // the scroll bar put it, so the release and not the press carries out the click.
         QTest::mousePress(editor->ZoomButton1, Qt::LeftButton, {}, QPoint(50, 7));
         QTest::mouseRelease(editor->ZoomButton1, Qt::LeftButton, {}, QPoint(80, 7));
       },
       "0..8000"},
  };
  for (const auto& c : cases) {
    // Moves the view away from the playhead first. A recentring then shows as a jump back to
    // 12000, and a click without effect leaves 0.
    editor->ScrollBar1->setValue(0);
    ASSERT_EQ(View(), "0..8000");
    c.release();
    EXPECT_EQ(editor->ZoomButton1->ZoomLevel(), 4) << c.name;
    EXPECT_EQ(View(), c.view) << c.name;
  }
}

TEST_F(MIDIEventEditViewTest, TheScrollBarMovesTheViewWithinTheSong) {
  ClickZoom(15);  // the playhead at the start
  ASSERT_EQ(View(), "0..8000");
  editor->ScrollBar1->setValue(5000);
  EXPECT_EQ(View(), "5000..13000");
  editor->ScrollBar1->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(View(), "13000..21000");
  // Beyond the end on purpose. The bar's maximum is 24000, the picture's 32000 less a page of
  // 8000, so the value is held there and the view ends with the picture.
  editor->ScrollBar1->setValue(40000);
  EXPECT_EQ(View(), "24000..32000");
}

TEST_F(MIDIEventEditViewTest, ThePlayheadTurnsThePageAtTheRightEdgeButNotOnTheLastPage) {
  ClickZoom(15);
  ASSERT_EQ(View(), "0..8000");
  // 49.9 s is picture x 7984, and 7984 / 8000 * 861 is just over 859, still on the canvas. At 50 s
  // the playhead comes to 861, the first x outside, and the view moves on by a full page.
  PlayheadAt(49.9);  // x 859
  EXPECT_EQ(View(), "0..8000");
  EXPECT_DOUBLE_EQ(editor->WaveformCanvas1->pointerPercentage, 49.9 / 200);
  PlayheadAt(50.0);  // x 861
  EXPECT_EQ(View(), "8000..16000");
  EXPECT_EQ(editor->ScrollBar1->value(), 8000);
  // No page turn to the left.
  PlayheadAt(10);
  EXPECT_EQ(View(), "8000..16000");
  editor->ScrollBar1->setValue(24000);
  // On the last page there is no further one to turn to, so the view stays at 24000 even with the
  // playhead almost at its right edge.
  PlayheadAt(199.99);
  EXPECT_EQ(View(), "24000..32000");
  // At zoom 1 the whole song stays in view.
  ClickZoom(5);
  PlayheadAt(200);
  EXPECT_EQ(View(), "0..32000");
}

// ---- the marker track ----

TEST_F(MIDIEventEditViewTest, TheMarkersFollowTheViewAndTheTrackIsAnsweredInTheCanvasesTerms) {
  const int id = editor->EventTrack1->CreateNewEventForChaseRecording(60, 0);
  // Looks the marker up again at each call, so the x is the one placed after the latest change of
  // the view and not a copy from before.
  const auto x = [&] { return editor->EventTrack1->Markers()[static_cast<size_t>(id)].x; };
  EXPECT_EQ(x(), 258);  // picture x 9600 of 32000 across 861
  PlayheadAt(100);
  ClickZoom(15);  // view 12000..20000
  // (9600 - 12000) / 8000 * 861 is about -258: the marker lies left of the view and keeps a
  // negative x. It is not dropped, and scrolling to 8000 brings it back at 172.
  EXPECT_EQ(x(), -258);
  editor->ScrollBar1->setValue(8000);
  EXPECT_EQ(x(), 172);
  // The time at a track x is the canvas's, to the millisecond.
  ClickZoom(5);
  // 430 / 861 * 200 is 99.8838..., which is rounded to 99.884. The track must use the canvas's own
  // conversion, or markers and wave would drift apart.
  EXPECT_DOUBLE_EQ(editor->MarkerLink().TimeAtX(430), 99.884);
  EXPECT_EQ(editor->MarkerLink().XAtTime(99.884), editor->WaveformCanvas1->GetWindowXPositionAtTime(99.884));
}

// Rows and their markers as an opened sequence has them: row i names marker ids[i].
class MIDIEventEditMarkerTest : public MIDIEventEditViewTest {
 protected:
  void SetUp() override {
    MIDIEventEditViewTest::SetUp();
    LoadRows(*editor, {{"00:00:10:000", 10}, {"00:00:20:000", 20}, {"00:00:30:000", 30}});
    // Set after the rows are loaded, so that loading is not counted and a test starts from 0.
    editor->TimeCodeList->Change = [this] { ++changes; };
  }
  std::vector<int> SelectedRows() const {
    std::vector<int> rows;
    for (int r = 0; r < editor->TimeCodeList->ListCount(); ++r)
      if (editor->TimeCodeList->Selected(r)) rows.push_back(r);
    return rows;
  }
  // Sets the flags on the track's markers and then reports the change. The flags alone would not
  // reach the rows; the call at the end is what carries them over.
  void SelectMarkers(std::initializer_list<int> ids) {
    for (auto& pic : editor->EventTrack1->Markers()) pic.Selected = false;
    for (int id : ids) editor->EventTrack1->Markers()[static_cast<size_t>(id)].Selected = true;
    editor->MarkerLink().MarkerSelectionChanged();
  }
  int changes = 0;
};

TEST_F(MIDIEventEditMarkerTest, TheMarkersSelectionSelectsTheirRowsAtOnce) {
  SelectMarkers({0, 2});
  EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2}));
  // Two rows are selected with one call of the list's handler, not one per row, so whoever listens
  // sees the finished selection.
  EXPECT_EQ(changes, 1);
  // Several rows: the player stays.
  EXPECT_EQ(editor->SongPart().Player()->Position(), 0);
  SelectMarkers({1});
  EXPECT_EQ(SelectedRows(), (std::vector<int>{1}));
  EXPECT_EQ(changes, 2);
  EXPECT_DOUBLE_EQ(editor->SongPart().Player()->Position(), 20);
  // A single selected row moves the stopped player to its time, and the playhead is drawn from
  // that: 20 s of 200 s is 0.1.
  EXPECT_DOUBLE_EQ(editor->WaveformCanvas1->pointerPercentage, 0.1);
  SelectMarkers({});
  EXPECT_TRUE(SelectedRows().empty());
}

TEST_F(MIDIEventEditMarkerTest, OnlyARealDragReTimesTheRowsAndMarksTheSequenceChanged) {
  SelectMarkers({0});  // the press on marker 0
  const int x0 = editor->EventTrack1->Markers()[0].x;
  // A drag without a step is a plain click. When it ends, the row, the marker's time and the saved
  // state all have to stay as they were, or each click on a marker would mark the sequence as
  // changed.
  timeline::MarkerDrag click(0, x0, 15);
  editor->MarkerLink().MarkerDraggingStopped({0}, click);
  EXPECT_EQ(editor->TimeCodeList->Cell(0, 1), QStringLiteral("00:00:10:000"));
  EXPECT_DOUBLE_EQ(editor->EventTrack1->Markers()[0].EventTime, 10);
  EXPECT_FALSE(editor->Document().WindowNeedsSaving);

  // Marker 0 dragged 257 pixels on, past the others.
  timeline::MarkerDrag drag(0, 43, 15);
  ASSERT_TRUE(drag.Step(300, 15));
  editor->MarkerLink().DraggingMarker(0);
  EXPECT_TRUE(editor->WaveformCanvas1->AlignmentGuideShown());
  EXPECT_TRUE(editor->EventTrack1->DragTakingPlace);
  editor->MarkerLink().MarkerDraggingStopped({0}, drag);
  EXPECT_FALSE(editor->WaveformCanvas1->AlignmentGuideShown());
  EXPECT_FALSE(editor->EventTrack1->DragTakingPlace);
  // The time under the marker's new x, to the millisecond.
  const double moved = editor->MarkerLink().TimeAtX(x0 + 257);
  ASSERT_GT(moved, 30);
  // In time order, the moved row last and selected; the stopped player at its time.
  EXPECT_EQ(editor->TimeCodeList->Cell(2, 1), GlobalMethods::TimeCode(moved));
  EXPECT_EQ(editor->TimeCodeList->Cell(2, 32), platform::Str(moved));
  // The marker keeps its id 0 although its row has moved from first to last. A row and its marker
  // are tied by column 34 and not by their places.
  EXPECT_EQ(editor->TimeCodeList->Cell(2, 34), QStringLiteral("0"));
  EXPECT_EQ(editor->TimeCodeList->Cell(0, 1), QStringLiteral("00:00:20:000"));
  EXPECT_EQ(SelectedRows(), (std::vector<int>{2}));
  EXPECT_DOUBLE_EQ(editor->EventTrack1->Markers()[0].EventTime, moved);
  EXPECT_TRUE(editor->EventTrack1->Markers()[0].Selected);
  EXPECT_NEAR(editor->SongPart().Player()->Position(), moved, 1e-4);  // the player's frame
  EXPECT_TRUE(editor->Document().WindowNeedsSaving);
}

// Each row's marker id, seconds and the track's marker of that id at the same time.
struct ShownRow {
  int id;
  double seconds;
  // The defaulted comparison holds the seconds to exact equality, so expected times have to be the
  // values the editor stores after rounding to the millisecond.
  bool operator==(const ShownRow&) const = default;
};
void PrintTo(const ShownRow& row, std::ostream* os) { *os << "{" << row.id << ", " << row.seconds << "}"; }

// Reads the list and checks it against the track in passing: each row's id must lead to a marker
// at the same time, and there must be as many markers as rows. Comparing the result therefore
// tests both sides.
std::vector<ShownRow> ShownRows(MIDIEventEdit& editor) {
  std::vector<ShownRow> rows;
  for (int r = 0; r < editor.TimeCodeList->ListCount(); ++r) {
    const int id = editor.TimeCodeList->Cell(r, 34).toInt();
    const double seconds = editor.TimeCodeList->Cell(r, 32).toDouble();
    rows.push_back({id, seconds});
    EXPECT_LT(id, editor.EventTrack1->MarkerCount()) << r;
    // An EXPECT does not stop the function, so the index is tested again before it is used on the
    // track's markers.
    if (id < editor.EventTrack1->MarkerCount()) {
      EXPECT_DOUBLE_EQ(editor.EventTrack1->Markers()[static_cast<size_t>(id)].EventTime, seconds) << r;
    }
  }
  EXPECT_EQ(editor.EventTrack1->MarkerCount(), editor.TimeCodeList->ListCount());
  return rows;
}

TEST_F(MIDIEventEditMarkerTest, RemovingRowsRenumbersTheOthersMarkersInRowsAndTrack) {
  // File order is not time order: marker i is the file's row i.
  LoadRows(*editor, {{"00:00:08:000", 8}, {"00:00:01:000", 1}, {"00:00:07:000", 7}, {"00:00:02:000", 2},
                     {"00:00:06:000", 6}, {"00:00:03:000", 3}, {"00:00:05:000", 5}, {"00:00:04:000", 4}});
  EXPECT_EQ(ShownRows(*editor), (std::vector<ShownRow>{{1, 1}, {3, 2}, {5, 3}, {7, 4}, {6, 5}, {4, 6}, {2, 7}, {0, 8}}));
  SelectMarkers({2, 5, 7});
  // Marker 2 is at 7 s, marker 5 at 3 s and marker 7 at 4 s. In time order these are rows 6, 2 and
  // 3, so the rows to remove are not next to each other and differ from the ids.
  EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 3, 6}));
  changes = 0;
  QTest::keyClick(editor, Qt::Key_Delete);
  // Ids 0, 1, 3, 4, 6 are 0 to 4 now, in rows and on the track alike.
  EXPECT_EQ(ShownRows(*editor), (std::vector<ShownRow>{{1, 1}, {2, 2}, {4, 5}, {3, 6}, {0, 8}}));
  EXPECT_TRUE(SelectedRows().empty());
  EXPECT_EQ(changes, 1);
  for (const timeline::DragPic& pic : editor->EventTrack1->Markers()) EXPECT_FALSE(pic.Selected);
  EXPECT_TRUE(editor->Document().WindowNeedsSaving);
}

TEST_F(MIDIEventEditMarkerTest, TheListsChangeHandlerSeesTheRowsAsTheyAreAfterTheRemoval) {
  SelectMarkers({0});
  std::vector<int> counts;
  editor->TimeCodeList->Change = [&] { counts.push_back(editor->TimeCodeList->ListCount()); };
  QTest::keyClick(editor, Qt::Key_Delete);
  // One call, and by then the list already has two rows. A handler called during the removal could
  // read rows whose markers no longer exist.
  EXPECT_EQ(counts, (std::vector<int>{2}));
  EXPECT_EQ(ShownRows(*editor), (std::vector<ShownRow>{{0, 20}, {1, 30}}));
}

TEST_F(MIDIEventEditMarkerTest, AMarkerMadeOnTheTrackAddsTheLibraryEventReplacingWithinAMillisecond) {
  const struct {
    double time;
    bool replace;
    std::vector<ShownRow> rows;  // afterwards
    int selected;
  } cases[] = {
      {20.0004, true, {{0, 10}, {2, 20}, {1, 30}}, 1},               // the row at 20 goes
      {20.0004, false, {{0, 10}, {1, 20}, {3, 20}, {2, 30}}, 2},     // kept: the new one after it
      {20.002, true, {{0, 10}, {1, 20}, {3, 20.002}, {2, 30}}, 2},   // two milliseconds away is not near
      {19.9996, true, {{0, 10}, {2, 20}, {1, 30}}, 1},
  };
  // The library event, as its file holds it.
  const FolderItem events(QDir(testsupport::TestHome()).filePath("Documents/MIDI Events"));
  ASSERT_TRUE(events.CreateAsFolder());
  PrefsStore::SetPrefFolderItem(QStringLiteral("MIDIEventsFolder"), events);
  // The library list holds names only, while the content of an event is in its file. Both are
  // needed before a marker can be given an event.
  ASSERT_TRUE(MIDIEventFile::Write(MIDIEventLibrary::EventFile(QStringLiteral("Cue A")), MIDIEvent{}));
  editor->LibraryList->AddRow(QStringLiteral("Cue A"));
  editor->LibraryList->SetListIndex(0);
  for (const auto& c : cases) {
    // Reloaded in each round, because every case adds a row or replaces one and the ids expected
    // start from three fresh markers.
    LoadRows(*editor, {{"00:00:10:000", 10}, {"00:00:20:000", 20}, {"00:00:30:000", 30}});
    editor->EventTrack1->CreateNewEventAtTime(c.time, 0, c.replace);
    EXPECT_EQ(ShownRows(*editor), c.rows) << c.time << c.replace;
    EXPECT_EQ(SelectedRows(), (std::vector<int>{c.selected})) << c.time;
    EXPECT_EQ(editor->TimeCodeList->Cell(c.selected, 0), QStringLiteral("Cue A")) << c.time;
    EXPECT_TRUE(editor->EventTrack1->Markers()[static_cast<size_t>(editor->TimeCodeList->Cell(c.selected, 34).toInt())]
                    .Selected);
  }
  // Without a library event nothing is placed: the track's marker goes again.
  editor->LibraryList->SetListIndex(-1);
  LoadRows(*editor, {{"00:00:10:000", 10}});
  editor->EventTrack1->CreateNewEventAtTime(12, 0, false);
  EXPECT_EQ(ShownRows(*editor), (std::vector<ShownRow>{{0, 10}}));
}

TEST_F(MIDIEventEditMarkerTest, TheListsSelectionSelectsTheMarkersAndTheRows) {
  // The selection starts in the list this time and has to reach the shared rows and the markers on
  // the track, the opposite way from SelectMarkers.
  editor->TimeCodeList->SetListIndex(1);
  EXPECT_EQ(editor->Rows()->SelectedMarkers(), (std::vector<int>{1}));
  const auto selectedMarkers = [&] {
    std::vector<int> ids;
    for (int id = 0; id < editor->EventTrack1->MarkerCount(); ++id)
      if (editor->EventTrack1->Markers()[static_cast<size_t>(id)].Selected) ids.push_back(id);
    return ids;
  };
  EXPECT_EQ(selectedMarkers(), (std::vector<int>{1}));
  editor->TimeCodeList->ReplaceSelection({0, 2});
  EXPECT_EQ(selectedMarkers(), (std::vector<int>{0, 2}));
  EXPECT_EQ(editor->Rows()->SelectedRows(), (std::vector<int>{0, 2}));
  editor->TimeCodeList->SetListIndex(-1);
  EXPECT_TRUE(selectedMarkers().empty());
}

TEST_F(MIDIEventEditMarkerTest, CopiedMarkersKeepTheirSpacingWhenPastedAndACutRemovesWhatItCopied) {
  LoadRows(*editor, {{"00:00:12:500", 12.5}, {"00:00:10:000", 10}, {"00:00:11:000", 11}, {"00:00:30:000", 30}});
  // Nothing copied yet: a paste does nothing.
  editor->PasteMarkersFromClipboard(20);
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 4);
  EXPECT_FALSE(editor->Document().WindowNeedsSaving);

  SelectMarkers({0, 1, 2});
  editor->MarkerLink().ContextualCopy();  // the marker menu's Copy
  ASSERT_NE(editor->MarkerLink().Clipboard(), nullptr);
  // The times are kept relative to the earliest copied marker: 12.5, 10 and 11 s become 2.5, 0 and
  // 1. A paste adds the new start to each, so the spacing stays and the order need not be by time.
  EXPECT_EQ(editor->MarkerLink().Clipboard()->MarkerTime, (std::vector<double>{2.5, 0, 1}));  // marker-id order
  EXPECT_TRUE(editor->EventTrack1->ClipboardHasContents);
  EXPECT_FALSE(editor->Document().WindowNeedsSaving);

  // The cut removes the three copied events and nothing else.
  editor->ClipboardCutMarkers();
  EXPECT_EQ(ShownRows(*editor), (std::vector<ShownRow>{{0, 30}}));
  // Cutting leaves the clipboard filled, so what was cut can still be pasted. The one marker left
  // has been renumbered from 3 to 0.
  EXPECT_EQ(editor->MarkerLink().Clipboard()->Count(), 3);
  EXPECT_TRUE(editor->Document().WindowNeedsSaving);

  changes = 0;
  editor->PasteMarkersFromClipboard(20);
  // The new markers follow the remaining one in clipboard order: id 1 is 20 + 2.5, id 2 is 20 + 0
  // and id 3 is 20 + 1. The rows are then sorted by time, so the ids read 2, 3, 1, 0.
  EXPECT_EQ(ShownRows(*editor), (std::vector<ShownRow>{{2, 20}, {3, 21}, {1, 22.5}, {0, 30}}));
  EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(editor->TimeCodeList->ListIndex(), 0);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(editor->TimeCodeList->Cell(0, 1), QStringLiteral("00:00:20:000"));
  for (int id : {1, 2, 3}) EXPECT_TRUE(editor->EventTrack1->Markers()[static_cast<size_t>(id)].Selected) << id;

  // Edit > Paste at the player's position to the millisecond; Clear removes the selection.
  editor->SongPart().Player()->SetPosition(50.1234);
  ASSERT_TRUE(editor->HandleMenuCommand(QStringLiteral("EditPaste"), 0));
  // The position 50.1234 is rounded to 50.123 before the spacing is added, which makes the last of
  // the three 52.623. They come after the row at 30 s and so take rows 4 to 6.
  EXPECT_EQ(editor->TimeCodeList->Cell(4, 32), QStringLiteral("50.123"));
  EXPECT_EQ(editor->TimeCodeList->Cell(6, 32), QStringLiteral("52.623"));
  ASSERT_TRUE(editor->HandleMenuCommand(QStringLiteral("EditClear"), 0));
  // The pasted rows are selected after the paste, so Clear takes out just those three and the four
  // from before remain.
  EXPECT_EQ(editor->TimeCodeList->ListCount(), 4);
  // Edit > Copy and Cut work on the selected markers as the marker menu does.
  SelectMarkers({0});
  ASSERT_TRUE(editor->HandleMenuCommand(QStringLiteral("EditCopy"), 0));
  EXPECT_EQ(editor->MarkerLink().Clipboard()->Count(), 1);
  ASSERT_TRUE(editor->HandleMenuCommand(QStringLiteral("EditCut"), 0));
  // Marker 0, the one at 30 s, is cut, so the other ids each drop by one: 22.5 s goes from 1 to 0,
  // 20 s from 2 to 1 and 21 s from 3 to 2.
  EXPECT_EQ(ShownRows(*editor), (std::vector<ShownRow>{{1, 20}, {2, 21}, {0, 22.5}}));
  // The empty-spot menu's Paste lands at the time under the pointer.
  const int x = editor->MarkerLink().XAtTime(40);
  editor->MarkerLink().ContextualPaste(x);
  // The expected time is asked from the x and is not simply 40. A pixel covers about 0.23 s at
  // this zoom: 40 s falls on x 172, which reads back as about 39.954 s.
  EXPECT_EQ(ShownRows(*editor), (std::vector<ShownRow>{{1, 20}, {2, 21}, {0, 22.5}, {3, editor->MarkerLink().TimeAtX(x)}}));
  EXPECT_EQ(SelectedRows(), (std::vector<int>{3}));
}

TEST_F(MIDIEventEditMarkerTest, TheArrowKeysNudgeThePlayheadByAStepThatShrinksWithTheZoom) {
  editor->SongPart().Player()->SetPosition(10);
  QTest::keyClick(editor, Qt::Key_Right);
  // One step is 0.16 s at zoom level 1. One press right gives 10.16, and the two presses left that
  // follow give 9.84.
  EXPECT_NEAR(editor->SongPart().Player()->Position(), 10.16, 1e-9);
  EXPECT_NEAR(editor->WaveformCanvas1->pointerPercentage, 10.16 / 200, 1e-9);
  QTest::keyClick(editor, Qt::Key_Left);
  QTest::keyClick(editor, Qt::Key_Left);
  EXPECT_NEAR(editor->SongPart().Player()->Position(), 9.84, 1e-9);
  // Rows and markers stay where they were.
  EXPECT_EQ(ShownRows(*editor), (std::vector<ShownRow>{{0, 10}, {1, 20}, {2, 30}}));
  EXPECT_FALSE(editor->Document().WindowNeedsSaving);
}

TEST_F(MIDIEventEditMarkerTest, AMarkersNewColourGoesIntoItsRow) {
  // The first number is the marker's id and the second its colour. The rows were loaded in time
  // order, so marker 1 is row 1 here, and the empty colour cell of row 0 shows that no other row
  // was written.
  editor->MarkerColorChanged(1, 5);
  EXPECT_EQ(editor->TimeCodeList->Cell(1, 33), QStringLiteral("5"));
  EXPECT_EQ(editor->TimeCodeList->Cell(0, 33), QString());
  EXPECT_TRUE(editor->Document().WindowNeedsSaving);
  ASSERT_NE(App(), nullptr);
  // The change reaches the application's menu flags at once, so Save and Save As are available
  // without the window being activated again.
  EXPECT_TRUE(App()->FileSaveMenuState);
  EXPECT_TRUE(App()->FileSavePlaylistAsMenuState);
}
