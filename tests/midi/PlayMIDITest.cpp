// The MIDI song player playing a song to the song destination on the
// Virtual MIDI system's clock: each event leaves at its due time, passes of
// a loop ending, the ending modes and stop requests, the notes-off at the end.
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <array>
#include <atomic>
#include <thread>

#include "midi/CoreMIDI.h"
#include "midi/MIDISongPlayerState.h"
#include "midi/MidiSystem.h"
#include "midi/PlayMIDI.h"
#include "midi/StandardMIDIFile.h"
#include "platform/NumberText.h"
#include "tests/support/TestSupport.h"

using MIDIPlayer::ParsedSong;
using MIDIPlayer::PlayMIDI;
using Ending = PlayMIDI::Ending;

namespace {

// Note-ons on channel 1 at the given times (microseconds), 480 ticks a beat
// at 500,000 microseconds a beat.
std::shared_ptr<ParsedSong> NotesAt(const std::vector<double>& times) {
  auto s = std::make_shared<ParsedSong>();
  int note = 60;
  for (double t : times) {
    s->EventType.push_back(2);
    s->Channels.push_back(1);
    s->MIDIParam1.push_back(note++);
    s->MIDIParam2.push_back(127);
    s->MIDIClock.push_back(qint32(t / 500000 * 480));
  }
  s->TimeIncrement = 480;
  return s;
}

struct Sent {
  quint64 timeNs;
  std::vector<quint8> bytes;
};

class PlayMIDITest : public ::testing::Test {
 protected:
  void SetUp() override {
    MidiSystem::SelectBackend(MidiSystem::Backend::Virtual);
    MidiSystem::Virtual::Reset();
    CoreMIDI::SetCurrentDest(MidiSystem::Virtual::AddDestination(QStringLiteral("Synth")));
    CoreMIDI::CMInitMIDI();
    host.Settings = [this] { return settings; };
    host.EndingMode = [this] { return mode; };
    host.ShowStopped = [] { return false; };
    host.PassStarting = [this](int pass) {
      passes.push_back(pass);
      passTimes.push_back(MidiSystem::Virtual::Now());
    };
    host.LastEventSent = [this] { ++lastEventSent; };
    host.PlayingOut = [this](bool on) { playingOut.push_back(on); };
    // Waiting moves the MIDI clock; a test's event can act at a given time.
    host.Sleep = [this](double micros) {
      MidiSystem::Virtual::AdvanceClock(quint64(micros * 1000));
      if (at && MidiSystem::Virtual::Now() >= atNs) {
        auto action = std::move(at);
        at = nullptr;
        action();
      }
    };
    start.resetControllers = false;
  }
  // The note-ons that left, with their times relative to `origin`.
  std::vector<std::pair<double, int>> NotesOut(quint64 originNs) const {
    std::vector<std::pair<double, int>> out;
    for (const auto& m : MidiSystem::Virtual::Delivered())
      if (m.Bytes.size() == 3 && (m.Bytes[0] & 0xF0) == 0x90) out.emplace_back((m.TimeNs - originNs) / 1000.0, m.Bytes[1]);
    return out;
  }
  void When(double micros, std::function<void()> action) {
    atNs = quint64(micros * 1000);
    at = std::move(action);
  }

  PlayMIDI::Host host;
  PlayMIDI::SongStart start;
  MIDIPlayer::RowSettings settings;
  QString mode = QStringLiteral("On");
  std::vector<int> passes;
  std::vector<quint64> passTimes;
  std::vector<bool> playingOut;
  int lastEventSent = 0;
  quint64 atNs = 0;
  std::function<void()> at;
};

}  // namespace

TEST_F(PlayMIDITest, EveryEventLeavesAtItsDueTime) {
  const quint64 origin = MidiSystem::Virtual::Now();
  PlayMIDI player(host);
  EXPECT_EQ(player.PlaySong(NotesAt({0, 250000, 1000000, 3900000}), start), Ending::EndOfRun);
  // The last event left half a second early; the system plays it on time.
  MidiSystem::Virtual::AdvanceClock(1000000000);
  EXPECT_EQ(NotesOut(origin),
            (std::vector<std::pair<double, int>>{{0, 60}, {250000, 61}, {1000000, 62}, {3900000, 63}}));
  EXPECT_EQ(passes, (std::vector<int>{0}));
  EXPECT_GT(lastEventSent, 0);
  EXPECT_FALSE(MIDIPlayer::MIDIIsPlaying);
  // The song's volume on every channel came first.
  const std::vector<MidiSystem::Virtual::Message> delivered = MidiSystem::Virtual::Delivered();
  ASSERT_FALSE(delivered.empty());
  EXPECT_EQ(delivered.front().Bytes, (std::vector<quint8>{0xB0, 7, 127}));
}

