#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>
#include <QtCore/qtestsupport_core.h>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/media/AudioOutput.h"
#include "platform/media/BackgroundJobs.h"
#include "platform/media/FFmpegSource.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/platform/media/MidiTestSong.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FileOpens.h"

using platform::media::Movie;
using platform::media::MoviePlayer;
using platform::media::NullOutput;

namespace {

constexpr double kFrame = 1.0 / 44100;

// A player on a hand-driven Null output that records what it was given and
// the events it raised.
struct Rig {
  NullOutput out{NullOutput::Clock::Hand};
  MoviePlayer player;
  QStringList events;

  explicit Rig(std::shared_ptr<Movie> movie) {
    player.SetOutput(&out);
    player.Play = [this] { events << "Play"; };
    player.Stop = [this] { events << "Stop"; };
    player.SetMovie(std::move(movie));
  }
  // Ramp frame indexes of the left channel recorded so far.
  std::vector<int64_t> Indexes() const {
    std::vector<int64_t> v;
    const auto& r = out.Recorded();
    for (size_t i = 0; i < r.size(); i += 2) v.push_back(mediatest::RampIndex(r[i]));
    return v;
  }
};

std::shared_ptr<Movie> RampMovie(int64_t frames, const char* name = "ramp.wav") {
  return Movie::Open(mediatest::WriteTestFile(name, mediatest::MakeWav(frames, 44100, 2)));
}

}  // namespace

TEST(MediaPlayer, PositionIsClampedAndSettableWhileStopped) {
  Rig rig(RampMovie(44100));
  auto& p = rig.player;
  EXPECT_DOUBLE_EQ(p.Duration(), 1.0);
  EXPECT_DOUBLE_EQ(p.Position(), 0.0);
  p.SetPosition(0.5);
  EXPECT_DOUBLE_EQ(p.Position(), 0.5);
  p.SetPosition(-3);
  EXPECT_DOUBLE_EQ(p.Position(), 0.0);
  p.SetPosition(1000000.0);  // far past the end: how the program finds a movie's end
  EXPECT_DOUBLE_EQ(p.Position(), 1.0);
  EXPECT_DOUBLE_EQ(p.Rate(), 0.0);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_TRUE(rig.events.isEmpty());

  // Without a movie nothing moves and nothing fires.
  MoviePlayer empty;
  empty.SetPosition(5);
  empty.PlayMovie();
  EXPECT_DOUBLE_EQ(empty.Position(), 0.0);
  EXPECT_FALSE(empty.isPlaying());
}

TEST(MediaPlayer, PlaysFromThePositionAndStopsWithEvents) {
  Rig rig(RampMovie(44100));
  auto& p = rig.player;
  rig.out.SetRecording(true);
  p.SetPosition(0.25);
  p.PlayMovie();
  EXPECT_EQ(rig.events, QStringList{"Play"});
  EXPECT_TRUE(p.isPlaying());
  EXPECT_DOUBLE_EQ(p.Rate(), 1.0);
  p.PlayMovie();  // already playing: nothing
  EXPECT_EQ(rig.events.size(), 1);

  rig.out.AdvanceFrames(4410);
  EXPECT_NEAR(p.Position(), 0.35, kFrame / 2);
  const auto idx = rig.Indexes();
  ASSERT_EQ(idx.size(), 4410u);
  for (size_t i = 0; i < idx.size(); ++i) ASSERT_EQ(idx[i], 11025 + int64_t(i)) << i;

  p.StopMovie();
  EXPECT_EQ(rig.events, (QStringList{"Play", "Stop"}));
  EXPECT_DOUBLE_EQ(p.Rate(), 0.0);
  p.StopMovie();  // not playing: no second Stop
  EXPECT_EQ(rig.events.size(), 2);
  // The clock runs on; a stopped player keeps its place and adds nothing.
  rig.out.ClearRecorded();
  rig.out.AdvanceFrames(1000);
  EXPECT_NEAR(p.Position(), 0.35, kFrame / 2);
  for (float v : rig.out.Recorded()) ASSERT_EQ(v, 0.0f);

  // Playing on continues without losing or repeating a sample.
  p.PlayMovie();
  rig.out.AdvanceFrames(100);
  EXPECT_EQ(rig.Indexes().back(), 11025 + 4410 + 99);
}

