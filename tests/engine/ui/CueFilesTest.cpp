// Attaching and detaching a song's light show, MIDI event sequence and hotkey
// sequence, choosing its ending cues and the editors' entry points, through
// the main window's commands.
#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWindow>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "app/ui/WindowUtilities.h"
#include "engine/ShowCueList.h"
#include "tests/support/CueRowLists.h"
#include "platform/Clock.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "platform/media/AudioOutput.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/CueFileSamples.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "tests/support/windows/TopLevelWindows.h"
#include "hotkeys/ui/HotkeyEventEdit.h"
#include "midievents/ui/MIDIEventEdit.h"
#include "ui/mainwindow/RunWindow.h"

using platform::FolderItem;

namespace {

// Second text of the report shown both for a file of the wrong format and for one that cannot be
// read. The first text names the file.
const QString kDamaged = QStringLiteral("The file is either damaged, missing, or of the wrong format.");

// What tells the three sequence kinds apart, as the tests see them.
// Its commands are called through std::invoke: GCC's UBSan build gets
// `(w->*command)()` on a member of the fixture wrong (it checks the member
// pointer as if it were the fixture, then calls through garbage).
struct Kind {
  const char* name;
  bool (RunWindow::*add)();
  bool (RunWindow::*remove)();
  // Path below the test fixtures. CopyOf keeps only its last part, so the kinds' file names must
  // differ to stand side by side in the Cues folder.
  const char* fixture;
  const char* filter;
  // Preference key for the folder in which the kind's file dialog should start.
  const char* folderPref;
  // Playlist column holding the saved reference to the attached file. ListOf also tells the kinds
  // apart by it.
  int column;
  // The two menu flags are opposites: add is true while nothing usable is attached, delete is true
  // once a file has been attached.
  bool Main::*addFlag;
  bool Main::*deleteFlag;
  void (RunWindowShowEngine::*fill)();  // the song load's reading of the kind
};

// Every row of the three cue lists.
struct CueRows {
  std::vector<LightCueRow> lights;
  std::vector<MIDICueRow> midiEvents;
  std::vector<HotkeyCueRow> hotkeys;
  // Compares the three vectors element by element, so the order of the rows counts as well as
  // their content.
  bool operator==(const CueRows&) const = default;
  // Total over all three lists. When it equals the count of one list, the other two must be empty.
  size_t size() const { return lights.size() + midiEvents.size() + hotkeys.size(); }
};
// Takes a copy by value, so a snapshot stays as it was when the window's lists are refilled or
// emptied later.
CueRows RowsOf(const RunWindow& w) {
  return {testsupport::RowsOf(*w.LightShowSequence), testsupport::RowsOf(*w.MIDIEventSequence),
          testsupport::RowsOf(*w.HotkeySequence)};
}

class CueFilesTest : public OpenedMainWindow {
 protected:
  // The base set-up has to run first, because w is only a copy of the base's window pointer.
  void SetUp() override {
    OpenedMainWindow::SetUp();
    w = window;
  }

  // A one-second WAV song without cue files.
  void AddSong(const QString& title) {
    // Starts with one empty text per column so that cells can be set by column index. Columns not
    // set below, the cue files and the FX mark among them, stay empty.
    QStringList cells;
    for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
    cells[PlaylistRow::Song] = title;
    cells[PlaylistRow::Vol] = "100";
    cells[PlaylistRow::Tun] = "+0";
    cells[PlaylistRow::StopOnOff] = "Off";
    cells[PlaylistRow::Count] = "0";
    // The cell holds a saved reference, not a plain path, which is why CellPath resolves it. The
    // title is also the file name, so two songs in one test need different titles. 44100 frames at
    // 44100 Hz make the one second.
    cells[PlaylistRow::SongFilename] = MakeSavedFileReference(FolderItem(mediatest::WriteTestFile(
        QStringLiteral("Songs/") + title + QStringLiteral(".wav"), mediatest::MakeWav(44100, 44100, 2))));
    // Adding the row is not relied on to select it: each test sets the list index itself before it
    // uses a command.
    w->Playlist->AddRow(cells);
  }

