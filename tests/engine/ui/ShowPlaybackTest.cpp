// A playlist played end to end: the play command, the song player's events,
// the end of each song by its ending mode, the next song and the main loop's
// cue stepping, on the hand clock with the sound going to a hand-driven Null
// output that moves in step with it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/GlobalState.h"
#include "app/ui/AlertWindows.h"
#include "app/ui/ErrorReport.h"
#include "app/ShowSettings.h"
#include "engine/PedalCueTables.h"
#include "footcontroller/PedalMapping.h"
#include "engine/ShowCueList.h"
#include "midi/MIDIPlayer.h"
#include "midi/MIDISongPlayerState.h"
#include "platform/Clock.h"
#include "platform/FolderItem.h"
#include "platform/KeySender.h"
#include "platform/widgets/ListBox.h"
#include "platform/PedalInput.h"
#include "platform/widgets/RichTextField.h"
#include "platform/Timer.h"
#include "platform/ui/Dialogs.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/FFmpegSource.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/RecordingKeySender.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/SmfWriter.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "tests/support/FileOpens.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

class ShowPlaybackTest : public ShowFixture {
 protected:
  // The colour the screen shows in a row's Song cell: the window's last
  // painted picture, not a fresh rendering, so a row that nobody asked to
  // be repainted shows what it showed before.
  QRgb OnScreen(int row) {
    QApplication::processEvents();
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    const QRect cell = window->Playlist->CellBounds(row, PlaylistRow::Song);
    EXPECT_TRUE(cell.isValid()) << row;
    const QPoint probe = window->Playlist->mapTo(window, QPoint(cell.right() - 4, cell.center().y()));
    return shown.pixel(probe);
  }
  static bool MarkedPlaying(QRgb colour) { return qGreen(colour) > qRed(colour) + 20; }
};

// Whether a descriptor of this process holds the file at `path` open: a
// player's decoder holds its song's file from its first read on.
bool HeldOpen(const QString& path) {
  const std::filesystem::path file = QFileInfo(path).canonicalFilePath().toStdString();
  std::error_code error;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", error))
    if (std::filesystem::read_symlink(fd.path(), error) == file) return true;
  return false;
}

}  // namespace