TEST(MediaPlayer, EndOfMediaStopsAtTheExactEnd) {
  Rig rig(RampMovie(22050));
  auto& p = rig.player;
  p.SetPosition(0.4);
  p.PlayMovie();
  rig.out.Advance(0.5);
  EXPECT_EQ(rig.events, (QStringList{"Play", "Stop"}));
  EXPECT_FALSE(p.isPlaying());
  EXPECT_DOUBLE_EQ(p.Position(), 0.5);
  // The end probe of the stop handling: the player cannot move past its end.
  p.SetPosition(p.Position() + 0.3);
  EXPECT_DOUBLE_EQ(p.Position(), 0.5);

  // Playing at the end without looping stops again at once.
  p.PlayMovie();
  rig.out.AdvanceFrames(512);
  EXPECT_EQ(rig.events, (QStringList{"Play", "Stop", "Play", "Stop"}));
}

// A file cut while it plays (a disk or network share failing under it): the
// song ends where its data ends, the position stays where the sound ended
// rather than jump to the length the file promised, and the player says that
// it ended short. A song played to its end does not.
TEST(MediaPlayer, AFileCutWhileItPlaysEndsWhereItsSoundEnds) {
  const QString path = mediatest::WriteTestFile("cut.wav", mediatest::MakeWav(44100 * 6, 44100, 2));
  Rig rig(Movie::Open(path));
  auto& p = rig.player;
  rig.out.SetRecording(true);
  p.PlayMovie();
  rig.out.Advance(0.5);
  // The data now ends at 3 s; the decoder has read about 2.2 s by now.
  std::filesystem::resize_file(path.toStdString(), 44 + 3 * 44100 * 4);
  rig.out.Advance(2.4);
  EXPECT_EQ(rig.events, QStringList{"Play"});
  EXPECT_FALSE(p.EndedShort());
  rig.out.Advance(0.2);
  EXPECT_EQ(rig.events, (QStringList{"Play", "Stop"}));
  EXPECT_TRUE(p.EndedShort());
  EXPECT_DOUBLE_EQ(p.Position(), 3.0);
  EXPECT_DOUBLE_EQ(p.Duration(), 6.0);
  const auto idx = rig.Indexes();
  ASSERT_GE(idx.size(), 3u * 44100);
  EXPECT_EQ(idx[3 * 44100 - 1], (3 * 44100 - 1) % 32000) << "the last sound is the file's last frame";
  for (size_t i = 3 * 44100; i < idx.size(); ++i) ASSERT_EQ(rig.out.Recorded()[2 * i], 0.0f) << i;
  // Moving the position, or playing again, is a fresh start.
  p.SetPosition(1.0);
  EXPECT_FALSE(p.EndedShort());

  Rig whole(RampMovie(22050, "whole.wav"));
  whole.player.PlayMovie();
  whole.out.Advance(0.6);
  EXPECT_EQ(whole.events, (QStringList{"Play", "Stop"}));
  EXPECT_FALSE(whole.player.EndedShort());
  EXPECT_DOUBLE_EQ(whole.player.Position(), 0.5);
}

TEST(MediaPlayer, RateMovesPositionAndPitchTogether) {
  Rig rig(RampMovie(44100 * 3));
  auto& p = rig.player;
  p.PlayMovie();
  p.SetRate(1.06);
  EXPECT_DOUBLE_EQ(p.Rate(), 1.06);
  rig.out.Advance(1.0);
  EXPECT_NEAR(p.Position(), 1.06, 2 * kFrame);

  // The rate set while stopped is the one the next start uses; Rate reads 0.
  p.StopMovie();
  p.SetRate(0.97);
  EXPECT_DOUBLE_EQ(p.Rate(), 0.0);
  p.SetPosition(0);
  p.PlayMovie();
  EXPECT_DOUBLE_EQ(p.Rate(), 0.97);
  rig.out.Advance(1.0);
  EXPECT_NEAR(p.Position(), 0.97, 2 * kFrame);
  p.SetRate(0);  // rate 0 stops
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(rig.events.back(), "Stop");
}