  // A copy of a fixture among the user's cue files; its absolute path.
  static QString CopyOf(const QString& fixture) {
    // The folders of the fixture are dropped: "midievents/sequences/Show.mds" becomes
    // "Cues/Show.mds". Working on a copy keeps the fixture itself out of the commands' reach.
    return testsupport::WriteFile(QStringLiteral("Cues/") + QFileInfo(fixture).fileName(),
                                  testsupport::ReadFile(testsupport::TestFixture(fixture)));
  }
  // Only builds the path. Tests that need the folder to exist create it or write a file into it
  // first.
  static QString CuesFolder() { return QDir(testsupport::TestHome()).filePath("Cues"); }

  // Reads the selected row, not the playing one. Once a show starts and the selection moves on,
  // this is the next song's row.
  QString Cell(int column) const { return w->Playlist->Cell(w->Playlist->ListIndex(), column); }
  QString CellPath(int column) const { return ResolveSavedFileReference(Cell(column)).Path(); }

  // Shows an open playlist file (library row 4) without opening one.
  void ShowPlaylistFile() {
    platform::ListBox& library = *w->PlayListLibraryList;
    // The handler is removed before the selection changes below; otherwise selecting row 4 would
    // run it.
    library.Change = nullptr;
    for (const char* name : {"All Songs in Library", "Songs", "Artists", "Genres", "Friday"})
      library.AddRow(QStringList{name, ""});
    library.SetListIndex(4);
  }

  RunWindow* w = nullptr;
};

// Drives the tests that loop over the kinds. A new kind also needs its own branch in ListOf, which
// otherwise hands out the light show list.
const Kind kKinds[] = {
    {"light show", &RunWindow::LightsAddLightshow_Action, &RunWindow::LightsDeleteLightshow_Action,
     "lighting/lightshows/version6.lsh", "Lightshow", "LightShowFolder", PlaylistRow::LightshowFilename,
     &Main::AddLightshowMenuState, &Main::DeleteLightshowMenuState, &RunWindowShowEngine::FillLightshowSequence},
    {"MIDI event sequence", &RunWindow::MIDIAddMIDIEvents_Action, &RunWindow::MIDIDeleteMIDIEvents_Action,
     "midievents/sequences/Show.mds", "MIDISequence", "MIDISequencesFolder", PlaylistRow::MIDIEventsFilename,
     &Main::AddMIDIEventsMenuState, &Main::DeleteMIDIEventsMenuState, &RunWindowShowEngine::FillMIDIEventSequence},
    {"hotkey sequence", &RunWindow::HotkeysAddHotKeyEvents_Action, &RunWindow::HotkeysDeleteHotkeyEvents_Action,
     "hotkeys/sequences/Show.hks", "HotkeySequence", "HotkeySequencesFolder", PlaylistRow::HotkeyEventsFilename,
     &Main::AddHotkeysMenuState, &Main::DeleteHotkeysMenuState, &RunWindowShowEngine::FillHotkeySequence},
};

// Each kind's list.
ShowCueList& ListOf(RunWindow& w, const Kind& k) {
  // Chosen by column; a column that is neither MIDI nor hotkey falls through to the light show
  // list.
  if (k.column == PlaylistRow::MIDIEventsFilename) return *w.MIDIEventSequence;
  if (k.column == PlaylistRow::HotkeyEventsFilename) return *w.HotkeySequence;
  return *w.LightShowSequence;
}

}  // namespace

