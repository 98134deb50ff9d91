// The song player's events, the next-song and load-after-stop timers, the
// wait at the end of a loop ending, and the placing of the cue lists before
// play and at a stop.
#include <gtest/gtest.h>

#include <QImage>

#include "app/GlobalState.h"
#include "engine/AudioEndingTimer.h"
#include "engine/SoundLooper.h"
#include "engine/ShowCueList.h"
#include "platform/widgets/Canvas.h"
#include "platform/Clock.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "platform/media/AudioOutput.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/RecordingKeySender.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

class PlayerEventsTest : public ShowFixture {
 protected:
  static void AddCells(LyricCueList& list, const QStringList& cells) { list.AddRow(cells); }
  static void AddCells(MIDICueList& list, const QStringList& cells) { list.AddRow(MIDICueRowOf(cells)); }
  static void AddCells(HotkeyCueList& list, const QStringList& cells) { list.AddRow(HotkeyCueRowOf(cells)); }
  // Rows with these times in a cue list (the time in its own column).
  static void FillTimes(auto& list, int timeColumn, int columns, std::initializer_list<const char*> times) {
    list.DeleteAllRows();
    for (const char* t : times) {
      QStringList cells;
      for (int c = 0; c < columns; ++c) cells << QString();
      cells[timeColumn] = t;
      AddCells(list, cells);
    }
  }
};

}  // namespace

TEST_F(PlayerEventsTest, TheNextSongTimerStartsCountsAndMovesTheSelectionOn) {
  const struct {
    int rows;
    int selected;       // when the timer fires
    QString count;      // of the row it starts, before
    int startedRow;
    int selectedAfter;
    QString countAfter;
  } cases[] = {
      {3, 2, "41", 2, 0, "42"},   // the last row wraps the selection to the top
      {3, -1, "", 0, 1, "1"},     // no selection: row 0, and an empty count becomes 1
      {1, -1, "x", 0, 0, "1"},    // one row: row 0 stays selected
  };
  for (const auto& c : cases) {
    window->Playlist->DeleteAllRows();
    for (int i = 0; i < c.rows; ++i) AddSong(QStringLiteral("Song %1").arg(i), "Off", 1.0, c.count);
    window->Playlist->SetListIndex(c.selected);
    // The song before has ended: the show goes on.
    window->Show.Start(StartReason::Play);
    window->Show.SongEnded();
    window->LoadNextSongTimer_Action();
    EXPECT_EQ(window->IndexOfPlayingSong, c.startedRow);
    EXPECT_TRUE(window->ShowIsRunning);
    EXPECT_TRUE(window->WaveformPlayer1->isPlaying());
    EXPECT_EQ(window->Playlist->ListIndex(), c.selectedAfter);
    EXPECT_EQ(window->Playlist->Cell(c.startedRow, PlaylistRow::Count), c.countAfter);
    EXPECT_FALSE(window->Playlist->Cell(c.startedRow, PlaylistRow::LastDate).isEmpty());
    EXPECT_FALSE(window->IsStartingPlayback);
    EXPECT_TRUE(window->LoopPlaying);  // under the looper
    // Ends the song quietly for the next case.
    window->Show.SetLooperPlays(false);
    window->LoopAudio->SetMode(platform::Timer::ModeOff);
    window->Show.SetPlayingRow(-2);
    window->WaveformPlayer1->StopMovie();
    window->Show.Stop(StopReason::User);
  }
}

TEST_F(PlayerEventsTest, WhileTheLooperPlaysTheNextSongTimerNeitherLoadsNorCounts) {
  AddSong("Looping", "LoopGo");
  AddSong("Next", "Off");
  window->Playlist->SetListIndex(1);
  window->Show.Start(StartReason::Looper);
  window->Show.SetLooperPlays(true);
  window->LoadNextSongTimer_Action();
  EXPECT_FALSE(window->WaveformPlayer1->isPlaying());
  EXPECT_EQ(window->Playlist->Cell(1, PlaylistRow::Count), "0");
  EXPECT_EQ(window->IndexOfPlayingSong, 1);  // the playing mark moves on all the same
  EXPECT_EQ(window->Playlist->ListIndex(), 0);
}

TEST_F(PlayerEventsTest, ASongStartedInItsMiddleFiresTheCuesInEffectThere) {
  AddSong("Middle", "On", 2.0);
  window->Playlist->SetListIndex(0);
  FillTimes(*window->HotkeySequence, 2, 7, {"0.2", "0.6", "1.5"});
  FillTimes(*window->PLLyricList, 2, 4, {"0.0", "0.5", "1.0"});
  window->WaveformPlayer1->SetPosition(1.0);
  window->Show.SetPlayingRow(0);
  window->WaveformPlayer1->PlayMovie();
  EXPECT_FALSE(window->PlayButtonIconStatus);  // a performance is under way
  // Strictly before the position: the 1.0 s lyric waits for the loop.
  EXPECT_EQ(window->PLLyricList->ListIndex(), 1);
  EXPECT_EQ(window->HotkeySequence->ListIndex(), 1);
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(window->MainEventLoop->Period(), 200);
  Run(0.01);
  EXPECT_EQ(window->PLLyricList->ListIndex(), 2);
}

