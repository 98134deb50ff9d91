#include <gtest/gtest.h>

#include <QFile>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "platform/EventGuard.h"
#include "platform/media/BackgroundJobs.h"
#include "platform/media/FFmpegSource.h"
#include "platform/media/Movie.h"
#include "tests/platform/media/MidiTestSong.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/TestSupport.h"

using platform::media::Movie;
using testsupport::SharedFixture;

namespace {

struct PcmCase {
  const char* kind;
  int rate;
  int channels;
  int64_t frames;
};

class GeneratedPcm : public ::testing::TestWithParam<PcmCase> {};

}  // namespace

TEST_P(GeneratedPcm, DurationExactToTheMillisecond) {
  const PcmCase c = GetParam();
  const bool wav = std::string(c.kind) == "wav";
  const QByteArray bytes = wav ? mediatest::MakeWav(c.frames, c.rate, c.channels)
                               : mediatest::MakeAiff(c.frames, c.rate, c.channels);
  const QString path = mediatest::WriteTestFile(QStringLiteral("gen.") + (wav ? "wav" : "aif"), bytes);
  auto movie = Movie::Open(path);
  ASSERT_TRUE(movie) << path.toStdString();
  EXPECT_EQ(movie->GetKind(), Movie::Kind::Audio);
  EXPECT_NEAR(movie->Duration(), double(c.frames) / c.rate, 0.001);
  if (c.rate == 44100) {
    EXPECT_EQ(movie->FrameCount(), c.frames);  // no resampling: sample-exact
  }
}

INSTANTIATE_TEST_SUITE_P(Media, GeneratedPcm,
                         ::testing::Values(PcmCase{"wav", 44100, 2, 44100 * 3 + 17}, PcmCase{"wav", 44100, 1, 1000},
                                           PcmCase{"wav", 48000, 2, 48000 * 2 + 5}, PcmCase{"wav", 22050, 1, 22050 / 3},
                                           PcmCase{"aif", 44100, 2, 44100 * 2 + 1}, PcmCase{"aif", 48000, 1, 12345},
                                           PcmCase{"aif", 96000, 2, 96000}));

TEST(MediaMovie, FixturesOpenWithTheirLength) {
  // Lengths of the uncompressed fixtures read from their own headers.
  auto wav = Movie::Open(SharedFixture("audio/silence-2s-PCM-44100-16-ID3v23.wav"));
  ASSERT_TRUE(wav);
  EXPECT_NEAR(wav->Duration(), 2.0, 0.001);

  const QByteArray aif = testsupport::ReadFile(SharedFixture("audio/48k-2ch-s16-silence.aif"));
  const int comm = aif.indexOf("COMM");
  ASSERT_GT(comm, 0);
  const auto* p = reinterpret_cast<const uint8_t*>(aif.constData()) + comm + 8;
  const uint32_t frames = uint32_t(p[2]) << 24 | uint32_t(p[3]) << 16 | uint32_t(p[4]) << 8 | p[5];
  auto aiff = Movie::Open(SharedFixture("audio/48k-2ch-s16-silence.aif"));
  ASSERT_TRUE(aiff);
  EXPECT_NEAR(aiff->Duration(), frames / 48000.0, 0.001);

  for (const char* name : {"audio/with-id3.aif", "audio/no-tags.mp3", "audio/xing.mp3", "audio/silence-44-s.mp3",
                           "audio/silence-44-s-v1.mp3", "audio/id3v22-test.mp3", "audio/id3v1v2-combined.mp3",
                           "audio/has-tags.m4a", "audio/bad-TYER-frame.mp3"}) {
    auto m = Movie::Open(SharedFixture(name));
    ASSERT_TRUE(m) << name;
    EXPECT_GT(m->Duration(), 0.0) << name;
    EXPECT_LT(m->Duration(), 60.0) << name;
    // A second decoder of the same movie reads it to its end in as many frames.
    const int64_t total = mediatest::DecodedFrames(*m);
    ASSERT_GE(total, 0) << name;
    EXPECT_NEAR(double(total), double(m->FrameCount()), 0.002 * 44100) << name;
  }
}

TEST(MediaMovie, GeneratedMp3HasTheEncodedLength) {
  const int64_t frames = 44100 * 5 + 300;
  const QByteArray mp3 = mediatest::MakeMp3(frames, 44100);
  if (mp3.isEmpty()) GTEST_SKIP() << "this FFmpeg has no MP3 encoder";
  auto movie = Movie::Open(mediatest::WriteTestFile("tone.mp3", mp3));
  ASSERT_TRUE(movie);
  // The encoder's delay and padding are recorded in the file and taken off.
  EXPECT_NEAR(movie->Duration(), double(frames) / 44100, 0.001);

  // Cut short inside the first frame: nothing decodable is left.
  EXPECT_FALSE(Movie::Open(mediatest::WriteTestFile("cut.mp3", mp3.left(200))));
  // Cut in the middle: what is there still plays, and is shorter.
  auto half = Movie::Open(mediatest::WriteTestFile("half.mp3", mp3.left(mp3.size() / 2)));
  ASSERT_TRUE(half);
  EXPECT_LT(half->Duration(), movie->Duration() * 0.6);
}