// Each kind is attached, compared with a fresh reading by the song load, and detached again before
// the next one, so the lists and the FX cell start empty every time round.
TEST_F(CueFilesTest, AttachFillsTheCueListAtOnceAndDetachEmptiesIt) {
  AddSong("Song");
  w->Playlist->SetListIndex(0);
  // Creating the folder may fail because it is already there, so either result will do. It must
  // exist for the dialog to start in it, as the last test shows with a removed folder.
  ASSERT_TRUE(FolderItem(CuesFolder()).CreateAsFolder() || FolderItem(CuesFolder()).Exists());
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    PrefsStore::SetPrefFolderItem(k.folderPref, FolderItem(CuesFolder()));
    // Both flags are set to the state of a row with nothing attached, so the checks below can see
    // the command swap them.
    app.*k.addFlag = true;
    app.*k.deleteFlag = false;
    const QString copy = CopyOf(k.fixture);
    // The answer is queued before the command asks for it. The old requests are cleared so that
    // index 0 is this kind's own dialog.
    responder->files.push_back(copy);
    responder->fileRequests.clear();

    EXPECT_TRUE(std::invoke(k.add, w));
    ASSERT_EQ(responder->fileRequests.size(), 1u);
    EXPECT_EQ(responder->fileRequests[0].kind, platform::Dialogs::FileRequest::Open);
    EXPECT_EQ(responder->fileRequests[0].filter, k.filter);
    EXPECT_EQ(responder->fileRequests[0].startFolder, CuesFolder());
    EXPECT_EQ(CellPath(k.column), copy);
    // The FX mark is a single blank, which differs from the empty text of an unmarked row, so the
    // comparison must be exact.
    EXPECT_EQ(Cell(PlaylistRow::FX), " ");
    // The list holds what loading the song would put there.
    ShowCueList& list = ListOf(*w, k);
    const CueRows attached = RowsOf(*w);
    EXPECT_GT(list.ListCount(), 1);
    // The total over the three lists equals this list's count, so the attach put no rows into the
    // other two.
    EXPECT_EQ(attached.size(), size_t(list.ListCount()));
    // Runs the song load's own reading over the attached rows. Equality shows that both read the
    // file alike and that a refill replaces rows: appending would double the count.
    std::invoke(k.fill, w);
    EXPECT_EQ(RowsOf(*w), attached);
    // Still the loaded song: Play does not load it again.
    EXPECT_EQ(w->Loaded.key, w->SongKeyOf(0));
    EXPECT_FALSE(app.*k.addFlag);
    EXPECT_TRUE(app.*k.deleteFlag);
    // A library view keeps the row in the song database, not in a playlist.
    EXPECT_FALSE(w->WindowNeedsSaving);
    EXPECT_TRUE(responder->shown.empty());

    // Detaching must undo each effect of the attach: the cell, the mark, the rows and both menu
    // flags.
    EXPECT_TRUE(std::invoke(k.remove, w));
    EXPECT_EQ(Cell(k.column), "");
    EXPECT_EQ(Cell(PlaylistRow::FX), "");
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_TRUE(app.*k.addFlag);
    EXPECT_FALSE(app.*k.deleteFlag);
    EXPECT_TRUE(QFile::exists(copy));  // the file itself stays
    EXPECT_EQ(w->Loaded.key, w->SongKeyOf(0));
    EXPECT_TRUE(responder->shown.empty());
  }
}

TEST_F(CueFilesTest, DetachingOneKindLeavesTheOthersAttached) {
  AddSong("Song");
  w->Playlist->SetListIndex(0);
  // The answers are taken in order, light show first, so the two commands below must run in that
  // order too.
  responder->files = {CopyOf("lighting/lightshows/version6.lsh"), CopyOf("midievents/sequences/Show.mds")};
  w->LightsAddLightshow_Action();
  w->MIDIAddMIDIEvents_Action();
  const int midiRows = w->MIDIEventSequence->ListCount();
  // Without this, the later comparison of the MIDI row count could pass with zero on both sides.
  ASSERT_GT(midiRows, 0);
  w->LightsDeleteLightshow_Action();
  EXPECT_EQ(Cell(PlaylistRow::FX), "");  // the mark goes, whatever else the row holds
  EXPECT_NE(Cell(PlaylistRow::MIDIEventsFilename), "");
  EXPECT_EQ(w->MIDIEventSequence->ListCount(), midiRows);
  EXPECT_EQ(w->LightShowSequence->ListCount(), 0);
}