TEST(MediaPlayer, RewindAndFastForwardMoveSilentlyAndRestOnTheBounds) {
  Rig rig(RampMovie(44100 * 2));
  auto& p = rig.player;
  rig.out.SetRecording(true);
  p.SetPosition(1.0);
  p.PlayMovie();
  p.SetRate(-8.0);
  rig.out.Advance(0.1);
  EXPECT_NEAR(p.Position(), 0.2, 2 * kFrame);
  rig.out.Advance(0.1);  // reaches the start and rests there
  EXPECT_DOUBLE_EQ(p.Position(), 0.0);
  EXPECT_EQ(rig.events, (QStringList{"Play", "Stop"}));
  for (float v : rig.out.Recorded()) ASSERT_EQ(v, 0.0f);

  // Back to normal speed: it sounds from where the move left it.
  p.SetRate(1.0);
  p.SetPosition(0.5);
  p.PlayMovie();
  p.SetRate(8.0);
  rig.out.Advance(0.1);
  EXPECT_NEAR(p.Position(), 1.3, 2 * kFrame);
  p.SetRate(1.0);
  rig.out.ClearRecorded();
  rig.out.AdvanceFrames(256);
  const auto idx = rig.Indexes();
  EXPECT_NEAR(double(idx.front()), 1.3 * 44100 - 32000, 2);  // the ramp wraps at 32000
  for (size_t i = 1; i < idx.size(); ++i) ASSERT_EQ(idx[i], idx[i - 1] + 1);
}