TEST_F(ShowPlaybackTest, APlaylistPlaysOnOrStopsByEachSongsEndingMode) {
  const struct {
    QStringList endings;
    QStringList counts;  // how often each row played
    int selectedAfter;
  } cases[] = {
      {{"On", "On", "On"}, {"1", "0", "0"}, 1},
      {{"Off", "Off", "On"}, {"1", "1", "1"}, 0},
      {{"Off", "On", "Off"}, {"1", "1", "0"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.endings.join(",").toStdString());
    window->Playlist->DeleteAllRows();
    for (int i = 0; i < c.endings.size(); ++i) AddSong(QStringLiteral("Song %1").arg(i), c.endings[i], 0.5);
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    EXPECT_TRUE(window->ShowIsRunning);
    EXPECT_EQ(window->IndexOfPlayingSong, 0);
    EXPECT_EQ(window->PlayButtonState, 1);
    EXPECT_FALSE(window->PlayButtonIconStatus);
    EXPECT_EQ(window->Playlist->ListIndex(), 1);  // the next song is selected at once
    Run(2.5);
    EXPECT_EQ(Counts(), c.counts);
    EXPECT_FALSE(window->ShowIsRunning);
    EXPECT_EQ(window->IndexOfPlayingSong, -2);
    EXPECT_TRUE(window->PlayButtonIconStatus);
    EXPECT_EQ(window->PlayButtonState, 3);
    EXPECT_EQ(window->StopButtonState, 1);
    EXPECT_EQ(window->MainEventLoop->Period(), 200);
    EXPECT_EQ(window->Playlist->ListIndex(), c.selectedAfter);
    EXPECT_FALSE(window->HandlingPlayStopButton);
    EXPECT_FALSE(window->IsStartingPlayback);
  }
}

TEST_F(ShowPlaybackTest, StopInTheMiddleEndsTheShowAndASecondPlayResumesUncounted) {
  AddSong("First", "Off");
  AddSong("Second", "Off");
  GlobalMethods::StopButtonBehavior1 = true;  // stopping keeps the song selected
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  Run(0.4);
  window->StopButtonPressed();
  Run(0.005);  // the looper acts on the stop at its next tick
  EXPECT_FALSE(window->ShowIsRunning);
  EXPECT_EQ(window->IndexOfPlayingSong, -2);
  EXPECT_TRUE(window->PlayButtonIconStatus);
  EXPECT_EQ(window->Playlist->ListIndex(), 0);
  EXPECT_NEAR(window->WaveformPlayer1->Position(), 0.4, 0.01);
  EXPECT_FALSE(window->LoopPlaying);
  EXPECT_FALSE(window->HandlingPlayStopButton);

  window->PlayButtonPressed();  // resumes where it stopped
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(window->Playlist->Cell(0, PlaylistRow::Count), "1");
  Run(0.7);
  EXPECT_EQ(window->IndexOfPlayingSong, 1);  // the first ran out; "Off" went on
  EXPECT_EQ(window->Playlist->Cell(1, PlaylistRow::Count), "1");
}

// The stop command mid-song leaves the song selected; when the musician had
// chosen the playing song itself meanwhile, the selection does not move, and
// the next choice after the stop is the musician's, loaded as any other.
TEST_F(ShowPlaybackTest, AChoiceAfterAStopThatKeptThePlayingSongSelectedLoadsItsSong) {
  const struct {
    const char* name;
    bool choosePlayingSong;  // the musician chose the playing song during the show
  } cases[] = {{"the selection had moved on to the next song", false},
               {"the playing song itself was chosen", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->Playlist->DeleteAllRows();
    AddSong("First", "On");
    AddSong("Second", "On");
    AddSong("Third", "On");
    GlobalMethods::StopButtonBehavior1 = true;  // stopping keeps the song selected
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    Run(0.2);
    ASSERT_EQ(window->IndexOfPlayingSong, 0);
    if (c.choosePlayingSong) window->Playlist->SetListIndex(0);
    Run(0.2);
    window->StopButtonPressed();
    Run(0.01);
    ASSERT_FALSE(window->ShowIsRunning);
    ASSERT_EQ(window->Playlist->ListIndex(), 0);
    window->Playlist->SetListIndex(2);
    Run(0.05);
    EXPECT_EQ(window->MostRecentSongTitle, QStringLiteral("Third")) << "the header names the song chosen";
    window->PlayButtonPressed();
    Run(0.05);
    EXPECT_EQ(window->IndexOfPlayingSong, 2);
    window->StopButtonPressed();
    Run(0.01);
  }
}

// However the show ends, the row that was playing loses its green on the
// screen, without waiting for something else to repaint the list.
TEST_F(ShowPlaybackTest, WhenTheShowEndsNoRowStaysMarkedAsPlayingOnScreen) {
  const struct {
    const char* name;
    QStringList endings;
    double stopAt;  // the stop command after this many seconds; < 0 for none
    bool stopKeepsSelection;  // "StopBehavior1"
    int lastPlaying;
  } cases[] = {
      {"the song's ending stops the show", {"On", "On", "On"}, -1, false, 0},
      {"the last song stops the show", {"Off", "On"}, -1, false, 1},
      {"the stop command", {"Off", "Off"}, 0.3, false, 0},
      {"the stop command keeping the song selected", {"Off", "Off"}, 0.3, true, 0},
  };
  window->resize(1280, 720);
  window->show();
  ASSERT_TRUE(window->Playlist->isVisible());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->Playlist->DeleteAllRows();
    for (int i = 0; i < c.endings.size(); ++i) AddSong(QStringLiteral("Song %1").arg(i), c.endings[i], 0.5);
    GlobalMethods::StopButtonBehavior1 = c.stopKeepsSelection;
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    Run(0.1 + 0.5 * c.lastPlaying);
    ASSERT_EQ(window->IndexOfPlayingSong, c.lastPlaying);
    EXPECT_TRUE(MarkedPlaying(OnScreen(c.lastPlaying))) << "the probe sees the playing row";
    if (c.stopAt >= 0) {
      Run(c.stopAt - 0.1);
      window->StopButtonPressed();
      Run(0.01);
    } else {
      Run(1.0);
    }
    ASSERT_FALSE(window->ShowIsRunning);
    for (int row = 0; row < c.endings.size(); ++row)
      EXPECT_FALSE(MarkedPlaying(OnScreen(row))) << "row " << row << " still green";
  }
}

TEST_F(ShowPlaybackTest, StopAndPlayAreIgnoredWhileTheOtherRunsAndNeverLeftDead) {
  AddSong("Only", "On");
  window->Playlist->SetListIndex(0);
  {
    // Inside a command, as a press that reaches the window while one runs.
    const ShowEngine::Held command = window->Show.BeginCommand();
    window->PlayButtonPressed();
    EXPECT_FALSE(window->ShowIsRunning);
  }
  EXPECT_FALSE(window->HandlingPlayStopButton);
  window->StopButtonPressed();  // nothing plays: nothing changes
  EXPECT_FALSE(window->StopButtonWasPressed);
  window->PlayButtonPressed();
  EXPECT_TRUE(window->ShowIsRunning);
  {
    // Inside a song's start, as the hand-over holds it.
    const ShowEngine::Held starting = window->Show.BeginStart(StartReason::NextSong);
    window->StopButtonPressed();
    EXPECT_TRUE(window->ShowIsRunning);
    EXPECT_FALSE(window->HandlingPlayStopButton);
  }
  EXPECT_FALSE(window->IsStartingPlayback);
  window->StopButtonPressed();
  Run(0.005);
  EXPECT_FALSE(window->ShowIsRunning);
}

TEST_F(ShowPlaybackTest, ASongThatCannotBeLoadedNeverPlaysTheOldOneAgain) {
  AddSong("Good", "Off", 0.3);
  AddSong("Gone", "Off", 0.3);
  AddSong("Last", "On", 0.3);
  QFile::remove(ResolveSavedFileReference(window->Playlist->Cell(1, PlaylistRow::SongFilename)).Path());
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  Run(1.0);
  // The next song's file is gone: the show goes on past it, with the
  // musician told, and the song before is not heard again in its place.
  EXPECT_FALSE(window->ShowIsRunning);
  EXPECT_EQ(window->IndexOfPlayingSong, -2);
  EXPECT_EQ(Counts(), QStringList({"1", "0", "1"}));
  EXPECT_TRUE(window->PlayButtonIconStatus);
  ASSERT_FALSE(responder->shown.empty());
  EXPECT_TRUE(responder->ShownTexts().join("|").contains("Could not open the file"));
  EXPECT_FALSE(responder->shown.back().modal);  // the show is never held up by it

  // Playing the missing song from the transport starts nothing either.
  window->Playlist->SetListIndex(1);
  window->PlayButtonPressed();
  EXPECT_FALSE(window->ShowIsRunning);
  EXPECT_FALSE(window->HandlingPlayStopButton);
}

// Songs of a Continue chain whose files are gone are passed over with
// nobody at the computer: the show goes on by itself, and the notice that
// tells of them holds nothing up, leaves the keyboard and the pedals with
// the main window, and stays in sight while the show goes on.
TEST_F(ShowPlaybackTest, MissingSongsInAContinueChainArePassedOverWithTheNoticeInSightAndThePedalsFree) {
  AddSong("First", "Off", 0.3);
  AddSong("Gone", "Off", 0.3);
  AddSong("Also gone", "Off", 0.3);
  AddSong("Fourth", "On", 0.3);
  for (int row : {1, 2})
    QFile::remove(ResolveSavedFileReference(window->Playlist->Cell(row, PlaylistRow::SongFilename)).Path());
  GlobalMethods::PedalCues().PedalChoice[1] = GlobalMethods::kPedalPlay;
  window->WindowIsActive = true;
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  // The windows are real from here on: what is shown is what the stage gets.
  platform::Dialogs::SetResponder(nullptr);
  Run(0.4);
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(window->IndexOfPlayingSong, 3);
  EXPECT_EQ(Counts(), QStringList({"1", "0", "0", "1"}));

  // Nothing is blocked; the notice names both songs passed over.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  QPointer<StageNotice> notice = StageNotice::Open();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  EXPECT_FALSE(notice->isModal());
  EXPECT_TRUE(notice->BigText->text().contains(QStringLiteral("Gone")));
  EXPECT_TRUE(notice->BigText->text().contains(QStringLiteral("Also gone")));
  Run(0.3);
  ASSERT_FALSE(window->ShowIsRunning);

  // The play pedal starts the next show; the notice is still in sight.
  platform::ScriptedPedalInput pedals;
  platform::PedalInput::Install(&pedals);
  pedals.Send("1");
  window->SerialPollTimer_Action();
  platform::PedalInput::Install(nullptr);
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(window->IndexOfPlayingSong, 0);
  EXPECT_EQ(StageNotice::Open(), notice.data());
  EXPECT_TRUE(notice->isVisible());
  Run(0.1);
  window->StopButtonPressed();
  Run(0.01);
  platform::Dialogs::SetResponder(responder);
}

TEST_F(ShowPlaybackTest, TwoRowsOfOneTitleAreTwoSongs) {
  AddSong("Same", "On", 0.5);
  AddSong("Same", "On", 0.8);
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  Run(1.0);
  window->Playlist->SetListIndex(1);
  window->PlayButtonPressed();
  EXPECT_NEAR(window->MovieLength, 0.8, 0.01);
}

TEST_F(ShowPlaybackTest, CuesFireOnTimeOneRowPerTickAndTheLyricsFollowTheSong) {
  AddSong("Cued", "On", 1.0);
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  // Two hotkeys at one time and one later.
  for (const char* t : {"0.2", "0.2", "0.5"}) {
    QStringList cells{"Key", "", t, "Program", "a", "No", ""};
    window->HotkeySequence->AddRow(HotkeyCueRowOf(cells));
  }
  std::vector<std::pair<int, double>> fired;
  QObject::connect(window->HotkeySequence, &ShowCueList::SelectedRowsChanged, [&] {
    fired.emplace_back(window->HotkeySequence->ListIndex(), window->WaveformPlayer1->Position());
  });
  Run(0.8);
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_EQ(fired[0].first, 0);
  EXPECT_EQ(fired[1].first, 1);
  EXPECT_EQ(fired[2].first, 2);
  // Due from 0.0005 s before their time, fired within a millisecond of it.
  EXPECT_NEAR(fired[0].second, 0.2, 0.0015);
  EXPECT_GT(fired[1].second, fired[0].second);  // the second of a pair waits for the next tick
  EXPECT_NEAR(fired[1].second, 0.2, 0.003);
  EXPECT_NEAR(fired[2].second, 0.5, 0.0015);

  // A jump back leaves the list where it is: nothing fires twice.
  window->WaveformPlayer1->SetPosition(0.1);
  Run(0.1);
  EXPECT_EQ(fired.size(), 3u);
}

// The hotkey cue list sends on the key worker: while a hotkey's target takes
// its time to come to the front, the main loop goes on firing the other
// cues, and the next hotkey waits for the keys of the one before.
TEST_F(ShowPlaybackTest, AHotkeyCueWhoseTargetIsSlowToComeForwardHoldsUpNoOtherCue) {
  using R = testsupport::RecordingKeySender;
  testsupport::BlockingKeySender slow;
  slow.running = {"Program"};
  AddSong("Cued", "On", 1.0);
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  window->HotkeySequence->AddRow(HotkeyCueRowOf(QStringList{"Key", "", "0.2", "Program", "a", "No", ""}));
  window->HotkeySequence->AddRow(HotkeyCueRowOf(QStringList{"Key", "", "0.3", "Program", "b", "No", ""}));
  window->PLLyricList->DeleteAllRows();
  for (const char* t : {"0.25", "0.5"}) window->PLLyricList->AddRow(QStringList{"{\\rtf1 line}", "", t});
  std::vector<double> lyricAt;
  std::vector<bool> whileTheTargetComesForward;
  QObject::connect(window->PLLyricList, &ShowCueList::SelectedRowsChanged, [&] {
    if (window->PLLyricList->ListIndex() < 0) return;
    lyricAt.push_back(window->WaveformPlayer1->Position());
    whileTheTargetComesForward.push_back(slow.WaitUntilBlocked());
  });
  Run(0.6);
  ASSERT_EQ(lyricAt.size(), 2u);
  EXPECT_NEAR(lyricAt[0], 0.25, 0.0015);
  EXPECT_NEAR(lyricAt[1], 0.5, 0.0015);
  EXPECT_EQ(whileTheTargetComesForward, (std::vector<bool>{true, true}));
  EXPECT_EQ(slow.StepsSoFar(), std::vector<R::Step>{R::Activated("Program")})
      << "the second hotkey waits for the keys of the first";

  slow.Release();
  EXPECT_EQ(slow.Steps(), (std::vector<R::Step>{R::Activated("Program"), R::Pressed(0x00), R::Activated("Program"),
                                                R::Pressed(0x0B)}));
  EXPECT_FALSE(slow.TimedOut());
}

// A hotkey cue whose target is not running is told in the stage notice once
// for each target in a show, and again in the next show.
TEST_F(ShowPlaybackTest, AHotkeyCueWhoseTargetIsNotRunningIsToldOncePerTargetInEachShow) {
  testsupport::RecordingKeySender keys;  // nothing runs
  AddSong("Cued", "On", 1.0);
  window->Playlist->SetListIndex(0);
  const auto told = [&] {
    QStringList texts;
    for (const platform::Dialogs::Shown& shown : responder->shown)
      if (shown.window == QLatin1String("StageNotice") && !shown.texts.isEmpty()) texts << shown.texts.first();
    return texts;
  };
  const auto cue = [&](const char* at, const char* target) {
    window->HotkeySequence->AddRow(HotkeyCueRowOf(QStringList{"Key", "", at, target, "a", "No", ""}));
  };
  window->PlayButtonPressed();
  cue("0.1", "Absent");
  cue("0.2", "Absent");
  cue("0.3", "Gone");
  cue("0.35", "absent");
  Run(0.4);
  platform::KeySender::WaitUntilIdle();
  const QStringList once{"The hotkey could not be sent to Absent.", "The hotkey could not be sent to Gone."};
  EXPECT_EQ(told(), once);
  EXPECT_EQ(window->HotkeySequence->ListIndex(), 3) << "every cue counts as fired";

  window->StopButtonPressed();
  Run(0.01);
  window->PlayButtonPressed();  // the next show, from where the last stopped
  cue("0.5", "Absent");
  cue("0.6", "Absent");
  Run(0.3);
  platform::KeySender::WaitUntilIdle();
  EXPECT_EQ(told(), once + QStringList{"The hotkey could not be sent to Absent."});
  EXPECT_TRUE(keys.Steps().empty());
  window->StopButtonPressed();
  Run(0.01);
}

namespace {

// Notes what the main lyric pane shows when each hotkey is handed to the key
// worker (the sender is asked for this program's window just before); the
// raise waits until it is released.
class PaneAtEachKey : public testsupport::BlockingKeySender {
 public:
  explicit PaneAtEachKey(RunWindow*& window) : window_(window) { running = {"Program"}; }
  quintptr FocusedWindowOfThisProgram() override {
    shown.push_back(window_->LyricDisplay->toPlainText().trimmed());
    return 0;
  }
  std::vector<QString> shown;

 private:
  RunWindow*& window_;
};

}  // namespace

// At a moment a hotkey shares with a lyric line, the key goes to the key
// worker before the pane takes the new line, and the line waits until the
// hotkey is at its target (raised, its keys delivered): its layout, and the
// paint after it, would hold the raise and the keys up on the display. Not
// for long: at most 3 ms, and once the keys are out the line goes up at the
// loop's next look.
TEST_F(ShowPlaybackTest, AHotkeyGoesOutBeforeTheLyricLineDueWithItWhichWaitsForItsKeys) {
  PaneAtEachKey sender(window);
  AddSong("Cued", "On", 1.0);
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  for (const char* t : {"0.2", "0.3"}) window->HotkeySequence->AddRow(HotkeyCueRowOf(QStringList{"Key", "", t, "Program", "a", "Yes", ""}));
  window->PLLyricList->DeleteAllRows();
  for (const auto& [text, t] : {std::pair{"first line", "0.1"}, {"second line", "0.2"}, {"third line", "0.3"}})
    window->PLLyricList->AddRow(QStringList{QStringLiteral("{\\rtf1 %1}").arg(text), "", t});
  std::vector<double> lineAt;  // the player's position when each line went up
  QObject::connect(window->PLLyricList, &ShowCueList::SelectedRowsChanged, [&] {
    if (window->PLLyricList->ListIndex() >= 0) lineAt.push_back(window->WaveformPlayer1->Position());
  });
  auto runUntilKey = [&](int row) {
    for (int ms = 0; ms < 400 && window->HotkeySequence->ListIndex() < row; ++ms) Run(0.001);
    ASSERT_EQ(window->HotkeySequence->ListIndex(), row);
  };
  auto pane = [&] { return window->LyricDisplay->toPlainText().trimmed(); };

  // The first key's raise is held: its line waits, up to 3 ms.
  runUntilKey(0);
  EXPECT_EQ(sender.shown, std::vector<QString>{"first line"}) << "the pane took the line due with the key first";
  ASSERT_TRUE(sender.WaitUntilBlocked());
  for (int ms = 1; ms <= 2; ++ms) {
    Run(0.001);
    EXPECT_EQ(pane(), "first line") << ms << " ms after the key, its target still being raised";
  }
  Run(0.002);
  EXPECT_EQ(pane(), "second line") << "the line waited longer than 3 ms for the raise";
  ASSERT_EQ(lineAt.size(), 2u);
  EXPECT_GE(lineAt[1], 0.2025);
  EXPECT_LE(lineAt[1], 0.2045);

  // A raise and keys that are over at once: the line goes up at the loop's next look.
  sender.Release();
  runUntilKey(1);
  EXPECT_EQ(sender.shown, (std::vector<QString>{"first line", "second line"}));
  platform::KeySender::WaitUntilIdle();  // raised and typed
  Run(0.001);
  EXPECT_EQ(pane(), "third line");
  ASSERT_EQ(lineAt.size(), 3u);
  EXPECT_NEAR(lineAt[2], 0.3, 0.0025);
  EXPECT_EQ(sender.Steps().size(), 6u);  // raise, key, back to this program, twice
  EXPECT_FALSE(sender.TimedOut());
}

TEST_F(ShowPlaybackTest, AStoppedSongsLyricsFollowItsPosition) {
  AddSong("Sung", "On", 2.0);
  window->Playlist->SetListIndex(0);
  window->PLLyricList->DeleteAllRows();
  for (const char* t : {"0.5", "1.0"}) window->PLLyricList->AddRow(QStringList{"{\\rtf1 line}", "", t});
  window->MainEventLoop->SetMode(platform::Timer::ModeMultiple);  // as the opening starts it
  window->WaveformPlayer1->SetPosition(1.2);
  clock->AdvanceMilliseconds(200);
  EXPECT_EQ(window->PLLyricList->ListIndex(), 1);
  window->WaveformPlayer1->SetPosition(0.6);
  clock->AdvanceMilliseconds(200);
  EXPECT_EQ(window->PLLyricList->ListIndex(), 0);
  window->CurrentLyric = "kept";
  window->WaveformPlayer1->SetPosition(0.0);
  clock->AdvanceMilliseconds(200);
  EXPECT_EQ(window->PLLyricList->ListIndex(), -1);
  EXPECT_EQ(window->CurrentLyric, "");  // cleared with the display
}

TEST_F(ShowPlaybackTest, AudioAndMIDISongsFollowOneAnotherThroughTheMediaLayer) {
  AddSong("Opener", "Off", 0.3);
  const QString midi = testsupport::WriteFile(QStringLiteral("Songs/Middle.mid"), testsupport::FourNotes(60, 120));
  QStringList cells;
  for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
  cells[PlaylistRow::Song] = "Middle";
  cells[PlaylistRow::Vol] = "100";
  cells[PlaylistRow::StopOnOff] = "Off";
  cells[PlaylistRow::Count] = "0";
  cells[PlaylistRow::FileTypeString] = "MIDI";
  cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(midi));
  window->Playlist->AddRow(cells);
  AddSong("Closer", "On", 0.3);
  MIDIPlayer::MIDIFileDestination = -1;  // MIDI songs play through the movie player
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  Run(4.0);
  EXPECT_EQ(Counts(), QStringList({"1", "1", "1"}));
  EXPECT_FALSE(window->ShowIsRunning);
  // After the show the selected first song is loaded and waits for Play.
  EXPECT_EQ(window->Playlist->ListIndex(), 0);
  EXPECT_EQ(window->MostRecentSongTitle, "Opener");
  EXPECT_TRUE(responder->shown.empty());
}

