// An ADTS AAC song with one damaged frame header: its frame-length field
// made to take in the frames after it, so that one packet holds several
// frames and the decoder fails part-way through it, or its channel
// configuration changed, so that the decoder refuses the frame. The damaged
// packet is skipped, as FFmpeg's own command-line tool skips it, and the song
// plays (from its start and part-way), is drawn, follows on and is measured
// to its end: its length is what decodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/media/AudioOutput.h"
#include "platform/media/FFmpegSource.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/media/RawSoundData.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"

using platform::media::FFmpegSource;
using platform::media::Movie;
using platform::media::MoviePlayer;
using platform::media::NullOutput;

namespace {

constexpr int kRate = 44100;

struct Case {
  const char* file;
  // The frames FFmpeg's command-line tool (5.1) decodes of the file, read as
  //   ffmpeg -i FILE -f f32le - | wc -c
  // divided by 8 (two channels of 4-byte floats): 88 frames of 1024 whole,
  // one fewer where a damaged header takes its frame with it.
  int64_t frames;
};

const Case kCases[] = {
    {"adts-2s-undamaged.aac", 90112},
    // Frame 44's length 168 bytes too long: its packet holds frame 45 too.
    {"adts-2s-frame44-header-byte4-x3d.aac", 89088},
    // Frame 44's length 2048 bytes too long: its packet holds frames 45-54.
    {"adts-2s-frame44-header-byte3-x01.aac", 89088},
    // Frame 44's channel configuration 3 (three channels) for its stereo
    // data: the decoder refuses that frame alone.
    {"adts-2s-frame44-header-channels-3.aac", 89088},
};

QString Path(const Case& c) {
  return testsupport::TestFixture(QStringLiteral("reproducers/media/") + QString::fromUtf8(c.file));
}

// What a player on the hand clock puts out in `frames` frames of the song
// alone, played from `from` (a frame), and where it stopped by itself (-1:
// it never did).
struct Playing {
  std::vector<float> recorded;
  int64_t stoppedAt = -1;
  bool endedShort = true;
};

Playing Play(const std::shared_ptr<Movie>& movie, int64_t frames, int64_t from = 0) {
  NullOutput out{NullOutput::Clock::Hand};
  MoviePlayer player;
  player.SetOutput(&out);
  Playing p;
  player.Stop = [&] {
    p.stoppedAt = out.FramesOutput();
    p.endedShort = player.EndedShort();
  };
  player.SetMovie(movie);
  if (from > 0) player.SetPosition(double(from) / kRate);
  out.SetRecording(true);
  player.PlayMovie();
  out.AdvanceFrames(frames);
  p.recorded = out.Recorded();
  return p;
}

// The sample that frame n of the song after the damaged one holds on both
// sides: never silent, never a value the AAC song gives.
int16_t NextSongSample(int64_t frame, int) { return int16_t(3001 + frame % 7); }

}  // namespace

TEST(MediaDamagedFrame, ADamagedPacketIsSkippedAndTheSongDecodesToItsEnd) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const QString path = Path(c);
    auto movie = Movie::Open(path);
    ASSERT_TRUE(movie);

    // The player's read and the fast whole-song read (the waveform's).
    EXPECT_EQ(mediatest::DecodedFrames(*movie), c.frames);
    FFmpegSource source;
    ASSERT_TRUE(source.Open(path));
    EXPECT_EQ(source.ReadPlanar(INT64_MAX, [](const float*, const float*, int) { return true; }), c.frames);

    // The length told is what decodes.
    EXPECT_EQ(FFmpegSource::ProbeLength(path).frames, c.frames);
    EXPECT_EQ(movie->FrameCount(), c.frames);
    EXPECT_DOUBLE_EQ(movie->Duration(), double(c.frames) / kRate);
  }
}

