// Songs whose frames change their channel layout or rate part-way (two MP3s
// joined with `cat`, a mono frame among stereo ones): each part plays and
// is drawn as what it is, at its own pitch and for its own length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/media/AudioOutput.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/media/RawSoundData.h"
#include "tests/support/TestSupport.h"

using platform::media::Movie;
using platform::media::MoviePlayer;
using platform::media::NullOutput;

namespace {

constexpr int kRate = 44100;

// One channel of interleaved stereo.
std::vector<float> Channel(const std::vector<float>& stereo, int channel) {
  std::vector<float> v(stereo.size() / 2);
  for (size_t i = 0; i < v.size(); ++i) v[i] = stereo[2 * i + size_t(channel)];
  return v;
}

// The tone's pitch over [from, to) seconds, from its upward swings through
// zero (a swing must pass +-0.02, so that the codec's hiss in a pause counts
// for nothing).
double PitchOf(const std::vector<float>& samples, double from, double to) {
  const size_t a = size_t(from * kRate), b = std::min(samples.size(), size_t(to * kRate));
  int swings = 0;
  bool low = false;
  for (size_t i = a; i < b; ++i) {
    if (samples[i] < -0.02f) low = true;
    if (low && samples[i] > 0.02f) {
      ++swings;
      low = false;
    }
  }
  return b > a ? swings / (double(b - a) / kRate) : 0;
}

// The stretches of sound of 20 ms or more, in seconds: a sample within 2 ms
// of one louder than 0.02 sounds (a tone passes zero on every cycle; the gap
// where two files meet is silent but for the codec's click).
std::vector<std::pair<double, double>> SoundingStretches(const std::vector<float>& samples) {
  constexpr int64_t kReach = kRate / 500;
  std::vector<std::pair<double, double>> stretches;
  const auto add = [&](int64_t first, int64_t end) {
    if (end - first >= kRate / 50) stretches.emplace_back(double(first) / kRate, double(end) / kRate);
  };
  int64_t start = -1, lastLoud = -1;
  for (int64_t i = 0; i <= int64_t(samples.size()); ++i) {
    const bool loud = i < int64_t(samples.size()) && std::fabs(samples[size_t(i)]) > 0.02f;
    if (loud) {
      if (start < 0 || i - lastLoud > 2 * kReach) {
        if (start >= 0) add(start, lastLoud + 1);
        start = i;
      }
      lastLoud = i;
    }
  }
  if (start >= 0) add(start, lastLoud + 1);
  return stretches;
}

// What a hand-driven output recorded of the whole song, played from its
// start to its Stop.
std::vector<float> Played(const std::shared_ptr<Movie>& movie, int* stops) {
  NullOutput out{NullOutput::Clock::Hand};
  MoviePlayer player;
  player.SetOutput(&out);
  player.Stop = [stops] { ++*stops; };
  player.SetMovie(movie);
  out.SetRecording(true);
  player.PlayMovie();
  out.AdvanceFrames(movie->FrameCount() + kRate / 10);
  std::vector<float> r = out.Recorded();
  r.resize(std::min(r.size(), size_t(movie->FrameCount()) * 2));
  return r;
}

}  // namespace

TEST(MediaChangingFrames, EachPartPlaysAndIsDrawnAtItsOwnPitchAndLength) {
  const struct {
    const char* file;
    // The tone of each part (a second long) on the left and right; 0 for
    // songs of no known tones.
    double firstLeft, firstRight, secondLeft, secondRight;
  } cases[] = {
      // 1 s of 440 Hz in stereo, then 1 s of 660 Hz in mono (the mono frames
      // once crashed the resampler set up for stereo).
      {"reproducers/media/stereo-mp3-then-mono-mp3-joined.mp3", 440, 440, 660, 660},
      // 1 s of 660 Hz in mono, then 440 Hz left and 880 Hz right (once
      // resampled as mono: the left tone on both sides).
      {"media/mono-mp3-then-stereo-mp3-joined.mp3", 660, 660, 440, 880},
      // 1 s of 440 Hz stereo at 44.1 kHz, then 1 s of 660 Hz mono at 48 kHz.
      {"media/stereo-44k-mp3-then-mono-48k-mp3-joined.mp3", 440, 440, 660, 660},
      // A few frames, one of them mono.
      {"reproducers/media/stereo-mono-stereo-frames.mp3", 0, 0, 0, 0},
      {"reproducers/media/stereo-then-mono-frame.mp3", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto movie = Movie::Open(testsupport::TestFixture(c.file));
    ASSERT_TRUE(movie);
    int stops = 0;
    const std::vector<float> played = Played(movie, &stops);
    EXPECT_EQ(stops, 1);  // played on to its end
    ASSERT_EQ(int64_t(played.size()), movie->FrameCount() * 2);

    // The waveform is drawn from the same sound: each byte the two sides'
    // mean, scaled to +-128 around 128.
    const auto bytes = platform::media::RawSoundData(*movie, 0, movie->Duration());
    ASSERT_TRUE(bytes);
    ASSERT_EQ(int64_t(bytes->size()), movie->FrameCount());
    int64_t apart = 0;
    for (int64_t i = 0; i < movie->FrameCount(); ++i) {
      const float mix = std::clamp((played[size_t(2 * i)] + played[size_t(2 * i + 1)]) * 64.0f + 128.5f, 0.0f, 255.0f);
      if (std::abs(int(uint8_t(bytes->at(qsizetype(i)))) - int(mix)) > 1) ++apart;
    }
    EXPECT_EQ(apart, 0) << "waveform samples unlike the sound played";
    if (c.firstLeft == 0) continue;

    const std::vector<float> left = Channel(played, 0), right = Channel(played, 1);
    for (const auto* side : {&left, &right}) {
      const bool isLeft = side == &left;
      SCOPED_TRACE(isLeft ? "left" : "right");
      // Two tones of a second each, a short silence between them where the files meet.
      const auto parts = SoundingStretches(*side);
      ASSERT_EQ(parts.size(), 2u) << ::testing::PrintToString(parts);
      const double pitches[2] = {isLeft ? c.firstLeft : c.firstRight, isLeft ? c.secondLeft : c.secondRight};
      for (size_t part = 0; part < 2; ++part) {
        const auto [from, to] = parts[part];
        EXPECT_NEAR(to - from, 1.0, 0.02) << "part " << part;
        EXPECT_NEAR(PitchOf(*side, from + 0.1, to - 0.1), pitches[part], pitches[part] * 0.03) << "part " << part;
      }
    }
  }
}
