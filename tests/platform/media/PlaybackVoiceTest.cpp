// The decoder thread under a player sleeps unless there is something to do,
// and the output lets go of voices safely.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "platform/media/AudioOutput.h"
#include "platform/media/FFmpegSource.h"
#include "platform/media/Movie.h"
#include "platform/media/PlaybackVoice.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/FileOpens.h"

using platform::media::Movie;
using platform::media::NullOutput;
using platform::media::PlaybackVoice;

namespace {

using namespace std::chrono_literals;

using mediatest::Eventually;

// True when the decoder went no further round while the thread looked away
// for a while: a thread that napped and polled would have.
bool StaysAsleep(const PlaybackVoice& v) {
  const uint64_t rounds = v.DecoderRounds();
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(1ms);
    if (v.DecoderRounds() != rounds || !v.DecoderAsleep()) return false;
  }
  return true;
}

std::shared_ptr<Movie> RampMovie(int64_t frames, const char* name) {
  return Movie::Open(mediatest::WriteTestFile(name, mediatest::MakeWav(frames, 44100, 2)));
}

// A voice on a hand-driven output, taken off before it goes.
struct Rig {
  NullOutput out{NullOutput::Clock::Hand};
  std::unique_ptr<PlaybackVoice> voice;
  explicit Rig(std::shared_ptr<Movie> movie) : voice(std::make_unique<PlaybackVoice>(std::move(movie))) {
    out.Add(voice.get());
    voice->SetPosition(0);
  }
  ~Rig() {
    voice->Halt();
    out.Remove(voice.get());
  }
};

}  // namespace

TEST(MediaPlaybackVoice, DecoderSleepsOnAFullRingAndRefillsInBatches) {
  auto movie = RampMovie(44100 * 20, "long.wav");
  ASSERT_TRUE(movie);
  Rig rig(movie);
  PlaybackVoice& v = *rig.voice;
  // Loaded and stopped: it fills the ring, then sleeps.
  ASSERT_TRUE(Eventually([&] { return v.DecoderAsleep(); }));
  EXPECT_TRUE(StaysAsleep(v));

  // Playing a few blocks does not wake it: it waits for room for a batch.
  v.Start(1.0);
  rig.out.AdvanceFrames(3 * 1024);
  EXPECT_TRUE(StaysAsleep(v));
  // Once a quarter of the ring has been played it refills, and sleeps again.
  const uint64_t before = v.DecoderRounds();
  rig.out.AdvanceFrames(14 * 1024);
  ASSERT_TRUE(Eventually([&] { return v.DecoderRounds() > before && v.DecoderAsleep(); }));
  EXPECT_GE(v.DecoderRounds() - before, 16u);
  EXPECT_TRUE(StaysAsleep(v));

  // Stopped, then moved: it wakes for the seek, and sleeps again until the
  // blocks from before the seek are let go of.
  v.Halt();
  EXPECT_TRUE(StaysAsleep(v));
  const uint64_t beforeSeek = v.DecoderRounds();
  v.SetPosition(44100 * 10);
  ASSERT_TRUE(Eventually([&] { return v.DecoderRounds() > beforeSeek && v.DecoderAsleep(); }));
  EXPECT_TRUE(StaysAsleep(v));
  // And what it decoded there is what plays.
  rig.out.SetRecording(true);
  v.Start(1.0);
  rig.out.AdvanceFrames(2000);
  const auto& r = rig.out.Recorded();
  ASSERT_EQ(r.size(), 4000u);
  for (size_t i = 0; i < 2000; ++i)
    ASSERT_EQ(mediatest::RampIndex(r[i * 2]), (44100 * 10 + int64_t(i)) % 32000) << i;
}