TEST_F(PlayMIDITest, AStopRequestEndsTheSongAndSilencesIt) {
  const quint64 origin = MidiSystem::Virtual::Now();
  start.notesOffAtEnd = true;
  When(origin / 1000.0 + 1200000, [] { MIDIPlayer::StopPlaying = true; });
  PlayMIDI player(host);
  EXPECT_EQ(player.PlaySong(NotesAt({0, 1000000, 2000000, 3000000}), start), Ending::EndOfRun);
  // Events leave half a second ahead: what was due by 1.7 s went out.
  EXPECT_EQ(NotesOut(origin).size(), 2u);
  EXPECT_EQ(lastEventSent, 0);
  // Every note of every channel is switched off at the end.
  int notesOff = 0;
  for (const auto& m : MidiSystem::Virtual::Delivered())
    if (m.Bytes.size() == 3 && (m.Bytes[0] & 0xF0) == 0x80) ++notesOff;
  EXPECT_GE(notesOff, 16 * 128);
}

// Whoever waits for the player to end reads MIDIIsPlaying: while it still
// reads true the player may send, so the notes-off at the end must have left
// before it reads false.
TEST_F(PlayMIDITest, ThePlayerReadsAsPlayingUntilItsNotesOffHaveLeft) {
  static std::atomic<int> sentWhileNotPlaying;
  static std::atomic<int> notesOff;
  sentWhileNotPlaying = 0;
  notesOff = 0;
  MidiSystem::Virtual::WatchDeliveries([](const MidiSystem::Virtual::Message& m) {
    if (m.Bytes.size() == 3 && (m.Bytes[0] & 0xF0) == 0x80) ++notesOff;
    if (!MIDIPlayer::MIDIIsPlaying) ++sentWhileNotPlaying;
  });
  start.notesOffAtEnd = true;
  PlayMIDI player(host);
  EXPECT_EQ(player.PlaySong(NotesAt({0, 250000}), start), Ending::EndOfRun);
  MidiSystem::Virtual::WatchDeliveries(nullptr);
  EXPECT_GE(notesOff, 16 * 128);
  EXPECT_EQ(sentWhileNotPlaying, 0);
  EXPECT_FALSE(MIDIPlayer::MIDIIsPlaying);
}

// The show may choose the song destination while the player's thread sends:
// every message goes whole to one destination, those sent before the choice
// to the old one and those after it to the new one.
TEST_F(PlayMIDITest, ADestinationChosenWhileTheSongPlaysTakesOverBetweenTwoMessages) {
  const QString second = MidiSystem::Virtual::AddDestination(QStringLiteral("Second"));
  const quint64 origin = MidiSystem::Virtual::Now();
  std::atomic<bool> chosen{false};
  // From two seconds into the song the player waits for the choice.
  host.Sleep = [&](double micros) {
    MidiSystem::Virtual::AdvanceClock(quint64(micros * 1000));
    while (MidiSystem::Virtual::Now() >= origin + 2000000000ull && !chosen) std::this_thread::yield();
  };
  std::vector<double> times;
  for (int i = 0; i < 16; ++i) times.push_back(i * 250000.0);
  PlayMIDI player(host);
  std::thread playing([&] { player.PlaySong(NotesAt(times), start); });
  // The choice falls while the song's first messages leave.
  while (MidiSystem::Virtual::Delivered().empty()) std::this_thread::yield();
  CoreMIDI::SetCurrentDest(second);
  chosen = true;
  playing.join();
  MidiSystem::Virtual::AdvanceClock(1000000000);
  QStringList order;
  for (const auto& m : MidiSystem::Virtual::Delivered())
    if (order.isEmpty() || order.back() != m.Destination) order << m.Destination;
  EXPECT_EQ(order, QStringList({"Synth", "Second"}));
}

