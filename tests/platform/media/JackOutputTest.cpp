// The PortAudio output played to a real device: a JACK server on the dummy
// driver, with a client of our own recording what the output sends. What
// arrives must be what the Null output makes of the same song and settings.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/media/PlaybackVoice.h"
#include "tests/support/JackRecorder.h"
#include "tests/support/JackServer.h"
#include "tests/support/MediaTestAudio.h"

using platform::media::kSampleRate;
using platform::media::Movie;
using platform::media::MoviePlayer;
using platform::media::NullOutput;
using platform::media::PlaybackVoice;
using platform::media::PortAudioOutput;
using testsupport::JackRecorder;
using testsupport::JackServer;

namespace {

using namespace std::chrono_literals;

using mediatest::CountingSample;
using mediatest::Eventually;
using mediatest::FirstSound;

std::vector<float> FromFirstSound(std::vector<float> s) {
  s.erase(s.begin(), s.begin() + FirstSound(s) * 2);
  return s;
}

void TrimSilentEnd(std::vector<float>& s) {
  while (s.size() >= 2 && s[s.size() - 1] == 0.0f && s[s.size() - 2] == 0.0f) s.resize(s.size() - 2);
}

// What the player makes of its settings on the voice under it: volume 0-256,
// tuning in steps of 0.3 %, and a looping selection.
struct Settings {
  int volume = 256;
  int tuningSteps = 0;
  int64_t loopStart = -1;  // looping over [loopStart, loopEnd) when set
  int64_t loopEnd = -1;

  double Rate() const { return 1.0 + 0.003 * tuningSteps; }
  void Apply(PlaybackVoice& voice) const {
    voice.SetGain(float(volume) / 256.0f);
    if (loopStart >= 0) {
      voice.SetRange(loopStart, loopEnd);
      voice.SetLooping(true);
    }
    voice.SetPosition(std::max<int64_t>(loopStart, 0));
  }
};

// What the Null output makes of the song in `frames` frames, moved to `seekTo`
// once `seekAt` frames have been played (when seekAt >= 0).
std::vector<float> OnNull(const QString& path, const Settings& settings, int64_t frames, int64_t seekAt = -1,
                          int64_t seekTo = 0) {
  auto movie = Movie::Open(path);
  if (!movie) return {};
  NullOutput out(NullOutput::Clock::Hand);
  PlaybackVoice voice(movie);
  out.Add(&voice);
  settings.Apply(voice);
  out.SetRecording(true);
  voice.Start(settings.Rate());
  if (seekAt >= 0) {
    out.AdvanceFrames(seekAt);
    voice.SetPosition(seekTo);
    frames -= seekAt;
  }
  out.AdvanceFrames(frames);
  voice.Halt();
  out.Remove(&voice);
  return out.Recorded();
}

// One JACK server for the test program (PortAudio stays with the first server
// it finds), and for each test the PortAudio output on it with our recorder
// listening to its ports.
class MediaJackOutput : public testing::Test {
 protected:
  // The dummy driver's period: as long as it must be for the server and our
  // two clients to keep up, real-time as they are, when other work keeps the
  // machine busy. With half the cores busy, at 256 frames (5.8 ms) periods
  // were missed in most runs and some lost every take; 512 (11.6 ms), a usual
  // live setting too, keeps up.
  static constexpr int kServerPeriod = 512;

  static void SetUpTestSuite() {
    server_ = new JackServer(kServerPeriod);
    started_ = server_->Start();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    if (!started_) GTEST_SKIP() << "No JACK server to play to: " << server_->Error().toStdString();
    recorder_ = std::make_unique<JackRecorder>(int64_t(kSampleRate) * 120);
    ASSERT_TRUE(recorder_->Open(server_->Name())) << recorder_->Error().toStdString();
    output_ = PortAudioOutput::OpenDefault();
    if (!output_)
      GTEST_SKIP() << "PortAudio found no device on the JACK server " << server_->Name().toStdString()
                   << " (this PortAudio may lack JACK support, or was set up before the server ran)";
    // PortAudio names its JACK device after the server's own client; any other
    // name is a card PortAudio put first, which is not what we listen to.
    if (output_->Name() != QStringLiteral("system"))
      GTEST_SKIP() << "PortAudio's default device is " << output_->Name().toStdString() << ", not the JACK server";
    const QString connectError = recorder_->ConnectToOutput();
    ASSERT_TRUE(connectError.isEmpty()) << connectError.toStdString();
  }
  void TearDown() override {
    output_.reset();
    recorder_.reset();
  }