TEST(MediaPlaybackVoice, ParkedAtTheEndItWakesForLoopingAndSeeks) {
  auto movie = RampMovie(3000, "short.wav");
  ASSERT_TRUE(movie);
  Rig rig(movie);
  PlaybackVoice& v = *rig.voice;
  // The whole song and its end mark fit in the ring: it parks and sleeps.
  ASSERT_TRUE(Eventually([&] { return v.DecoderAsleep(); }));
  EXPECT_TRUE(StaysAsleep(v));

  // Looping switched on: it goes round and round until the ring is full.
  const uint64_t parked = v.DecoderRounds();
  v.SetLooping(true);
  ASSERT_TRUE(Eventually([&] { return v.DecoderRounds() > parked + 30 && v.DecoderAsleep(); }));
  EXPECT_TRUE(StaysAsleep(v));
  rig.out.SetRecording(true);
  v.Start(1.0);
  rig.out.AdvanceFrames(3000 * 4 + 100);
  const auto& r = rig.out.Recorded();
  for (size_t i = 0; i < r.size() / 2; ++i) ASSERT_EQ(mediatest::RampIndex(r[i * 2]), int64_t(i % 3000)) << i;

  // Looping off and played out: parked again; a seek wakes it.
  v.SetLooping(false);
  rig.out.AdvanceFrames(3000 * 70);
  EXPECT_FALSE(v.Playing());
  ASSERT_TRUE(Eventually([&] { return v.DecoderAsleep(); }));
  EXPECT_TRUE(StaysAsleep(v));
  const uint64_t beforeSeek = v.DecoderRounds();
  v.SetPosition(1500);
  ASSERT_TRUE(Eventually([&] { return v.DecoderRounds() > beforeSeek && v.DecoderAsleep(); }));
  rig.out.ClearRecorded();
  v.Start(1.0);
  rig.out.AdvanceFrames(2000);
  EXPECT_FALSE(v.Playing());
  EXPECT_EQ(mediatest::RampIndex(r[0]), 1500);
  EXPECT_EQ(mediatest::RampIndex(r[1499 * 2]), 2999);
}

namespace {

// An output whose callback runs back to back on its own thread, as a sound
// card's does, only faster.
class BusyOutput : public platform::media::Output {
 public:
  BusyOutput() {
    thread_ = std::thread([this] {
      float buf[64 * 2];
      while (!quit_.load()) Mix(buf, 64);
    });
  }
  ~BusyOutput() override {
    quit_.store(true);
    thread_.join();
  }
  QString Name() const override { return QStringLiteral("Busy"); }

 private:
  std::atomic<bool> quit_{false};
  std::thread thread_;
};

// Notes being rendered, and being rendered once let go of.
class WatchedVoice : public platform::media::Voice {
 public:
  void Render(float*, int) override {
    inRender.store(true);
    if (removed.load()) renderedAfterRemove.store(true);
    for (int i = 0; i < 2000; ++i) spin.fetch_add(1, std::memory_order_relaxed);
    renders.fetch_add(1);
    inRender.store(false);
  }
  std::atomic<bool> inRender{false}, removed{false}, renderedAfterRemove{false};
  std::atomic<int> renders{0};
  std::atomic<int> spin{0};
};

}  // namespace

TEST(MediaOutput, RemoveReturnsOnlyOnceTheAudioThreadLetGo) {
  BusyOutput out;
  for (int round = 0; round < 200; ++round) {
    WatchedVoice voice;
    ASSERT_TRUE(out.Add(&voice));
    ASSERT_TRUE(Eventually([&] { return voice.renders.load() >= 1 + round % 3; }));
    out.Remove(&voice);
    EXPECT_FALSE(voice.inRender.load()) << round;
    voice.removed.store(true);
    // A callback that took the voice before Remove would have been waited for.
    std::this_thread::yield();
    EXPECT_FALSE(voice.renderedAfterRemove.load()) << round;
  }
}