TEST(MediaMovie, DamagedEmptyAndUnknownFilesDoNotOpen) {
  miditest::ScopedReader reader;
  const QString text = mediatest::WriteTestFile("notes.wav", "this is not a sound file at all\n");
  const QString junk = mediatest::WriteTestFile("junk.mp3", QByteArray(5000, '\x5a'));
  const QString cutWav = mediatest::WriteTestFile("cut.wav", mediatest::MakeWav(1000, 44100, 2).left(30));
  for (const QString& path :
       {SharedFixture("audio/emptyfile.mp3"), SharedFixture("audio/id3v23_unsynch.id3"),
        SharedFixture("midi/test-empty-file.mid"),
        SharedFixture("midi/test-not-a-midi-file.mid"), text, junk, cutWav, QStringLiteral("/nonexistent/x.mp3"),
        QString(), testsupport::TestHome()}) {
    EXPECT_FALSE(Movie::Open(path)) << path.toStdString();
  }
}

TEST(MediaMovie, RatesNoDecoderProducesAreRefusedAsDamaged) {
  // Headers that claim a rate outside 1 kHz to 768 kHz. Resampling from
  // them once took up to 25 s and 1.9 GB for a file of a few hundred bytes:
  // they are refused at opening, before anything is decoded.
  for (const char* name : {"aiff-rate-1Hz.aif", "aiff-rate-536870912Hz-1.9GB.aif", "wav-rate-117484612Hz.wav",
                           "wav-rate-1761651780Hz.wav"}) {
    SCOPED_TRACE(name);
    const QString path = testsupport::TestFixture(QStringLiteral("reproducers/media/") + QLatin1String(name));
    ASSERT_TRUE(QFile::exists(path));
    platform::media::FFmpegSource source;
    EXPECT_FALSE(source.Open(path));
    EXPECT_EQ(platform::media::FFmpegSource::ProbeFrames(path), -1);
    EXPECT_FALSE(Movie::Open(path));
  }

  // The limits themselves open, one step beyond them does not.
  const struct {
    int rate;
    bool opens;
  } cases[] = {{999, false}, {1000, true}, {768000, true}, {768001, false}};
  for (const auto& c : cases) {
    for (const bool wav : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.rate << (wav ? " wav" : " aif"));
      const QByteArray bytes =
          wav ? mediatest::MakeWav(c.rate / 2, c.rate, 1) : mediatest::MakeAiff(c.rate / 2, c.rate, 1);
      const QString path = mediatest::WriteTestFile(wav ? "rate.wav" : "rate.aif", bytes);
      platform::media::FFmpegSource source;
      EXPECT_EQ(source.Open(path), c.opens);
      auto movie = Movie::Open(path);
      EXPECT_EQ(bool(movie), c.opens);
      if (movie) {
        EXPECT_NEAR(movie->Duration(), 0.5, 0.002);
      }
    }
  }
}

TEST(MediaMovie, SeekingIsSampleExact) {
  // Every kind the loops use: a seek gives the same samples as reading on,
  // so a loop's second pass is the first one again.
  std::vector<QString> paths = {
      mediatest::WriteTestFile("s.wav", mediatest::MakeWav(44100 * 4, 44100, 2)),
      mediatest::WriteTestFile("s.aif", mediatest::MakeAiff(44100 * 4, 44100, 1))};
  const QByteArray mp3 = mediatest::MakeMp3(44100 * 4, 44100);
  if (!mp3.isEmpty()) paths.push_back(mediatest::WriteTestFile("s.mp3", mp3));
  miditest::ScopedReader reader;
  if (!platform::media::SoundFontPath().isEmpty())
    paths.push_back(mediatest::WriteTestFile("s.mid", miditest::ScaleSong()));
  for (const QString& path : paths) {
    auto movie = Movie::Open(path);
    ASSERT_TRUE(movie) << path.toStdString();
    auto seq = movie->CreateSource();
    std::vector<float> all(size_t(movie->FrameCount()) * 2);
    ASSERT_EQ(seq->Read(all.data(), int(movie->FrameCount())), movie->FrameCount()) << path.toStdString();
    auto src = movie->CreateSource();
    std::vector<float> buf(2000 * 2);
    // A synthesizer cannot take up notes already sounding: MIDI songs are
    // exact when they go back to the start, which is what a loop does.
    const bool midi = movie->GetKind() == Movie::Kind::MIDI;
    const std::vector<int64_t> places =
        midi ? std::vector<int64_t>{0, 0} : std::vector<int64_t>{0, 70001, 44100 * 3 + 5, 0};
    for (int64_t at : places) {
      ASSERT_TRUE(src->Seek(at));
      ASSERT_EQ(src->Read(buf.data(), 2000), 2000);
      for (size_t i = 0; i < buf.size(); ++i)
        ASSERT_NEAR(buf[i], all[size_t(at) * 2 + i], 1e-6) << path.toStdString() << " at " << at << " + " << i / 2;
    }
  }
}

