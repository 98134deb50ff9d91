// The device output on a real JACK server (the dummy driver) that goes away
// while a song plays and is started again, and that is not there at the
// start: what the output says, that the voices stand still or keep time
// while it is away, and that sound arrives at the server again once it is
// back, without anyone opening the output again. A client of our own
// listens to the output's ports on each server.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/media/AudioOutput.h"
#include "platform/media/DeviceOutput.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/media/PlaybackVoice.h"
#include "tests/support/JackRecorder.h"
#include "tests/support/JackServer.h"
#include "tests/support/MediaTestAudio.h"

using platform::media::DeviceOutput;
using platform::media::kChannels;
using platform::media::kSampleRate;
using platform::media::OutputState;
using testsupport::JackRecorder;
using testsupport::JackServer;

namespace {

using Clock = std::chrono::steady_clock;
using mediatest::CountingSample;
using mediatest::Eventually;
using mediatest::FirstSound;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A voice on the output while it is in scope: a failed assertion or a skip
// that leaves the test early never leaves the output mixing a voice that is
// gone.
class Added {
 public:
  Added(platform::media::Output& output, platform::media::Voice& voice)
      : output_(output), voice_(voice), added_(output.Add(&voice)) {}
  ~Added() {
    if (added_) output_.Remove(&voice_);
  }
  Added(const Added&) = delete;
  Added& operator=(const Added&) = delete;
  explicit operator bool() const { return added_; }

 private:
  platform::media::Output& output_;
  platform::media::Voice& voice_;
  bool added_;
};

// A song that never ends: a steady level on both channels, and a count of
// the frames it was asked for (its position).
class Tone : public platform::media::Voice {
 public:
  void Render(float* mix, int frames) override {
    for (int i = 0; i < frames * kChannels; ++i) mix[i] += 0.25f;
    frames_.fetch_add(frames);
  }
  int64_t Frames() const { return frames_.load(); }

