#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "app/util/MP3Info.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

namespace {

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) out.append(static_cast<char>(v));
  return out;
}

QByteArray BigEndian32(quint32 v) { return Bytes({int(v >> 24) & 0xFF, int(v >> 16) & 0xFF, int(v >> 8) & 0xFF, int(v) & 0xFF}); }

// The tag size written as a syncsafe integer, as tag writers do.
QByteArray Syncsafe(quint32 v) {
  return Bytes({int(v >> 21) & 0x7F, int(v >> 14) & 0x7F, int(v >> 7) & 0x7F, int(v) & 0x7F});
}

QByteArray ID3v2Header(int major, int flags, quint32 tagSize) {
  return QByteArray("ID3") + Bytes({major, 0, flags}) + Syncsafe(tagSize);
}

// A frame of the four-character layout with its size field written as given.
QByteArray Frame4(const char* id, const QByteArray& body, int flags = 0) {
  return QByteArray(id, 4) + BigEndian32(static_cast<quint32>(body.size())) + Bytes({flags >> 8, flags & 0xFF}) + body;
}

QByteArray Frame4WithSizeBytes(const char* id, const QByteArray& sizeBytes, int flags, const QByteArray& body) {
  return QByteArray(id, 4) + sizeBytes + Bytes({flags >> 8, flags & 0xFF}) + body;
}

QByteArray Frame3(const char* id, const QByteArray& body) {
  const auto n = static_cast<int>(body.size());
  return QByteArray(id, 3) + Bytes({(n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF}) + body;
}

QByteArray Latin1Text(const char* text) { return QByteArray(1, '\0') + QByteArray(text) + QByteArray(1, '\0'); }

// A whole ID3v2 tag: header, frames, then zero padding up to `padTo` bytes of tag.
QByteArray Tag(int major, const QByteArray& frames, int flags = 0, qsizetype padTo = 0) {
  QByteArray body = frames;
  if (body.size() < padTo) body.append(QByteArray(padTo - body.size(), '\0'));
  return ID3v2Header(major, flags, static_cast<quint32>(body.size())) + body;
}

QByteArray Field(const char* text, int length) {
  QByteArray f(text);
  f.append(QByteArray(length - f.size(), '\0'));
  return f;
}

QByteArray ID3v1(const char* title, const char* artist, const char* album, const char* year,
                 const QByteArray& comment30, int genre) {
  return QByteArray("TAG") + Field(title, 30) + Field(artist, 30) + Field(album, 30) + Field(year, 4) + comment30 +
         Bytes({genre});
}

QByteArray Comment(const char* text, int trackByte) {
  QByteArray c = Field(text, 28);
  c.append('\0');
  c.append(static_cast<char>(trackByte));
  return c;
}

// MPEG audio data that holds no frame sync (no 0xFF at all).
QByteArray Audio(int length = 64) { return QByteArray(length, '\x11'); }

platform::FolderItem WriteSong(const QString& name, const QByteArray& bytes) {
  return platform::FolderItem(testsupport::WriteFile(QStringLiteral("Music/") + name, bytes));
}

void Read(const QByteArray& bytes, const QString& name = QStringLiteral("song.mp3")) {
  MP3Info::MP3Info(WriteSong(name, bytes));
}

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

class MP3InfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The main window fills the table at start-up; readings rely on it.
    MP3Info::CreateGenreArray();
  }
};

// --- Real files ----------------------------------------------------------

struct FixtureCase {
  const char* file;
  const char* title;
  const char* artist;
  const char* album;
  const char* year;
  const char* comment;
  const char* track;
  qint32 genre;
  const char* genreString;
  const char* encoder;
  const char* tagVersion;
  bool ok;
  const char* mpegVersion;
  const char* layer;
  const char* bitrate;
  const char* frequency;
  const char* channelMode;
};

TEST_F(MP3InfoTest, ReadsTheSharedAudioFilesAsAnIndependentReaderDoes) {
  // Tag texts, MPEG version, layer, bit rate, sample rate and channel mode
  // were read once with an independent tag reader. Where this reader
  // deliberately differs, the row says why.
  const FixtureCase cases[] = {
      // ID3v2.2 (three-character frames), no ID3v1.
      {"id3v22-test.mp3", "cosmic american", "Anais Mitchell", "Hymns for the Exiled", "2004", "", "3/11", -1, "",
       "iTunes v4.6", "ID3v2", true, "MPEG Version 1.0", "Layer III", "160", "44100", "Joint Stereo"},
      // ID3v2.3 with an ID3v1 tag. The tag holds two artist frames ("piman",
      // then "jzig"): the last one read wins. The v1 comment is empty (zero
      // bytes and the v1.1 track byte 2 are trimmed), the text genre is kept.
      {"silence-44-s.mp3", "Silence", "jzig", "Quod Libet Test Data", "2004", "", "02/10", 0, "Silence", "",
       "ID3v2", true, "MPEG Version 1.0", "Layer III", "32", "44100", "Joint Stereo"},
      // ID3v2.4 and ID3v1 together: the v2 texts win, the comment and nothing
      // else comes from v1. The 2.4 tag carries a 2.3-style year frame
      // ("2004"), which this reader takes; the independent reader ignores it
      // in a 2.4 tag and shows the v1 year 1337 instead.
      {"id3v1v2-combined.mp3", "cosmic american", "Anais Mitchell", "Hymns for the Exiled", "2004", "v1 comment",
       "3/11", 255, "", "iTunes v4.6", "ID3v2", true, "MPEG Version 1.0", "Layer III", "160", "44100",
       "Joint Stereo"},
      // ID3v1.1 only; genre byte 50. The first frame starts at offset 0.
      {"silence-44-s-v1.mp3", "Silence", "piman", "Quod Libet Test Data", "2004", "", "2", 50, "Darkwave", "",
       "ID3v1", true, "MPEG Version 1.0", "Layer III", "32", "44100", "Joint Stereo"},
      // A malformed year frame: its body is encoding byte 0 and the bytes
      // FE FF, which this reader keeps as ISO-8859-1 text where the
      // independent reader drops the frame. ID3v1 genre 255 names nothing.
      {"bad-TYER-frame.mp3", "This track has an invalid TYER frame, that used to be able to break Mutagen",
       "From 1.01 To 1.02", "Splitted by Mp3Splt v. 2.1", "\xc3\xbe\xc3\xbf", "http://mp3splt.sf.net", "0", 255, "",
       "", "ID3v2", true, "MPEG Version 1.0", "Layer III", "320", "44100", "Joint Stereo"},
      // An unsynchronised ID3v2.3 tag with UTF-16 frames; the bytes after it
      // begin with an MPEG-1 Layer III frame header (FF FB 90 0C) that the
      // independent reader does not look for in a bare tag.
      {"id3v23_unsynch.id3", "My babe just cares for me", "Nina Simone", "100% Jazz", "", "", "03", -1, "", "",
       "ID3v2", true, "MPEG Version 1.0", "Layer III", "128", "44100", "Stereo"},
      // A Xing (VBR) file without tags: its first frame, at offset 0.
      {"xing.mp3", "xing.mp3", "", "", "", "", "", -1, "", "", "", false, "MPEG Version 1.0", "Layer III", "32",
       "44100", "Joint Stereo"},
      // No tags, and the first frame (at offset 0) holds a Xing header whose
      // table is full of 0xFF bytes. Its own header is read: MPEG-1 Layer III
      // at 44100 Hz, two channels, as ffprobe reports the file; 128 kbit/s,
      // which is why ffprobe finds the next frame 417 bytes on.
      {"no-tags.mp3", "no-tags.mp3", "", "", "", "", "", -1, "", "", "", false, "MPEG Version 1.0", "Layer III",
       "128", "44100", "Joint Stereo"},
      // Zero bytes: nothing but the display name.
      {"emptyfile.mp3", "emptyfile.mp3", "", "", "", "", "", -1, "", "", "", false, "", "", "", "", ""},
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = testsupport::SharedFixture(QStringLiteral("audio/") + QLatin1String(c.file));
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    MP3Info::MP3Info(platform::FolderItem(path));
    EXPECT_EQ(MP3Info::file, platform::FolderItem(path));
    EXPECT_EQ(MP3Info::Title, Text(c.title));
    EXPECT_EQ(MP3Info::Artist, Text(c.artist));
    EXPECT_EQ(MP3Info::Album, Text(c.album));
    EXPECT_EQ(MP3Info::Year, Text(c.year));
    EXPECT_EQ(MP3Info::comment, Text(c.comment));
    EXPECT_EQ(MP3Info::Track, Text(c.track));
    EXPECT_EQ(MP3Info::Genre, c.genre);
    EXPECT_EQ(MP3Info::GenreString, Text(c.genreString));
    EXPECT_EQ(MP3Info::encoder, Text(c.encoder));
    EXPECT_EQ(MP3Info::TagVersion, Text(c.tagVersion));
    EXPECT_EQ(MP3Info::ok, c.ok);
    EXPECT_EQ(MP3Info::UnsynchronizedLyrics, QString());
    EXPECT_EQ(MP3Info::MPEGVersion, Text(c.mpegVersion));
    EXPECT_EQ(MP3Info::layer, Text(c.layer));
    EXPECT_EQ(MP3Info::bitrate, Text(c.bitrate));
    EXPECT_EQ(MP3Info::frequency, Text(c.frequency));
    EXPECT_EQ(MP3Info::ChannelMode, Text(c.channelMode));
    EXPECT_EQ(MP3Info::filesize, QFileInfo(path).size());
  }
}

