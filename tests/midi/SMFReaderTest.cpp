#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <tuple>

#include "midi/MIDIPlayer.h"
#include "midi/StandardMIDIFile.h"
#include "platform/FileReference.h"
#include "tests/support/TestSupport.h"

using namespace MIDIPlayer;

namespace {

std::array<qint32, 16> FullVolume() { return ChannelVolumesFromText(QString()); }

QByteArray ReadFixture(const QString& name) {
  QFile f(testsupport::SharedFixture(QStringLiteral("midi/") + name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return f.readAll();
}

// FNV-1a over every event as (tick, kind, channel, param 1, param 2), each a
// little-endian 32-bit number: one figure for a whole event table.
quint32 EventHash(const ParsedSong& s) {
  quint32 h = 2166136261u;
  auto add = [&](qint32 v) {
    for (int k = 0; k < 4; ++k) {
      h ^= (quint32(v) >> (8 * k)) & 0xFF;
      h *= 16777619u;
    }
  };
  for (int i = 1; i <= s.EventCount(); ++i) {
    add(s.MIDIClock[size_t(i)]);
    add(s.EventType[size_t(i)]);
    add(s.Channels[size_t(i)]);
    add(s.MIDIParam1[size_t(i)]);
    add(s.MIDIParam2[size_t(i)]);
  }
  return h;
}

struct Event {
  qint32 tick, kind, channel, p1, p2;
};

Event EventAt(const ParsedSong& s, int i) {
  const size_t k = size_t(i);
  return {s.MIDIClock[k], s.EventType[k], s.Channels[k], s.MIDIParam1[k], s.MIDIParam2[k]};
}

void ExpectEvent(const ParsedSong& s, int i, Event e) {
  const Event got = EventAt(s, i);
  EXPECT_EQ(got.tick, e.tick) << "event " << i;
  EXPECT_EQ(got.kind, e.kind) << "event " << i;
  EXPECT_EQ(got.channel, e.channel) << "event " << i;
  EXPECT_EQ(got.p1, e.p1) << "event " << i;
  EXPECT_EQ(got.p2, e.p2) << "event " << i;
}

// Expected values were obtained once from an independent Standard MIDI File
// reader, with its events merged by tick in track order and type-2 tracks
// placed one after the other as the reader places them. For the file with a
// foreign chunk, the independent reader was given the file with that chunk cut
// out (it does not skip unknown chunks).
struct FixtureCase {
  const char* file;
  qint32 format, tracks, division, events;
  quint32 hash;
  Event first, last;
  double lastTime;
  qint32 firstTempo;
  int lyrics;
  const char* firstLyric;
  const char* lastLyric;
  qint32 lastLyricClock, lastLyricTrack;
  double lastLyricTime;
};

const FixtureCase kFixtures[] = {
    {"test-2-tracks-type-0.mid", 0, 2, 96, 32, 0xd367b33d, {96, 2, 1, 60, 127}, {864, 1, 2, 73, 64}, 4500000.0,
     500000, 4, "This file has two tracks instead of one. That makes it, technically, invalid.\n", "Thank you!", 864,
     2, 4500000.0},
    {"test-2-tracks-type-1.mid", 1, 2, 96, 32, 0xd367b33d, {96, 2, 1, 60, 127}, {864, 1, 2, 73, 64}, 4500000.0,
     500000, 4, "Two scales in two tracks must play simultaneously.\n", "Thank you!", 864, 2, 4500000.0},
    {"test-2-tracks-type-2.mid", 2, 2, 96, 32, 0xe9e9df2b, {96, 2, 1, 60, 127}, {1728, 1, 2, 73, 64}, 9000000.0,
     500000, 4, "Two scales in two tracks must play sequentially.\n", "Thank you!", 1728, 2, 9000000.0},
    {"test-all-gm-sounds.mid", 0, 1, 96, 1152, 0xe444dbb9, {0, 5, 1, 0, 0}, {67584, 1, 1, 72, 64}, 352000000.0,
     500000, 130, "Playing all General MIDI 1 sounds.\n", "Thank you!", 67584, 1, 352000000.0},
    {"test-c-major-scale.mid", 0, 1, 96, 16, 0x4d1b56d8, {0, 2, 1, 60, 127}, {768, 1, 1, 72, 64}, 4000000.0, 500000,
     11, "This is the most basic MIDI test to serve a template for more useful tests.\n", "Thank you!", 768, 1,
     4000000.0},
    {"test-corrupt-file-extra-byte.mid", 0, 1, 96, 16, 0x4d1b56d8, {0, 2, 1, 60, 127}, {768, 1, 1, 72, 64},
     4000000.0, 500000, 3, "This file has an extra byte in the end. Most players have no problem with that.\n",
     "Thank you!", 768, 1, 4000000.0},
    {"test-karaoke-kar.mid", 1, 3, 100, 59, 0xf60341d2, {0, 5, 1, 11, 0}, {1590, 1, 1, 72, 64}, 10600005.3, 666667,
     28, "Testing Karaoke in .kar format.\n", "she!", 1400, 2, 9333338.0},
    {"test-multichannel-chords-0.mid", 0, 1, 96, 48, 0xd80bdeb8, {0, 2, 1, 60, 127}, {768, 1, 3, 79, 64},
     4000000.0, 500000, 10, "A format 0 file with notes in three channels.\n", "Thank you!", 768, 1, 4000000.0},
    {"test-non-midi-track.mid", 0, 1, 96, 16, 0x4d1b56d8, {0, 2, 1, 60, 127}, {768, 1, 1, 72, 64}, 4000000.0,
     500000, 11, "This test contains a non-MIDI track. Players should ignore it.\n", "Thank you!", 768, 1,
     4000000.0},
    {"test-note-on-velocity.mid", 0, 1, 96, 18, 0x88055c71, {0, 2, 1, 60, 1}, {864, 1, 1, 60, 64}, 4500000.0,
     500000, 12, "Playing C5 with different velocities.\n", "Thank you!", 864, 1, 4500000.0},
    {"test-running-status-metaevent.mid", 0, 1, 96, 16, 0x06e2fe7c, {0, 2, 1, 60, 127}, {768, 2, 1, 72, 0},
     4000000.0, 500000, 3, "Running status is interrupted by metaevent in the middle of the scale.\n", "break", 384,
     1, 2000000.0},
    {"test-vlq-2-byte.mid", 0, 1, 96, 16, 0x4d1b56d8, {0, 2, 1, 60, 127}, {768, 1, 1, 72, 64}, 4000000.0, 500000, 3,
     "This file has 2-byte VLQ delta times. Technically, it's a valid MIDI file.\n", "Thank you!", 768, 1,
     4000000.0},
};

class FixtureFiles : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureFiles, TablesMatchAnIndependentReading) {
  const FixtureCase& c = GetParam();
  const SMFReadResult r = ReadStandardMIDIFile(ReadFixture(QString::fromLatin1(c.file)), FullVolume());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  const ParsedSong& s = r.song;
  EXPECT_EQ(s.MIDIFileType, c.format);
  EXPECT_EQ(s.TrackCount, c.tracks);
  EXPECT_EQ(s.TimeIncrement, c.division);
  ASSERT_EQ(s.EventCount(), c.events);
  // All six event tables share one length, entry 0 the dummy.
  for (size_t len : {s.Times().size(), s.EventType.size(), s.Channels.size(), s.MIDIParam1.size(), s.MIDIParam2.size()})
    EXPECT_EQ(len, s.MIDIClock.size());
  ExpectEvent(s, 0, {0, 0, 0, 0, 0});
  EXPECT_EQ(EventHash(s), c.hash);
  ExpectEvent(s, 1, c.first);
  ExpectEvent(s, c.events, c.last);
  EXPECT_NEAR(s.Times().back(), c.lastTime, 0.01);
  for (int i = 1; i <= s.EventCount(); ++i) {
    ASSERT_GE(s.Times()[size_t(i)], s.Times()[size_t(i - 1)]) << "times ascend, event " << i;
    ASSERT_GE(s.Channels[size_t(i)], 1);
    ASSERT_LE(s.Channels[size_t(i)], 16);
  }
  ASSERT_EQ(s.TempoList.size(), 1u);
  EXPECT_EQ(s.TempoList[0], c.firstTempo);
  EXPECT_EQ(s.ConductorTime[0], 0);
  ASSERT_EQ(int(s.Lyric.size()) - 1, c.lyrics);
  EXPECT_EQ(s.Lyric[0], QString());
  EXPECT_EQ(s.Lyric[1], QString::fromLatin1(c.firstLyric));
  EXPECT_EQ(s.Lyric.back(), QString::fromLatin1(c.lastLyric));
  EXPECT_EQ(s.LyricEventClock.back(), c.lastLyricClock);
  EXPECT_EQ(s.LyricChannel.back(), c.lastLyricTrack);
  EXPECT_NEAR(s.LyricTimes.back(), c.lastLyricTime, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureFiles, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) {
                           QString n = QString::fromLatin1(info.param.file);
                           n.chop(4);
                           return n.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

TEST(SMFReaderFixtures, KaraokeTextsStayInFileOrderWithTrackOrdinals) {
  const SMFReadResult r = ReadStandardMIDIFile(ReadFixture(QStringLiteral("test-karaoke-kar.mid")), FullVolume());
  ASSERT_TRUE(r.ok);
  // From the independent reading: track 1's text, then track 2's lyric texts.
  EXPECT_EQ(r.song.Lyric[1], QStringLiteral("Testing Karaoke in .kar format.\n"));
  EXPECT_EQ(r.song.LyricChannel[1], 1);
  EXPECT_EQ(r.song.Lyric[2], QStringLiteral("@TMary Was A Little Lame"));
  EXPECT_EQ(r.song.Lyric[3], QStringLiteral("\\Ma"));
  EXPECT_EQ(r.song.Lyric[4], QStringLiteral("ry "));
  EXPECT_EQ(r.song.LyricChannel[2], 2);
}

TEST(SMFReaderFixtures, FilesThatAreNotMIDIFailWithAnEmptySong) {
  for (const char* name : {"test-empty-file.mid", "test-not-a-midi-file.mid"}) {
    const SMFReadResult r = ReadStandardMIDIFile(ReadFixture(QString::fromLatin1(name)), FullVolume());
    EXPECT_FALSE(r.ok) << name;
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Invalid MIDI File!"))) << name;
    EXPECT_EQ(r.song.EventCount(), 0) << name;
    EXPECT_EQ(r.song.Lyric.size(), 1u) << name;
    EXPECT_EQ(r.song.TempoList, std::vector<qint32>{500000}) << name;
  }
}

// --- small files built for one rule each ---------------------------------

QByteArray Be(quint32 v, int bytes) {
  QByteArray out;
  for (int i = bytes - 1; i >= 0; --i) out.append(char((v >> (8 * i)) & 0xFF));
  return out;
}

QByteArray Header(int format, int tracks, quint16 division) {
  return QByteArray("MThd") + Be(6, 4) + Be(quint32(format), 2) + Be(quint32(tracks), 2) + Be(division, 2);
}

QByteArray Track(const QByteArray& events) { return QByteArray("MTrk") + Be(quint32(events.size()), 4) + events; }
QByteArray Bytes(std::initializer_list<int> b) {
  QByteArray out;
  for (int x : b) out.append(char(x));
  return out;
}
const QByteArray kEnd = Bytes({0x00, 0xFF, 0x2F, 0x00});

SMFReadResult Read(const QByteArray& bytes, const QString& volumes = QString()) {
  return ReadStandardMIDIFile(bytes, ChannelVolumesFromText(volumes));
}

TEST(SMFReaderRules, TempoMapGivesMicrosecondTimes) {
  // Division 96: tick 96 at 500000 us by default; a tempo of 250000 at tick
  // 192 puts tick 288 at 1,250,000 us.
  const QByteArray track = Bytes({0x60, 0x90, 60, 100, 0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x60, 0x80, 60, 0}) + kEnd;
  const SMFReadResult r = Read(Header(0, 1, 96) + Track(track));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  ASSERT_EQ(r.song.EventCount(), 2);
  EXPECT_DOUBLE_EQ(r.song.Times()[1], 500000.0);
  EXPECT_DOUBLE_EQ(r.song.Times()[2], 1250000.0);
  EXPECT_EQ(r.song.ConductorTime, (std::vector<qint32>{0, 192}));
  EXPECT_EQ(r.song.TempoList, (std::vector<qint32>{500000, 250000}));
  EXPECT_DOUBLE_EQ(r.song.TempoTime[1], 1000000.0);
}

TEST(SMFReaderRules, TempoAtTickZeroReplacesTheDefault) {
  const QByteArray track = Bytes({0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x60, 0x90, 60, 100}) + kEnd;
  const SMFReadResult r = Read(Header(0, 1, 96) + Track(track));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.song.TempoList, std::vector<qint32>{1000000});
  EXPECT_DOUBLE_EQ(r.song.Times()[1], 1000000.0);
}

TEST(SMFReaderRules, SmpteDivisionTimesByFrames) {
  // 0xE728: 25 frames per second, 40 ticks per frame: tick 1000 is one second.
  const QByteArray track = Bytes({0x87, 0x68, 0x90, 60, 100}) + kEnd;
  const SMFReadResult r = Read(Header(0, 1, 0xE728) + Track(track));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.song.TimeIncrement, qint16(0xE728));
  EXPECT_EQ(r.song.MIDIClock[1], 1000);
  EXPECT_DOUBLE_EQ(r.song.Times()[1], 1000000.0);
}

TEST(SMFReaderRules, TracksMergeByTickWithEarlierTracksFirstAtEqualTicks) {
  // Tracks of small delta times (many ticks shared between tracks), note
  // ons marked with their track and place, tempo changes in two tracks: a
  // few tracks of many events, some tracks of some, many tracks of few. The
  // tables hold the events in the order a stable sort of the reading order
  // by tick gives, each timed on the map.
  const struct {
    int tracks, fewest, more;
  } shapes[] = {{40, 20, 60}, {3, 2000, 1000}, {3000, 20, 60}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.tracks);
    struct Expected {
      qint32 tick, channel, p1, p2;
    };
    std::vector<Expected> expected;
    QByteArray file = Header(1, shape.tracks, 96);
    quint32 seed = 12345;
    const auto random = [&seed](quint32 below) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % below;
    };
    for (int t = 0; t < shape.tracks; ++t) {
      QByteArray events;
      qint32 tick = 0;
      const int count = shape.fewest + int(random(quint32(shape.more)));
      for (int i = 0; i < count; ++i) {
        const quint32 delta = random(4) == 0 ? random(200) : random(3);
        tick += qint32(delta);
        if (delta >= 128) events.append(char(0x80 | (delta >> 7)));
        events.append(char(delta & 0x7F));
        if ((t == 1 || t == 17) && i % 7 == 3) {
          events += Bytes({0xFF, 0x51, 0x03, 0x07, 0xA1, t == 1 ? 0x20 : 0x40});
          continue;
        }
        events += Bytes({0x90 | (t % 16), t % 128, i % 128});
        expected.push_back({tick, t % 16 + 1, t % 128, i % 128});
      }
      file += Track(events + kEnd);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Expected& a, const Expected& b) { return a.tick < b.tick; });