TEST_F(PlayerEventsTest, AStopAwayFromTheEndThatNobodyAskedForIsNotActedOn) {
  AddSong("Song", "Off", 2.0);
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  Run(0.5);
  // Once the looper has let go, the player stops by itself in the middle:
  // timers and cues only.
  window->Show.SetLooperPlays(false);
  window->LoopAudio->SetMode(platform::Timer::ModeOff);
  window->WaveformPlayer1->StopMovie();
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(window->IndexOfPlayingSong, 0);
  EXPECT_EQ(window->PlayButtonState, 1);
  EXPECT_EQ(window->MainEventLoop->Period(), 200);
  EXPECT_EQ(window->RefreshTimcodeTimer->Mode(), platform::Timer::ModeOff);
}

TEST_F(PlayerEventsTest, TransportMovesOnlyTouchTimersAndCues) {
  AddSong("Song", "Off", 2.0);
  window->Playlist->SetListIndex(0);
  window->PlayButtonPressed();
  Run(0.2);
  window->Show.BeginTransportMove();  // as a press of rewind or fast forward
  window->Show.NoteStopCommand();
  window->WaveformPlayer1->StopMovie();
  EXPECT_TRUE(window->ShowIsRunning);
  EXPECT_EQ(window->IndexOfPlayingSong, 0);
  EXPECT_EQ(window->LoadNextSongTimer->Mode(), platform::Timer::ModeOff);
}

TEST_F(PlayerEventsTest, PlacingBeforePlayAndTheFinalCheckMoveOneRowEach) {
  AddSong("Song", "On", 2.0);
  window->Playlist->SetListIndex(0);
  FillTimes(*window->HotkeySequence, 2, 7, {"0.5", "1.0", "1.0", "1.5"});
  FillTimes(*window->MIDIEventSequence, 32, 33, {"0.5", "1.0", "1.0", "1.5"});
  window->WaveformPlayer1->SetPosition(1.2);
  window->FindEventPositions();
  EXPECT_EQ(window->HotkeySequence->ListIndex(), 1);  // the first row of the due group
  EXPECT_EQ(window->MIDIEventSequence->ListIndex(), 1);

  window->WaveformPlayer1->SetPosition(1.6);
  window->FinalEventCheck();
  EXPECT_EQ(window->HotkeySequence->ListIndex(), 2);  // one row, though two are due
  EXPECT_EQ(window->MIDIEventSequence->ListIndex(), 2);
}

TEST_F(PlayerEventsTest, ALoopEndingPlaysOutFlashingAndLoopsAgainWhenTheEndingChanges) {
  AddSong("Looped", "LoopStop", 1.0);
  window->Playlist->SetListIndex(0);
  window->LoopAudio->mPlayer1 = window->WaveformPlayer1;
  window->LoopAudio->SongLength = 1.0;
  window->LoopAudio->Overlap = 0.01;
  window->LoopAudio->RowBeingPlayed = 0;
  window->LoopAudio->StopAction = "LoopStop";
  int restarted = 0, completed = 0;
  window->LoopAudio->LoopingStarted = [&] { ++restarted; };
  window->LoopAudio->AudioLoopInstanceComplete = [&] { ++completed; };
  window->WaveformPlayer1->PlayMovie();
  window->WaitForAudioToEnd->SetPeriod(1);
  window->WaitForAudioToEnd->SetMode(platform::Timer::ModeMultiple);

  // Half a second into the flash's cycle the tint is strongest.
  clock->Set(250000);
  Run(0.001);
  EXPECT_TRUE(window->LoopEndWait);
  const QImage on = window->PlayButton->Backdrop().toImage();
  EXPECT_NE(on.pixelColor(20, 14), QColor(Qt::transparent));

  window->Playlist->SetCell(0, PlaylistRow::StopOnOff, "LoopGo");
  window->StopLoopedAudio = true;
  Run(0.002);
  EXPECT_GE(restarted, 1);
  EXPECT_FALSE(window->StopLoopedAudio);
  // The looper watches the resumed loop: the wait is over and never ends it.
  EXPECT_EQ(window->WaitForAudioToEnd->Mode(), platform::Timer::ModeOff);
  Run(1.0);
  EXPECT_EQ(completed, 0);
}