 private:
  std::atomic<int64_t> frames_{0};
};

bool HeardTone(const JackRecorder& recorder, int64_t from) {
  for (float s : recorder.Recorded(from))
    if (s == 0.25f) return true;
  return false;
}

// A listener on the server, connected to the output's ports.
std::unique_ptr<JackRecorder> Listen(const JackServer& server, QString& error) {
  auto recorder = std::make_unique<JackRecorder>(int64_t(kSampleRate) * 30);
  if (!recorder->Open(server.Name())) {
    error = recorder->Error();
    return nullptr;
  }
  // The output connects itself; it may take a moment to show its ports.
  QString connectError;
  if (!Eventually([&] { return (connectError = recorder->ConnectToOutput()).isEmpty(); })) {
    error = connectError;
    return nullptr;
  }
  return recorder;
}

constexpr int kServerPeriod = 512;

// A private server, the program's device output playing to it and a client of
// ours listening to the output. `why` says what is missing; `skip`: no server
// can run here.
struct PlayingToAServer {
  JackServer server{kServerPeriod};
  std::unique_ptr<DeviceOutput> output;
  std::unique_ptr<JackRecorder> recorder;
  QString why;
  bool skip = false;
  PlayingToAServer() {
    if (!server.Start()) {
      skip = true;
      why = QStringLiteral("No JACK server to play to: ") + server.Error();
      return;
    }
    output = std::make_unique<DeviceOutput>();
    if (output->Status().state != OutputState::Open) {
      why = QStringLiteral("the output found no server: ") + output->Status().reason;
      return;
    }
    recorder = Listen(server, why);
  }
};

// The two ways a server goes away mid-song.
struct ServerEnd {
  const char* what;
  int signal;
};
constexpr ServerEnd kServerEnds[] = {{"killed", SIGKILL}, {"ended", SIGTERM}};

// `take` once for each way a server goes away mid-song, each time with a
// server of its own, the output playing to it and our recorder listening.
template <typename Take>
void ForEachServerEnd(Take take) {
  for (const ServerEnd& end : kServerEnds) {
    SCOPED_TRACE(end.what);
    PlayingToAServer rig;
    if (rig.skip) GTEST_SKIP() << rig.why.toStdString();
    ASSERT_TRUE(rig.recorder) << rig.why.toStdString();
    take(end, rig);
    if (testing::Test::HasFatalFailure()) return;
  }
}

// Each frame of a song names itself across both channels (left: n modulo
// 30,000, right: n over 30,000; never silent), so that where the sound of
// a long song stopped and where it goes on can be read from a recording.
int16_t NamedFrameSample(int64_t frame, int channel) {
  return channel == 0 ? int16_t(1 + frame % 30000) : int16_t(-1 - frame / 30000);
}
int64_t NamedFrame(const std::vector<float>& recording, size_t frame) {
  const int64_t low = std::lround(double(recording[frame * 2]) * 32768.0) - 1;
  const int64_t high = -std::lround(double(recording[frame * 2 + 1]) * 32768.0) - 1;
  return high * 30000 + low;
}
// The song frame heard last in a recording, or first; -1 when nothing sounds.
int64_t LastNamedFrame(const std::vector<float>& recording) {
  for (size_t i = recording.size() / 2; i-- > 0;)
    if (recording[i * 2] != 0.0f) return NamedFrame(recording, i);
  return -1;
}
int64_t FirstNamedFrame(const std::vector<float>& recording) {
  const size_t first = FirstSound(recording);
  return first < recording.size() / 2 ? NamedFrame(recording, first) : -1;
}

// The output plays to JACK itself: what arrives at the server is the song as
// the Null output makes it, sample for sample.
TEST(MediaJackOutputLoss, PlaysASongToTheServerSampleForSampleAsTheNullOutputDoes) {
  constexpr int64_t kFrames = 40000;
  const QString path = mediatest::WriteTestFile("device.wav", mediatest::MakeWav(kFrames, kSampleRate, 2, CountingSample));
  std::vector<float> expected;
  {
    auto movie = platform::media::Movie::Open(path);
    ASSERT_TRUE(movie);
    platform::media::NullOutput null(platform::media::NullOutput::Clock::Hand);
    platform::media::PlaybackVoice voice(movie);
    null.Add(&voice);
    null.SetRecording(true);
    voice.Start(1.0);
    null.AdvanceFrames(kFrames + 4096);
    voice.Halt();
    null.Remove(&voice);
    expected = null.Recorded();
    expected.erase(expected.begin(), expected.begin() + FirstSound(expected) * 2);
    while (expected.size() >= 2 && expected.back() == 0.0f && expected[expected.size() - 2] == 0.0f)
      expected.resize(expected.size() - 2);
  }
  ASSERT_EQ(expected.size(), size_t(kFrames) * 2);

  PlayingToAServer rig;
  if (rig.skip) GTEST_SKIP() << rig.why.toStdString();
  ASSERT_TRUE(rig.recorder) << rig.why.toStdString();
  auto [output, recorder] = std::tie(*rig.output, rig.recorder);
  // A period the server missed may lose a block on its way to our recorder
  // through no fault of the output: such a take is played again.
  for (int take = 0; take < 5; ++take) {
    auto movie = platform::media::Movie::Open(path);
    ASSERT_TRUE(movie);
    platform::media::PlaybackVoice voice(movie);
    ASSERT_TRUE(Eventually([&] { return voice.DecoderAsleep(); })) << "the decoder never filled its ring";
    const int64_t mark = recorder->Frames();
    const int xruns = recorder->Xruns();
    {
      Added added(output, voice);
      ASSERT_TRUE(added);
      voice.Start(1.0);
      ASSERT_TRUE(Eventually([&] { return !voice.Playing(); })) << "the song never finished";
      const int64_t after = recorder->Frames();
      ASSERT_TRUE(Eventually([&] { return recorder->Frames() > after + 4096; }));
      voice.Halt();
    }
    if (recorder->Xruns() != xruns) continue;
    const std::vector<float> got = recorder->Recorded(mark);
    const size_t start = FirstSound(got);
    ASSERT_GE(got.size(), start * 2 + expected.size()) << "the song was cut short";
    for (size_t i = 0; i < expected.size(); ++i)
      ASSERT_EQ(got[start * 2 + i], expected[i]) << "frame " << i / 2 << " channel " << i % 2;
    for (size_t i = start * 2 + expected.size(); i < got.size(); ++i)
      ASSERT_EQ(got[i], 0.0f) << "sound after the song's end";
    return;
  }
  FAIL() << "the server missed periods in every take";
}

TEST(MediaJackOutputLoss, AServerThatGoesAwayMidSongIsToldAtOnceAndPlayedToAgainOnceItIsBack) {
  ForEachServerEnd([&](const ServerEnd& c, PlayingToAServer& rig) {
    auto [server, output, recorder] = std::tie(rig.server, *rig.output, rig.recorder);
    EXPECT_EQ(output.Name(), QStringLiteral("JACK"));
    QString error;

    Tone tone;
    Added added(output, tone);
    ASSERT_TRUE(added);
    ASSERT_TRUE(Eventually([&] { return HeardTone(*recorder, 0); })) << "the song never reached the server";
    const uint64_t changes = output.Status().changes;

    // The server goes away in the middle of the song.
    recorder.reset();
    const Clock::time_point gone = Clock::now();
    ASSERT_TRUE(server.End(c.signal));
    ASSERT_TRUE(Eventually([&] { return output.Status().state == OutputState::Lost; }))
        << "the output never noticed that its server had gone";
    const double noticedMs = MillisecondsSince(gone);
    const platform::media::OutputStatus lost = output.Status();
    EXPECT_GT(lost.changes, changes);
    EXPECT_TRUE(lost.reason.contains(QStringLiteral("audio server (JACK) has ended"))) << lost.reason.toStdString();
    EXPECT_EQ(lost.device, QStringLiteral("JACK"));
    // The song stands where its sound stopped: nothing wakes the voice, so
    // nothing plays it on in silence.
    const int64_t standing = tone.Frames();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(tone.Frames(), standing) << "the song went on without its sound";
    EXPECT_EQ(output.Status().state, OutputState::Lost);

    // The user starts the server again: the output finds it by itself.
    const Clock::time_point back = Clock::now();
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    const Clock::time_point serving = Clock::now();
    ASSERT_TRUE(Eventually([&] { return output.Status().state == OutputState::Open; }))
        << "the output never found the server again: " << output.Status().reason.toStdString();
    const double reopenedMs = MillisecondsSince(back);
    const double afterServingMs = MillisecondsSince(serving);
    recorder = Listen(server, error);
    ASSERT_TRUE(recorder) << error.toStdString();
    ASSERT_TRUE(Eventually([&] { return HeardTone(*recorder, 0); })) << "no sound after the server came back";
    const double soundMs = MillisecondsSince(back);
    EXPECT_GT(tone.Frames(), standing);
    std::printf("server %s: noticed after %.1f ms; output open again %.1f ms after the server was started "
                "(%.1f ms after the server took clients), its sound heard %.1f ms after\n",
                c.what, noticedMs, reopenedMs, afterServingMs, soundMs);
  });
}

// The song player on the device output, as the show plays it: the next song
// waits to follow on from it. The server goes away mid-song; the show, once it
// learns of it, lets the next song go and stops the song; the user starts the
// server again and presses Play. The song goes on from the sample after the
// last one the server played, within one period: nothing of it is skipped,
// neither played on in silence meanwhile nor in a burst once the output's
// silent clock takes over.
TEST(MediaJackOutputLoss, PlayAfterALostServerGoesOnFromTheSampleAfterTheLastOneHeard) {
  const QString song = mediatest::WriteTestFile(
      "named-frames.wav", mediatest::MakeWav(int64_t(kSampleRate) * 30, kSampleRate, 2, NamedFrameSample));
  const QString next = mediatest::WriteTestFile(
      "next-song.wav", mediatest::MakeWav(int64_t(kSampleRate) * 5, kSampleRate, 2, CountingSample));
  ForEachServerEnd([&](const ServerEnd& c, PlayingToAServer& rig) {
    auto [server, output, recorder] = std::tie(rig.server, *rig.output, rig.recorder);
    QString error;

    platform::media::MoviePlayer player, following;
    player.SetOutput(&output);
    following.SetOutput(&output);
    player.SetMovie(platform::media::Movie::Open(song));
    following.SetMovie(platform::media::Movie::Open(next));
    ASSERT_TRUE(player.HasMovie() && following.HasMovie());
    player.PlayMovie();
    ASSERT_TRUE(following.PlayAfter(player));
    ASSERT_TRUE(Eventually([&] { return LastNamedFrame(recorder->Recorded()) > kSampleRate / 2; }))
        << "the song never reached the server";
    // Its decoder has run ahead meanwhile: the song is ready well past what is heard.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    ASSERT_TRUE(server.End(c.signal));
    ASSERT_TRUE(Eventually([&] { return output.Status().state == OutputState::Lost; }))
        << "the output never noticed that its server had gone";
    const int64_t lastHeard = LastNamedFrame(recorder->Recorded());
    recorder.reset();
    ASSERT_GT(lastHeard, 0);
    // The show sees the loss at its next look, up to a quarter of a second
    // later; meanwhile another player may take a song (as the idle player
    // takes the next one). Then the next song lets go and the song stops.
    following.CancelPlayAfter();
    following.SetMovie(platform::media::Movie::Open(next));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    player.StopMovie();
    const double stoppedAt = player.Position();

    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    ASSERT_TRUE(Eventually([&] { return output.Status().state == OutputState::Open; }))
        << "the output never found the server again: " << output.Status().reason.toStdString();
    recorder = Listen(server, error);
    ASSERT_TRUE(recorder) << error.toStdString();
    player.PlayMovie();
    ASSERT_TRUE(Eventually([&] { return FirstNamedFrame(recorder->Recorded()) >= 0; })) << "Play brought no sound";
    const int64_t resumed = FirstNamedFrame(recorder->Recorded());
    player.StopMovie();
    std::printf("server %s: last frame heard %lld, Play went on from %lld (%+lld frames, %+.1f ms); the player "
                "stood at %.4f s\n",
                c.what, (long long)lastHeard, (long long)resumed, (long long)(resumed - lastHeard - 1),
                double(resumed - lastHeard - 1) * 1000.0 / kSampleRate, stoppedAt);
    EXPECT_LE(std::abs(resumed - (lastHeard + 1)), kServerPeriod)
        << "Play went on from frame " << resumed << ", the last heard was " << lastHeard;
    EXPECT_NEAR(stoppedAt * kSampleRate, double(lastHeard + 1), kServerPeriod) << "the player stands elsewhere";
  });
}

TEST(MediaJackOutputLoss, WithNoServerAtTheStartItSaysSoKeepsTimeAndPlaysOnceOneStarts) {
  JackServer server(kServerPeriod);
  // The output looks for the server under its name from the start.
  const QByteArray oldName = qgetenv("JACK_DEFAULT_SERVER");
  const bool hadName = qEnvironmentVariableIsSet("JACK_DEFAULT_SERVER");
  qputenv("JACK_DEFAULT_SERVER", server.Name().toUtf8());
  struct PutBack {
    const QByteArray& name;
    bool had;
    ~PutBack() {
      if (had)
        qputenv("JACK_DEFAULT_SERVER", name);
      else
        qunsetenv("JACK_DEFAULT_SERVER");
    }
  } putBack{oldName, hadName};
  {
    DeviceOutput output;
    if (output.Status().state == OutputState::Open)
      GTEST_SKIP() << "this machine has a sound card: " << output.Name().toStdString();
    const platform::media::OutputStatus missing = output.Status();
    EXPECT_EQ(missing.state, OutputState::Missing);
    EXPECT_TRUE(missing.reason.contains(QStringLiteral("no audio server (JACK) is running"))) << missing.reason.toStdString();

    // Songs keep time in silence meanwhile (an editor can place its cues).
    Tone tone;
    Added added(output, tone);
    ASSERT_TRUE(added);
    ASSERT_TRUE(Eventually([&] { return tone.Frames() >= kSampleRate / 4; })) << "no time is kept without a device";

    const Clock::time_point started = Clock::now();
    if (!server.Start()) GTEST_SKIP() << "No JACK server to play to: " << server.Error().toStdString();
    const Clock::time_point serving = Clock::now();
    ASSERT_TRUE(Eventually([&] { return output.Status().state == OutputState::Open; }))
        << "the output never found the server: " << output.Status().reason.toStdString();
    const double openMs = MillisecondsSince(started);
    const double afterServingMs = MillisecondsSince(serving);
    QString error;
    std::unique_ptr<JackRecorder> recorder = Listen(server, error);
    ASSERT_TRUE(recorder) << error.toStdString();
    ASSERT_TRUE(Eventually([&] { return HeardTone(*recorder, 0); })) << "no sound once the server was there";
    std::printf("no server at the start: output open %.1f ms after the server was started (%.1f ms after it took "
                "clients), sound heard %.1f ms after\n",
                openMs, afterServingMs, MillisecondsSince(started));
  }
}

}  // namespace

