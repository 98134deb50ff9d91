#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "app/util/MediaFacts.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

using namespace GlobalMethods;

namespace {

// A file that need not exist: kinds are told by name.
platform::FolderItem Named(const QString& name) {
  return platform::FolderItem(testsupport::TestHome() + QStringLiteral("/Music/") + name);
}

platform::FolderItem Folder(const QString& name) {
  QDir(testsupport::TestHome()).mkpath(QStringLiteral("Music/") + name);
  return Named(name);
}

platform::FolderItem Write(const QString& name, const QByteArray& bytes) {
  return platform::FolderItem(testsupport::WriteFile(QStringLiteral("Music/") + name, bytes));
}

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) out.append(static_cast<char>(v));
  return out;
}

QByteArray BigEndian(quint64 value, int size) {
  QByteArray out;
  for (int k = size - 1; k >= 0; --k) out.append(static_cast<char>((value >> (8 * k)) & 0xFF));
  return out;
}

QByteArray LittleEndian(quint64 value, int size) {
  QByteArray out;
  for (int k = 0; k < size; ++k) out.append(static_cast<char>((value >> (8 * k)) & 0xFF));
  return out;
}

// An AIFF file whose COMM chunk follows the FORM header; the rate is given
// as its 80-bit extended bytes (sign and exponent, then the mantissa).
QByteArray Aiff(int channels, int sampleSize, int exponent, quint64 mantissa, const char* formType = "AIFF") {
  return QByteArray("FORM") + BigEndian(46, 4) + formType + "COMM" + BigEndian(18, 4) + BigEndian(channels, 2) +
         BigEndian(1000, 4) + BigEndian(sampleSize, 2) + BigEndian(exponent, 2) + BigEndian(mantissa, 8) + "SSND" +
         BigEndian(8, 4) + QByteArray(8, '\0');
}

// A canonical WAVE file with its 44-byte header.
QByteArray Wave(int channels, quint32 rate, int bits) {
  const int blockAlign = channels * bits / 8;
  return QByteArray("RIFF") + LittleEndian(36 + 4, 4) + "WAVE" + "fmt " + LittleEndian(16, 4) + LittleEndian(1, 2) +
         LittleEndian(channels, 2) + LittleEndian(rate, 4) + LittleEndian(rate * blockAlign, 4) +
         LittleEndian(blockAlign, 2) + LittleEndian(bits, 2) + "data" + LittleEndian(4, 4) + QByteArray(4, '\0');
}

struct Facts {
  qint32 channels;
  qint32 sampleSize;
  double rate;
};

void ExpectFacts(const Facts& expected) {
  EXPECT_EQ(NumberOfAudioChannelsInfo, expected.channels);
  EXPECT_EQ(AudioSampleSizeInfo, expected.sampleSize);
  EXPECT_EQ(AudioSampleRateInfo, expected.rate);
}

// Leaves facts from an earlier reading behind, so that a test sees them reset.
void LeaveFactsBehind() {
  NumberOfAudioChannelsInfo = 7;
  AudioSampleSizeInfo = 7;
  AudioSampleRateInfo = 7;
}

}  // namespace

// --- Kinds -------------------------------------------------------------------