TEST_F(MP3InfoTest, ReadsTaggedFilesAsFfprobeDoes) {
  // Files tagged by python3-mutagen and by ffmpeg, and two layouts built from
  // the same frames (see fixtures/mp3tags/README.md): in each, a comment,
  // lyrics or picture frame of 128 bytes or more, or an extended header,
  // stands before frames that must still be read. Title, artist, album and
  // the audio's format are those ffprobe reports; the lyrics are the body of
  // the lyrics frame (language, empty description, text).
  const QString lyrics = QString::fromLatin1("eng") + QChar(0) + [] {
    QString text;
    for (int i = 0; i < 25; ++i) text += QStringLiteral("La la la %1, ").arg(i, 2, 10, QLatin1Char('0'));
    return text;
  }();
  const struct {
    const char* file;
    const char* album;
    const char* encoder;
    bool lyrics;
  } cases[] = {
      {"v24-mutagen.mp3", "The Album", "", true},
      {"v23-mutagen.mp3", "The Album", "", false},
      {"v23-extended-header.mp3", "The Album", "", false},
      {"v22-long-comment.mp3", "The Album", "", false},
      {"v24-ffmpeg-long-frames-first.mp3", "", "Lavf59.27.100", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = testsupport::TestFixture(QStringLiteral("mp3tags/") + QLatin1String(c.file));
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    MP3Info::MP3Info(platform::FolderItem(path));
    EXPECT_EQ(MP3Info::TagVersion, QStringLiteral("ID3v2"));
    EXPECT_TRUE(MP3Info::ok);
    EXPECT_EQ(MP3Info::Title, QStringLiteral("Title of the song"));
    EXPECT_EQ(MP3Info::Artist, QStringLiteral("The Artist"));
    EXPECT_EQ(MP3Info::Album, QLatin1String(c.album));
    EXPECT_EQ(MP3Info::encoder, QLatin1String(c.encoder));
    // Version 2.3 lyrics are UTF-16, which this reader does not take apart.
    if (c.lyrics) {
      EXPECT_EQ(MP3Info::UnsynchronizedLyrics, lyrics);
    }
    EXPECT_EQ(MP3Info::MPEGVersion, QStringLiteral("MPEG Version 1.0"));
    EXPECT_EQ(MP3Info::layer, QStringLiteral("Layer III"));
    EXPECT_EQ(MP3Info::bitrate, QStringLiteral("32"));
    EXPECT_EQ(MP3Info::frequency, QStringLiteral("44100"));
    EXPECT_EQ(MP3Info::ChannelMode, QStringLiteral("Mono"));
  }
}

TEST_F(MP3InfoTest, AnMpeg4FileHasNoId3Tags) {
  const QString path = testsupport::SharedFixture(QStringLiteral("audio/has-tags.m4a"));
  ASSERT_TRUE(QFileInfo::exists(path));
  MP3Info::MP3Info(platform::FolderItem(path));
  EXPECT_EQ(MP3Info::Title, QStringLiteral("has-tags.m4a"));
  EXPECT_EQ(MP3Info::TagVersion, QString());
  EXPECT_FALSE(MP3Info::ok);
  EXPECT_EQ(MP3Info::Artist, QString());
  EXPECT_EQ(MP3Info::GenreString, QString());
  EXPECT_EQ(MP3Info::filesize, 5108);
}

// --- Routines of the module ----------------------------------------------

TEST_F(MP3InfoTest, UnsnycCountsSevenBitsPerByteWithoutMasking) {
  const struct {
    quint32 n;
    qint32 expected;
  } cases[] = {
      {0x00000201, 257},     {0x0000017F, 255},       {0x00000100, 128},          {0x7F7F7F7F, (1 << 28) - 1},
      {0x000000FF, 255},     {0x00000180, 256},       {0x01000000, 1 << 21},      {0xFFFFFFFF, 255 * 2113665},
  };
  for (const auto& c : cases) EXPECT_EQ(MP3Info::unsnyc(static_cast<qint32>(c.n)), c.expected) << std::hex << c.n;
}

TEST_F(MP3InfoTest, DecodeHonoursEveryTextEncoding) {
  const struct {
    QByteArray body;
    QString expected;
    const char* what;
  } cases[] = {
      {Bytes({0, 'C', 'a', 'f', 0xE9, 0}), Text("Caf\xc3\xa9"), "ISO-8859-1, one terminator dropped"},
      {Bytes({0, 'a', 0, 0}), QStringLiteral("a") + QChar(0), "only one trailing zero byte is dropped"},
      {Bytes({0, 'a', 0, 'b'}), QStringLiteral("a") + QChar(0) + QStringLiteral("b"), "inner zero stays"},
      {Bytes({3, 'C', 'a', 'f', 0xC3, 0xA9, 0}), Text("Caf\xc3\xa9"), "UTF-8"},
      {Bytes({1, 0xFF, 0xFE, 'H', 0, 'i', 0}), QStringLiteral("Hi"), "UTF-16 little-endian with BOM"},
      {Bytes({1, 0xFE, 0xFF, 0, 'H', 0, 'i'}), QStringLiteral("Hi"), "UTF-16 big-endian with BOM"},
      {Bytes({1, 0, 'H', 0, 'i'}), QStringLiteral("Hi"), "UTF-16 without BOM is big-endian"},
      {Bytes({2, 0x00, 0xE9, 0x26, 0x6B}), Text("\xc3\xa9\xe2\x99\xab"), "encoding 2, big-endian"},
      {Bytes({1, 0xFF, 0xFE, 'H', 0, 'i', 0, 0, 0}), QStringLiteral("Hi"), "UTF-16 terminator leaves one odd byte"},
      {Bytes({1, 0xFF, 0xFE, 0x3D, 0xD8, 0xB5, 0xDC}), Text("\xf0\x9f\x92\xb5"), "surrogate pair"},
      {QByteArray("eng\0Words", 9), QString::fromLatin1("eng") + QChar(0) + QStringLiteral("Words"),
       "unknown first byte: the body as it is"},
      {Bytes({0}), QString(), "only a terminator"},
      {QByteArray(), QString(), "empty body"},
  };
  for (const auto& c : cases) EXPECT_EQ(MP3Info::decode(c.body), c.expected) << c.what;
}

TEST_F(MP3InfoTest, ClearTrimsTrailingBlanksZerosAndControlCharacters) {
  EXPECT_EQ(MP3Info::Clear(QByteArray("Title  \0\0\t\x01", 11)), QStringLiteral("Title"));
  EXPECT_EQ(MP3Info::Clear(QByteArray("A B", 3)), QStringLiteral("A B"));
  EXPECT_EQ(MP3Info::Clear(QByteArray("A\0B\0", 4)), QStringLiteral("A") + QChar(0) + QStringLiteral("B"));
  EXPECT_EQ(MP3Info::Clear(QByteArray(" \0 \0", 4)), QString());
  EXPECT_EQ(MP3Info::Clear(QByteArray("\xe9t\xe9", 3)), Text("\xc3\xa9t\xc3\xa9"));  // bytes kept one to one
}

TEST_F(MP3InfoTest, GenreTableHoldsTheNamesByNumber) {
  ASSERT_EQ(MP3Info::GenreArray.size(), 81);
  const struct {
    int number;
    const char* name;
  } names[] = {{0, "Blues"},   {14, "R&B"},           {17, "Rock"},        {27, "Trip-hop"},   {29, "Jazz+Funk"},
               {40, "Alt. Rock"}, {50, "Darkwave"},   {60, "Top 40"},      {62, "Pop/Funk"},   {67, "Psychodelic"},
               {78, "Rock & Roll"}, {79, "Hard Rock"}, {80, "Folk"}};
  for (const auto& n : names) EXPECT_EQ(MP3Info::GenreArray.at(n.number), QLatin1String(n.name)) << n.number;

  // A second call appends the names again behind the first ones.
  const QStringList before = MP3Info::GenreArray;
  MP3Info::CreateGenreArray();
  EXPECT_EQ(MP3Info::GenreArray.size(), before.size() + 81);
  EXPECT_EQ(MP3Info::GenreArray.mid(0, before.size()), before);
  EXPECT_EQ(MP3Info::GenreArray.at(before.size() + 80), QStringLiteral("Folk"));
}

// --- ID3v1 -----------------------------------------------------------------

TEST_F(MP3InfoTest, ReadsAnId3v1TagTrimmedWithItsTrackAndGenre) {
  Read(Audio() + ID3v1("Title  ", "Artist", "Album", "1999", Field("A comment   ", 30), 17));
  EXPECT_EQ(MP3Info::TagVersion, QStringLiteral("ID3v1"));
  EXPECT_TRUE(MP3Info::ok);
  EXPECT_EQ(MP3Info::Title, QStringLiteral("Title"));
  EXPECT_EQ(MP3Info::Artist, QStringLiteral("Artist"));
  EXPECT_EQ(MP3Info::Album, QStringLiteral("Album"));
  EXPECT_EQ(MP3Info::Year, QStringLiteral("1999"));
  EXPECT_EQ(MP3Info::comment, QStringLiteral("A comment"));
  EXPECT_EQ(MP3Info::Track, QStringLiteral("0"));
  EXPECT_EQ(MP3Info::Genre, 17);
  EXPECT_EQ(MP3Info::GenreString, QStringLiteral("Rock"));
}

// A reading into a record of its own (the library scan's, off the window's
// thread) gives what the module's reading gives and leaves the module's
// record, which the window's thread uses, as it was.
TEST_F(MP3InfoTest, AReadingOfItsOwnLeavesTheModulesRecordAlone) {
  const QByteArray frames = Frame4("TPE1", Latin1Text("Other")) + Frame4("TCON", Latin1Text("(9)"));
  const platform::FolderItem other = WriteSong(QStringLiteral("other.mp3"), Tag(3, frames) + Audio());
  Read(Audio() + ID3v1("Title", "Artist", "Album", "1999", Field("", 30), 17));

  const MP3Info::Record own = MP3Info::Read(other);
  EXPECT_EQ(own.file, other);
  EXPECT_EQ(own.Title, QStringLiteral("other.mp3"));
  EXPECT_EQ(own.Artist, QStringLiteral("Other"));
  EXPECT_EQ(own.GenreString, QStringLiteral("Metal"));
  EXPECT_EQ(own.TagVersion, QStringLiteral("ID3v2"));
  EXPECT_EQ(MP3Info::Artist, QStringLiteral("Artist"));
  EXPECT_EQ(MP3Info::GenreString, QStringLiteral("Rock"));
  EXPECT_EQ(MP3Info::TagVersion, QStringLiteral("ID3v1"));

  MP3Info::MP3Info(other);
  EXPECT_EQ(MP3Info::Artist, own.Artist);
  EXPECT_EQ(MP3Info::GenreString, own.GenreString);
  EXPECT_EQ(MP3Info::filesize, own.filesize);
  EXPECT_EQ(MP3Info::bitrate, own.bitrate);
}

TEST_F(MP3InfoTest, Id3v1TrackByteIsReadWhateverStandsBeforeIt) {
  Read(Audio() + ID3v1("T", "", "", "", Comment("Nice", 5), 255));
  EXPECT_EQ(MP3Info::Track, QStringLiteral("5"));
  EXPECT_EQ(MP3Info::comment, QStringLiteral("Nice"));
  EXPECT_EQ(MP3Info::Genre, 255);
  EXPECT_EQ(MP3Info::GenreString, QString());

  // A track byte above 32 is a character the trimming keeps.
  Read(Audio() + ID3v1("T", "", "", "", Comment("Nice", 'A'), 12));
  EXPECT_EQ(MP3Info::Track, QStringLiteral("65"));
  EXPECT_EQ(MP3Info::comment, QString::fromLatin1(Field("Nice", 28)) + QChar(0) + QStringLiteral("A"));
  EXPECT_EQ(MP3Info::GenreString, QStringLiteral("Other"));

  // Without the v1.1 zero byte the last comment character is still the track.
  Read(Audio() + ID3v1("T", "", "", "", Field("123456789012345678901234567890", 30), 0));
  EXPECT_EQ(MP3Info::Track, QString::number('0'));
  EXPECT_EQ(MP3Info::comment, QStringLiteral("123456789012345678901234567890"));
}

TEST_F(MP3InfoTest, AFileShorterThanATagHasNoId3v1Tag) {
  // "TAG" at the start of a 127-byte file is not a tag at the end.
  QByteArray bytes = ID3v1("T", "A", "", "", Field("", 30), 17);
  bytes.chop(1);
  Read(bytes);
  EXPECT_EQ(MP3Info::TagVersion, QString());
  EXPECT_FALSE(MP3Info::ok);
  EXPECT_EQ(MP3Info::Title, QStringLiteral("song.mp3"));
  EXPECT_EQ(MP3Info::Genre, -1);
}

// --- ID3v2 frames ------------------------------------------------------------

TEST_F(MP3InfoTest, Id3v2ValuesWinOverId3v1ButTheCommentStays) {
  const QByteArray frames = Frame4("TIT2", Latin1Text("v2 title")) + Frame4("TPE1", Latin1Text("v2 artist")) +
                            Frame4("TALB", Latin1Text("v2 album")) + Frame4("TYER", Latin1Text("2020")) +
                            Frame4("TRCK", Latin1Text("7/9"));
  Read(Tag(3, frames, 0, 300) + Audio() +
       ID3v1("v1 title", "v1 artist", "v1 album", "1990", Comment("v1 comment", 3), 12));
  EXPECT_EQ(MP3Info::TagVersion, QStringLiteral("ID3v2"));
  EXPECT_TRUE(MP3Info::ok);
  EXPECT_EQ(MP3Info::Title, QStringLiteral("v2 title"));
  EXPECT_EQ(MP3Info::Artist, QStringLiteral("v2 artist"));
  EXPECT_EQ(MP3Info::Album, QStringLiteral("v2 album"));
  EXPECT_EQ(MP3Info::Year, QStringLiteral("2020"));
  EXPECT_EQ(MP3Info::Track, QStringLiteral("7/9"));
  EXPECT_EQ(MP3Info::comment, QStringLiteral("v1 comment"));
  EXPECT_EQ(MP3Info::Genre, 12);
  EXPECT_EQ(MP3Info::GenreString, QStringLiteral("Other"));
}

TEST_F(MP3InfoTest, EncoderAndLyricsFramesAndTheLastOfARepeatedFrame) {
  const QByteArray lyrics = QByteArray(1, '\0') + QByteArray("eng", 3) + QByteArray(1, '\0') + "La la";
  const QByteArray frames = Frame4("TPE1", Latin1Text("First")) + Frame4("TSSE", Latin1Text("LAME")) +
                            Frame4("TEN ", Latin1Text("Studio")) + Frame4("USLT", lyrics) +
                            Frame4WithSizeBytes("APIC", Syncsafe(500), 0, QByteArray(500, '\xFF')) +
                            Frame4("TPE1", Latin1Text("Second"));
  Read(Tag(4, frames, 0, 1000) + Audio());
  EXPECT_EQ(MP3Info::Artist, QStringLiteral("Second"));
  EXPECT_EQ(MP3Info::encoder, QStringLiteral("Studio"));
  EXPECT_EQ(MP3Info::UnsynchronizedLyrics, QStringLiteral("eng") + QChar(0) + QStringLiteral("La la"));
  EXPECT_TRUE(MP3Info::Songpicture.isNull());
  // The picture's bytes are not taken for a frame header.
  EXPECT_EQ(MP3Info::MPEGVersion, QString());
}

TEST_F(MP3InfoTest, TheThreeCharacterLayoutOfVersion2AndAbove5) {
  const QByteArray frames = Frame3("TT2", Latin1Text("Old title")) + Frame3("TP1", Latin1Text("Old artist")) +
                            Frame3("TAL", Latin1Text("Old album")) + Frame3("TYE", Latin1Text("1988")) +
                            Frame3("TRK", Latin1Text("4")) + Frame3("TSS", Latin1Text("Encoder 1")) +
                            Frame3("TCO", Latin1Text("(17)"));
  for (int major : {2, 5, 9}) {
    SCOPED_TRACE(major);
    Read(Tag(major, frames, 0, 400) + Audio());
    EXPECT_TRUE(MP3Info::ok);
    EXPECT_EQ(MP3Info::Title, QStringLiteral("Old title"));
    EXPECT_EQ(MP3Info::Artist, QStringLiteral("Old artist"));
    EXPECT_EQ(MP3Info::Album, QStringLiteral("Old album"));
    EXPECT_EQ(MP3Info::Year, QStringLiteral("1988"));
    EXPECT_EQ(MP3Info::Track, QStringLiteral("4"));
    EXPECT_EQ(MP3Info::encoder, QStringLiteral("Encoder 1"));
    // Genre frames are read from 2.3 and 2.4 tags only.
    EXPECT_EQ(MP3Info::Genre, -1);
    EXPECT_EQ(MP3Info::GenreString, QString());
  }
}

TEST_F(MP3InfoTest, MajorVersions0And1ReadNoFrames) {
  const QByteArray frames = Frame4("TIT2", Latin1Text("Never"));
  for (int major : {0, 1}) {
    SCOPED_TRACE(major);
    Read(Tag(major, frames, 0, 100) + Audio());
    EXPECT_EQ(MP3Info::TagVersion, QStringLiteral("ID3v2"));
    EXPECT_FALSE(MP3Info::ok);
    EXPECT_EQ(MP3Info::Title, QStringLiteral("song.mp3"));

    // ok stays as the ID3v1 stage left it.
    Read(Tag(major, frames, 0, 100) + Audio() + ID3v1("v1", "", "", "", Field("", 30), 0));
    EXPECT_EQ(MP3Info::TagVersion, QStringLiteral("ID3v2"));
    EXPECT_TRUE(MP3Info::ok);
    EXPECT_EQ(MP3Info::Title, QStringLiteral("v1"));
  }
}

TEST_F(MP3InfoTest, GenreFrameTexts) {
  const struct {
    const char* text;
    qint32 genre;
    const char* genreString;
  } cases[] = {
      {"(17)", 17, "Rock"},     {"(17)Rock", 17, "Rock"},    {"Rock", 0, "Rock"},   {"(RX)", 0, "Blues"},
      {"(CR)", 0, "Blues"},     {"(255)", 255, ""},          {"(80)", 80, "Folk"},  {"(81)", 81, ""},
      {"(-1)", -1, ""},         {"Live (Rock", 0, "Live (Rock"},                    {"Rock) (", 0, "Rock) ("},
      // A number written bare, as version 2.4 writers do, is a genre number too.
      {"35", 35, "House"},      {"(35)", 35, "House"},       {"(35)Text", 35, "House"},
      {"17", 17, "Rock"},       {"0", 0, "Blues"},           {"080", 80, "Folk"},   {"255", 255, ""},
      {"99999999999", 0, "99999999999"},                     {"35 ", 0, "35 "},     {"3x5", 0, "3x5"},
  };
  for (int major : {3, 4}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "2." << major << " " << c.text);
      Read(Tag(major, Frame4("TCON", Latin1Text(c.text)), 0, 100) + Audio());
      EXPECT_EQ(MP3Info::Genre, c.genre);
      EXPECT_EQ(MP3Info::GenreString, QString::fromLatin1(c.genreString));
    }
  }
  // A bare number in UTF-16, and one replacing an ID3v1 genre.
  Read(Tag(4, Frame4("TCON", Bytes({1, 0xFF, 0xFE, '3', 0, '5', 0, 0, 0})), 0, 100) + Audio() +
       ID3v1("", "", "", "", Field("", 30), 12));
  EXPECT_EQ(MP3Info::Genre, 35);
  EXPECT_EQ(MP3Info::GenreString, QStringLiteral("House"));

  // A text genre replaces the ID3v1 genre number.
  Read(Tag(3, Frame4("TCON", Latin1Text("Rock")), 0, 100) + Audio() + ID3v1("", "", "", "", Field("", 30), 12));
  EXPECT_EQ(MP3Info::Genre, 0);
  EXPECT_EQ(MP3Info::GenreString, QStringLiteral("Rock"));
}

