#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#include "midi/MIDIPlayer.h"
#include "midi/SongScheduler.h"
#include "midi/StandardMIDIFile.h"
#include "tests/support/midi/SmfWriter.h"

using namespace MIDIPlayer;

namespace {

using Events = std::multimap<quint32, QByteArray>;

// A format-1 file of the given tracks, each a list of events at ticks.
QByteArray FileOf(qint16 division, const std::vector<Events>& tracks) {
  const auto be = [](quint32 v, int n) {
    QByteArray b;
    for (int i = n - 1; i >= 0; --i) b += char((v >> (8 * i)) & 0xFF);
    return b;
  };
  QByteArray file = QByteArray("MThd") + be(6, 4) + be(1, 2) + be(quint32(tracks.size()), 2) + be(quint16(division), 2);
  for (const Events& events : tracks) {
    QByteArray track;
    quint32 last = 0;
    for (const auto& [tick, bytes] : events) {
      track += testsupport::Vlq(tick - last) + bytes;
      last = tick;
    }
    track += QByteArray::fromHex("00FF2F00");
    file += QByteArray("MTrk") + be(quint32(track.size()), 4) + track;
  }
  return file;
}

QByteArray Note(int key) { return QByteArray::fromHex("90") + char(key) + char(100); }

// One tempo change as the file has it: its tick and microseconds a beat.
struct Change {
  quint32 tick;
  qint32 tempo;
};

// The time of a tick, reckoned from the start: each stretch between two
// changes at its own tempo, summed in whole tick-microseconds and divided
// once. Changes at one tick take effect in the order given; the last wins.
double Reckoned(quint32 tick, std::vector<Change> changes, qint16 division) {
  if (division < 0) {
    const int fps = -qint8(quint8((quint16(division) >> 8) & 0xFF));
    const int tpf = division & 0xFF;
    return double(tick) * 1000000.0 / (fps * tpf);
  }
  std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.tick < b.tick; });
  long double sum = 0;  // tick-microseconds
  quint32 from = 0;
  qint64 tempo = kDefaultTempo;
  for (const Change& c : changes) {
    if (c.tick > tick) break;
    sum += (long double)(c.tick - from) * tempo;
    from = c.tick;
    tempo = c.tempo;
  }
  sum += (long double)(tick - from) * tempo;
  return double(sum / division);
}

struct MapCase {
  const char* name;
  qint16 division;
  // Tempo changes of track 1 and of track 2 (at one tick, track 1's first).
  std::vector<Change> first, second;
  std::vector<quint32> eventTicks;  // notes of track 3
};

std::vector<MapCase> MapCases() {
  std::vector<MapCase> cases = {
      {"no tempo change: the default tempo", 96, {}, {}, {0, 1, 95, 96, 1000, 100000}},
      {"a change at clock 0 replaces the default", 96, {{0, 250000}}, {}, {0, 48, 96, 961}},
      {"several changes; events before, at and after each", 480,
       {{480, 600000}, {960, 300000}, {2000, 1000000}}, {},
       {0, 479, 480, 481, 959, 960, 961, 1999, 2000, 2001, 50000}},
      {"two changes at one clock: the later one holds", 96, {{192, 250000}, {192, 1000000}}, {},
       {191, 192, 193, 400}},
      {"two changes at clock 0", 96, {{0, 250000}, {0, 2000000}}, {}, {0, 10, 96}},
      {"changes in two tracks, merged by clock", 120, {{100, 400000}, {300, 700000}},
       {{100, 900000}, {200, 123457}, {300, 333333}}, {0, 99, 100, 150, 200, 250, 300, 301, 9000}},
      {"events only before the first change", 96, {{5000, 100000}}, {}, {0, 1, 2, 3}},
      {"events only after the last change", 96, {{10, 100000}, {20, 200000}}, {}, {30, 40, 50}},
      {"an SMPTE division counts frames; tempo changes do not count", qint16(0xE728), {{100, 250000}}, {},
       {0, 1, 99, 100, 1000, 25000}},
      {"an SMPTE division of 30 frames and 80 ticks a frame", qint16(0xE250), {}, {}, {0, 7, 2400, 123456}},
  };
  // Many changes, events between and on them: a walk in any order jumps
  // over several at a time.
  MapCase many{"sixty changes", 192, {}, {}, {}};
  std::mt19937 random(7);
  quint32 tick = 0;
  for (int i = 0; i < 60; ++i) {
    tick += 1 + random() % 400;
    many.first.push_back({tick, qint32(100000 + random() % 1500000)});
    many.eventTicks.push_back(tick);
    many.eventTicks.push_back(tick + random() % 300);
  }
  many.eventTicks.push_back(0);
  cases.push_back(many);
  return cases;
}

