// A song asked for during a show takes the place of the one that plays once
// that one's stop has come, however long the stop takes, and a stop given
// meanwhile calls it off; a Play that waits for what its song needs and
// cannot start in time tells the musician, and leaves Play offered.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/PedalCueTables.h"
#include "footcontroller/PedalDispatch.h"
#include "footcontroller/PedalMapping.h"
#include "midi/MIDIPlayer.h"
#include "midi/MIDISongPlayerState.h"
#include "midi/MidiSystem.h"
#include "platform/FolderItem.h"
#include "platform/media/Movie.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/engine/ui/ShowFixture.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/SmfWriter.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

class PlayStopSwitchTest : public ShowFixture {
 protected:
  void TearDown() override {
    MIDIPlayer::MIDIIsPlaying = false;
    MIDIPlayer::MIDIFileDestination = -1;
    ShowFixture::TearDown();
  }

  // Foot controller button 1 pressed, holding the function.
  void Pedal(GlobalMethods::PedalFunction function) {
    GlobalMethods::PedalCues().PedalChoice[PedalDispatch::ActiveSlot(1, window->ButtonToggleState[1])] = function;
    window->FootControllerButtonPressed(1);
  }

  // The ways to ask for the row's song during a show.
  struct Way {
    const char* name;
    bool buttonView;
    std::function<void(PlayStopSwitchTest&, int row)> ask;
  };
  static std::vector<Way> Ways() {
    return {
        {"a double press on its button", true,
         [](PlayStopSwitchTest& t, int row) {
           t.window->ButtonViewCanvas1_SongButtonPressed(row + 1);
           t.window->ButtonViewCanvas1_DoubleClick();
           t.Run(0.001);
         }},
        {"the Play pedal with its row chosen", false,
         [](PlayStopSwitchTest& t, int row) {
           t.window->Playlist->SetListIndex(row);
           t.Pedal(GlobalMethods::kPedalPlay);
         }},
        {"the Play button with its row chosen", false,
         [](PlayStopSwitchTest& t, int row) {
           t.window->Playlist->SetListIndex(row);
           t.window->PlayButtonPressed();
         }},
    };
  }

  // A show of "Playing" (`ending`, `seconds` long), "Asked" and "After",
  // playing the first for half a second.
  void PlayFirstOfThree(const char* ending, double seconds, bool buttonView) {
    window->Playlist->DeleteAllRows();
    AddSong("Playing", ending, seconds);
    AddSong("Asked", "On", 60.0);
    AddSong("After", "On", 60.0);
    window->RenumberPlaylist();
    if (buttonView)
      window->ShowButtonView();
    else
      window->ShowPlaylistView();
    window->Playlist->SetListIndex(0);
    Run(0.1);
    window->PlayButtonPressed();
    Run(0.5);
    ASSERT_TRUE(window->ShowIsRunning);
    ASSERT_EQ(window->IndexOfPlayingSong, 0);
  }

  void ExpectAskedForSongPlaysFromItsStart() {
    EXPECT_TRUE(window->ShowIsRunning);
    EXPECT_EQ(window->IndexOfPlayingSong, 1);
    const platform::media::MoviePlayer* sounding = window->SoundingPlayer();
    EXPECT_TRUE(sounding->isPlaying());
    EXPECT_LT(sounding->Position(), 0.3) << "not heard from its start";
    EXPECT_EQ(window->Playlist->Cell(1, PlaylistRow::Count), "1") << "its play was not counted once";
    EXPECT_EQ(window->Playlist->ListIndex(), 2) << "the selection is not on the song after it";
  }

  // The show stopped and nothing is heard; Play is offered.
  void ExpectSilenceWithPlayOffered() {
    EXPECT_FALSE(window->ShowIsRunning);
    EXPECT_FALSE(window->WaveformPlayer1->isPlaying());
    EXPECT_FALSE(window->MovieLooper2->isPlaying());
    EXPECT_TRUE(window->PlayButtonIconStatus);
    EXPECT_TRUE(window->PlayButton->isEnabled());
    EXPECT_FALSE(window->HandlingPlayStopButton);
  }
};

}  // namespace

