// A song that follows on from another (MoviePlayer::PlayAfter) on the
// hand-driven Null output: its first frame is the frame right after the
// other's last, mixed in the same output block wherever in the block that
// falls, and it never sounds on its own before.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/support/MediaTestAudio.h"

using platform::media::Movie;
using platform::media::MoviePlayer;
using platform::media::NullOutput;

namespace {

// The second song's content, told apart from the first's ramp; never 0 at a
// whole frame of the lengths used here.
int16_t OtherRamp(int64_t frame, int) { return int16_t(1000 + (frame * 7) % 20000); }

// Each a file of its own: a file is never rewritten while a movie has it open.
std::shared_ptr<Movie> Song(const QString& name, int64_t frames, const mediatest::SampleFn& fn) {
  static int files = 0;
  return Movie::Open(
      mediatest::WriteTestFile(QStringLiteral("%1 %2").arg(++files).arg(name), mediatest::MakeWav(frames, 44100, 2, fn)));
}

// What one song alone gives on the output at `rate`, `frames` frames long.
std::vector<float> Alone(const std::shared_ptr<Movie>& movie, double rate, int64_t frames) {
  NullOutput out(NullOutput::Clock::Hand);
  MoviePlayer p;
  p.SetOutput(&out);
  p.SetMovie(movie);
  p.SetRate(rate);
  out.SetRecording(true);
  p.PlayMovie();
  out.AdvanceFrames(frames);
  return out.Recorded();
}

// Frames up to the last one holding sound.
int64_t SoundingFrames(const std::vector<float>& s) {
  int64_t n = int64_t(s.size() / 2);
  while (n > 0 && s[size_t(n - 1) * 2] == 0.0f && s[size_t(n - 1) * 2 + 1] == 0.0f) --n;
  return n;
}

// Two players on one hand-driven output, recording; the next song's player
// raises its events into `events`.
struct Pair {
  NullOutput out{NullOutput::Clock::Hand};
  MoviePlayer first, next;
  QStringList events;

  Pair(const std::shared_ptr<Movie>& a, const std::shared_ptr<Movie>& b, bool nextMixedFirst, int period) {
    out.PeriodFrames = period;
    first.SetOutput(&out);
    next.SetOutput(&out);
    next.Play = [this] { events << "Play"; };
    next.Stop = [this] { events << "Stop"; };
    // The output mixes its voices in the order they came.
    if (nextMixedFirst) next.SetMovie(b);
    first.SetMovie(a);
    if (!nextMixedFirst) next.SetMovie(b);
    out.SetRecording(true);
  }
};

}  // namespace