namespace {

// A song whose every frame says where it is: frame n holds
// (n mod 32768 + 1) / 65536 on both channels (exact in a float), so that
// frames lost, doubled or sent ahead show as a step other than one in what
// the server took.
constexpr int kRampLength = 32768;
class Ramp : public platform::media::Voice {
 public:
  void Render(float* mix, int frames) override {
    const int64_t first = frames_.load();
    for (int i = 0; i < frames; ++i) {
      const float v = float((first + i) % kRampLength + 1) / float(2 * kRampLength);
      mix[2 * i] += v;
      mix[2 * i + 1] += v;
    }
    frames_.store(first + frames);
  }
  int64_t Frames() const { return frames_.load(); }

 private:
  std::atomic<int64_t> frames_{0};
};

// Whatever fails in a test that stops its server, the server goes on
// before the song is taken off (which waits for the server's period): made
// after the voice is added.
struct GoesOnAtTheEnd {
  JackServer& server;
  ~GoesOnAtTheEnd() { server.Continue(); }
};

// Where the ramp the server took steps other than by one frame, from its
// first sound on, by more than `tolerance` frames either way, or its two
// channels differ: "" when nowhere. With a tolerance the channels are not
// compared: a period the server took before our callback had filled both
// ports (an xrun) holds the new frames in one and the old in the other.
std::string RampBreaks(const std::vector<float>& got, int tolerance) {
  const size_t start = FirstSound(got);
  std::string breaks;
  for (size_t f = start + 1; f < got.size() / 2; ++f) {
    const float before = got[2 * (f - 1)], now = got[2 * f];
    if (now == 0.0f) break;  // the song was taken off
    int step = (int(now * 2 * kRampLength) - int(before * 2 * kRampLength) + kRampLength) % kRampLength;
    if (step >= kRampLength / 2) step -= kRampLength;
    if (std::abs(step - 1) > tolerance || (tolerance == 0 && got[2 * f + 1] != now))
      breaks += "frame " + std::to_string(f - start) + ": " + std::to_string(step) + " frames on\n";
    if (breaks.size() > 400) break;
  }
  return breaks;
}

}  // namespace

