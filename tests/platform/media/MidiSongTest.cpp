#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/media/AudioOutput.h"
#include "platform/media/FluidSynthLibrary.h"
#include "platform/media/MidiSong.h"
#include "platform/media/Movie.h"
#include "platform/media/PlaybackVoice.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/platform/media/MidiTestSong.h"
#include "tests/support/MediaTestAudio.h"

using platform::media::AudioSource;
using platform::media::MidiFileContent;
using platform::media::MidiSong;
using platform::media::Movie;
using platform::media::MoviePlayer;
using platform::media::NullOutput;
using platform::media::PlaybackVoice;
using platform::media::Synth;

namespace {

bool NoSoundFont() { return platform::media::SoundFontPath().isEmpty(); }

// Reads `frames` frames (fewer at the end of the song) in reads of `chunk`.
std::vector<float> ReadFrames(AudioSource& src, int64_t frames, int chunk) {
  std::vector<float> out(size_t(frames) * 2);
  int64_t done = 0;
  while (done < frames) {
    const int n = src.Read(out.data() + done * 2, int(std::min<int64_t>(chunk, frames - done)));
    if (n <= 0) break;
    done += n;
  }
  out.resize(size_t(done) * 2);
  return out;
}

// The first frame at which the two differ, or -1 when they are equal.
int64_t FirstDifference(const float* a, const float* b, size_t samples) {
  for (size_t i = 0; i < samples; ++i)
    if (a[i] != b[i]) return int64_t(i / 2);
  return -1;
}

float Peak(const float* v, size_t samples) {
  float p = 0;
  for (size_t i = 0; i < samples; ++i) p = std::max(p, std::fabs(v[i]));
  return p;
}

std::shared_ptr<Movie> OpenSong(const char* name, const QByteArray& bytes) {
  return Movie::Open(mediatest::WriteTestFile(QString::fromUtf8(name), bytes));
}

// A reader that hands over a fixed song whatever the bytes, out of order and
// with what a reader may leave in.
bool FixedReader(const QByteArray&, MidiFileContent& out) {
  out.messages = {{1000000.0, 0x91, 60, 100},  {0.0, 0xC0, 5, 0},  {250.0, 0xF0, 1, 2},
                  {500000.0, 0x81, 60, 0xC0},  {22.7, 0xB0, 7, 90}, {500000.0, 0x90, 64, 80}};
  out.endMicros = 1.5e6;
  return true;
}

bool RefusingReader(const QByteArray&, MidiFileContent&) { return false; }

}  // namespace

TEST(MediaMidiSong, SongsAreReadByTheInstalledReaderOnly) {
  const QByteArray bytes = miditest::ScaleSong();
  {
    miditest::ScopedReader none(nullptr);
    EXPECT_FALSE(MidiSong::Parse(bytes));
    EXPECT_FALSE(OpenSong("none.mid", bytes));
  }
  {
    miditest::ScopedReader refusing(&RefusingReader);
    EXPECT_FALSE(MidiSong::Parse(bytes));
  }
  miditest::ScopedReader fixed(&FixedReader);
  auto song = MidiSong::Parse(bytes);
  ASSERT_TRUE(song);
  // Channel messages only, in time order (the same time keeps the reader's
  // order), times rounded to the nearest frame, data bytes kept to 7 bits.
  struct Want {
    int64_t frame;
    uint8_t status, data1, data2;
  };
  const std::vector<Want> want = {
      {0, 0xC0, 5, 0}, {1, 0xB0, 7, 90}, {22050, 0x81, 60, 0x40}, {22050, 0x90, 64, 80}, {44100, 0x91, 60, 100}};
  ASSERT_EQ(song->Events().size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const MidiSong::Event& e = song->Events()[i];
    EXPECT_EQ(e.frame, want[i].frame) << i;
    EXPECT_EQ(e.status, want[i].status) << i;
    EXPECT_EQ(e.data1, want[i].data1) << i;
    EXPECT_EQ(e.data2, want[i].data2) << i;
  }
  EXPECT_EQ(song->FrameCount(), 66150);
  EXPECT_DOUBLE_EQ(song->Duration(), 1.5);
}

