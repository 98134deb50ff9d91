// The walk over one channel's messages that the editors' channel imports share.
#include "midi/ChannelMessages.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Entries 1-4 at ticks 480, 960, 960, 1440 (a beat each at the default
// tempo and 480 ticks a beat: 0.5 s, 1 s, 1 s, 1.5 s) on channels 1, 2, 1, 1.
MIDIPlayer::ParsedSong Song() {
  MIDIPlayer::ParsedSong song;
  song.TimeIncrement = 480;
  const struct {
    qint32 clock;
    quint8 channel;
  } events[] = {{480, 1}, {960, 2}, {960, 1}, {1440, 1}};
  for (const auto& e : events) {
    song.MIDIClock.push_back(e.clock);
    song.EventType.push_back(MIDIPlayer::kNoteOn);
    song.Channels.push_back(e.channel);
    song.MIDIParam1.push_back(60);
    song.MIDIParam2.push_back(100);
  }
  return song;
}

TEST(ChannelMessages, EachMessageOfTheChannelInTheSongsOrderWithItsTime) {
  using Taken = std::vector<std::pair<size_t, double>>;
  const struct {
    const char* what;
    int channel;
    int shortTable;  // 0 none; else the table cut to 4 entries: 1 clock, 2 kind, 3 channel, 4 data 1, 5 data 2
    Taken taken;
  } cases[] = {
      {"channel 1", 1, 0, {{1, 0.5}, {3, 1.0}, {4, 1.5}}},
      {"channel 2", 2, 0, {{2, 1.0}}},
      {"a channel with no message", 3, 0, {}},
      {"channel 0 is the placeholder's, never a message", 0, 0, {}},
      {"the clocks end early", 1, 1, {{1, 0.5}, {3, 1.0}}},
      {"the kinds end early", 1, 2, {{1, 0.5}, {3, 1.0}}},
      {"the channels end early", 1, 3, {{1, 0.5}, {3, 1.0}}},
      {"the first data bytes end early", 1, 4, {{1, 0.5}, {3, 1.0}}},
      {"the second data bytes end early", 1, 5, {{1, 0.5}, {3, 1.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MIDIPlayer::ParsedSong song = Song();
    switch (c.shortTable) {
      case 1: song.MIDIClock.resize(4); break;
      case 2: song.EventType.resize(4); break;
      case 3: song.Channels.resize(4); break;
      case 4: song.MIDIParam1.resize(4); break;
      case 5: song.MIDIParam2.resize(4); break;
      default: break;
    }
    Taken taken;
    MIDIPlayer::ForEachChannelMessage(song, c.channel, [&](size_t i, double seconds) { taken.emplace_back(i, seconds); });
    EXPECT_EQ(taken, c.taken);
  }
}

}  // namespace