TEST_F(MP3InfoTest, FrameSizesFollowTheirVersionsRules) {
  // A title frame whose size bytes are 00 00 01 00, followed by 128 bytes
  // that form an artist frame: version 2.4 reads the size as syncsafe (128,
  // so the artist follows), version 2.3 as a plain number (256, so the
  // artist's bytes are part of the title), whatever the frame flags say.
  const QByteArray title = QByteArray(1, '\0') + QByteArray(127, 'x');
  const QByteArray artist = Frame4("TPE1", QByteArray(1, '\0') + QByteArray(117, 'y'));
  ASSERT_EQ(artist.size(), 128);
  for (int flags : {0, 0x0002}) {
    SCOPED_TRACE(flags);
    Read(Tag(3, Frame4WithSizeBytes("TIT2", Bytes({0, 0, 1, 0}), flags, title + artist), 0, 600) + Audio());
    EXPECT_EQ(MP3Info::Title.size(), 255);  // 256 bytes less the encoding byte
    EXPECT_EQ(MP3Info::Artist, QString());

    Read(Tag(4, Frame4WithSizeBytes("TIT2", Bytes({0, 0, 1, 0}), flags, title + artist), 0, 600) + Audio());
    EXPECT_EQ(MP3Info::Title, QString(127, QLatin1Char('x')));
    EXPECT_EQ(MP3Info::Artist, QString(117, QLatin1Char('y')));
  }

  // Frames of 128 bytes and more before the title: their size is read by the
  // version's rule, so the frames behind them count.
  const QByteArray longComment = QByteArray(1, '\0') + "eng" + QByteArray(1, '\0') + QByteArray(295, 'c');
  for (int major : {3, 4}) {
    SCOPED_TRACE(major);
    const QByteArray size = major == 4 ? Syncsafe(quint32(longComment.size())) : BigEndian32(quint32(longComment.size()));
    Read(Tag(major, Frame4WithSizeBytes("COMM", size, 0, longComment) + Frame4("TIT2", Latin1Text("Behind")) +
                        Frame4("TPE1", Latin1Text("Artist")), 0, 800) + Audio());
    EXPECT_EQ(MP3Info::Title, QStringLiteral("Behind"));
    EXPECT_EQ(MP3Info::Artist, QStringLiteral("Artist"));
  }

  // Version 2.2: size bytes 00 01 05 are 1 * 256 + 5 = 261 bytes.
  const QByteArray body = QByteArray(1, '\0') + QByteArray(260, 't');
  const QByteArray v22 = QByteArray("TT2") + Bytes({0, 1, 5}) + body + Frame3("TP1", Latin1Text("After"));
  Read(Tag(2, v22, 0, 400) + Audio());
  EXPECT_EQ(MP3Info::Title, QString(260, QLatin1Char('t')));
  EXPECT_EQ(MP3Info::Artist, QStringLiteral("After"));
}

