// A song's length is what decodes and plays, not what its header or its
// container promise: an AIFF cut short, an MP3 followed by bytes that are no
// MP3 frames, AAC frames the decoder refuses. Files whose counts can be
// trusted are measured from them, without decoding.
#include <gtest/gtest.h>

#include <QtEndian>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/media/AudioOutput.h"
#include "platform/media/FFmpegSource.h"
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
using mediatest::kFrameBlock;

// The frames a player on the hand clock has put out when it stops by itself
// at the end of the song; -1 when it never stops.
int64_t FramesPlayedToTheEnd(const std::shared_ptr<Movie>& movie, int64_t limit) {
  NullOutput out{NullOutput::Clock::Hand};
  MoviePlayer player;
  player.SetOutput(&out);
  int64_t stoppedAt = -1;
  player.Stop = [&] { stoppedAt = out.FramesOutput(); };
  player.SetMovie(movie);
  player.PlayMovie();
  while (stoppedAt < 0 && out.FramesOutput() < limit) out.AdvanceFrames(out.PeriodFrames);
  return stoppedAt;
}

// An AIFF chunk: its name, its size (big-endian) and its bytes, padded to even.
QByteArray Chunk(const char* name, const QByteArray& body) {
  QByteArray c(name, 4);
  char size[4];
  qToBigEndian<quint32>(quint32(body.size()), size);
  c.append(size, 4).append(body);
  if (body.size() % 2 != 0) c.append('\0');
  return c;
}

// An AIFF of `frames` mono frames whose COMM chunk claims `claimed` frames,
// with `after` (whole chunks) following the sound data.
QByteArray AiffClaiming(int64_t frames, uint32_t claimed, const QByteArray& after) {
  const QByteArray whole = mediatest::MakeAiff(frames, kRate, 1);
  QByteArray comm = whole.mid(whole.indexOf("COMM") + 8, 18);
  qToBigEndian<quint32>(claimed, comm.data() + 2);
  const QByteArray ssnd = whole.mid(whole.indexOf("SSND") + 8);
  QByteArray form = QByteArray("AIFF") + Chunk("COMM", comm) + Chunk("SSND", ssnd) + after;
  char size[4];
  qToBigEndian<quint32>(quint32(form.size()), size);
  return QByteArray("FORM") + QByteArray(size, 4) + form;
}

// An APEv2 tag of one item, as some players append it to an MP3.
QByteArray ApeTag() {
  QByteArray item;
  char word[4];
  qToLittleEndian<quint32>(5, word);
  item.append(word, 4);
  qToLittleEndian<quint32>(0, word);
  item.append(word, 4).append("Title", 6).append("hello");
  const auto frame = [&](quint32 flags) {
    QByteArray f("APETAGEX");
    for (const quint32 v : {2000u, quint32(item.size() + 32), 1u, flags}) {
      qToLittleEndian<quint32>(v, word);
      f.append(word, 4);
    }
    return f.append(QByteArray(8, '\0'));
  };
  return frame(0xa0000000u) + item + frame(0x80000000u);
}

// An ID3v2.4 tag of one title frame, as taggers put before an ADTS stream.
QByteArray Id3Tag() {
  const auto syncsafe = [](int n) {
    const char bytes[4] = {char(n >> 21 & 0x7f), char(n >> 14 & 0x7f), char(n >> 7 & 0x7f), char(n & 0x7f)};
    return QByteArray(bytes, 4);
  };
  const QByteArray title = QByteArray(1, '\x03') + "hello";
  const QByteArray frame = "TIT2" + syncsafe(int(title.size())) + QByteArray(2, '\0') + title;
  return QByteArray("ID3\x04\0\0", 6) + syncsafe(int(frame.size())) + frame;
}

struct Case {
  const char* name;
  std::function<QString()> file;  // empty when this FFmpeg cannot make it
  double seconds;                 // what decodes, within a codec frame and its padding
  bool decodedThrough;            // the length needs a decoding pass
};

QString Fixture(const char* relative) { return testsupport::TestFixture(QString::fromUtf8(relative)); }

QString Written(const char* name, const QByteArray& bytes) {
  return bytes.isEmpty() ? QString() : mediatest::WriteTestFile(QString::fromUtf8(name), bytes);
}