// The server hangs (stopped by a signal) for a second in the middle of a
// song, and goes on: the output says within half a second that the sound has
// stopped, and that it goes on once the periods come again; the song stands
// where it was heard meanwhile and goes on from there, not a frame lost or
// doubled, at its pace.
TEST(MediaJackOutputLoss, AServerThatHangsForAMomentIsToldAsStalledAndTheSongGoesOnWhereItStood) {
  JackServer server(kServerPeriod);
  if (!server.Start()) GTEST_SKIP() << "No JACK server to play to: " << server.Error().toStdString();
  DeviceOutput output;
  ASSERT_EQ(output.Status().state, OutputState::Open) << output.Status().reason.toStdString();
  QString error;
  std::unique_ptr<JackRecorder> recorder = Listen(server, error);
  ASSERT_TRUE(recorder) << error.toStdString();

  Ramp ramp;
  Added added(output, ramp);
  ASSERT_TRUE(added);
  const GoesOnAtTheEnd goesOn{server};
  ASSERT_TRUE(Eventually([&] { return ramp.Frames() > kSampleRate / 2; }));
  const uint64_t changes = output.Status().changes;

  const Clock::time_point paused = Clock::now();
  ASSERT_TRUE(server.Pause());
  ASSERT_TRUE(Eventually([&] { return output.Status().state != OutputState::Open; }))
      << "the output never noticed that its server hangs";
  const double noticedMs = MillisecondsSince(paused);
  const platform::media::OutputStatus stalled = output.Status();
  EXPECT_EQ(stalled.state, OutputState::Stalled) << stalled.reason.toStdString();
  EXPECT_TRUE(stalled.reason.contains(QStringLiteral("stopped answering"))) << stalled.reason.toStdString();
  EXPECT_EQ(stalled.device, QStringLiteral("JACK"));
  EXPECT_GT(stalled.changes, changes);
  // The song stands where it was heard.
  const int64_t standing = ramp.Frames();
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_EQ(ramp.Frames(), standing) << "the song went on while the server hung";
  EXPECT_EQ(output.Status().state, OutputState::Stalled) << "a hang of a second is no loss";

  ASSERT_TRUE(server.Continue());
  ASSERT_TRUE(Eventually([&] { return output.Status().state == OutputState::Open; }))
      << "the output never saw the server answer again: " << output.Status().reason.toStdString();
  const double hungMs = MillisecondsSince(paused);
  // A second's more of the song, at its pace.
  const int64_t resumed = ramp.Frames();
  const int64_t recordedAtResume = recorder->Frames();
  ASSERT_TRUE(Eventually([&] { return recorder->Frames() > recordedAtResume + kSampleRate; }));
  EXPECT_LT(ramp.Frames() - resumed, recorder->Frames() - recordedAtResume + 4 * kServerPeriod)
      << "the song ran ahead of the server after the hang (sent in a burst)";
  // What the output played, the server took: not a frame was skipped or
  // doubled. (A period the server missed, busy on a shared machine, may
  // lose or repeat a period on its way to our recorder through no fault of
  // the output; the hang's own silence, played on, would be tens of them.)
  const std::vector<float> got = recorder->Recorded(0);
  EXPECT_EQ(RampBreaks(got, kServerPeriod + 1), "") << "the song did not go on where it stood";
  if (recorder->Xruns() == 0) {
    EXPECT_EQ(RampBreaks(got, 0), "") << "the song did not go on where it stood";
  }
  std::printf("server hung %.0f ms: told after %.1f ms; xruns %d\n", hungMs, noticedMs, recorder->Xruns());
}