// The song that plays has a loop ending: asked for another song, it plays
// its last pass out (two and a half seconds here). The asked-for song starts
// from the stop itself once the pass ends (a song that stops the show), or
// follows it as the next song (one that goes on); either way nothing is left
// waiting to start it again at a later stop.
TEST_F(PlayStopSwitchTest, TheAskedForSongStartsWhenALastPassEndsHoweverLongItPlays) {
  const struct {
    const char* ending;
  } cases[] = {{"LoopStop"}, {"LoopGo"}};
  for (const Way& way : Ways())
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(way.name) + ", " + c.ending);
      PlayFirstOfThree(c.ending, 3.0, way.buttonView);
      way.ask(*this, 1);
      Run(2.3);
      EXPECT_EQ(window->IndexOfPlayingSong, 0) << "the last pass did not play out";
      EXPECT_TRUE(window->SoundingPlayer()->isPlaying());
      Run(0.3);
      ExpectAskedForSongPlaysFromItsStart();
      window->StopButtonPressed();
      Run(0.3);
      ExpectSilenceWithPlayOffered();
      EXPECT_EQ(window->Playlist->Cell(1, PlaylistRow::Count), "1") << "the asked-for song started again";
    }
}

// A stop command given while the asked-for song waits for the stop of the
// one that plays calls it off: the musician asked for silence, and gets it.
// Given before the looper has taken the first stop, once that stop has come
// and the song is about to start, or while a loop's last pass plays out.
TEST_F(PlayStopSwitchTest, AStopGivenWhileTheAskedForSongWaitsCallsItOff) {
  const struct {
    const char* name;
    const char* ending;
    std::function<void()> untilMoment;
  } moments[] = {
      {"before the looper has taken the stop", "On", [] {}},
      {"once the stop has come, before the song starts", "On",
       [this] {
         for (int ms = 0; ms < 50 && window->ShowIsRunning; ++ms) Run(0.001);
         ASSERT_FALSE(window->ShowIsRunning);
         ASSERT_FALSE(window->WaveformPlayer1->isPlaying()) << "the song started with the stop";
       }},
      {"while a last pass plays out", "LoopStop", [this] { Run(0.5); }},
  };
  const struct {
    const char* name;
    std::function<void()> stop;
  } stops[] = {
      {"the Stop button", [this] { window->StopButtonPressed(); }},
      {"the Stop pedal", [this] { Pedal(GlobalMethods::kPedalStop); }},
  };
  for (const Way& way : Ways())
    for (const auto& moment : moments)
      for (const auto& stop : stops) {
        SCOPED_TRACE(std::string(way.name) + ", " + moment.name + ", " + stop.name);
        PlayFirstOfThree(moment.ending, 3.0, way.buttonView);
        way.ask(*this, 1);
        moment.untilMoment();
        stop.stop();
        Run(3.0);
        ExpectSilenceWithPlayOffered();
        EXPECT_EQ(window->Playlist->Cell(1, PlaylistRow::Count), "0") << "the called-off song was counted";
        // The next Play is taken, and plays the selection.
        window->PlayButtonPressed();
        Run(0.05);
        EXPECT_TRUE(window->ShowIsRunning) << "a Play after the called-off song was not taken";
        window->StopButtonPressed();
        Run(0.1);
        ASSERT_FALSE(window->ShowIsRunning);
      }
}

// Play with the song that plays chosen: it goes on as it was, neither
// stopped nor taken up again (its sound never breaks off), its play is not
// counted again, and the selection moves on to the song after it, as after
// the Play that started it.
TEST_F(PlayStopSwitchTest, PlayWithThePlayingSongChosenLetsItGoOnUntouched) {
  const struct {
    const char* name;
    bool buttonView;
    std::function<void()> play;
  } plays[] = {
      {"the Play pedal", false, [this] { Pedal(GlobalMethods::kPedalPlay); }},
      {"the Play command", false, [this] { window->PlayButtonPressed(); }},
      {"the Play pedal in the button view", true, [this] { Pedal(GlobalMethods::kPedalPlay); }},
  };
  for (const auto& play : plays)
    for (const char* ending : {"On", "LoopStop"}) {
      SCOPED_TRACE(std::string(play.name) + ", " + ending);
      PlayFirstOfThree(ending, 10.0, play.buttonView);
      window->Playlist->SetListIndex(0);
      Run(0.05);
      double last = window->SoundingPlayer()->Position();
      const double before = last;
      play.play();
      for (int ms = 0; ms < 500; ++ms) {
        Run(0.001);
        ASSERT_TRUE(window->ShowIsRunning) << "stopped at " << ms << " ms";
        ASSERT_EQ(window->IndexOfPlayingSong, 0);
        const platform::media::MoviePlayer* sounding = window->SoundingPlayer();
        ASSERT_TRUE(sounding->isPlaying()) << "its sound broke off at " << ms << " ms";
        ASSERT_GE(sounding->Position(), last) << "taken up again elsewhere at " << ms << " ms";
        last = sounding->Position();
      }
      EXPECT_NEAR(last, before + 0.5, 0.05);
      EXPECT_EQ(window->Playlist->Cell(0, PlaylistRow::Count), "1") << "its play was counted again";
      EXPECT_EQ(window->Playlist->ListIndex(), 1) << "the selection is not on the song after it";
      EXPECT_EQ(window->PlayButtonState, 1);
      EXPECT_EQ(window->StopButtonState, 3);
      window->StopButtonPressed();
      Run(ending[0] == 'O' ? 0.3 : 10.5);
      ExpectSilenceWithPlayOffered();
    }
}