  static constexpr int kTakes = 5;

  // Runs `check` (assertions on a take) for good when the server kept every
  // period of the take. A server that missed one (an xrun) may lose a block
  // between the output and our recorder through no fault of the output: then
  // `check` runs quietly, and a take it finds wrong is played again (false).
  static bool Accept(int take, bool missedPeriod, const std::function<void()>& check) {
    if (!missedPeriod) {
      check();
      return true;
    }
    testing::TestPartResultArray results;
    {
      const testing::ScopedFakeTestPartResultReporter quiet(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      check();
    }
    for (int i = 0; i < results.size(); ++i) {
      if (results.GetTestPartResult(i).failed()) {
        std::printf("take %d: the server missed a period and sound was lost; played again\n", take + 1);
        return false;
      }
    }
    std::printf("take %d: the server missed a period, yet everything arrived\n", take + 1);
    return true;
  }

  // Plays the song on the PortAudio output until `done` (called while it
  // plays, every millisecond, with the take's number) says so, lets the last
  // periods through the server and hands `check` what arrived from just
  // before the start. A take that lost sound to a missed period is played
  // again (see Accept); losing every take fails the test: the server's period
  // is chosen so that it keeps up when the machine is busy, and a take lost
  // every time is more likely an output that holds it up than bad luck.
  void OnJack(const QString& path, const Settings& settings, const std::function<bool(PlaybackVoice&, int take)>& done,
              const std::function<void(const std::vector<float>&)>& check) {
    for (int take = 0; take < kTakes; ++take) {
      auto movie = Movie::Open(path);
      ASSERT_TRUE(movie) << "cannot open " << path.toStdString();
      PlaybackVoice voice(movie);
      settings.Apply(voice);
      // Started with its ring full, so that what arrives is the song, not the
      // decoder's pace.
      ASSERT_TRUE(Eventually([&] { return voice.DecoderAsleep(); })) << "the decoder never filled its ring";
      const int64_t mark = recorder_->Frames();
      const int xruns = recorder_->Xruns();
      ASSERT_TRUE(output_->Add(&voice)) << "the output took no voice";
      voice.Start(settings.Rate());
      const bool finished = Eventually([&] { return done(voice, take); });
      const int64_t after = recorder_->Frames();
      const bool passed = Eventually([&] { return recorder_->Frames() > after + 4096; });
      voice.Halt();
      output_->Remove(&voice);
      ASSERT_TRUE(finished) << "the song never finished";
      ASSERT_TRUE(passed) << "the server stopped taking periods";
      const std::vector<float> got = recorder_->Recorded(mark);
      if (Accept(take, recorder_->Xruns() != xruns, [&] { check(got); })) return;
    }
    FAIL() << "the JACK server missed periods and lost sound in every one of " << kTakes
           << " takes; jackd said:\n"
           << server_->Log().toStdString();
  }

  static JackServer* server_;
  static bool started_;
  std::unique_ptr<JackRecorder> recorder_;
  std::unique_ptr<PortAudioOutput> output_;
};

JackServer* MediaJackOutput::server_ = nullptr;
bool MediaJackOutput::started_ = false;

// The songs: a counting WAV, and an MP3 of a tone where this FFmpeg can make one.
struct Songs {
  static constexpr int64_t kWavFrames = 40000;
  static constexpr int64_t kMp3Frames = 44100;
  QString wav = mediatest::WriteTestFile("jack.wav", mediatest::MakeWav(kWavFrames, kSampleRate, 2, CountingSample));
  QByteArray mp3Bytes = mediatest::MakeMp3(kMp3Frames, kSampleRate);
  QString mp3 = mp3Bytes.isEmpty() ? QString() : mediatest::WriteTestFile("jack.mp3", mp3Bytes);