// The server hangs for good: after a few seconds of silence the output
// counts it as lost (the song stands where it was heard, as at any loss) and
// lets go of it without waiting for it; it plays again to the server once
// that goes on, or to a new one started in place of the one killed.
TEST(MediaJackOutputLoss, AServerThatHangsForGoodIsLostAndTheOutputPlaysOnceAServerAnswers) {
  for (const bool killed : {true, false}) {
    SCOPED_TRACE(killed ? "killed and started again" : "going on after all");
    JackServer server(kServerPeriod);
    if (!server.Start()) GTEST_SKIP() << "No JACK server to play to: " << server.Error().toStdString();
    DeviceOutput output;
    ASSERT_EQ(output.Status().state, OutputState::Open) << output.Status().reason.toStdString();
    QString error;
    std::unique_ptr<JackRecorder> recorder = Listen(server, error);
    ASSERT_TRUE(recorder) << error.toStdString();
    Tone tone;
    Added added(output, tone);
    ASSERT_TRUE(added);
    const GoesOnAtTheEnd goesOn{server};
    ASSERT_TRUE(Eventually([&] { return HeardTone(*recorder, 0); })) << "the song never reached the server";

    const Clock::time_point paused = Clock::now();
    ASSERT_TRUE(server.Pause());
    ASSERT_TRUE(Eventually([&] { return output.Status().state == OutputState::Stalled; }));
    ASSERT_TRUE(Eventually([&] { return output.Status().state == OutputState::Lost; }))
        << "a server that hangs for good was never counted as lost";
    const double lostMs = MillisecondsSince(paused);
    const platform::media::OutputStatus lost = output.Status();
    EXPECT_TRUE(lost.reason.contains(QStringLiteral("has not answered for"))) << lost.reason.toStdString();
    EXPECT_GE(lostMs, DeviceOutput::kStalledLostMs - 200.0) << "counted as lost before its time";
    const int64_t standing = tone.Frames();
    // The output goes on answering while the server hangs: a look asked for
    // (as at Play) waits for nothing.
    output.Retry();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(tone.Frames(), standing) << "the song went on without its sound";
    EXPECT_EQ(output.Status().state, OutputState::Lost);

    // (Our listener's close waits for the server as well: it goes after it.)
    if (killed) {
      ASSERT_TRUE(server.End(SIGKILL));
      recorder.reset();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      EXPECT_EQ(output.Status().state, OutputState::Lost);
      ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    } else {
      ASSERT_TRUE(server.Continue());
      recorder.reset();
    }
    ASSERT_TRUE(Eventually([&] { return output.Status().state == OutputState::Open; }))
        << "the output never played to the server again: " << output.Status().reason.toStdString();
    recorder = Listen(server, error);
    ASSERT_TRUE(recorder) << error.toStdString();
    // A voice woken (as a player that starts again does) sounds.
    output.Wake();
    ASSERT_TRUE(Eventually([&] { return HeardTone(*recorder, 0); })) << "no sound once a server answered";
    EXPECT_GT(tone.Frames(), standing);
    std::printf("server hung for good: lost after %.0f ms\n", lostMs);
  }
}

