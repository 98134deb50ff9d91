// The show's main loop without a window, on the hand clock: which player a
// turn follows (and the last look at a stop), what a turn asks of the window
// in a show and out of one, the placing before a Play, and the loop's period.
#include "engine/ShowMainLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/IdleSong.h"
#include "engine/LightSender.h"
#include "engine/ShowCueList.h"
#include "engine/ShowCueLoop.h"
#include "engine/ShowEngine.h"
#include "platform/Clock.h"
#include "tests/support/lighting/RecordingLightOutput.h"

namespace {

std::vector<std::string>* turnFired = nullptr;
void FireMIDI(const double& cue) {
  if (turnFired) turnFired->push_back("m" + std::to_string(cue).substr(0, 3));
}

class NoStopSteps final : public ShowEngine::Host {
 public:
  void FireRemainingCues(int) override {}
  void EndPlayback(const StopReport&) override {}
  void QuietShowTimers() override {}
  void DrawStoppedShow(const StopReport&) override {}
};

// Two players standing where a case puts them; the steps asked are noted.
class RecordingPlayers final : public ShowMainLoop::Host {
 public:
  std::vector<std::string> steps;
  double heard[2] = {0, 0};     // song player, looper's second
  double position[2] = {0, 0};
  bool plays[2] = {false, false};
  bool external = false;
  std::vector<ShowPlayer> read;  // whose position a look read

  double HeardPosition(ShowPlayer p) override {
    read.push_back(p);
    return heard[int(p)];
  }
  double Position(ShowPlayer p) override {
    read.push_back(p);
    return position[int(p)];
  }
  bool Plays(ShowPlayer p) override { return plays[int(p)]; }
  double Rate(ShowPlayer) override { return 1.0; }
  bool HeardPositionKnown(ShowPlayer) override { return true; }
  int PeriodMs() override { return 20; }
  bool ExternalMIDIPlays() override { return external; }
  void PreloadSoon() override { steps.push_back("preload"); }
  void LookAgainAtReadAheads() override { steps.push_back("look again"); }
  void AdoptReopenedSong() override { steps.push_back("adopt"); }
  void WakeIn(qint64 us) override { steps.push_back("wake " + std::to_string(us)); }
};

class ShowMainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    turnFired = &cues;
    clock = &platform::Clock::InstallHandClock(1'000'000);
    cueLoop.Follow(&lyrics, &lights, &midi, &hotkeys);
  }
  void TearDown() override { turnFired = nullptr; }
  void ShowPlays() {
    show.SetPlayingRow(0);
    show.Start(StartReason::Play);
  }

  std::vector<std::string> cues;
  platform::HandClock* clock = nullptr;
  NoStopSteps stopSteps;
  ShowEngine show{stopSteps};
  testsupport::RecordingLightOutput output;
  LightSender sender{show.RunningFlag()};
  ShowCueLoop cueLoop{show.RunningFlag(), sender};
  LyricCueList lyrics;
  TypedCueList<double> lights{nullptr, nullptr};
  TypedCueList<double> midi{nullptr, &FireMIDI};
  TypedCueList<double> hotkeys{nullptr, nullptr};
  IdleSong idle;
  RecordingPlayers players;
  ShowMainLoop loop{players, show, cueLoop, idle};
};

TEST_F(ShowMainLoopTest, ATurnAndTheLastLookFollowThePlayerTheCuesFollow) {
  const struct {
    const char* name;
    bool handedOver;  // the looper's second player sounds
    bool external;    // a MIDI song on the external destination
    ShowPlayer followed;
  } cases[] = {
      {"the song player", false, false, ShowPlayer::Song},
      {"after a hand-over: the second player", true, false, ShowPlayer::Looper},
      {"the external MIDI song keeps the song player in step", true, true, ShowPlayer::Song},
      {"the external MIDI song, no hand-over", false, true, ShowPlayer::Song},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowEngine engine{stopSteps};
    engine.SetPlayingRow(0);
    engine.Start(StartReason::Play);
    if (c.handedOver) engine.HandOverPlayers();
    RecordingPlayers p;
    p.external = c.external;
    ShowCueLoop cueSteps{engine.RunningFlag(), sender};
    TypedCueList<double> m{nullptr, &FireMIDI};
    cueSteps.Follow(&lyrics, &lights, &m, &hotkeys);
    m.AddRow({1.0, QStringLiteral("1"), 1.0});
    ShowMainLoop turn{p, engine, cueSteps, idle};
    // The followed player stands past the cue, the other before it.
    p.heard[int(c.followed)] = 1.0;
    p.position[int(c.followed)] = 1.0;
    p.heard[1 - int(c.followed)] = 0.5;
    p.position[1 - int(c.followed)] = 0.5;
    cues.clear();
    turn.Tick();
    EXPECT_EQ(cues, std::vector<std::string>{"m1.0"});
    EXPECT_EQ(p.read, std::vector<ShowPlayer>{c.followed});
    // The last look at a stop reads the same player.
    p.read.clear();
    turn.FinalCheck();
    EXPECT_EQ(p.read, std::vector<ShowPlayer>{c.followed});
  }
}