// A Play that waits for an earlier MIDI song player to end, or for its
// MIDI song's reading, and does not get it in five seconds starts nothing:
// it says so on the stage (a notice that does not wait), leaves Play offered,
// and takes the next Play once the cause is gone. Given by the Play button,
// the Play pedal or the space bar.
TEST_F(PlayStopSwitchTest, APlayThatCannotStartInTimeTellsTheMusicianAndLeavesPlayOffered) {
  const struct {
    const char* name;
    bool midiSong;  // the song is a MIDI song for the destination, its reading held
  } causes[] = {{"the MIDI song player before it is still ending", false}, {"its MIDI song is not read", true}};
  const struct {
    const char* name;
    std::function<void()> play;
  } plays[] = {
      {"the Play button", [this] { window->PlayButtonPressed(); }},
      {"the Play pedal", [this] { Pedal(GlobalMethods::kPedalPlay); }},
      {"the space bar", [this] { window->PedalPlayStopButtonPressed(); }},
  };
  SendMIDISongsToASynthesizer();
  for (const auto& cause : causes)
    for (const auto& play : plays) {
      SCOPED_TRACE(std::string(cause.name) + ", " + play.name);
      window->Playlist->DeleteAllRows();
      if (cause.midiSong) {
        window->ExternalMIDISongs.Worker().SetHeld(true);
        // A song of its own for each case: none was read before.
        AddFileSong("Keys", "On",
                    testsupport::WriteFile(QStringLiteral("Songs/Keys %1.mid").arg(++songs), testsupport::FourNotes(60, 120)));
        window->Playlist->SetCell(0, PlaylistRow::FileTypeString, "MIDI");
      } else {
        AddSong("Song", "On", 60.0);
        MIDIPlayer::MIDIIsPlaying = true;
      }
      // A MIDI song chosen while no show runs is read at its choice: with
      // none chosen, the Play's own row is the one that waits for its reading.
      window->Playlist->SetListIndex(cause.midiSong ? -1 : 0);
      Run(0.1);
      responder->shown.clear();
      const int playButtonState = window->PlayButtonState;
      play.play();
      Run(4.9);
      EXPECT_TRUE(window->HandlingPlayStopButton) << "the Play did not wait";
      Run(0.2);
      EXPECT_FALSE(window->ShowIsRunning);
      ExpectSilenceWithPlayOffered();
      EXPECT_EQ(window->PlayButtonState, playButtonState);
      EXPECT_EQ(window->Playlist->Cell(0, PlaylistRow::Count), "0");
      QCoreApplication::processEvents();
      int told = 0;
      for (const platform::Dialogs::Shown& shown : responder->shown)
        if (shown.texts.join(' ').contains(QStringLiteral("did not start"))) {
          ++told;
          EXPECT_EQ(shown.window, "StageNotice");
          EXPECT_FALSE(shown.modal) << "the notice waits for an answer";
          EXPECT_TRUE(shown.texts.join(' ').contains(window->Playlist->Cell(0, PlaylistRow::Song)));
        }
      EXPECT_EQ(told, 1) << "the Play that could not start was not told";
      // The cause gone, the next Play starts the song.
      MIDIPlayer::MIDIIsPlaying = false;
      window->ExternalMIDISongs.Worker().SetHeld(false);
      for (int ms = 0; ms < 2000 && !window->ExternalMIDISongs.Ready(window->SongRows.ExternalMIDICellsOf(0)) && cause.midiSong;
           ms += 10) {
        Run(0.01);
        QCoreApplication::processEvents();
      }
      window->PlayButtonPressed();
      EXPECT_TRUE(window->ShowIsRunning) << "the next Play was not taken";
      RunWithMIDIClock(50);
      window->StopButtonPressed();
      ASSERT_TRUE(mediatest::Eventually([&] {
        RunWithMIDIClock(10);
        return !window->ShowIsRunning && !MIDIPlayer::MIDIIsPlaying.load();
      }));
    }
}

