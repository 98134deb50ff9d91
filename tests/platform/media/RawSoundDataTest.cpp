#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "platform/media/RawSoundData.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"

using platform::media::Movie;
using platform::media::RawSoundData;

TEST(MediaRawSoundData, EightBitMonoOfTheWholeSong) {
  // Left channel a square wave of +-0.5, right channel silent: mono +-0.25.
  const int64_t frames = 44100 * 2 + 333;
  const auto fn = [](int64_t n, int c) -> int16_t { return c == 1 ? 0 : ((n / 100) % 2 ? 16384 : -16384); };
  auto movie = Movie::Open(mediatest::WriteTestFile("sq.wav", mediatest::MakeWav(frames, 44100, 2, fn)));
  ASSERT_TRUE(movie);
  std::vector<double> reports;
  auto data = RawSoundData(*movie, 0, movie->Duration(), [&](double f) { reports.push_back(f); });
  ASSERT_TRUE(data);
  ASSERT_EQ(data->size(), frames);
  const auto* b = reinterpret_cast<const uint8_t*>(data->constData());
  EXPECT_EQ(b[0], 128 - 32);
  EXPECT_EQ(b[100], 128 + 32);
  EXPECT_EQ(b[frames - 1], ((frames - 1) / 100) % 2 ? 128 + 32 : 128 - 32);
  ASSERT_GE(reports.size(), 3u);
  EXPECT_EQ(reports.front(), 0.0);
  EXPECT_EQ(reports.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
}

TEST(MediaRawSoundData, LengthFollowsDurationForCompressedAndResampledFiles) {
  for (const char* name : {"audio/silence-44-s.mp3", "audio/has-tags.m4a", "audio/48k-2ch-s16-silence.aif"}) {
    auto movie = Movie::Open(testsupport::SharedFixture(name));
    ASSERT_TRUE(movie) << name;
    auto data = RawSoundData(*movie, 0, movie->Duration());
    ASSERT_TRUE(data) << name;
    // Duration x 44100 within one block of decoded audio.
    EXPECT_NEAR(double(data->size()), movie->Duration() * 44100, 1152) << name;
  }
}

TEST(MediaRawSoundData, PartOfTheSongAndCancel) {
  auto movie = Movie::Open(mediatest::WriteTestFile("r.wav", mediatest::MakeWav(44100 * 3, 44100, 1)));
  ASSERT_TRUE(movie);
  // A stretch from 1.0 s: the ramp value of frame 44100 is 44100 % 32000 - 16000.
  auto part = RawSoundData(*movie, 1.0, 0.5);
  ASSERT_TRUE(part);
  ASSERT_EQ(part->size(), 22050);
  const int expected = int(std::lrint((44100 % 32000 - 16000) / 32768.0 * 128)) + 128;
  EXPECT_NEAR(uint8_t(part->at(0)), expected, 1);
  // Past the end it is clamped to the song.
  EXPECT_EQ(RawSoundData(*movie, 2.5, 10)->size(), 22050);

  std::atomic<bool> cancel{false};
  int calls = 0;
  auto cancelled = RawSoundData(*movie, 0, 3, [&](double f) {
    ++calls;
    if (f > 0.2) cancel = true;
  }, &cancel);
  EXPECT_FALSE(cancelled);
  EXPECT_GE(calls, 2);
}

// The block stream is what the one array is made of: the same bytes, in
// blocks of at most 8192 samples, as many as RawSoundDataSize says before
// any decoding, for the direct path from the start and the seeking path.
TEST(MediaRawSoundData, BlocksAreTheArrayInPieces) {
  const struct {
    const char* name;
    double start, length;
  } cases[] = {
      {"wav", 0, 1e9},        // the whole song, straight from the decoder
      {"wav", 1.25, 0.7},     // a stretch after a seek
      {"mp3", 0, 1e9},        // compressed: the decoder's own frames
      {"mp3", 0.5, 1.0},
  };
  const QString wav = mediatest::WriteTestFile("blocks.wav", mediatest::MakeWav(44100 * 2 + 77, 44100, 2));
  const QString mp3 = testsupport::SharedFixture("audio/silence-44-s.mp3");
  for (const auto& c : cases) {
    auto movie = Movie::Open(QString(c.name) == "wav" ? wav : mp3);
    ASSERT_TRUE(movie) << c.name;
    const auto whole = RawSoundData(*movie, c.start, c.length);
    ASSERT_TRUE(whole) << c.name;
    QByteArray joined;
    int biggest = 0;
    const bool ok = platform::media::RawSoundDataBlocks(*movie, c.start, c.length, [&](const uint8_t* p, int n) {
      biggest = std::max(biggest, n);
      joined.append(reinterpret_cast<const char*>(p), n);
      return true;
    });
    EXPECT_TRUE(ok) << c.name << " " << c.start;
    EXPECT_EQ(joined.size(), platform::media::RawSoundDataSize(*movie, c.start, c.length)) << c.name << " " << c.start;
    EXPECT_TRUE(joined == *whole) << c.name << " " << c.start;
    EXPECT_LE(biggest, 8192) << c.name;
  }
}

TEST(MediaRawSoundData, ABlockThatSaysStopEndsTheStream) {
  auto movie = Movie::Open(mediatest::WriteTestFile("stop.wav", mediatest::MakeWav(44100 * 3, 44100, 2)));
  ASSERT_TRUE(movie);
  int64_t seen = 0;
  bool stopped = false;
  int callsAfterStop = 0;
  const bool ok = platform::media::RawSoundDataBlocks(*movie, 0, 3, [&](const uint8_t*, int n) {
    if (stopped) ++callsAfterStop;
    seen += n;
    stopped = seen >= 20000;
    return !stopped;
  });
  EXPECT_FALSE(ok);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(callsAfterStop, 0);
  EXPECT_LT(seen, 20000 + 8192);
}