TEST(MediaDamagedFrame, TheSongPlaysToItsEndFromItsStartOrPartWayAndTheNextFollowsOnFromIt) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    auto movie = Movie::Open(Path(c));
    ASSERT_TRUE(movie);
    const Playing alone = Play(movie, c.frames + kRate / 2);
    // It stops by itself at its end, within the output's period, and not as a
    // song whose sound ran out before its end.
    EXPECT_NEAR(double(alone.stoppedAt), double(c.frames), 512.0);
    EXPECT_FALSE(alone.endedShort);
    // Sound to the end: no stretch of 10 ms of silence before it.
    ASSERT_GE(alone.recorded.size(), size_t(c.frames) * 2);
    int64_t silent = 0, longest = 0;
    for (int64_t f = 0; f < c.frames - 2048; ++f) {
      const bool quiet = std::abs(alone.recorded[size_t(f) * 2]) < 1e-3f && std::abs(alone.recorded[size_t(f) * 2 + 1]) < 1e-3f;
      silent = quiet ? silent + 1 : 0;
      longest = std::max(longest, silent);
    }
    EXPECT_LT(longest, kRate / 100);

    // Played from a place after the damage (a show started part-way, a
    // loop's start), it sounds what the song holds there, to its end: within
    // what a decoder started afresh a little before the place gives (the
    // damaged songs are placed by decoding from the start: exactly).
    const int64_t from = kRate * 3 / 2;
    const Playing part = Play(movie, kRate, from);
    EXPECT_NEAR(double(part.stoppedAt), double(c.frames - from), 512.0);
    EXPECT_FALSE(part.endedShort);
    float worst = 0;
    for (int64_t f = 0; f < c.frames - from; ++f)
      for (int ch = 0; ch < 2; ++ch)
        worst = std::max(worst, std::abs(part.recorded[size_t(f) * 2 + ch] - alone.recorded[size_t(from + f) * 2 + ch]));
    EXPECT_LT(worst, 0.01f);

    // A song played after it (as a show's Continue does) is heard from the
    // frame after the damaged song's last.
    auto next = Movie::Open(mediatest::WriteTestFile(QStringLiteral("next-%1.wav").arg(QString::fromUtf8(c.file)),
                                                     mediatest::MakeWav(kRate, kRate, 2, NextSongSample)));
    ASSERT_TRUE(next);
    const std::vector<float> nextAlone = Play(next, 4096).recorded;
    NullOutput out{NullOutput::Clock::Hand};
    MoviePlayer first, second;
    first.SetOutput(&out);
    second.SetOutput(&out);
    first.SetMovie(movie);
    second.SetMovie(next);
    out.SetRecording(true);
    ASSERT_TRUE(second.PlayAfter(first));
    first.PlayMovie();
    out.AdvanceFrames(c.frames + 4096);
    const std::vector<float>& got = out.Recorded();
    ASSERT_EQ(got.size(), size_t(c.frames + 4096) * 2);
    for (int64_t f = 0; f < c.frames + 4096; ++f) {
      const float want = f < c.frames ? alone.recorded[size_t(f) * 2] : nextAlone[size_t(f - c.frames) * 2];
      ASSERT_EQ(got[size_t(f) * 2], want) << "frame " << f << "; the damaged song's last is " << c.frames - 1;
    }
  }
}

TEST(MediaDamagedFrame, TheWaveformIsTheWholeSong) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    auto movie = Movie::Open(Path(c));
    ASSERT_TRUE(movie);
    const auto data = platform::media::RawSoundData(*movie, 0, movie->Duration());
    ASSERT_TRUE(data);
    ASSERT_EQ(data->size(), c.frames);
    // Drawn from decoded sound from its first 0.1 s (the encoder's delay is
    // quiet) to its last 10 ms: in each 10 ms a swing away from the middle
    // line (the rest of a song that stopped decoding is filled with it).
    const auto* b = reinterpret_cast<const uint8_t*>(data->constData());
    for (int64_t at = kRate / 10; at + kRate / 100 <= c.frames - kRate / 100; at += kRate / 100) {
      int swing = 0;
      for (int64_t f = at; f < at + kRate / 100; ++f) swing = std::max(swing, std::abs(int(b[f]) - 128));
      ASSERT_GE(swing, 2) << "flat from " << double(at) / kRate << " s";
    }
  }
}
