// The playing song's volume and tuning moved during a show (the pop-ups, the
// pedals, the transport): the players that hold the playing song follow; a
// song waiting in the idle player
// keeps its own row's volume and tuning, and is heard so from its first frame
// after the hand-over.
#include <gtest/gtest.h>

#include <QSlider>

#include <cmath>
#include <vector>

#include "engine/HeaderReadouts.h"
#include "engine/SongSettingRules.h"
#include "engine/ui/SongVolumePopups.h"
#include "midi/MIDIPlayer.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/engine/ui/DecodedSong.h"
#include "tests/engine/ui/ShowFixture.h"
#include "ui/controls/SuperSlider.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

constexpr int SR = platform::media::kSampleRate;

using testsupport::Decoded;

class NextSongSettingsTest : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    MIDIPlayer::MIDIFileDestination = -1;
    // A device's period: the window hears of the hand-over a period late.
    out->PeriodFrames = 256;
  }

  QString AddWav(const QString& title, const QString& ending, double seconds) {
    const QString path = mediatest::WriteTestFile(QStringLiteral("Next/%1 %2.wav").arg(++songs).arg(title),
                                                  mediatest::MakeWav(int64_t(seconds * SR), SR, 2));
    AddFileSong(title, ending, path);
    return path;
  }

  std::vector<float> Heard() const {
    std::vector<float> left;
    const std::vector<float>& rec = out->Recorded();
    for (size_t i = 0; i < rec.size(); i += 2) left.push_back(rec[i]);
    return left;
  }

  // Runs a millisecond at a time until the second row plays; the player
  // that sounds it, or null.
  platform::media::MoviePlayer* RunUntilSecondSongSounds(double limit) {
    for (int ms = 0; ms < int(limit * 1000); ++ms) {
      Run(0.001);
      if (window->ShowIsRunning && window->IndexOfPlayingSong == 1 && window->SoundingPlayer()->isPlaying())
        return window->SoundingPlayer();
    }
    return nullptr;
  }
};