  const QString& Path(bool isMp3) const { return isMp3 ? mp3 : wav; }
  static int64_t Frames(bool isMp3) { return isMp3 ? kMp3Frames : kWavFrames; }
  // False, saying so, for a case that needs the MP3 this FFmpeg cannot make.
  bool Have(bool isMp3, const char* caseName) const {
    if (!Path(isMp3).isEmpty()) return true;
    std::printf("%s: skipped, this FFmpeg has no MP3 encoder\n", caseName);
    return false;
  }
};

}  // namespace

TEST_F(MediaJackOutput, PlaysEachSongAndSettingSampleForSampleAsTheNullOutputDoes) {
  const Songs songs;
  struct Case {
    const char* name;
    bool mp3;
    Settings settings;
    int rounds;  // looping: the rounds compared
  };
  const Case cases[] = {
      {"WAV as it is", false, {}, 0},
      {"WAV at volume 77, tuned 5 steps up", false, {77, 5}, 0},
      {"WAV at volume 200, tuned 10 steps down", false, {200, -10}, 0},
      {"MP3 as it is", true, {}, 0},
      {"MP3 at volume 128, tuned 3 steps up", true, {128, 3}, 0},
      {"WAV looping a selection", false, {256, 0, 12345, 20000}, 4},
      {"MP3 looping a selection, tuned 2 steps down", true, {256, -2, 10000, 22050}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!songs.Have(c.mp3, c.name)) continue;
    const QString& path = songs.Path(c.mp3);
    const int64_t songFrames = Songs::Frames(c.mp3);
    const Settings& s = c.settings;
    const bool loop = c.rounds > 0;
    const auto played = int64_t(std::floor(double(loop ? (s.loopEnd - s.loopStart) * c.rounds : songFrames) / s.Rate()));

    std::vector<float> expected = FromFirstSound(OnNull(path, s, played + (loop ? 0 : 4096)));
    ASSERT_FALSE(expected.empty()) << "the Null output made nothing of the song";
    if (!loop) TrimSilentEnd(expected);

    OnJack(
        path, s, [&](PlaybackVoice& v, int) { return loop ? v.Wraps() >= uint32_t(c.rounds) : !v.Playing(); },
        [&](const std::vector<float>& got) {
          const size_t start = FirstSound(got);
          ASSERT_LT(start, got.size() / 2) << "nothing arrived from the output";
          ASSERT_GE(got.size(), start * 2 + expected.size()) << "the song was cut short";
          for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(got[start * 2 + i], expected[i]) << "frame " << i / 2 << " channel " << i % 2;
          if (!loop) {
            for (size_t i = start * 2 + expected.size(); i < got.size(); ++i)
              ASSERT_EQ(got[i], 0.0f) << "sound after the song's end, frame " << (i - start * 2) / 2;
          }
        });
    if (HasFatalFailure()) return;
  }
}

// A seek while playing: what arrives is the song up to the moment of the seek,
// a short silence while the decoder gets there, then the song from its target,
// as the Null output plays it when moved at that same frame.
TEST_F(MediaJackOutput, ASeekWhilePlayingGoesOnFromItsTargetAsOnTheNullOutput) {
  const Songs songs;
  struct Case {
    const char* name;
    bool mp3;
    int64_t from;  // the seek is made once the position has passed this frame
    int64_t to;
  };
  const Case cases[] = {
      {"WAV, forward", false, 12000, 30000},
      {"WAV, back", false, 25000, 3000},
      {"MP3, forward", true, 8000, 30000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!songs.Have(c.mp3, c.name)) continue;
    const QString& path = songs.Path(c.mp3);
    const int64_t songFrames = Songs::Frames(c.mp3);
    const Settings plain;

    bool moved = false;
    int movedIn = -1;
    const auto done = [&](PlaybackVoice& v, int take) {
      if (movedIn != take) moved = false;  // a take played again moves again
      movedIn = take;
      if (!moved && v.Position() >= double(c.from)) {
        v.SetPosition(c.to);
        moved = true;
      }
      return moved && !v.Playing();
    };
    OnJack(path, plain, done, [&](const std::vector<float>& recorded) {
      std::vector<float> got = FromFirstSound(recorded);

      // Where the recording leaves the song played straight through is where the
      // seek was made.
      const std::vector<float> straight = OnNull(path, plain, songFrames + 4096);
      const size_t lead = FirstSound(straight);
      size_t seekAt = 0;  // frames of the song that arrived before the seek
      while (seekAt * 2 + 1 < got.size() && (lead + seekAt) * 2 + 1 < straight.size() &&
             got[seekAt * 2] == straight[(lead + seekAt) * 2] && got[seekAt * 2 + 1] == straight[(lead + seekAt) * 2 + 1])
        ++seekAt;
      ASSERT_GE(seekAt, size_t(c.from)) << "the song left its course before the seek";
      size_t resume = seekAt;
      while (resume * 2 + 1 < got.size() && got[resume * 2] == 0.0f && got[resume * 2 + 1] == 0.0f) ++resume;
      const size_t gap = resume - seekAt;
      EXPECT_LT(gap, size_t(kSampleRate / 10)) << "the seek left a long silence";
      std::printf("%s: moved after %zu frames, %zu frames (%.1f ms) of silence while the decoder got there\n", c.name,
                  seekAt, gap, 1000.0 * double(gap) / kSampleRate);
      RecordProperty(std::string("seekGapFrames ") + c.name, int(gap));

      std::vector<float> expected =
          OnNull(path, plain, int64_t(lead + seekAt) + (songFrames - c.to) + 4096, int64_t(lead + seekAt), c.to);
      TrimSilentEnd(expected);
      ASSERT_GE(expected.size(), (lead + seekAt) * 2);
      // The recording, the silence taken out, is the Null output's play.
      got.erase(got.begin() + seekAt * 2, got.begin() + resume * 2);
      expected.erase(expected.begin(), expected.begin() + lead * 2);
      ASSERT_GE(got.size(), expected.size()) << "the song was cut short after the seek";
      for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(got[i], expected[i]) << "frame " << i / 2 << " channel " << i % 2;
      for (size_t i = expected.size(); i < got.size(); ++i)
        ASSERT_EQ(got[i], 0.0f) << "sound after the song's end, frame " << i / 2;
    });
    if (HasFatalFailure()) return;
  }
}

// The player's position (what the cues follow) against the sound delivered to
// the server, both as they stood at one and the same server period: the
// position as the output's callback saw it once it had mixed the period's
// block, and the frames our recorder had received before that period. The
// player counts what it handed to the output less the output's latency as
// PortAudio times its callbacks: put the latency back and it is the frames
// delivered before the block, to within one period; and it is what the server
// plays out then, the frames delivered less the server's own playback latency,
// to within half a period (the latency the stream was opened with leaves
// that out, and the cues would fire a period before their sound). Neither
// figure depends on when the test's own thread runs. A take that lost sound
// to a missed period is played again, as above.
namespace {

// Notes, at each server period, the player's position as the output's callback
// saw it just after mixing the period's block.
class PositionProbe : public PortAudioOutput::MixObserver {
 public:
  struct Seen {
    jack_nframes_t period;  // the server's frame time at the period's start
    double position;        // the player's position then, in frames
  };
  PositionProbe(const JackRecorder& recorder, const MoviePlayer& player, size_t capacity)
      : recorder_(recorder), player_(player), seen_(capacity) {}