    const SMFReadResult r = Read(file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const ParsedSong& s = r.song;
    ASSERT_EQ(s.EventCount(), int(expected.size()));
    ASSERT_GT(s.TempoList.size(), size_t(4));
    for (size_t i = 1; i <= expected.size(); ++i) {
      const Expected& e = expected[i - 1];
      ASSERT_EQ(s.MIDIClock[i], e.tick) << "event " << i;
      ASSERT_EQ(s.EventType[i], kNoteOn) << "event " << i;
      ASSERT_EQ(s.Channels[i], e.channel) << "event " << i;
      ASSERT_EQ(s.MIDIParam1[i], e.p1) << "event " << i;
      ASSERT_EQ(s.MIDIParam2[i], e.p2) << "event " << i;
      // The last tempo entry at or before the event's tick.
      const size_t j = size_t(std::upper_bound(s.ConductorTime.begin(), s.ConductorTime.end(), e.tick) -
                              s.ConductorTime.begin()) - 1;
      ASSERT_EQ(s.Times()[i], s.TempoTime[j] + double(e.tick - s.ConductorTime[j]) / 96 * s.TempoList[j])
          << "event " << i;
    }
  }
}

TEST(SMFReaderRules, FormatTwoTrackStartsAtLastChannelMessageOfEarlierTracks) {
  const QByteArray t1 = Bytes({0x10, 0x90, 60, 100, 0x50, 0xFF, 0x01, 0x00}) + Bytes({0x40, 0xFF, 0x2F, 0x00});
  const QByteArray t2 = Bytes({0x00, 0x91, 62, 100}) + kEnd;
  const SMFReadResult r = Read(Header(2, 2, 96) + Track(t1) + Track(t2));
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.song.EventCount(), 2);
  EXPECT_EQ(r.song.MIDIClock[2], 16);  // not the end-of-track tick 160
}