// Whatever moves the playing song's volume or rate while the next song waits
// (its sliders, the global tuning, the volume pedals, rewind and fast forward
// held and let go), for a song that goes on to the next, for a loop whose last
// pass hands over to it, and for the same song listed twice with the same
// settings: the playing song takes the change, the next one waits with and
// starts at its own row's.
TEST_F(NextSongSettingsTest, WhatMovesThePlayingSongLeavesTheWaitingNextSongItsOwnSettings) {
  const struct {
    const char* name;
    const char* ending;
    double length;  // of the first song
    bool stop;      // a stop makes the loop's pass the last
    bool twice;     // the second row is the first one's song with its settings
  } songs[] = {
      {"a song that goes on", "Off", 0.6, false, false},
      {"a loop's last pass", "LoopGo", 0.3, true, false},
      {"the same song listed twice", "Off", 0.6, false, true},
  };
  enum class Move { Volume, Tuning, Global, Pedal, Rewind, FastForward };
  const struct {
    const char* name;
    Move move;
  } moves[] = {{"volume", Move::Volume},       {"tuning", Move::Tuning}, {"global tuning", Move::Global},
               {"volume pedal", Move::Pedal},  {"rewind", Move::Rewind}, {"fast forward", Move::FastForward}};
  // Each case on its own: one that fails leaves the others run.
  for (const auto& song : songs)
    for (const auto& move : moves) [&] {
      SCOPED_TRACE(std::string(song.name) + ", " + move.name);
      // A case that failed half-way may have left its show playing.
      if (window->ShowIsRunning) {
        window->StopButtonPressed();
        Run(0.3);
      }
      window->Playlist->DeleteAllRows();
      out->SetRecording(false);
      const QString firstPath = AddWav("First", song.ending, song.length);
      QString second;
      if (song.twice) {
        second = firstPath;
        AddFileSong("Second", "On", second);
      } else {
        second = AddWav("Second", "On", 1.0);
        window->Playlist->SetCell(1, PlaylistRow::Vol, QStringLiteral("50"));
        window->Playlist->SetCell(1, PlaylistRow::Tun, QStringLiteral("+2"));
      }
      const int secondVolume = SongSettingRules::PlayerVolume(song.twice ? 100 : 50);
      // The global tuning moves every song: the next one is heard at its
      // own tuning under the new global one.
      const int global = move.move == Move::Global ? 4 : 0;
      const double secondRate = HeaderReadouts::TunedRate(song.twice ? 0 : 2, global);
      window->Playlist->SetListIndex(0);
      window->PlayButtonPressed();
      ASSERT_TRUE(window->ShowIsRunning);
      if (song.stop) {
        Run(song.length * 1.2);
        window->StopButtonPressed();
      }
      // The slider is moved once the next song is armed to follow on.
      platform::media::MoviePlayer* first = window->SoundingPlayer();
      platform::media::MoviePlayer* idle = window->IdlePlayer();
      ASSERT_NE(first, idle);
      for (int ms = 0; ms < 1000 && !idle->PlaysAfter(*first); ++ms) Run(0.001);
      ASSERT_TRUE(idle->PlaysAfter(*first)) << "the next song is not armed in the idle player";
      ASSERT_EQ(window->IndexOfPlayingSong, 0);
      ASSERT_EQ(window->Playlist->ListIndex(), 1);
      ASSERT_EQ(idle->Volume(), secondVolume) << "the next song was not armed with its own volume";
      // The playing song follows the slider.
      switch (move.move) {
        // The pop-ups' sliders as the musician moves them (the window keeps
        // them at the playing song's settings).
        case Move::Volume:
          ASSERT_TRUE(window->VolumeControlWindow);
          window->VolumeControlWindow->Slider1->setValue(100 - 80);
          EXPECT_EQ(window->Playlist->Cell(0, PlaylistRow::Vol), QStringLiteral("80"));
          EXPECT_EQ(first->Volume(), SongSettingRules::PlayerVolume(80));
          break;
        case Move::Tuning:
          ASSERT_TRUE(window->TuningControlWindow);
          window->TuningControlWindow->Slider1->setValue(3);  // three steps down
          EXPECT_EQ(window->Playlist->Cell(0, PlaylistRow::Tun), QStringLiteral("-3"));
          EXPECT_DOUBLE_EQ(first->Rate(), HeaderReadouts::TunedRate(-3, 0));
          break;
        case Move::Global:
          window->GlobalTuning->SetValue(global);
          ASSERT_TRUE(window->GlobalTuning->ValueChanged);
          window->GlobalTuning->ValueChanged();
          EXPECT_DOUBLE_EQ(first->Rate(), HeaderReadouts::TunedRate(0, global));
          break;
        case Move::Pedal:
          window->FootControllerVolumeChange(-5);
          EXPECT_EQ(window->Playlist->Cell(0, PlaylistRow::Vol), QStringLiteral("95"));
          EXPECT_EQ(first->Volume(), SongSettingRules::PlayerVolume(95));
          break;
        case Move::Rewind:
        case Move::FastForward: {
          // Held for a few milliseconds: muted while it moves, then given
          // back its own volume and speed, and it plays on.
          const bool rewind = move.move == Move::Rewind;
          // Well inside the song: neither bound is reached.
          while (first->Position() < song.length / 2) Run(0.001);
          const double before = first->Position();
          ASSERT_TRUE(rewind ? window->Rewind_MouseDown(5, 5) : window->FastForward_MouseDown(5, 5));
          EXPECT_EQ(first->Volume(), 0);
          Run(0.01);
          if (rewind)
            window->Rewind_MouseUp(5, 5);
          else
            window->FastForward_MouseUp(5, 5);
          EXPECT_FALSE(window->TransportMoving);
          // Its own song goes on: the row waiting selected is not taken for it.
          EXPECT_EQ(window->IndexOfPlayingSong, 0);
          EXPECT_EQ(window->Playlist->ListIndex(), 1);
          EXPECT_EQ(first->Volume(), 256);
          EXPECT_DOUBLE_EQ(first->Rate(), 1.0);
          EXPECT_TRUE(first->isPlaying());
          if (rewind)
            EXPECT_LT(first->Position(), before);
          else
            EXPECT_GT(first->Position(), before);
          break;
        }
      }
      // The waiting one keeps its own.
      EXPECT_EQ(idle->Volume(), secondVolume);
      // (An armed player's rate reads 0: its tuning is heard below.)
      out->SetRecording(true);
      platform::media::MoviePlayer* sounding = RunUntilSecondSongSounds(2.0);
      ASSERT_TRUE(sounding) << "the second song was not handed over to";
      EXPECT_EQ(sounding, idle);
      EXPECT_EQ(sounding->Volume(), secondVolume) << "the next song started at the playing song's volume";
      EXPECT_DOUBLE_EQ(sounding->Rate(), secondRate) << "the next song started at the playing song's pitch";
      // What the output renders of the second song's first frames: its own
      // level at its own rate (a frame of it every 1/rate output frames).
      Run(0.02);
      const std::vector<float> heard = Heard();
      const std::vector<float> own = Decoded(second);
      const int64_t played = std::llround(sounding->Position() * SR);
      const int64_t outFrames = std::llround(double(played) / secondRate);
      ASSERT_GT(played, 200);
      ASSERT_GE(int64_t(heard.size()), outFrames);
      const int64_t start = int64_t(heard.size()) - outFrames;
      const float gain = float(secondVolume) / 256.0f;
      // From its first frames on (the hand-over is sample-exact: nothing of
      // the first song is heard after them).
      int bad = 0;
      int64_t firstBad = -1;
      for (int64_t t = start + 2; t < int64_t(heard.size()) - 10; ++t) {
        const double at = double(t - start) * secondRate;
        const size_t i = size_t(at);
        if (i + 1 >= own.size()) break;
        const float expected = gain * float(own[i] + (at - double(i)) * (own[i + 1] - own[i]));
        if (std::abs(own[i + 1] - own[i]) > 0.01f) continue;  // the ramp's wrap
        // Four of its frames at most apart (its ramp climbs one step a frame).
        if (std::abs(heard[size_t(t)] - expected) > gain * 4.0f / 32768.0f && bad++ == 0) firstBad = t - start;
      }
      // Its pitch: its ramp climbs gain x rate a frame, window by window.
      for (int64_t b = start + 2; b + 16 < int64_t(heard.size()); b += 16) {
        if (heard[size_t(b + 16)] < heard[size_t(b)]) continue;  // the ramp's wrap
        const double slope = (heard[size_t(b + 16)] - heard[size_t(b)]) / 16.0 * 32768.0;
        EXPECT_NEAR(slope, gain * secondRate, gain * 0.004) << "at frame " << b - start << " of the second song";
      }
      EXPECT_EQ(bad, 0) << "the second song's first moments were not heard at its own level and pitch, from frame "
                        << firstBad;
      window->StopButtonPressed();
      Run(0.3);
      ASSERT_FALSE(window->ShowIsRunning);
      if (global != 0) {
        window->GlobalTuning->SetValue(0);
        window->GlobalTuning->ValueChanged();
      }
    }();
}