namespace {

// A hand-driven output that fails, while `failing` is set, when a player asks
// how late its sound is heard: the position a show tick reads then throws.
class FailingOutput : public platform::media::NullOutput {
 public:
  double Latency() const override {
    if (failing) throw std::runtime_error("audio device gone");
    return 0;
  }
  bool failing = false;
};

class MainLoopFaultTest : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    ErrorReport::InstallUnhandledExceptionHandler();  // as the program's start does
  }
  FailingOutput output;  // outlives the window, whose song player uses it
};

}  // namespace

TEST_F(MainLoopFaultTest, AFaultInATickIsReportedAndTheNextTickRunsAsUsual) {
  AddSong("Cued", "On", 1.0);
  output.PeriodFrames = 1;
  window->WaveformPlayer1->SetOutput(&output);
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  ASSERT_TRUE(window->WaveformPlayer1->isPlaying());
  window->HotkeySequence->AddRow(HotkeyCueRowOf(QStringList{"Key", "", "0.1", "Program", "a", "No", ""}));
  output.Advance(0.2);  // the cue is due
  // The user saves the report the error offers.
  const QString report = QDir::home().filePath(QStringLiteral("Documents/Quorvane Error.txt"));
  responder->answers = {QStringLiteral("Save")};
  responder->files = {report};
  output.failing = true;
  window->MainEventLoop_Action();
  EXPECT_EQ(window->HotkeySequence->ListIndex(), -1);
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].texts.value(0), "An unhandled exception occurred.");
  QFile saved(report);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(saved.readAll()).contains("Exception Type = std::runtime_error: audio device gone"));
  // The next tick fires the cue that was due.
  output.failing = false;
  window->MainEventLoop_Action();
  EXPECT_EQ(window->HotkeySequence->ListIndex(), 0);
  EXPECT_EQ(responder->shown.size(), 1u);
}