TEST_F(ShowMainLoopTest, WhatATurnAsksOfTheWindow) {
  midi.AddRow({1.0, QStringLiteral("1"), 1.0});
  // No show: the lyrics follow the player, nothing else is asked.
  players.heard[0] = 2.0;
  loop.Tick();
  EXPECT_TRUE(players.steps.empty());
  EXPECT_TRUE(cues.empty());

  ShowPlays();
  // The next song's load waits until the song that starts is heard.
  {
    const IdleSong::Deferral deferred = idle.DeferPreload(true);
    ASSERT_FALSE(idle.PreloadNow(true));
  }
  const struct {
    const char* name;
    qint64 advanceMs;
    double heard;
    std::vector<std::string> steps;
  } turns[] = {
      {"not heard yet", 0, -0.1, {"adopt"}},
      {"heard: the load is asked for, once", 20, 0.0, {"preload", "adopt"}},
      {"the cue at 1 s falls between two periods: woken at its time", 20, 0.9921875, {"adopt", "wake 7813"}},
      {"a quarter second after the start the read-aheads look again", 210, 1.2, {"look again", "adopt"}},
      {"and not again before the next quarter", 200, 1.4, {"adopt"}},
      {"the next quarter", 50, 1.45, {"look again", "adopt"}},
  };
  for (const auto& t : turns) {
    SCOPED_TRACE(t.name);
    players.steps.clear();
    clock->AdvanceMilliseconds(t.advanceMs);
    players.heard[0] = t.heard;
    loop.Tick();
    EXPECT_EQ(players.steps, t.steps);
  }
}

TEST_F(ShowMainLoopTest, APlayPlacesTheCueListsWhereTheSongPlayerIsHeardOrStands) {
  const struct {
    const char* name;
    bool plays;
    double heard;
    double position;
    double firstTurn;  // heard at the first turn
    // Placing on a row sends its cue (the state the song is in there); a
    // cue at the place itself is left to the first turn, once it is heard.
    std::vector<std::string> atPress, atFirstTurn;
  } cases[] = {
      {"stopped at the cue", false, 0.0, 1.0, 1.0, {}, {"m1.0"}},
      {"stopped past the cue", false, 0.0, 1.2, 1.2, {"m1.0"}, {}},
      // A playing player is placed where it is heard, not where it stands.
      {"playing, heard past the cue", true, 1.2, 0.5, 1.2, {"m1.0"}, {}},
      {"playing, heard before the cue", true, 0.5, 1.2, 1.2, {}, {"m1.0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowEngine engine{stopSteps};
    RecordingPlayers p;
    ShowCueLoop cueSteps{engine.RunningFlag(), sender};
    TypedCueList<double> m{nullptr, &FireMIDI};
    cueSteps.Follow(&lyrics, &lights, &m, &hotkeys);
    m.AddRow({1.0, QStringLiteral("1"), 1.0});
    ShowMainLoop turn{p, engine, cueSteps, idle};
    p.plays[0] = c.plays;
    p.heard[0] = c.heard;
    p.position[0] = c.position;
    cues.clear();
    turn.PlaceBeforeStart();
    EXPECT_EQ(cues, c.atPress);
    cues.clear();
    engine.SetPlayingRow(0);
    engine.Start(StartReason::Play);
    p.heard[0] = c.firstTurn;
    turn.Tick();
    EXPECT_EQ(cues, c.atFirstTurn);
  }
}

TEST(ShowMainLoopPeriod, TheLoopsPeriodFollowsTheCuesOfTheRowThatCounts) {
  EXPECT_EQ(ShowMainLoop::PeriodMs(false, false), 200);
  EXPECT_EQ(ShowMainLoop::PeriodMs(true, false), 15);
  EXPECT_EQ(ShowMainLoop::PeriodMs(false, true), 5);
  EXPECT_EQ(ShowMainLoop::PeriodMs(true, true), 5);  // the light show's finer steps win
  const struct {
    const char* name;
    bool running;
    int playing, selected, row;
  } cases[] = {
      {"a show: the playing row", true, 2, 3, 2},
      {"no show: the selected row", false, -2, 3, 3},
      {"no show, nothing selected: the first row", false, -2, -1, 0},
      {"a row past the end: the first row", false, -2, 9, 0},
      {"a show with no row playing: the first row", true, -2, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShowMainLoop::PeriodRow(4, c.running, c.playing, c.selected), c.row);
  }
}

}  // namespace
