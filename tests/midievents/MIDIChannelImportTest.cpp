// Importing one channel of a MIDI file: the channel dialog's list rows and
// the sequence rows the channel's messages become, from files the tests write.
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "midi/StandardMIDIFile.h"
#include "midievents/MIDIChannelImport.h"
#include "platform/NumberText.h"
#include "tests/support/midi/SmfWriter.h"

namespace {

using MIDIChannelImport::Choice;
using MIDIChannelImport::ListRow;
using testsupport::SmfOf;

using Events = std::multimap<quint32, QByteArray>;

// Turns hex digits into the raw bytes of one channel message. "903C64" gives 0x90 0x3C 0x64: the
// high digit of the first byte is the kind (9, note on), the low digit the channel counted from
// zero (0 is channel 1), then note 60 and velocity 100.
QByteArray Msg(const char* hex) { return QByteArray::fromHex(hex); }

// Gives all 16 channels the same volume, so a test's result does not depend on which channel its
// messages use. A failed read is reported with its reason but does not stop the test, as the check
// is an EXPECT.
MIDIPlayer::ParsedSong Parse(const QByteArray& bytes, int volume = 100) {
  std::array<qint32, 16> volumes;
  volumes.fill(volume);
  MIDIPlayer::SMFReadResult read = MIDIPlayer::ReadStandardMIDIFile(bytes, volumes);
  EXPECT_TRUE(read.ok) << read.error.toStdString();
  // The song is a member of a local, which a plain return would copy; the move avoids that.
  return std::move(read.song);
}

// 480 ticks a beat at the default tempo: a tick is 1/960 s, 1.5 s is tick 1440.
MIDIPlayer::ParsedSong Song(const Events& events, int volume = 100) { return Parse(SmfOf(events, 480), volume); }

// A millisecond a tick: tempo 1,000,000 us a beat, 1000 ticks a beat.
MIDIPlayer::ParsedSong MillisecondSong(Events events) {
  // The events are taken by value so the tempo can be added to them. It sorts after events already
  // at tick 0, which costs no time. 1,000,000 us over 1000 ticks is 1000 us a tick.
  events.emplace(0, testsupport::Tempo(1000000));
  return Parse(SmfOf(events, 1000));
}

// The cells that matter of an imported row: everything but the empty sub-events 2-6.
struct Imported {
  double seconds;
  QString name, timeCode, type, destination, channel, p1, p2, secondsText, color;
  // Lets whole vectors of rows be compared. The seconds must match exactly, so expected values are
  // ones a double holds exactly, such as 1.5.
  bool operator==(const Imported&) const = default;
};

// Used by the test library to print rows when a comparison fails. The quotes around the second
// parameter make an empty one visible.
std::ostream& operator<<(std::ostream& out, const Imported& r) {
  return out << r.seconds << " [" << r.name.toStdString() << " " << r.timeCode.toStdString() << " "
             << r.type.toStdString() << " " << r.destination.toStdString() << " " << r.channel.toStdString()
             << " " << r.p1.toStdString() << " '" << r.p2.toStdString() << "' " << r.secondsText.toStdString()
             << " " << r.color.toStdString() << "]";
}

// Runs the import and checks the shape of each row on the way, so every test that imports also
// covers the cells left out of Imported.
std::vector<Imported> Import(const MIDIPlayer::ParsedSong& song, const Choice& choice, int patchStart = 1,
                             int color = 0) {
  std::vector<Imported> out;
  for (const auto& [seconds, row] : MIDIChannelImport::ImportedRows(song, choice, patchStart, color)) {
    // 35 cells: name and time code, six sub-events of five cells each (2 to 31), then seconds,
    // colour and marker id (32 to 34).
    EXPECT_EQ(row.size(), 35u);
    // Sub-events 2 to 6 and the marker id are empty cells, not event-file filler.
    for (size_t c = 7; c <= 31; ++c) EXPECT_TRUE(row[c].isEmpty()) << "column " << c;
    EXPECT_TRUE(row[34].isEmpty());
    out.push_back({seconds, row[0], row[1], row[2], row[3], row[4], row[5], row[6], row[32], row[33]});
  }
  return out;
}

// The first number is the song's channel, counted from 1; the last is the destination's channel,
// counted from 0.
const Choice kChannel1{1, QStringLiteral("Synth A"), 0};

TEST(MIDIChannelImport, ANoteOnAndOffBecomeTwoRowsAimedAtTheChosenDestination) {
  const auto song = Song({{1440, Msg("903C64")}, {1920, Msg("803C40")}});
  EXPECT_EQ(Import(song, kChannel1, 1, 5),
            (std::vector<Imported>{
                {1.5, "NoteOn60", "00:00:01:500", "3", "Synth A", "0", "60", "100", "1.5", "5"},
                {2.0, "NoteOff60", "00:00:02:000", "4", "Synth A", "0", "60", "", "2", "5"},
            }));
  // The destination is taken as given, and its channel as 0-15.
  const std::vector<Imported> aimed = Import(song, {1, QStringLiteral("no such port"), 15});
  // An ASSERT, since the lines below index into the rows.
  ASSERT_EQ(aimed.size(), 2u);
  EXPECT_EQ(aimed[0].destination, QStringLiteral("no such port"));
  EXPECT_EQ(aimed[0].channel, QStringLiteral("15"));
}

// The volume is applied while the file is parsed, before the import sees the song: velocity 100 at
// volume 50 comes out as 50.
TEST(MIDIChannelImport, ANoteOnsVelocityIsTheParsedOneScaledByTheChannelVolume) {
  const auto song = Song({{0, Msg("903C64")}}, 50);
  const std::vector<Imported> rows = Import(song, kChannel1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].p2, QStringLiteral("50"));
}