TEST(MediaFacts, KindsByNameInAnyLetterCase) {
  const struct {
    const char* name;
    const char* kind;
  } cases[] = {
      {"SONG.MID", "MIDI"},     {"song.midi", "MIDI"},    {"Karaoke.Kar", "MIDI"},  {"tune.smf", "MIDI"},
      {"tune.SMF", "MIDI"},     {"song.mp3", "MP3"},      {"Song.Mp3", "MP3"},      {"song.m4a", "MP3"},
      {"SONG.M4A", "MP3"},      {"clip.mpg", "MP3"},      {"clip.m1v", "MP3"},      {"song.swa", "MP3"},
      {"song.aif", "AIFF"},     {"song.AIFF", "AIFF"},    {"song.aifc", "AIFF"},    {"track.cdda", "AIFF"},
      {"song.wav", "Wave"},     {"song.wave", "Wave"},    {"take.BWF", "Wave"},     {"clip.qt", "Movie"},
      {"clip.avi", "Movie"},    {"clip.MOV", "Movie"},    {"clip.moov", "Movie"},   {"clip.vfw", "Movie"},
      {"notes.txt", "Unknown"}, {"song.m4p", "Unknown"},  {"take", "Unknown"},      {"song.flac", "Unknown"},
      {"mid", "Unknown"},       {"song.mid.txt", "Unknown"},
      // No listed ending, but the file fits the "audio/mp4" entry.
      {"song.mp4", "MP3"},      {"song.MPG4", "MP3"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetFileType(Named(QLatin1String(c.name))), QLatin1String(c.kind)) << c.name;
}

TEST(MediaFacts, EachKindTestOnItsOwn) {
  EXPECT_TRUE(IsLibraryFileMIDI(Named(QStringLiteral("a.KAR"))));
  EXPECT_FALSE(IsLibraryFileMIDI(Named(QStringLiteral("a.m4a"))));
  EXPECT_FALSE(IsLibraryFileMIDI(Named(QStringLiteral("a.M4A"))));
  EXPECT_TRUE(IsLibraryFileMP3(Named(QStringLiteral("a.m4a"))));
  // A name may pass two tests; GetFileType takes the first in its order.
  EXPECT_TRUE(IsLibraryFileMP3(Named(QStringLiteral("a.mpeg"))));
  EXPECT_FALSE(IsLibraryFileMovie(Named(QStringLiteral("a.mpeg"))));
  EXPECT_TRUE(IsLibraryFileAIFF(Named(QStringLiteral("a.Cdda"))));
  EXPECT_TRUE(IsLibraryFileWave(Named(QStringLiteral("a.WAVE"))));
  EXPECT_TRUE(IsLibraryFileMovie(Named(QStringLiteral("a.Qt"))));
  EXPECT_FALSE(IsLibraryFileWave(Named(QStringLiteral("a.aif"))));

  const platform::FolderItem none;
  EXPECT_FALSE(IsLibraryFileMIDI(none));
  EXPECT_FALSE(IsLibraryFileMP3(none));
  EXPECT_FALSE(IsLibraryFileAIFF(none));
  EXPECT_FALSE(IsLibraryFileWave(none));
  EXPECT_FALSE(IsLibraryFileMovie(none));
  EXPECT_EQ(GetFileType(none), QStringLiteral("Unknown"));
}

TEST(MediaFacts, FoldersAreClassedByNameAndNeverRejected) {
  const platform::FolderItem backing = Folder(QStringLiteral("Backing.mp3"));
  ASSERT_TRUE(backing.IsFolder());
  EXPECT_EQ(GetFileType(backing), QStringLiteral("MP3"));
  EXPECT_FALSE(VerifyFileType(backing));
  EXPECT_FALSE(VerifyFileType(Folder(QStringLiteral("Scenes"))));
}

TEST(MediaFacts, KindsOfTheSharedAudioFiles) {
  const struct {
    const char* file;
    const char* kind;
  } cases[] = {
      {"48k-2ch-s16-silence.aif", "AIFF"}, {"with-id3.aif", "AIFF"}, {"silence-2s-PCM-44100-16-ID3v23.wav", "Wave"},
      {"has-tags.m4a", "MP3"},             {"xing.mp3", "MP3"},      {"emptyfile.mp3", "MP3"},
      {"id3v23_unsynch.id3", "Unknown"},
  };
  for (const auto& c : cases) {
    const QString path = testsupport::SharedFixture(QStringLiteral("audio/") + QLatin1String(c.file));
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(GetFileType(platform::FolderItem(path)), QLatin1String(c.kind)) << c.file;
    EXPECT_EQ(VerifyFileType(platform::FolderItem(path)), QLatin1String(c.kind) == QLatin1String("Unknown"))
        << c.file;
  }
}

// --- Playable files ----------------------------------------------------------

TEST(MediaFacts, VerifyFileTypeRejectsWhatIsNotPlayable) {
  const struct {
    const char* name;
    bool rejected;
  } cases[] = {
      {"song.mp3", false},   {"SONG.MP3", false},   {"song.Midi", false},  {"song.mid", false},
      {"song.smf", false},   {"song.KAR", false},   {"song.m4a", false},   {"song.m4p", false},
      {"song.mp4", false},   {"song.mpg4", false},  {"song.aifc", false},  {"song.AIF", false},
      {"song.cdda", false},  {"clip.avi", false},   {"clip.moov", false},  {"clip.m1v", false},
      // Any listed ending makes a file playable, three characters long or not.
      {"clip.qt", false},    {"CLIP.QT", false},
      {".qt", false},        {".mp3", false},
      // ".wave" is a Wave kind, but not among the playable extensions.
      {"song.wave", true},   {"notes.txt", true},   {"take", true},        {"song.mp3x", true},
      {"song.flac", true},   {"mp3", true},
  };
  for (const auto& c : cases) EXPECT_EQ(VerifyFileType(Named(QLatin1String(c.name))), c.rejected) << c.name;
}

// --- Names ---------------------------------------------------------------------

TEST(MediaFacts, ExtensionStrippedCutsOnlyThreeCharacterExtensions) {
  const struct {
    const char* name;
    const char* expected;
  } files[] = {
      {"Intro.mp3", "Intro"},       {"Intro.aiff", "Intro.aiff"}, {"a.b", "a.b"},     {".mp3", ""},
      {"Scene 1.scn", "Scene 1"},   {"My.Song.MID", "My.Song"},   {"noext", "noext"}, {"ab", "ab"},
  };
  for (const auto& c : files) EXPECT_EQ(ExtensionStripped(Named(QLatin1String(c.name))), QLatin1String(c.expected));

  EXPECT_EQ(ExtensionStripped(Folder(QStringLiteral("Scenes"))), QString());
  EXPECT_EQ(ExtensionStripped(Folder(QStringLiteral("Folder.mp3"))), QString());
  EXPECT_EQ(ExtensionStripped(Folder(QStringLiteral("Player.app"))), QStringLiteral("Player"));
  EXPECT_EQ(ExtensionStripped(Folder(QStringLiteral("Tool.APP"))), QStringLiteral("Tool"));
  EXPECT_EQ(ExtensionStripped(platform::FolderItem()), QString());
}

// --- Audio facts -----------------------------------------------------------------

TEST(MediaFacts, AudioFactsOfTheSharedFiles) {
  // Channels, sample size and rate as an independent tag reader reports them.
  const struct {
    const char* file;
    bool aiff;
    Facts facts;
  } cases[] = {
      {"48k-2ch-s16-silence.aif", true, {2, 16, 48000.0}},
      {"with-id3.aif", true, {1, 16, 8000.0}},
      {"silence-2s-PCM-44100-16-ID3v23.wav", false, {2, 16, 44100.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = testsupport::SharedFixture(QStringLiteral("audio/") + QLatin1String(c.file));
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    LeaveFactsBehind();
    if (c.aiff) GetAIFFInfo(platform::FolderItem(path));
    else GetWAVEInfo(platform::FolderItem(path));
    ExpectFacts(c.facts);
  }
}

TEST(MediaFacts, AiffRatesAreReadExactlyFromTheExtendedValue) {
  const struct {
    int exponent;
    quint64 mantissa;
    double rate;
  } rates[] = {
      {0x400D, 0xAC44000000000000ULL, 22050.0},  {0x400E, 0xAC44000000000000ULL, 44100.0},
      {0x400E, 0xBB80000000000000ULL, 48000.0},  {0x400B, 0xFA00000000000000ULL, 8000.0},
      {0x4011, 0xBB80000000000000ULL, 384000.0}, {0x400E, 0xAC44800000000000ULL, 44100.5},
  };
  for (const auto& r : rates) {
    SCOPED_TRACE(r.rate);
    LeaveFactsBehind();
    GetAIFFInfo(Write(QStringLiteral("rate.aif"), Aiff(2, 24, r.exponent, r.mantissa)));
    ExpectFacts({2, 24, r.rate});
  }
  // An AIFF-C file has the same layout.
  GetAIFFInfo(Write(QStringLiteral("song.aifc"), Aiff(1, 8, 0x400E, 0xAC44000000000000ULL, "AIFC")));
  ExpectFacts({1, 8, 44100.0});
}

TEST(MediaFacts, WaveFactsFromTheFormatChunk) {
  LeaveFactsBehind();
  GetWAVEInfo(Write(QStringLiteral("song.wav"), Wave(2, 44100, 16)));
  ExpectFacts({2, 16, 44100.0});
  GetWAVEInfo(Write(QStringLiteral("mono.wav"), Wave(1, 96000, 24)));
  ExpectFacts({1, 24, 96000.0});

  // Another chunk before the format chunk: whatever stands at offsets 22, 24
  // and 34 is taken, no chunk identifier is examined.
  QByteArray listFirst = QByteArray("RIFF") + LittleEndian(100, 4) + "WAVE" + "LIST" + LittleEndian(26, 4) +
                         Bytes({0, 0}) + LittleEndian(3, 2) + LittleEndian(12345, 4) + QByteArray(6, '\0') +
                         LittleEndian(9, 2) + QByteArray(20, '\0');
  GetWAVEInfo(Write(QStringLiteral("list.wav"), listFirst));
  ExpectFacts({3, 9, 12345.0});
}

TEST(MediaFacts, ShortAndForeignFilesGiveNoInventedFacts) {
  const QByteArray wave = Wave(2, 44100, 16);
  const QByteArray aiff = Aiff(2, 16, 0x400E, 0xAC44000000000000ULL);

  // Bytes past the end count as 0, byte by byte: WAVE holds its channels at
  // 22 (02 00), its rate at 24 (44 AC 00 00) and its bits at 34 (10 00);
  // AIFF its channels at 20 (00 02), its sample size at 26 (00 10) and its
  // rate at 28 (40 0E AC 44 00 ...). Without the 12-byte file header there
  // are no facts at all, and a file cut before enough of its rate to make a
  // real one is refused as damaged.
  const struct {
    int length;
    Facts wave;
    Facts aiff;
  } cuts[] = {
      {0, {0, 0, 0}, {0, 0, 0}},           {11, {0, 0, 0}, {0, 0, 0}},          {12, {0, 0, 0}, {0, 0, 0}},
      {21, {0, 0, 0}, {0, 0, 0}},          {22, {0, 0, 0}, {0, 0, 0}},          {23, {0, 0, 0}, {0, 0, 0}},
      {25, {0, 0, 0}, {0, 0, 0}},          {26, {2, 0, 44100}, {0, 0, 0}},      {27, {2, 0, 44100}, {0, 0, 0}},
      {28, {2, 0, 44100}, {0, 0, 0}},      {31, {2, 0, 44100}, {2, 16, 0xAC * 256}},
      {32, {2, 0, 44100}, {2, 16, 44100}}, {35, {2, 16, 44100}, {2, 16, 44100}},
  };
  for (const auto& c : cuts) {
    SCOPED_TRACE(c.length);
    LeaveFactsBehind();
    GetWAVEInfo(Write(QStringLiteral("cut.wav"), wave.left(c.length)));
    ExpectFacts(c.wave);
    LeaveFactsBehind();
    GetAIFFInfo(Write(QStringLiteral("cut.aif"), aiff.left(c.length)));
    ExpectFacts(c.aiff);
  }

  // A file that is not of the format, one that cannot be opened, and none.
  const platform::FolderItem text = Write(QStringLiteral("notes.wav"), QByteArray(200, 'x'));
  const platform::FolderItem missing = Named(QStringLiteral("gone.aif"));
  for (const platform::FolderItem& item : {text, missing, platform::FolderItem(), Folder(QStringLiteral("Dir.aif"))}) {
    LeaveFactsBehind();
    GetWAVEInfo(item);
    ExpectFacts({0, 0, 0});
    LeaveFactsBehind();
    GetAIFFInfo(item);
    ExpectFacts({0, 0, 0});
  }
  // Each reader looks for its own file header.
  GetWAVEInfo(Write(QStringLiteral("song.aif"), aiff));
  ExpectFacts({0, 0, 0});
  GetAIFFInfo(Write(QStringLiteral("song.wav"), wave));
  ExpectFacts({0, 0, 0});
}

TEST(MediaFacts, RatesNoDecoderProducesAreRefusedAsDamaged) {
  // Decoders produce 1 kHz to 768 kHz; a header outside that range is
  // damaged and gives no facts at all.
  const struct {
    quint32 rate;
    bool kept;
  } waveRates[] = {
      {0, false},    {1, false},         {999, false},       {1000, true},          {8000, true},
      {768000, true}, {768001, false},   {117484612, false}, {1761651780, false},   {0xFFFFFFFF, false},
  };
  for (const auto& r : waveRates) {
    SCOPED_TRACE(r.rate);
    LeaveFactsBehind();
    GetWAVEInfo(Write(QStringLiteral("rate.wav"), Wave(2, r.rate, 16)));
    if (r.kept) ExpectFacts({2, 16, double(r.rate)});
    else ExpectFacts({0, 0, 0});
  }

  const struct {
    int exponent;
    quint64 mantissa;
    double rate;  // 0 when refused
  } aiffRates[] = {
      {0x4008, 0xFA00000000000000ULL, 1000.0},   {0x4012, 0xBB80000000000000ULL, 768000.0},
      {0x4008, 0xF9C0000000000000ULL, 0},        {0x4012, 0xBB80100000000000ULL, 0},  // 999 and 768001
      {0x400E, 0x0000AE0044000000ULL, 0},        {0x4029, 0xAE44000000000000ULL, 0},  // under 1 Hz, about 6e12 Hz
      {0xC00E, 0xAC44000000000000ULL, 0},        {0x400E, 0, 0},                      // -44100 and 0
      {0x7FFF, 0x8000000000000000ULL, 0},        {0x7FFF, 0xC000000000000000ULL, 0},  // infinity and NaN
  };
  for (const auto& r : aiffRates) {
    SCOPED_TRACE(testing::Message() << std::hex << r.exponent << " " << r.mantissa);
    LeaveFactsBehind();
    GetAIFFInfo(Write(QStringLiteral("rate.aif"), Aiff(2, 16, r.exponent, r.mantissa)));
    if (r.rate > 0) ExpectFacts({2, 16, r.rate});
    else ExpectFacts({0, 0, 0});
  }

  // Files that once made opening a song take seconds and gigabytes.
  for (const char* name : {"aiff-rate-1Hz.aif", "aiff-rate-536870912Hz-1.9GB.aif", "wav-rate-117484612Hz.wav",
                           "wav-rate-1761651780Hz.wav"}) {
    SCOPED_TRACE(name);
    const QString path = testsupport::TestFixture(QStringLiteral("reproducers/media/") + QLatin1String(name));
    ASSERT_TRUE(QFileInfo::exists(path));
    LeaveFactsBehind();
    if (QString::fromLatin1(name).endsWith(QLatin1String(".aif"))) GetAIFFInfo(platform::FolderItem(path));
    else GetWAVEInfo(platform::FolderItem(path));
    ExpectFacts({0, 0, 0});
  }
}