TEST(SMFReaderRules, RunningStatusAndStrayDataBytes) {
  // A stray data byte before any channel message is read again as a delta
  // time; running status survives a meta event.
  const QByteArray track = Bytes({0x00, 0x05, 0x92, 60, 100, 0x00, 0xFF, 0x01, 0x01, 'x', 0x10, 62, 90}) + kEnd;
  const SMFReadResult r = Read(Header(0, 1, 96) + Track(track));
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  ASSERT_EQ(r.song.EventCount(), 2);
  ExpectEvent(r.song, 1, {5, 2, 3, 60, 100});
  ExpectEvent(r.song, 2, {21, 2, 3, 62, 90});
}

TEST(SMFReaderRules, ChunksAndTrackCounts) {
  const QByteArray t = Bytes({0x00, 0x90, 60, 100}) + kEnd;
  // A header whose length field is not 6 still has its first chunk looked
  // for at byte 14; a foreign chunk before the track is skipped by its length.
  {
    QByteArray file = Header(0, 1, 96) + QByteArray("XXXX") + Be(2, 4) + "ab" + Track(t);
    file[7] = char(10);
    const SMFReadResult r = Read(file);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.song.EventCount(), 1);
  }
  // Two stated, three present: the third is ignored. Three stated, two present: fine.
  {
    const SMFReadResult r = Read(Header(1, 2, 96) + Track(t) + Track(t) + Track(t));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.song.EventCount(), 2);
    const SMFReadResult r3 = Read(Header(1, 3, 96) + Track(t) + Track(t));
    ASSERT_TRUE(r3.ok);
    EXPECT_EQ(r3.song.EventCount(), 2);
  }
  // A foreign chunk whose length points past the end ends the search.
  {
    const SMFReadResult r = Read(Header(1, 1, 96) + QByteArray("Junk") + Be(0x7FFFFFF0, 4) + Track(t));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.song.EventCount(), 0);
  }
}

TEST(SMFReaderRules, ChannelVolumesScaleNoteOnsOnly) {
  const QByteArray track = Bytes({0x00, 0x90, 60, 127, 0x00, 0x80, 60, 127, 0x00, 0x91, 60, 127}) + kEnd;
  const SMFReadResult r = Read(Header(0, 1, 96) + Track(track), QStringLiteral("50"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.song.MIDIParam2[1], 63);   // 127 at 50 %
  EXPECT_EQ(r.song.MIDIParam2[2], 127);  // a note off is never scaled
  EXPECT_EQ(r.song.MIDIParam2[3], 127);  // a missing field is full volume
  const auto v = ChannelVolumesFromText(QStringLiteral("10,,abc,250,-5"));
  EXPECT_EQ(v[0], 10);
  EXPECT_EQ(v[1], 100);
  EXPECT_EQ(v[2], 100);
  EXPECT_EQ(v[3], 100);
  EXPECT_EQ(v[4], 0);
  EXPECT_EQ(v[15], 100);
}

TEST(SMFReaderRules, ChannelVolumeFields) {
  // Field as the row holds it -> volume in percent. A field without a number
  // at its start is the written default, full volume, just like an empty one.
  const std::pair<const char*, qint32> cases[] = {
      {"", 100},         {" ", 100},        {"abc", 100},      {"-", 100},         {".", 100},
      {"x50", 100},      {"50", 50},        {"50abc", 50},     {" 50", 50},        {"50.9", 50},
      {"0", 0},          {"0abc", 0},       {".5", 0},         {"-5", 0},          {"250", 100},
      {"1e2", 100},      {"4444444444", 100}, {"-4444444444", 0}, {"1e300", 100},  {"-1e300", 0},
  };
  for (const auto& [field, volume] : cases) {
    const auto v = ChannelVolumesFromText(QStringLiteral("100,") + QString::fromLatin1(field) + QStringLiteral(",100"));
    EXPECT_EQ(v[1], volume) << '"' << field << '"';
    EXPECT_EQ(v[0], 100) << field;
    EXPECT_EQ(v[2], 100) << field;
  }
}


TEST(SMFReaderRules, AVolumeTooLargeForAnIntegerIsFullVolume) {
  const QString text =
      testsupport::SongLineCell(QStringLiteral("reproducers/playlist/channel-volume-4444444444.pls"), 21 /* channel volumes */);
  ASSERT_EQ(text, QStringLiteral("4444444444"));
  const auto v = ChannelVolumesFromText(text);
  EXPECT_EQ(v[0], 100);
  for (size_t k = 1; k < 16; ++k) EXPECT_EQ(v[k], 100) << k;
  // A note on of that channel keeps its velocity.
  const SMFReadResult r = Read(Header(0, 1, 96) + Track(Bytes({0x00, 0x90, 60, 127}) + kEnd), text);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.song.MIDIParam2[1], 127);
}

TEST(SMFReaderRules, SystemCommonMessagesSkipTheirDataBytes) {
  // Quarter frame and song select carry one data byte, song position two,
  // the undefined F4/F5 and tune request none, real-time bytes none. The note
  // behind them must keep its delta time of 16.
  const std::pair<const char*, QByteArray> cases[] = {
      {"F1 quarter frame", Bytes({0xF1, 0x7F})},
      {"F2 song position", Bytes({0xF2, 0x7F, 0x7F})},
      {"F3 song select", Bytes({0xF3, 0x05})},
      {"F4", Bytes({0xF4})},
      {"F5", Bytes({0xF5})},
      {"F6 tune request", Bytes({0xF6})},
      {"F8 clock", Bytes({0xF8})},
  };
  for (const auto& [what, message] : cases) {
    const QByteArray track = Bytes({0x00, 0x90, 60, 100, 0x00}) + message + Bytes({0x10, 0x80, 60, 0}) + kEnd;
    const SMFReadResult r = Read(Header(0, 1, 96) + Track(track));
    ASSERT_TRUE(r.ok) << what << ": " << r.error.toStdString();
    ASSERT_EQ(r.song.EventCount(), 2) << what;
    ExpectEvent(r.song, 2, {16, 1, 1, 60, 0});
  }
}