// Between two blocks an output on its own clock hears the position move on
// from where the last block began, never past its end; a seek forgets it.
TEST(PlaybackVoiceTest, TheHeardPositionRunsOnWithinTheLastBlock) {
  Rig rig(RampMovie(44100, "heard.wav"));
  EXPECT_FALSE(rig.voice->HeardPosition(0).has_value());  // nothing rendered yet
  rig.voice->Start(1.0);
  rig.out.PeriodFrames = 512;
  rig.out.AdvanceFrames(512);
  rig.out.AdvanceFrames(512);
  const auto farFuture = std::numeric_limits<int64_t>::max() / 2;
  ASSERT_TRUE(rig.voice->HeardPosition(0).has_value());
  EXPECT_DOUBLE_EQ(*rig.voice->HeardPosition(0), 512.0);          // the block's start
  EXPECT_DOUBLE_EQ(*rig.voice->HeardPosition(farFuture), 1024.0);  // at most its end
  EXPECT_DOUBLE_EQ(*rig.voice->HeardPosition(farFuture), rig.voice->Position());
  rig.voice->SetPosition(100);
  EXPECT_FALSE(rig.voice->HeardPosition(farFuture).has_value());
}

// What was rendered before a stop has been heard; after a new start nothing
// of it is, until the start's own first block: the player then counts the
// output's latency from the position, so the start is not heard at once.
TEST(PlaybackVoiceTest, AStartForgetsTheBlockRenderedBeforeTheStop) {
  Rig rig(RampMovie(44100, "restart.wav"));
  rig.voice->Start(1.0);
  rig.out.PeriodFrames = 512;
  rig.out.AdvanceFrames(1024);
  const auto farFuture = std::numeric_limits<int64_t>::max() / 2;
  ASSERT_TRUE(rig.voice->HeardPosition(farFuture).has_value());
  rig.voice->Halt();
  EXPECT_DOUBLE_EQ(*rig.voice->HeardPosition(farFuture), 1024.0);
  rig.voice->Start(1.0);
  EXPECT_FALSE(rig.voice->HeardPosition(farFuture).has_value());
  rig.out.AdvanceFrames(512);
  ASSERT_TRUE(rig.voice->HeardPosition(0).has_value());
  EXPECT_DOUBLE_EQ(*rig.voice->HeardPosition(0), 1024.0);
}

namespace {

int64_t SteadyNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// An output whose blocks the test hands over itself, each with the lead the
// test gives, as a device's callback times them. The output stamps a block
// with the steady clock while it mixes it: between `before` and `after`,
// however slow the machine.
class TimedOutput : public platform::media::Output {
 public:
  struct Handed {
    int64_t before, after;
  };
  QString Name() const override { return QStringLiteral("Timed"); }
  Handed Block(int frames, double leadSeconds) {
    const int64_t before = SteadyNowNs();
    buffer_.resize(size_t(frames) * 2);
    Mix(buffer_.data(), frames, leadSeconds);
    return {before, SteadyNowNs()};
  }

 private:
  std::vector<float> buffer_;
};

}  // namespace

// A block timed behind the one before (its callback came late, or the host
// timed it so) would take the position back, and a cue passed would fire
// again: the position holds until the sound catches up, and goes on from
// there. A seek starts afresh.
TEST(PlaybackVoiceTest, TheHeardPositionNeverGoesBackWithinAPass) {
  auto movie = RampMovie(44100, "monotonic.wav");
  ASSERT_TRUE(movie);
  TimedOutput out;
  PlaybackVoice voice(movie);
  out.Add(&voice);
  voice.SetPosition(0);
  ASSERT_TRUE(Eventually([&] { return voice.DecoderAsleep(); }));
  voice.Start(1.0);
  const int64_t ms = 1'000'000;
  const double framesPerNs = 44100 * 1e-9, slack = 1e-6;
  const TimedOutput::Handed a = out.Block(1024, 0.010);
  ASSERT_TRUE(voice.HeardPosition(a.before + 30 * ms).has_value());
  // 30 ms after `before` is 20 ms past the first frame's sound, less the
  // moment until the output stamped the block.
  const double first = *voice.HeardPosition(a.before + 30 * ms);
  EXPECT_LE(first, 20 * 44.1 + slack);
  EXPECT_GE(first, 20 * 44.1 - double(a.after - a.before) * framesPerNs - slack);
  const TimedOutput::Handed b = out.Block(1024, 0.040);  // its first frame heard 40 ms after it was handed over
  EXPECT_DOUBLE_EQ(*voice.HeardPosition(a.before + 30 * ms), first);
  // 15 ms into the later block's sound, from there on.
  EXPECT_GE(*voice.HeardPosition(b.after + 55 * ms), 1024 + 15 * 44.1 - slack);
  voice.SetPosition(0);
  out.Block(1024, 0.010);
  EXPECT_LT(*voice.HeardPosition(a.before + 30 * ms), first);
  voice.Halt();
  out.Remove(&voice);
}