TEST(MIDIChannelImport, EachKindOfMessageBecomesItsRow) {
  struct Case {
    const char* message;
    int patchStart;
    const char *name, *type, *p1, *p2;
  };
  const Case cases[] = {
      {"903C00", 1, "NoteOn60", "3", "60", "0"},  // velocity 0 stays a note-on
      {"807F40", 1, "NoteOff127", "4", "127", ""},
      {"B00764", 1, "CtlMsg7", "2", "7", "100"},
      {"C000", 1, "PrgChng1", "1", "0", ""},  // only the name counts from the patch start
      {"C000", 0, "PrgChng0", "1", "0", ""},
      {"C07F", 1, "PrgChng128", "1", "127", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + std::string(" patch start ") + std::to_string(c.patchStart));
    // Tick 960 is one second in, hence the one time code expected for all cases.
    const std::vector<Imported> rows = Import(Song({{960, Msg(c.message)}}), kChannel1, c.patchStart);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, QString::fromLatin1(c.name));
    EXPECT_EQ(rows[0].type, QString::fromLatin1(c.type));
    EXPECT_EQ(rows[0].p1, QString::fromLatin1(c.p1));
    EXPECT_EQ(rows[0].p2, QString::fromLatin1(c.p2));
    EXPECT_EQ(rows[0].timeCode, QStringLiteral("00:00:01:000"));
  }
}

TEST(MIDIChannelImport, AftertouchPressurePitchBendAndOtherChannelsGiveNoRows) {
  const auto song = Song({{0, Msg("A03C40")},    // polyphonic aftertouch
                          {10, Msg("D040")},     // channel pressure
                          {20, Msg("E00040")},   // pitch wheel
                          {30, Msg("913C64")},   // channel 2
                          {40, Msg("9F3C64")},   // channel 16
                          {50, Msg("B10764")}}); // channel 2
  EXPECT_TRUE(Import(song, kChannel1).empty());
  EXPECT_TRUE(MIDIChannelImport::ChannelListRows(song, 1).empty());
  // The placeholder entry (channel 0) is never taken.
  EXPECT_TRUE(Import(song, {0, QString(), 0}).empty());
  // Channel 2 has the messages at ticks 30 and 50, channel 16 the one at tick 40.
  EXPECT_EQ(Import(song, {2, QString(), 0}).size(), 2u);
  EXPECT_EQ(Import(song, {16, QString(), 0}).size(), 1u);
}

// Order matters within a tick: with the note-on first, the note-off would end the note just
// started. The multimap keeps equal ticks in the order given.
TEST(MIDIChannelImport, MessagesAtOneTickEachGetARowInTheFilesOrder) {
  const auto song = Song({{960, Msg("803C00")}, {960, Msg("903C64")}});
  const std::vector<Imported> rows = Import(song, kChannel1);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, QStringLiteral("NoteOff60"));
  EXPECT_EQ(rows[1].name, QStringLiteral("NoteOn60"));
  EXPECT_EQ(rows[0].seconds, rows[1].seconds);
}

TEST(MIDIChannelImport, TheTimeCodeIsToTheMillisecondAndTheSecondsAreNotRounded) {
  // Tick 1 is 1/960 s: 1.041666... ms.
  const std::vector<Imported> rows = Import(Song({{1, Msg("903C64")}}), kChannel1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].timeCode, QStringLiteral("00:00:00:001"));
  EXPECT_DOUBLE_EQ(rows[0].seconds, 1.0 / 960.0);
  // The text keeps enough digits to read back as the same time, which the time code alone cannot
  // give.
  EXPECT_EQ(rows[0].secondsText, platform::Str(1.0 / 960.0));
  EXPECT_DOUBLE_EQ(platform::Val(rows[0].secondsText), 1.0 / 960.0);
}

// At a millisecond a tick the ticks read directly as times: 83250 is 1 min 23.250 s, and 3723004
// is 1 h 2 min 3.004 s. Unlike an imported row, the list shows a note-off's velocity, here 0x40 as
// 64.
TEST(MIDIChannelImport, TheDialogListsTheFourKindsWithTheirTimeCodes) {
  const auto song = MillisecondSong({{0, Msg("903C64")},
                                     {83250, Msg("B00764")},
                                     {83251, Msg("D040")},  // not listed
                                     {3723004, Msg("C000")},
                                     {3723005, Msg("803C40")},
                                     {3723006, Msg("923C64")}});  // channel 3
  EXPECT_EQ(MIDIChannelImport::ChannelListRows(song, 1),
            (std::vector<ListRow>{{"00:00:00:000", "Note On", "60", "100"},
                                  {"00:01:23:250", "Ctl Chng", "7", "100"},
                                  // A program number as stored, its second value 0.
                                  {"01:02:03:004", "Prg Chng", "0", "0"},
                                  {"01:02:03:005", "Note Off", "60", "64"}}));
  EXPECT_EQ(MIDIChannelImport::ChannelListRows(song, 3), (std::vector<ListRow>{{"01:02:03:006", "Note On", "60", "100"}}));
}

TEST(MIDIChannelImport, AnEmptySongGivesNothing) {
  const MIDIPlayer::ParsedSong empty;
  EXPECT_TRUE(MIDIChannelImport::ChannelListRows(empty, 1).empty());
  EXPECT_TRUE(Import(empty, kChannel1).empty());
}

}  // namespace