// A Play that waits for an earlier MIDI song player to end holds its song,
// not its row: rows removed or moved above it meanwhile, it starts that song
// where it now stands; its own row removed, it starts nothing and tells so.
TEST_F(PlayStopSwitchTest, APlayThatWaitsStartsItsSongWhereverItNowStandsOrTellsItIsGone) {
  const struct {
    const char* name;
    std::function<void(platform::ListBox&)> edit;
    QStringList rows;  // the playlist after the edit
    int startsRow;     // -1: nothing starts
  } edits[] = {
      {"a row above it removed", [](platform::ListBox& l) { l.RemoveRow(0); }, {"Asked", "Below"}, 0},
      {"the rows reordered", [](platform::ListBox& l) { l.Table().MoveRows({2}, 0); }, {"Below", "Above", "Asked"}, 2},
      {"its row removed", [](platform::ListBox& l) { l.RemoveRow(1); }, {"Above", "Below"}, -1},
  };
  SendMIDISongsToASynthesizer();
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.name);
    window->Playlist->DeleteAllRows();
    AddSong("Above", "On", 60.0);
    AddSong("Asked", "On", 60.0);
    AddSong("Below", "On", 60.0);
    std::map<QString, QString> files;
    for (int row = 0; row < 3; ++row)
      files[window->Playlist->Cell(row, PlaylistRow::Song)] = window->Playlist->Cell(row, PlaylistRow::SongFilename);
    MIDIPlayer::MIDIIsPlaying = true;  // the MIDI song player before is still ending
    window->Playlist->SetListIndex(1);
    Run(0.1);
    responder->shown.clear();
    window->PlayButtonPressed();
    Run(0.5);
    ASSERT_TRUE(window->HandlingPlayStopButton) << "the Play did not wait";
    ASSERT_FALSE(window->ShowIsRunning);
    edit.edit(*window->Playlist);
    QStringList rows;
    for (int row = 0; row < window->Playlist->ListCount(); ++row) rows << window->Playlist->Cell(row, PlaylistRow::Song);
    ASSERT_EQ(rows, edit.rows);
    Run(0.5);
    MIDIPlayer::MIDIIsPlaying = false;
    Run(0.2);
    QCoreApplication::processEvents();
    QStringList told;
    for (const platform::Dialogs::Shown& shown : responder->shown)
      if (shown.window == "StageNotice") told << shown.texts.join(' ');
    if (edit.startsRow >= 0) {
      ASSERT_TRUE(window->ShowIsRunning) << "the song did not start";
      EXPECT_EQ(window->IndexOfPlayingSong, edit.startsRow);
      // What sounds is the asked-for song's file, counted on its own row.
      platform::media::MoviePlayer* sounding = window->SoundingPlayer();
      EXPECT_TRUE(sounding->isPlaying());
      ASSERT_TRUE(sounding->HasMovie());
      EXPECT_EQ(MakeSavedFileReference(platform::FolderItem(sounding->GetMovie()->Path())), files["Asked"]);
      for (int row = 0; row < window->Playlist->ListCount(); ++row)
        EXPECT_EQ(window->Playlist->Cell(row, PlaylistRow::Count), row == edit.startsRow ? "1" : "0") << "row " << row;
      EXPECT_TRUE(told.filter(QStringLiteral("did not start")).isEmpty()) << told.join('\n').toStdString();
      window->StopButtonPressed();
      Run(0.3);
    } else {
      ExpectSilenceWithPlayOffered();
      for (int row = 0; row < window->Playlist->ListCount(); ++row)
        EXPECT_EQ(window->Playlist->Cell(row, PlaylistRow::Count), "0") << "row " << row;
      const QStringList gone = told.filter(QStringLiteral("did not start"));
      ASSERT_EQ(gone.size(), 1) << "the Play that started nothing was not told: " << told.join('\n').toStdString();
      EXPECT_TRUE(gone[0].contains(QStringLiteral("Asked"))) << gone[0].toStdString();
      EXPECT_TRUE(gone[0].contains(QStringLiteral("playlist"))) << gone[0].toStdString();
    }
    ASSERT_FALSE(window->ShowIsRunning);
  }
}