TEST(MediaMidiSong, RendersTheWholeSongAsSound) {
  if (NoSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  miditest::ScopedReader reader;
  auto scale = OpenSong("scale.mid", miditest::ScaleSong());
  ASSERT_TRUE(scale);
  EXPECT_EQ(scale->GetKind(), Movie::Kind::MIDI);
  EXPECT_DOUBLE_EQ(scale->Duration(), 4.0);
  auto src = scale->CreateSource();
  ASSERT_TRUE(src);
  const std::vector<float> all = ReadFrames(*src, scale->FrameCount() + 1000, 1000);
  // Exactly the song's length, and sound in every one of its eight notes.
  ASSERT_EQ(int64_t(all.size()), scale->FrameCount() * 2);
  for (size_t note = 0; note < 8; ++note)
    EXPECT_GT(Peak(all.data() + note * 22050 * 2, 22050 * 2), 0.01f) << "note " << note;
  float past[200];
  EXPECT_EQ(src->Read(past, 100), 0);
}

TEST(MediaMidiSong, ResetSilencesEverythingAndSoundsLikeANewSynthesizer) {
  if (NoSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  Synth used(false, 0.5), fresh(false, 0.5);
  ASSERT_TRUE(used.Ok());
  // Leave behind everything a song can: another program, the pedal down, a
  // bend, reverb and chorus sends, and notes sounding.
  for (const auto& m : std::vector<std::array<uint8_t, 3>>{
           {0xC0, 48, 0}, {0xB0, 64, 127}, {0xE0, 0, 100}, {0xB0, 91, 127}, {0xB0, 93, 127}, {0x90, 60, 120},
           {0x90, 67, 120}, {0x99, 49, 127}}) {
    used.Send(m[0], m[1], m[2]);
  }
  std::vector<float> buf(44100 * 2);
  used.Render(buf.data(), 10001);  // not a whole number of the synthesizer's blocks
  ASSERT_GT(Peak(buf.data(), 10001 * 2), 0.01f);
  used.Reset();
  // No release, no reverb or chorus tail: what a new one gives.
  std::vector<float> a(30000 * 2), b(30000 * 2);
  used.Render(a.data(), 22050);
  fresh.Render(b.data(), 22050);
  EXPECT_LT(Peak(a.data(), 22050 * 2), 1e-6f);
  EXPECT_EQ(FirstDifference(a.data(), b.data(), 22050 * 2), -1);

  // From here on the two are one: same program, controllers, timing, mix.
  for (Synth* s : {&used, &fresh}) {
    s->Send(0xB0, 91, 60);
    s->Send(0x90, 64, 100);
  }
  used.Render(a.data(), 777);
  fresh.Render(b.data(), 777);
  for (Synth* s : {&used, &fresh}) s->Send(0x80, 64, 0);
  used.Render(a.data() + 777 * 2, 30000 - 777);
  fresh.Render(b.data() + 777 * 2, 30000 - 777);
  EXPECT_GT(Peak(a.data(), a.size()), 0.01f);
  EXPECT_EQ(FirstDifference(a.data(), b.data(), a.size()), -1);
}

namespace {

// A note rendered by a synthesizer made on the calling thread.
std::vector<float> NoteFromNewSynth() {
  Synth synth(false, 0.5);
  synth.Send(0x90, 60, 100);
  std::vector<float> out(4096 * 2);
  synth.Render(out.data(), 4096);
  return out;
}

// In a process that has made no synthesizer yet: several made at the same
// moment on threads of their own, then one more alone. Exits 0 when they all
// sound alike. Other threads draw random numbers meanwhile: the library draws
// many of them while it sets itself up, so that its set-up takes long enough
// for the others to reach it.
void ExitAfterSynthsMadeAtOnce() {
  constexpr int kThreads = 4;
  // The library and the SoundFont found first, so that the threads reach
  // the making of their synthesizers together.
  if (platform::media::fluidsynth::Get() == nullptr || NoSoundFont()) std::_Exit(3);
  std::atomic<bool> made{false};
  std::vector<std::thread> drawing;
  for (int i = 0; i < 2; ++i)
    drawing.emplace_back([&] {
      while (!made.load()) std::rand();
    });
  std::atomic<int> waiting{kThreads};
  std::vector<std::vector<float>> heard(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      heard[size_t(i)] = NoteFromNewSynth();
    });
  for (std::thread& t : threads) t.join();
  made.store(true);
  for (std::thread& t : drawing) t.join();
  const std::vector<float> alone = NoteFromNewSynth();
  for (const std::vector<float>& h : heard) {
    const int64_t at = FirstDifference(h.data(), alone.data(), alone.size());
    if (at >= 0) {
      std::fprintf(stderr, "frame %lld: %g, alone %g\n", static_cast<long long>(at), h[size_t(at) * 2],
                   alone[size_t(at) * 2]);
      std::_Exit(1);
    }
  }
  std::_Exit(Peak(alone.data(), alone.size()) > 0.01f ? 0 : 2);
}

}  // namespace

// The first synthesizers of a program (a song and its overview) may be made
// on two threads at once; each plays as loud as any made later.
TEST(MediaMidiSongDeathTest, SynthesizersMadeAtOnceInANewProgramSoundLikeOneMadeAlone) {
  if (NoSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  // Each run in a program of its own, started afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int run = 0; run < 8; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EXIT(ExitAfterSynthsMadeAtOnce(), ::testing::ExitedWithCode(0), "");
  }
}

namespace {

// The threads the calling thread's next OpenMP parallel region would run on,
// asked of the OpenMP runtime FluidSynth brought into the program (GCC's);
// 1 when there is none.
int OpenMpThreadsOfThisThread() {
  void* runtime = dlopen("libgomp.so.1", RTLD_LAZY | RTLD_NOLOAD);
  if (runtime == nullptr) return 1;
  auto maxThreads = reinterpret_cast<int (*)()>(dlsym(runtime, "omp_get_max_threads"));
  const int threads = maxThreads != nullptr ? maxThreads() : 1;
  dlclose(runtime);
  return threads;
}

// Watches the SoundFont loads of two decoders. The first load to begin holds
// on until the second has come to its own: waiting for its turn, or begun
// beside the first were loads not kept apart.
class TwoLoads : public platform::media::SoundFontLoadObserver {
 public:
  TwoLoads() : previous_(platform::media::SetSoundFontLoadObserver(this)) {}
  ~TwoLoads() override { platform::media::SetSoundFontLoadObserver(previous_); }

  void Waiting() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++waited_;
    changed_.notify_all();
  }
  void Begun() override {
    const int threads = OpenMpThreadsOfThisThread();
    std::unique_lock<std::mutex> lock(mutex_);
    mostOpenMpThreads_ = std::max(mostOpenMpThreads_, threads);
    mostAtOnce_ = std::max(mostAtOnce_, ++loading_);
    ++begun_;
    changed_.notify_all();
    // The bound only keeps a program whose second load never comes from
    // hanging; nothing is timed.
    if (begun_ == 1) changed_.wait_for(lock, std::chrono::seconds(60), [this] { return waited_ + begun_ >= 2; });
  }
  void Ended() override {
    std::lock_guard<std::mutex> lock(mutex_);
    --loading_;
    ++ended_;
    changed_.notify_all();
  }

  // False when the two loads have not both ended within a minute.
  bool BothEnded() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(60), [this] { return ended_ >= 2; });
  }
  int Waited() {
    std::lock_guard<std::mutex> lock(mutex_);
    return waited_;
  }
  int MostAtOnce() {
    std::lock_guard<std::mutex> lock(mutex_);
    return mostAtOnce_;
  }
  int MostOpenMpThreads() {
    std::lock_guard<std::mutex> lock(mutex_);
    return mostOpenMpThreads_;
  }

 private:
  platform::media::SoundFontLoadObserver* previous_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int waited_ = 0, begun_ = 0, ended_ = 0, loading_ = 0, mostAtOnce_ = 0, mostOpenMpThreads_ = 0;
};

}  // namespace