// A move begun while the song is heard goes on from where it was heard, not
// from where it last started; back to its speed, it sounds from the place
// the move reached.
TEST(MediaPlayer, AMoveBegunWhileASongSoundsGoesOnFromWhereItIs) {
  const struct {
    const char* name;
    double rate;      // the song's speed before the move
    double moveRate;  // the move's
  } cases[] = {
      {"fast forward", 1.0, 8.0},
      {"rewind", 1.0, -8.0},
      {"fast forward in a tuned song", 0.97, 8.0},
      {"rewind in a tuned song", 1.006, -8.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(RampMovie(44100 * 3));
    auto& p = rig.player;
    rig.out.SetRecording(true);
    p.SetPosition(0);
    p.PlayMovie();
    p.SetRate(c.rate);
    rig.out.Advance(1.0);
    const double from = p.Position();
    ASSERT_NEAR(from, c.rate, 2 * kFrame);
    p.SetRate(c.moveRate);
    rig.out.ClearRecorded();
    rig.out.Advance(0.05);
    const double reached = p.Position();
    EXPECT_NEAR(reached, from + c.moveRate * 0.05, 2 * kFrame) << "the move did not begin where the song stood";
    for (float v : rig.out.Recorded()) ASSERT_EQ(v, 0.0f) << "heard during the move";
    p.SetRate(c.rate);
    rig.out.ClearRecorded();
    rig.out.AdvanceFrames(256);
    const auto idx = rig.Indexes();
    ASSERT_FALSE(idx.empty());
    const int64_t at = std::llround(std::floor(reached * 44100)) % 32000;  // the ramp wraps at 32000
    EXPECT_NEAR(double(idx.front()), double(at), 2) << "not heard from the place reached";
  }
}

TEST(MediaPlayer, LoopingIsGaplessAndSampleExact) {
  const int64_t n = 10000;
  Rig rig(RampMovie(n));
  auto& p = rig.player;
  rig.out.SetRecording(true);
  rig.player.Looping = true;
  p.PlayMovie();
  rig.out.AdvanceFrames(3 * n + 777);
  const auto idx = rig.Indexes();
  for (size_t i = 0; i < idx.size(); ++i) ASSERT_EQ(idx[i], int64_t(i) % n) << "frame " << i;
  EXPECT_TRUE(p.isPlaying());
  EXPECT_EQ(rig.events, QStringList{"Play"});
  EXPECT_NEAR(p.Position(), 777.0 / 44100, kFrame / 2);

  // Looping switched off: the pass under way is the last one.
  rig.player.Looping = false;
  rig.out.AdvanceFrames(2 * n);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(rig.events, (QStringList{"Play", "Stop"}));
  EXPECT_DOUBLE_EQ(p.Position(), double(n) / 44100);
}

TEST(MediaPlayer, SelectionOnlyPlayLoopsTheSelection) {
  Rig rig(RampMovie(44100));
  auto& p = rig.player;
  rig.out.SetRecording(true);
  p.SetSelectionStart(0.1);
  p.SetSelectionLength(0.05);
  p.SetPosition(0);
  p.Looping = true;
  p.SetPlaySelectionOnly(true);
  p.PlayMovie();
  rig.out.AdvanceFrames(2205 * 3 + 10);
  const auto idx = rig.Indexes();
  for (size_t i = 0; i < idx.size(); ++i) ASSERT_EQ(idx[i], 4410 + int64_t(i) % 2205) << i;

  // Not looping: play stops at the selection's end.
  p.Looping = false;
  rig.out.AdvanceFrames(4410);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_NEAR(p.Position(), 0.15, kFrame / 2);
}

TEST(MediaPlayer, SeekingWhilePlayingAndVolume) {
  Rig rig(RampMovie(44100));
  auto& p = rig.player;
  rig.out.SetRecording(true);
  p.PlayMovie();
  rig.out.AdvanceFrames(1000);
  p.SetPosition(0.75);
  EXPECT_DOUBLE_EQ(p.Position(), 0.75);
  rig.out.ClearRecorded();
  rig.out.AdvanceFrames(300);
  auto idx = rig.Indexes();
  EXPECT_EQ(idx.front(), 33075 - 32000);  // the ramp wraps at 32000
  EXPECT_EQ(idx.back(), 33075 - 32000 + 299);

  // Volume 128 is half the level; 0 is silence; out-of-range values are clamped.
  const float full = rig.out.Recorded()[0];
  p.SetVolume(128);
  rig.out.ClearRecorded();
  p.SetPosition(0.75);
  rig.out.AdvanceFrames(1);
  EXPECT_FLOAT_EQ(rig.out.Recorded()[0], full / 2);
  p.SetVolume(-5);
  EXPECT_EQ(p.Volume(), 0);
  p.SetVolume(999);
  EXPECT_EQ(p.Volume(), 256);
}

TEST(MediaPlayer, TwoPlayersShareOneMovie) {
  auto movie = RampMovie(44100);
  NullOutput out(NullOutput::Clock::Hand);
  MoviePlayer a, b;
  a.SetOutput(&out);
  b.SetOutput(&out);
  a.SetMovie(movie);
  b.SetMovie(movie);
  int stops = 0;
  b.Stop = [&] { ++stops; };
  a.SetPosition(0.5);
  a.PlayMovie();
  b.PlayMovie();
  out.Advance(0.25);
  EXPECT_NEAR(a.Position(), 0.75, kFrame / 2);
  EXPECT_NEAR(b.Position(), 0.25, kFrame / 2);
  a.StopMovie();
  out.Advance(1.0);
  EXPECT_NEAR(a.Position(), 0.75, kFrame / 2);
  EXPECT_DOUBLE_EQ(b.Position(), 1.0);
  EXPECT_EQ(stops, 1);
  // Replacing the movie of one leaves the other alone.
  a.SetMovie(nullptr);
  EXPECT_FALSE(a.HasMovie());
  EXPECT_TRUE(b.HasMovie());
  EXPECT_DOUBLE_EQ(b.Position(), 1.0);
}

TEST(MediaPlayer, MidiSongPlaysThroughThePlayer) {
  if (platform::media::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  miditest::ScopedReader reader;
  Rig rig(Movie::Open(mediatest::WriteTestFile("scale.mid", miditest::ScaleSong())));
  ASSERT_TRUE(rig.player.HasMovie());
  rig.out.SetRecording(true);
  rig.player.SetPosition(3.5);
  rig.player.PlayMovie();
  rig.out.Advance(1.0);
  EXPECT_EQ(rig.events, (QStringList{"Play", "Stop"}));
  EXPECT_DOUBLE_EQ(rig.player.Position(), 4.0);
  float peak = 0;
  for (float v : rig.out.Recorded()) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.01f);
}

TEST(MediaPlayer, HandlerExceptionsDoNotStopTheEngine) {
  Rig rig(RampMovie(4410));
  rig.player.Stop = [] { throw std::runtime_error("handler failed"); };
  rig.player.PlayMovie();
  rig.out.Advance(0.2);
  EXPECT_FALSE(rig.player.isPlaying());
  EXPECT_DOUBLE_EQ(rig.player.Position(), 0.1);
}

TEST(MediaPlayer, RunsOnARealTimeNullOutput) {
  // The clock of a machine without a sound card: the position moves on by
  // itself and the end of the song raises Stop through the player's timer.
  NullOutput out(NullOutput::Clock::RealTime);
  MoviePlayer p;
  p.SetOutput(&out);
  p.SetMovie(RampMovie(4410));
  int stops = 0;
  p.Stop = [&] { ++stops; };
  p.PlayMovie();
  QElapsedTimer t;
  t.start();
  while (stops == 0 && t.elapsed() < 10000) QTest::qWait(5);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_DOUBLE_EQ(p.Position(), 0.1);
}

// Without a sound card the stand-in output's thread mixes only while
// something plays: with the player stopped it mixes no block at all (no
// wake-ups of the process), and a start, or a seek whose old blocks must be
// let go of, has it mix again.
TEST(MediaPlayer, TheRealTimeNullOutputMixesNoBlockWhileNothingPlays) {
  NullOutput out(NullOutput::Clock::RealTime);
  MoviePlayer p;
  p.SetOutput(&out);
  p.SetMovie(RampMovie(44100 * 5));
  // Rests, and mixes nothing while it does.
  const auto expectNoBlocks = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(mediatest::Eventually([&] { return out.Resting(); }));
    const int64_t frames = out.FramesOutput();
    QTest::qWait(50);  // four blocks' time
    EXPECT_EQ(out.FramesOutput(), frames);
    EXPECT_TRUE(out.Resting());
  };
  expectNoBlocks("with the song loaded, stopped");
  p.PlayMovie();
  EXPECT_TRUE(mediatest::Eventually([&] { return p.Position() >= 0.1; }));
  p.StopMovie();
  expectNoBlocks("after the stop");
  const int64_t beforeSeek = out.FramesOutput();
  p.SetPosition(2.0);
  EXPECT_TRUE(mediatest::Eventually([&] { return out.FramesOutput() > beforeSeek; }));
  expectNoBlocks("after a seek");
  p.PlayMovie();
  EXPECT_TRUE(mediatest::Eventually([&] { return p.Position() >= 2.1; }));
  p.StopMovie();
}

