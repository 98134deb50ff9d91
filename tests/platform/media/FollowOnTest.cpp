// A song that follows on from another (MoviePlayer::PlayAfter) on the
// hand-driven Null output: its first frame is the frame right after the
// other's last, mixed in the same output block wherever in the block that
// falls, and it never sounds on its own before. And on an output that, as a
// sound card's, never waits for a decoder: the same wherever the decoders
// stand, as long as the next song's first frames could have been decoded
// before the hand-over (a decoder that wakes late, or has yet to mark an end
// it has reached); a song truly not decoded yet is not waited for either.
#include <gtest/gtest.h>

#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "platform/media/PlaybackVoice.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/support/MediaTestAudio.h"

using platform::media::AudioSource;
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

// What one song alone gives on the output at `rate`, `frames` frames long,
// from `from` seconds on.
std::vector<float> Alone(const std::shared_ptr<Movie>& movie, double rate, int64_t frames, double from = 0) {
  NullOutput out(NullOutput::Clock::Hand);
  MoviePlayer p;
  p.SetOutput(&out);
  p.SetMovie(movie);
  if (from > 0) p.SetPosition(from);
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

namespace {

// Holds a movie's decoders where the test says: in a seek, or in a read.
struct DecoderGate {
  std::mutex m;
  std::condition_variable cv;
  // A seek that comes once a whole pass has been read (a loop going round
  // again) waits while this holds; one that comes sooner (a move) does not.
  bool holdSeekAfterPass = false;
  bool holdReads = false;
  std::atomic<int> held{0};                 // decoders waiting at the gate now
  std::atomic<int> seeks{0};
  std::atomic<int64_t> framesRead{0};       // by every decoder of the movie
  std::atomic<int64_t> framesSinceSeek{0};  // since the latest seek (or the first read)

  void Wait(const bool& hold) {
    std::unique_lock<std::mutex> lock(m);
    if (!hold) return;
    held.fetch_add(1);
    cv.wait(lock, [&] { return !hold; });
    held.fetch_sub(1);
  }
  void Set(bool& hold, bool on) {
    {
      std::lock_guard<std::mutex> lock(m);
      hold = on;
    }
    cv.notify_all();
  }
  void OpenAll() {
    Set(holdSeekAfterPass, false);
    Set(holdReads, false);
  }
};

class HeldSource : public AudioSource {
 public:
  HeldSource(std::unique_ptr<AudioSource> inner, std::shared_ptr<DecoderGate> gate, int64_t pass)
      : inner_(std::move(inner)), gate_(std::move(gate)), pass_(pass) {}
  bool Seek(int64_t frame) override {
    if (gate_->framesSinceSeek.load() >= pass_) gate_->Wait(gate_->holdSeekAfterPass);
    gate_->framesSinceSeek.store(0);
    gate_->seeks.fetch_add(1);
    return inner_->Seek(frame);
  }
  int Read(float* out, int frames) override {
    gate_->Wait(gate_->holdReads);
    const int got = inner_->Read(out, frames);
    gate_->framesRead.fetch_add(got);
    gate_->framesSinceSeek.fetch_add(got);
    return got;
  }

 private:
  std::unique_ptr<AudioSource> inner_;
  std::shared_ptr<DecoderGate> gate_;
  int64_t pass_;
};

// A WAV song whose decoders go through a gate.
class HeldMovie : public Movie {
 public:
  HeldMovie(std::shared_ptr<Movie> inner, std::shared_ptr<DecoderGate> gate)
      : Movie(inner->Path(), inner->GetKind(), inner->FrameCount()), inner_(std::move(inner)), gate_(std::move(gate)) {}
  std::unique_ptr<AudioSource> CreateSource() const override {
    auto source = inner_->CreateSource();
    if (!source) return nullptr;
    gate_->framesSinceSeek.store(0);
    return std::make_unique<HeldSource>(std::move(source), gate_, FrameCount());
  }

 private:
  std::shared_ptr<Movie> inner_;
  std::shared_ptr<DecoderGate> gate_;
};

// An output mixed a block at a time by the test, as a device's callback
// mixes: nothing waits for a decoder first.
class DeviceLikeOutput : public platform::media::Output {
 public:
  QString Name() const override { return QStringLiteral("Device-like"); }
  int PeriodFrames = 256;
  std::vector<float> Recorded;
  void MixFrames(int64_t frames) {
    std::vector<float> block(size_t(PeriodFrames) * 2);
    while (frames > 0) {
      const int n = int(std::min<int64_t>(frames, PeriodFrames));
      Mix(block.data(), n);
      Recorded.insert(Recorded.end(), block.begin(), block.begin() + n * 2);
      frames -= n;
    }
  }
};

// Two players on the device-like output; the gates open before the players
// go, so that no decoder is left waiting at one.
struct DevicePair {
  DeviceLikeOutput out;
  std::shared_ptr<DecoderGate> firstGate = std::make_shared<DecoderGate>(), nextGate = std::make_shared<DecoderGate>();
  MoviePlayer first, next;
  explicit DevicePair(int period) {
    out.PeriodFrames = period;
    first.SetOutput(&out);
    next.SetOutput(&out);
  }
  ~DevicePair() {
    firstGate->OpenAll();
    nextGate->OpenAll();
  }
};

// The recording is the first song's sound, then the next song's from its
// first frame on, frame for frame.
void ExpectHandOver(const std::vector<float>& got, const std::vector<float>& firstAlone, int64_t firstFrames,
                    const std::vector<float>& nextAlone) {
  ASSERT_LE(got.size(), size_t(firstFrames) * 2 + nextAlone.size());
  for (size_t i = 0; i < got.size(); ++i) {
    const float want = i < size_t(firstFrames) * 2 ? firstAlone[i] : nextAlone[i - size_t(firstFrames) * 2];
    ASSERT_EQ(got[i], want) << "frame " << i / 2 << " channel " << i % 2 << "; the first song's last frame is "
                            << firstFrames - 1;
  }
}

}  // namespace

// The next song's player is armed with its ring of decoded blocks made
// useless by a move to another place (the blocks are of the place before):
// while it waits, the output lets them go, so that its decoder has the next
// song's first frames ready long before the hand-over, not only once the
// hand-over's block has let them go.
TEST(MediaFollowOnLateDecoder, ANextSongMovedWhileArmedHasItsFirstFramesReadyAtTheHandOver) {
  struct Case {
    const char* name;
    double nextFrom;  // seconds: where the next song starts
    std::function<void(MoviePlayer& first, MoviePlayer& next)> arm;
  };
  const Case cases[] = {
      {"armed, disarmed and armed again at once", 0.0,
       [](MoviePlayer& first, MoviePlayer& next) {
         ASSERT_TRUE(next.PlayAfter(first));
         next.CancelPlayAfter();
         ASSERT_TRUE(next.PlayAfter(first));
       }},
      {"moved to its start while armed (the transport's return to the start)", 0.0,
       [](MoviePlayer& first, MoviePlayer& next) {
         ASSERT_TRUE(next.PlayAfter(first));
         next.SetPosition(0.0);
       }},
      {"armed to play a selection: the arming moves it to the selection's start", 0.5,
       [](MoviePlayer& first, MoviePlayer& next) {
         next.SetSelectionStart(0.5);
         next.SetSelectionLength(1.0);
         next.SetPlaySelectionOnly(true);
         ASSERT_TRUE(next.PlayAfter(first));
       }},
  };
  constexpr int64_t kFirstFrames = 3000;  // ends inside the output's 12th block
  constexpr int64_t kNextFrames = 44100 * 3;  // longer than a decoder runs ahead
  const auto a = Song("first.wav", kFirstFrames, mediatest::RampSample);
  const auto b = Song("next.wav", kNextFrames, OtherRamp);
  ASSERT_TRUE(a && b);
  const std::vector<float> aAlone = Alone(a, 1.0, kFirstFrames + 1024);
  const int64_t aFrames = SoundingFrames(aAlone);
  ASSERT_EQ(aFrames, kFirstFrames);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> bAlone = Alone(b, 1.0, 8192, c.nextFrom);
    DevicePair pair(256);
    pair.first.SetMovie(std::make_shared<HeldMovie>(a, pair.firstGate));
    pair.next.SetMovie(std::make_shared<HeldMovie>(b, pair.nextGate));
    // Both decoders have run as far ahead as they go.
    ASSERT_TRUE(mediatest::Eventually([&] { return pair.firstGate->framesRead.load() >= kFirstFrames; }));
    ASSERT_TRUE(mediatest::Eventually(
        [&] { return pair.nextGate->framesRead.load() >= platform::media::PlaybackVoice::kAheadFrames; }));
    const int seeks = pair.nextGate->seeks.load();
    c.arm(pair.first, pair.next);
    pair.first.PlayMovie();
    // A block while the next song waits; then its decoder is given all the
    // time a show gives it (seconds) to be ready at the new place.
    pair.out.MixFrames(256);
    mediatest::Eventually(
        [&] { return pair.nextGate->seeks.load() > seeks && pair.nextGate->framesSinceSeek.load() > 3 * 1024; });
    pair.out.MixFrames(aFrames + 4096 - 256);
    ExpectHandOver(pair.out.Recorded, aAlone, aFrames, bAlone);
  }
}

