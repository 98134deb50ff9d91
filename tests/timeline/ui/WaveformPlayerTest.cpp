// The timeline editors' song player: its design settings, the Play and Stop
// events the editor's transport follows, and the seek of the waveform canvas.
#include <gtest/gtest.h>

#include <QStringList>
#include <QtWidgets/qtestsupport_widgets.h>
#include <QWidget>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "timeline/ui/WaveformPlayer.h"

using platform::media::Movie;
using platform::media::NullOutput;
using timeline::WaveformPlayer;

namespace {

// Records every seek the player makes and carries it out.
class RecordingPlayer : public WaveformPlayer {
 public:
  using WaveformPlayer::WaveformPlayer;
  std::vector<double> seeks;

 protected:
  void SeekTo(double seconds) override {
    seeks.push_back(seconds);
    WaveformPlayer::SeekTo(seconds);
  }
};

// A song of `seconds` seconds (a quiet 8 kHz mono ramp keeps the file small).
std::shared_ptr<Movie> Song(double seconds, const char* name = "song.wav") {
  return Movie::Open(mediatest::WriteTestFile(name, mediatest::MakeWav(int64_t(seconds * 8000), 8000, 1)));
}

// The player on a hand-driven Null output, its Play and Stop events handled
// as the editor window handles them: the flag follows, the events are logged.
struct Rig {
  NullOutput out{NullOutput::Clock::Hand};
  RecordingPlayer player;
  QStringList events;

  explicit Rig(std::shared_ptr<Movie> movie) {
    player.SetOutput(&out);
    player.Play = [this] {
      player.isPlaying = true;
      events << "Play";
    };
    player.Stop = [this] {
      player.isPlaying = false;
      events << "Stop";
    };
    player.LoadSong(std::move(movie));
  }
};

}  // namespace

TEST(WaveformPlayer, IsAnInvisibleSongPlayerWithoutStripAutoplayOrLoop) {
  QWidget window;
  window.resize(200, 100);
  auto* player = new WaveformPlayer(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_FALSE(player->isVisible());
  EXPECT_EQ(player->Controller, 0);
  EXPECT_FALSE(player->AutoPlay);
  EXPECT_FALSE(player->isPlaying);
  EXPECT_EQ(player->m, nullptr);

  // Putting a song in neither starts it nor shows the player.
  player->LoadSong(Song(2));
  ASSERT_NE(player->m, nullptr);
  EXPECT_EQ(player->GetMovie(), player->m);
  EXPECT_FALSE(player->MoviePlayer::isPlaying());
  EXPECT_FALSE(player->isVisible());
  player->LoadSong(nullptr);
  EXPECT_FALSE(player->HasMovie());
  EXPECT_EQ(player->m, nullptr);
}

TEST(WaveformPlayer, PlayAndStopRaiseTheEventsTheTransportFollows) {
  Rig rig(Song(2));
  auto& p = rig.player;
  ASSERT_TRUE(p.HasMovie());
  p.PlayMovie();
  EXPECT_EQ(rig.events, QStringList{"Play"});
  EXPECT_TRUE(p.isPlaying);
  rig.out.Advance(0.5);
  EXPECT_NEAR(p.Position(), 0.5, 0.01);
  p.StopMovie();
  EXPECT_EQ(rig.events, (QStringList{"Play", "Stop"}));
  EXPECT_FALSE(p.isPlaying);
  // Stopping a stopped player raises nothing.
  p.StopMovie();
  EXPECT_EQ(rig.events.size(), 2);
}

TEST(WaveformPlayer, PlayingToTheEndRaisesStopAndDoesNotGoRound) {
  Rig rig(Song(200));
  auto& p = rig.player;
  ASSERT_NEAR(p.Duration(), 200.0, 1e-9);
  p.SetPlayerPosition(0.999);  // 199.8 s
  p.PlayMovie();
  ASSERT_TRUE(p.isPlaying);
  for (int i = 0; i < 10 && p.isPlaying; ++i) rig.out.Advance(0.1);
  EXPECT_EQ(rig.events, (QStringList{"Play", "Stop"}));
  EXPECT_FALSE(p.isPlaying);
  EXPECT_FALSE(p.MoviePlayer::isPlaying());
  EXPECT_EQ(p.LoopWraps(), 0u);
  EXPECT_NEAR(p.Position(), 200.0, 1e-6);
}

TEST(WaveformPlayer, SetPlayerPositionSeeksOnlyWhenThePositionDiffers) {
  Rig rig(Song(200));
  auto& p = rig.player;
  ASSERT_NEAR(p.Duration(), 200.0, 1e-9);

  p.SetPlayerPosition(0.5);
  EXPECT_EQ(p.seeks, std::vector<double>{100.0});
  EXPECT_DOUBLE_EQ(p.Position(), 100.0);
  p.SetPlayerPosition(0.5);
  EXPECT_EQ(p.seeks.size(), 1u);  // already there

  // A share that falls between two sample frames is already there too once
  // the player has taken it.
  p.SetPlayerPosition(0.1234567);
  ASSERT_EQ(p.seeks.size(), 2u);
  p.SetPlayerPosition(0.1234567);
  EXPECT_EQ(p.seeks.size(), 2u);
  EXPECT_NEAR(p.Position(), 24.69134, 1e-4);

  // Beyond the song: the end, once.
  p.SetPlayerPosition(1.5);
  p.SetPlayerPosition(1.0);
  ASSERT_EQ(p.seeks.size(), 3u);
  EXPECT_DOUBLE_EQ(p.seeks.back(), 200.0);
  EXPECT_DOUBLE_EQ(p.Position(), 200.0);

  // While playing the position moves on, so the same share seeks back to it.
  p.SetPlayerPosition(0.5);
  p.PlayMovie();
  rig.out.Advance(0.25);
  p.SetPlayerPosition(0.5);
  ASSERT_EQ(p.seeks.size(), 5u);
  EXPECT_DOUBLE_EQ(p.seeks.back(), 100.0);
  EXPECT_TRUE(p.isPlaying);
  EXPECT_NEAR(p.Position(), 100.0, 0.01);
  p.StopMovie();
}

TEST(WaveformPlayer, SetPlayerPositionWithoutASongDoesNothing) {
  RecordingPlayer p;
  p.SetPlayerPosition(0.5);
  EXPECT_TRUE(p.seeks.empty());
  EXPECT_DOUBLE_EQ(p.Position(), 0.0);
}
