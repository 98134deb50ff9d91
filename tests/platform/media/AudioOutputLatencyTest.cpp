// How late the sound of a block is heard, and the position the cues follow
// that comes of it: what was handed to the output less its latency.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/media/AudioOutput.h"
#include "platform/media/HeardFrame.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/support/MediaTestAudio.h"

using platform::media::HandedBlock;
using platform::media::HeardFrame;
using platform::media::kSampleRate;
using platform::media::LatencyFromCallbackTimes;
using platform::media::Movie;
using platform::media::MoviePlayer;
using platform::media::NullOutput;

namespace {

TEST(MediaOutputLatency, IsHowFarAheadOfItsSoundingACallbackHandedItsBlockOver) {
  struct Case {
    const char* name;
    double previous, current, dac;
    double expected;
  };
  const Case cases[] = {
      // A JACK server at 256 frames: its playback latency of two periods, not
      // the one period the stream was opened with.
      {"two periods ahead", 0.0, 12.000, 12.000 + 512.0 / 44100, 512.0 / 44100},
      {"a later callback's own lead replaces the one before", 0.0058, 3.5, 3.52, 0.02},
      {"a host that gives no times keeps what was known", 0.0116, 0.0, 0.0, 0.0116},
      {"no lead at all keeps it too", 0.0116, 5.0, 5.0, 0.0116},
      {"a sounding before the handing over is no latency", 0.0116, 5.0, 4.99, 0.0116},
      {"nor is a second or more", 0.0116, 5.0, 6.5, 0.0116},
      {"before any: nothing known stays nothing", 0.0, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(LatencyFromCallbackTimes(c.previous, c.current, c.dac), c.expected, 1e-9);
  }
}

// The frame heard from the block a host last handed over. The host runs its
// period (128-2,048 frames) as one callback or as several of 256 frames back
// to back at the period's start, each timed further ahead; the period's
// first frame is `lead` frames from its sound. Song frame 10,000 starts the
// period, the frames before it were handed over without a gap.
TEST(MediaOutputLatency, TheFrameHeardRunsThroughTheWholePeriodTheHostDelivers) {
  struct Case {
    const char* name;
    int period, block;  // the host's period and the blocks it asks for
    double lead;        // frames from the period's first callback to its first frame's sound
    double start;       // song frame of the period's first frame
    double at;          // frames of time since the period's first callback
    double expected;
  };
  const Case cases[] = {
      {"128-frame period, one block, inside it", 128, 128, 256, 10000, 100, 10000 + 100 - 256},
      {"256-frame period, one block, a quarter in", 256, 256, 512, 10000, 64, 10000 + 64 - 512},
      {"512 frames in two blocks, at the end", 512, 256, 1024, 10000, 511, 10000 + 511 - 1024},
      {"1,024 frames in four blocks, 900 in", 1024, 256, 2048, 10000, 900, 10000 + 900 - 2048},
      {"1,024 frames in four blocks, just after the last", 1024, 256, 2048, 10000, 10, 10000 + 10 - 2048},
      {"2,048 frames in eight blocks, just before the next", 2048, 256, 4096, 10000, 2047, 10000 + 2047 - 4096},
      {"2,048 frames in one block, 1,500 in", 2048, 2048, 4096, 10000, 1500, 10000 + 1500 - 4096},
      // The next callback comes late: what was handed over still sounds.
      {"a late callback, half a period after it was due", 1024, 256, 2048, 10000, 1536, 10000 + 1536 - 2048},
      // No callback for a long while (a lost period, an xrun): the position
      // holds at the end of what was handed over, and goes no further.
      {"an xrun gap: at most the end of what was handed over", 256, 256, 512, 10000, 2560, 10256},
      {"an xrun gap in a split period", 1024, 256, 2048, 10000, 9000, 11024},
      // The first block of a start: before its first frame sounds the frame
      // heard lies before it, by the frames still to come.
      {"a start, not yet heard", 256, 256, 512, 0, 100, 100 - 512},
      {"a start, just heard", 256, 256, 512, 0, 512, 0},
      {"a start in a split period, not yet heard", 1024, 256, 2048, 0, 1000, 1000 - 2048},
  };
  const double ns = 1e9 / kSampleRate;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The period's callbacks, 20 us apart; the last one handed over counts.
    const int blocks = c.period / c.block;
    const int64_t first = 5'000'000'000;
    HandedBlock last;
    for (int k = 0; k < blocks; ++k) {
      const int64_t handed = first + int64_t(k) * 20'000;
      last = {c.start + k * c.block, double(c.block), 1.0, handed,
              ((c.lead + k * c.block) * ns - double(handed - first)) * 1e-9};
    }
    const int64_t now = std::max<int64_t>(first + int64_t(c.at * ns), last.handedNs);
    EXPECT_NEAR(HeardFrame(last, now), c.expected, 1.0);
  }
}

// The block's own figures: the rate, an underrun, a moment before the callback.
TEST(MediaOutputLatency, TheFrameHeardMovesAtTheRateWithinWhatTheBlockPlayed) {
  struct Case {
    const char* name;
    HandedBlock block;
    int64_t now;
    double expected;
  };
  const int64_t ms = 1'000'000;
  const Case cases[] = {
      {"at rate 1, 10 ms after it sounds", {1000, 512, 1.0, 0, 0.010}, 20 * ms, 1000 + 441},
      {"at rate 1.5 the frames go by faster", {1000, 768, 1.5, 0, 0.010}, 20 * ms, 1000 + 661.5},
      {"an underrun: nothing of the song in the block, it holds", {1000, 0, 1.0, 0, 0.010}, 20 * ms, 1000},
      {"a block cut short by an underrun holds at what it played", {1000, 100, 1.0, 0, 0.0}, 10 * ms, 1100},
      {"a moment before its callback counts as the callback's", {1000, 512, 1.0, 30 * ms, 0.010}, 20 * ms, 1000 - 441},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(HeardFrame(c.block, c.now), c.expected, 1e-6);
  }
}

// A hand-driven output whose sound is heard `latency` seconds after it was
// handed over, as a device's is.
class LateOutput : public NullOutput {
 public:
  explicit LateOutput(double seconds) : latency_(seconds) {}
  double Latency() const override { return latency_; }