TEST_F(CueFilesTest, OlderLightShowsAttachAsTheSongLoadReadsThem) {
  const struct {
    const char* fixture;
    int row;
    int channel2;
    const char* seconds;  // column 34 in every version
  } cases[] = {
      {"lighting/lightshows/version0.lsh", 0, 10, "1.5"},
      {"lighting/lightshows/version4.lsh", 0, 101, "3"},
      {"lighting/lightshows/version6.lsh", 0, 101, "1.5"},
  };
  AddSong("Song");
  w->Playlist->SetListIndex(0);
  // Nothing is detached between the cases, so each attach has to replace the rows of the one
  // before.
  for (const auto& c : cases) {
    responder->files.push_back(CopyOf(c.fixture));
    w->LightsAddLightshow_Action();
    ASSERT_GT(w->LightShowSequence->ListCount(), c.row) << c.fixture;
    // Channels are indexed from 0, so index 1 is channel 2.
    EXPECT_EQ(w->LightShowSequence->CueAt(c.row).channels[1].value, c.channel2) << c.fixture;
    // Times are compared as texts: three seconds reads "3", with no decimals added.
    EXPECT_EQ(w->LightShowSequence->TimeTexts()[size_t(c.row)], c.seconds) << c.fixture;
  }
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(CueFilesTest, AttachingALightShowTakesTheFieldsOfItsVersion) {
  // A line of the current form: channel c holds "c", every fade speed "5".
  QStringList fields{"Wash", "00:00:09.000"};
  for (int c = 1; c <= 32; ++c) fields << QString::number(c);
  // Counting from 0, the name and time take fields 0 and 1, and channel c takes field c + 1, so
  // channel 32 is field 33 and this "9" is field 34. The fade speeds follow in fields 35 to 66.
  fields << "9";
  for (int c = 1; c <= 32; ++c) fields << "5";
  fields << "3" << "0";
  // Fields are separated by tabs and the line ends in a carriage return, as does the version
  // header put before it in the cases.
  const QByteArray line = fields.join('\t').toUtf8() + '\r';
  AddSong("Song");
  w->Playlist->SetListIndex(0);
  const struct {
    const char* file;
    QByteArray bytes;
    bool channel20;  // holds its value 20
    // With a header the seconds come from field 34, the "9". Without one the expected text is
    // "17", which only channel 17 holds, in field 18: the seconds then follow directly after
    // sixteen channels.
    const char* seconds;
    // Every fade field holds 5, yet only the version 6 case expects it; the other two leave the
    // speeds at 0.
    int speed;
  } cases[] = {
      {"Four.lsh", "Version=4\r" + line, true, "9", 0},
      {"Headerless.lsh", line, false, "17", 0},
      {"Six.lsh", "Version=6\r" + line, true, "9", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    responder->files.push_back(testsupport::WriteFile(QStringLiteral("Cues/") + c.file, c.bytes));
    w->LightsAddLightshow_Action();
    // One line makes one cue. A count of exactly 1 in the later cases also shows that the previous
    // file's cue is gone.
    ASSERT_EQ(w->LightShowSequence->ListCount(), 1);
    const LightFades::LightCue& cue = w->LightShowSequence->CueAt(0);
    // Index 19 is channel 20, which lies beyond the sixteen channels of the headerless form. There
    // it has no kind and its value stays 0.
    EXPECT_EQ(cue.channels[19].hasKind, c.channel20);
    EXPECT_EQ(cue.channels[19].value, c.channel20 ? 20 : 0);
    EXPECT_EQ(w->LightShowSequence->TimeTexts()[0], c.seconds);
    // The first and the last channel stand for the whole range of speeds.
    EXPECT_EQ(cue.channels[0].speed, c.speed);
    EXPECT_EQ(cue.channels[31].speed, c.speed);
  }
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(CueFilesTest, AFileNotOfTheKindIsToldWithoutWaitingAndTheRowForgetsIt) {
  AddSong("Song");
  w->Playlist->SetListIndex(0);
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    // Each kind gives its own report, so the list is emptied for the count of one below to hold on
    // every pass.
    responder->shown.clear();
    responder->files.push_back(testsupport::WriteFile("Cues/Noise.bin", cuefilesamples::RandomBytes(4096)));
    std::invoke(k.add, w);
    ASSERT_EQ(responder->shown.size(), 1u);
    EXPECT_FALSE(responder->shown[0].modal);
    EXPECT_EQ(responder->ShownTexts(), QStringList({"Could not open the file Noise.bin.", kDamaged}));
    EXPECT_EQ(ListOf(*w, k).ListCount(), 0);
    // The reference is dropped here because the file could be read but is not of the kind. A file
    // that cannot be read at all keeps its place in the row, as a later test shows.
    EXPECT_EQ(Cell(k.column), "");
  }
}

TEST_F(CueFilesTest, CancellingChangesNothing) {
  AddSong("Song");
  w->Playlist->SetListIndex(0);
  responder->files.push_back(CopyOf("lighting/lightshows/version6.lsh"));
  w->LightsAddLightshow_Action();
  const QString before = Cell(PlaylistRow::LightshowFilename);
  // The timer is switched off so that the check at the end can tell that the commands set it
  // running again.
  w->MainEventLoop->SetMode(platform::Timer::ModeOff);
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    // The light show kind starts with a file attached and the other two with none, so cancelling
    // is tried in both states.
    const QString cell = Cell(k.column);
    const int rows = ListOf(*w, k).ListCount();
    const bool add = app.*k.addFlag, remove = app.*k.deleteFlag;
    // An empty optional stands for a dialog closed without a choice.
    responder->files.push_back(std::nullopt);
    std::invoke(k.add, w);
    EXPECT_EQ(Cell(k.column), cell);
    EXPECT_EQ(ListOf(*w, k).ListCount(), rows);
    EXPECT_EQ(app.*k.addFlag, add);
    EXPECT_EQ(app.*k.deleteFlag, remove);
  }
  EXPECT_EQ(Cell(PlaylistRow::LightshowFilename), before);
  EXPECT_FALSE(w->WindowNeedsSaving);
  // The light-show and MIDI commands leave the main loop running even then.
  EXPECT_EQ(w->MainEventLoop->Mode(), platform::Timer::ModeMultiple);
  // The light show is attached, but no show is running, so the period is 200 and not the 5 that a
  // playing light show needs.
  EXPECT_EQ(w->MainEventLoop->Period(), 200);
}

TEST_F(CueFilesTest, WithAPlaylistFileOpenTheChangeMarksItModified) {
  AddSong("Song");
  w->Playlist->SetListIndex(0);
  ShowPlaylistFile();
  // Cleared first so that a true value afterwards can only come from the attach.
  app.FileSaveMenuState = false;
  responder->files.push_back(CopyOf("hotkeys/sequences/Show.hks"));
  w->HotkeysAddHotKeyEvents_Action();
  EXPECT_TRUE(w->WindowNeedsSaving);
  EXPECT_TRUE(app.FileSaveMenuState);

  // The attach has set both flags. They are cleared again, or the checks after the detach would
  // pass whatever it did.
  w->WindowNeedsSaving = false;
  app.FileSaveMenuState = false;
  w->HotkeysDeleteHotkeyEvents_Action();
  EXPECT_TRUE(w->WindowNeedsSaving);
  EXPECT_TRUE(app.FileSaveMenuState);
}

TEST_F(CueFilesTest, AFileThatCannotBeReadIsReportedOnceAndTheSongStillPlays) {
  // Installed before the song is loaded or played. Time then moves only when a test advances it,
  // so the song cannot run out before the checks.
  platform::Clock::InstallHandClock(0);
  AddSong("Song");
  w->Playlist->SetListIndex(0);
  app.AddLightshowMenuState = true;
  app.DeleteLightshowMenuState = false;
  // A folder with a light show's name: there, but nothing to read.
  const QString broken = QDir(CuesFolder()).filePath("Broken.lsh");
  ASSERT_TRUE(QDir().mkpath(broken));
  responder->files.push_back(broken);
  w->LightsAddLightshow_Action();

  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_FALSE(responder->shown[0].modal);  // told without holding anything up
  EXPECT_EQ(responder->ShownTexts(), QStringList({"Could not open the file Broken.lsh.", kDamaged}));
  // The row keeps naming it, with the FX mark; the list stays empty.
  EXPECT_EQ(Cell(PlaylistRow::LightshowFilename), MakeSavedFileReference(FolderItem(broken)));
  EXPECT_EQ(Cell(PlaylistRow::FX), " ");
  EXPECT_EQ(w->LightShowSequence->ListCount(), 0);
  // The menu still offers to add, although the row names a file, because no cue could be read from
  // it.
  EXPECT_TRUE(app.AddLightshowMenuState);
  EXPECT_FALSE(app.DeleteLightshowMenuState);
  EXPECT_FALSE(w->WindowNeedsSaving);

  // Play starts the loaded song as it is: no second report, nothing modal.
  w->PlayButtonPressed();
  EXPECT_TRUE(w->ShowIsRunning);
  EXPECT_EQ(w->IndexOfPlayingSong, 0);
  // The count is still the one report from the attach, so Play added none.
  EXPECT_EQ(responder->shown.size(), 1u);
}

TEST_F(CueFilesTest, AttachingDuringAShowKeepsTheLoopPeriodThePlayingSongNeeds) {
  platform::Clock::InstallHandClock(0);
  AddSong("First");
  AddSong("Second");
  w->Playlist->SetListIndex(0);
  // The light show goes to the first song, which is the selected row until Play moves the
  // selection on.
  responder->files.push_back(CopyOf("lighting/lightshows/version6.lsh"));
  w->LightsAddLightshow_Action();
  w->PlayButtonPressed();
  ASSERT_TRUE(w->ShowIsRunning);
  // The MIDI command below acts on the selected row, so the test means something only if that is
  // no longer the playing one.
  ASSERT_EQ(w->Playlist->ListIndex(), 1);  // the next song waits selected
  ASSERT_EQ(w->GetEventCheckingPeriodBasedonEventLists(), 5);  // the playing song's light show

  // A MIDI sequence for the next song: the playing light show keeps its 5 ms.
  responder->files.push_back(CopyOf("midievents/sequences/Show.mds"));
  w->MIDIAddMIDIEvents_Action();
  EXPECT_TRUE(w->ShowIsRunning);
  // Outside a show these commands leave the period at 200. Setting that here would check the
  // playing song's light cues too rarely.
  EXPECT_EQ(w->MainEventLoop->Period(), 5);
  EXPECT_EQ(w->MainEventLoop->Mode(), platform::Timer::ModeMultiple);
  EXPECT_NE(Cell(PlaylistRow::MIDIEventsFilename), "");
  EXPECT_GT(w->MIDIEventSequence->ListCount(), 0);
  // Reports as such are allowed during a show, but none may be modal and hold it up.
  for (const auto& shown : responder->shown) EXPECT_FALSE(shown.modal) << shown.texts.join(" / ").toStdString();
}

TEST_F(CueFilesTest, BuildHotkeysOpensTheHotkeyEventsEditor) {
  AddSong("Song");
  w->Playlist->SetListIndex(0);
  // Set to true beforehand so that the false value below shows that opening the editor cleared it.
  w->WindowIsActive = true;
  // The QPointer turns null if the editor is destroyed, so it can be tested without touching a
  // dead window.
  QPointer<HotkeyEventEdit> editor =
      testsupport::ShownBy<HotkeyEventEdit>([&] { EXPECT_TRUE(w->HotkeysBuildHotkeyEvents_Action()); });
  ASSERT_TRUE(editor);
  EXPECT_FALSE(w->WindowIsActive);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->windowHandle()->title(), QStringLiteral("Hotkey Events Editor"));
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_TRUE(editor->close());
  EXPECT_TRUE(testsupport::ShownWindows<HotkeyEventEdit>().empty());
}