TEST(SMFReaderRules, SystemExclusiveAndEscapesCarryALength) {
  // F0 and F7 are each followed by a length and that many bytes. An F7 after
  // an F0 packet that did not end with F7 continues the system exclusive
  // message; any other F7 is an escape, whose channel messages are kept.
  // The note behind each must keep its own tick.
  const QByteArray note = Bytes({0x10, 0x90, 60, 100});
  struct SysexCase {
    const char* what;
    QByteArray before;
    std::vector<Event> events;
  };
  const std::vector<SysexCase> cases = {
      {"one packet", Bytes({0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}), {{16, 2, 1, 60, 100}}},
      {"two packets", Bytes({0x00, 0xF0, 0x03, 0x43, 0x12, 0x00, 0x81, 0x48, 0xF7, 0x04, 0x43, 0x12, 0x00, 0xF7}),
       {{216, 2, 1, 60, 100}}},
      {"three packets",
       Bytes({0x00, 0xF0, 0x02, 0x43, 0x12, 0x60, 0xF7, 0x02, 0x00, 0x43, 0x60, 0xF7, 0x02, 0x12, 0xF7}),
       {{208, 2, 1, 60, 100}}},
      {"a packet of length 0 keeps it open",
       Bytes({0x00, 0xF0, 0x00, 0x00, 0xF7, 0x00, 0x00, 0xF7, 0x02, 0xC0, 0xF7}), {{16, 2, 1, 60, 100}}},
      {"an escaped program change", Bytes({0x00, 0xF7, 0x02, 0xC0, 0x05}), {{0, 5, 1, 5, 0}, {16, 2, 1, 60, 100}}},
      {"an escape after a whole system exclusive",
       Bytes({0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7, 0x08, 0xF7, 0x03, 0xB3, 0x07, 0x64}),
       {{8, 4, 4, 7, 100}, {24, 2, 1, 60, 100}}},
      {"two messages in one escape", Bytes({0x00, 0xF7, 0x06, 0x91, 0x40, 0x7F, 0x81, 0x40, 0x00}),
       {{0, 2, 2, 64, 127}, {0, 1, 2, 64, 0}, {16, 2, 1, 60, 100}}},
      {"system messages and stray data in an escape", Bytes({0x00, 0xF7, 0x05, 0xF8, 0xF2, 0x01, 0x02, 0x33}),
       {{16, 2, 1, 60, 100}}},
      {"a message cut by the escape's end", Bytes({0x00, 0xF7, 0x02, 0x90, 0x40}), {{16, 2, 1, 60, 100}}},
      {"a status among the data bytes", Bytes({0x00, 0xF7, 0x03, 0x90, 0x90, 0x40}), {{16, 2, 1, 60, 100}}},
      {"an empty escape", Bytes({0x00, 0xF7, 0x00}), {{16, 2, 1, 60, 100}}},
  };
  for (const SysexCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SMFReadResult r = Read(Header(0, 1, 96) + Track(c.before + note + kEnd));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.song.EventCount(), int(c.events.size()));
    for (size_t i = 0; i < c.events.size(); ++i) ExpectEvent(r.song, int(i) + 1, c.events[i]);
    EXPECT_EQ(r.song.EndClock, c.events.back().tick);
  }
  // Escaped note ons are scaled by their channel's volume like any other.
  const SMFReadResult quiet =
      Read(Header(0, 1, 96) + Track(Bytes({0x00, 0xF7, 0x03, 0x90, 0x40, 0x7F}) + kEnd), QStringLiteral("50"));
  ASSERT_TRUE(quiet.ok);
  ASSERT_EQ(quiet.song.EventCount(), 1);
  ExpectEvent(quiet.song, 1, {0, 2, 1, 64, 63});
}

TEST(SMFReaderRules, ATrackEndsWithItsChunk) {
  // Without its end-of-track event a track still ends where its chunk does,
  // and the next track is read from the next chunk.
  const QByteArray first = Bytes({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0});
  const QByteArray second = Bytes({0x00, 0x91, 64, 100, 0x81, 0x40, 0x81, 64, 0}) + kEnd;
  struct ChunkCase {
    const char* what;
    QByteArray file;
    std::vector<Event> events;
    qint32 endClock;
  };
  const std::vector<ChunkCase> cases = {
      {"no end of track before the next chunk", Header(1, 2, 96) + Track(first) + Track(second),
       {{0, 2, 1, 60, 100}, {0, 2, 2, 64, 100}, {96, 1, 1, 60, 0}, {192, 1, 2, 64, 0}}, 192},
      {"no end of track in either", Header(1, 2, 96) + Track(first) + Track(second.chopped(4)),
       {{0, 2, 1, 60, 100}, {0, 2, 2, 64, 100}, {96, 1, 1, 60, 0}, {192, 1, 2, 64, 0}}, 192},
      // Bytes behind the end-of-track event inside the chunk are not read,
      // and the next chunk is found behind them.
      {"bytes behind the end of track", Header(1, 2, 96) + Track(first + kEnd + Bytes({0x00, 0x92, 67, 100})) +
                                            Track(second),
       {{0, 2, 1, 60, 100}, {0, 2, 2, 64, 100}, {96, 1, 1, 60, 0}, {192, 1, 2, 64, 0}}, 192},
      // A message that the chunk's end cuts reads zeros, not the next chunk.
      {"a note cut by the chunk", Header(1, 2, 96) + Track(first + Bytes({0x00, 0x90, 62})) + Track(second),
       {{0, 2, 1, 60, 100}, {0, 2, 2, 64, 100}, {96, 1, 1, 60, 0}, {96, 2, 1, 62, 0}, {192, 1, 2, 64, 0}}, 192},
      // Format 2: the second track starts at the first one's last message.
      {"format 2", Header(2, 2, 96) + Track(first) + Track(second),
       {{0, 2, 1, 60, 100}, {96, 1, 1, 60, 0}, {96, 2, 2, 64, 100}, {288, 1, 2, 64, 0}}, 288},
  };
  for (const ChunkCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SMFReadResult r = Read(c.file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.song.EventCount(), int(c.events.size()));
    for (size_t i = 0; i < c.events.size(); ++i) ExpectEvent(r.song, int(i) + 1, c.events[i]);
    EXPECT_EQ(r.song.EndClock, c.endClock);
  }
  // A text event cut by its chunk keeps the characters inside the chunk.
  const SMFReadResult text =
      Read(Header(1, 2, 96) + Track(Bytes({0x00, 0xFF, 0x05, 0x05, 'l', 'a'})) + Track(second));
  ASSERT_TRUE(text.ok);
  ASSERT_EQ(text.song.Lyric.size(), 2u);
  EXPECT_EQ(text.song.Lyric[1], QStringLiteral("la"));
  EXPECT_EQ(text.song.EventCount(), 2);
}

TEST(SMFReaderRules, RunningStatusStartsEmptyInEachTrack) {
  // Track b starts with a data byte. With no status of its own to continue,
  // nothing is stored for it and the byte is read again as a delta time,
  // whatever track came before.
  const QByteArray a = Bytes({0x00, 0x92, 64, 100, 0x10, 62, 90}) + kEnd;  // ends in running status
  const QByteArray b = Bytes({0x00, 0x05, 0x91, 60, 100, 0x00, 61, 100}) + kEnd;
  const SMFReadResult ab = Read(Header(1, 2, 96) + Track(a) + Track(b));
  const SMFReadResult ba = Read(Header(1, 2, 96) + Track(b) + Track(a));
  for (const SMFReadResult* r : {&ab, &ba}) {
    ASSERT_TRUE(r->ok) << r->error.toStdString();
    ASSERT_EQ(r->song.EventCount(), 4);
  }
  // a's running status stays in a, b's in b.
  ExpectEvent(ab.song, 1, {0, 2, 3, 64, 100});
  ExpectEvent(ab.song, 2, {5, 2, 2, 60, 100});
  ExpectEvent(ab.song, 3, {5, 2, 2, 61, 100});
  ExpectEvent(ab.song, 4, {16, 2, 3, 62, 90});
  EXPECT_EQ(EventHash(ba.song), EventHash(ab.song));
}

struct BadCase {
  const char* what;
  QByteArray bytes;
};

TEST(SMFReaderRules, MalformedFilesFailCleanly) {
  const QByteArray note = Bytes({0x00, 0x90, 60, 100});
  const std::vector<BadCase> cases = {
      {"format 3", Header(3, 1, 96) + Track(note + kEnd)},
      {"division 0", Header(0, 1, 0) + Track(note + kEnd)},
      {"smpte 0 ticks per frame", Header(0, 1, 0xE700) + Track(note + kEnd)},
      {"tempo length 4", Header(0, 1, 96) + Track(note + Bytes({0x00, 0xFF, 0x51, 0x04, 1, 2, 3, 4}) + kEnd)},
      {"end of track length 1", Header(0, 1, 96) + Track(note + Bytes({0x00, 0xFF, 0x2F, 0x01, 0x00}))},
      {"key signature length 3", Header(0, 1, 96) + Track(note + Bytes({0x00, 0xFF, 0x59, 0x03, 0, 0, 0}) + kEnd)},
      {"smpte offset length 4", Header(0, 1, 96) + Track(note + Bytes({0x00, 0xFF, 0x54, 0x04, 0, 0, 0, 0}) + kEnd)},
      // Bytes past the end read as 0, which a length byte must not be.
      {"cut before a tempo's length", Header(0, 1, 96) + Track(note + Bytes({0x00, 0xFF, 0x51}))},
      {"cut before a key signature's length", Header(0, 1, 96) + Track(note + Bytes({0x00, 0xFF, 0x59}))},
      {"five-byte delta", Header(0, 1, 96) + Track(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 100}) + kEnd)},
      {"data byte above 127", Header(0, 1, 96) + Track(Bytes({0x00, 0x90, 60, 0x90, 0x40}) + kEnd)},
      {"tempo 0", Header(0, 1, 96) + Track(note + Bytes({0x00, 0xFF, 0x51, 0x03, 0, 0, 0}) + kEnd)},
      {"header cut before the division (reads 0)", QByteArray("MThd\0\0\0\6\0\1\0\1", 12)},
      {"ticks beyond 28 bits", Header(0, 1, 96) + Track(Bytes({0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 100, 0x01, 60, 0}) + kEnd)},
  };
  for (const BadCase& c : cases) {
    const SMFReadResult r = Read(c.bytes);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Invalid MIDI File!"))) << c.what;
    EXPECT_EQ(r.song.EventCount(), 0) << c.what << ": no partial tables";
    EXPECT_EQ(r.song.Lyric.size(), 1u) << c.what;
    EXPECT_EQ(r.song.TempoList.size(), 1u) << c.what;
  }
}

TEST(SMFReaderRules, FilesCutShortReadUpToTheirEnd) {
  // Bytes past the end read as 0; the track in which the end is reached ends
  // after that message, and the tracks after it find no chunk.
  const QByteArray note = Bytes({0x00, 0x90, 60, 100});
  struct CutCase {
    const char* what;
    QByteArray bytes;
    std::vector<Event> events;
    int lyrics;
  };
  const std::vector<CutCase> cases = {
      {"no end of track", Header(0, 1, 96) + Track(note), {{0, 2, 1, 60, 100}}, 0},
      {"no end of track, two tracks stated", Header(1, 2, 96) + Track(note), {{0, 2, 1, 60, 100}}, 0},
      {"cut inside a note", Header(0, 1, 96) + Track(note).chopped(1), {{0, 2, 1, 60, 0}}, 0},
      {"cut after a status byte", Header(0, 1, 96) + Track(note).chopped(2), {{0, 2, 1, 0, 0}}, 0},
      // The message whose delta time meets the end still runs, on zeros: here
      // it continues the note on as running status.
      {"cut after a delta time", Header(0, 1, 96) + Track(note + Bytes({0x60})), {{0, 2, 1, 60, 100}, {96, 2, 1, 0, 0}}, 0},
      {"cut inside a delta time", Header(0, 1, 96) + Track(note + Bytes({0x81})),
       {{0, 2, 1, 60, 100}, {128, 2, 1, 0, 0}}, 0},
      {"text longer than the file", Header(0, 1, 96) + Track(note + Bytes({0x00, 0xFF, 0x01, 0x8F, 0x7F, 'a'})),
       {{0, 2, 1, 60, 100}}, 1},
      {"sysex longer than the file", Header(0, 1, 96) + Track(Bytes({0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F}) + note),
       {}, 0},
      {"track chunk without bytes", Header(0, 1, 96) + Track(QByteArray()), {}, 0},
      {"end of track cut before its length", Header(0, 1, 96) + Track(note + Bytes({0x00, 0xFF, 0x2F})),
       {{0, 2, 1, 60, 100}}, 0},
  };
  for (const CutCase& c : cases) {
    const SMFReadResult r = Read(c.bytes);
    ASSERT_TRUE(r.ok) << c.what << ": " << r.error.toStdString();
    ASSERT_EQ(r.song.EventCount(), int(c.events.size())) << c.what;
    for (size_t i = 0; i < c.events.size(); ++i) {
      SCOPED_TRACE(c.what);
      ExpectEvent(r.song, int(i) + 1, c.events[i]);
    }
    EXPECT_EQ(int(r.song.Lyric.size()) - 1, c.lyrics) << c.what;
  }
  // A track cut short ends at its last message.
  const SMFReadResult noEnd = Read(Header(0, 1, 96) + Track(note + Bytes({0x60, 0x80, 60, 0})));
  ASSERT_TRUE(noEnd.ok);
  EXPECT_EQ(noEnd.song.EndClock, 96);
  EXPECT_DOUBLE_EQ(noEnd.song.EndTime, 500000.0);
  // A text cut by the end holds the characters the file has.
  const SMFReadResult text = Read(Header(0, 1, 96) + Track(Bytes({0x00, 0xFF, 0x05, 0x10, 'l', 'a'})));
  ASSERT_TRUE(text.ok);
  EXPECT_EQ(text.song.Lyric.back(), QStringLiteral("la"));
  // A header cut inside the division reads the missing byte as 0.
  const SMFReadResult header = Read(Header(0, 1, 0x0100).left(13));
  ASSERT_TRUE(header.ok) << header.error.toStdString();
  EXPECT_EQ(header.song.TimeIncrement, 256);
  EXPECT_EQ(header.song.TrackCount, 1);
  EXPECT_EQ(header.song.EventCount(), 0);
}

// A file is cut when a chunk looked at for its tracks, or the header of
// one, runs past its end; it still reads as far as it goes.
TEST(SMFReaderRules, AChunkRunningPastTheEndTellsTheFileIsCut) {
  struct Case {
    const char* file;
    qsizetype keep;  // bytes kept from the start; -1 for the whole file
    bool cut;
  };
  const Case cases[] = {
      {"test-all-gm-sounds.mid", -1, false},
      {"test-all-gm-sounds.mid", 1000, true},           // inside its one track
      {"test-all-gm-sounds.mid", 20, true},             // just behind the track's header
      {"test-karaoke-kar.mid", -1, false},
      {"test-karaoke-kar.mid", 119, true},              // inside the second track's header
      {"test-karaoke-kar.mid", 366, false},             // at a chunk's end: the third track is missing, none is cut
      {"test-non-midi-track.mid", 30, true},            // inside the foreign chunk before the track
      {"test-corrupt-file-extra-byte.mid", -1, false},  // a byte behind the last track is not a chunk
      {"test-2-tracks-type-1.mid", -1, false},
      {"test-2-tracks-type-1.mid", 300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.keep));
    const QByteArray whole = ReadFixture(QString::fromLatin1(c.file));
    const SMFReadResult r = Read(c.keep < 0 ? whole : whole.left(c.keep));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.cut, c.cut);
  }
  // Built files: a chunk stating more bytes than follow, and one that holds them.
  const QByteArray note = Bytes({0x00, 0x90, 60, 100});
  EXPECT_TRUE(Read(Header(0, 1, 96) + Track(note).chopped(1)).cut);
  EXPECT_FALSE(Read(Header(0, 1, 96) + Track(note)).cut);
}

TEST(SMFReaderRules, APrefixOfAFileKeepsTheEventsBeforeTheCut) {
  // A one-track file with text events only between its notes: any cut behind
  // the track header reads, and every event but the last (which may be
  // filled with zeros) is the whole file's event.
  const QByteArray whole = ReadFixture(QStringLiteral("test-c-major-scale.mid"));
  const SMFReadResult full = Read(whole);
  ASSERT_TRUE(full.ok);
  for (int n = 22; n <= whole.size(); ++n) {
    const SMFReadResult r = Read(whole.left(n));
    ASSERT_TRUE(r.ok) << "cut at " << n << ": " << r.error.toStdString();
    // A cut right behind a delta time adds one message of zeros at most.
    ASSERT_LE(r.song.EventCount(), full.song.EventCount() + 1) << "cut at " << n;
    for (int i = 1; i < r.song.EventCount(); ++i) {
      const Event got = EventAt(r.song, i), want = EventAt(full.song, i);
      ASSERT_EQ(std::tie(got.tick, got.kind, got.channel, got.p1, got.p2),
                std::tie(want.tick, want.kind, want.channel, want.p1, want.p2))
          << "cut at " << n << ", event " << i;
    }
  }
  EXPECT_EQ(EventHash(Read(whole.left(whole.size() - 1)).song), EventHash(full.song));  // only the length byte of the end of track is missing
}

TEST(SMFReaderRules, EveryPrefixOfARealFileEndsWithoutCrash) {
  // Cutting a real file anywhere must give a clean result, never a read past the end.
  const QByteArray whole = ReadFixture(QStringLiteral("test-karaoke-kar.mid"));
  for (int n = 0; n < whole.size(); ++n) {
    const QByteArray cut = whole.left(n);  // a copy: reads past it would show under sanitizers
    const SMFReadResult r = Read(cut);
    if (!r.ok) {
      EXPECT_EQ(r.song.EventCount(), 0);
    }
  }
}

// --- the module entry point ----------------------------------------------

TEST(ParseMIDIFile, FillsTheBufferedTablesAndReportsFailures) {
  ParseMIDIFile(platform::FolderItem(testsupport::SharedFixture(QStringLiteral("midi/test-c-major-scale.mid"))), QString());
  EXPECT_TRUE(LastParseError.isEmpty());
  EXPECT_EQ(MIDIClockBuffered.size(), 17u);
  EXPECT_EQ(TimeIncrementBuffered, 96);
  EXPECT_EQ(ChannelVolumeBuffered, std::vector<qint32>(16, 100));
  EXPECT_EQ(BufferedSong()->EventCount(), 16);
  EXPECT_FALSE(Parsing);
  EXPECT_TRUE(CurrentParsedMIDIFile.isEmpty());  // the plain parse records nothing

  ParseMIDIFile(platform::FolderItem(testsupport::SharedFixture(QStringLiteral("midi/test-not-a-midi-file.mid"))), QString());
  EXPECT_TRUE(LastParseError.startsWith(QStringLiteral("Invalid MIDI File!")));
  EXPECT_EQ(MIDIClockBuffered, std::vector<qint32>{0});
  EXPECT_EQ(Lyric.size(), 1u);
  EXPECT_EQ(TimeIncrementBuffered, 96);  // header values of the earlier file stay
  EXPECT_FALSE(Parsing);

  // A file that cannot be opened reads as an empty song, without an error.
  ParseMIDIFile(platform::FolderItem(testsupport::TestHome() + QStringLiteral("/missing.mid")), QString());
  EXPECT_TRUE(LastParseError.isEmpty());
  EXPECT_EQ(MIDIClockBuffered, std::vector<qint32>{0});
}

TEST(ParseMIDIFile, TheParseOfARowRecordsOnlyASongThatParsed) {
  const platform::FolderItem scale(testsupport::SharedFixture(QStringLiteral("midi/test-c-major-scale.mid")));
  ParseMIDIFileOfRow(scale, QString());
  EXPECT_TRUE(LastParseError.isEmpty());
  EXPECT_EQ(CurrentParsedMIDIFile, MakePersistentReference(scale));
  EXPECT_FALSE(Parsing);

  ParseMIDIFileOfRow(platform::FolderItem(testsupport::SharedFixture(QStringLiteral("midi/test-not-a-midi-file.mid"))),
                     QString());
  EXPECT_FALSE(LastParseError.isEmpty());
  EXPECT_EQ(CurrentParsedMIDIFile, MakePersistentReference(scale));  // the failed file is not recorded
}

}  // namespace

// A song's file read in one go gives exactly what readAll gives, from where
// the file stands, for files under and over the size that is read into
// prepared memory, and the file is left at its end as readAll leaves it.
TEST(ReadWholeFile, GivesWhatReadAllGivesFromWhereTheFileStands) {
  const struct {
    const char* what;
    qsizetype size;
    qint64 from;
  } cases[] = {
      {"an empty file", 0, 0},
      {"a small song", 1000, 0},
      {"a small song read from its middle", 1000, 600},
      {"just under the prepared size", (qsizetype(1) << 20) - 1, 0},
      {"just at the prepared size", qsizetype(1) << 20, 0},
      {"a large song", (qsizetype(3) << 20) + 4321, 0},
      {"a large song read from past its first bytes", (qsizetype(3) << 20) + 4321, 5000},
      {"a large song read from near its end", (qsizetype(3) << 20) + 4321, (qint64(3) << 20) + 4000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray content(c.size, Qt::Uninitialized);
    for (qsizetype i = 0; i < c.size; ++i) content[i] = char((i * 7919 + i / 4093) & 0xFF);
    const QString path = testsupport::WriteFile(QStringLiteral("whole.mid"), content);
    QFile a(path), b(path);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    ASSERT_TRUE(a.seek(c.from) && b.seek(c.from));
    const QByteArray whole = ReadWholeFile(a);
    EXPECT_EQ(whole.size(), b.readAll().size());
    EXPECT_TRUE(whole == content.mid(c.from));
    EXPECT_TRUE(a.atEnd());
  }
}