TEST_F(MP3InfoTest, BytesThatFrameFlagsAddAreNotText) {
  // A group byte (2.3 0x0020, 2.4 0x0040) and a 2.4 data length indicator
  // (0x0001) stand before a frame's data; a compressed or encrypted frame
  // (2.3 0x0080 and 0x0040, 2.4 0x0008 and 0x0004) is passed over, and the
  // frames behind it still count.
  const struct {
    int major;
    int flags;
    QByteArray body;
    const char* title;
  } cases[] = {
      {3, 0x0020, QByteArray(1, '\x07') + Latin1Text("Grouped"), "Grouped"},
      {4, 0x0040, QByteArray(1, '\x07') + Latin1Text("Grouped"), "Grouped"},
      {4, 0x0001, Syncsafe(9) + Latin1Text("Counted"), "Counted"},
      {4, 0x0041, QByteArray(1, '\x07') + Syncsafe(9) + Latin1Text("Both"), "Both"},
      {4, 0x0003, Syncsafe(4) + Bytes({0, 'A', 0xFF, 0x00, 0xE0}), "A\xc3\xbf\xc3\xa0"},
      {3, 0x0080, BigEndian32(20) + QByteArray(12, '\x9c'), "song.mp3"},
      {3, 0x0040, QByteArray(1, '\x80') + Latin1Text("Secret"), "song.mp3"},
      {4, 0x0009, Syncsafe(20) + QByteArray(12, '\x9c'), "song.mp3"},
      {4, 0x0004, QByteArray(1, '\x80') + Latin1Text("Secret"), "song.mp3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "2." << c.major << " flags " << c.flags);
    Read(Tag(c.major, Frame4("TIT2", c.body, c.flags) + Frame4("TPE1", Latin1Text("Artist")), 0, 200) + Audio());
    EXPECT_EQ(MP3Info::Title, Text(c.title));
    EXPECT_EQ(MP3Info::Artist, QStringLiteral("Artist"));
  }
}

TEST_F(MP3InfoTest, TheExtendedHeaderIsSkippedByItsVersionsRule) {
  const QByteArray frames = Frame4("TIT2", Latin1Text("Behind the extended header"));
  // Version 2.4: a syncsafe size that counts its own four bytes.
  Read(Tag(4, Syncsafe(10) + Bytes({0x01, 0x20, 0x00, 0xFF, 0xFB, 0x90}) + frames, 0x40, 200) + Audio());
  EXPECT_EQ(MP3Info::Title, QStringLiteral("Behind the extended header"));
  // Version 2.3: a plain size of the 6 or 10 bytes behind it.
  Read(Tag(3, BigEndian32(6) + Bytes({0, 0, 0, 0, 0, 0}) + frames, 0x40, 200) + Audio());
  EXPECT_EQ(MP3Info::Title, QStringLiteral("Behind the extended header"));
  Read(Tag(3, BigEndian32(10) + Bytes({0x80, 0, 0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78}) + frames, 0x40, 200) + Audio());
  EXPECT_EQ(MP3Info::Title, QStringLiteral("Behind the extended header"));
}

TEST_F(MP3InfoTest, AnExtendedHeaderFlagWithoutAFittingHeaderIsIgnored) {
  // The flag is set, but what follows the tag header is no extended header
  // of a size that fits the tag: the flag is ignored, frames are read from
  // right after the tag header, and the audio behind the tag is found.
  const QByteArray frames = Frame4("TIT2", Latin1Text("Title")) + Frame4("TPE1", Latin1Text("Artist"));
  const struct {
    QByteArray afterHeader;
    const char* title;
    const char* artist;
    const char* what;
  } cases[] = {
      {frames, "Title", "Artist", "a frame follows the header directly"},
      {Syncsafe(201) + frames, "song.mp3", "", "a size one byte larger than the tag"},
      {Syncsafe(0x0FFFFFFF) + frames, "song.mp3", "", "a size far beyond the file"},
      {Syncsafe(3) + frames, "song.mp3", "", "a size smaller than any extended header"},
  };
  for (int major : {3, 4}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "2." << major << ": " << c.what);
      Read(Tag(major, c.afterHeader, 0x40, 200) + Bytes({0xFF, 0xFB, 0x90, 0x44}) + Audio());
      EXPECT_EQ(MP3Info::TagVersion, QStringLiteral("ID3v2"));
      EXPECT_TRUE(MP3Info::ok);
      EXPECT_EQ(MP3Info::Title, QLatin1String(c.title));
      EXPECT_EQ(MP3Info::Artist, QLatin1String(c.artist));
      EXPECT_EQ(MP3Info::MPEGVersion, QStringLiteral("MPEG Version 1.0"));
      EXPECT_EQ(MP3Info::layer, QStringLiteral("Layer III"));
      EXPECT_EQ(MP3Info::bitrate, QStringLiteral("128"));
      EXPECT_EQ(MP3Info::frequency, QStringLiteral("44100"));
      EXPECT_EQ(MP3Info::ChannelMode, QStringLiteral("Joint Stereo"));
    }
  }
}

