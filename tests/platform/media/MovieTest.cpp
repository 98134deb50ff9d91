#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <vector>

#include "platform/media/Movie.h"
#include "platform/media/MidiSong.h"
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
    auto src = m->CreateSource();
    ASSERT_TRUE(src) << name;
    std::vector<float> buf(4096 * 2);
    int64_t total = 0;
    for (int n; (n = src->Read(buf.data(), 4096)) > 0;) total += n;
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
  // One stray byte after the last track leaves every event whole: the song
  // reads as the MIDI file reader reads it, and plays.
  if (!platform::media::SoundFontPath().isEmpty()) {
    auto extraByte = Movie::Open(SharedFixture("midi/test-corrupt-file-extra-byte.mid"));
    ASSERT_TRUE(extraByte);
    EXPECT_GT(extraByte->Duration(), 0.0);
  }
}

TEST(MediaMovie, MidiFilesOpenWithTheSongLength) {
  if (platform::media::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  // Eight quarter notes at the default 120 beats a minute.
  auto scale = Movie::Open(SharedFixture("midi/test-c-major-scale.mid"));
  ASSERT_TRUE(scale);
  EXPECT_EQ(scale->GetKind(), Movie::Kind::MIDI);
  EXPECT_DOUBLE_EQ(scale->Duration(), 4.0);

  for (const char* name : {"midi/test-2-tracks-type-0.mid", "midi/test-2-tracks-type-1.mid",
                           "midi/test-karaoke-kar.mid", "midi/test-running-status-metaevent.mid",
                           "midi/test-vlq-2-byte.mid", "midi/test-non-midi-track.mid",
                           "midi/test-multichannel-chords-0.mid", "midi/test-all-gm-sounds.mid"}) {
    EXPECT_TRUE(Movie::Open(SharedFixture(name))) << name;
  }

  // Rendered through the SoundFont it is sound, not silence.
  auto src = scale->CreateSource();
  ASSERT_TRUE(src);
  std::vector<float> buf(44100 * 2);
  ASSERT_EQ(src->Read(buf.data(), 44100), 44100);
  float peak = 0;
  for (float v : buf) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.01f);
  // Read to its end, it gives exactly the song's length.
  int64_t total = 44100;
  for (int n; (n = src->Read(buf.data(), 44100)) > 0;) total += n;
  EXPECT_EQ(total, scale->FrameCount());
}

TEST(MediaMovie, MidiTempoChangesAndDamage) {
  // Division 96; a tempo of 1 s a quarter from tick 0, then 0.5 s from tick 96;
  // end of track at tick 192: 1 + 0.5 = 1.5 s.
  QByteArray smf("MThd\0\0\0\6\0\0\0\1\0\x60", 14);
  QByteArray trk;
  trk.append(QByteArray("\x00\xFF\x51\x03\x0F\x42\x40", 7));
  trk.append(QByteArray("\x00\x90\x3C\x40", 4));
  trk.append(QByteArray("\x60\xFF\x51\x03\x07\xA1\x20", 7));
  trk.append(QByteArray("\x60\x80\x3C\x00", 4));
  trk.append(QByteArray("\x00\xFF\x2F\x00", 4));
  QByteArray chunk("MTrk");
  const int n = trk.size();
  chunk.append(char(0)).append(char(0)).append(char(n >> 8)).append(char(n & 0xFF)).append(trk);
  auto song = platform::media::MidiSong::Parse(smf + chunk);
  ASSERT_TRUE(song);
  EXPECT_DOUBLE_EQ(song->Duration(), 1.5);
  ASSERT_EQ(song->Events().size(), 2u);
  EXPECT_EQ(song->Events()[1].frame, int64_t(1.5 * 44100));

  // No end of track and a data byte above 127 are damage. A chunk length
  // past the file does not matter while the track's own events are whole:
  // they are read up to their end-of-track, never past the file.
  QByteArray noEnd = smf + chunk;
  noEnd.chop(4);
  noEnd[21] = char(n - 4);
  EXPECT_FALSE(platform::media::MidiSong::Parse(noEnd));
  QByteArray longLen = smf + chunk;
  longLen[21] = char(n + 10);
  auto tolerated = platform::media::MidiSong::Parse(longLen);
  ASSERT_TRUE(tolerated);
  EXPECT_DOUBLE_EQ(tolerated->Duration(), 1.5);
  QByteArray badData = smf + chunk;
  badData[22 + 7 + 2] = char(0xBC);
  EXPECT_FALSE(platform::media::MidiSong::Parse(badData));
}

TEST(MediaMovie, SeekingIsSampleExact) {
  // Every kind the loops use: a seek gives the same samples as reading on,
  // so a loop's second pass is the first one again.
  std::vector<QString> paths = {
      mediatest::WriteTestFile("s.wav", mediatest::MakeWav(44100 * 4, 44100, 2)),
      mediatest::WriteTestFile("s.aif", mediatest::MakeAiff(44100 * 4, 44100, 1))};
  const QByteArray mp3 = mediatest::MakeMp3(44100 * 4, 44100);
  if (!mp3.isEmpty()) paths.push_back(mediatest::WriteTestFile("s.mp3", mp3));
  if (!platform::media::SoundFontPath().isEmpty()) paths.push_back(SharedFixture("midi/test-c-major-scale.mid"));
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