namespace {

// A hand-driven output whose sound is heard 10 ms after it was handed over,
// as a device's is.
class LateSoundOutput : public platform::media::NullOutput {
 public:
  static constexpr double kLatency = 0.010;
  double Latency() const override { return kLatency; }
};

class LateSoundTest : public ShowFixture {
 protected:
  LateSoundOutput output;  // outlives the window, whose song player uses it
};

}  // namespace

// Cues at 0 s are due at once by their time, but their sound is heard only
// once the output's latency has passed: they fire then, not at the play.
TEST_F(LateSoundTest, CuesAtTheStartFireWhenTheSongsFirstSoundIsHeard) {
  AddSong("Cued", "On", 1.0);
  output.PeriodFrames = 1;
  window->WaveformPlayer1->SetOutput(&output);
  window->Playlist->SetListIndex(0);
  window->HotkeySequence->AddRow(HotkeyCueRowOf(QStringList{"Key", "", "0", "Program", "a", "No", ""}));
  window->PLLyricList->AddRow(QStringList{"{\\rtf1 first line}", "", "0"});
  std::map<QString, int64_t> firedAt;  // list -> frames handed over when its cue fired
  QStringList order;                   // the lists in the order their cues fired
  auto note = [&](auto* list, const QString& name) {
    using List = std::remove_pointer_t<decltype(list)>;
    QObject::connect(list, &List::SelectedRowsChanged, [&, list, name] {
      if (list->ListIndex() == 0 && !firedAt.count(name)) {
        firedAt[name] = output.FramesOutput();
        order << name;
      }
    });
  };
  note(window->HotkeySequence, "hotkey");
  note(window->PLLyricList, "lyric");
  window->PlayButtonPressed();
  ASSERT_TRUE(window->WaveformPlayer1->isPlaying());
  // A tick every 4 frames of sound; the hotkey at its target between two.
  for (int i = 0; i < 300; ++i) {
    window->MainEventLoop_Action();
    platform::KeySender::WaitUntilIdle();
    output.AdvanceFrames(4);
  }
  const double heardAt = LateSoundOutput::kLatency * platform::media::kSampleRate;  // 441 frames
  // Due 0.5 ms (22 frames) before its time, at most one tick after; the
  // lyric line due with the hotkey waits for its keys to be out: in the
  // hotkey's own tick when the key worker has sent them by then (a quick
  // worker beside a slow window thread), else at the next.
  for (const auto& [name, ticks] : {std::pair{QString("hotkey"), 1}, std::pair{QString("lyric"), 2}}) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(firedAt.count(name)) << "the cue never fired";
    EXPECT_GE(double(firedAt[name]), heardAt - 22.05) << "fired before its sound was heard";
    EXPECT_LE(double(firedAt[name]), heardAt + 4 * ticks) << "fired late";
  }
  EXPECT_EQ(order, QStringList({"hotkey", "lyric"})) << "the lyric line went up before the hotkey due with it";
}

