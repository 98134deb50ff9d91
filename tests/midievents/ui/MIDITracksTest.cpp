// The MIDI track tool's window: choosing and loading a file, the working
// copy rebuilt at each checkbox change, Save As, Cancel, the failure alerts,
// and the timeline editors' command that opens it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <QtWidgets/qtestsupport_widgets.h>

#include "app/GlobalState.h"
#include "app/ui/AlertWindows.h"
#include "midievents/MIDITrackTool.h"
#include "midievents/ui/MIDITracks.h"
#include "platform/Clock.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "platform/UserFolders.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/midievents/TrackChunks.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "tests/support/windows/TopLevelWindows.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "midievents/ui/MIDIEventEdit.h"

using platform::FolderItem;
using namespace trackchunks;

namespace {

// The title and explanation expected in one GeneralAlertBox. Alerts() returns whole text lists and
// the tests compare them entire, so an extra or missing line fails as surely as a wrong word does.
const QStringList kReadError{"Error reading MIDI file.", "The file is damaged, missing, or of an invalid format."};
const QStringList kSaveError{"Error saving MIDI file.", "Check the disk."};
// A write that failed: the message with the system's reason under it.
QStringList SaveError(const QString& reason) { return {kSaveError[0], kSaveError[1] + "\n" + reason}; }

// A type-1 file of four named tracks (drums, bass, keys, strings).
QByteArray FourTracks() {
  // The header arguments are format, track count and ticks per beat. The count has to match the
  // number of chunks appended, because the tool lists by the count and reports a file holding
  // fewer chunks than it says.
  return Header(1, 4, 480) + Track("Drums", 9) + Track("Bass", 1) + Track("Keys", 2) + Track("Strings", 3);
}

// Each test drives a real tool window, while time and dialogs are scripted: the hand clock moves
// when a test advances it, and file dialogs and alerts take their answers from the responder,
// which also records them for checking.
class MIDITracksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before a window exists, so that the tool's opening timer runs on this clock and
    // fires at an exact millisecond.
    clock = &platform::Clock::InstallHandClock();
    responder = testsupport::ScriptedResponder::Install();
    music = FolderItem(QDir(testsupport::TestHome()).filePath("Music"));
    ASSERT_TRUE(music.CreateAsFolder());
    // The dialogs are expected to start in this folder, and Song() writes into it as well.
    GlobalMethods::TheAudioFolder = music;
  }
  void TearDown() override {
    // Windows go here, before the fixture's members are destroyed, because a player may still hold
    // a pointer to `output`. This also clears up after a test that an ASSERT ended early with its
    // window open.
    testsupport::DeleteTopLevelWindows<MIDITracks>();
    QFile::setPermissions(music.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  QString Song(const QString& name, const QByteArray& bytes) { return testsupport::WriteFile("Music/" + name, bytes); }

  // Opens the tool and lets its timer run, with `chosen` picked in the open
  // dialog (nothing: the dialog is cancelled).
  QPointer<MIDITracks> OpenWith(const std::optional<QString>& chosen) {
    // The answer is queued before the clock moves, since the dialog is asked for during the
    // advance below and takes its answer at that moment.
    responder->files.push_back(chosen);
    QPointer<MIDITracks> tool = MIDITracks::Open();
    // EXPECT and not ASSERT: a fatal assertion returns without a value and so can't be used in a
    // function that returns one.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(tool.data()));
    // The timer is due 200 ms after opening, so this single advance runs the dialog and the load
    // before OpenWith returns. The caller gets a tool that has loaded its file or is already
    // closing.
    clock->AdvanceMilliseconds(200);
    return tool;
  }

  // Whether the window has gone once the deferred deletion has run.
  static bool Closed(const QPointer<MIDITracks>& tool) {
    // A window closed with deferred deletion is destroyed once its event is delivered, so the
    // event is sent here by hand. The QPointer then turns null. Tests also use
    // ASSERT_FALSE(Closed(tool)) after opening, as proof that the load succeeded and that the
    // pointer may be followed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !tool;
  }

  // The user clicks the checkbox of `row`.
  static void Toggle(MIDITracks& tool, int row) {
    QTableView* view = tool.TrackListing->View();
    // Pending layout events are run first, so that the cell's rectangle is the one on screen.
    QApplication::processEvents();
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    // A row that doesn't exist gives an empty rectangle. The assertion leaves just this helper, so
    // the calling test goes on, though marked as failed.
    ASSERT_FALSE(cell.isEmpty());
    // The click lands 8 pixels in from the left edge, on the checkbox and not on the name beside
    // it. Going through the mouse raises the same change as a user would, which rebuilds the
    // working copy.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 8, cell.center().y()));
  }

  static QStringList Rows(const MIDITracks& tool) {
    QStringList rows;
    for (int r = 0; r < tool.TrackListing->ListCount(); ++r) rows << tool.TrackListing->Cell(r, 0);
    return rows;
  }

  // The path comes from MIDITrackTool and not from a window, so tools opened one after another
  // share one working copy. A copy left by one is still there for the next.
  static FolderItem Working() { return MIDITrackTool::WorkingCopyFile(); }

  // The texts of the alerts shown so far.
  std::vector<QStringList> Alerts() const {
    // Only GeneralAlertBox entries are taken; the replace question and other windows stay in
    // responder->shown. The list grows over a test, so loops clear `shown` before each case.
    std::vector<QStringList> alerts;
    for (const auto& shown : responder->shown)
      if (shown.window == "GeneralAlertBox") alerts.push_back(shown.texts);
    return alerts;
  }

  platform::HandClock* clock = nullptr;
  std::shared_ptr<testsupport::ScriptedResponder> responder;
  FolderItem music;
  // A player's sound goes here when a test plays; it outlives the windows.
  std::unique_ptr<platform::media::NullOutput> output;
};

}  // namespace