// Two decoders that start together (a song's player and its overview, the
// players of two songs) load the SoundFont one after the other, each on its
// own thread alone: FluidSynth's threads for a load, a pool of them for every
// thread that loads, crashed when two loads ran at once.
TEST(MediaMidiSong, DecodersLoadTheSoundFontOneAtATimeEachOnItsOwnThreadAlone) {
  if (NoSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  miditest::ScopedReader reader;
  auto song = OpenSong("two-decoders.mid", miditest::ScaleSong());
  ASSERT_TRUE(song);
  TwoLoads loads;
  {
    PlaybackVoice first(song);
    PlaybackVoice second(song);
    ASSERT_TRUE(loads.BothEnded());
  }
  EXPECT_EQ(loads.MostAtOnce(), 1);
  EXPECT_EQ(loads.Waited(), 1) << "the second load did not meet the first";
  EXPECT_EQ(loads.MostOpenMpThreads(), 1);
}

namespace {

struct SeekCase {
  const char* name;
  int64_t seekFirst;  // a seek before playing; -1 for none
  int64_t played;     // frames read before the seek
  int chunk;          // frames a read
  int64_t target;
};

void PrintTo(const SeekCase& c, std::ostream* os) { *os << c.name; }

class MidiSeek : public ::testing::TestWithParam<SeekCase> {};

}  // namespace

TEST_P(MidiSeek, SoundsLikeTheSameSeekInANewDecoder) {
  if (NoSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  const SeekCase c = GetParam();
  miditest::ScopedReader reader;
  auto song = OpenSong("band.mid", miditest::BandSong(4));  // 8 seconds
  ASSERT_TRUE(song);

  auto used = song->CreateSource();
  ASSERT_TRUE(used);
  if (c.seekFirst >= 0) {
    ASSERT_TRUE(used->Seek(c.seekFirst));
  }
  ASSERT_EQ(int64_t(ReadFrames(*used, c.played, c.chunk).size()), c.played * 2);
  ASSERT_TRUE(used->Seek(c.target));
  const std::vector<float> after = ReadFrames(*used, 88200, c.chunk);

  auto fresh = song->CreateSource();
  ASSERT_TRUE(fresh->Seek(c.target));
  const std::vector<float> first = ReadFrames(*fresh, 88200, 1024);

  ASSERT_EQ(after.size(), first.size());
  EXPECT_GT(Peak(first.data(), first.size()), 0.01f);
  EXPECT_EQ(FirstDifference(after.data(), first.data(), first.size()), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Media, MidiSeek,
    ::testing::Values(SeekCase{"BackToTheStartAsALoopDoes", -1, 5 * 44100 + 17, 1000, 0},
                      SeekCase{"BackIntoAHeldChord", -1, 6 * 44100, 333, 2 * 44100 + 4500},
                      SeekCase{"OntoABlockEdge", -1, 44100, 4096, 64 * 1500},
                      SeekCase{"ForwardPastWhereItPlayed", -1, 44100, 1000, 5 * 44100 + 1},
                      SeekCase{"AfterASeekAlone", 7 * 44100, 0, 1000, 44100},
                      SeekCase{"AfterASeekAndAFewFrames", 3 * 44100, 5, 5, 0}),
    [](const ::testing::TestParamInfo<SeekCase>& info) { return std::string(info.param.name); });

namespace {

struct LoopCase {
  const char* name;
  double selectionStart, selectionLength;  // seconds; 0 length: the whole song
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class MidiLoop : public ::testing::TestWithParam<LoopCase> {};

}  // namespace

TEST_P(MidiLoop, EveryPassThroughThePlayerIsTheFirstOneAgain) {
  if (NoSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  const LoopCase c = GetParam();
  miditest::ScopedReader reader;
  auto song = OpenSong("loop.mid", miditest::BandSong(2));  // 4 seconds, a pad ringing over the end
  ASSERT_TRUE(song);
  NullOutput out(NullOutput::Clock::Hand);
  MoviePlayer player;
  player.SetOutput(&out);
  QStringList events;
  player.Stop = [&] { events << "Stop"; };
  player.SetMovie(song);
  int64_t start = 0, frames = song->FrameCount();
  if (c.selectionLength > 0) {
    player.SetSelectionStart(c.selectionStart);
    player.SetSelectionLength(c.selectionLength);
    player.SetPlaySelectionOnly(true);
    start = std::llround(c.selectionStart * 44100);
    frames = std::llround((c.selectionStart + c.selectionLength) * 44100) - start;
  }
  player.Looping = true;
  out.SetRecording(true);
  player.PlayMovie();
  out.AdvanceFrames(3 * frames + 3000);
  EXPECT_TRUE(events.isEmpty());
  const std::vector<float>& r = out.Recorded();
  ASSERT_EQ(int64_t(r.size()), (3 * frames + 3000) * 2);

  // The first pass is what a new decoder gives from the start of the range.
  auto fresh = song->CreateSource();
  ASSERT_TRUE(fresh->Seek(start));
  const std::vector<float> once = ReadFrames(*fresh, frames, 1024);
  ASSERT_EQ(int64_t(once.size()), frames * 2);
  EXPECT_GT(Peak(once.data(), once.size()), 0.01f);
  EXPECT_EQ(FirstDifference(r.data(), once.data(), once.size()), -1) << "first pass";
  for (int64_t pass = 1; pass < 3; ++pass)
    EXPECT_EQ(FirstDifference(r.data() + pass * frames * 2, once.data(), once.size()), -1) << "pass " << pass;
  EXPECT_EQ(FirstDifference(r.data() + 3 * frames * 2, once.data(), 3000 * 2), -1) << "fourth pass";
}

INSTANTIATE_TEST_SUITE_P(Media, MidiLoop,
                         ::testing::Values(LoopCase{"WholeSong", 0, 0}, LoopCase{"Selection", 1.25, 2.25}),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });
