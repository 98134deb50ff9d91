#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <tuple>

#include "midi/MIDIPlayer.h"
#include "midi/StandardMIDIFile.h"
#include "platform/UserFolders.h"
#include "tests/support/TestSupport.h"

using namespace MIDIPlayer;

namespace {

QByteArray Hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

TEST(TemporaryMIDIFile, VariableLengthQuantities) {
  const std::pair<qint32, const char*> cases[] = {
      {0, "00000000"},        {127, "0000007F"},      {128, "00008100"},   {8192, "0000C000"},
      {16383, "0000FF7F"},    {16384, "00818000"},    {268435455, "FFFFFF7F"}, {-1, "FFFFFF7F"},
  };
  for (const auto& [value, hex] : cases) EXPECT_EQ(ConvertToVariableLength(value), Hex(hex)) << value;
}

ParsedSong SongEndingAt(qint32 tick, double time) {
  ParsedSong s;
  s.TimeIncrement = 96;
  s.MIDIClock.push_back(tick);
  s.EventType.push_back(kNoteOff);
  s.Channels.push_back(1);
  s.MIDIParam1.push_back(60);
  s.MIDIParam2.push_back(0);
  // The time the case names is the one the tick has at the song's tempo.
  EXPECT_EQ(s.Times().back(), time) << tick;
  return s;
}

TEST(TemporaryMIDIFile, EndOffsetIsTheNextBeatAtTheLastTempo) {
  EXPECT_EQ(CalculateEndOffset(SongEndingAt(384, 2000000.0)), 480);  // on a beat: one beat later
  EXPECT_EQ(CalculateEndOffset(SongEndingAt(432, 2250000.0)), 480);
  EXPECT_EQ(CalculateEndOffset(SongEndingAt(31, 31 / 96.0 * 500000.0)), 95);  // the fraction is dropped
  ParsedSong changed = SongEndingAt(144, 750000.0);  // at the default tempo
  changed.ConductorTime = {0, 48};
  changed.TempoList = {500000, 250000};
  changed.TempoTime = {0.0, 250000.0};
  ASSERT_EQ(changed.Times().back(), 500000.0);
  EXPECT_EQ(CalculateEndOffset(changed), 240);
}

TEST(TemporaryMIDIFile, EmptySongGivesSixteenTracksOneBeatLong) {
  ParsedSong s;
  s.TimeIncrement = 96;
  QByteArray expected = Hex("4D546864 00000006 0001 0010 0060");
  expected += Hex("4D54726B 0000000B 00FF510307A120 60FF2F00");
  for (int c = 2; c <= 15; ++c) expected += Hex("4D54726B 00000004 60FF2F00");
  expected += Hex("4D54726B 00000008 608F4000 00FF2F00");
  EXPECT_EQ(BuildTemporaryMIDIFile(s, {}), expected);
}

SMFReadResult ReadBack(const QByteArray& bytes) {
  return ReadStandardMIDIFile(bytes, ChannelVolumesFromText(QString()));
}

using Row = std::tuple<qint32, qint32, qint32, qint32, qint32>;  // tick, channel, kind, p1, p2
std::vector<Row> Rows(const ParsedSong& s) {
  std::vector<Row> rows;
  for (int i = 1; i <= s.EventCount(); ++i) {
    const size_t k = size_t(i);
    rows.emplace_back(s.MIDIClock[k], s.Channels[k], s.EventType[k], s.MIDIParam1[k], s.MIDIParam2[k]);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return std::make_pair(std::get<0>(a), std::get<1>(a)) < std::make_pair(std::get<0>(b), std::get<1>(b));
  });
  return rows;
}

// Events read back from a copy, without the copy's silent end marker.
std::vector<Row> CopyRows(const QByteArray& copy) {
  const SMFReadResult back = ReadBack(copy);
  EXPECT_TRUE(back.ok) << back.error.toStdString();
  std::vector<Row> rows = Rows(back.song);
  EXPECT_FALSE(rows.empty());
  if (rows.empty()) return rows;
  EXPECT_EQ(rows.back(), Row(std::get<0>(rows.back()), 16, kNoteOff, 64, 0));
  rows.pop_back();
  return rows;
}