// ---- the window and loading ----

TEST_F(MIDITracksTest, TheWindowIsASmallModalFrameAndAsksForAFile200msAfterOpening) {
  // Opened without OpenWith, which would run straight past the 200 ms this test wants to stop just
  // short of.
  QPointer<MIDITracks> tool = MIDITracks::Open();
  EXPECT_TRUE(tool->isVisible());
  EXPECT_TRUE(tool->isModal());
  EXPECT_EQ(tool->size(), QSize(255, 325));
  // Equal minimum and maximum sizes mean that the user can't resize the window.
  EXPECT_EQ(tool->minimumSize(), tool->maximumSize());
  EXPECT_FALSE(tool->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(tool->windowFlags() & Qt::WindowTitleHint);
  EXPECT_EQ(tool->StaticText1->text(), "MIDI Tracks");
  EXPECT_EQ(tool->CancelButton->text(), "Cancel");
  EXPECT_EQ(tool->SaveButton->text(), "Save As...");
  EXPECT_TRUE(tool->SaveButton->isDefault());
  EXPECT_EQ(tool->TrackListing->ColumnType(0), platform::ListBox::TypeCheckbox);
  EXPECT_FALSE(tool->TrackListing->HasHeading());

  // One millisecond short of the delay no dialog may have been asked for. The file is queued after
  // that check, and the last millisecond brings exactly one request.
  clock->AdvanceMilliseconds(199);
  EXPECT_TRUE(responder->fileRequests.empty());
  responder->files.push_back(Song("Song.mid", FourTracks()));
  clock->AdvanceMilliseconds(1);
  ASSERT_EQ(responder->fileRequests.size(), 1u);
  EXPECT_EQ(responder->fileRequests[0].kind, platform::Dialogs::FileRequest::Open);
  EXPECT_EQ(responder->fileRequests[0].startFolder, music.Path());
  EXPECT_EQ(responder->fileRequests[0].filter, "audio/mid");
  EXPECT_TRUE(tool->MIDILoaded);
  // Once only.
  tool->OpenMIDITimer_Action();
  // The timer's action was called again by hand after the load; a second request here would mean
  // that it can ask twice.
  EXPECT_EQ(responder->fileRequests.size(), 1u);
}

TEST_F(MIDITracksTest, ACancelledOpenDialogClosesTheWindowSilently) {
  QPointer<MIDITracks> tool = OpenWith(std::nullopt);
  EXPECT_TRUE(Closed(tool));
  // Cancelling is no error, so neither an alert nor a question may appear.
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(MIDITracksTest, LoadingListsTheCountedTracksAllCheckedWithoutAWorkingCopy) {
  // The header's count decides how many rows there are, not the chunks found: count 2 before three
  // tracks lists A and B. The count is a signed 16-bit number, so 0x8001 is -32767 and gives no
  // rows, as 0 does, without an alert. A track without a name still takes a row, with empty text,
  // so that rows and chunks stay in step.
  const struct {
    const char* what;
    QByteArray file;
    QStringList rows;
  } cases[] = {
      {"four named tracks", FourTracks(), {"Drums", "Bass", "Keys", "Strings"}},
      {"a track without a name", Header(1, 2) + Track("Lead") + Track(std::nullopt), {"Lead", ""}},
      {"a 200-byte name", Header(0, 1) + Track(QByteArray(200, 'n')), {QString(200, 'n')}},
      {"count 0", Header(1, 0) + Track("A"), {}},
      {"a count read as negative", Header(1, 0x8001) + Track("A"), {}},
      {"a count below the chunks", Header(1, 2) + Track("A") + Track("B") + Track("C"), {"A", "B"}},
      {"a header length of 8", Header(1, 2, 480, 8) + Track("A") + Track("B"), {"A", "B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QPointer<MIDITracks> tool = OpenWith(Song("Song.mid", c.file));
    ASSERT_FALSE(Closed(tool));
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(Rows(*tool), c.rows);
    EXPECT_EQ(tool->TrackName, c.rows);
    // Rows start checked because a checked row means that its chunk is kept; a file just loaded is
    // kept whole.
    for (int r = 0; r < tool->TrackListing->ListCount(); ++r) EXPECT_TRUE(tool->TrackListing->CellCheck(r, 0));
    EXPECT_EQ(tool->OriginalFile.Path(), QDir(music.Path()).filePath("Song.mid"));
    // Filling the list raised no change: there is no working copy.
    EXPECT_TRUE(tool->TemporaryFile.IsNull());
    // A copy made while the list fills would have Save As move that copy instead of copying the
    // chosen file, and Cancel delete a file that the user's changes didn't make.
    EXPECT_FALSE(Working().Exists());
    tool->CancelButton->click();
    EXPECT_TRUE(Closed(tool));
  }
}

TEST_F(MIDITracksTest, TheHeadersCountIsReadSigned) {
  QPointer<MIDITracks> tool = OpenWith(Song("Song.mid", Header(1, 0xFFFE) + Track("A")));
  ASSERT_FALSE(Closed(tool));
  // 0xFFFE is 65534 unsigned and -2 as a signed 16-bit number. The field keeps the value as read,
  // not raised to 0, so code that loops over it must cope with a negative count.
  EXPECT_EQ(tool->NumberOfTracks, -2);
}

TEST_F(MIDITracksTest, AFileThatCannotBeReadIsReportedAndTheWindowCloses) {
  // 513 named tracks, numbered 0 to 512, behind a header that counts one. The count passes its own
  // check, so what fails here is the limit of 512 on the names collected, which covers uncounted
  // tracks too.
  QByteArray manyNamed = Header(1, 1);
  for (int t = 0; t < 513; ++t) manyNamed += Track(QByteArray::number(t));
  // Each case breaks another check on the way through the file, yet all end in the same alert. The
  // length 0xFFFFFFFC reads as -4, which would step backwards; the length 40 stands before 4 bytes
  // of data; and 12 bytes cut the 14-byte header before its last field.
  const struct {
    const char* what;
    std::optional<QByteArray> file;  // none: the chosen file is not there
  } cases[] = {
      {"a count above 512", Header(1, 513) + Track("A")},
      {"a chunk length read as negative", Header(0, 1) + Chunk("MTrk", QByteArray::fromHex("00FF2F00"), 0xFFFFFFFC)},
      {"a chunk running past the end", Header(0, 1) + Chunk("MTrk", QByteArray::fromHex("00FF2F00"), 40)},
      {"shorter than the header", Header(0, 1).left(12)},
      {"not a MIDI file", QByteArray("Just some text, not a song at all.")},
      {"fewer chunks than counted", Header(1, 2) + Track("A")},
      {"a name in a 513th track", manyNamed},
      {"a missing file", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    responder->shown.clear();
    // For the missing file a path is made but nothing is written there, so the dialog hands over a
    // name that can't be opened.
    const QString path = c.file ? Song("Damaged.mid", *c.file) : QDir(music.Path()).filePath("Gone.mid");
    QPointer<MIDITracks> tool = OpenWith(path);
    EXPECT_TRUE(Closed(tool));
    EXPECT_EQ(Alerts(), std::vector<QStringList>{kReadError});
    QFile::remove(path);
  }
}

TEST_F(MIDITracksTest, NoMemoryForTheFileIsReportedAndTheToolClosesWhileTheProgramGoesOn) {
  bool quit = false;
  // The program's quit is replaced by a flag, so a wrong turn into the quitting alert shows up as
  // a failed check and doesn't end the test run.
  QuittingAlertBox::QuitProgram = [&] { quit = true; };
  const QByteArray bytes = FourTracks();
  const QString path = Song("Song.mid", bytes);

  // Loading: the file's block cannot be had.
  MIDITrackTool::SetBlockRefusalForTesting([&](qint64) { return true; });
  QPointer<MIDITracks> tool = OpenWith(path);
  EXPECT_TRUE(Closed(tool));
  // The size is asserted before the element is used, since indexing an empty vector is undefined
  // behaviour.
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].first(), "Not Enough Memory to Load MIDI File");

  // A rebuild: the file's block is there, the copy's is not.
  responder->shown.clear();
  // With the refusal lifted the file loads as usual, so that the next refusal strikes the rebuild
  // and not the load.
  MIDITrackTool::SetBlockRefusalForTesting(nullptr);
  tool = OpenWith(path);
  ASSERT_FALSE(Closed(tool));
  int blocks = 0;
  // The count starts after loading. In a rebuild the first request is for the file's block and the
  // second for the copy's, so refusing number two lets the file be read and stops the copy. That
  // `blocks` ends at 2 shows that nothing was asked for after the refusal.
  MIDITrackTool::SetBlockRefusalForTesting([&](qint64) { return ++blocks == 2; });
  Toggle(*tool, 0);
  EXPECT_EQ(blocks, 2);
  EXPECT_TRUE(Closed(tool));
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].first(), "Not Enough Memory to Load MIDI File");
  // The copy's block is needed before anything is written, so a refusal leaves no partial file
  // behind.
  EXPECT_FALSE(Working().Exists());

  EXPECT_FALSE(quit);
  for (const auto& shown : responder->shown) EXPECT_NE(shown.window, "QuittingAlertBox");
}

// ---- the working copy ----

TEST_F(MIDITracksTest, UncheckingEveryTrackLeavesTheHeaderWithCount0) {
  const struct {
    const char* what;
    QByteArray file;
    int format, division;
  } cases[] = {
      {"type 0, one track", Header(0, 1, 96) + Track("Piano"), 0, 96},
      {"type 1, four tracks", Header(1, 4, 960) + Track("A") + Track("B") + Track("C") + Track("D"), 1, 960},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QPointer<MIDITracks> tool = OpenWith(Song("Song.mid", c.file));
    ASSERT_FALSE(Closed(tool));
    // Each click rebuilds the copy with one track fewer; the last one leaves the header alone.
    for (int r = 0; r < tool->TrackListing->ListCount(); ++r) Toggle(*tool, r);
    ASSERT_EQ(tool->TemporaryFile, Working());
    const QByteArray copy = testsupport::ReadFile(Working().Path());
    // The 14 bytes are the header: a 4-byte tag, a 4-byte length, then format, track count and
    // division of 2 bytes each, high byte first. Only the count at bytes 10 and 11 may differ from
    // the file.
    ASSERT_EQ(copy.size(), 14);
    EXPECT_EQ(copy.left(10), c.file.left(10));
    EXPECT_EQ(copy.mid(10, 2), QByteArray(2, '\0'));
    // The casts matter where char is signed: 960 is 0x03C0, and the byte 0xC0 would otherwise
    // widen to a negative number and spoil the sum 768 + 192.
    EXPECT_EQ((quint8(copy[12]) << 8) | quint8(copy[13]), c.division);
    EXPECT_EQ(quint8(copy[9]), c.format);
    tool->CancelButton->click();
  }
}

TEST_F(MIDITracksTest, EachChangeRebuildsTheCopyFromTheFileAndTheCheckboxes) {
  // Counted: three chunks, one of them not a track; a fourth chunk is not
  // counted. The row texts follow the tracks by order, so the third row
  // (the other chunk) shows the uncounted track's name.
  const QByteArray counted = Header(1, 3, 480) + Track("A") + Chunk("XFIH", "info") + Track("B");
  const QString path = Song("Song.mid", counted + Track("Uncounted"));
  QPointer<MIDITracks> tool = OpenWith(path);
  ASSERT_FALSE(Closed(tool));
  // Names are gathered from track chunks alone, while a checkbox acts on the chunk at its own
  // position. Row 1 reads "B" but stands for the XFIH chunk, and row 2 reads "Uncounted" but
  // stands for track B.
  EXPECT_EQ(Rows(*tool), (QStringList{"A", "B", "Uncounted"}));

  Toggle(*tool, 1);  // the other chunk goes
  // The new count is the number of chunks kept, 2 of 3. The uncounted fourth chunk is dropped as
  // well, although no checkbox stands for it.
  QByteArray expected = Header(1, 2, 480) + Track("A") + Track("B");
  EXPECT_EQ(testsupport::ReadFile(Working().Path()), expected);
  Toggle(*tool, 0);
  expected = Header(1, 1, 480) + Track("B");
  EXPECT_EQ(testsupport::ReadFile(Working().Path()), expected);

  // Checked again: the file up to its last counted chunk.
  Toggle(*tool, 0);
  Toggle(*tool, 1);
  // Going back to all checked doesn't restore the file byte for byte: the copy ends after the
  // third chunk, without the uncounted track.
  EXPECT_EQ(testsupport::ReadFile(Working().Path()), counted);

  // Read from the disk each time: a file that changed is read as it now is.
  testsupport::WriteFile("Music/Song.mid", Header(1, 3, 480) + Track("X") + Track("Y") + Track("Z"));
  // All three rows are checked at this point, so unchecking row 2 must leave X and Y. A or B in
  // the copy would mean that bytes from the first read had been kept.
  Toggle(*tool, 2);
  EXPECT_EQ(testsupport::ReadFile(Working().Path()), Header(1, 2, 480) + Track("X") + Track("Y"));
}

TEST_F(MIDITracksTest, ALongerHeaderIsKeptInTheCopy) {
  // The last argument is the header length: 8 instead of the usual 6, so the first chunk starts at
  // byte 16 and not 14. The rebuild has to go by the stored length and carry the two extra bytes
  // along.
  const QByteArray header = Header(1, 2, 480, 8);
  QPointer<MIDITracks> tool = OpenWith(Song("Song.mid", header + Track("A") + Track("B")));
  ASSERT_FALSE(Closed(tool));
  Toggle(*tool, 0);
  QByteArray expected = header + Track("B");
  // Byte 11 is the low byte of the track count, which drops from 2 to 1; nothing else in the
  // header changes.
  expected[11] = char(1);
  EXPECT_EQ(testsupport::ReadFile(Working().Path()), expected);
}

TEST_F(MIDITracksTest, ThePlayerHoldsTheChosenFileThenTheWorkingCopy) {
  if (platform::media::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont to play MIDI songs with";
  QPointer<MIDITracks> tool = OpenWith(Song("Song.mid", FourTracks()));
  ASSERT_FALSE(Closed(tool));
  // Asserted, because GetMovie() is followed on the next line.
  ASSERT_TRUE(tool->MIDIPlayer->HasMovie());
  EXPECT_EQ(tool->MIDIPlayer->GetMovie()->Path(), tool->OriginalFile.Path());
  EXPECT_TRUE(tool->MIDIPlayer->isVisible());
  EXPECT_EQ(tool->MIDIPlayer->Controller, 2);
  EXPECT_FALSE(tool->MIDIPlayer->AutoPlay);
  EXPECT_FALSE(tool->MIDIPlayer->Looping);
  EXPECT_TRUE(tool->PlayButton->isEnabled());

  Toggle(*tool, 3);
  ASSERT_TRUE(tool->MIDIPlayer->HasMovie());
  // After a change the player has to move to the rebuilt copy, or the user would go on hearing the
  // tracks just unchecked.
  EXPECT_EQ(tool->MIDIPlayer->GetMovie()->Path(), Working().Path());
  // A copy without tracks has nothing to play.
  for (int r = 0; r < 3; ++r) Toggle(*tool, r);
  EXPECT_FALSE(tool->MIDIPlayer->HasMovie());
  EXPECT_FALSE(tool->PlayButton->isEnabled());
}

TEST_F(MIDITracksTest, ThePlayButtonPlaysAndStopsTheFileHeard) {
  if (platform::media::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont to play MIDI songs with";
  QPointer<MIDITracks> tool = OpenWith(Song("Song.mid", FourTracks()));
  ASSERT_FALSE(Closed(tool));
  // With its clock worked by hand the output takes sound only when Advance() is called, so the
  // playing position depends on the test and not on the machine's speed. It is kept in the fixture
  // because the window may outlive this function if an assertion returns early.
  output = std::make_unique<platform::media::NullOutput>(platform::media::NullOutput::Clock::Hand);
  tool->MIDIPlayer->SetOutput(output.get());
  EXPECT_EQ(tool->PlayButton->toolTip(), "Play");

  tool->PlayButton->click();
  EXPECT_TRUE(tool->MIDIPlayer->isPlaying());
  EXPECT_EQ(tool->PlayButton->toolTip(), "Stop");
  output->Advance(0.25);
  // The position is waited for, not read once, as it need not have caught up when Advance()
  // returns. The bound lies a little under the 0.25 seconds advanced.
  EXPECT_TRUE(mediatest::Eventually([&] { return tool->MIDIPlayer->Position() > 0.2; }));
  tool->PlayButton->click();
  EXPECT_FALSE(tool->MIDIPlayer->isPlaying());
  EXPECT_EQ(tool->PlayButton->toolTip(), "Play");

  // Played to its end, it starts again from the beginning.
  tool->MIDIPlayer->SetPosition(tool->MIDIPlayer->Duration());
  tool->PlayButton->click();
  EXPECT_TRUE(tool->MIDIPlayer->isPlaying());
  // The output hasn't been advanced since the click, so a position near 0 comes from the restart
  // itself.
  EXPECT_LT(tool->MIDIPlayer->Position(), 0.1);
  tool->CancelButton->click();
  EXPECT_TRUE(Closed(tool));
}

// The bar's other controls: the step buttons move the position a second
// either way within the file, the volume slider sets the player's level.
TEST_F(MIDITracksTest, TheStepButtonsMoveASecondAndTheSliderSetsTheVolume) {
  if (platform::media::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont to play MIDI songs with";
  // One note of four seconds (3840 ticks at 480 a beat and 120 beats a minute).
  const QByteArray note = QByteArray::fromHex("00903C64") + testsupport::Vlq(3840) +
                          QByteArray::fromHex("803C00") + QByteArray::fromHex("00FF2F00");
  QPointer<MIDITracks> tool = OpenWith(Song("Long.mid", Header(0, 1) + Chunk("MTrk", note)));
  ASSERT_FALSE(Closed(tool));
  const double end = tool->MIDIPlayer->Duration();
  // Asserted, since the steps below need more than a second of room: in a shorter song the first
  // step would stop at the end and not at 1.0.
  ASSERT_GT(end, 3.5);
  EXPECT_TRUE(tool->StepForwardButton->isEnabled());
  tool->StepForwardButton->click();
  EXPECT_DOUBLE_EQ(tool->MIDIPlayer->Position(), 1.0);
  tool->StepBackButton->click();
  tool->StepBackButton->click();
  // From 1.0 the first step back reaches 0 and the second would reach -1; the position is held at
  // the start.
  EXPECT_DOUBLE_EQ(tool->MIDIPlayer->Position(), 0.0);
  tool->MIDIPlayer->SetPosition(end - 0.25);
  tool->StepForwardButton->click();
  // A quarter of a second before the end, a full step would overshoot by 0.75 seconds, so it stops
  // at the duration exactly.
  EXPECT_DOUBLE_EQ(tool->MIDIPlayer->Position(), end);

  EXPECT_EQ(tool->VolumeSlider->value(), 256);
  tool->VolumeSlider->setValue(64);
  EXPECT_EQ(tool->MIDIPlayer->Volume(), 64);
  tool->VolumeSlider->setValue(0);
  EXPECT_EQ(tool->MIDIPlayer->Volume(), 0);

  // Without a file to play there is nothing to step through.
  Toggle(*tool, 0);
  EXPECT_FALSE(tool->StepBackButton->isEnabled());
  EXPECT_FALSE(tool->StepForwardButton->isEnabled());
}

TEST_F(MIDITracksTest, AFileGoneBeforeAChangeIsReportedAndTheWindowCloses) {
  const QString path = Song("Song.mid", FourTracks());
  QPointer<MIDITracks> tool = OpenWith(path);
  ASSERT_FALSE(Closed(tool));
  ASSERT_TRUE(QFile::remove(path));
  // The rebuild reads the file anew, so a file gone since loading fails here. It gives the same
  // alert as a failed load, and the window closes instead of keeping a list with no file behind
  // it.
  Toggle(*tool, 0);
  EXPECT_TRUE(Closed(tool));
  EXPECT_EQ(Alerts(), std::vector<QStringList>{kReadError});
}

// ---- Save As ----

TEST_F(MIDITracksTest, SaveAsMovesTheWorkingCopyToTheChosenNameEndingInMid) {
  // The ending is compared without regard to case, and a name that has it keeps its spelling.
  // "y.midi" doesn't end in ".mid", so it gets the ending added and not swapped.
  const struct {
    const char* chosen;
    const char* saved;
  } cases[] = {
      {"x", "x.mid"},
      {"X.MID", "X.MID"},
      {"Reduced.Mid", "Reduced.Mid"},
      {"y.midi", "y.midi.mid"},
  };
  const FolderItem out(QDir(testsupport::TestHome()).filePath("Out"));
  ASSERT_TRUE(out.CreateAsFolder());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    // Cleared so that in each round request 0 is the open dialog and request 1 the save dialog.
    responder->fileRequests.clear();
    QPointer<MIDITracks> tool = OpenWith(Song("Song.mid", FourTracks()));
    ASSERT_FALSE(Closed(tool));
    Toggle(*tool, 1);
    // Read before saving, because the save moves the working copy away and there would be nothing
    // left to compare with.
    const QByteArray working = testsupport::ReadFile(Working().Path());
    ASSERT_FALSE(working.isEmpty());

    responder->files.push_back(out.Child(QString::fromUtf8(c.chosen)).Path());
    tool->SaveButton->click();
    ASSERT_EQ(responder->fileRequests.size(), 2u);
    const auto& request = responder->fileRequests[1];
    EXPECT_EQ(request.kind, platform::Dialogs::FileRequest::Save);
    EXPECT_EQ(request.startFolder, music.Path());
    EXPECT_TRUE(request.suggestedName.isEmpty());
    EXPECT_TRUE(request.filter.isEmpty());
    EXPECT_TRUE(Closed(tool));
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(testsupport::ReadFile(out.Child(QString::fromUtf8(c.saved)).Path()), working);
    EXPECT_FALSE(Working().Exists());
    // Just one file in the folder: nothing was also left under the typed name, such as "x" beside
    // "x.mid". Deleting it afterwards keeps this count true for the next round.
    EXPECT_EQ(out.Count(), 1);
    ASSERT_TRUE(out.Child(QString::fromUtf8(c.saved)).Delete());
  }
}

TEST_F(MIDITracksTest, SaveAsWithNoChangeSavesACopyOfTheChosenFile) {
  // With a few bytes after the last chunk, which the copy keeps too.
  const QByteArray bytes = FourTracks() + QByteArray("tail");
  QPointer<MIDITracks> tool = OpenWith(Song("Song.mid", bytes));
  ASSERT_FALSE(Closed(tool));
  responder->files.push_back(QDir(music.Path()).filePath("Copy"));
  tool->SaveButton->click();
  EXPECT_TRUE(Closed(tool));
  EXPECT_TRUE(Alerts().empty());
  // With no checkbox changed there is no working copy, and the chosen file itself is copied. That
  // is why the tail survives here, while a rebuilt copy would end at its last counted chunk.
  EXPECT_EQ(testsupport::ReadFile(QDir(music.Path()).filePath("Copy.mid")), bytes);
  // The user's own file has to be copied and not moved; the move is for the working copy alone.
  EXPECT_EQ(testsupport::ReadFile(QDir(music.Path()).filePath("Song.mid")), bytes);
  EXPECT_FALSE(Working().Exists());
}

TEST_F(MIDITracksTest, ARefusedSaveIsReportedAndTheWindowCloses) {
  const QString song = Song("Song.mid", FourTracks());
  ASSERT_TRUE(FolderItem(QDir(music.Path()).filePath("Folder.mid")).CreateAsFolder());
  ASSERT_TRUE(FolderItem(QDir(music.Path()).filePath("Longer.mid")).CreateAsFolder());
  // `changed` picks the route: after a change the working copy is moved, without one the chosen
  // file is copied. Both routes have to report the system's reason in the same words. "Longer"
  // becomes "Longer.mid", the name of a folder, and is turned down before the system is asked, so
  // its alert has no reason line.
  const struct {
    const char* what;
    QString chosen;
    bool changed;  // a checkbox was changed first (the working copy is moved)
    QStringList alert;
  } cases[] = {
      {"the chosen name is a folder's", QDir(music.Path()).filePath("Folder.mid"), true, SaveError("Is a directory")},
      {"the chosen name is a folder's, no change", QDir(music.Path()).filePath("Folder.mid"), false,
       SaveError("Is a directory")},
      // Refused before anything is tried: no reason to give.
      {"the name with .mid is a folder's", QDir(music.Path()).filePath("Longer"), true, kSaveError},
      {"a file where the folder should be", song + "/Saved.mid", true, SaveError("Not a directory")},
      {"a file where the folder should be, no change", song + "/Saved.mid", false, SaveError("Not a directory")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    responder->shown.clear();
    QPointer<MIDITracks> tool = OpenWith(song);
    ASSERT_FALSE(Closed(tool));
    if (c.changed) Toggle(*tool, 0);
    responder->files.push_back(c.chosen);
    tool->SaveButton->click();
    EXPECT_TRUE(Closed(tool));
    EXPECT_EQ(Alerts(), std::vector<QStringList>{c.alert});
    // The chosen file is never written.
    EXPECT_EQ(testsupport::ReadFile(song), FourTracks());
  }
}

TEST_F(MIDITracksTest, ASaveIntoAReadOnlyFolderIsReported) {
  const QString song = Song("Song.mid", FourTracks());
  const FolderItem locked(QDir(testsupport::TestHome()).filePath("Locked"));
  ASSERT_TRUE(locked.CreateAsFolder());
  // Held in a named variable so that the folder goes on refusing writes through both rounds; a
  // temporary would end with its own statement.
  const testsupport::RefusedFolder readOnly(locked.Path());
  for (bool changed : {true, false}) {
    SCOPED_TRACE(changed);
    responder->shown.clear();
    QPointer<MIDITracks> tool = OpenWith(song);
    ASSERT_FALSE(Closed(tool));
    if (changed) Toggle(*tool, 0);
    responder->files.push_back(locked.Child("Saved.mid").Path());
    tool->SaveButton->click();
    EXPECT_TRUE(Closed(tool));
    EXPECT_EQ(Alerts(), std::vector<QStringList>{SaveError("Permission denied")});
    // A refused save must not leave an empty or partial file under the chosen name.
    EXPECT_FALSE(locked.Child("Saved.mid").Exists());
  }
}

TEST_F(MIDITracksTest, ACopyCutShortByTheDiskIsReported) {
  const QString song = Song("Song.mid", FourTracks());
  const FolderItem out(QDir(testsupport::TestHome()).filePath("Out"));
  ASSERT_TRUE(out.CreateAsFolder());
  QPointer<MIDITracks> tool = OpenWith(song);
  ASSERT_FALSE(Closed(tool));
  responder->files.push_back(out.Child("Saved.mid").Path());
  {
    // The limit lies below the song's size, as the 14-byte header and the first chunk's own 8-byte
    // header already make 22 bytes. The copy therefore starts and fails midway. The inner scope
    // confines the limit to the save, after the song was written and loaded.
    testsupport::FileSizeLimit limit(16);
    tool->SaveButton->click();
  }
  EXPECT_TRUE(Closed(tool));
  EXPECT_EQ(Alerts(), std::vector<QStringList>{SaveError("File too large")});
  // The part written before the limit struck has to be removed, or it would pass for a saved song.
  EXPECT_FALSE(out.Child("Saved.mid").Exists());
}

TEST_F(MIDITracksTest, ACancelledSaveDialogClosesTheWindowAndLeavesTheWorkingCopy) {
  QPointer<MIDITracks> tool = OpenWith(Song("Song.mid", FourTracks()));
  ASSERT_FALSE(Closed(tool));
  Toggle(*tool, 2);
  responder->files.push_back(std::nullopt);
  tool->SaveButton->click();
  EXPECT_TRUE(Closed(tool));
  EXPECT_TRUE(responder->shown.empty());
  // Cancelling the save dialog differs from the Cancel button here: both close the window, but
  // only the button deletes the working copy.
  EXPECT_TRUE(Working().Exists());
}

// The dialog asked about the name typed; ".mid" makes it another file, and
// that one is asked about before it is replaced.
TEST_F(MIDITracksTest, AFileOfTheLongerNameIsReplacedOnlyWhenTheUserSaysSo) {
  const QString taken = Song("Taken.mid", "keep me");
  // "Cancel" has to come first: it expects the old bytes in Taken.mid, which the "Replace" round
  // overwrites.
  for (const char* answer : {"Cancel", "Replace"}) {
    SCOPED_TRACE(answer);
    responder->shown.clear();
    QPointer<MIDITracks> tool = OpenWith(Song("Song.mid", FourTracks()));
    ASSERT_FALSE(Closed(tool));
    Toggle(*tool, 1);
    const QByteArray working = testsupport::ReadFile(Working().Path());
    responder->files.push_back(QDir(music.Path()).filePath("Taken"));
    // Assigned and not appended, so that each round starts with exactly one answer.
    responder->answers = {QString::fromUtf8(answer)};
    tool->SaveButton->click();
    EXPECT_TRUE(Closed(tool));
    // The question is the one window shown, so declining it brings no save error either.
    ASSERT_EQ(responder->shown.size(), 1u);
    EXPECT_EQ(responder->shown[0].window, "ReplaceFileQuestion");
    const bool replaced = QLatin1String(answer) == QLatin1String("Replace");
    EXPECT_EQ(testsupport::ReadFile(taken), replaced ? working : QByteArray("keep me"));
    // Not replaced: the working copy stays where it is.
    EXPECT_EQ(Working().Exists(), !replaced);
    // The bytes go to the name with the ending; a file under the bare typed name would be a stray.
    EXPECT_FALSE(QFile::exists(QDir(music.Path()).filePath("Taken")));
  }
}

TEST_F(MIDITracksTest, ReturnPressesSaveAsAndEscapeDoesNothing) {
  QPointer<MIDITracks> tool = OpenWith(Song("Song.mid", FourTracks()));
  ASSERT_FALSE(Closed(tool));
  QTest::keyClick(tool.data(), Qt::Key_Escape);
  // A Qt dialog normally closes on Escape, so the window has to hold the key back. The count of
  // one request shows that it didn't open the save dialog either.
  ASSERT_FALSE(Closed(tool));
  EXPECT_EQ(responder->fileRequests.size(), 1u);
  QTest::keyClick(tool.data(), Qt::Key_Return);  // the save dialog, cancelled
  EXPECT_EQ(responder->fileRequests.size(), 2u);
  EXPECT_TRUE(Closed(tool));
}

// ---- Cancel ----

TEST_F(MIDITracksTest, CancelDeletesTheWorkingCopyOfItsOwnChangesOnly) {
  // A working copy left by an earlier save dialog that was cancelled.
  QPointer<MIDITracks> tool = OpenWith(Song("Song.mid", FourTracks()));
  ASSERT_FALSE(Closed(tool));
  Toggle(*tool, 0);
  responder->files.push_back(std::nullopt);
  // Queued as cancelled, the save dialog closes this window but leaves the working copy on disk,
  // which sets up the two rounds below.
  tool->SaveButton->click();
  ASSERT_TRUE(Working().Exists());

  // No change: nothing is deleted.
  tool = OpenWith(QDir(music.Path()).filePath("Song.mid"));
  ASSERT_FALSE(Closed(tool));
  tool->CancelButton->click();
  EXPECT_TRUE(Closed(tool));
  // The file found on disk isn't reason enough to delete it. This window made no change and so has
  // no working copy of its own, though the shared path is occupied.
  EXPECT_TRUE(Working().Exists());

  // After changes the working copy goes.
  tool = OpenWith(QDir(music.Path()).filePath("Song.mid"));
  ASSERT_FALSE(Closed(tool));
  Toggle(*tool, 0);
  Toggle(*tool, 1);
  tool->CancelButton->click();
  EXPECT_TRUE(Closed(tool));
  // The first change wrote over the leftover copy, which makes the file this window's own, to be
  // removed on Cancel.
  EXPECT_FALSE(Working().Exists());
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_EQ(testsupport::ReadFile(QDir(music.Path()).filePath("Song.mid")), FourTracks());
}

// ---- the editors' command ----

class MIDITracksCommandTest : public OpenedMainWindow {
 protected:
  void SetUp() override {
    OpenedMainWindow::SetUp();
    // Nothing advances this clock, so the 200 ms timers of the tools opened here don't fire and no
    // file dialog comes up; the test looks only at which windows appear.
    platform::Clock::InstallHandClock();
  }
  void TearDown() override {
    // Tools and editors go first, while the main window that the editor forwards commands to still
    // exists.
    testsupport::DeleteTopLevelWindows<MIDITracks, MIDIEventEdit>();
    OpenedMainWindow::TearDown();
  }
  // Hidden windows are left out, since a tool that was closed stays among the top-level widgets
  // until its deferred deletion runs.
  static std::vector<MIDITracks*> ToolsShown() {
    std::vector<MIDITracks*> tools;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* tool = dynamic_cast<MIDITracks*>(w); tool && tool->isVisible()) tools.push_back(tool);
    return tools;
  }
};

TEST_F(MIDITracksCommandTest, RemoveInstrumentsInTheMIDIEventsEditorOpensANewTrackTool) {
  // Opened as the main window opens it, with its commands forwarded.
  MIDIEventEdit* editor = testsupport::ShownBy<MIDIEventEdit>([&] { window->BuildMIDI(); });
  QApplication::processEvents();
  ASSERT_TRUE(editor);
  EXPECT_TRUE(ToolsShown().empty());
  // A true result means that the command was handled. The editor must answer it itself, since the
  // main window has a tool of its own for muting instruments.
  EXPECT_TRUE(editor->HandleMenuCommand(QStringLiteral("MIDIRemoveInstruments"), -1));
  ASSERT_EQ(ToolsShown().size(), 1u);
  // The main window's instrument-muting tool does not come up.
  for (const auto& shown : responder->shown) EXPECT_NE(shown.window, "RemoveInstrument");
  EXPECT_TRUE(editor->HandleMenuCommand(QStringLiteral("MIDIRemoveInstruments"), -1));
  // A second command opens a second tool instead of raising the first. The first one's modality
  // doesn't get in the way, as the command is called directly and not through user input.
  EXPECT_EQ(ToolsShown().size(), 2u);
}