// A Play that loads the song puts its lyric of 0 s up when the song's first
// sound is heard, not at the press of the button.
TEST_F(LateSoundTest, APlayThatLoadsTheSongShowsItsLyricOfTimeZeroWithItsFirstSound) {
  AddSong("Sung", "On", 1.0);
  WriteSongLyrics("Sung", {{0, "Opening line"}, {0.5, "Later line"}});
  output.PeriodFrames = 1;
  window->WaveformPlayer1->SetOutput(&output);
  // Chosen without being loaded: the Play loads it.
  window->IgnorePlaylistChangeEvent = true;
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  ASSERT_TRUE(window->WaveformPlayer1->isPlaying());
  ASSERT_EQ(window->PLLyricList->ListCount(), 2);
  EXPECT_FALSE(window->CurrentLyric.contains("Opening line")) << "up before the sound";
  int64_t shownAt = -1;
  for (int i = 0; i < 300 && shownAt < 0; ++i) {
    window->MainEventLoop_Action();
    if (window->CurrentLyric.contains("Opening line")) shownAt = output.FramesOutput();
    output.AdvanceFrames(4);
  }
  const double heardAt = LateSoundOutput::kLatency * platform::media::kSampleRate;
  ASSERT_GE(shownAt, 0) << "never shown";
  EXPECT_GE(double(shownAt), heardAt - 22.05) << "shown before its sound was heard";
  EXPECT_LE(double(shownAt), heardAt + 4) << "shown late";
}