TEST_F(MP3InfoTest, AnEmptyFrameIsPassedOverAndTheTagReadOn) {
  // Empty frames in front of and between the fields; the zero padding after
  // the last frame still ends the tag.
  const QByteArray after = QByteArray(20, '\0') + Frame4("TPE1", Latin1Text("After the padding"));
  for (int major : {3, 4}) {
    for (const char* empty : {"TIT2", "TCON", "TCOP"}) {
      SCOPED_TRACE(testing::Message() << "2." << major << " " << empty);
      const QByteArray frames = Frame4(empty, QByteArray()) + Frame4("TIT2", Latin1Text("Title")) +
                                Frame4("TPE1", Latin1Text("Artist")) + Frame4(empty, QByteArray()) +
                                Frame4("TALB", Latin1Text("Album")) + Frame4("TYER", Latin1Text("2001")) +
                                Frame4(empty, QByteArray()) + Frame4("TRCK", Latin1Text("3/12")) +
                                Frame4("TCON", Latin1Text("(17)")) + Frame4(empty, QByteArray()) + after;
      Read(Tag(major, frames, 0, 300) + Bytes({0xFF, 0xFB, 0x90, 0x44}) + Audio());
      EXPECT_EQ(MP3Info::Title, QStringLiteral("Title"));
      EXPECT_EQ(MP3Info::Artist, QStringLiteral("Artist"));
      EXPECT_EQ(MP3Info::Album, QStringLiteral("Album"));
      EXPECT_EQ(MP3Info::Year, QStringLiteral("2001"));
      EXPECT_EQ(MP3Info::Track, QStringLiteral("3/12"));
      EXPECT_EQ(MP3Info::Genre, 17);
      EXPECT_EQ(MP3Info::GenreString, QStringLiteral("Rock"));
      EXPECT_EQ(MP3Info::bitrate, QStringLiteral("128"));
    }
  }
  // The three-character layout.
  const QByteArray v22 = Frame3("TCM", QByteArray()) + Frame3("TT2", Latin1Text("Old title")) +
                         Frame3("TT2", QByteArray()) + Frame3("TP1", Latin1Text("Old artist")) +
                         Frame3("TAL", Latin1Text("Old album"));
  Read(Tag(2, v22, 0, 200) + Audio());
  EXPECT_EQ(MP3Info::Title, QStringLiteral("Old title"));
  EXPECT_EQ(MP3Info::Artist, QStringLiteral("Old artist"));
  EXPECT_EQ(MP3Info::Album, QStringLiteral("Old album"));
}

