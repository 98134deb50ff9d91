// When each event of a MIDI song played to an external destination is due,
// the message it becomes under the playing row's settings, the length of a
// pass and the first beat after the last event sent.
#include <gtest/gtest.h>

#include <QByteArray>
#include <map>

#include "midi/SongScheduler.h"
#include "midi/StandardMIDIFile.h"
#include "tests/support/midi/SmfWriter.h"

using MIDIPlayer::ChannelVolumesFromText;
using MIDIPlayer::ComposeMessage;
using MIDIPlayer::ParsedSong;
using MIDIPlayer::ReadStandardMIDIFile;
using MIDIPlayer::SMFReadResult;
using MIDIPlayer::RowSettings;
using MIDIPlayer::SongMessage;
using MIDIPlayer::SongScheduler;

namespace {

// A song of hand-made events: (time, kind, channel, data1, data2, tick).
// An event's time follows from its tick on the song's tempo map; an event
// given by its time alone is placed at the tick of that time.
struct Ev {
  double time;
  int kind, channel, d1, d2;
  qint32 tick = 0;
};
std::shared_ptr<ParsedSong> SongOf(const std::vector<Ev>& events, qint32 tempo = 500000, qint32 ticks = 480) {
  auto s = std::make_shared<ParsedSong>();
  for (const Ev& e : events) {
    s->EventType.push_back(e.kind);
    s->Channels.push_back(e.channel);
    s->MIDIParam1.push_back(e.d1);
    s->MIDIParam2.push_back(e.d2);
    s->MIDIClock.push_back(e.tick != 0 ? e.tick : qint32(std::llround(e.time / tempo * ticks)));
  }
  s->TempoList = {tempo};
  s->TimeIncrement = ticks;
  return s;
}

}  // namespace

TEST(SongScheduler, APassLastsWholeBeatsOfTheLastTempo) {
  const struct {
    double last;
    double offset, length;
  } cases[] = {{3900000, 100000, 4000000}, {4000000, 500000, 4500000}, {0, 500000, 500000}, {250000, 250000, 500000}};
  for (const auto& c : cases) {
    const SongScheduler s(SongOf({{c.last, 2, 1, 60, 100}}), 1, 0, 0);
    EXPECT_DOUBLE_EQ(s.LoopOffset(), c.offset) << c.last;
    EXPECT_DOUBLE_EQ(s.LoopLength(), c.length) << c.last;
  }
}

TEST(SongScheduler, DueTimesOfTheFirstPassAndOfRepetitions) {
  SongScheduler s(SongOf({{1000000, 2, 1, 60, 100}, {1500000, 1, 1, 60, 0}, {3900000, 2, 1, 62, 100}}), 2, 5e6, 0);
  EXPECT_EQ(s.ChangeLoopStartTime(), 5e6);
  s.BeginPass();
  // The first pass starts at its start note, due at once.
  EXPECT_EQ(s.DueTime(2), 5e6);
  EXPECT_EQ(s.DueTime(3), 5e6 + 2400000);
  s.BeginPass();
  // Repetitions count from the song's time 0.
  EXPECT_EQ(s.WhichNote(), 2);
  EXPECT_EQ(s.DueTime(1), 5e6 + 4000000 + 1000000);

  // A chained song starts at the earliest start when that is later.
  EXPECT_EQ(SongScheduler(SongOf({{0, 2, 1, 60, 1}}), 0, 5e6, 7e6).ChangeLoopStartTime(), 7e6);
  EXPECT_EQ(SongScheduler(SongOf({{0, 2, 1, 60, 1}}), 0, 5e6, 1e6).ChangeLoopStartTime(), 5e6);
}