// A Play marks the player looping only for a song that loops, and not even
// for a moment otherwise: the player's decoder reads the mark on a thread of
// its own, and a waiting song it had decoded to its end went round again at
// the press, opening its file anew. The mark is read here as the decoder
// reads it, all through the press. (The looping song last: its Stop leaves
// the mark as the next case's press must find it.)
TEST_F(ShowPlaybackTest, APlayMarksThePlayerLoopingOnlyForASongThatLoops) {
  const struct {
    const char* ending;
    bool loops;
  } cases[] = {{"On", false}, {"Off", false}, {"LoopStop", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ending);
    window->Playlist->DeleteAllRows();
    AddSong("Short", c.ending, 0.5);
    window->Playlist->SetListIndex(0);
    Run(0.2);
    ASSERT_FALSE(window->WaveformPlayer1->Looping);
    std::atomic<bool> watching{false}, pressing{true}, marked{false};
    std::thread decoderView([&] {
      watching = true;
      while (pressing)
        if (window->WaveformPlayer1->Looping) marked = true;
    });
    while (!watching) std::this_thread::yield();
    window->PlayButtonPressed();
    pressing = false;
    decoderView.join();
    ASSERT_TRUE(window->ShowIsRunning);
    // Seen by the other thread during the press, or still marked after it (a
    // thread the machine ran late may not have looked in time).
    EXPECT_EQ(marked.load() || window->WaveformPlayer1->Looping, c.loops);
    window->StopButtonPressed();
    Run(1.0);
    ASSERT_FALSE(window->ShowIsRunning);
  }
}

// The song a Play starts has waited in the idle player since the selection
// moved on to it: the press plays what that player decoded ahead, and the
// output's first block after the press holds the song's first frames, with
// no file opened and no tick of the clock between. The song after it goes
// into the idle player once the song is heard.
TEST_F(ShowPlaybackTest, APlayHandsTheWaitingSongsFirstFramesToTheNextBlockWithoutOpeningAFile) {
  AddSong("First", "On", 1.0);
  AddSong("Second", "On", 1.0);
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  Run(0.3);
  ASSERT_EQ(window->Playlist->ListIndex(), 1);
  window->StopButtonPressed();
  Run(0.2);
  ASSERT_FALSE(window->ShowIsRunning);
  const QString second = ResolveSavedFileReference(window->Playlist->Cell(1, PlaylistRow::SongFilename)).Path();
  const QString first = ResolveSavedFileReference(window->Playlist->Cell(0, PlaylistRow::SongFilename)).Path();
  ASSERT_TRUE(window->MovieLooper2->HasMovie());
  ASSERT_EQ(window->MovieLooper2->GetMovie()->Path(), second) << "the selected song waits in the idle player";
  // Its decoder opens it on a thread of its own, once, which a slow machine
  // may not have reached yet: that opening is the waiting, not the Play.
  ASSERT_TRUE(mediatest::Eventually([&] { return HeldOpen(second); })) << "the idle player's decoder never opened it";

  testsupport::FileOpens opens(second);
  ASSERT_TRUE(opens.IsWatching());
  out->SetRecording(true);
  out->ClearRecorded();
  window->PlayButtonPressed();
  EXPECT_EQ(opens.Count(), 0) << "the waiting song was opened again";
  ASSERT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(window->IndexOfPlayingSong, 1);
  out->AdvanceFrames(256);
  EXPECT_EQ(opens.Count(), 0) << "opened before the song's first block";
  std::vector<float> want(512);
  ASSERT_EQ(platform::media::Movie::Open(second)->CreateSource()->Read(want.data(), 256), 256);
  ASSERT_EQ(out->Recorded().size(), want.size());
  EXPECT_EQ(out->Recorded(), want) << "the first block after the press is the song's start";

  Run(0.05);
  ASSERT_TRUE(window->MovieLooper2->HasMovie());
  EXPECT_EQ(window->MovieLooper2->GetMovie()->Path(), first) << "the song after it waits in the idle player";
  EXPECT_DOUBLE_EQ(window->WaveformPlayer1->Duration(), 1.0);
  window->StopButtonPressed();
}