TEST_F(MP3InfoTest, TheSearchForAudioStartsAtTheEndOfTheTag) {
  // Bytes of the tag that the frame loop never reached hold what looks like
  // an MPEG-2 frame header; the audio behind the tag is MPEG-1.
  const QByteArray decoy = Bytes({0xFF, 0xF3, 0x50, 0x40});
  const QByteArray title = Frame4("TIT2", Latin1Text("T"));
  const struct {
    int major;
    int flags;
    QByteArray frames;
    const char* what;
  } cases[] = {
      {3, 0, title + QByteArray(20, '\0') + decoy, "stray bytes in the padding"},
      {4, 0, title + QByteArray("TPE1") + BigEndian32(0xFFFFFFF0) + Bytes({0, 0}) + decoy, "a damaged frame size"},
      {1, 0, title + decoy, "a version whose frames are not read"},
      {4, 0x40, title + decoy, "an extended-header flag without a header"},
      {3, 0x80, title + QByteArray(10, '\0') + decoy, "an unsynchronised tag"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Read(Tag(c.major, c.frames, c.flags, 200) + Bytes({0xFF, 0xFB, 0x90, 0x44}) + Audio());
    EXPECT_EQ(MP3Info::MPEGVersion, QStringLiteral("MPEG Version 1.0"));
    EXPECT_EQ(MP3Info::bitrate, QStringLiteral("128"));
    EXPECT_EQ(MP3Info::ChannelMode, QStringLiteral("Joint Stereo"));
  }
  // A tag that claims more bytes than the file holds leaves no audio to find.
  Read(ID3v2Header(3, 0, 5000) + title + QByteArray(20, '\0') + decoy + Audio());
  EXPECT_EQ(MP3Info::Title, QStringLiteral("T"));
  EXPECT_EQ(MP3Info::MPEGVersion, QString());
}

TEST_F(MP3InfoTest, TheYearOfARecordingTimeFrame) {
  // Version 2.4 writes the year as the first four digits of a time stamp.
  const struct {
    QByteArray body;
    const char* year;
    const char* what;
  } cases[] = {
      {Latin1Text("2004"), "2004", "a year alone"},
      {Latin1Text("2004-05-12T10:30:00"), "2004", "a full time stamp"},
      {Latin1Text("1999-12"), "1999", "year and month"},
      {Bytes({1, 0xFF, 0xFE, '2', 0, '0', 0, '1', 0, '0', 0, '-', 0, '0', 0, '3', 0, 0, 0}), "2010", "UTF-16"},
      {Bytes({3, '1', '9', '8', '7'}), "1987", "UTF-8 without a terminator"},
      {Latin1Text("87"), "1990", "no four digits: the ID3v1 year stays"},
      {Latin1Text("late 1990s"), "1990", "no leading digits: the ID3v1 year stays"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Read(Tag(4, Frame4("TIT2", Latin1Text("Title")) + Frame4("TDRC", c.body), 0, 200) + Audio() +
         ID3v1("v1", "", "", "1990", Field("", 30), 0));
    EXPECT_EQ(MP3Info::Title, QStringLiteral("Title"));
    EXPECT_EQ(MP3Info::Year, QLatin1String(c.year));
  }
  // A tag without an ID3v1 tag behind it.
  Read(Tag(4, Frame4("TDRC", Latin1Text("2021-07-01")), 0, 100) + Audio());
  EXPECT_EQ(MP3Info::Year, QStringLiteral("2021"));
}

TEST_F(MP3InfoTest, UnsynchronisedTagsAreResynchronised) {
  // UTF-16 little-endian "Ünÿ" with its BOM: the bytes FF FE and FF 00 get a
  // zero inserted after the 0xFF by unsynchronisation. The frame sizes count
  // the resynchronised bytes, as in a 2.3 tag.
  const QByteArray title = Bytes({1, 0xFF, 0xFE, 0xDC, 0x00, 'n', 0x00, 0xFF, 0x00});
  const QByteArray artist = Latin1Text("Band");
  const QByteArray plain = Frame4("TIT2", title) + Frame4("TPE1", artist);
  QByteArray unsynchronised;
  for (qsizetype k = 0; k < plain.size(); ++k) {
    unsynchronised.append(plain[k]);
    const auto next = k + 1 < plain.size() ? static_cast<quint8>(plain[k + 1]) : 0;
    if (static_cast<quint8>(plain[k]) == 0xFF && (next >= 0xE0 || next == 0)) unsynchronised.append('\0');
  }
  ASSERT_EQ(unsynchronised.size(), plain.size() + 2);
  Read(Tag(3, unsynchronised, 0x80, 200) + Bytes({0xFF, 0xFB, 0x90, 0x44}) + Audio());
  EXPECT_EQ(MP3Info::Title, Text("\xc3\x9cn\xc3\xbf"));
  EXPECT_EQ(MP3Info::Artist, QStringLiteral("Band"));
  // The search for the frame header starts after the tag.
  EXPECT_EQ(MP3Info::bitrate, QStringLiteral("128"));

  // In a 2.4 tag each unsynchronised frame is marked by its flag 0x0002,
  // and its syncsafe size counts the bytes as stored.
  const QByteArray storedTitle = Bytes({1, 0xFF, 0x00, 0xFE, 0xDC, 0x00, 'n', 0x00, 0xFF, 0x00, 0x00});
  const QByteArray v24 = Frame4WithSizeBytes("TIT2", Syncsafe(static_cast<quint32>(storedTitle.size())), 0x0002,
                                             storedTitle) +
                         Frame4("TPE1", artist);
  Read(Tag(4, v24, 0x80, 200) + Audio());
  EXPECT_EQ(MP3Info::Title, Text("\xc3\x9cn\xc3\xbf"));
  EXPECT_EQ(MP3Info::Artist, QStringLiteral("Band"));
}

// --- Damaged files -----------------------------------------------------------

TEST_F(MP3InfoTest, TruncatedHeadersNeverReadPastTheEnd) {
  const QByteArray full = Tag(3, Frame4("TIT2", Latin1Text("Complete title")), 0, 100);
  // Every prefix of a tagged file, from zero bytes to the whole tag.
  for (qsizetype length = 0; length <= full.size(); ++length) {
    SCOPED_TRACE(length);
    Read(full.left(length));
    EXPECT_EQ(MP3Info::filesize, length);
    EXPECT_EQ(MP3Info::TagVersion, length >= 3 ? QStringLiteral("ID3v2") : QString());
    EXPECT_EQ(MP3Info::MPEGVersion, QString());
    // Once the frame's size is there, its body is whatever part of it the
    // file holds (the text starts after the encoding byte at offset 20).
    if (length < 18) {
      EXPECT_EQ(MP3Info::Title, QStringLiteral("song.mp3"));
    } else {
      EXPECT_EQ(MP3Info::Title, QStringLiteral("Complete title").left(std::max<qsizetype>(0, length - 21)));
    }
  }
}

TEST_F(MP3InfoTest, FrameSizesLargerThanTheFileEndTheTag) {
  // A title frame that claims 2 GiB but holds a few bytes.
  Read(ID3v2Header(3, 0, 0x0FFFFFFF) + QByteArray("TIT2") + BigEndian32(0x7FFFFFFF) + Bytes({0, 0, 0}) + "Short");
  EXPECT_EQ(MP3Info::Title, QStringLiteral("Short"));
  EXPECT_EQ(MP3Info::TagVersion, QStringLiteral("ID3v2"));

  // A negative size ends the loop at once.
  Read(Tag(3, QByteArray("TIT2") + BigEndian32(0xFFFFFFF0) + Bytes({0, 0}) + Latin1Text("Never read"), 0, 200));
  EXPECT_EQ(MP3Info::Title, QStringLiteral("song.mp3"));

  // A tag size far beyond the file: frames are read until the file ends.
  Read(ID3v2Header(4, 0, 0x0FFFFFFF) + Frame4("TIT2", Latin1Text("One")) + Frame4("TPE1", Latin1Text("Two")) +
       Frame4("XXXX", QByteArray(3, 'z')));
  EXPECT_EQ(MP3Info::Title, QStringLiteral("One"));
  EXPECT_EQ(MP3Info::Artist, QStringLiteral("Two"));

  // A skipped frame that claims more than the file holds.
  Read(ID3v2Header(3, 0, 1000) + Frame4("TIT2", Latin1Text("Kept")) + QByteArray("APIC") + BigEndian32(50000) +
       Bytes({0, 0, 1, 2, 3}));
  EXPECT_EQ(MP3Info::Title, QStringLiteral("Kept"));
}

TEST_F(MP3InfoTest, ReadingStopsAtPaddingAndAtTheTagSize) {
  // Frames after the padding are not read.
  const QByteArray frames = Frame4("TIT2", Latin1Text("Before")) + QByteArray(20, '\0') +
                            Frame4("TPE1", Latin1Text("After padding"));
  Read(Tag(3, frames) + Audio());
  EXPECT_EQ(MP3Info::Title, QStringLiteral("Before"));
  EXPECT_EQ(MP3Info::Artist, QString());

  // The loop runs while the position, counted from the start of the file,
  // is below the size field's value, which does not count the 10 header
  // bytes: a frame must start before that value to be read.
  const QByteArray first = Frame4("TIT2", Latin1Text("In"));
  const QByteArray last = Frame4("TPE1", Latin1Text("Out"));
  const auto firstEnd = static_cast<quint32>(10 + first.size());
  Read(ID3v2Header(3, 0, firstEnd) + first + last + Audio());
  EXPECT_EQ(MP3Info::Title, QStringLiteral("In"));
  EXPECT_EQ(MP3Info::Artist, QString());
  Read(ID3v2Header(3, 0, firstEnd + 1) + first + last + Audio());
  EXPECT_EQ(MP3Info::Artist, QStringLiteral("Out"));
}

// --- MPEG frame header ---------------------------------------------------------

TEST_F(MP3InfoTest, FrameHeaderFields) {
  const struct {
    int b2, b3, b4;
    const char* version;
    const char* layer;
    const char* bitrate;
    const char* frequency;
    const char* mode;
  } cases[] = {
      {0xFB, 0x90, 0x44, "MPEG Version 1.0", "Layer III", "128", "44100", "Joint Stereo"},
      {0xFB, 0x00, 0x00, "MPEG Version 1.0", "Layer III", "VBR", "44100", "Stereo"},
      {0xFB, 0xE0, 0x80, "MPEG Version 1.0", "Layer III", "320", "44100", "Dual Channel Stereo"},
      {0xFB, 0x98, 0xC0, "MPEG Version 1.0", "Layer III", "128", "32000", "Mono"},
      {0xFB, 0xE4, 0x00, "MPEG Version 1.0", "Layer III", "320", "48000", "Stereo"},
      {0xFB, 0x18, 0x00, "MPEG Version 1.0", "Layer III", "32", "32000", "Stereo"},
      {0xFF, 0xE0, 0x00, "MPEG Version 1.0", "Layer I", "448", "44100", "Stereo"},
      {0xFD, 0xE0, 0x00, "MPEG Version 1.0", "Layer II", "384", "44100", "Stereo"},
      {0xF3, 0x50, 0x00, "MPEG Version 2.0", "Layer III", "40", "22050", "Stereo"},
      {0xF3, 0xE4, 0x00, "MPEG Version 2.0", "Layer III", "160", "24000", "Stereo"},
      {0xF5, 0x88, 0x00, "MPEG Version 2.0", "Layer II", "128", "16000", "Stereo"},
      {0xF7, 0x10, 0x00, "MPEG Version 2.0", "Layer I", "32", "22050", "Stereo"},
      {0xE3, 0x58, 0x00, "MPEG Version 2.5", "Layer III", "40", "8000", "Stereo"},
      {0xE3, 0x14, 0x00, "MPEG Version 2.5", "Layer III", "8", "12000", "Stereo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.b2 << " " << c.b3 << " " << c.b4);
    Read(QByteArray("abc") + Bytes({0xFF, c.b2, c.b3, c.b4}) + Audio());
    EXPECT_EQ(MP3Info::MPEGVersion, QLatin1String(c.version));
    EXPECT_EQ(MP3Info::layer, QLatin1String(c.layer));
    EXPECT_EQ(MP3Info::bitrate, QLatin1String(c.bitrate));
    EXPECT_EQ(MP3Info::frequency, QLatin1String(c.frequency));
    EXPECT_EQ(MP3Info::ChannelMode, QLatin1String(c.mode));
  }
}

TEST_F(MP3InfoTest, OnlyAHeaderWithValidFieldsIsTaken) {
  // Each of these has the sync bits but a reserved or forbidden field: the
  // search goes on to the MPEG-2 header behind it.
  const struct {
    QByteArray bytes;
    const char* what;
  } falseHeaders[] = {
      {Bytes({0xFF, 0xE0, 0x00, 0x00}), "MPEG 2.5 with the reserved layer"},
      {Bytes({0xFF, 0xFB, 0xF0, 0x00}), "bit-rate index 15"},
      {Bytes({0xFF, 0xFB, 0x9C, 0x00}), "sample-rate bits 0x0C"},
      {Bytes({0xFF, 0xF9, 0x90, 0x00}), "reserved layer"},
      {Bytes({0xFF, 0xEB, 0x90, 0x00}), "reserved version, Layer III"},
      {Bytes({0xFF, 0xEF, 0x20, 0x00}), "reserved version, Layer I"},
      {Bytes({0xFF, 0xF3, 0xFC, 0x00}), "bit-rate index 15 and sample-rate bits 0x0C"},
      {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xF0}), "a run of 0xFF bytes, as in a Xing header's table"},
  };
  for (const auto& c : falseHeaders) {
    SCOPED_TRACE(c.what);
    Read(c.bytes + Audio(10) + Bytes({0xFF, 0xF3, 0x50, 0x40}) + Audio());
    EXPECT_EQ(MP3Info::MPEGVersion, QStringLiteral("MPEG Version 2.0"));
    EXPECT_EQ(MP3Info::layer, QStringLiteral("Layer III"));
    EXPECT_EQ(MP3Info::bitrate, QStringLiteral("40"));
    EXPECT_EQ(MP3Info::frequency, QStringLiteral("22050"));
    EXPECT_EQ(MP3Info::ChannelMode, QStringLiteral("Joint Stereo"));
  }

  // A header cut off by the end of the file is none; four bytes are enough.
  for (const QByteArray& tail : {Bytes({0xFF, 0xFB}), Bytes({0xFF, 0xFB, 0x90})}) {
    Read(QByteArray("abcdef") + tail);
    EXPECT_EQ(MP3Info::MPEGVersion, QString());
    EXPECT_EQ(MP3Info::bitrate, QString());
  }
  Read(QByteArray("abcdef") + Bytes({0xFF, 0xFB, 0x90, 0x44}));
  EXPECT_EQ(MP3Info::bitrate, QStringLiteral("128"));
  EXPECT_EQ(MP3Info::ChannelMode, QStringLiteral("Joint Stereo"));
}

TEST_F(MP3InfoTest, TheSearchForTheFrameHeader) {
  // Without a tag the search starts at offset 0: a file that begins with
  // its first frame describes that frame, not a later one.
  Read(Bytes({0xFF, 0xFB, 0x90, 0x44}) + Audio(100) + Bytes({0xFF, 0xE3, 0x58, 0xC0}) + Audio());
  EXPECT_EQ(MP3Info::MPEGVersion, QStringLiteral("MPEG Version 1.0"));
  EXPECT_EQ(MP3Info::bitrate, QStringLiteral("128"));

  // A first frame holding a Xing header, whose table of 0xFF bytes follows
  // the header: the frame's own header is read.
  QByteArray xing = Bytes({0xFF, 0xFB, 0x50, 0xC4}) + QByteArray(32, '\0') + "Xing" + Bytes({0, 0, 0, 0x0F});
  xing.append(QByteArray(8, '\0'));
  for (int k = 0; k < 100; ++k) xing.append(static_cast<char>(k < 50 ? 0xFF : 0xFE));
  Read(xing + Audio());
  EXPECT_EQ(MP3Info::MPEGVersion, QStringLiteral("MPEG Version 1.0"));
  EXPECT_EQ(MP3Info::layer, QStringLiteral("Layer III"));
  EXPECT_EQ(MP3Info::bitrate, QStringLiteral("64"));
  EXPECT_EQ(MP3Info::frequency, QStringLiteral("44100"));
  EXPECT_EQ(MP3Info::ChannelMode, QStringLiteral("Mono"));

  // Past a tag, the search finds the first header behind it.
  Read(Tag(3, Frame4("TIT2", Latin1Text("T")), 0, 300) + Bytes({0xFF, 0xFB, 0x90, 0x44}) + Audio());
  EXPECT_EQ(MP3Info::bitrate, QStringLiteral("128"));

  // No header anywhere: the MPEG fields stay empty.
  Read(Audio(200000));
  EXPECT_EQ(MP3Info::MPEGVersion, QString());
  EXPECT_EQ(MP3Info::layer, QString());
  EXPECT_EQ(MP3Info::bitrate, QString());
  EXPECT_EQ(MP3Info::frequency, QString());
  EXPECT_EQ(MP3Info::ChannelMode, QString());
}

TEST_F(MP3InfoTest, AHeaderAcrossTheScanBlocksIsFound) {
  // The search reads 64 KiB blocks: a header that starts in the last four
  // bytes of a block, or right after it, is found whole.
  for (int start = 64 * 1024 - 4; start <= 64 * 1024; ++start) {
    SCOPED_TRACE(start);
    Read(Audio(start) + Bytes({0xFF, 0xF3, 0x50, 0x80}) + Audio());
    EXPECT_EQ(MP3Info::MPEGVersion, QStringLiteral("MPEG Version 2.0"));
    EXPECT_EQ(MP3Info::bitrate, QStringLiteral("40"));
    EXPECT_EQ(MP3Info::ChannelMode, QStringLiteral("Dual Channel Stereo"));
  }
}

// --- The record -------------------------------------------------------------------

TEST_F(MP3InfoTest, EveryReadingReplacesTheWholeRecord) {
  Read(Tag(3, Frame4("TIT2", Latin1Text("Tagged")) + Frame4("TCON", Latin1Text("(17)")) +
                  Frame4("TENC", Latin1Text("Enc")) + Frame4("USLT", Latin1Text("words")), 0, 200) +
       Bytes({0xFF, 0xFB, 0x90, 0x44}) + Audio() + ID3v1("v1", "A", "B", "2000", Comment("c", 1), 17));
  ASSERT_EQ(MP3Info::GenreString, QStringLiteral("Rock"));
  ASSERT_EQ(MP3Info::encoder, QStringLiteral("Enc"));

  Read(Audio(300), QStringLiteral("plain.mp3"));
  EXPECT_EQ(MP3Info::Title, QStringLiteral("plain.mp3"));
  EXPECT_EQ(MP3Info::TagVersion, QString());
  EXPECT_FALSE(MP3Info::ok);
  EXPECT_EQ(MP3Info::Artist, QString());
  EXPECT_EQ(MP3Info::Album, QString());
  EXPECT_EQ(MP3Info::Year, QString());
  EXPECT_EQ(MP3Info::comment, QString());
  EXPECT_EQ(MP3Info::Track, QString());
  EXPECT_EQ(MP3Info::Genre, -1);
  EXPECT_EQ(MP3Info::GenreString, QString());
  EXPECT_EQ(MP3Info::encoder, QString());
  EXPECT_EQ(MP3Info::UnsynchronizedLyrics, QString());
  EXPECT_EQ(MP3Info::MPEGVersion, QString());
  EXPECT_EQ(MP3Info::bitrate, QString());
  EXPECT_EQ(MP3Info::filesize, 300);

  MP3Info::MP3Info(platform::FolderItem());
  EXPECT_TRUE(MP3Info::file.IsNull());
  EXPECT_EQ(MP3Info::Title, QString());
  EXPECT_EQ(MP3Info::Genre, -1);
  EXPECT_EQ(MP3Info::GenreString, QString());
  EXPECT_EQ(MP3Info::filesize, 0);
}

TEST_F(MP3InfoTest, AFileThatCannotBeOpenedGivesOnlyItsName) {
  const platform::FolderItem missing(testsupport::TestHome() + QStringLiteral("/Music/gone.mp3"));
  MP3Info::MP3Info(missing);
  EXPECT_EQ(MP3Info::file, missing);
  EXPECT_EQ(MP3Info::Title, QStringLiteral("gone.mp3"));
  EXPECT_EQ(MP3Info::TagVersion, QString());
  EXPECT_EQ(MP3Info::filesize, 0);

  QDir(testsupport::TestHome()).mkpath(QStringLiteral("Music/Folder.mp3"));
  MP3Info::MP3Info(platform::FolderItem(testsupport::TestHome() + QStringLiteral("/Music/Folder.mp3")));
  EXPECT_EQ(MP3Info::Title, QStringLiteral("Folder.mp3"));
  EXPECT_FALSE(MP3Info::ok);
}

}  // namespace