// The song before has played its last frame, and its decoder has not yet
// said that nothing follows (it was going round again for a loop whose
// last pass this is, and is held up in its seek back): the song's end is
// known from its length, and the next song follows on from the frame after
// it in the same block.
TEST(MediaFollowOnLateDecoder, TheSongBeforeEndsAtItsLengthWhileItsDecoderIsLate) {
  struct Case {
    const char* name;
    int64_t firstFrames;
    int period;
    double firstRate, nextRate;
  };
  const Case cases[] = {
      {"inside a block", 3000, 256, 1.0, 1.0},
      {"the next song on the block's last frame", 2815, 256, 1.0, 1.0},
      {"the next song from the next block's first frame", 2816, 256, 1.0, 1.0},
      {"the pass ends with a whole decoded block", 3072, 256, 1.0, 1.0},
      {"both songs tuned", 3001, 256, 1.015, 0.994},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto a = Song("looped.wav", c.firstFrames, mediatest::RampSample);
    const auto b = Song("after.wav", 8000, OtherRamp);
    ASSERT_TRUE(a && b);
    const std::vector<float> aAlone = Alone(a, c.firstRate, c.firstFrames * 2 + 4096);
    const int64_t aFrames = SoundingFrames(aAlone);
    ASSERT_GT(aFrames, 0);
    const std::vector<float> bAlone = Alone(b, c.nextRate, 6000);

    DevicePair pair(c.period);
    pair.firstGate->Set(pair.firstGate->holdSeekAfterPass, true);
    pair.first.Looping = true;
    pair.first.SetMovie(std::make_shared<HeldMovie>(a, pair.firstGate));
    pair.next.SetMovie(std::make_shared<HeldMovie>(b, pair.nextGate));
    // The first song's decoder has decoded one pass and waits in its seek
    // back to the start; the next song is decoded whole.
    ASSERT_TRUE(mediatest::Eventually([&] { return pair.firstGate->held.load() == 1; }));
    ASSERT_TRUE(mediatest::Eventually([&] { return pair.nextGate->framesRead.load() >= 8000; }));
    pair.first.SetRate(c.firstRate);
    pair.next.SetRate(c.nextRate);
    ASSERT_TRUE(pair.next.PlayAfter(pair.first));
    pair.first.PlayMovie();
    pair.out.MixFrames(c.period);
    // The stop that makes this pass the last.
    pair.first.Looping = false;
    pair.out.MixFrames(aFrames + 5000 - c.period);
    EXPECT_EQ(pair.firstGate->held.load(), 1);  // still held: the end came from the length
    ExpectHandOver(pair.out.Recorded, aAlone, aFrames, bAlone);
  }
}