// The show stopped while rewind or fast forward is held (the stop pedal, the
// space bar, a lost output): the move ends with the show, and the release
// neither starts the song again with no show to follow it nor leaves the
// player muted or at the move's speed.
TEST_F(ShowPlaybackTest, AStopWhileTheTransportIsHeldEndsTheMoveWithTheShow) {
  const struct {
    const char* name;
    bool fastForward;
  } cases[] = {{"fast forward", true}, {"rewind", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->Playlist->DeleteAllRows();
    AddSong("First", "Off", 3.0);
    AddSong("Second", "Off", 3.0);
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    Run(1.0);
    ASSERT_TRUE(window->ShowIsRunning);
    platform::media::MoviePlayer* sounding = window->SoundingPlayer();
    const int volume = sounding->Volume();
    ASSERT_TRUE(c.fastForward ? window->FastForward_MouseDown(5, 5) : window->Rewind_MouseDown(5, 5));
    Run(0.05);
    ASSERT_TRUE(window->TransportMoving);
    window->StopButtonPressed();
    Run(0.05);
    EXPECT_FALSE(window->ShowIsRunning);
    EXPECT_FALSE(window->TransportMoving);
    // The hand, still on the button, moves a little before it lets go.
    if (c.fastForward)
      window->FastForward_MouseDrag(6, 6);
    else
      window->Rewind_MouseDrag(6, 6);
    Run(0.05);
    EXPECT_FALSE(window->WaveformPlayer1->isPlaying()) << "a drag after the stop moves the song on";
    EXPECT_FALSE(window->MovieLooper2->isPlaying());
    if (c.fastForward)
      window->FastForward_MouseUp(5, 5);
    else
      window->Rewind_MouseUp(5, 5);
    Run(0.2);
    EXPECT_FALSE(window->ShowIsRunning);
    EXPECT_EQ(window->IndexOfPlayingSong, -2);
    EXPECT_TRUE(window->PlayButtonIconStatus);
    EXPECT_FALSE(window->WaveformPlayer1->isPlaying()) << "the song sounds again with no show";
    EXPECT_FALSE(window->MovieLooper2->isPlaying());
    EXPECT_EQ(window->SoundingPlayer()->Volume(), volume);
    // Play goes on as after any stop, heard and at the song's speed.
    window->PlayButtonPressed();
    EXPECT_TRUE(window->ShowIsRunning);
    EXPECT_TRUE(window->SoundingPlayer()->isPlaying());
    EXPECT_EQ(window->SoundingPlayer()->Volume(), volume);
    EXPECT_DOUBLE_EQ(window->SoundingPlayer()->Rate(), 1.0);
    window->StopButtonPressed();
    Run(0.05);
    ASSERT_FALSE(window->ShowIsRunning);
  }
}

// Rewind or fast forward held moves the song on from where it stands, at
// eight times its speed and silent; let go, the song is heard from the place
// reached: during a show, after a stop (where the next Play starts it), and
// in a song that loops.
TEST_F(ShowPlaybackTest, RewindAndFastForwardMoveTheSongOnFromWhereItStands) {
  const struct {
    const char* name;
    bool fastForward;
    bool stopped;  // the show was stopped before the press
    const char* ending;
  } cases[] = {
      {"fast forward in a show", true, false, "Off"},   {"rewind in a show", false, false, "Off"},
      {"fast forward after a stop", true, true, "Off"}, {"rewind after a stop", false, true, "Off"},
      {"fast forward in a loop", true, false, "LoopGo"}, {"rewind in a loop", false, false, "LoopGo"},
  };
  // The ramp names its frame, modulo its period.
  constexpr int64_t kPeriod = 32000;
  auto apart = [](int64_t a, int64_t b) {
    const int64_t d = ((a - b) % kPeriod + kPeriod) % kPeriod;
    return std::min(d, kPeriod - d);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->Playlist->DeleteAllRows();
    AddSong("Song", c.ending, 6.0);
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    Run(3.19);
    ASSERT_TRUE(window->ShowIsRunning);
    if (c.stopped) {
      window->StopButtonPressed();
      Run(0.05);
      ASSERT_FALSE(window->ShowIsRunning);
    }
    platform::media::MoviePlayer* moved = window->SoundingPlayer();
    const double from = moved->Position();
    ASSERT_NEAR(from, 3.19, 0.06);
    const double move = c.fastForward ? 0.4 : -0.4;  // 0.05 s at eight times the speed
    out->SetRecording(true);
    out->ClearRecorded();
    ASSERT_TRUE(c.fastForward ? window->FastForward_MouseDown(5, 5) : window->Rewind_MouseDown(5, 5));
    Run(0.05);
    EXPECT_NEAR(moved->Position(), from + move, 0.01) << "the move did not go on from the song's place";
    ASSERT_FALSE(out->Recorded().empty());
    EXPECT_EQ(mediatest::FirstSound(out->Recorded()), out->Recorded().size() / 2) << "heard while held";
    if (c.fastForward)
      window->FastForward_MouseUp(5, 5);
    else
      window->Rewind_MouseUp(5, 5);
    const double reached = moved->Position();
    EXPECT_NEAR(reached, from + move, 0.01);
    if (c.stopped) {
      EXPECT_FALSE(moved->isPlaying()) << "a stopped song sounds after the move";
      Run(0.05);
      EXPECT_DOUBLE_EQ(moved->Position(), reached) << "a stopped song moved on after the release";
      window->PlayButtonPressed();
      ASSERT_TRUE(window->ShowIsRunning);
    }
    ASSERT_EQ(window->SoundingPlayer(), moved);
    out->ClearRecorded();
    Run(0.05);
    EXPECT_TRUE(window->ShowIsRunning);
    EXPECT_NEAR(moved->Position(), reached + 0.05, 0.01);
    // What the audience hears goes on from the place reached.
    const std::vector<float>& heard = out->Recorded();
    ASSERT_GE(heard.size(), size_t(2 * 1000));
    const int64_t at = std::llround(reached * platform::media::kSampleRate);
    EXPECT_LE(apart(mediatest::RampIndex(heard[0]), at), 2) << "the first frame heard after the release";
    EXPECT_LE(apart(mediatest::RampIndex(heard[2 * 1000]), at + 1000), 2) << "a frame heard after the release";
    out->SetRecording(false);
    // A loop told to stop at once: its ending made one that stops.
    window->Playlist->SetCell(0, PlaylistRow::StopOnOff, QStringLiteral("On"));
    window->StopButtonPressed();
    for (int i = 0; i < 20 && window->ShowIsRunning; ++i) Run(0.01);
    ASSERT_FALSE(window->ShowIsRunning);
  }
}

// Play given while the external MIDI player is still ending waits for it;
// a stop given meanwhile calls the Play off: the song does not start behind
// the musician's back once the player has ended, and the next Play is taken.
// (The player's "still ending" is its module state here: the wait reads
// nothing else.)
TEST_F(ShowPlaybackTest, AStopWhileAPlayWaitsForTheMIDIPlayerCallsThePlayOff) {
  AddSong("Song", "On", 1.0);
  window->Playlist->SetListIndex(0);
  MIDIPlayer::MIDIFileDestination = 0;
  MIDIPlayer::MIDIIsPlaying = true;
  window->PlayButtonPressed();
  Run(0.05);
  EXPECT_FALSE(window->ShowIsRunning);  // it waits
  window->StopButtonPressed();
  MIDIPlayer::MIDIIsPlaying = false;  // the player has ended
  Run(0.1);
  EXPECT_FALSE(window->ShowIsRunning) << "the Play called off started all the same";
  EXPECT_FALSE(window->WaveformPlayer1->isPlaying());
  EXPECT_FALSE(window->HandlingPlayStopButton);
  EXPECT_EQ(window->Playlist->Cell(0, PlaylistRow::Count), "0");
  MIDIPlayer::MIDIFileDestination = -1;
  window->PlayButtonPressed();
  EXPECT_TRUE(window->ShowIsRunning);
  window->StopButtonPressed();
  Run(0.05);
  EXPECT_FALSE(window->ShowIsRunning);
}

// Fast forward held into the end of a song that goes on to the next: the
// next song is heard from the frame after the last one, and the release
// leaves it sounding as its own row says: not stopped and started again,
// nor its ending cues sent at its start (they go once, at its end).
TEST_F(ShowPlaybackTest, FastForwardHeldIntoTheHandOverLeavesTheNextSongAsItsRowSays) {
  using R = testsupport::RecordingKeySender;
  R keys;
  keys.running = {"Editor"};
  const QString hotkey = testsupport::WriteFile("Cues/End.htk", "QRVNHotkeySequenceV1\rEditor\rMain\rs\rNo\r");
  AddSong("First", "Off", 1.0);
  AddSong("Second", "On", 1.0);
  window->Playlist->SetCell(1, PlaylistRow::Vol, QStringLiteral("50"));
  window->Playlist->SetCell(1, PlaylistRow::HotkeyEventEnding, MakeSavedFileReference(platform::FolderItem(hotkey)));
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  Run(0.6);
  ASSERT_TRUE(window->FastForward_MouseDown(5, 5));
  Run(0.3);
  ASSERT_EQ(window->IndexOfPlayingSong, 1);
  platform::media::MoviePlayer* sounding = window->SoundingPlayer();
  ASSERT_TRUE(sounding->isPlaying());
  const int volume = sounding->Volume();
  const double position = sounding->Position();
  window->FastForward_MouseUp(5, 5);
  Run(0.2);
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(window->IndexOfPlayingSong, 1);
  EXPECT_EQ(window->SoundingPlayer(), sounding);
  EXPECT_TRUE(sounding->isPlaying());
  EXPECT_EQ(sounding->Volume(), volume);
  EXPECT_DOUBLE_EQ(sounding->Rate(), 1.0);
  EXPECT_NEAR(sounding->Position(), position + 0.2, 0.01);
  EXPECT_TRUE(keys.Steps().empty()) << "the next song's ending cues went out at its start";
  Run(1.0);
  EXPECT_FALSE(window->ShowIsRunning);
  EXPECT_EQ(keys.Steps(), std::vector<R::Step>({R::Activated("Editor"), R::Pressed(0x01)}));
}