SMFReadResult ReadCase(const MapCase& c) {
  Events first, second, notes;
  for (const Change& ch : c.first) first.emplace(ch.tick, testsupport::Tempo(quint32(ch.tempo)));
  for (const Change& ch : c.second) second.emplace(ch.tick, testsupport::Tempo(quint32(ch.tempo)));
  int key = 30;
  for (quint32 t : c.eventTicks) notes.emplace(t, Note(key++ % 128));
  return ReadStandardMIDIFile(FileOf(c.division, {first, second, notes}), ChannelVolumesFromText(QString()));
}

}  // namespace

TEST(EventTimes, EachEventsTimeIsItsClockOnTheTempoMap) {
  for (const MapCase& c : MapCases()) {
    SCOPED_TRACE(c.name);
    const SMFReadResult r = ReadCase(c);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const ParsedSong& s = r.song;
    ASSERT_EQ(s.EventCount(), int(c.eventTicks.size()));
    ASSERT_EQ(s.Times().size(), s.MIDIClock.size());
    EXPECT_EQ(s.Times()[0], 0.0) << "the dummy entry";
    std::vector<Change> changes = c.first;
    changes.insert(changes.end(), c.second.begin(), c.second.end());
    for (size_t i = 1; i < s.MIDIClock.size(); ++i) {
      const double expected = Reckoned(quint32(s.MIDIClock[i]), changes, c.division);
      EXPECT_NEAR(s.Times()[i], expected, 1e-9 * std::max(1.0, expected)) << "clock " << s.MIDIClock[i];
    }
  }
}

// However the times are read (one at a time, in a loop, backwards, in any
// order through one cursor, through the song player's views), each is the
// same number.
TEST(EventTimes, EveryWayOfReadingGivesTheSameTimes) {
  for (const MapCase& c : MapCases()) {
    SCOPED_TRACE(c.name);
    const SMFReadResult r = ReadCase(c);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const auto song = std::make_shared<const ParsedSong>(r.song);
    const EventTimes times = song->Times();
    std::vector<double> one;
    for (size_t i = 0; i < times.size(); ++i) one.push_back(times[i]);

    EXPECT_EQ(times.ToVector(), one);
    EXPECT_TRUE(times == one);
    EXPECT_EQ(std::vector<double>(times.begin(), times.end()), one);
    EXPECT_EQ(times.back(), one.back());

    EventTimeCursor backwards(*song);
    for (size_t i = one.size(); i-- > 0;) ASSERT_EQ(backwards.At(i), one[i]) << "backwards, event " << i;

    std::vector<size_t> order(one.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    EventTimeCursor anyOrder(*song);
    for (size_t i : order) ASSERT_EQ(anyOrder.At(i), one[i]) << "in any order, event " << i;
    EXPECT_EQ(anyOrder.At(one.size()), 0.0) << "past the table";

    PublishBufferedSong(song);
    EXPECT_EQ(TimesBuffered.ToVector(), one);
    EXPECT_TRUE(TimesBuffered == one);
    std::vector<double> looped;
    for (double t : TimesBuffered) looped.push_back(t);
    EXPECT_EQ(looped, one);
    for (size_t i = 0; i < one.size(); ++i) ASSERT_EQ(TimesBuffered[i], one[i]) << "view, event " << i;
    EXPECT_EQ(TimesBuffered[one.size()], 0.0) << "view past the end";
  }
}

// The player's due times, taken in order through a song, are the events'
// times from its start note on.
TEST(EventTimes, TheSchedulerDuesAreTheEventTimes) {
  const std::vector<MapCase> cases = MapCases();
  const MapCase& c = cases.back();
  const SMFReadResult r = ReadCase(c);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  const auto song = std::make_shared<const ParsedSong>(r.song);
  const int start = 5;
  SongScheduler s(song, start, 1e6, 0);
  s.BeginPass();
  for (int k = start; k <= song->EventCount(); ++k)
    ASSERT_EQ(s.DueTime(k), 1e6 + song->Times()[size_t(k)] - song->Times()[size_t(start)]) << "event " << k;
}
