// What the song information window's General page says about a song: the
// size, rate and channel texts, the facts of each kind of file read from
// small files of known content, and the kept facts from the song database or
// from the row.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>

#include "app/GlobalState.h"
#include "midi/MIDIPlayer.h"
#include "platform/FolderItem.h"
#include "playlist/DatabaseModule.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "songinfo/SongFacts.h"
#include "tests/support/MediaTestAudio.h"
#include "tests/support/SongRecordWrites.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;
namespace col = PlaylistRow;

namespace {

const QString NA = QStringLiteral("Not Available");

QByteArray BigEndian32(quint32 value) {
  QByteArray bytes;
  for (int shift = 24; shift >= 0; shift -= 8) bytes.append(char((value >> shift) & 0xFF));
  return bytes;
}

// A Standard MIDI File of the given format with `tracks` tracks; a track
// whose number (from 1) is in `lyricTracks` holds one lyric event.
QByteArray MakeMidiFile(int format, int tracks, const std::vector<int>& lyricTracks = {}) {
  QByteArray bytes("MThd");
  bytes += BigEndian32(6);
  bytes.append(char(0)).append(char(format)).append(char(tracks >> 8)).append(char(tracks & 0xFF));
  bytes.append(char(0)).append(char(0x60));
  for (int track = 1; track <= tracks; ++track) {
    QByteArray events;
    if (std::find(lyricTracks.begin(), lyricTracks.end(), track) != lyricTracks.end())
      events += QByteArray::fromHex("00FF05026C61");  // lyric "la"
    events += QByteArray::fromHex("00903C64");        // note on, channel 1
    events += QByteArray::fromHex("60803C00");        // note off a beat later
    events += QByteArray::fromHex("00FF2F00");        // end of track
    bytes += "MTrk" + BigEndian32(quint32(events.size())) + events;
  }
  return bytes;
}

// An MP3 file made by hand: an ID3v2.3 tag naming its encoder, then silent
// MPEG-1 Layer III frames at 128 kbit/s, 44.1 kHz, joint stereo.
QByteArray MakeMp3File() {
  const QByteArray frame = QByteArray::fromHex("FFFB9044") + QByteArray(417 - 4, '\0');
  QByteArray body = QByteArray(1, '\0') + QByteArray("LAME3.100");
  QByteArray tagFrame = "TSSE" + BigEndian32(quint32(body.size())) + QByteArray(2, '\0') + body;
  QByteArray tag("ID3");
  tag.append(char(3)).append(char(0)).append(char(0));
  const int size = tagFrame.size();  // below 128: one syncsafe byte
  tag.append(char(0)).append(char(0)).append(char(0)).append(char(size));
  QByteArray bytes = tag + tagFrame;
  for (int i = 0; i < 40; ++i) bytes += frame;
  return bytes;
}

FolderItem Write(const QString& name, const QByteArray& bytes) {
  return FolderItem(testsupport::WriteFile(QStringLiteral("Music/") + name, bytes));
}

}  // namespace

TEST(SongFactsTexts, SizesRatesAndChannels) {
  struct Size {
    qint64 bytes;
    const char* text;
  };
  for (const Size& c : {Size{500000, "488.28 KB"}, Size{5000000, "4.77 MB"}, Size{1048471, "1023.9 KB"},
                        Size{1048472, "1 MB"}, Size{0, "0 KB"}, Size{3 * 1048576, "3 MB"}, Size{1024, "1 KB"}})
    EXPECT_EQ(SongFacts::SizeText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;

  struct Audio {
    double rate;
    int channels, bits;
    const char *bitRate, *sampleRate, *channelText;
  };
  for (const Audio& c : {Audio{44100, 2, 16, "1411.2 kbps", "44100 Hz", "Stereo"},
                         Audio{44100, 1, 16, "705.6 kbps", "44100 Hz", "Mono"},
                         Audio{48000, 6, 24, "6912 kbps", "48000 Hz", "6 Channels"},
                         Audio{22050, 1, 8, "176.4 kbps", "22050 Hz", "Mono"}}) {
    EXPECT_EQ(SongFacts::AudioBitRateText(c.rate, c.channels, c.bits), QString::fromLatin1(c.bitRate));
    EXPECT_EQ(SongFacts::SampleRateText(c.rate), QString::fromLatin1(c.sampleRate));
    EXPECT_EQ(SongFacts::ChannelText(c.channels), QString::fromLatin1(c.channelText));
  }
}

TEST(SongFactsTexts, DateInTheLocalesShortDateAndLongTime) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const QString text = SongFacts::DateModifiedText(QDateTime(QDate(2021, 3, 4), QTime(17, 6, 7)));
  QLocale::setDefault(QLocale::c());
  EXPECT_TRUE(text.startsWith(QStringLiteral("3/4/21 5:06:07"))) << text.toStdString();
}