// A song file replaced by something unreadable while it is open: going back to
// its start opens it afresh, which fails, and reading then ends the song
// rather than decode with nothing.
TEST(MovieTest, ASourceWhoseFileTurnedUnreadableEndsInsteadOfCrashing) {
  const QString path = mediatest::WriteTestFile("replaced.wav", mediatest::MakeWav(44100, 44100, 2));
  platform::media::FFmpegSource source;
  ASSERT_TRUE(source.Open(path));
  std::vector<float> buffer(2 * 1024);
  EXPECT_EQ(source.Read(buffer.data(), 1024), 1024);
  mediatest::WriteTestFile("replaced.wav", QByteArray("RIFF"));
  EXPECT_FALSE(source.Seek(0));
  EXPECT_EQ(source.Read(buffer.data(), 1024), 0);
}

// A song opened on the media worker: its result is what opening it at once
// gives, taken when ready; one taken before the worker came to it waits for
// the worker, and is never opened on the thread that takes it (the show's).
// The file to open may be found on the worker too.
TEST(MovieOpeningTest, GivesWhatOpeningGivesAlwaysFromTheWorker) {
  const QString good = mediatest::WriteTestFile("opened.wav", mediatest::MakeWav(4410, 44100, 2));
  const QString damaged = testsupport::WriteFile("Media/damaged.wav", QByteArray("RIFF but nothing more"));
  struct Case {
    const char* name;
    QString path;
    bool takenWhileHeld;  // the worker held back until the taker waits
    bool foundOnWorker;   // the path is given by a step run on the worker
    int64_t frames;       // 0: cannot be opened
  } cases[] = {
      {"a song, by the worker", good, false, false, 4410},
      {"a damaged file, by the worker", damaged, false, false, 0},
      {"a song taken before the worker came to it", good, true, false, 4410},
      {"a damaged file taken before the worker came to it", damaged, true, false, 0},
      {"a song found on the worker", good, false, true, 4410},
      {"a song found on the worker, taken before it came to it", good, true, true, 4410},
      {"nothing found on the worker", QString(), true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::media::OpeningJobs().SetHeld(true);
    std::atomic<bool> foundOnTaker{false};
    const std::thread::id taker = std::this_thread::get_id();
    std::unique_ptr<platform::media::MovieOpening> opening =
        c.foundOnWorker ? std::make_unique<platform::media::MovieOpening>(std::function<QString()>([&] {
          foundOnTaker = std::this_thread::get_id() == taker;
          return c.path;
        }))
                        : std::make_unique<platform::media::MovieOpening>(c.path);
    EXPECT_FALSE(opening->Ready()) << "opened while the worker was held";
    std::thread release;
    if (c.takenWhileHeld) {
      // Let go while (or just before) the taker waits.
      release = std::thread([] { platform::media::OpeningJobs().SetHeld(false); });
    } else {
      platform::media::OpeningJobs().SetHeld(false);
      platform::media::WaitForBackgroundMediaJobs();
      EXPECT_TRUE(opening->Ready());
    }
    const std::shared_ptr<Movie> movie = opening->Take();
    if (release.joinable()) release.join();
    EXPECT_TRUE(opening->Ready());
    EXPECT_FALSE(foundOnTaker) << "the file was looked for on the taker's thread";
    EXPECT_EQ(opening->Path(), c.path);
    ASSERT_EQ(movie != nullptr, c.frames > 0);
    if (movie) {
      EXPECT_EQ(movie->FrameCount(), c.frames);
    }
  }
  platform::media::WaitForBackgroundMediaJobs();
}

// A step on the worker that throws (no memory for what it reads, say): the
// program goes on, the exception is reported, the taker gets "cannot be
// opened" instead of a wait without end, and the next opening works.
TEST(MovieOpeningTest, AStepThatThrowsOnTheWorkerEndsAsAFileThatCannotBeOpened) {
  int reported = 0;
  platform::SetUnhandledExceptionHandler([&](const QString&, const QString&) { ++reported; });
  platform::media::MovieOpening failing(std::function<QString()>([]() -> QString { throw std::bad_alloc(); }));
  EXPECT_EQ(failing.Take(), nullptr);
  EXPECT_TRUE(failing.Ready());
  const QString good = mediatest::WriteTestFile("after.wav", mediatest::MakeWav(4410, 44100, 2));
  platform::media::MovieOpening next(good);
  const std::shared_ptr<Movie> movie = next.Take();
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->FrameCount(), 4410);
  platform::media::WaitForBackgroundMediaJobs();
  EXPECT_EQ(reported, 1);
}