// While a server that hangs for good is counted as lost, no close of the
// output's client waits on it: such a close would hold the JACK library's
// lock, so that no client of the process could open until the server goes
// on (and, were it killed meanwhile, the close would cancel the library's
// thread that tells of the end as it runs). A try of ours to open a client
// (on a server that is not there: the library's lock, and no second server
// in the process) returns at once.
TEST(MediaJackOutputLoss, AServerCountedAsLostHoldsNoOtherClientOpenOfTheProcessBack) {
  JackServer hung(kServerPeriod);
  if (!hung.Start()) GTEST_SKIP() << "No JACK server to play to: " << hung.Error().toStdString();
  DeviceOutput output;
  ASSERT_EQ(output.Status().state, OutputState::Open) << output.Status().reason.toStdString();
  Tone tone;
  Added added(output, tone);
  ASSERT_TRUE(added);
  const GoesOnAtTheEnd goesOn{hung};
  ASSERT_TRUE(Eventually([&] { return tone.Frames() > kSampleRate / 4; })) << "the server never asked for sound";
  ASSERT_TRUE(hung.Pause());
  ASSERT_TRUE(Eventually([&] { return output.Status().state == OutputState::Lost; }))
      << "a server that hangs for good was never counted as lost";
  // A moment for a close to begin.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  std::atomic<bool> returned{false};
  const QByteArray nowhere = (hung.Name() + QStringLiteral("-nowhere")).toUtf8();
  std::thread opening([&] {
    jack_status_t status{};
    jack_client_t* client = jack_client_open("quorvane-try", jack_options_t(JackNoStartServer | JackServerName),
                                             &status, nowhere.constData());
    if (client != nullptr) jack_client_close(client);
    returned.store(true);
  });
  const Clock::time_point start = Clock::now();
  while (!returned.load() && MillisecondsSince(start) < 3000) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const double openMs = MillisecondsSince(start);
  const bool returnedWhileHung = returned.load();
  // The server goes on: a close that waited on it returns, and the try with it.
  ASSERT_TRUE(hung.Continue());
  opening.join();
  EXPECT_TRUE(returnedWhileHung) << "a client's open in the process waited for the lost server that hangs ("
                                 << openMs << " ms)";
}