std::vector<Case> Cases() {
  const QByteArray mp3 = mediatest::MakeMp3(kRate * 2, kRate);
  const QByteArray m4a = mediatest::MakeM4a(kRate * 2, kRate);
  const QByteArray adts = mediatest::MakeEncodedTone("aac", kRate * 2, kRate);
  const QByteArray adts48 = mediatest::MakeEncodedTone("aac", 48000 * 2, 48000);
  const QByteArray wav = mediatest::MakeWav(kRate * 2, kRate, 2);
  const QByteArray aiff = mediatest::MakeAiff(kRate * 2, kRate, 1);
  const auto orEmpty = [](const QByteArray& base, const QByteArray& bytes) { return base.isEmpty() ? base : bytes; };
  return {
      // The header says 2 s, the file holds 0.5 s.
      {"cut AIFF", [] { return Fixture("reproducers/media/aiff-2s-cut-after-0.5s.aif"); }, 0.5, false},
      {"AIFF cut in its data", [=] { return Written("cut.aif", aiff.left(aiff.size() / 4)); }, 0.5, false},
      // The COMM chunk promises 2 s, the sound data chunk holds 0.5 s and a
      // comment chunk follows it.
      {"AIFF promising more than its data chunk",
       [] { return Written("short-ssnd.aif", AiffClaiming(kRate / 2, kRate * 2, Chunk("COMT", QByteArray(kRate * 3, 'x')))); },
       0.5, false},
      {"WAVE cut in its data", [=] { return Written("cut.wav", wav.left(wav.size() / 4)); }, 0.5, false},
      {"whole WAVE", [=] { return Written("whole.wav", wav); }, 2.0, false},
      {"whole AIFF", [=] { return Written("whole.aif", aiff); }, 2.0, false},
      // Two short MP3s and then the bytes of a WAVE file.
      {"MP3 then WAVE bytes", [] { return Fixture("reproducers/media/mp3-then-wav-bytes.mp3"); }, 0.509, false},
      {"MP3 then WAVE bytes, made here", [=] { return Written("then-wav.mp3", orEmpty(mp3, mp3 + wav)); }, 2.0, false},
      {"MP3 with an APE tag", [=] { return Written("ape.mp3", orEmpty(mp3, mp3 + ApeTag())); }, 2.0, false},
      {"whole MP3", [=] { return Written("whole.mp3", mp3); }, 2.0, false},
      // Mono, 5.1 and stereo AAC frames in a stream said to be mono: the
      // decoder refuses the 5.1 ones.
      {"M4A with frames the decoder refuses", [] { return Fixture("reproducers/media/m4a-mono-six-stereo-remuxed.m4a"); },
       2.090, true},
      {"whole M4A", [=] { return Written("whole.m4a", m4a); }, 2.0, false},
      // A 5.1 ADTS stream and then a mono WAVE file's bytes, whose samples
      // begin with ADTS sync words (0.491 s in its packets).
      {"ADTS then WAVE bytes", [] { return Fixture("reproducers/media/adts-5.1-48k-then-mono-48k-wave-file.aac"); },
       0.235, true},
      // Frames at 44.1 kHz, then at 48 kHz: each lasts 1024 of its own
      // samples (2.160 s at the first frame's rate).
      {"ADTS whose rate changes", [] { return Fixture("reproducers/media/adts-44k-then-48k.aac"); }, 2.069, false},
      // ADTS keeps the encoder's first frame and pads the last: 2 s of tone
      // decode to 89 frames of 1024.
      {"whole ADTS", [=] { return Written("whole.aac", adts); }, 2.067, false},
      // Half the file: its last frame is cut short, and the decoder refuses it.
      {"ADTS cut in a frame", [=] { return Written("cut.aac", adts.left(adts.size() / 2)); }, 0.998, true},
      {"tagged ADTS", [=] { return Written("tagged.aac", orEmpty(adts, Id3Tag() + adts + ApeTag())); }, 2.067, false},
      {"ADTS files of two rates joined", [=] { return Written("joined.aac", orEmpty(adts, adts + adts48)); }, 4.070,
       false},
      {"tagged M4A", [] { return Fixture("third_party/mutagen/has-tags.m4a"); }, 3.692, false},
  };
}

}  // namespace

TEST(MediaDecodedLength, TheLengthIsWhatDecodesPlaysAndIsDrawn) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const QString path = c.file();
    if (path.isEmpty()) {
      std::printf("skipped (this FFmpeg has no encoder for it): %s\n", c.name);
      continue;
    }
    auto movie = Movie::Open(path);
    ASSERT_TRUE(movie);
    const int64_t decoded = mediatest::DecodedFrames(*movie);
    EXPECT_NEAR(double(decoded) / kRate, c.seconds, 0.03);
    EXPECT_NEAR(double(movie->FrameCount()), double(decoded), double(kFrameBlock));
    EXPECT_NEAR(movie->Duration(), double(decoded) / kRate, double(kFrameBlock) / kRate);

    // The player stops where the sound ends, within one period of output.
    const int64_t played = FramesPlayedToTheEnd(movie, movie->FrameCount() + decoded + kRate);
    EXPECT_NEAR(double(played), double(decoded), double(kFrameBlock + 512));

    // The waveform's stretch is the length, every sample of it decoded sound.
    EXPECT_EQ(platform::media::RawSoundDataSize(*movie, 0, movie->Duration()), movie->FrameCount());

    // Only a file whose packets cannot be taken at their word is decoded
    // through to be measured.
    const FFmpegSource::Length length = FFmpegSource::ProbeLength(path);
    EXPECT_EQ(length.frames, movie->FrameCount());
    EXPECT_EQ(length.decoded, c.decodedThrough);
  }
}