TEST(MediaFollowOn, TheNextSongsFirstFrameIsTheFrameAfterTheLastOfTheOneBeforeInOneBlock) {
  struct Case {
    const char* name;
    int64_t firstFrames;
    int period;
    double firstRate, nextRate;
    bool nextMixedFirst;  // the next song's voice comes before the first's in the output's mix
  };
  const Case cases[] = {
      {"inside a block", 1000, 512, 1.0, 1.0, false},
      {"inside a block, the next song's voice mixed first", 1000, 512, 1.0, 1.0, true},
      {"on a block's last frame", 1023, 512, 1.0, 1.0, false},
      {"at a block's edge", 1024, 512, 1.0, 1.0, false},
      {"at a block's edge, the next song's voice mixed first", 1536, 512, 1.0, 1.0, true},
      {"after the block's first frame", 1025, 512, 1.0, 1.0, true},
      {"both songs tuned", 3001, 256, 1.015, 0.994, false},
      {"a first song shorter than a block", 100, 512, 1.0, 1.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto a = Song("first.wav", c.firstFrames, mediatest::RampSample);
    const auto b = Song("next.wav", 8000, OtherRamp);
    ASSERT_TRUE(a && b);
    const std::vector<float> aAlone = Alone(a, c.firstRate, c.firstFrames * 2 + 4096);
    const int64_t aFrames = SoundingFrames(aAlone);
    ASSERT_GT(aFrames, 0);
    const int64_t total = aFrames + 6000;
    const std::vector<float> bAlone = Alone(b, c.nextRate, total);

    Pair pair(a, b, c.nextMixedFirst, c.period);
    pair.first.SetRate(c.firstRate);
    pair.next.SetRate(c.nextRate);
    ASSERT_TRUE(pair.next.PlayAfter(pair.first));
    EXPECT_TRUE(pair.next.PlaysAfter(pair.first));
    pair.first.PlayMovie();
    pair.out.AdvanceFrames(aFrames + c.period);
    // It sounds, but the player is not the playing one until PlayMovie.
    EXPECT_FALSE(pair.first.isPlaying());
    EXPECT_FALSE(pair.next.isPlaying());
    EXPECT_EQ(pair.next.Rate(), 0.0);
    EXPECT_TRUE(pair.events.isEmpty());
    EXPECT_GT(pair.next.Position(), 0.0);
    pair.next.PlayMovie();
    EXPECT_EQ(pair.events, QStringList{"Play"});
    EXPECT_TRUE(pair.next.isPlaying());
    EXPECT_FALSE(pair.next.PlaysAfter(pair.first));
    pair.out.AdvanceFrames(total - (aFrames + c.period));

    const std::vector<float>& got = pair.out.Recorded();
    ASSERT_EQ(got.size(), size_t(total) * 2);
    for (int64_t i = 0; i < total * 2; ++i) {
      const float want = i < aFrames * 2 ? aAlone[size_t(i)] : bAlone[size_t(i - aFrames * 2)];
      ASSERT_EQ(got[size_t(i)], want) << "frame " << i / 2 << " channel " << i % 2 << "; the first song's last frame is "
                                      << aFrames - 1;
    }
    // The position counts from the next song's first frame.
    EXPECT_NEAR(pair.next.Position() * 44100, double(total - aFrames) * c.nextRate, 2.0);
  }
}

TEST(MediaFollowOn, ASongThatWaitsNeverSoundsOnItsOwn) {
  struct Case {
    const char* name;
    std::function<void(Pair&)> meanwhile;  // done half-way through the first song
    bool firstRunsOut;                     // the first song is left to end
  };
  const Case cases[] = {
      {"the first song is stopped", [](Pair& p) { p.first.StopMovie(); }, false},
      {"the first song's player gets another song", [](Pair& p) { p.first.SetMovie(Song("other.wav", 3000, mediatest::RampSample)); }, false},
      {"the wait is cancelled", [](Pair& p) { p.next.CancelPlayAfter(); }, true},
      {"the waiting player is stopped", [](Pair& p) { p.next.StopMovie(); }, true},
      {"the waiting player is given another song", [](Pair& p) { p.next.SetMovie(Song("else.wav", 3000, OtherRamp)); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pair pair(Song("first.wav", 2000, mediatest::RampSample), Song("next.wav", 3000, OtherRamp), false, 256);
    ASSERT_TRUE(pair.next.PlayAfter(pair.first));
    pair.first.PlayMovie();
    pair.out.AdvanceFrames(1000);
    c.meanwhile(pair);
    if (c.firstRunsOut) {
      EXPECT_FALSE(pair.next.PlaysAfter(pair.first));
    }
    pair.out.ClearRecorded();
    pair.out.AdvanceFrames(3000);
    const std::vector<float>& got = pair.out.Recorded();
    // What follows is the rest of the first song, when it goes on, and then silence.
    const int64_t rest = c.firstRunsOut ? 1000 : 0;
    for (int64_t i = rest * 2; i < int64_t(got.size()); ++i)
      ASSERT_EQ(got[size_t(i)], 0.0f) << "sound at frame " << i / 2 << " after the first song";
    EXPECT_TRUE(pair.events.isEmpty());
    EXPECT_EQ(pair.next.Position(), 0.0);
  }
}

TEST(MediaFollowOn, PlayStartsAWaitingSongAtOnceWhenTheFirstWillNotRunOutAnyMore) {
  Pair pair(Song("first.wav", 2000, mediatest::RampSample), Song("next.wav", 3000, OtherRamp), false, 256);
  ASSERT_TRUE(pair.next.PlayAfter(pair.first));
  pair.first.PlayMovie();
  pair.out.AdvanceFrames(500);
  // Play while the first still plays: it keeps waiting for the first's end.
  // (The hand-over of a show comes once the first has ended.)
  MoviePlayer third;
  third.SetOutput(&pair.out);
  third.SetMovie(Song("third.wav", 3000, OtherRamp));
  ASSERT_TRUE(third.PlayAfter(pair.next));
  pair.first.StopMovie();
  pair.out.ClearRecorded();
  pair.out.AdvanceFrames(256);
  EXPECT_EQ(SoundingFrames(pair.out.Recorded()), 0);
  pair.next.PlayMovie();
  EXPECT_EQ(pair.events, QStringList{"Play"});
  pair.out.AdvanceFrames(256);
  const std::vector<float>& got = pair.out.Recorded();
  // Silence for the block before Play, then the next song from its start.
  const std::vector<float> start = Alone(pair.next.GetMovie(), 1.0, 256);
  ASSERT_EQ(got.size(), size_t(512) * 2);
  for (size_t i = 0; i < 256 * 2; ++i) {
    ASSERT_EQ(got[i], 0.0f) << i;
    ASSERT_EQ(got[256 * 2 + i], start[i]) << i;
  }
  // And a song that follows on from it waits for its end, not the first's.
  EXPECT_TRUE(third.PlaysAfter(pair.next));
  EXPECT_EQ(third.Position(), 0.0);
}

TEST(MediaFollowOn, NothingIsArmedWithoutTwoMoviesOnOneOutput) {
  NullOutput out(NullOutput::Clock::Hand), other(NullOutput::Clock::Hand);
  MoviePlayer first, next;
  first.SetOutput(&out);
  next.SetOutput(&out);
  EXPECT_FALSE(next.PlayAfter(first));  // no movies
  first.SetMovie(Song("first.wav", 2000, mediatest::RampSample));
  EXPECT_FALSE(next.PlayAfter(first));  // none in the next player
  next.SetMovie(Song("next.wav", 2000, OtherRamp));
  next.SetOutput(&other);
  EXPECT_FALSE(next.PlayAfter(first));  // another output
  next.SetOutput(&out);
  EXPECT_FALSE(next.PlayAfter(next));  // nothing follows on from itself
  next.PlayMovie();
  EXPECT_FALSE(next.PlayAfter(first));  // already playing
  next.StopMovie();
  EXPECT_TRUE(next.PlayAfter(first));
  EXPECT_TRUE(next.PlaysAfter(first));
  EXPECT_FALSE(next.isPlaying());
}
