// The audio looper on its own, on the hand clock: what each of its ticks
// does in each ending mode, when it counts a new pass, when it arms the next
// song to follow on, when a run-out hands over, the hand-over's steps into
// the idle player or the external destination, and how it lets go.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/engine/ShowWindowFake.h"

using showfake::LooperRig;
using showfake::Steps;

// Each tick, by the song's ending mode, the stop request and whether the
// sounding player has stopped: what it does, and to which player. The
// sounding player here is the looper's second one, so that a step aimed at
// the song player shows.
TEST(AudioLooperEngine, EachTickByEndingModeStopRequestAndPlayer) {
  const struct {
    const char* name;
    const char* mode;
    bool stopRequested;
    bool stopped;
    Steps steps;
    bool timerRuns;
    bool looping;  // both players loop after the tick
    bool looperPlays;
  } cases[] = {
      {"a loop plays on", "LoopGo", false, false, {}, true, true, true},
      {"a stop makes a loop's pass the last", "LoopStop", true, false,
       {"event looping off", "event stopping"}, false, false, true},
      {"a stop cuts a partial loop at once, on the player that sounds", "LoopPartialStop", true, false,
       {"stop Looper", "event stopping"}, false, true, true},
      // The looper lets go before the stop command: the command then stops
      // the show rather than hand back to the looper.
      {"a stop of a song that does not loop goes to the stop command", "On", true, false,
       {"stop command", "event looping off", "event stopping"}, false, false, false},
      {"a single pass ended by itself", "Off", false, true, {"event looping off", "event stopping"}, false, false, true},
      {"an unknown mode plays once", "Sometimes", false, true, {"event looping off", "event stopping"}, false, false,
       true},
      {"a stopped loop waits to play again", "LoopStop", false, true, {}, true, true, true},
      {"a stopped loop is ended by a stop", "LoopStop", true, true, {"event stopping"}, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LooperRig rig(false);
    rig.host.sounding = ShowPlayer::Looper;
    rig.host.next = ShowPlayer::Song;
    rig.Playing(0, QString::fromLatin1(c.mode));
    for (auto& p : rig.host.players) p.looping = true;
    rig.host.Of(ShowPlayer::Looper).stopped = c.stopped;
    rig.host.Of(ShowPlayer::Looper).plays = !c.stopped;
    rig.stopRequested = c.stopRequested;
    rig.looper.Action();
    // The follow-on of the next song is no concern here.
    Steps steps;
    for (const std::string& s : rig.host.steps)
      if (s.rfind("cancel", 0) != 0) steps.push_back(s);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(rig.timer->Mode() != platform::Timer::ModeOff, c.timerRuns);
    EXPECT_EQ(rig.host.Of(ShowPlayer::Song).looping, c.looping);
    EXPECT_EQ(rig.host.Of(ShowPlayer::Looper).looping, c.looping);
    EXPECT_EQ(rig.show.LooperPlays(), c.looperPlays);
    if (!c.looperPlays) {
      EXPECT_FALSE(rig.host.looperPlaysAtStopCommand);
    }
  }
}

// A new pass is the player's own wrap back to the start: a jump back of the
// transport is none, nor a wrap noticed before the position fell.
TEST(AudioLooperEngine, ANewPassIsAWrapOfThePlayerNotAJumpBack) {
  const struct {
    const char* name;
    double lastPosition, position;
    uint32_t lastWraps, wraps;
    bool newPass;
  } cases[] = {
      {"wrapped to the start", 9.9, 0.02, 3, 4, true},
      {"the transport jumped back", 9.9, 2.0, 3, 3, false},
      {"played on", 4.0, 4.1, 3, 3, false},
      {"a wrap counted, position not yet back", 9.9, 9.95, 3, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LooperRig rig(false);
    rig.Playing(0, QStringLiteral("LoopStop"));
    rig.timer->LastPosition = c.lastPosition;
    rig.timer->LastWraps = c.lastWraps;
    rig.host.Of(ShowPlayer::Song).position = c.position;
    rig.host.Of(ShowPlayer::Song).wraps = c.wraps;
    rig.looper.Action();
    const bool reset = std::count(rig.host.steps.begin(), rig.host.steps.end(), "event reset cues") == 1;
    EXPECT_EQ(reset, c.newPass);
    EXPECT_EQ(rig.timer->LastWraps, c.newPass ? c.wraps : c.lastWraps);
    EXPECT_EQ(rig.timer->LastPosition, c.position);
    // The next tick at the same place is no new pass again.
    rig.host.steps.clear();
    rig.looper.Action();
    EXPECT_EQ(std::count(rig.host.steps.begin(), rig.host.steps.end(), "event reset cues"), 0);
  }
}

// The next song is armed to follow on only when the pass that sounds is the
// last and the show goes on, only with the selected song held in the idle
// player, and only once; otherwise it is disarmed (a stopped player keeps
// what it has: it may have started already).
TEST(AudioLooperEngine, TheNextSongFollowsOnOnlyWhenItIsTheSongHandedOverTo) {
  const struct {
    const char* name;
    const char* mode;
    bool stopRequested = false;
    bool stopped = false;
    int selected = 1;
    int idleHolds = 1;  // -1: nothing held
    bool armed = false;
    bool external = false;
    bool hasSong = true;
    Steps steps;
  } cases[] = {
      {"a Continue song's pass", "Off", false, false, 1, 1, false, false, true, {"arm Looper 1"}},
      {"no selection stands for the first row", "Off", false, false, -1, 0, false, false, true, {"arm Looper 0"}},
      {"armed already: once", "Off", false, false, 1, 1, true, false, true, {}},
      {"a stop ends the show instead", "Off", true, false, 1, 1, true, false, true, {"cancel Looper"}},
      {"a loop that goes on looping", "LoopGo", false, false, 1, 1, true, false, true, {"cancel Looper"}},
      {"a stop makes the loop's pass the last", "LoopGo", true, false, 1, 1, false, false, true, {"arm Looper 1"}},
      {"a song that stops after it", "LoopStop", true, false, 1, 1, true, false, true, {"cancel Looper"}},
      {"the idle player holds another song", "Off", false, false, 2, 1, true, false, true, {"cancel Looper"}},
      {"the idle player holds no song", "Off", false, false, 1, 1, true, false, false, {"cancel Looper"}},
      {"nothing held", "Off", false, false, 1, -1, true, false, true, {"cancel Looper"}},
      {"a MIDI song for the external destination", "Off", false, false, 1, 1, false, true, true, {}},
      {"the player has stopped: left as it is", "Off", false, true, 1, 1, true, false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LooperRig rig(false);
    rig.Playing(0, QString::fromLatin1(c.mode));
    rig.host.selected = c.selected;
    if (c.idleHolds >= 0) rig.IdleHolds(c.idleHolds);
    rig.host.Of(ShowPlayer::Looper).armed = c.armed;
    if (!c.hasSong) rig.host.Of(ShowPlayer::Looper).song = nullptr;
    rig.host.external = c.external;
    rig.stopRequested = c.stopRequested;
    rig.looper.FollowOnWithNextSong(c.stopped);
    EXPECT_EQ(rig.host.steps, c.steps);
  }
}

// A song put into the idle player while the last pass plays out (the
// looper's timer is off then) is armed all the same; never into the player
// that sounds, nor while it plays, nor before the looper sat its players.
TEST(AudioLooperEngine, ASongPutIntoTheIdlePlayerIsArmedWhileTheLastPassPlays) {
  const struct {
    const char* name;
    ShowPlayer into;
    bool intoPlays;
    bool soundingPlays;
    bool seated;
    bool looperPlays;
    bool arms;
  } cases[] = {
      {"the idle player, the pass playing", ShowPlayer::Looper, false, true, true, true, true},
      {"the sounding player", ShowPlayer::Song, false, true, true, true, false},
      {"the idle player still plays the song before", ShowPlayer::Looper, true, true, true, true, false},
      {"the pass has ended", ShowPlayer::Looper, false, false, true, true, false},
      {"the looper never started", ShowPlayer::Looper, false, true, false, true, false},
      {"the looper has let go", ShowPlayer::Looper, false, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LooperRig rig(false);
    rig.Playing(0, QStringLiteral("Off"));
    rig.timer->SetMode(platform::Timer::ModeOff);
    rig.IdleHolds(1);
    rig.show.SetLooperPlays(c.looperPlays);
    if (!c.seated) rig.host.sounding = rig.host.next = std::nullopt;
    rig.host.Of(ShowPlayer::Looper).plays = c.into == ShowPlayer::Looper ? c.intoPlays : c.soundingPlays;
    rig.host.Of(ShowPlayer::Song).plays = c.into == ShowPlayer::Song ? c.intoPlays : c.soundingPlays;
    rig.looper.ArmNewIdleSong(c.into);
    EXPECT_EQ(rig.host.Of(ShowPlayer::Looper).armed, c.arms);
  }
}

// A run-out hands over at once when the player that ran out is the sounding
// one, at its end (or where its file gave out), with the next song armed
// after it and a mode that goes on; then the looper's timers are off and
// nothing loops any more.
TEST(AudioLooperEngine, ARunOutHandsOverOnlyFromTheSoundingPlayerArmedAtItsEnd) {
  const struct {
    const char* name;
    ShowPlayer ranOut;
    double position;
    bool armed;
    bool endedEarly;
    const char* mode;
    bool looperPlays;
    bool handsOver;
  } cases[] = {
      {"at its end", ShowPlayer::Song, 10.0, true, false, "Off", true, true},
      {"within a frame of its end", ShowPlayer::Song, 9.999, true, false, "LoopGo", true, true},
      {"stopped before its end", ShowPlayer::Song, 6.0, true, false, "Off", true, false},
      {"its file gave out early", ShowPlayer::Song, 6.0, true, true, "Off", true, true},
      {"the idle player ran out", ShowPlayer::Looper, 10.0, true, false, "Off", true, false},
      {"nothing armed", ShowPlayer::Song, 10.0, false, false, "Off", true, false},
      {"the show stops after it", ShowPlayer::Song, 10.0, true, false, "LoopStop", true, false},
      {"the looper does not play", ShowPlayer::Song, 10.0, true, false, "Off", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LooperRig rig(false);
    rig.Playing(0, QString::fromLatin1(c.mode));
    rig.show.SetLooperPlays(c.looperPlays);
    if (c.endedEarly) rig.show.NoteEarlyEnd(c.position);
    rig.ending->SetMode(platform::Timer::ModeMultiple);
    for (auto& p : rig.host.players) p.looping = true;
    rig.host.Of(c.ranOut).position = c.position;
    rig.host.Of(ShowPlayer::Looper).armed = c.armed;
    EXPECT_EQ(rig.looper.HandOverAtRunOut(c.ranOut), c.handsOver);
    EXPECT_EQ(rig.host.steps, c.handsOver ? Steps{"event pass over"} : Steps{});
    EXPECT_EQ(rig.timer->Mode() == platform::Timer::ModeOff, c.handsOver);
    EXPECT_EQ(rig.ending->Mode() == platform::Timer::ModeOff, c.handsOver);
    EXPECT_EQ(rig.host.Of(ShowPlayer::Song).looping, !c.handsOver);
  }
}

// The last pass: the song's end is awaited (its length read from the
// sounding player), a cut partial loop that goes on hands over at once, and
// a show that has let go of its row lets go of the looper.
TEST(AudioLooperEngine, TheAudioStoppingAwaitsTheEndOrHandsOverAtOnce) {
  const struct {
    const char* name;
    const char* mode;
    bool rowLetGo;
    Steps steps;
    bool awaitsEnd;
  } cases[] = {
      {"a Continue song's last pass", "Off", false, {}, true},
      {"a loop that stops", "LoopStop", false, {}, true},
      {"a cut partial loop that goes on", "LoopPartialGo", false, {"event pass over"}, false},
      {"a cut partial loop that stops", "LoopPartialStop", false, {"event finishing"}, false},
      {"the show let go of its row", "Off", true, {"event finishing"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LooperRig rig(false);
    rig.Playing(0, QString::fromLatin1(c.mode));
    rig.stopRequested = true;
    rig.host.Of(ShowPlayer::Looper).duration = 7.5;
    rig.host.sounding = ShowPlayer::Looper;
    rig.host.next = ShowPlayer::Song;
    if (c.rowLetGo) rig.show.SetPlayingRow(-2);
    rig.looper.AudioIsStopping();
    EXPECT_EQ(rig.host.steps, c.steps);
    EXPECT_EQ(rig.ending->Mode() == platform::Timer::ModeMultiple, c.awaitsEnd);
    if (c.awaitsEnd) {
      EXPECT_EQ(rig.timer->SongLength, 7.5);
    }
    // Only the hand-over at once takes the stop request as done.
    EXPECT_EQ(rig.stopRequested, std::string(c.mode) != "LoopPartialGo");
  }
}

// The hand-over into the idle player, in the window's order: the idle
// player starts and shows before the show counts the row; the song after
// it is selected last, and the looper sits the players anew for the next
// pass.
TEST(AudioLooperEngine, AHandOverStartsTheIdlePlayerThenMovesTheShowOn) {
  LooperRig rig(true);
  rig.Playing(0, QStringLiteral("Off"));
  rig.host.selected = 1;
  rig.stopRequested = true;
  rig.timer->StopAction = QStringLiteral("Off");
  rig.looper.AudioLoopInstanceComplete();
  const Steps expected{"end flash", "hold 1", "play Looper", "show Looper", "count 1", "playing 1 from 0",
                       "ending menu", "loaded 1 from Looper", "cues", "display", "select 2", "event started",
                       "seat Looper Song", "event reset cues"};
  EXPECT_EQ(rig.host.steps, expected);
  EXPECT_EQ(rig.show.Players().Sounding(), ShowPlayer::Looper);
  EXPECT_EQ(rig.show.PlayingRow(), 1);
  EXPECT_EQ(rig.timer->RowBeingPlayed, 1);
  EXPECT_TRUE(rig.show.LooperPlays());
  EXPECT_FALSE(rig.stopRequested);
  EXPECT_EQ(rig.timer->Mode(), platform::Timer::ModeMultiple);
}

// What else a pass's end can come to: a song that stops after it, a next
// song that cannot be opened (passed over, the one after it taken), none
// left, and the external destination, which may fail to start.
TEST(AudioLooperEngine, APassEndsInAStopAPassOverOrTheExternalDestination) {
  const struct {
    const char* name;
    const char* mode;
    std::vector<int> cannotOpen;
    bool external;
    bool externalStarts;
    Steps steps;
    int playingAfter;
    bool looperPlaysAfter;
  } cases[] = {
      {"a song that stops after its pass", "LoopStop", {}, false, true, {"end flash", "end flash", "event finishing"},
       0, true},
      {"the next song cannot be opened: the one after it plays", "Off", {1}, false, true,
       {"end flash", "hold 1", "passed over 1", "hold 2", "play Looper", "show Looper", "count 2", "playing 2 from 0",
        "ending menu", "loaded 2 from Looper", "cues", "display", "select 3", "event started"},
       2, true},
      {"no song left that opens", "Off", {0, 1, 2, 3}, false, true,
       {"end flash", "hold 1", "passed over 1", "hold 2", "passed over 2", "hold 3", "passed over 3", "hold 0",
        "passed over 0", "redraw 0"},
       -2, false},
      // The song player keeps the song where it stood; the show's roles go
      // back to it, and the song is counted once it sounds.
      {"the external destination", "Off", {}, true, true,
       {"end flash", "hold 1", "cancel Looper", "playing 1 from 0", "song player takes second's", "show Song",
        "loaded 1 from Song", "display", "external start", "count 1", "select 2"},
       1, false},
      {"the external destination fails", "Off", {}, true, false,
       {"end flash", "hold 1", "cancel Looper", "playing 1 from 0", "song player takes second's", "show Song",
        "loaded 1 from Song", "display", "external start", "stop show 1 synth"},
       1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LooperRig rig(false);
    rig.Playing(0, QString::fromLatin1(c.mode));
    rig.host.selected = 1;
    rig.host.cannotOpen = c.cannotOpen;
    rig.host.external = c.external;
    rig.host.externalStarts = c.externalStarts;
    rig.looper.AudioLoopInstanceComplete();
    EXPECT_EQ(rig.host.steps, c.steps);
    EXPECT_EQ(rig.show.PlayingRow(), c.playingAfter);
    EXPECT_EQ(rig.show.LooperPlays(), c.looperPlaysAfter);
    EXPECT_EQ(rig.show.Players().Sounding(), c.external || c.playingAfter < 0 || c.playingAfter == 0
                                                 ? ShowPlayer::Song
                                                 : ShowPlayer::Looper);
  }
}

// The looper lets go: no song follows on; a song the second player sounds
// goes back to the song player where it stood (stopped first), the song
// the song player held ready to follow goes to the second player (the player
// idle from then on, where the load after the show takes it), and the
// stop command ends it by its mode: a song that does not loop is stopped
// first, or ended as if stopped now when it has run out already.
TEST(AudioLooperEngine, LettingGoGivesTheSongBackAndEndsItByItsMode) {
  const struct {
    const char* name;
    bool secondSounds;
    const char* mode;
    bool soundingPlays;
    Steps steps;
  } cases[] = {
      {"a loop on the song player", false, "LoopStop", true, {"cancel Song", "cancel Looper", "stop command"}},
      {"a loop on the second player", true, "LoopStop", true,
       {"cancel Song", "cancel Looper", "stop Looper", "song player takes second's at 4", "into Looper held",
        "show Song", "stop command"}},
      {"a song that plays once, still playing", false, "On", true,
       {"cancel Song", "cancel Looper", "stop Song", "stop command"}},
      {"a song that plays once, run out", false, "Off", false,
       {"cancel Song", "cancel Looper", "ended Song", "stop command"}},
      {"a run-out song on the second player", true, "Off", false,
       {"cancel Song", "cancel Looper", "song player takes second's at 4", "into Looper held", "show Song",
        "ended Song", "stop command"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LooperRig rig(false);
    rig.Playing(0, QString::fromLatin1(c.mode));
    if (c.secondSounds) rig.show.HandOverPlayers();
    for (auto& p : rig.host.players) p.looping = true;
    rig.host.Of(ShowPlayer::Looper).position = 4.0;
    rig.host.Of(ShowPlayer::Looper).plays = c.secondSounds && c.soundingPlays;
    // Once taken back, the song player plays it where the second stood.
    rig.host.Of(ShowPlayer::Song).plays = c.soundingPlays;
    rig.timer->StopAction = QString::fromLatin1(c.mode);
    rig.looper.LooperIsFinishing();
    EXPECT_EQ(rig.host.steps, c.steps);
    EXPECT_EQ(rig.show.Players().Sounding(), ShowPlayer::Song);
    EXPECT_FALSE(rig.show.LooperPlays());
    EXPECT_FALSE(rig.show.FinishingLoop());
    EXPECT_FALSE(rig.host.Of(ShowPlayer::Song).looping);
    EXPECT_FALSE(rig.host.Of(ShowPlayer::Looper).looping);
  }
}

// Taking a song over: one that plays already is not started again, and the
// first pass does not reset the cue lists the play command placed.
TEST(AudioLooperEngine, TakingASongOverStartsItOnlyWhenItDoesNotPlayYet) {
  for (const bool late : {false, true}) {
    SCOPED_TRACE(late ? "turned into a loop while it plays" : "started under the looper");
    LooperRig rig(true);
    rig.host.modes[2] = QStringLiteral("LoopGo");
    rig.show.Start(StartReason::Play);
    rig.show.SetPlayingRow(2);
    rig.stopRequested = true;
    rig.timer->LoopEnabledLate = late;
    rig.host.sounding = rig.host.next = std::nullopt;
    rig.looper.InitializeLooper();
    Steps expected{"loaded settings"};
    if (!late) expected.push_back("play Song");
    for (const char* s : {"event started", "seat Song Looper"}) expected.push_back(s);
    EXPECT_EQ(rig.host.steps, expected);
    EXPECT_EQ(rig.stopRequested, !late);
    EXPECT_FALSE(rig.timer->LoopEnabledLate);
    EXPECT_FALSE(rig.timer->InitializedInThisLoop);
    EXPECT_EQ(rig.timer->RowBeingPlayed, 2);
    EXPECT_TRUE(rig.show.LooperPlays());
    EXPECT_EQ(rig.show.StartedBy(), StartReason::Looper);
    EXPECT_TRUE(rig.host.Of(ShowPlayer::Song).looping);
    EXPECT_TRUE(rig.host.Of(ShowPlayer::Looper).looping);
    EXPECT_EQ(rig.timer->Mode(), platform::Timer::ModeMultiple);
  }
}
