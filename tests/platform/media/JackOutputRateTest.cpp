// The device output on a real JACK server (the dummy driver) that runs at
// another rate than the engine's, as most interfaces and sound servers do:
// what a client of our own records there is the song at the server's rate,
// its moments where they belong, the players' positions on the sound heard,
// hand-overs without a frame lost or doubled; and a server that is there but
// cannot be played to is named for what it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/media/AudioOutput.h"
#include "platform/media/DeviceOutput.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/media/SoundOutputWatch.h"
#include "tests/support/JackRecorder.h"
#include "tests/support/JackServer.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/SeamlessTone.h"

using platform::media::DeviceOutput;
using platform::media::kSampleRate;
using platform::media::Movie;
using platform::media::MoviePlayer;
using platform::media::OutputState;
using testsupport::JackRecorder;
using testsupport::JackServer;

namespace {

using mediatest::Eventually;
using mediatest::SeamlessSample;

// As the other JACK tests: long enough for the server and our two clients to
// keep up on a busy machine.
constexpr int kServerPeriod = 512;
constexpr int kRates[] = {48000, 96000};
constexpr int kTakes = 4;

int64_t SteadyUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A server at `rate`, the program's output on it and our recorder on the
// output's ports; they go in reverse order, the server last.
struct OnServer {
  explicit OnServer(int rate) : server(kServerPeriod, rate) {}

  // Empty, or why the run cannot be made (then the test skips or fails).
  std::string Start(bool& noServer) {
    noServer = !server.Start();
    if (noServer) return server.Error().toStdString();
    output = std::make_unique<DeviceOutput>();
    if (output->Status().state != OutputState::Open)
      return "the output did not open on the server at " + std::to_string(server.SampleRate()) +
             " Hz: " + output->Status().reason.toStdString();
    if (output->Name() != QStringLiteral("JACK")) return "the output plays to " + output->Name().toStdString();
    return Listen();
  }
  std::string Listen() {
    recorder = std::make_unique<JackRecorder>(int64_t(server.SampleRate()) * 60);
    if (!recorder->Open(server.Name())) return recorder->Error().toStdString();
    QString why;
    if (!Eventually([&] { return (why = recorder->ConnectToOutput()).isEmpty(); })) return why.toStdString();
    // The steady clock against the server's, read together.
    const int64_t a = SteadyUs(), s = recorder->NowMicroseconds(), b = SteadyUs();
    offsetUs = (a + b) / 2 - s;
    return {};
  }
  // When recorded frame `frame` is heard, on the steady clock: the start of
  // the period it passed in, on the server's clock, and the server's
  // playback latency after that. -1 when not recorded.
  int64_t HeardUs(int64_t frame) const {
    const int64_t passed = recorder->FrameMicroseconds(frame);
    if (passed < 0) return -1;
    return passed + offsetUs + int64_t(recorder->PlaybackLatencyFrames()) * 1000000 / server.SampleRate();
  }