TEST(SongScheduler, EventsLeaveHalfASecondAheadWithTheirDueTime) {
  SongScheduler s(SongOf({{0, 2, 1, 60, 127}, {2000000, 2, 2, 62, 127}, {2000000, 2, 1, 64, 127}}), 0, 1e6, 0);
  s.BeginPass();
  std::vector<std::pair<SongMessage, double>> sent;
  const auto send = [&](const SongMessage& m, double due) { sent.emplace_back(m, due); };
  RowSettings row;
  row.enabledTracks = "1,0";
  // The placeholder at index 0 plays nothing but counts as looked at.
  EXPECT_EQ(s.SendNext(1e6, row, send), SongScheduler::Step::Skipped);
  EXPECT_EQ(s.SendNext(1e6, row, send), SongScheduler::Step::Sent);
  EXPECT_EQ(s.SendNext(1e6, row, send), SongScheduler::Step::Waiting);
  EXPECT_EQ(s.WaitBeforeNext(1e6), 1500000);
  // Exactly half a second ahead is not yet due; a microsecond later it is.
  EXPECT_EQ(s.SendNext(2500000, row, send), SongScheduler::Step::Waiting);
  EXPECT_EQ(s.SendNext(2500001, row, send), SongScheduler::Step::Skipped);  // channel 2 is off
  // An overdue event goes out at once, stamped with its past due time.
  EXPECT_EQ(s.SendNext(9e6, row, send), SongScheduler::Step::Sent);
  EXPECT_TRUE(s.PassDone());
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].second, 1e6);
  EXPECT_EQ(sent[1].first, (SongMessage{2, 0, 64, 100}));
  EXPECT_EQ(sent[1].second, 3e6);
}

TEST(SongScheduler, MessagesUnderTheRowsSettings) {
  const auto song = SongOf({{0, 2, 1, 60, 127},  {0, 1, 1, 60, 0},    {0, 2, 10, 36, 64},  {0, 2, 1, 60, 2},
                            {0, 2, 1, 60, 1},    {0, 2, 1, 60, 0},    {0, 4, 1, 7, 100},   {0, 4, 1, 10, 100},
                            {0, 5, 1, 5, 0},     {0, 3, 1, 60, 50},   {0, 6, 1, 40, 0},    {0, 7, 1, 0, 64},
                            {0, 9, 1, 0, 0},     {0, 2, 3, 60, 127}});
  RowSettings row;
  row.tuning = 2;
  row.transpose = "-3";
  row.songVolume = 80;
  const struct {
    int event;
    RowSettings settings;
    std::optional<SongMessage> message;
  } cases[] = {
      {1, row, SongMessage{2, 0, 59, 80}},               // tuned and transposed; 127 -> 100 x 80 %
      {2, row, SongMessage{1, 0, 59, 0}},                // note-off alike
      {3, row, SongMessage{2, 9, 36, 40}},               // drums keep their note
      {4, RowSettings{}, SongMessage{2, 0, 60, 1}},      // 2 -> 1
      {5, RowSettings{}, SongMessage{2, 0, 60, 0}},      // 1 -> 0: still a note-on
      {6, RowSettings{}, SongMessage{2, 0, 60, 0}},
      {7, row, SongMessage{4, 0, 7, 80}},                // channel volume follows the song volume
      {8, row, SongMessage{4, 0, 10, 100}},
      {9, RowSettings{"", "5", "5", ""}, SongMessage{5, 0, 5, 0}},    // override equals the first program
      {9, RowSettings{"", "5", "40", ""}, SongMessage{5, 0, 40, 0}},
      {9, RowSettings{"", "5", "-1", ""}, SongMessage{5, 0, 5, 0}},
      {10, row, SongMessage{3, 0, 60, 50}},              // aftertouch is not tuned
      {11, row, SongMessage{6, 0, 40, 0}},
      {12, row, SongMessage{7, 0, 0, 64}},
      {13, row, std::nullopt},                           // no such kind
      {14, RowSettings{"1,1", "", "", ""}, std::nullopt},            // channel 3 has no enable field
      {14, RowSettings{"1,1,0", "", "", ""}, std::nullopt},
      {14, RowSettings{"1,1,1", "", "", ""}, SongMessage{2, 2, 60, 100}},
  };
  for (const auto& c : cases) EXPECT_EQ(ComposeMessage(*song, c.event, c.settings), c.message) << c.event;

  RowSettings half;
  half.systemVolume = 50;
  EXPECT_EQ(ComposeMessage(*song, 1, half), (SongMessage{2, 0, 60, 50}));
}

