// The show loop's steps over a song's cue lists without a window, on the hand
// clock: which rows a tick fires and in what order, when the loop is to look
// again, the lyrics held back while a hotkey of the same moment is on its
// way, the song before's lyric kept until the next song is heard, the light
// pass a cleared light list asks for, and the stopped loop, the placing
// before a start and the last look at a stop.
#include "engine/ShowCueLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LightSender.h"
#include "engine/ShowCueList.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "tests/support/lighting/RecordingLightOutput.h"

namespace {

// What the lists fired, in order: "h1.0" a hotkey row of 1.0 s, "l", "m".
std::vector<std::string>* fired = nullptr;
template <char Kind>
void Fire(const double& cue) {
  if (fired) fired->push_back(Kind + QString::number(cue).toStdString());
}

class ShowCueLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fired = &cues;
    clock = &platform::Clock::InstallHandClock(1'000'000);
    loop.Follow(&lyrics, &lights, &midi, &hotkeys);
    loop.SetHooks({[this] { return manualLyrics; }, [this] { ++displaysCleared; }, [this] { return hotkeyOnItsWay; }});
  }
  void TearDown() override { fired = nullptr; }

  template <class List>
  static void Rows(List& list, std::initializer_list<double> times) {
    for (double t : times) list.AddRow({t, QString::number(t), t});
  }
  void LyricRows(std::initializer_list<double> times) {
    for (double t : times) lyrics.AddRow({QStringLiteral("line"), QString(), QString::number(t)});
  }
  qint64 Tick(double position) { return loop.ShowTick({position, 1.0, true, 20}); }

  std::vector<std::string> cues;
  platform::HandClock* clock = nullptr;
  bool running = true;
  bool manualLyrics = false;
  bool hotkeyOnItsWay = false;
  int displaysCleared = 0;
  testsupport::RecordingLightOutput output;
  LightSender sender{running};
  ShowCueLoop loop{running, sender};
  LyricCueList lyrics;
  TypedCueList<double> lights{nullptr, &Fire<'l'>};
  TypedCueList<double> midi{nullptr, &Fire<'m'>};
  TypedCueList<double> hotkeys{nullptr, &Fire<'h'>};
};

