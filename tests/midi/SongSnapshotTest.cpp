// The buffered and live songs as the rest of the program sees them: the
// table names read the published songs, a switch never changes a song a
// reader holds, and a failed parse publishes the empty song.
#include <gtest/gtest.h>

#include <QFile>
#include <atomic>
#include <latch>
#include <thread>

#include "midi/MIDIPlayer.h"
#include "platform/FileReference.h"
#include "tests/support/TestSupport.h"

using namespace MIDIPlayer;

namespace {

platform::FolderItem Fixture(const char* name) {
  return platform::FolderItem(testsupport::SharedFixture(QStringLiteral("midi/") + QString::fromLatin1(name)));
}

ParsedSong ReadFixture(const char* name) {
  QFile f(Fixture(name).Path());
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  SMFReadResult r = ReadStandardMIDIFile(f.readAll(), ChannelVolumesFromText(QString()));
  EXPECT_TRUE(r.ok) << name << ": " << r.error.toStdString();
  r.song.File = QString::fromLatin1(name);
  return std::move(r.song);
}

template <typename T, size_t N>
std::vector<T> AsVector(const std::array<T, N>& a) {
  return std::vector<T>(a.begin(), a.end());
}

// Every table is the same, element for element.
bool SameSong(const ParsedSong& a, const ParsedSong& b) {
  return a.File == b.File && a.MIDIClock == b.MIDIClock && a.Times() == b.Times() && a.EventType == b.EventType &&
         a.Channels == b.Channels && a.MIDIParam1 == b.MIDIParam1 && a.MIDIParam2 == b.MIDIParam2 &&
         a.ConductorTime == b.ConductorTime && a.TempoList == b.TempoList && a.TempoTime == b.TempoTime &&
         a.MIDIFileType == b.MIDIFileType && a.TrackCount == b.TrackCount && a.TimeIncrement == b.TimeIncrement &&
         a.ChannelVolume == b.ChannelVolume && a.Lyric == b.Lyric && a.LyricTimes == b.LyricTimes &&
         a.LyricEventClock == b.LyricEventClock && a.LyricChannel == b.LyricChannel;
}

// A view read every way it can be read: a copy, a comparison, a loop, its
// size and ends, and its elements one by one.
template <typename View, typename Table>
void ExpectView(const View& view, const Table& table, const char* name) {
  const std::vector<typename View::value_type> expected(table.begin(), table.end());
  EXPECT_EQ(std::vector<typename View::value_type>(view), expected) << name;
  EXPECT_TRUE(view == expected) << name;
  std::vector<typename View::value_type> looped;
  for (const auto& value : view) looped.push_back(value);
  EXPECT_EQ(looped, expected) << name;
  ASSERT_EQ(view.size(), expected.size()) << name;
  EXPECT_EQ(view.empty(), expected.empty()) << name;
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(view[i], expected[i]) << name << "[" << i << "]";
  if (!expected.empty()) {
    EXPECT_EQ(view.front(), expected.front()) << name;
    EXPECT_EQ(view.back(), expected.back()) << name;
  }
  EXPECT_EQ(view[expected.size()], typename View::value_type()) << name << ": past the end";
}

void ExpectBufferedViewsShow(const ParsedSong& s) {
  ExpectView(MIDIClockBuffered, s.MIDIClock, "MIDIClockBuffered");
  ExpectView(TimesBuffered, s.Times(), "TimesBuffered");
  ExpectView(EventTypeBuffered, s.EventType, "EventTypeBuffered");
  ExpectView(ChannelsBuffered, s.Channels, "ChannelsBuffered");
  ExpectView(MIDIParam1Buffered, s.MIDIParam1, "MIDIParam1Buffered");
  ExpectView(MIDIParam2Buffered, s.MIDIParam2, "MIDIParam2Buffered");
  ExpectView(ConductorTimeBuffered, s.ConductorTime, "ConductorTimeBuffered");
  ExpectView(TempoListBuffered, s.TempoList, "TempoListBuffered");
  ExpectView(TempoTimeBuffered, s.TempoTime, "TempoTimeBuffered");
  ExpectView(ChannelVolumeBuffered, s.ChannelVolume, "ChannelVolumeBuffered");
  ExpectView(Lyric, s.Lyric, "Lyric");
  ExpectView(LyricTimes, s.LyricTimes, "LyricTimes");
  ExpectView(LyricEventClock, s.LyricEventClock, "LyricEventClock");
  ExpectView(LyricChannel, s.LyricChannel, "LyricChannel");
  EXPECT_EQ(qint32(MIDIFileTypeBuffered), s.MIDIFileType);
  EXPECT_EQ(qint32(TrackCountBuffered), s.TrackCount);
  EXPECT_EQ(qint32(TimeIncrementBuffered), s.TimeIncrement);
}

// Null: no live song, every live table empty.
void ExpectLiveViewsShow(const ParsedSong* s) {
  static const ParsedSong none = [] {
    ParsedSong empty;
    empty.MIDIClock = {};
    empty.EventType = {};
    empty.Channels = {};
    empty.MIDIParam1 = {};
    empty.MIDIParam2 = {};
    empty.ConductorTime = {};
    empty.TempoList = {};
    empty.TempoTime = {};
    return empty;
  }();
  const ParsedSong& song = s ? *s : none;
  ExpectView(Times, song.Times(), "Times");
  ExpectView(EventType, song.EventType, "EventType");
  ExpectView(Channels, song.Channels, "Channels");
  ExpectView(MIDIParam1, song.MIDIParam1, "MIDIParam1");
  ExpectView(MIDIParam2, song.MIDIParam2, "MIDIParam2");
  ExpectView(MIDIClock, song.MIDIClock, "MIDIClock");
  ExpectView(TempoList, song.TempoList, "TempoList");
  ExpectView(TempoTime, song.TempoTime, "TempoTime");
  ExpectView(ConductorTime, song.ConductorTime, "ConductorTime");
  ExpectView(ChannelVolume, s ? AsVector(s->ChannelVolume) : std::vector<qint32>(), "ChannelVolume");
  EXPECT_EQ(qint32(MIDIFileType), song.MIDIFileType);
  EXPECT_EQ(qint32(TimeIncrement), song.TimeIncrement);
}

TEST(SongViews, FollowTheParsesAndTheSwitches) {
  const QString halfVolume = QStringLiteral("50,50,50,50,50,50,50,50,50,50,50,50,50,50,50,50");
  ExpectBufferedViewsShow(*BufferedSong());
  ExpectLiveViewsShow(nullptr);

  ParseMIDIFile(Fixture("test-karaoke-kar.mid"), halfVolume);
  const auto first = BufferedSong();
  ASSERT_GT(first->EventCount(), 0);
  ExpectBufferedViewsShow(*first);
  ExpectLiveViewsShow(nullptr);

  SwitchBuffer();
  EXPECT_EQ(LiveSong(), first);  // the same song, not a copy
  ExpectLiveViewsShow(first.get());

  ParseMIDIFile(Fixture("test-multichannel-chords-0.mid"), QString());
  const auto second = BufferedSong();
  ASSERT_NE(second->EventCount(), first->EventCount());
  ExpectBufferedViewsShow(*second);
  ExpectLiveViewsShow(first.get());

  EXPECT_TRUE(SwitchBuffer(MakePersistentReference(Fixture("test-multichannel-chords-0.mid"))));
  ExpectLiveViewsShow(second.get());
  EXPECT_TRUE(MIDIClock == MIDIClockBuffered);
  EXPECT_FALSE(BufferSwapIncomplete);

  // A song made in memory is published the same way.
  auto made = std::make_shared<ParsedSong>(ReadFixture("test-2-tracks-type-2.mid"));
  PublishBufferedSong(made);
  ExpectBufferedViewsShow(*made);
  ExpectLiveViewsShow(second.get());
  EXPECT_FALSE(MIDIClock == MIDIClockBuffered);
  SwitchBuffer();
  ExpectLiveViewsShow(made.get());
}

TEST(SongViews, AHeldSongStaysWholeWhileSongsAreSwitchedUnderIt) {
  const auto a = std::make_shared<const ParsedSong>(ReadFixture("test-c-major-scale.mid"));
  const auto b = std::make_shared<const ParsedSong>(ReadFixture("test-karaoke-kar.mid"));
  ASSERT_FALSE(SameSong(*a, *b));
  const ParsedSong copyOfA = *a;
  PublishBufferedSong(a);
  SwitchBuffer();

  // The player's side: holds the song it took, and keeps taking the live one.
  constexpr int kSightingsOfEach = 50;
  std::latch holding(1);
  std::atomic<bool> stop{false};
  std::atomic<int> seenA{0}, seenB{0}, mixed{0}, heldChanged{0};
  std::thread player([&] {
    const std::shared_ptr<const ParsedSong> held = LiveSong();
    holding.count_down();
    while (!stop) {
      if (!SameSong(*held, copyOfA)) ++heldChanged;
      const std::shared_ptr<const ParsedSong> now = LiveSong();
      if (SameSong(*now, *a))
        ++seenA;
      else if (SameSong(*now, *b))
        ++seenB;
      else
        ++mixed;
      // A whole table through its name is one song's table too.
      const std::vector<double> times = Times;
      if (times != a->Times() && times != b->Times()) ++mixed;
      std::vector<qint32> looped;
      for (qint32 clock : MIDIClock) looped.push_back(clock);
      if (looped != a->MIDIClock && looped != b->MIDIClock) ++mixed;
    }
    if (!SameSong(*held, copyOfA)) ++heldChanged;
  });

  // The user interface's side: reads the next song and switches, again and
  // again, until the player has seen each song often.
  holding.wait();
  int switches = 0;
  for (; (seenA < kSightingsOfEach || seenB < kSightingsOfEach) && switches < 1000000; ++switches) {
    PublishBufferedSong(switches % 2 == 0 ? b : a);
    SwitchBuffer();
  }
  stop = true;
  player.join();

  EXPECT_EQ(mixed, 0) << "a reader saw parts of two songs";
  EXPECT_EQ(heldChanged, 0) << "a held song changed";
  EXPECT_GE(seenA, kSightingsOfEach);
  EXPECT_GE(seenB, kSightingsOfEach);
  EXPECT_TRUE(SameSong(*a, copyOfA));
  EXPECT_EQ(LiveSong(), switches % 2 == 0 ? a : b);
}

TEST(SongViews, AFailedParsePublishesTheEmptySong) {
  const QString volumesText = QStringLiteral("10,20,30,40,50,60,70,80,90,100,0,10,20,30,40,50");
  const QByteArray karaoke = testsupport::ReadFile(Fixture("test-karaoke-kar.mid").Path());
  struct Case {
    const char* what;
    QString path;
    bool reportsError;
  };
  const Case cases[] = {
      {"not a MIDI file", Fixture("test-not-a-midi-file.mid").Path(), true},
      // A header of format 1 and 3 tracks, then the file ends: the division reads 0.
      {"cut short inside its header", testsupport::WriteFile(QStringLiteral("cut.mid"), karaoke.left(12)), true},
      {"missing", testsupport::TestHome() + QStringLiteral("/missing.mid"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParseMIDIFile(Fixture("test-c-major-scale.mid"), QString());
    SwitchBuffer();
    const auto before = BufferedSong();
    const auto live = LiveSong();

    const platform::FolderItem file(c.path);
    ParseMIDIFile(file, volumesText);
    EXPECT_EQ(LastParseError.startsWith(QStringLiteral("Invalid MIDI File!")), c.reportsError)
        << LastParseError.toStdString();
    EXPECT_EQ(LastParseError.isEmpty(), !c.reportsError);
    EXPECT_FALSE(Parsing);

    // Only the dummy entries and the default tempo, the row's channel
    // volumes, the file's reference, and the header of the song before.
    ParsedSong expected;
    expected.File = MakePersistentReference(file);
    expected.ChannelVolume = ChannelVolumesFromText(volumesText);
    expected.MIDIFileType = before->MIDIFileType;
    expected.TrackCount = before->TrackCount;
    expected.TimeIncrement = before->TimeIncrement;
    const auto failed = BufferedSong();
    EXPECT_TRUE(SameSong(*failed, expected));
    EXPECT_EQ(failed->EventCount(), 0);
    EXPECT_EQ(failed->TempoList, std::vector<qint32>{kDefaultTempo});
    ExpectBufferedViewsShow(*failed);

    // The live song is not touched, and the failed song is the one a switch takes.
    EXPECT_EQ(LiveSong(), live);
    EXPECT_TRUE(SwitchBuffer(MakePersistentReference(file)));
    ExpectLiveViewsShow(failed.get());
  }
}

}  // namespace