TEST(SongScheduler, TheMoviePositionFollowsTheSong) {
  SongScheduler s(SongOf({{3900000, 2, 1, 60, 1}}), 1, 1e6, 0);
  s.BeginPass();
  EXPECT_DOUBLE_EQ(s.MoviePosition(3e6, 12.5), 2 + 12.5);
  s.BeginPass();
  EXPECT_DOUBLE_EQ(s.MoviePosition(7e6, 12.5), 2);  // 7 s - 1 s - one 4 s pass
}

TEST(SongScheduler, TheNextBeatAfterTheLastEventSent) {
  const struct {
    qint32 tick;
    qint32 tempoTick;
    double tempoTime;
    qint32 beatTicks;
  } cases[] = {{1000, 0, 0, 440}, {960, 0, 0, 480}, {1000, 960, 1000000, 440}, {1200, 1100, 1000000, 380}};
  for (const auto& c : cases) {
    auto song = SongOf({{2000000, 2, 1, 60, 100, c.tick}}, 500000, 480);
    song->TempoList = {500000, 400000};
    song->TempoTime = {0, c.tempoTime};
    song->ConductorTime = {0, c.tempoTick};
    SongScheduler s(song, 1, 0, 0);
    s.BeginPass();
    s.SendNext(2e6, RowSettings{}, [](const SongMessage&, double) {});
    // The second tempo entry is in force at the event (time 2 s), its beats
    // counted from its own tick.
    EXPECT_DOUBLE_EQ(s.NextBeatTime(), c.beatTicks * (400000.0 / 480)) << c.tick;
  }
  // Nothing sent yet: the start of the pass.
  SongScheduler none(SongOf({{0, 2, 1, 60, 1}}), 0, 3e6, 0);
  none.BeginPass();
  EXPECT_EQ(none.NextBeatTime(), 3e6);
}

// A file with two tempo changes read by the file reader and scheduled: every
// event's stamp is its time on the tempo map, within a microsecond.
TEST(SongScheduler, StampsFollowTheTempoMapOfAFile) {
  std::multimap<quint32, QByteArray> events;
  events.emplace(0, testsupport::Tempo(500000));
  events.emplace(960, testsupport::Tempo(250000));
  events.emplace(1920, testsupport::Tempo(750000));
  std::map<quint32, double> ideal;  // tick -> microseconds, by hand from the map above
  for (quint32 tick = 0; tick <= 2880; tick += 120) {
    events.emplace(tick, QByteArray::fromHex("903C64"));
    double t = 0;
    t += std::min(tick, 960u) * (500000.0 / 480);
    if (tick > 960) t += (std::min(tick, 1920u) - 960) * (250000.0 / 480);
    if (tick > 1920) t += (tick - 1920) * (750000.0 / 480);
    ideal[tick] = t;
  }
  const SMFReadResult read = ReadStandardMIDIFile(testsupport::SmfOf(events, 480), ChannelVolumesFromText(QString()));
  ASSERT_TRUE(read.ok) << read.error.toStdString();
  SongScheduler s(std::make_shared<ParsedSong>(read.song), 0, 10e6, 0);
  s.BeginPass();
  std::vector<double> stamps;
  for (double now = 10e6; !s.PassDone(); now += 1000)
    while (s.SendNext(now, RowSettings{}, [&](const SongMessage&, double due) { stamps.push_back(due); }) !=
           SongScheduler::Step::Waiting) {
    }
  ASSERT_EQ(stamps.size(), ideal.size());
  size_t i = 0;
  for (const auto& [tick, t] : ideal) EXPECT_NEAR(stamps[i++], 10e6 + t, 1.0) << "tick " << tick;
}