TEST_F(ShowCueLoopTest, EachTickFiresOneDueRowPerListHotkeysFirstAndSaysWhenToLookAgain) {
  Rows(hotkeys, {1.0, 1.0});
  Rows(lights, {1.0, 2.0});
  Rows(midi, {0.5, 1.0});
  LyricRows({0.25, 1.0, 3.0});
  const struct {
    double position;
    std::vector<std::string> fires;
    int lyric;     // the lyric row shown after the tick
    qint64 wake;   // microseconds until the next look; -1 the loop's own period
  } ticks[] = {
      {0.1, {}, -1, -1},                     // the first cue (a lyric at 0.25) lies beyond the next period
      {0.24, {}, -1, 10'000},                // it falls between two periods: woken at its time
      {0.25, {}, 0, -1},
      {0.5, {"m0.5"}, 0, -1},
      {0.99, {}, 0, 10'000},
      {1.0, {"h1", "l1", "m1"}, 1, 0},       // the second hotkey at 1.0 is due at once: the next pass
      {1.0, {"h1"}, 1, -1},
      {1.5, {}, 1, -1},
      {2.0, {"l2"}, 1, -1},
  };
  for (const auto& t : ticks) {
    SCOPED_TRACE(t.position);
    cues.clear();
    EXPECT_NEAR(double(Tick(t.position)), double(t.wake), 1.0);
    EXPECT_EQ(cues, t.fires);
    EXPECT_EQ(lyrics.ListIndex(), t.lyric);
  }
}

TEST_F(ShowCueLoopTest, TheLyricsWaitForAHotkeyOfTheSameMomentUntilItIsAtItsTargetForThreeMillisecondsAtMost) {
  const struct {
    const char* what;
    bool underWay;
    std::vector<qint64> advances;  // clock steps (microseconds) between the ticks after the firing one
    std::vector<int> lyricAfter;   // the lyric row after each of those ticks
    qint64 firstWake;              // the firing tick's next look
  } cases[] = {
      {"a hotkey at its target at once", false, {}, {}, -1},
      {"a hotkey still on its way", true, {250, 250, 2500}, {-1, -1, 0}, 250},
      {"a hotkey that arrives after half a millisecond", true, {500}, {0}, 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    hotkeys.Assign({{1.0, "1", 1.0}});
    lyrics.SetLines({});
    LyricRows({1.0});
    hotkeyOnItsWay = c.underWay;
    EXPECT_EQ(Tick(1.0), c.firstWake);
    EXPECT_EQ(lyrics.ListIndex(), c.underWay ? -1 : 0) << "at the hotkey's own tick";
    for (size_t i = 0; i < c.advances.size(); ++i) {
      clock->Advance(c.advances[i]);
      if (c.advances.size() == 1) hotkeyOnItsWay = false;  // at its target now
      const qint64 wake = Tick(1.0);
      EXPECT_EQ(lyrics.ListIndex(), c.lyricAfter[i]) << "tick " << i;
      if (c.lyricAfter[i] < 0) {
        EXPECT_GE(wake, 0) << "a waiting lyric asks for no look of its own";
      }
    }
    EXPECT_EQ(loop.LyricsWaitingSince(), -1);
  }
}

TEST_F(ShowCueLoopTest, TheLyricOfTheSongBeforeStaysUntilTheNextSongIsHeard) {
  const struct {
    const char* what;
    bool manual;
    std::initializer_list<double> lyricRows;
    int cleared;  // the displays cleared once the song is heard
    int lyric;    // and the row then shown
  } cases[] = {
      {"no line at the song's first sound", false, {2.0}, 1, -1},
      {"a line at the song's first sound", false, {0.0, 2.0}, 0, 0},
      {"lyrics stepped by hand", true, {0.0}, 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    manualLyrics = c.manual;
    displaysCleared = 0;
    lyrics.SetLines({});
    LyricRows(c.lyricRows);
    loop.KeepLyricUntilHeard();
    EXPECT_TRUE(loop.LyricsWaitForHeardStart());
    // Not yet heard: the lyric stays, and the loop looks again at the first sound.
    EXPECT_EQ(Tick(-0.05), -1);
    EXPECT_EQ(displaysCleared, 0);
    EXPECT_NEAR(double(Tick(-0.002)), 2000.0, 1.0) << "the first sound (within the due margin) is not looked at";
    EXPECT_TRUE(loop.LyricsWaitForHeardStart());
    Tick(0.0);
    EXPECT_FALSE(loop.LyricsWaitForHeardStart());
    EXPECT_EQ(displaysCleared, c.cleared);
    EXPECT_EQ(lyrics.ListIndex(), c.lyric);
  }
  // With no show running nothing waits.
  loop.KeepLyricUntilHeard();
  running = false;
  EXPECT_FALSE(loop.LyricsWaitForHeardStart());
}

TEST_F(ShowCueLoopTest, ALightListClearedWithTheSenderRunningSendsEveryChannelOnceTheSongIsHeard) {
  platform::Timer senderTimer(nullptr, platform::Timer::ModeMultiple, 35);
  sender.SetTimer(&senderTimer);
  // As the window wires it: each move of the light list is the sender's cue.
  lights.Change = [this] { sender.CueReached(lights.ListIndex(), {}, 0); };
  Rows(lights, {5.0});
  lights.SetListIndex(0);
  lights.DeleteAllRows();  // a song's start clears the list
  ASSERT_TRUE(sender.PassDue());
  EXPECT_EQ(Tick(-0.5), -1);
  EXPECT_TRUE(sender.PassDue()) << "sent before the song is heard";
  EXPECT_NEAR(double(Tick(-0.002)), 2000.0, 1.0) << "the first sound (within the due margin) is not looked at";
  EXPECT_TRUE(sender.PassDue());
  Tick(-0.000'1);
  EXPECT_FALSE(sender.PassDue()) << "the pass did not go with the song's first sound";
  // A sender switched off meanwhile sends nothing; the pass is no longer due.
  lights.Assign({{5.0, "5", 5.0}});
  lights.SetListIndex(0);
  lights.DeleteAllRows();
  senderTimer.SetMode(platform::Timer::ModeOff);
  EXPECT_TRUE(sender.PassDue());
  Tick(0.0);
  EXPECT_FALSE(sender.PassDue());
  lights.Change = nullptr;
  sender.SetTimer(nullptr);
}

TEST_F(ShowCueLoopTest, StoppedTheLyricsFollowAPositionThatMovedPlacedAndLastLooksFireWhatIsDue) {
  LyricRows({1.0, 2.0});
  running = false;
  const struct {
    double position;
    int lyric;
    int cleared;
  } stopped[] = {{1.5, 0, 0}, {1.5, 0, 0}, {0.5, -1, 1}, {2.0, 1, 1}};
  for (const auto& s : stopped) {
    SCOPED_TRACE(s.position);
    loop.StoppedTick(s.position);
    EXPECT_EQ(lyrics.ListIndex(), s.lyric);
    EXPECT_EQ(displaysCleared, s.cleared);
    EXPECT_EQ(loop.LastMoviePlayerPosition, s.position);
  }

  // Before a start: the rows before the position are reached without the
  // one at the position, which the loop fires once it is heard.
  running = true;
  Rows(lights, {0.0, 1.0, 3.0});
  Rows(midi, {1.0, 3.0});
  Rows(hotkeys, {1.0});
  loop.PlaceBeforeStart(1.0 - 2 * CueStepping::PlaceMargin);
  EXPECT_EQ(lights.ListIndex(), 0);
  EXPECT_EQ(midi.ListIndex(), -1);
  EXPECT_EQ(hotkeys.ListIndex(), -1);
  cues.clear();
  // A stop at 1.0: what is due there fires, one row of each list.
  loop.FinalCheck(1.0);
  EXPECT_EQ(cues, (std::vector<std::string>{"l1", "m1", "h1"}));
  EXPECT_EQ(lyrics.ListIndex(), 0);
}

}  // namespace