TEST(MediaPlayer, CompressedSongsLoopWithoutAGapToo) {
  const QByteArray mp3 = mediatest::MakeMp3(44100, 44100);
  if (mp3.isEmpty()) GTEST_SKIP() << "this FFmpeg has no MP3 encoder";
  Rig rig(Movie::Open(mediatest::WriteTestFile("loop.mp3", mp3)));
  ASSERT_TRUE(rig.player.HasMovie());
  const size_t n = size_t(rig.player.GetMovie()->FrameCount());
  rig.out.SetRecording(true);
  rig.player.Looping = true;
  rig.player.PlayMovie();
  rig.out.AdvanceFrames(int64_t(n) * 2 + 5000);
  const auto& r = rig.out.Recorded();
  // Each pass is the first one again, sample for sample, right from the wrap.
  for (size_t pass = 1; pass <= 2; ++pass)
    for (size_t i = 0; i < 5000 * 2; ++i) ASSERT_EQ(r[pass * n * 2 + i], r[i]) << "pass " << pass << " sample " << i;
  EXPECT_EQ(rig.events, QStringList{"Play"});
}

namespace {

// A song whose decoder does not begin until the test lets it: a decoder still
// loading a SoundFont when its player is given another song.
class GatedMovie : public Movie {
 public:
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false, open = false, left = false;
  };
  GatedMovie(std::shared_ptr<Movie> inner, std::shared_ptr<Gate> gate)
      : Movie(inner->Path(), Kind::Audio, inner->FrameCount()), inner_(std::move(inner)), gate_(std::move(gate)) {}
  std::unique_ptr<platform::media::AudioSource> CreateSource() const override {
    std::unique_lock<std::mutex> lock(gate_->mutex);
    gate_->entered = true;
    gate_->changed.notify_all();
    // Bounded, so that a player that waits for it cannot hang the test.
    gate_->changed.wait_for(lock, std::chrono::seconds(3), [this] { return gate_->open; });
    gate_->left = true;
    return inner_->CreateSource();
  }

 private:
  std::shared_ptr<Movie> inner_;
  std::shared_ptr<Gate> gate_;
};

}  // namespace