TEST_F(CueFilesTest, BuildMIDIOpensANewMIDIEventsEditorOnEveryCall) {
  AddSong("Song");
  w->Playlist->SetListIndex(0);
  w->WindowIsActive = true;
  QPointer<MIDIEventEdit> first =
      testsupport::ShownBy<MIDIEventEdit>([&] { EXPECT_TRUE(w->MIDIBuildMIDIEvents_Action()); });
  ASSERT_TRUE(first);
  EXPECT_FALSE(w->WindowIsActive);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->windowHandle()->title(), QStringLiteral("MIDI Events Editor"));
  QPointer<MIDIEventEdit> second =
      testsupport::ShownBy<MIDIEventEdit>([&] { EXPECT_TRUE(w->MIDIBuildMIDIEvents_Action()); });
  ASSERT_TRUE(second);
  // The second call must make a window of its own and not bring the first one forward again.
  EXPECT_NE(first.data(), second.data());
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(second->isVisible());
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_TRUE(first->close());
  // Closing one editor leaves the other shown, so the two do not depend on each other.
  EXPECT_EQ(testsupport::ShownWindows<MIDIEventEdit>(), std::vector<MIDIEventEdit*>{second.data()});
  EXPECT_TRUE(second->close());
  EXPECT_TRUE(testsupport::ShownWindows<MIDIEventEdit>().empty());
  // Closing only posts the deletion of the windows. Sending the deferred deletes by hand carries
  // it out now, and the two QPointers below then turn null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
}