QByteArray Fixture(const char* name) {
  QFile f(testsupport::SharedFixture(QStringLiteral("midi/") + QString::fromLatin1(name)));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

TEST(TemporaryMIDIFile, RoundTripKeepsEveryEventAndTime) {
  for (const char* name : {"test-karaoke-kar.mid", "test-multichannel-chords-0.mid", "test-2-tracks-type-2.mid",
                           "test-all-gm-sounds.mid"}) {
    const SMFReadResult source = ReadBack(Fixture(name));
    ASSERT_TRUE(source.ok) << name;
    const QByteArray copy = BuildTemporaryMIDIFile(source.song, {});
    const SMFReadResult back = ReadBack(copy);
    ASSERT_TRUE(back.ok) << name << ": " << back.error.toStdString();
    EXPECT_EQ(back.song.MIDIFileType, 1);
    EXPECT_EQ(back.song.TrackCount, 16);
    EXPECT_EQ(back.song.TimeIncrement, source.song.TimeIncrement);
    EXPECT_EQ(CopyRows(copy), Rows(source.song)) << name;
    EXPECT_EQ(back.song.TempoList, source.song.TempoList) << name;
    EXPECT_EQ(BuildTemporaryMIDIFile(source.song, {}), copy) << name << ": the tables are only read";
  }
}

// A song on channels 1, 3 and 10 with program changes, read from bytes.
ParsedSong SettingsSong() {
  const QByteArray track = Hex(
      "00 C0 0A"       // ch 1 program 10
      "00 90 3C 64"    // ch 1 note on 60
      "00 92 40 64"    // ch 3 note on 64 (notes before its program)
      "00 C9 19"       // ch 10 program 25
      "00 99 24 64"    // ch 10 note on 36
      "60 C0 14"       // ch 1 program 20
      "00 C2 30"       // ch 3 program 48
      "00 80 3C 00"    // ch 1 note off
      "00 C2 32"       // ch 3 program 50
      "00 FF 2F 00");
  const QByteArray file =
      Hex("4D546864 00000006 0000 0001 0060") + QByteArray("MTrk") + Hex("000000") + char(track.size()) + track;
  const SMFReadResult r = ReadBack(file);
  EXPECT_TRUE(r.ok) << r.error.toStdString();
  return r.song;
}

std::vector<Row> OnChannel(const std::vector<Row>& rows, int channel) {
  std::vector<Row> out;
  for (const Row& r : rows)
    if (std::get<1>(r) == channel) out.push_back(r);
  return out;
}

TEST(TemporaryMIDIFile, TracksInstrumentFromTheParsedTables) {
  const ParsedSong s = SettingsSong();
  EXPECT_EQ(GetTracksInstrument(s, 10), 0);
  EXPECT_EQ(GetTracksInstrument(s, 3), 48);
  EXPECT_EQ(GetTracksInstrument(s, 1), 10);
  EXPECT_EQ(GetTracksInstrument(s, 2), -1);
  EXPECT_EQ(GetTracksInstrument(s, 0), -1);
  EXPECT_EQ(GetTracksInstrument(s, 17), -1);
}

TEST(TemporaryMIDIFile, RowSettingsSwitchTransposeAndReplace) {
  const ParsedSong s = SettingsSong();
  // Without settings every program change stays as the song has it.
  EXPECT_EQ(CopyRows(BuildTemporaryMIDIFile(s, {})), Rows(s));

  MIDIRowSettings settings;
  settings.TrackEnable = QStringLiteral("1,1,1,1,1,1,1,1,1,0,1,1,1,1,1,1");
  settings.Transpose = QStringLiteral("12,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
  settings.ModifiedInstrument = QStringLiteral("-1,-1,40,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1");
  const QByteArray copy = BuildTemporaryMIDIFile(s, settings);
  const std::vector<Row> rows = CopyRows(copy);
  EXPECT_TRUE(OnChannel(rows, 10).empty());
  EXPECT_EQ(OnChannel(rows, 1), (std::vector<Row>{{0, 1, kProgramChange, 10, 0},
                                                  {0, 1, kNoteOn, 72, 100},
                                                  {96, 1, kProgramChange, 20, 0},
                                                  {96, 1, kNoteOff, 72, 0}}));
  EXPECT_EQ(OnChannel(rows, 3), (std::vector<Row>{{0, 3, kNoteOn, 64, 100},
                                                  {96, 3, kProgramChange, 40, 0},
                                                  {96, 3, kProgramChange, 40, 0}}));
  // The channel-10 track holds only its end of track, whose delta is the end offset.
  const qint32 end = CalculateEndOffset(s);
  QByteArray delta = ConvertToVariableLength(end);
  while (delta.size() > 1 && delta[0] == '\0') delta.remove(0, 1);
  const QByteArray tenth = QByteArray("MTrk") + QByteArray(3, '\0') + char(3 + delta.size()) + delta + Hex("FF2F00");
  EXPECT_TRUE(copy.contains(tenth));

  // Fifteen fields switch nothing off; a field of 2 switches its channel off.
  settings.TrackEnable = QStringLiteral("1,1,1,1,1,1,1,1,1,0,1,1,1,1,1");
  EXPECT_FALSE(OnChannel(Rows(ReadBack(BuildTemporaryMIDIFile(s, settings)).song), 10).empty());
  settings.TrackEnable = QStringLiteral("2,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1");
  EXPECT_TRUE(OnChannel(Rows(ReadBack(BuildTemporaryMIDIFile(s, settings)).song), 1).empty());
}

TEST(TemporaryMIDIFile, KeysMovedOutOfRangeAreLeftOut) {
  MIDIRowSettings settings;
  settings.Transpose = QStringLiteral("100,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
  const std::vector<Row> rows = Rows(ReadBack(BuildTemporaryMIDIFile(SettingsSong(), settings)).song);
  for (const Row& r : OnChannel(rows, 1)) EXPECT_EQ(std::get<2>(r), kProgramChange);
}


MIDIRowSettings RowSettingsOf(const QString& fixture) {
  MIDIRowSettings settings;
  settings.TrackEnable = testsupport::SongLineCell(fixture, 12);
  settings.ModifiedInstrument = testsupport::SongLineCell(fixture, 14);
  settings.Transpose = testsupport::SongLineCell(fixture, 15);
  return settings;
}

TEST(TemporaryMIDIFile, RowValuesTooLargeForAnIntegerAreLeftOutLikeAnyOutOfRangeValue) {
  const ParsedSong s = SettingsSong();
  const std::vector<Row> channel1 = OnChannel(Rows(s), 1);
  const std::vector<Row> programsOnly = {channel1[0], channel1[2]};
  const std::vector<Row> notesOnly = {channel1[1], channel1[3]};
  ASSERT_EQ(std::get<2>(programsOnly[0]), kProgramChange);
  ASSERT_EQ(std::get<2>(notesOnly[0]), kNoteOn);

  // The playlist lines that once gave such values.
  {
    const MIDIRowSettings row = RowSettingsOf(QStringLiteral("reproducers/playlist/transpose-1e19.pls"));
    ASSERT_TRUE(row.Transpose.startsWith(QStringLiteral("1e19,")));
    EXPECT_EQ(OnChannel(CopyRows(BuildTemporaryMIDIFile(s, row)), 1), programsOnly);
  }
  {
    const MIDIRowSettings row = RowSettingsOf(QStringLiteral("reproducers/playlist/instrument-1e300.pls"));
    ASSERT_TRUE(row.ModifiedInstrument.startsWith(QStringLiteral("1e300,")));
    EXPECT_EQ(OnChannel(CopyRows(BuildTemporaryMIDIFile(s, row)), 1), notesOnly);
  }

  // Channel 1 field -> what the copy holds of channel 1. In-range values
  // keep their results; every value outside the data range is left out.
  const QString rest = QStringLiteral(",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
  const QString keep = QStringLiteral(",-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1");
  using Key = std::vector<qint32>;
  const std::pair<const char*, Key> transpositions[] = {
      {"1e19", {}}, {"-1e19", {}}, {"1e300", {}}, {"-1e300", {}}, {"4444444444", {}},
      {"67", {127, 127}}, {"68", {}}, {"-60", {0, 0}}, {"-61", {}}, {"12.9", {72, 72}}, {"-0.5", {59, 59}},
  };
  for (const auto& [field, keys] : transpositions) {
    MIDIRowSettings row;
    row.Transpose = QString::fromLatin1(field) + rest;
    Key got;
    for (const Row& r : OnChannel(CopyRows(BuildTemporaryMIDIFile(s, row)), 1))
      if (std::get<2>(r) != kProgramChange) got.push_back(std::get<3>(r));
    EXPECT_EQ(got, keys) << "transposition " << field;
  }
  const std::pair<const char*, Key> instruments[] = {
      {"1e300", {}}, {"-1e300", {}}, {"1e19", {}}, {"-1e19", {}}, {"4444444444", {}},
      {"127.9", {127, 127}}, {"128", {}}, {"0", {0, 0}}, {"-1", {10, 20}}, {"-1.5", {}}, {"-2", {}},
  };
  for (const auto& [field, programs] : instruments) {
    MIDIRowSettings row;
    row.ModifiedInstrument = QString::fromLatin1(field) + keep;
    Key got;
    for (const Row& r : OnChannel(CopyRows(BuildTemporaryMIDIFile(s, row)), 1))
      if (std::get<2>(r) == kProgramChange) got.push_back(std::get<3>(r));
    EXPECT_EQ(got, programs) << "instrument " << field;
  }
}

TEST(TemporaryMIDIFile, TheCopyOfAVeryLongSongEndsWhereTheReaderStillReadsIt) {
  // The last event lies a few ticks below the 28-bit limit of a song; the
  // next beat would lie beyond it. These are the bytes of the reproducer
  // reproducers/smf/copy-end-past-28-bits.mid with its track chunk's length
  // covering all of its events (the file's own chunk ends after the first,
  // where its track now ends).
  const SMFReadResult source =
      ReadBack(Hex("4d546864 00000006 0002 0002 0060 4d54726b 0000000c 72db00 ffffff0200 00ff2f00"));
  ASSERT_TRUE(source.ok) << source.error.toStdString();
  ASSERT_GT(source.song.MIDIClock.back(), 0x0FFFFFFF - 96);
  EXPECT_EQ(CalculateEndOffset(source.song), 0x0FFFFFFF);
  const QByteArray copy = BuildTemporaryMIDIFile(source.song, {});
  const SMFReadResult back = ReadBack(copy);
  ASSERT_TRUE(back.ok) << back.error.toStdString();
  EXPECT_EQ(CopyRows(copy), Rows(source.song));
  EXPECT_EQ(back.song.EndClock, 0x0FFFFFFF);

  // On a beat, division 96: the last beat inside the limit is still reached,
  // the one after it is not.
  const qint32 lastBeat = 0x0FFFFFFF / 96 * 96;
  EXPECT_EQ(CalculateEndOffset(SongEndingAt(lastBeat - 96, (lastBeat / 96 - 1) * 500000.0)), lastBeat);
  EXPECT_EQ(CalculateEndOffset(SongEndingAt(lastBeat, lastBeat / 96 * 500000.0)), 0x0FFFFFFF);
}

TEST(TemporaryMIDIFile, FilesStayInThePrivateTemporaryFolder) {
  ParseMIDIFile(platform::FolderItem(testsupport::SharedFixture(QStringLiteral("midi/test-c-major-scale.mid"))),
                QString());
  const platform::FolderItem folder = platform::SpecialFolder::Temporary();
  const platform::FolderItem written = CreateMIDIFile(QStringLiteral("My Song"), {});
  ASSERT_FALSE(written.IsNull());
  EXPECT_EQ(written.Parent(), folder);
  EXPECT_EQ(written.Name(), QStringLiteral("TempMy Song.mid"));
  const QByteArray first = testsupport::ReadFile(written.Path());
  EXPECT_EQ(first, BuildTemporaryMIDIFile(*BufferedSong(), {}));
  // Writing again replaces the copy with the same bytes.
  EXPECT_EQ(CreateMIDIFile(QStringLiteral("My Song"), {}), written);
  EXPECT_EQ(testsupport::ReadFile(written.Path()), first);

  // Titles that would leave the folder are refused and nothing is written.
  for (const QString& title : {QStringLiteral("/../../escape"), QStringLiteral("a/b"), QString(QChar(0))}) {
    EXPECT_TRUE(CreateMIDIFile(title, {}).IsNull()) << title.toStdString();
  }
  EXPECT_FALSE(platform::FolderItem(folder.Parent().Path() + QStringLiteral("/escape.mid")).Exists());

  // The clean-up deletes the copies and nothing else.
  const QString keep = folder.Path() + QStringLiteral("/keep.txt");
  QFile other(keep);
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  DeleteTemporaryMIDIFiles();
  EXPECT_FALSE(written.Exists());
  EXPECT_TRUE(QFile::exists(keep));
  QFile::remove(keep);
}

}  // namespace