// Giving a player another song lets its old decoder end by itself: the
// player's thread (the show's) never waits for one still busy.
TEST(MediaPlayer, ANewSongDoesNotWaitForTheOldSongsBusyDecoder) {
  auto gate = std::make_shared<GatedMovie::Gate>();
  Rig rig(std::make_shared<GatedMovie>(RampMovie(4410), gate));
  {
    std::unique_lock<std::mutex> lock(gate->mutex);
    gate->changed.wait(lock, [&] { return gate->entered; });
  }
  rig.player.SetMovie(RampMovie(44100, "next.wav"));
  {
    std::lock_guard<std::mutex> lock(gate->mutex);
    EXPECT_FALSE(gate->left) << "the player waited for the old song's decoder";
    gate->open = true;
  }
  gate->changed.notify_all();
  platform::media::WaitForBackgroundMediaJobs();
  EXPECT_TRUE(gate->left);
  // The new song plays as ever.
  rig.out.SetRecording(true);
  rig.player.PlayMovie();
  rig.out.AdvanceFrames(441);
  const std::vector<int64_t> heard = rig.Indexes();
  ASSERT_EQ(heard.size(), 441u);
  for (size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], int64_t(i)) << i;
}

// A song waiting in one player is played by another without its file being
// opened again: the taker starts from what the other decoded ahead, with its
// own settings, and the other is left empty. Nothing is taken from or by a
// player that plays, from one armed to follow on, from an empty player or
// from itself.
TEST(MediaPlayer, TakingAnotherPlayersMoviePlaysWhatItDecodedAhead) {
  NullOutput out{NullOutput::Clock::Hand};
  MoviePlayer waiting, player, leader, other;
  for (MoviePlayer* p : {&waiting, &player, &leader, &other}) p->SetOutput(&out);
  QStringList events;
  player.Play = [&] { events << "Play"; };
  waiting.Play = [&] { events << "waiting's Play"; };
  std::shared_ptr<Movie> taken = RampMovie(44100, "taken.wav"), led = RampMovie(44100, "leader.wav");
  testsupport::FileOpens takenOpens(taken->Path()), ledOpens(led->Path());
  ASSERT_TRUE(takenOpens.IsWatching() && ledOpens.IsWatching());
  waiting.SetMovie(taken);
  leader.SetMovie(led);
  // Both decoders have opened their files.
  ASSERT_TRUE(mediatest::Eventually([&] { return takenOpens.Count() >= 1 && ledOpens.Count() >= 1; }));

  EXPECT_FALSE(player.TakeMovieOf(player));
  EXPECT_FALSE(player.TakeMovieOf(other)) << "it has no movie";

  const int opened = takenOpens.Count();
  ASSERT_TRUE(player.TakeMovieOf(waiting));
  EXPECT_FALSE(waiting.HasMovie());
  EXPECT_DOUBLE_EQ(waiting.Duration(), 0.0);
  EXPECT_DOUBLE_EQ(player.Duration(), 1.0);
  EXPECT_DOUBLE_EQ(player.Position(), 0.0);
  player.SetVolume(128);
  out.SetRecording(true);
  player.PlayMovie();
  out.AdvanceFrames(256);
  EXPECT_EQ(takenOpens.Count(), opened);
  EXPECT_EQ(events, QStringList{"Play"});
  const std::vector<float>& r = out.Recorded();
  ASSERT_EQ(r.size(), 512u);
  for (int64_t f = 0; f < 256; ++f) ASSERT_EQ(mediatest::RampIndex(r[size_t(f) * 2] * 2), f) << "at the taker's volume";

  EXPECT_FALSE(other.TakeMovieOf(player)) << "it plays";
  EXPECT_FALSE(player.TakeMovieOf(leader)) << "the taker plays";
  EXPECT_TRUE(player.HasMovie());
  player.StopMovie();
  other.SetMovie(taken);
  ASSERT_TRUE(other.PlayAfter(leader));
  EXPECT_FALSE(waiting.TakeMovieOf(other)) << "it is armed to follow on";
  EXPECT_TRUE(other.HasMovie());
  other.CancelPlayAfter();
  // The one left empty takes a song of its own as before.
  waiting.SetMovie(taken);
  EXPECT_DOUBLE_EQ(waiting.Duration(), 1.0);
}
