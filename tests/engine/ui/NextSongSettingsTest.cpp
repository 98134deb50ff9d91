// The song volume and tuning pop-ups moved during a show: the players that
// hold the playing song follow the slider; a song waiting in the idle player
// keeps its own row's volume and tuning, and is heard so from its first frame
// after the hand-over.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/HeaderReadouts.h"
#include "engine/SongSettingRules.h"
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

// The song's sliders and the global tuning, for a song that goes on to the next and for a loop whose
// last pass hands over to it: the playing song takes the slider's value, the
// next one waits with and starts at its own row's.
TEST_F(NextSongSettingsTest, ASliderMovedWhileTheNextSongWaitsLeavesTheNextSongItsOwnSettings) {
  const struct {
    const char* name;
    const char* ending;
    double length;  // of the first song
    bool stop;      // a stop makes the loop's pass the last
  } songs[] = {
      {"a song that goes on", "Off", 0.6, false},
      {"a loop's last pass", "LoopGo", 0.3, true},
  };
  enum class Slider { Volume, Tuning, Global };
  const struct {
    const char* name;
    Slider slider;
  } sliders[] = {{"volume", Slider::Volume}, {"tuning", Slider::Tuning}, {"global tuning", Slider::Global}};
  for (const auto& song : songs)
    for (const auto& slider : sliders) {
      SCOPED_TRACE(std::string(song.name) + ", " + slider.name);
      window->Playlist->DeleteAllRows();
      out->SetRecording(false);
      AddWav("First", song.ending, song.length);
      const QString second = AddWav("Second", "On", 1.0);
      window->Playlist->SetCell(1, PlaylistRow::Vol, QStringLiteral("50"));
      window->Playlist->SetCell(1, PlaylistRow::Tun, QStringLiteral("+2"));
      const int secondVolume = SongSettingRules::PlayerVolume(50);
      // The global tuning moves every song: the next one is heard at its
      // own tuning under the new global one.
      const int global = slider.slider == Slider::Global ? 4 : 0;
      const double secondRate = HeaderReadouts::TunedRate(2, global);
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
      ASSERT_EQ(idle->Volume(), secondVolume) << "the next song was not armed with its own volume";
      // The playing song follows the slider.
      switch (slider.slider) {
        case Slider::Volume:
          window->ApplySongVolume(100 - 80);
          EXPECT_EQ(first->Volume(), SongSettingRules::PlayerVolume(80));
          break;
        case Slider::Tuning:
          window->ApplySongTuning(3);  // three steps down
          EXPECT_DOUBLE_EQ(first->Rate(), HeaderReadouts::TunedRate(-3, 0));
          break;
        case Slider::Global:
          window->GlobalTuning->SetValue(global);
          ASSERT_TRUE(window->GlobalTuning->ValueChanged);
          window->GlobalTuning->ValueChanged();
          EXPECT_DOUBLE_EQ(first->Rate(), HeaderReadouts::TunedRate(0, global));
          break;
      }
      // The waiting one keeps its own.
      EXPECT_EQ(idle->Volume(), secondVolume);
      // (An armed player's rate reads 0: its tuning is heard below.)
      out->SetRecording(true);
      platform::media::MoviePlayer* sounding = RunUntilSecondSongSounds(1.0);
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
    }
}

}  // namespace