namespace {

// An output mixed a block at a time by the test: says whether a voice is
// busy afterwards, as the stand-in output's thread asks before it rests.
class SteppedOutput : public platform::media::Output {
 public:
  QString Name() const override { return QStringLiteral("Stepped"); }
  bool MixBlock() {
    float buf[256 * 2];
    return Mix(buf, 256);
  }
};

}  // namespace

// The output may rest only while no voice has anything to do: a player's
// voice is busy while it plays, and after a seek until the audio side has
// let go of the blocks decoded before it (else the decoder, on a full ring,
// could not decode the new place before the next start).
TEST(MediaOutput, AVoiceKeepsTheOutputMixingWhilePlayingAndUntilItLetGoOfTheBlocksBeforeASeek) {
  SteppedOutput out;
  EXPECT_FALSE(out.MixBlock());  // no voice at all
  PlaybackVoice v(RampMovie(44100 * 20, "busy.wav"));
  ASSERT_TRUE(out.Add(&v));
  v.SetPosition(0);
  out.MixBlock();
  ASSERT_TRUE(Eventually([&] { return v.DecoderAsleep(); }));  // the ring is full
  const struct {
    const char* step;
    std::function<void()> act;
    bool busyAfterOneBlock;
    bool busyAfterTwo;
  } steps[] = {
      {"stopped, its ring full", [] {}, false, false},
      {"started", [&] { v.Start(1.0); }, true, true},
      {"halted", [&] { v.Halt(); }, false, false},
      {"a seek while stopped: the old blocks go with the next block", [&] { v.SetPosition(44100 * 10); }, false,
       false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    EXPECT_EQ(out.MixBlock(), s.busyAfterOneBlock);
    EXPECT_EQ(out.MixBlock(), s.busyAfterTwo);
  }
  // A seek leaves the voice busy until a block has been mixed.
  ASSERT_TRUE(Eventually([&] { return v.DecoderAsleep(); }));
  v.SetPosition(44100 * 2);
  EXPECT_TRUE(v.Busy());
  out.MixBlock();
  EXPECT_FALSE(v.Busy());
  out.Remove(&v);
}

// A voice that starts at its song's start reads what its new source opened
// on: one opening of the file, not a second one to seek to where it already
// is (that doubled the time to a player's first block). A later seek to the
// start still opens afresh, so that every pass skips the same encoder delay.
TEST(PlaybackVoiceTest, ANewVoiceOpensItsFileOnceToPlayFromTheStart) {
  std::shared_ptr<Movie> movie = RampMovie(44100, "opened-once.wav");
  ASSERT_TRUE(movie);
  testsupport::FileOpens opens(movie->Path());
  ASSERT_TRUE(opens.IsWatching());
  NullOutput out{NullOutput::Clock::Hand};
  PlaybackVoice voice(movie);
  out.Add(&voice);
  out.SetRecording(true);
  voice.Start(1.0);
  out.AdvanceFrames(512);
  EXPECT_EQ(opens.Count(), 1);
  ASSERT_EQ(out.Recorded().size(), 1024u);
  for (int64_t f = 0; f < 512; ++f) ASSERT_EQ(mediatest::RampIndex(out.Recorded()[size_t(f) * 2]), f) << f;

  voice.Halt();
  voice.SetPosition(0);
  out.ClearRecorded();
  voice.Start(1.0);
  out.AdvanceFrames(4);
  EXPECT_EQ(opens.Count(), 2);
  ASSERT_EQ(out.Recorded().size(), 8u);
  EXPECT_EQ(mediatest::RampIndex(out.Recorded()[0]), 0);
  voice.Halt();
  out.Remove(&voice);
}