// The output goes (as a test's ends, or a program that lets go of it) while
// its server hangs, stalled or already counted as lost: its end waits for
// the server no more than a moment, and once the server goes on the client
// it let go of reaches nothing of the output that has gone.
TEST(MediaJackOutputLoss, AnOutputThatGoesWhileItsServerHangsWaitsForItNoMoreThanAMoment) {
  for (const OutputState hung : {OutputState::Stalled, OutputState::Lost}) {
    SCOPED_TRACE(hung == OutputState::Stalled ? "stalled" : "counted as lost");
    JackServer server(kServerPeriod);
    if (!server.Start()) GTEST_SKIP() << "No JACK server to play to: " << server.Error().toStdString();
    auto output = std::make_unique<DeviceOutput>();
    ASSERT_EQ(output->Status().state, OutputState::Open) << output->Status().reason.toStdString();
    Tone tone;
    auto added = std::make_unique<Added>(*output, tone);
    ASSERT_TRUE(*added);
    ASSERT_TRUE(Eventually([&] { return tone.Frames() > kSampleRate / 4; })) << "the server never asked for sound";
    const GoesOnAtTheEnd goesOn{server};
    ASSERT_TRUE(server.Pause());
    ASSERT_TRUE(Eventually([&] { return output->Status().state == hung; })) << output->Status().reason.toStdString();
    added.reset();

    std::atomic<bool> ended{false};
    const Clock::time_point start = Clock::now();
    std::thread ending([&] {
      output.reset();
      ended.store(true);
    });
    while (!ended.load() && MillisecondsSince(start) < 3000) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double endMs = MillisecondsSince(start);
    const bool endedWhileHung = ended.load();
    // The server goes on: its periods come to the client let go of.
    ASSERT_TRUE(server.Continue());
    ending.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(endedWhileHung) << "the output's end waited for the server that hung";
    EXPECT_LT(endMs, 2000.0);
  }
}