 private:
  double latency_;
};

TEST(MediaOutputLatency, ThePlayingPositionIsWhatIsHeardNotWhatWasHandedOver) {
  const auto movie =
      Movie::Open(mediatest::WriteTestFile("latency.wav", mediatest::MakeWav(kSampleRate * 3, kSampleRate, 2)));
  ASSERT_TRUE(movie);
  const double latency = 512.0 / kSampleRate;
  LateOutput out(latency);
  out.PeriodFrames = 256;
  MoviePlayer player;
  player.SetOutput(&out);
  player.SetMovie(movie);
  player.PlayMovie();
  // Until the first sound is heard the position stays at the start, and the
  // position the cues follow lies before it: a cue at 0 s is not due yet.
  EXPECT_DOUBLE_EQ(player.Position(), 0.0);
  EXPECT_NEAR(player.HeardPosition(), -latency, 1e-9);
  out.AdvanceFrames(256);
  EXPECT_DOUBLE_EQ(player.Position(), 0.0);
  EXPECT_NEAR(player.HeardPosition(), (256 - 512) / double(kSampleRate), 1e-9);
  EXPECT_LT(player.HeardPosition() + 0.0005, 0.0);
  out.AdvanceFrames(256);
  EXPECT_NEAR(player.HeardPosition(), 0.0, 1e-9);
  out.AdvanceFrames(1024 - 512);
  EXPECT_NEAR(player.Position(), (1024 - 512) / double(kSampleRate), 1e-9);
  out.AdvanceFrames(kSampleRate);
  EXPECT_NEAR(player.Position(), 1.0 + (1024 - 512) / double(kSampleRate), 1e-9);
  // At twice the speed the frames on their way to be heard are twice as many.
  player.SetRate(2.0);
  out.AdvanceFrames(2048);
  const double handed = (1024 + kSampleRate + 2 * 2048) / double(kSampleRate);
  EXPECT_NEAR(player.Position(), handed - 2 * latency, 1e-6);
}

}  // namespace