TEST_F(PlayMIDITest, EndingModesDecideWhatFollows) {
  const struct {
    const char* mode;
    Ending ending;
  } cases[] = {{"On", Ending::EndOfRun}, {"Off", Ending::NextSong}};
  for (const auto& c : cases) {
    mode = QString::fromLatin1(c.mode);
    MIDIPlayer::EarliestStartTime = 0;
    const double begin = MidiSystem::Virtual::Now() / 1000.0;
    PlayMIDI player(host);
    EXPECT_EQ(player.PlaySong(NotesAt({0, 1000000}), start), c.ending) << c.mode;
    if (c.ending == Ending::NextSong) {
      // The next song starts on the beat after the last event sent.
      EXPECT_DOUBLE_EQ(MIDIPlayer::EarliestStartTime, begin + 1500000) << c.mode;
    }
  }
}

TEST_F(PlayMIDITest, LoopPassesRepeatUntilTheStopCommand) {
  mode = QStringLiteral("LoopPartialGo");
  const quint64 origin = MidiSystem::Virtual::Now();
  PlayMIDI player(host);
  // The transport's stop request does not end a loop; the stop command does.
  MIDIPlayer::StopPlaying = true;
  When(origin / 1000.0 + 4000000, [&player] { player.StopLoopedAudio = true; });
  start.startNote = 1;
  EXPECT_EQ(player.PlaySong(NotesAt({0, 1000000}), start), Ending::NextSong);
  // A pass of a song ending at 1 s lasts 1.5 s.
  const auto notes = NotesOut(origin);
  ASSERT_GE(notes.size(), 4u);
  for (size_t i = 0; i < notes.size(); ++i)
    EXPECT_DOUBLE_EQ(notes[i].first, (i / 2) * 1500000.0 + (i % 2) * 1000000.0) << i;
  EXPECT_GE(passes.size(), 3u);
}

TEST_F(PlayMIDITest, AStoppedLoopThatGoesOnPlaysTheRestOutFirst) {
  mode = QStringLiteral("LoopGo");
  const quint64 origin = MidiSystem::Virtual::Now();
  PlayMIDI player(host);
  When(origin / 1000.0 + 2000000, [&player] { player.StopLoopedAudio = true; });
  EXPECT_EQ(player.PlaySong(NotesAt({0, 1000000, 2000000, 3000000}), start), Ending::NextSong);
  MidiSystem::Virtual::AdvanceClock(1000000000);
  // The first pass ran to its end although the stop came at 2 s.
  EXPECT_EQ(NotesOut(origin).size(), 4u);
  EXPECT_EQ(playingOut, (std::vector<bool>{true, false}));
}

TEST_F(PlayMIDITest, AnEmptyLoopedSongPassesOncePerLoopLength) {
  mode = QStringLiteral("LoopPartialStop");
  const quint64 origin = MidiSystem::Virtual::Now();
  PlayMIDI* playing = nullptr;
  // Passes that took no time would never reach the stop: end them here.
  host.PassStarting = [this, &playing](int pass) {
    passes.push_back(pass);
    if (passes.size() > 50) playing->StopLoopedAudio = true;
  };
  PlayMIDI player(host);
  playing = &player;
  When(origin / 1000.0 + 2100000, [&player] { player.StopLoopedAudio = true; });
  EXPECT_EQ(player.PlaySong(std::make_shared<ParsedSong>(), start), Ending::EndOfRun);
  // One beat a pass: passes at 0, 0.5, 1, 1.5 and 2 s (each begun half a
  // second ahead of its start), not one after the other at once.
  EXPECT_LE(passes.size(), 6u);
  EXPECT_GE(passes.size(), 4u);
}