  JackServer server;
  std::unique_ptr<DeviceOutput> output;
  std::unique_ptr<JackRecorder> recorder;
  int64_t offsetUs = 0;
};

#define START_ON_SERVER(on)                                                 \
  do {                                                                      \
    bool noServer = false;                                                  \
    const std::string why = (on).Start(noServer);                           \
    if (noServer) {                                                         \
      GTEST_SKIP() << "No JACK server to play to: " << why;                 \
    }                                                                       \
    ASSERT_TRUE(why.empty()) << why;                                        \
  } while (false)

// A 1 kHz beep of 10 ms at every whole second, silence between.
int16_t BeepSample(int64_t frame, int) {
  const int64_t into = frame % kSampleRate;
  if (into >= kSampleRate / 100) return 0;
  return int16_t(std::lround(8000 * std::sin(2 * std::numbers::pi * 1000.0 * double(into) / kSampleRate)));
}

// Where each beep of a recording begins: the first loud frame after a tenth
// of a second of quiet.
std::vector<int64_t> BeepOnsets(const std::vector<float>& rec, int rate) {
  std::vector<int64_t> onsets;
  int64_t lastLoud = -int64_t(rate);
  for (size_t f = 0; f * 2 < rec.size(); ++f) {
    if (std::fabs(rec[2 * f]) < 0.05f) continue;
    if (int64_t(f) - lastLoud > rate / 10) onsets.push_back(int64_t(f));
    lastLoud = int64_t(f);
  }
  return onsets;
}

// Each beep is heard one whole second after the one before, and when it is
// heard the player's position (what the cues follow) is its second.
TEST(MediaJackOutputRate, BeepsAtWholeSecondsAreHeardAtWholeSecondsWithThePositionOnThem) {
  constexpr int kBeeps = 5;
  const QString path = mediatest::WriteTestFile(
      "rate-beeps.wav", mediatest::MakeWav(int64_t(kBeeps) * kSampleRate - kSampleRate / 2, kSampleRate, 2, BeepSample));
  for (const int rate : kRates) {
    SCOPED_TRACE(std::to_string(rate) + " Hz");
    OnServer on(rate);
    START_ON_SERVER(on);
    bool accepted = false;
    for (int take = 0; take < kTakes && !accepted; ++take) {
      MoviePlayer player;
      player.SetOutput(on.output.get());
      player.SetMovie(Movie::Open(path));
      ASSERT_TRUE(player.HasMovie());
      const int64_t mark = on.recorder->Frames();
      const int xruns = on.recorder->Xruns();
      // The position as the cue loop reads it, a read every millisecond.
      struct Read {
        int64_t us;
        double position;
      };
      std::vector<Read> reads;
      reads.reserve(20000);
      player.PlayMovie();
      const int64_t begun = SteadyUs();
      while (player.Position() < player.Duration() - 0.05 && SteadyUs() - begun < 15000000) {
        reads.push_back({SteadyUs(), player.Position()});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      const int64_t after = on.recorder->Frames();
      ASSERT_TRUE(Eventually([&] { return on.recorder->Frames() > after + rate / 4; }))
          << "the server stopped taking periods";
      player.StopMovie();
      if (on.recorder->Xruns() != xruns) continue;
      accepted = true;
      const std::vector<float> rec = on.recorder->Recorded(mark);
      const std::vector<int64_t> onsets = BeepOnsets(rec, rate);
      ASSERT_EQ(onsets.size(), size_t(kBeeps)) << "beeps heard";
      for (int k = 0; k < kBeeps; ++k) {
        const int64_t apart = onsets[size_t(k)] - onsets[0] - int64_t(k) * rate;
        const int64_t heard = on.HeardUs(mark + onsets[size_t(k)]);
        ASSERT_GE(heard, 0);
        // The position read around the moment the beep was heard.
        const auto next = std::find_if(reads.begin(), reads.end(), [&](const Read& r) { return r.us >= heard; });
        ASSERT_TRUE(next != reads.begin() && next != reads.end()) << "no position read around beep " << k;
        const Read& before = *(next - 1);
        const double f = double(heard - before.us) / double(std::max<int64_t>(1, next->us - before.us));
        const double position = before.position + f * (next->position - before.position);
        std::printf("%d Hz, beep %d: %lld frames from a whole second after the first; position %.2f ms from it "
                    "when heard\n",
                    rate, k, static_cast<long long>(apart), 1000.0 * (position - k));
        EXPECT_LE(std::llabs(apart), kServerPeriod) << "beep " << k;
        EXPECT_NEAR(position, double(k), 0.010) << "beep " << k;
      }
    }
    if (!accepted) FAIL() << "the JACK server missed periods in every take";
  }
}

// A song of kPass frames loops, and the song after it goes on with it,
// without a seam.
constexpr int64_t kPass = 50 * mediatest::kSeamlessStep;

// Continue (the next song starts on the frame after the last of the one
// before) and Loop And Continue (a pass, another, the pass stopped in plays
// out, then the next song): the server takes one unbroken sound.
TEST(MediaJackOutputRate, HandOversAndLoopsLoseNoFrameAtTheServersRate) {
  constexpr int64_t kNextFrames = 30000;
  const QString first = mediatest::WriteTestFile("rate-first.wav", mediatest::MakeWav(kPass, kSampleRate, 2, SeamlessSample));
  const QString next =
      mediatest::WriteTestFile("rate-next.wav", mediatest::MakeWav(kNextFrames, kSampleRate, 2, SeamlessSample));
  for (const int rate : kRates) {
    OnServer on(rate);
    START_ON_SERVER(on);
    for (const bool loop : {false, true}) {
      SCOPED_TRACE(std::to_string(rate) + " Hz, " + (loop ? "Loop And Continue" : "Continue"));
      bool accepted = false;
      for (int take = 0; take < kTakes && !accepted; ++take) {
        MoviePlayer a, b;
        a.SetOutput(on.output.get());
        b.SetOutput(on.output.get());
        a.SetMovie(Movie::Open(first));
        b.SetMovie(Movie::Open(next));
        ASSERT_TRUE(a.HasMovie() && b.HasMovie());
        a.Looping = loop;
        ASSERT_TRUE(b.PlayAfter(a));
        const int64_t mark = on.recorder->Frames();
        const int xruns = on.recorder->Xruns();
        a.PlayMovie();
        if (loop) {
          // Stopped half-way through its second pass, as the show's stop
          // command is: that pass plays out.
          ASSERT_TRUE(Eventually([&] { return a.LoopWraps() >= 1 && a.Position() > 0.4; }));
          a.Looping = false;
        }
        const bool finished = Eventually([&] { return b.Position() >= b.Duration(); });
        const int64_t after = on.recorder->Frames();
        const bool passed = Eventually([&] { return on.recorder->Frames() > after + rate / 4; });
        const uint32_t wraps = a.LoopWraps();
        a.StopMovie();
        b.StopMovie();
        ASSERT_TRUE(finished) << "the next song never finished";
        ASSERT_TRUE(passed) << "the server stopped taking periods";
        if (on.recorder->Xruns() != xruns) continue;
        accepted = true;
        const std::vector<float> rec = on.recorder->Recorded(mark);
        int64_t firstLoud = -1, lastLoud = -1;
        for (size_t f = 0; f * 2 < rec.size(); ++f) {
          if (std::fabs(rec[2 * f]) < 0.02f) continue;
          if (firstLoud < 0) firstLoud = int64_t(f);
          lastLoud = int64_t(f);
        }
        ASSERT_GE(firstLoud, 0) << "nothing heard";
        // The whole length, every pass and the next song: none cut short,
        // lost or played twice.
        const int64_t passes = 1 + int64_t(wraps);
        const double heardFrames = double(lastLoud - firstLoud + 1) * kSampleRate / rate;
        const double expected = double(passes * kPass + kNextFrames);
        EXPECT_NEAR(heardFrames, expected, 8.0) << passes << " passes";
        if (loop) {
          EXPECT_EQ(passes, 2);
        }
        // Window by window from a little after the first sound to a little
        // before the last, the song's start stays where the first window had
        // it, to a small part of a frame.
        constexpr int kWindow = 1024;
        const mediatest::SeamlessFit reference = mediatest::FitSeamless(rec, firstLoud + kWindow, kWindow, rate);
        double worstShift = 0, worstResidual = 0;
        int64_t worstAt = 0;
        for (int64_t from = firstLoud + kWindow; from + 2 * kWindow < lastLoud; from += kWindow / 2) {
          const mediatest::SeamlessFit fit = mediatest::FitSeamless(rec, from, kWindow, rate);
          const double shift = mediatest::SeamlessShift(reference, fit);
          if (shift > worstShift) {
            worstShift = shift;
            worstAt = from;
          }
          worstResidual = std::max(worstResidual, fit.residual);
        }
        std::printf("%d Hz, %s: %lld passes, %.2f engine frames heard against %.0f; largest shift %.4f frames, "
                    "largest residual %.5f\n",
                    rate, loop ? "Loop And Continue" : "Continue", static_cast<long long>(passes), heardFrames,
                    expected, worstShift, worstResidual);
        EXPECT_LT(worstShift, 0.05) << "the sound moved by " << worstShift << " frames around recorded frame "
                                    << worstAt << " (the hand-over is at engine frame " << passes * kPass << ")";
        EXPECT_LT(worstResidual, 0.01) << "a window holds more than the two sines";
      }
      if (!accepted) FAIL() << "the JACK server missed periods in every take";
    }
  }
}

bool HeardSound(const JackRecorder& recorder) {
  for (float s : recorder.Recorded(0))
    if (s != 0.0f) return true;
  return false;
}

// A song that never ends: a steady level.
class Tone : public platform::media::Voice {
 public:
  void Render(float* mix, int frames) override {
    for (int i = 0; i < frames * platform::media::kChannels; ++i) mix[i] += 0.25f;
  }
};

// A server at 48 kHz that ends mid-song is told as ended; started again at
// a rate the output cannot play at, it is told as refused, with that rate
// (not as ended, nor asked to be started); started at 48 kHz, it is played
// to again.
TEST(MediaJackOutputRate, AServerBackAtARateItCannotPlayAtIsToldAsSoAndAtItsOwnRateIsPlayedTo) {
  OnServer on(48000);
  START_ON_SERVER(on);
  DeviceOutput& output = *on.output;
  Tone tone;
  ASSERT_TRUE(output.Add(&tone));
  struct Remove {
    DeviceOutput& output;
    Tone& tone;
    ~Remove() { output.Remove(&tone); }
  } remove{output, tone};
  ASSERT_TRUE(Eventually([&] { return HeardSound(*on.recorder); })) << "the song never reached the server";
  platform::media::SoundOutputWatch watch;
  EXPECT_EQ(watch.Look(output), platform::media::SoundOutputChange::None);

  on.recorder.reset();
  ASSERT_TRUE(on.server.End(SIGTERM));
  ASSERT_TRUE(Eventually([&] { return output.Status().state == OutputState::Lost; }));
  EXPECT_EQ(watch.Look(output), platform::media::SoundOutputChange::Lost);
  EXPECT_TRUE(output.Status().reason.contains(QStringLiteral("has ended"))) << output.Status().reason.toStdString();

  on.server.SetSampleRate(DeviceOutput::kHighestRate * 2);
  ASSERT_TRUE(on.server.Start()) << on.server.Error().toStdString();
  ASSERT_TRUE(Eventually([&] { return output.Status().refused; }))
      << "the server was never told as refused: " << output.Status().reason.toStdString();
  const platform::media::OutputStatus refused = output.Status();
  EXPECT_EQ(refused.state, OutputState::Lost) << "the show stays stopped where it was";
  EXPECT_TRUE(refused.reason.contains(QStringLiteral("runs at %L1 Hz").arg(DeviceOutput::kHighestRate * 2)))
      << refused.reason.toStdString();
  EXPECT_FALSE(refused.reason.contains(QStringLiteral("ended"))) << refused.reason.toStdString();
  EXPECT_EQ(watch.Look(output), platform::media::SoundOutputChange::Refused);
  // What the musician reads of a refusal (its reason, nothing to start or
  // connect) is the window layer's (tests/app/ui/DeviceNoticesTest.cpp).
  // Told once, however often it is tried again.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(watch.Look(output), platform::media::SoundOutputChange::None);

  ASSERT_TRUE(on.server.End(SIGTERM));
  on.server.SetSampleRate(48000);
  ASSERT_TRUE(on.server.Start()) << on.server.Error().toStdString();
  ASSERT_TRUE(Eventually([&] { return output.Status().state == OutputState::Open; }))
      << "the output never played to the server again: " << output.Status().reason.toStdString();
  EXPECT_FALSE(output.Status().refused);
  EXPECT_EQ(watch.Look(output), platform::media::SoundOutputChange::Back);
  const std::string why = on.Listen();
  ASSERT_TRUE(why.empty()) << why;
  EXPECT_TRUE(Eventually([&] { return HeardSound(*on.recorder); })) << "no sound after the server came back";
}

}  // namespace