// Each kind of file gives its own facts; the facts that do not belong to the
// kind say "Not Available".
TEST(SongFactsOfFiles, EachKindGivesItsFacts) {
  struct Case {
    const char* name;
    QByteArray bytes;
    const char *kind, *format, *bitRate, *sampleRate, *channels, *id3, *encoder;
  };
  const std::vector<Case> cases = {
      {"Stereo.wav", mediatest::MakeWav(44100, 44100, 2), "WAVE audio file", nullptr, "1411.2 kbps", "44100 Hz",
       "Stereo", nullptr, nullptr},
      {"Mono.aiff", mediatest::MakeAiff(4410, 44100, 1), "Audio IFF file", nullptr, "705.6 kbps", "44100 Hz",
       "Mono", nullptr, nullptr},
      {"Surround.aif", mediatest::MakeAiff(4410, 44100, 6), "Audio IFF file", nullptr, "4233.6 kbps", "44100 Hz",
       "6 Channels", nullptr, nullptr},
      {"Seventeen.mid", MakeMidiFile(1, 17), "MIDI file", "MIDI Type 1", nullptr, nullptr, "17 Tracks", nullptr,
       nullptr},
      {"Single.KAR", MakeMidiFile(0, 1), "MIDI file", "MIDI Type 0", nullptr, nullptr, "1 Tracks", nullptr, nullptr},
      {"Tagged.mp3", MakeMp3File(), "MP3 audio file", "MPEG Version 1.0, Layer III", "128 kbps", "44100 Hz",
       "Joint Stereo", "ID3v2", "LAME3.100"},
      {"Clip.mov", QByteArray("not a movie at all"), "Unknown", nullptr, nullptr, nullptr, nullptr, nullptr,
       nullptr},
      {"Notes.txt", QByteArray("words"), "Unknown", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
  };
  const auto text = [](const char* expected) { return expected ? QString::fromLatin1(expected) : NA; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FolderItem file = Write(QString::fromLatin1(c.name), c.bytes);
    const SongFacts::FileFacts facts = SongFacts::ReadFileFacts(file);
    EXPECT_TRUE(facts.OrdinaryFile);
    EXPECT_EQ(facts.Kind, text(c.kind));
    EXPECT_EQ(facts.SongFormat, text(c.format));
    EXPECT_EQ(facts.BitRate, text(c.bitRate));
    EXPECT_EQ(facts.SampleRate, text(c.sampleRate));
    EXPECT_EQ(facts.Channels, text(c.channels));
    EXPECT_EQ(facts.ID3Tag, text(c.id3));
    EXPECT_EQ(facts.EncodedWith, text(c.encoder));
    // Whatever the kind, where the file lies, its size and date are shown.
    EXPECT_EQ(facts.FileLocation, file.Path());
    EXPECT_EQ(facts.FileSize, SongFacts::SizeText(c.bytes.size()));
    EXPECT_FALSE(facts.DateModified.isEmpty());
  }
}

TEST(SongFactsOfFiles, PlayingTimeIsTheSongsLengthOrNotAvailable) {
  // One second and a half of audio.
  const FolderItem song = Write(QStringLiteral("Short.wav"), mediatest::MakeWav(66150, 44100, 2));
  EXPECT_EQ(SongFacts::ReadFileFacts(song).PlayingTime, QStringLiteral("00:00:01:500"));
  const FolderItem broken = Write(QStringLiteral("Broken.wav"), QByteArray("RIFF"));
  EXPECT_EQ(SongFacts::ReadFileFacts(broken).PlayingTime, NA);
}

// A file whose header cannot be read has no rates or channels; a MIDI file
// the reader rejects must not show the format and tracks of the song read
// before it.
TEST(SongFactsOfFiles, UnreadableHeadersSayNotAvailable) {
  SongFacts::ReadFileFacts(Write(QStringLiteral("Good.mid"), MakeMidiFile(1, 5)));
  ASSERT_EQ(qint32(MIDIPlayer::TrackCountBuffered), 5);
  const SongFacts::FileFacts midi = SongFacts::ReadFileFacts(Write(QStringLiteral("Bad.mid"), QByteArray("junk")));
  EXPECT_EQ(midi.Kind, QStringLiteral("MIDI file"));
  EXPECT_EQ(midi.SongFormat, NA);
  EXPECT_EQ(midi.Channels, NA);

  const SongFacts::FileFacts wave = SongFacts::ReadFileFacts(Write(QStringLiteral("Empty.wav"), QByteArray()));
  EXPECT_EQ(wave.Kind, QStringLiteral("WAVE audio file"));
  EXPECT_EQ(wave.BitRate, NA);
  EXPECT_EQ(wave.SampleRate, NA);
  EXPECT_EQ(wave.Channels, NA);
}

// An M4A that FFmpeg cannot read is still no MP3: the MPEG frame reader
// would take any bytes for a frame header (here one that looks like a
// Layer III header), so the file is named by its container and nothing
// else is claimed.
TEST(SongFactsOfFiles, AnUnreadableMPEG4FileIsNamedAndNotReadAsMPEGFrames) {
  QByteArray bytes = QByteArray::fromHex("0000001C667479704D344120000002004D34412069736F6D69736F32");
  bytes += QByteArray::fromHex("00000010") + "mdat" + QByteArray::fromHex("FFFB906400000000");
  const SongFacts::FileFacts facts = SongFacts::ReadFileFacts(Write(QStringLiteral("Cut.m4a"), bytes));
  EXPECT_EQ(facts.Kind, QStringLiteral("MPEG-4 audio file"));
  for (const QString* text : {&facts.SongFormat, &facts.BitRate, &facts.SampleRate, &facts.Channels,
                              &facts.ID3Tag, &facts.EncodedWith})
    EXPECT_EQ(*text, NA);
}

// No file (an empty or unresolvable reference, an unmounted drive) and a
// folder: the kind facts say so, the others keep the page's design text.
TEST(SongFactsOfFiles, NoFileAndFolder) {
  const FolderItem missing(QDir(testsupport::TestHome()).filePath(QStringLiteral("Gone/Song.mp3")));
  for (const FolderItem& none : {FolderItem(), missing}) {
    const SongFacts::FileFacts facts = SongFacts::ReadFileFacts(none);
    EXPECT_FALSE(facts.OrdinaryFile);
    EXPECT_EQ(facts.Kind, QStringLiteral("Unknown"));
    for (const QString* text : {&facts.SongFormat, &facts.BitRate, &facts.SampleRate, &facts.Channels,
                                &facts.ID3Tag, &facts.EncodedWith})
      EXPECT_EQ(*text, NA);
    for (const QString* text : {&facts.PlayingTime, &facts.FileSize, &facts.DateModified, &facts.FileLocation})
      EXPECT_TRUE(text->isNull());
  }
  FolderItem folder(QDir(testsupport::TestHome()).filePath(QStringLiteral("Album.mov")));
  ASSERT_TRUE(folder.CreateAsFolder());
  const SongFacts::FileFacts facts = SongFacts::ReadFileFacts(folder);
  EXPECT_FALSE(facts.OrdinaryFile);
  EXPECT_TRUE(facts.Kind.isNull());
  EXPECT_TRUE(facts.PlayingTime.isNull());
}

// The play count, last play date, category and artist: the database's
// record when it holds the song, otherwise what the row says.
TEST(SongFactsKept, FromTheRecordElseFromTheRow) {
  namespace db = DatabaseModule;
  FolderItem audio(QDir(testsupport::TestHome()).filePath(QStringLiteral("Music")));
  ASSERT_TRUE(audio.CreateAsFolder());
  GlobalMethods::TheAudioFolder = audio;
  db::CreateNewDatabase();
  db::OpenDatabase();
  ASSERT_TRUE(db::SongDatabase());

  const FolderItem known = Write(QStringLiteral("Known.wav"), mediatest::MakeWav(4410, 44100, 2));
  const FolderItem unknown = Write(QStringLiteral("Unknown.wav"), mediatest::MakeWav(4410, 44100, 2));
  QStringList row;
  col::MakeWhole(row);
  row[col::Song] = QStringLiteral("Known");
  row[col::SongFilename] = MakeSavedFileReference(known);
  row[col::Count] = QStringLiteral("7");
  row[col::LastDate] = QStringLiteral("1/2/24");
  row[col::Category] = QStringLiteral("Rock");
  row[col::Artist] = QStringLiteral("The Band");
  row[col::FileTypeString] = QStringLiteral("Wave");
  ASSERT_TRUE(testsupport::WriteSongRow(row));

  struct Case {
    const char* what;
    QString reference;
    QStringList rowValues;  // count, date, category, artist
    QStringList shown;
    bool inDatabase;
  };
  const QStringList rowValues{"3", "Never", "Pop", "Other"};
  const std::vector<Case> cases = {
      {"a song the database holds", MakeSavedFileReference(known), rowValues, {"7", "1/2/24", "Rock", "The Band"},
       true},
      {"a song it does not hold", MakeSavedFileReference(unknown), rowValues, rowValues, false},
      {"a song without a file", QString(), rowValues, rowValues, false},
      {"a row without values", MakeSavedFileReference(unknown), {"", "", "", ""}, {"0", "Never", "", ""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SongFacts::KeptFacts facts =
        SongFacts::ReadKeptFacts(c.reference, c.rowValues[0], c.rowValues[1], c.rowValues[2], c.rowValues[3]);
    EXPECT_EQ(facts.InDatabase, c.inDatabase);
    EXPECT_EQ((QStringList{facts.PlayCount, facts.LastPlayed, facts.Category, facts.Artist}), c.shown);
  }

  // With no database open the row speaks for every song.
  db::CloseDatabase();
  const SongFacts::KeptFacts closed =
      SongFacts::ReadKeptFacts(MakeSavedFileReference(known), "3", "Never", "Pop", "Other");
  EXPECT_FALSE(closed.InDatabase);
  EXPECT_EQ(closed.PlayCount, QStringLiteral("3"));
}