// A next song whose first frames are truly not decoded yet is not waited
// for: the output goes on mixing (silence where the song is not there), and
// the song starts from its first frame as soon as its decoder gives it.
TEST(MediaFollowOnLateDecoder, ANextSongNotYetDecodedIsNotWaitedForAndStartsFromItsFirstFrameOnceThere) {
  const auto a = Song("first.wav", 3000, mediatest::RampSample);
  const auto b = Song("held.wav", 8000, OtherRamp);
  ASSERT_TRUE(a && b);
  const std::vector<float> bAlone = Alone(b, 1.0, 6000);
  DevicePair pair(256);
  pair.nextGate->Set(pair.nextGate->holdReads, true);
  pair.first.SetMovie(std::make_shared<HeldMovie>(a, pair.firstGate));
  pair.next.SetMovie(std::make_shared<HeldMovie>(b, pair.nextGate));
  ASSERT_TRUE(mediatest::Eventually([&] { return pair.firstGate->framesRead.load() >= 3000; }));
  ASSERT_TRUE(mediatest::Eventually([&] { return pair.nextGate->held.load() == 1; }));
  ASSERT_TRUE(pair.next.PlayAfter(pair.first));
  pair.first.PlayMovie();
  // Well past the first song's end: the mixing returned every block while
  // the next song's decoder stayed held in its first read.
  pair.out.MixFrames(3000 + 2048);
  EXPECT_EQ(pair.nextGate->held.load(), 1);
  const std::vector<float> upToNow = pair.out.Recorded;
  ASSERT_EQ(upToNow.size(), size_t(3000 + 2048) * 2);
  for (size_t i = 3000 * 2; i < upToNow.size(); ++i) ASSERT_EQ(upToNow[i], 0.0f) << "frame " << i / 2;
  pair.nextGate->Set(pair.nextGate->holdReads, false);
  ASSERT_TRUE(mediatest::Eventually([&] { return pair.nextGate->framesSinceSeek.load() > 3 * 1024; }));
  pair.out.MixFrames(4096);
  const std::vector<float>& got = pair.out.Recorded;
  const size_t from = upToNow.size();
  ASSERT_EQ(got.size(), from + 4096 * 2);
  for (size_t i = 0; i < 4096 * 2; ++i) ASSERT_EQ(got[from + i], bAlone[i]) << "frame " << i / 2 << " after the wait";
}
