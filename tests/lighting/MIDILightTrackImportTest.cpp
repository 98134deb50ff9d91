// Importing a MIDI file's channel as light events: which messages reach
// which light channels, and when they merge into an event or make a new one.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>

#include "lighting/LightFrames.h"
#include "lighting/MIDILightTrackImport.h"
#include "midi/StandardMIDIFile.h"
#include "platform/NumberText.h"
#include "tests/support/TestSupport.h"
#include "tests/support/midi/SmfWriter.h"

namespace {

using MIDILightTrackImport::LightChannels;
using MIDILightTrackImport::TimedEvent;
using testsupport::SmfOf;

using Events = std::multimap<quint32, QByteArray>;

QByteArray Msg(const char* hex) { return QByteArray::fromHex(hex); }

// A millisecond a tick: tempo 1,000,000 us a beat, 1000 ticks a beat.
MIDIPlayer::ParsedSong Song(Events events) {
  events.emplace(0, testsupport::Tempo(1000000));
  std::array<qint32, 16> volumes;
  volumes.fill(100);
  MIDIPlayer::SMFReadResult read = MIDIPlayer::ReadStandardMIDIFile(SmfOf(events, 1000), volumes);
  EXPECT_TRUE(read.ok) << read.error.toStdString();
  return std::move(read.song);
}

// Light channels (index 0 = channel 1): an address and a device letter each; the rest DMX.
LightChannels Lights(const std::map<int, std::pair<int, char>>& set) {
  LightChannels lights{};
  for (int c = 0; c < 32; ++c) lights[static_cast<size_t>(c)] = {c + 1, QLatin1Char('5')};
  for (const auto& [c, light] : set) lights[static_cast<size_t>(c)] = {light.first, QLatin1Char(light.second)};
  return lights;
}

// An event of the show: name, time, and the channel values it sets.
TimedEvent Existing(const QString& name, double seconds, const std::map<int, QString>& values) {
  LightEventRow row;
  row.Resize(LightEventRow::FileFieldCount);
  row.SetField(LightEventRow::NameField, name);
  for (int c = 0; c < 32; ++c)
    row.SetField(LightEventRow::FirstValueField + c, values.count(c) ? values.at(c) : LightEventRow::Unchanged());
  return {seconds, row};
}

// What a test looks at of an event: its name, its time and its set channels.
struct Seen {
  QString name;
  double seconds;
  std::map<int, QString> values;
  // A time that is no number stays one.
  bool operator==(const Seen& o) const {
    return name == o.name && (seconds == o.seconds || (std::isnan(seconds) && std::isnan(o.seconds))) &&
           values == o.values;
  }
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  out << s.name.toStdString() << " @" << s.seconds;
  for (const auto& [c, v] : s.values) out << " " << c << "=" << v.toStdString();
  return out;
}

std::vector<Seen> Look(const std::vector<TimedEvent>& events) {
  std::vector<Seen> seen;
  for (const TimedEvent& e : events) {
    Seen s{e.row.Name(), e.seconds, {}};
    for (int c = 0; c < 32; ++c)
      if (e.row.Value(c) != LightEventRow::Unchanged()) s.values[c] = e.row.Value(c);
    seen.push_back(s);
  }
  return seen;
}

MIDILightTrackImport::Result Import(const Events& midi, const LightChannels& lights,
                                    std::vector<TimedEvent> show = {}, int channel = 1) {
  return MIDILightTrackImport::Import(Song(midi), channel, lights, std::move(show), 3);
}

TEST(MIDILightTrackImport, MessagesReachTheChannelsOfTheirDeviceLetterAndAddress) {
  const LightChannels lights =
      Lights({{0, {60, 'N'}}, {1, {62, 'n'}}, {2, {7, 'C'}}, {3, {64, 'A'}}, {4, {3, 'P'}}, {5, {9, 'P'}}});
  const struct {
    const char* what;
    Events midi;
    std::vector<Seen> added;
  } cases[] = {
      {"two notes 0.05 s apart: one event",
       {{1000, Msg("903C64")}, {1050, Msg("903E50")}},
       {{"NoteOn60+62", 1.0, {{0, "100N"}, {1, "80N"}}}}},
      {"0.25 s apart: two events",
       {{1000, Msg("903C64")}, {1250, Msg("903E50")}},
       {{"NoteOn60", 1.0, {{0, "100N"}}}, {"NoteOn62", 1.25, {{1, "80N"}}}}},
      {"a note off after its note on passes it over",
       {{1000, Msg("903C64")}, {1050, Msg("803C40")}},
       {{"NoteOn60", 1.0, {{0, "100N"}}}, {"NoteOff60", 1.05, {{0, "0N"}}}}},
      {"a control change and poly aftertouch",
       {{2000, Msg("B0077F")}, {3000, Msg("A04020")}},
       {{"CtlMsg7", 2.0, {{2, "127C"}}}, {"PolyAT64", 3.0, {{3, "32A"}}}}},
      {"a program change reaches every P channel, whatever its address",
       {{500, Msg("C007")}},
       {{"PrgChng7+9", 0.5, {{4, "7P"}, {5, "7P"}}}}},
      {"no address matches, a DMX channel, channel pressure, pitch wheel",
       {{1000, Msg("903D64")}, {1100, Msg("900564")}, {1200, Msg("D040")}, {1300, Msg("E00040")}},
       {}},
      {"another MIDI channel", {{1000, Msg("913C64")}}, {}},
  };
  for (const auto& c : cases) {
    const MIDILightTrackImport::Result result = Import(c.midi, lights);
    EXPECT_EQ(Look(result.added), c.added) << c.what;
    EXPECT_TRUE(result.existing.empty()) << c.what;
  }
}

// What each kind of message makes of a new event: its name says the kind,
// and its value, saved in a light-show file and read back, sends the
// message on the line (a note off as a note on of velocity 0).
TEST(MIDILightTrackImport, EachKindNamesItsEventAndItsValueSendsItsMessage) {
  const LightChannels lights = Lights({{0, {60, 'N'}}, {1, {64, 'A'}}, {2, {7, 'C'}}, {3, {3, 'P'}}});
  const struct {
    const char* message;
    const char* name;
    int channel;
    const char* sent;
  } cases[] = {
      {"903C64", "NoteOn60", 0, "903c64"},  {"803C40", "NoteOff60", 0, "903c00"},
      {"A04020", "PolyAT64", 1, "a04020"},  {"B0077F", "CtlMsg7", 2, "b0077f"},
      {"C005", "PrgChng5", 3, "c005"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const MIDILightTrackImport::Result result = Import({{1000, Msg(c.message)}}, lights);
    ASSERT_EQ(result.added.size(), 1u);
    EXPECT_EQ(result.added[0].row.Name(), QLatin1String(c.name));
    const LightEventRow read = LightEventRow::FromFileLine(result.added[0].row.FileLine(), LightEventRow::CurrentVersion, {});
    EXPECT_EQ(read.Name(), QLatin1String(c.name));
    const LightFrames::LightValue value = LightFrames::ParseValueString(read.Value(c.channel));
    EXPECT_EQ(LightFrames::MIDILightMessage(value.message, 1, lights[static_cast<size_t>(c.channel)].address, value.value)
                  .toHex(),
              QByteArray(c.sent));
  }
}

TEST(MIDILightTrackImport, ANewEventIsAWholeEventWithTheMarkerColourAndNoFades) {
  const MIDILightTrackImport::Result result = Import({{1500, Msg("903C64")}}, Lights({{0, {60, 'N'}}}));
  ASSERT_EQ(result.added.size(), 1u);
  const LightEventRow& row = result.added[0].row;
  EXPECT_EQ(row.FieldCount(), LightEventRow::FileFieldCount);
  EXPECT_EQ(row.TimeCode(), "00:00:01:500");
  EXPECT_EQ(row.Seconds(), 1.5);
  EXPECT_EQ(result.added[0].seconds, 1.5);
  for (int c = 0; c < 32; ++c) EXPECT_EQ(row.Speed(c), 0) << c;
  EXPECT_EQ(row.Field(LightEventRow::FirstSpeedField), "0");
  EXPECT_EQ(row.Color(), 3);
}

TEST(MIDILightTrackImport, OnlyEventsNearEnoughThatLeaveTheChannelAloneTakeAValue) {
  const LightChannels lights = Lights({{0, {60, 'N'}}, {1, {60, 'N'}}});
  const std::vector<TimedEvent> show = {
      Existing("Early", 0.85, {}),              // 0.15 s before: too far
      Existing("Set", 0.95, {{0, "10N"}}),     // near, channel 0 already set: passed over for it
      Existing("Free", 1.05, {}),              // near and free
      Existing("Late", 1.1, {}),               // exactly 0.1 s after: not strictly less
  };
  const MIDILightTrackImport::Result result = Import({{1000, Msg("903C64")}}, lights, show);
  EXPECT_EQ(Look(result.existing), (std::vector<Seen>{{"Early", 0.85, {}},
                                                      {"Set+60", 0.95, {{0, "10N"}, {1, "100N"}}},
                                                      {"Free+60", 1.05, {{0, "100N"}}},
                                                      {"Late", 1.1, {}}}));
  EXPECT_EQ(result.changed, (std::vector<bool>{false, true, true, false}));
  EXPECT_TRUE(result.added.empty());
}

TEST(MIDILightTrackImport, AChannelThatFindsNoFreeEventGetsOneEvenWhenAnotherMerged) {
  // Channel 1 merges into "Set" (its field free there); channel 0 finds no
  // event that leaves it alone and gets a new one: its value is not lost.
  const LightChannels lights = Lights({{0, {60, 'N'}}, {1, {60, 'N'}}});
  const MIDILightTrackImport::Result result =
      Import({{1000, Msg("903C64")}}, lights, {Existing("Set", 1.0, {{0, "10N"}})});
  EXPECT_EQ(Look(result.existing), (std::vector<Seen>{{"Set+60", 1.0, {{0, "10N"}, {1, "100N"}}}}));
  EXPECT_EQ(Look(result.added), (std::vector<Seen>{{"NoteOn60", 1.0, {{0, "100N"}}}}));
}

TEST(MIDILightTrackImport, AChannelOutsideOneToSixteenOrWithoutMessagesImportsNothing) {
  const LightChannels lights = Lights({{0, {60, 'N'}}});
  for (int channel : {0, 2, 17}) {
    const MIDILightTrackImport::Result result =
        Import({{1000, Msg("903C64")}}, lights, {Existing("Kept", 1.0, {})}, channel);
    EXPECT_TRUE(result.added.empty()) << channel;
    EXPECT_EQ(Look(result.existing), (std::vector<Seen>{{"Kept", 1.0, {}}})) << channel;
  }
}


// The merge as a search through every event in order, message by message
// and channel by channel: what the import found before it kept its events
// by time, for the import to be compared with.
std::vector<TimedEvent> SearchEveryEvent(const MIDIPlayer::ParsedSong& song, const LightChannels& lights,
                                         std::vector<TimedEvent> events) {
  MIDIPlayer::EventTimeCursor times(song);
  for (size_t i = 0; i < song.MIDIClock.size(); ++i) {
    const int type = song.EventType[i];
    if (song.Channels[i] != 1 || type < MIDIPlayer::kNoteOff || type > MIDIPlayer::kProgramChange) continue;
    const char letter = "NNACP"[type - 1];
    const double seconds = times.At(i) / 1000000.0;
    const int p1 = song.MIDIParam1[i];
    const int number = type == MIDIPlayer::kNoteOff ? 0 : type == MIDIPlayer::kProgramChange ? p1 : song.MIDIParam2[i];
    const QString value = QString::number(number) + QLatin1Char(letter);
    for (int c = 0; c < 32; ++c) {
      const auto& light = lights[static_cast<size_t>(c)];
      if (light.letter.toUpper() != QLatin1Char(letter)) continue;
      if (type != MIDIPlayer::kProgramChange && light.address != p1) continue;
      const int field = LightEventRow::FirstValueField + c;
      auto near = std::find_if(events.begin(), events.end(), [&](const TimedEvent& e) {
        return std::fabs(e.seconds - seconds) < MIDILightTrackImport::MergeWindow &&
               e.row.Field(field) == LightEventRow::Unchanged();
      });
      if (near != events.end()) {
        near->row.SetField(field, value);
        near->row.SetField(0, near->row.Name() + QLatin1Char('+') + QString::number(light.address));
        continue;
      }
      const char* prefixes[] = {"NoteOff", "NoteOn", "PolyAT", "CtlMsg", "PrgChng"};
      const int named = type == MIDIPlayer::kProgramChange ? p1 : light.address;
      TimedEvent added = Existing(QString::fromLatin1(prefixes[type - 1]) + QString::number(named),
                                  platform::Val(platform::Str(seconds)), {});
      added.row.SetField(field, value);
      events.push_back(added);
    }
  }
  return events;
}

// Dense songs, where a message finds many events near it, some of them
// taken for its channel already, and a show that holds events before: the
// messages spread over two seconds, over a little more than the merge
// window, within it, or all at one instant; some of the show's events at
// times that are no number or infinite.
TEST(MIDILightTrackImport, EveryMergeFindsTheEventASearchThroughEveryEventFinds) {
  std::mt19937 random(1806);
  const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const int spreads[] = {2000, 150, 20, 0};  // ms
  const double odd[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), -0.0};
  for (int round = 0; round < 600; ++round) {
    SCOPED_TRACE(round);
    const int spread = spreads[round % 4];
    std::map<int, std::pair<int, char>> set;
    for (int c = 0; c < 32; ++c)
      if (pick(0, 2) > 0) set[c] = {pick(58, 61), "NACP"[pick(0, 3)]};
    const LightChannels lights = Lights(set);
    Events midi;
    for (int m = pick(0, 60); m > 0; --m) {
      const char* kinds[] = {"90", "80", "A0", "B0", "C0", "91"};
      QByteArray bytes = QByteArray::fromHex(kinds[pick(0, 5)]) + char(pick(58, 61));
      if (static_cast<quint8>(bytes[0]) != 0xC0) bytes += char(pick(0, 127));
      midi.emplace(static_cast<quint32>(pick(0, spread)), bytes);
    }
    std::vector<TimedEvent> show;
    for (int e = pick(0, 8); e > 0; --e) {
      std::map<int, QString> values;
      for (int c = pick(0, 3); c > 0; --c) values[pick(0, 31)] = "1N";
      const double seconds = pick(0, 9) == 0 ? odd[pick(0, 3)] : pick(0, spread) / 1000.0;
      show.push_back(Existing(QStringLiteral("E%1").arg(e), seconds, values));
    }
    const MIDIPlayer::ParsedSong song = Song(midi);
    const MIDILightTrackImport::Result result = MIDILightTrackImport::Import(song, 1, lights, show, 3);
    std::vector<TimedEvent> merged = result.existing;
    merged.insert(merged.end(), result.added.begin(), result.added.end());
    ASSERT_EQ(Look(merged), Look(SearchEveryEvent(song, lights, show)));
  }
}

// Many notes of one pitch, each reaching the 32 light channels at that
// address: every note one event of 32 values, every note off another, at
// each message's time. 16,000 notes a quarter second apart, and 4,000 at one
// instant (where each message finds every event made before it near).
TEST(MIDILightTrackImport, ManyNotesOfOnePitchOnThirtyTwoChannels) {
  const struct {
    const char* file;
    size_t events;
    double apart;  // seconds from one message to the next
  } cases[] = {
      {"notes-16000-one-pitch-32-lights.mid", 32000, 0.125},
      {"lighttrack-4000-notes-at-one-instant.mid", 8000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    QFile file(testsupport::TestFixture(QStringLiteral("reproducers/lighttrack/") + QLatin1String(c.file)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::array<qint32, 16> volumes;
    volumes.fill(100);
    const MIDIPlayer::SMFReadResult read = MIDIPlayer::ReadStandardMIDIFile(file.readAll(), volumes);
    ASSERT_TRUE(read.ok);
    LightChannels lights{};
    for (auto& light : lights) light = {60, QLatin1Char('N')};
    const MIDILightTrackImport::Result result = MIDILightTrackImport::Import(read.song, 1, lights, {}, 2);
    ASSERT_EQ(result.added.size(), c.events);
    QString merged;
    for (int l = 1; l < 32; ++l) merged += QStringLiteral("+60");
    for (size_t e = 0; e < result.added.size(); ++e) {
      const TimedEvent& event = result.added[e];
      const bool on = e % 2 == 0;
      ASSERT_EQ(event.row.Name(), (on ? QStringLiteral("NoteOn60") : QStringLiteral("NoteOff60")) + merged) << e;
      ASSERT_DOUBLE_EQ(event.seconds, c.apart * static_cast<double>(e)) << e;
      for (int l = 0; l < 32; ++l) ASSERT_EQ(event.row.Value(l), on ? "100N" : "0N") << e << " channel " << l;
    }
  }
}

}  // namespace
