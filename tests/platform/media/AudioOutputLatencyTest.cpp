// How late the sound of a block is heard, and the position the cues follow
// that comes of it: what was handed to the output less its latency.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "platform/media/MoviePlayer.h"
#include "tests/support/MediaTestAudio.h"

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
  // Until the first sound is heard the position stays at the start.
  out.AdvanceFrames(256);
  EXPECT_DOUBLE_EQ(player.Position(), 0.0);
  out.AdvanceFrames(1024 - 256);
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