// Rewind held back to the song's start, or dragged off its button (the move
// paused), while the next song waits: the song rests there and plays on when
// let go; the next song is neither started by the move's stop nor lost, and
// follows on at the song's end.
TEST_F(NextSongSettingsTest, ARewindThatStopsTheSongLeavesTheNextSongWaiting) {
  const struct {
    const char* name;
    bool dragOff;
    double restsAt;  // where the song stands once let go (-1: before where it was)
  } cases[] = {{"held back to the start", false, 0.0}, {"dragged off the button", true, -1}};
  for (const auto& c : cases) [&] {
    SCOPED_TRACE(c.name);
    window->Playlist->DeleteAllRows();
    AddWav("First", "Off", 0.6);
    AddWav("Second", "On", 1.0);
    window->Playlist->SetListIndex(0);
    window->PlayButtonPressed();
    ASSERT_TRUE(window->ShowIsRunning);
    platform::media::MoviePlayer* first = window->SoundingPlayer();
    platform::media::MoviePlayer* idle = window->IdlePlayer();
    for (int ms = 0; ms < 1000 && !(idle->PlaysAfter(*first) && first->Position() >= 0.1); ++ms) Run(0.001);
    ASSERT_TRUE(idle->PlaysAfter(*first)) << "the next song is not armed in the idle player";
    const double before = first->Position();
    ASSERT_TRUE(window->Rewind_MouseDown(5, 5));
    if (c.dragOff) {
      Run(0.005);
      window->Rewind_MouseDrag(-1, 5);
      ASSERT_FALSE(first->isPlaying()) << "off the button the move does not pause";
    }
    // 0.4 s of song back at eight times the speed: the start is reached half-way.
    for (int ms = 0; ms < 50; ++ms) {
      Run(0.001);
      ASSERT_FALSE(idle->isPlaying()) << "the next song started " << ms << " ms into the move";
      ASSERT_EQ(window->IndexOfPlayingSong, 0);
    }
    window->Rewind_MouseUp(5, 5);
    const double restsAt = first->Position();
    if (c.restsAt >= 0)
      EXPECT_DOUBLE_EQ(restsAt, c.restsAt);
    else
      EXPECT_LT(restsAt, before);
    EXPECT_EQ(window->IndexOfPlayingSong, 0);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(idle->isPlaying());
    // It plays on from there and hands over to the next song at its end.
    Run(0.05);
    EXPECT_EQ(window->IndexOfPlayingSong, 0);
    EXPECT_NEAR(first->Position(), restsAt + 0.05, 0.01);
    platform::media::MoviePlayer* sounding = RunUntilSecondSongSounds(1.0);
    ASSERT_TRUE(sounding) << "the second song was not handed over to";
    EXPECT_EQ(sounding, idle);
    EXPECT_EQ(sounding->Volume(), SongSettingRules::PlayerVolume(100));
    window->StopButtonPressed();
    Run(0.3);
    ASSERT_FALSE(window->ShowIsRunning);
  }();
}

}  // namespace