// The reproducers' rows: enabled tracks, original instruments, instruments,
// transposition, song volume and tuning, one a line, then a small song. Their
// numbers lie far outside any int; played through the external player, what
// cannot be a MIDI message is not sent and the rest goes out as composed.
TEST_F(PlayMIDITest, RowNumbersFarOutsideAnyIntSendOnlyWhatFits) {
  const struct {
    const char* file;
    std::vector<std::vector<quint8>> song;  // the song's own messages, in order
  } cases[] = {
      // The notes transposed past any note are not sent.
      {"transpose-1e19.bin", {{0xC0, 5}, {0xB0, 7, 100}}},
      // An instrument past any program is not sent; the notes are.
      {"instrument-1e300.bin", {{0xB0, 7, 100}, {0x90, 60, 50}, {0x80, 60, 0}}},
      // A song volume past any level: neither the level nor the note-on fits.
      {"song-volume-1e10.bin", {{0xC0, 5}, {0x80, 60, 0}}},
      {"found-by-fuzzer-instrument-minus-1e50.bin", {}},
  };
  const QDir folder(testsupport::TestFixture("reproducers/midirow"));
  EXPECT_EQ(folder.entryList(QDir::Files).size(), qsizetype(std::size(cases)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QByteArray bytes = testsupport::ReadFile(folder.filePath(c.file));
    QList<QByteArray> lines = bytes.split('\n');
    ASSERT_GT(lines.size(), 6);
    settings.enabledTracks = QString::fromUtf8(lines[0]);
    settings.originalInstruments = QString::fromUtf8(lines[1]);
    settings.instruments = QString::fromUtf8(lines[2]);
    settings.transpose = QString::fromUtf8(lines[3]);
    settings.songVolume = platform::Val(QString::fromUtf8(lines[4]));
    settings.tuning = platform::ValInt(QString::fromUtf8(lines[5]));
    start.songVolume = platform::ValInt(QString::fromUtf8(lines[4]));
    qsizetype at = 0;
    for (int k = 0; k < 6; ++k) at = bytes.indexOf('\n', at) + 1;
    std::array<qint32, 16> volumes;
    volumes.fill(100);
    const MIDIPlayer::SMFReadResult read = MIDIPlayer::ReadStandardMIDIFile(bytes.mid(at), volumes);
    ASSERT_TRUE(read.ok) << read.error.toStdString();

    MidiSystem::Virtual::ClearDelivered();
    PlayMIDI player(host);
    player.PlaySong(std::make_shared<ParsedSong>(read.song), start);
    MidiSystem::Virtual::AdvanceClock(1000000000);
    std::vector<std::vector<quint8>> song;
    int levels = 0;
    for (const auto& m : MidiSystem::Virtual::Delivered()) {
      for (size_t k = 1; k < m.Bytes.size(); ++k) ASSERT_LT(m.Bytes[k], 0x80) << "a data byte out of range";
      // The channel levels of the start, sent before the song; 127 scaled
      // by the song's volume fits only for the ordinary volume.
      if (song.empty() && levels < 16 && m.Bytes.size() == 3 && (m.Bytes[0] & 0xF0) == 0xB0 && m.Bytes[1] == 7 &&
          m.Bytes[2] == 127) {
        ++levels;
        continue;
      }
      song.push_back(m.Bytes);
    }
    if (std::string(c.file).rfind("found-by-fuzzer", 0) == 0) continue;  // only that nothing out of range left
    EXPECT_EQ(levels, std::string(c.file) == "song-volume-1e10.bin" ? 0 : 16);
    EXPECT_EQ(song, c.song);
  }
}

TEST(ExternalMIDI, TheStartEventFollowsThePosition) {
  const std::vector<double> times = {0, 0, 1000000, 2500000};
  const struct {
    double position;
    int start;
  } cases[] = {{0, 0}, {0.5, 1}, {1.0, 1}, {1.0001, 2}, {2.5, 2}, {99, 3}};
  for (const auto& c : cases) EXPECT_EQ(MIDIPlayer::StartEventAt(times, c.position), c.start) << c.position;
  EXPECT_EQ(MIDIPlayer::StartEventAt({0}, 5), 0);
}

TEST(ExternalMIDI, TheSongDestinationIsFoundByItsNameIgnoringCase) {
  const std::vector<MidiSystem::Endpoint> endpoints = {
      {"1:0", "Synth"}, {"2:0", "Piano"}, {"3:0", "SYNTH"}};
  EXPECT_EQ(MIDIPlayer::FindSongDestination(endpoints, "synth", false), std::optional<QString>("1:0"));
  EXPECT_EQ(MIDIPlayer::FindSongDestination(endpoints, "synth", true), std::optional<QString>("3:0"));
  EXPECT_EQ(MIDIPlayer::FindSongDestination(endpoints, "QuickTime Audio", false), std::nullopt);
}