  // The audio thread. The test's thread leaves the player alone meanwhile.
  void Mixed(int) override {
    const jack_nframes_t period = recorder_.CycleFrameTime();
    const size_t n = count_.load();
    // PortAudio may split a server period into several callbacks; the first
    // is the one that starts at the frames delivered before the period.
    if (n == seen_.size() || (n > 0 && seen_[n - 1].period == period)) return;
    seen_[n] = {period, player_.Position() * kSampleRate};
    count_.store(n + 1);
  }
  // Once the probe is no longer set.
  std::vector<Seen> Taken() const { return {seen_.begin(), seen_.begin() + std::ptrdiff_t(count_.load())}; }

 private:
  const JackRecorder& recorder_;
  const MoviePlayer& player_;
  std::vector<Seen> seen_;  // sized up front: the audio thread must not allocate
  std::atomic<size_t> count_{0};
};

}  // namespace

TEST_F(MediaJackOutput, PlayerPositionStaysWithinOnePeriodOfTheSoundDelivered) {
  const QString path =
      mediatest::WriteTestFile("position.wav", mediatest::MakeWav(kSampleRate * 4, kSampleRate, 2, CountingSample));
  const int period = recorder_->PeriodFrames();
  ASSERT_GT(period, 0);
  for (int take = 0; take < kTakes; ++take) {
    MoviePlayer player;
    player.SetOutput(output_.get());
    player.SetMovie(Movie::Open(path));
    ASSERT_TRUE(player.HasMovie());
    // Two seconds, and at least 130 periods of a long period.
    const int64_t span = std::max<int64_t>(2 * kSampleRate, 130 * int64_t(period));
    PositionProbe probe(*recorder_, player, size_t(span / period + 64));
    const int64_t mark = recorder_->Frames();
    const int xruns = recorder_->Xruns();
    player.PlayMovie();
    output_->SetMixObserver(&probe);
    const bool flowed = Eventually([&] { return recorder_->Frames() >= mark + span; });
    output_->SetMixObserver(nullptr);
    player.StopMovie();
    ASSERT_TRUE(flowed) << "the server stopped taking periods";
    const std::vector<float> got = recorder_->Recorded(mark);
    const auto check = [&] {
      const auto start = int64_t(FirstSound(got));
      ASSERT_LT(size_t(start), got.size() / 2) << "nothing arrived from the output";

      const int serverLatency = recorder_->PlaybackLatencyFrames();
      const double outputLatency = output_->Latency() * kSampleRate;
      double lo = 1e9, hi = -1e9, rawLo = 1e9, rawHi = -1e9, heardLo = 1e9, heardHi = -1e9, sum = 0;
      int counted = 0;
      for (const PositionProbe::Seen& s : probe.Taken()) {
        const int64_t before = recorder_->FramesBeforePeriod(s.period);
        ASSERT_GE(before, 0) << "the recorder has no period at frame time " << s.period;
        const int64_t delivered = before - mark - start;  // song frames delivered before the period
        // Before the first sound is heard the position stays at the start.
        if (double(delivered) - outputLatency < period) continue;
        const double offset = s.position + outputLatency - double(delivered);
        lo = std::min(lo, offset);
        hi = std::max(hi, offset);
        rawLo = std::min(rawLo, s.position - double(delivered));
        rawHi = std::max(rawHi, s.position - double(delivered));
        heardLo = std::min(heardLo, s.position - double(delivered - serverLatency));
        heardHi = std::max(heardHi, s.position - double(delivered - serverLatency));
        sum += offset;
        ++counted;
        EXPECT_LE(std::abs(offset), period + 0.5)
            << "position " << s.position << " with " << delivered << " song frames delivered before the period";
        // And what comes out of the server then: the frames delivered before,
        // less those its playback latency still holds. Taken in the same
        // callback as the block, the position is that, well within a period.
        EXPECT_LE(std::abs(s.position - double(delivered - serverLatency)), period / 2.0)
            << "position " << s.position << " while the server plays frame " << delivered - serverLatency;
      }
      ASSERT_GT(counted, 100) << "too few periods while the song was heard";
      std::printf("period %d frames; output latency (PortAudio) %.0f frames = %.2f ms; server playback latency %d "
                  "frames = %.2f ms; %d periods\n",
                  period, outputLatency, output_->Latency() * 1000, serverLatency, 1000.0 * serverLatency / kSampleRate,
                  counted);
      std::printf("position + output latency - delivered: %.1f .. %.1f frames, mean %.1f\n", lo, hi, sum / counted);
      std::printf("position - delivered: %.0f .. %.0f frames; position - (delivered - server latency): %.0f .. %.0f\n",
                  rawLo, rawHi, heardLo, heardHi);
      RecordProperty("positionOffsetMinFrames", int(std::lround(lo)));
      RecordProperty("positionOffsetMaxFrames", int(std::lround(hi)));
      RecordProperty("serverLatencyFrames", serverLatency);
      RecordProperty("outputLatencyFrames", int(std::lround(outputLatency)));
    };
    if (Accept(take, recorder_->Xruns() != xruns, check)) return;
  }
  FAIL() << "the JACK server missed periods and lost sound in every one of " << kTakes << " takes; jackd said:\n"
         << server_->Log().toStdString();
}

// A song that follows on from another (how a show's "Continue" ending hands
// over): what arrives is the first song to its last frame and the next from
// its first frame on, nothing between them and nothing of both at once.
namespace {

// How many frames the engine decodes from the song.
int64_t DecodedFrames(const QString& path) {
  auto movie = Movie::Open(path);
  if (!movie) return 0;
  std::unique_ptr<platform::media::AudioSource> source = movie->CreateSource();
  std::vector<float> block(4096 * 2);
  int64_t frames = 0;
  for (int n; source && (n = source->Read(block.data(), 4096)) > 0;) frames += n;
  return frames;
}

int16_t OtherCountingSample(int64_t frame, int channel) {
  const auto v = int16_t(7 + (frame * 3) % 31000);
  return channel == 0 ? int16_t(-v) : v;
}

}  // namespace

TEST_F(MediaJackOutput, ASongThatFollowsOnStartsAtTheFrameAfterTheLastOfTheOneBefore) {
  const Songs songs;
  const QString otherWav =
      mediatest::WriteTestFile("jack-next.wav", mediatest::MakeWav(30011, kSampleRate, 2, OtherCountingSample));
  struct Case {
    const char* name;
    bool firstMp3, nextMp3;
  };
  const Case cases[] = {
      {"WAV to WAV", false, false},
      {"WAV to MP3", false, true},
      {"MP3 to WAV", true, false},
      {"MP3 to MP3", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!songs.Have(c.firstMp3 || c.nextMp3, c.name)) continue;
    const QString first = songs.Path(c.firstMp3);
    const QString next = c.nextMp3 ? songs.mp3 : otherWav;
    const Settings plain;
    const int64_t firstFrames = DecodedFrames(first);
    const int64_t nextFrames = DecodedFrames(next);
    ASSERT_GT(firstFrames, 0);
    ASSERT_GT(nextFrames, 0);
    // The Null output's play of the one song to its last frame, then the other.
    std::vector<float> expected = OnNull(first, plain, firstFrames);
    const std::vector<float> second = OnNull(next, plain, nextFrames);
    expected.insert(expected.end(), second.begin(), second.end());
    expected = FromFirstSound(expected);

    bool accepted = false;
    for (int take = 0; take < kTakes && !accepted; ++take) {
      MoviePlayer a, b;
      a.SetOutput(output_.get());
      b.SetOutput(output_.get());
      a.SetMovie(Movie::Open(first));
      b.SetMovie(Movie::Open(next));
      ASSERT_TRUE(a.HasMovie() && b.HasMovie());
      ASSERT_TRUE(b.PlayAfter(a));
      const int64_t mark = recorder_->Frames();
      const int xruns = recorder_->Xruns();
      a.PlayMovie();
      // The next song's voice has played to its end (its position reads the
      // voice's own while its player is not the playing one).
      const bool finished = Eventually([&] { return b.Position() >= b.Duration(); });
      const int64_t after = recorder_->Frames();
      const bool passed = Eventually([&] { return recorder_->Frames() > after + 4096; });
      a.StopMovie();
      b.StopMovie();
      ASSERT_TRUE(finished) << "the next song never finished";
      ASSERT_TRUE(passed) << "the server stopped taking periods";
      const std::vector<float> got = FromFirstSound(recorder_->Recorded(mark));
      accepted = Accept(take, recorder_->Xruns() != xruns, [&] {
        ASSERT_GE(got.size(), expected.size()) << "the songs were cut short";
        for (size_t i = 0; i < expected.size(); ++i)
          ASSERT_EQ(got[i], expected[i]) << "frame " << i / 2 << " channel " << i % 2 << "; the next song's first frame "
                                         << "is frame " << (expected.size() - second.size()) / 2;
        for (size_t i = expected.size(); i < got.size(); ++i)
          ASSERT_EQ(got[i], 0.0f) << "sound after the next song's end, frame " << i / 2;
      });
      if (HasFatalFailure()) return;
    }
    if (!accepted)
      FAIL() << "the JACK server missed periods and lost sound in every one of " << kTakes << " takes; jackd said:\n"
             << server_->Log().toStdString();
  }
}

// A play started on an output just opened, as the program's first play is:
// the position the cues follow stays below the song's start until the song's
// first sound comes out of the server (the frames our recorder received, at
// their period's start on the server's clock, plus the server's playback
// latency), so that a cue at 0 s is not due before it (but for the loop's
// own half-millisecond margin). The position is read on the test's own
// thread, as the cue loop reads it; the moment it reached the start lies
// between two reads.
TEST_F(MediaJackOutput, ThePositionReachesTheSongsStartWhenItsFirstSoundComesOut) {
  const QString path =
      mediatest::WriteTestFile("start.wav", mediatest::MakeWav(kSampleRate, kSampleRate, 2, CountingSample));
  const auto steadyUs = [] {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  for (int take = 0; take < kTakes; ++take) {
    output_.reset();
    output_ = PortAudioOutput::OpenDefault();
    ASSERT_TRUE(output_);
    const QString connectError = recorder_->ConnectToOutput();
    ASSERT_TRUE(connectError.isEmpty()) << connectError.toStdString();
    MoviePlayer player;
    player.SetOutput(output_.get());
    player.SetMovie(Movie::Open(path));
    ASSERT_TRUE(player.HasMovie());
    const int64_t mark = recorder_->Frames();
    const int xruns = recorder_->Xruns();
    // The steady clock against the server's: the pair of readings that took
    // the least time. A thread put off between its two readings (a busy
    // machine) would move the offset by half the delay; a take whose every
    // pair was put off cannot be timed and is played again.
    int64_t offset = 0, narrowest = std::numeric_limits<int64_t>::max();
    for (int i = 0; i < 200 && narrowest > 10; ++i) {
      const int64_t a = steadyUs(), server = recorder_->NowMicroseconds(), b = steadyUs();
      if (b - a < narrowest) {
        narrowest = b - a;
        offset = (a + b) / 2 - server;
      }
    }
    if (narrowest > 50) {
      std::printf("take %d: the two clocks could not be read within 50 us of each other; played again\n", take + 1);
      continue;
    }
    player.PlayMovie();
    // Each read of the position is timed on both sides, whenever this thread
    // runs: one still below the start puts the crossing after the moment
    // before it, one past the start puts it before the moment after. The wait
    // is on the server's frames (two seconds of them; the song lasts one),
    // the steady clock only a backstop against a server that stopped.
    const int64_t before = steadyUs();
    int64_t crossed = -1, lastBelow = before;
    while (recorder_->Frames() < mark + 2 * kSampleRate && steadyUs() - before < 60000000) {
      const int64_t asked = steadyUs();
      const bool reached = player.HeardPosition() >= 0;
      const int64_t read = steadyUs();
      if (reached) {
        crossed = read;
        break;
      }
      lastBelow = asked;
      std::this_thread::sleep_for(20us);
    }
    const bool flowed = Eventually([&] { return recorder_->Frames() >= mark + kSampleRate / 4; });
    player.StopMovie();
    ASSERT_TRUE(flowed) << "the server stopped taking periods";
    ASSERT_GE(crossed, 0) << "the position never reached the start in two seconds of the server's frames";
    const std::vector<float> got = recorder_->Recorded(mark);
    const auto check = [&] {
      const auto first = int64_t(FirstSound(got));
      ASSERT_LT(size_t(first), got.size() / 2) << "nothing arrived from the output";
      const int64_t passed = recorder_->FrameMicroseconds(mark + first);
      ASSERT_GE(passed, 0);
      const int64_t heard =
          passed + offset + int64_t(recorder_->PlaybackLatencyFrames()) * 1000000 / kSampleRate;
      std::printf("take %d: the position reached the start between %.3f and %.3f ms after the song's first sound "
                  "came out\n",
                  take + 1, (lastBelow - heard) / 1000.0, (crossed - heard) / 1000.0);
      // Within the clocks' reading (tens of microseconds).
      EXPECT_GE(crossed - heard, -100) << "the position reached the start before its sound came out";
      EXPECT_LE(lastBelow - heard, int64_t(recorder_->PeriodFrames()) * 1000000 / kSampleRate)
          << "the position reached the start more than a period after its sound";
    };
    if (Accept(take, recorder_->Xruns() != xruns, check)) return;
  }
  FAIL() << "no take could be timed: in every one of " << kTakes
         << " the JACK server missed periods or the clocks could not be read together";
}

// The server loses a period (our recorder holds one up for three periods):
// from a period after it on, the position the cues follow is again the frame
// that comes out of the server, as it was before. The frame that comes out
// at a moment: the one our recorder received in the period whose start on
// the server's clock, plus the server's playback latency, lies before it;
// the song counts its frames, so each period tells which frames it held.
TEST_F(MediaJackOutput, AfterALostPeriodThePositionComesBackOntoTheSoundWithinAPeriod) {
  const QString path =
      mediatest::WriteTestFile("xrun.wav", mediatest::MakeWav(kSampleRate * 6, kSampleRate, 2, CountingSample));
  const int period = recorder_->PeriodFrames();
  const double periodUs = 1e6 * period / kSampleRate;
  const auto steadyUs = [] {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  MoviePlayer player;
  player.SetOutput(output_.get());
  player.SetMovie(Movie::Open(path));
  ASSERT_TRUE(player.HasMovie());
  const int64_t mark = recorder_->Frames();
  const int64_t a = steadyUs(), server = recorder_->NowMicroseconds(), b = steadyUs();
  const int64_t offset = (a + b) / 2 - server;
  player.PlayMovie();
  ASSERT_TRUE(Eventually([&] { return player.Position() > 1.0; }));
  struct Read {
    int64_t at;
    double frame;
  };
  std::vector<Read> reads;
  reads.reserve(200000);
  const int xruns = recorder_->Xruns();
  const int64_t begin = steadyUs();
  int64_t stalledAt = -1;
  while (steadyUs() - begin < 3000000) {
    if (stalledAt < 0 && steadyUs() - begin > 1000000) {
      stalledAt = steadyUs();
      recorder_->StallOnce(int(3 * periodUs));
    }
    const int64_t at = steadyUs();
    const double frame = player.HeardPosition() * kSampleRate;
    // A read the thread was taken off in between says nothing of when.
    if (steadyUs() - at < 50) reads.push_back({at, frame});
    std::this_thread::sleep_for(100us);
  }
  player.StopMovie();
  ASSERT_GT(recorder_->Xruns(), xruns) << "the server lost no period";
  // The lost period: the first xrun told after the stall was asked for.
  int64_t xrunAt = -1;
  for (const int64_t us : recorder_->XrunMicroseconds())
    if (xrunAt < 0 && us + offset >= stalledAt) xrunAt = us + offset;
  ASSERT_GE(xrunAt, 0) << "no xrun after the stall";
  const std::vector<float> got = recorder_->Recorded(mark);
  const int latencyFrames = recorder_->PlaybackLatencyFrames();
  // Each recorded frame's song frame (modulo 32,000) and when it came out.
  auto songFrame = [&](int64_t i) { return int64_t(std::lround(got[size_t(i) * 2] * 32768.0)) - 1; };
  auto cameOut = [&](int64_t i) {
    const int64_t us = recorder_->FrameMicroseconds(mark + i);
    return us < 0 ? -1 : us + offset + int64_t(latencyFrames) * 1000000 / kSampleRate;
  };
  std::vector<double> before, after;
  int64_t recorded = 0, checked = 0;
  for (const Read& r : reads) {
    // The recorded frame out at r.at: periods are recorded whole, so step by
    // them from where the last read was.
    while (recorded + period < int64_t(got.size() / 2) && cameOut(recorded + period) >= 0 &&
           cameOut(recorded + period) <= r.at)
      recorded += period;
    const int64_t out = cameOut(recorded);
    if (out < 0 || out > r.at || r.at - out >= int64_t(periodUs)) continue;  // a gap: nothing came out
    if (got[size_t(recorded) * 2] == 0.0f) continue;                            // silence: no frame of the song
    const double frameOut = double(songFrame(recorded)) + double(r.at - out) * kSampleRate / 1e6;
    // The position's own frame, modulo the count's 32,000.
    double error = std::fmod(r.frame - frameOut, 32000.0);
    if (error > 16000) error -= 32000;
    if (error < -16000) error += 32000;
    ++checked;
    if (r.at < stalledAt) before.push_back(error);
    if (r.at > xrunAt + int64_t(periodUs) && r.at < xrunAt + 1000000) after.push_back(error);
  }
  auto at = [](std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? NAN : v[size_t(p * double(v.size() - 1))];
  };
  std::printf("period %d frames; %zu reads, %lld checked; the position less the frame out of the server, p5/p50/p99: "
              "%.1f / %.1f / %.1f frames before the lost period, %.1f / %.1f / %.1f from a period after it\n",
              period, reads.size(), static_cast<long long>(checked), at(before, 0.05), at(before, 0.5), at(before, 0.99),
              at(after, 0.05), at(after, 0.5), at(after, 0.99));
  ASSERT_GT(before.size(), reads.size() / 5);
  ASSERT_GT(after.size(), reads.size() / 5);
  // As close to the sound as before, within a millisecond; its spread no
  // wider than a quarter period more.
  EXPECT_LE(std::abs(at(after, 0.5) - at(before, 0.5)), 44) << "the position stayed off the sound";
  EXPECT_LE(at(after, 0.99), at(before, 0.99) + period / 4.0) << "the position ran ahead of the sound";
  EXPECT_GE(at(after, 0.05), at(before, 0.05) - period / 4.0) << "the position fell behind the sound";
}
