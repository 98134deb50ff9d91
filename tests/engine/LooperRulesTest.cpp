// What the audio looper does at each tick and when a song's audio stops, by
// the song's ending mode.
#include <gtest/gtest.h>

#include "engine/LooperRules.h"

namespace {

using LooperRules::Stopping;
using LooperRules::Tick;

struct TickCase {
  bool stopped;
  const char* mode;
  bool stopRequested;
  int row;
  Tick expected;
};

TEST(LooperRulesTest, EachTickActsByModeStopRequestAndPlayer) {
  const TickCase cases[] = {
      // Playing on, nothing asked.
      {false, "LoopGo", false, 3, Tick::None},
      {false, "On", false, 3, Tick::None},
      // A single pass that has ended is handled; a stopped loop keeps waiting.
      {true, "On", false, 3, Tick::SinglePassEnded},
      {true, "Off", true, 3, Tick::SinglePassEnded},
      {true, "LoopGo", false, 3, Tick::None},
      {true, "LoopPartialStop", false, 3, Tick::None},
      // A stop request still ends a loop whose player has stopped.
      {true, "LoopGo", true, 3, Tick::CutNow},
      {true, "LoopPartialStop", true, 3, Tick::CutNow},
      // An unknown mode plays once: its end is never waited for in vain.
      {true, "", false, 3, Tick::SinglePassEnded},
      // Stop requests.
      {false, "LoopPartialGo", true, 3, Tick::CutNow},
      {false, "LoopPartialStop", true, 3, Tick::CutNow},
      {false, "LoopGo", true, -2, Tick::CutNow},
      {false, "On", true, -2, Tick::CutNow},
      {false, "On", true, 3, Tick::OrdinaryStop},
      {false, "Off", true, 0, Tick::OrdinaryStop},
      {false, "", true, 0, Tick::OrdinaryStop},
      {false, "LoopGo", true, 0, Tick::PlayOutLastPass},
      {false, "LoopStop", true, 0, Tick::PlayOutLastPass},
  };
  for (const TickCase& c : cases)
    EXPECT_EQ(LooperRules::OnTick(c.stopped, QString::fromLatin1(c.mode), c.stopRequested, c.row), c.expected)
        << c.mode << " stopped=" << c.stopped << " stop=" << c.stopRequested << " row=" << c.row;
}

TEST(LooperRulesTest, StoppingAudioWaitsContinuesOrFinishes) {
  const struct {
    int playing;
    const char* mode;
    Stopping expected;
  } cases[] = {
      {4, "LoopGo", Stopping::WaitForEnd},        {4, "Off", Stopping::WaitForEnd},
      {4, "LoopStop", Stopping::WaitForEnd},      {4, "On", Stopping::WaitForEnd},
      {4, "LoopPartialGo", Stopping::NextSongNow}, {4, "LoopPartialStop", Stopping::Finish},
      {4, "", Stopping::Finish},                  {-2, "LoopGo", Stopping::Finish},
      {-2, "LoopPartialGo", Stopping::Finish},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LooperRules::OnAudioStopping(c.playing, QString::fromLatin1(c.mode)), c.expected) << c.mode;
}

}  // namespace

TEST(LooperRulesTest, TheNextSongFollowsOnFromTheLastPassOfASongThatContinues) {
  using LooperRules::FollowOn;
  const struct {
    bool stopped;
    const char* mode;
    bool stopRequested;
    FollowOn expected;
  } cases[] = {
      {false, "Off", false, FollowOn::Arm},
      // Stopped: it may have started in the audio path already, and the
      // hand-over that follows plays it.
      {true, "Off", false, FollowOn::Keep},
      {true, "Off", true, FollowOn::Keep},
      // A stop asked for ends the show after this song.
      {false, "Off", true, FollowOn::Cancel},
      // A loop that goes on: a stop makes this pass the last, and the next
      // song follows it; without one the song loops on.
      {false, "LoopGo", true, FollowOn::Arm},
      {true, "LoopGo", true, FollowOn::Keep},
      {false, "LoopGo", false, FollowOn::Cancel},
      {true, "LoopGo", false, FollowOn::Cancel},
      // A cut partial loop hands over at once; the other endings stop the show.
      {false, "LoopPartialGo", true, FollowOn::Cancel},
      {false, "LoopStop", true, FollowOn::Cancel},
      {false, "LoopPartialStop", true, FollowOn::Cancel},
      {false, "On", false, FollowOn::Cancel},
      {true, "On", false, FollowOn::Cancel},
      {false, "On", true, FollowOn::Cancel},
      {false, "LoopPartialGo", false, FollowOn::Cancel},
      {false, "LoopStop", false, FollowOn::Cancel},
      {false, "off", false, FollowOn::Cancel},
      {false, "loopgo", true, FollowOn::Cancel},
      {false, "", false, FollowOn::Cancel},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LooperRules::NextSongFollowOn(c.stopped, QString::fromLatin1(c.mode), c.stopRequested), c.expected)
        << c.mode << " stopped=" << c.stopped << " stop=" << c.stopRequested;
}