TEST_F(CueFilesTest, EndingCuesStoreTheChosenFileInTheirColumn) {
  AddSong("Song");
  w->Playlist->SetListIndex(0);
  const struct {
    void (RunWindowShowEngine::*command)();
    const char* file;
    const char* filter;
    const char* folderPref;
    int column;
  } cases[] = {
      {&RunWindowShowEngine::AddLightSceneEnding, "Blue.scn", "SceneFile", "LightSceneFolder", PlaylistRow::LightSceneEnding},
      {&RunWindowShowEngine::AddMIDIEventEnding, "Stop.mev", "MIDIEvent", "MIDIEventsFolder", PlaylistRow::MIDIEventEnding},
      {&RunWindowShowEngine::AddHotkeyEventEnding, "Next.htk", "Hotkey", "HotkeyEventsFolder", PlaylistRow::HotkeyEventEnding},
  };
  ASSERT_TRUE(QDir().mkpath(CuesFolder()));
  // Each command runs twice, first with a cancelled dialog and then with a chosen file, so the
  // cancel is seen to leave the cell empty before anything is stored.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    PrefsStore::SetPrefFolderItem(c.folderPref, FolderItem(CuesFolder()));
    // Not opened: any content will do.
    const QString path = testsupport::WriteFile(QStringLiteral("Cues/") + c.file, "anything");
    responder->fileRequests.clear();
    responder->files.push_back(std::nullopt);
    std::invoke(c.command, w);
    EXPECT_EQ(Cell(c.column), "");
    responder->files.push_back(path);
    std::invoke(c.command, w);
    // Both runs asked for a file. Index 1 is the request that was answered with the path.
    ASSERT_EQ(responder->fileRequests.size(), 2u);
    EXPECT_EQ(responder->fileRequests[1].filter, c.filter);
    EXPECT_EQ(responder->fileRequests[1].startFolder, CuesFolder());
    EXPECT_EQ(CellPath(c.column), path);
    EXPECT_FALSE(w->WindowNeedsSaving);  // a library view: the song database keeps it
  }
  EXPECT_TRUE(responder->shown.empty());

  // With a playlist file open, choosing the same file again marks it modified.
  ShowPlaylistFile();
  app.FileSaveMenuState = false;
  const QString path = QDir(CuesFolder()).filePath("Next.htk");
  // This is the file the loop above already stored, so the cell keeps the same path and only the
  // modified marks can show that the command ran.
  responder->files.push_back(path);
  w->AddHotkeyEventEnding();
  EXPECT_EQ(CellPath(PlaylistRow::HotkeyEventEnding), path);
  EXPECT_TRUE(w->WindowNeedsSaving);
  EXPECT_TRUE(app.FileSaveMenuState);

  // A folder preference that names a removed folder: the platform's default place.
  ASSERT_TRUE(QDir(CuesFolder()).removeRecursively());
  responder->fileRequests.clear();
  // Cancelled, because only the request itself is of interest here.
  responder->files.push_back(std::nullopt);
  w->AddHotkeyEventEnding();
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  // An empty start folder means that the request names none, although the preference still holds
  // the removed one.
  EXPECT_EQ(responder->fileRequests[0].startFolder, "");
}
