// What a player's stop comes to, by the song's ending mode and where the
// player and the show stand, and what the wait for a loop's last pass sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/SongEndRules.h"

namespace {

using SongEndRules::Outcome;
using SongEndRules::PlayerStop;

PlayerStop StopOf(const char* mode, double position, bool lit = true, bool asked = false, bool early = false) {
  PlayerStop stop;
  stop.mode = QString::fromLatin1(mode);
  stop.playButtonLit = lit;
  stop.stopAsked = asked;
  stop.endedEarly = early;
  stop.position = position;
  stop.duration = 10.0;
  return stop;
}

}  // namespace

// A stop away from the end that nobody asked for (a stall, a move) comes to
// nothing; at the end, asked for, or where the file gave out, it is acted on.
TEST(SongEndRulesTest, OnlyAStopAtTheEndAskedForOrAfterAnEarlyEndIsActedOn) {
  const struct {
    const char* name;
    PlayerStop stop;
    bool actedOn;
  } cases[] = {
      {"at the end", StopOf("On", 10.0), true},
      {"within the end's margin", StopOf("On", 10.0 - 0.001), true},
      {"just short of it, nobody asking", StopOf("On", 10.0 - 0.002), false},
      {"in the middle, nobody asking", StopOf("Off", 4.0), false},
      {"in the middle, the stop asked for", StopOf("Off", 4.0, true, true), true},
      {"in the middle, the file gave out", StopOf("Off", 4.0, true, false, true), true},
      {"in the middle, the play button not lit", StopOf("Off", 4.0, false), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SongEndRules::ActedOn(c.stop), c.actedOn);
  }
}

// At its end a song whose mode goes on hands over to the next song while the
// play button is lit; one that stops ends the show; the stop command in the
// middle of a song, or a stop with Play offered, is the musician's stop.
TEST(SongEndRulesTest, TheEndingModeDecidesWhetherTheShowGoesOnEndsOrIsStopped) {
  const struct {
    const char* name;
    PlayerStop stop;
    bool ranToEnd;
    bool offersPlay;
    bool midSong;
    Outcome outcome;
  } cases[] = {
      {"Continue at its end", StopOf("Off", 10.0), true, false, false, Outcome::NextSong},
      {"Loop And Continue at its end", StopOf("LoopGo", 10.0), true, false, false, Outcome::NextSong},
      {"a partial loop that continues", StopOf("LoopPartialGo", 10.0), true, false, false, Outcome::NextSong},
      {"Continue, the play button not lit", StopOf("Off", 10.0, false), true, false, false, Outcome::ShowEnded},
      {"Stop at its end", StopOf("On", 10.0), true, false, false, Outcome::ShowEnded},
      {"Loop And Stop at its end", StopOf("LoopStop", 10.0), true, false, false, Outcome::ShowEnded},
      {"Stop at its end with Play offered", StopOf("On", 10.0), true, true, false, Outcome::Stopped},
      {"Stop stopped in its middle", StopOf("On", 4.0, true, true), true, false, true, Outcome::Stopped},
      {"a song that did not run to its end", StopOf("Off", 4.0, true, true), false, false, false, Outcome::Stopped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SongEndRules::OutcomeOf(c.stop, c.ranToEnd, c.offersPlay, c.midSong), c.outcome);
  }
}

// The stop command away from the end stops the song in its middle only with
// Play not offered, for a mode that stops the show here, and not where the
// file gave out (there the song has ended).
TEST(SongEndRulesTest, TheStopCommandInTheMiddleOfASongThatStopsHereStopsItThere) {
  const struct {
    const char* name;
    PlayerStop stop;
    bool offersPlay;
    bool midSong;
  } cases[] = {
      {"Stop in the middle", StopOf("On", 4.0, true, true), false, true},
      {"Continue in the middle", StopOf("Off", 4.0, true, true), false, true},
      {"Loop And Stop in the middle", StopOf("LoopStop", 4.0, true, true), false, true},
      {"Loop And Continue in the middle", StopOf("LoopGo", 4.0, true, true), false, false},
      {"Stop within the end's margin", StopOf("On", 10.0 - 0.001, true, true), false, false},
      {"Stop with Play offered", StopOf("On", 4.0, true, true), true, false},
      {"Stop where its file gave out", StopOf("On", 4.0, true, false, true), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SongEndRules::StoppedMidSong(c.stop, c.offersPlay), c.midSong);
  }
}

// The last pass plays until its end (less the looper's overlap); a player
// that stopped short ends it at once; an ending changed meanwhile loops on,
// and a loop's ending pulses the play button while it plays out.
TEST(SongEndRulesTest, TheLastPassPlaysOutLoopsOnWhenTheEndingChangedOrEndsAtOnceWhenItsPlayerStopped) {
  using SongEndRules::LastPass;
  const struct {
    const char* name;
    double position;
    bool playing;
    const char* mode;
    const char* stopAction;
    LastPass look;
  } cases[] = {
      {"a loop's pass plays on", 5.0, true, "LoopStop", "LoopStop", LastPass::Flashes},
      {"a song that does not loop plays on", 5.0, true, "On", "On", LastPass::Plays},
      {"the ending changed meanwhile", 5.0, true, "LoopGo", "LoopStop", LastPass::LoopsOn},
      {"at the pass's end less the overlap", 9.99, true, "LoopStop", "LoopStop", LastPass::Ended},
      {"past it", 10.0, true, "LoopStop", "LoopStop", LastPass::Ended},
      {"its player stopped short", 5.0, false, "LoopStop", "LoopStop", LastPass::Ended},
      {"stopped short with the ending changed", 5.0, false, "LoopGo", "LoopStop", LastPass::Ended},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SongEndRules::LookAtLastPass(c.position, 10.0, 0.01, c.playing, QString::fromLatin1(c.mode),
                                           QString::fromLatin1(c.stopAction)),
              c.look);
  }
}

namespace {

// A player that cannot be moved past its song's end (nor before its start),
// and notes where it was left.
struct ClampedPlayer {
  double position = 0;
  double duration = 10;
  SongEndRules::ProbedPlayer Probed() {
    return {[this] { return position; }, [this](double s) { position = std::clamp(s, 0.0, duration); }};
  }
};

}  // namespace

// The end probe: a player that a nudge forward cannot move (or moves by less
// than the margin) stands at its song's end; one that moves stands before
// it, unless its file gave out there. Either way the player is left where it
// stood.
TEST(SongEndRulesTest, TheEndProbeTellsAPlayerAtItsEndAndLeavesItWhereItStood) {
  const struct {
    const char* name;
    double position;
    bool endedEarly;
    bool ranToEnd;
  } cases[] = {
      {"at the end", 10.0, false, true},
      {"a tenth before the end", 9.9, false, true},
      {"a fifth before the end", 9.8, false, false},
      {"in the middle", 4.0, false, false},
      {"in the middle, the file gave out there", 4.0, true, true},
      {"at the start", 0.0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClampedPlayer player;
    player.position = c.position;
    EXPECT_EQ(SongEndRules::RanToEnd(c.endedEarly, player.Probed()), c.ranToEnd);
    EXPECT_DOUBLE_EQ(player.position, c.position) << "the probe moved the player";
  }
}

// A short end is noted for the player heard while a row plays, once.
TEST(SongEndRulesTest, AShortEndIsNotedForThePlayerHeardOncePerSong) {
  const struct {
    const char* name;
    SongEndRules::ShortEnd end;
    bool noted;
  } cases[] = {
      {"the player heard, a row playing", {true, true, 3, false}, true},
      {"the first row playing", {true, true, 0, false}, true},
      {"it ended at its end", {false, true, 3, false}, false},
      {"the player not heard (the idle one)", {true, false, 3, false}, false},
      {"no row playing", {true, true, -2, false}, false},
      {"no row playing, none selected", {true, true, -1, false}, false},
      {"noted already for the song", {true, true, 3, true}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SongEndRules::NotesEarlyEnd(c.end), c.noted);
  }
}

// The notice names the song, where its sound ended and its length in
// minutes and seconds (the fraction dropped), and the file that ends there.
TEST(SongEndRulesTest, TheEarlyEndsNoticeTellsWhereAndWhy) {
  const struct {
    const char* title;
    double endedAt, duration;
    const char* path;
    const char* big;
  } cases[] = {
      {"Song", 83.7, 241.2, "/songs/Song.wav", "\u201CSong\u201D ended early, at 1:23 of 4:01."},
      {"Intro", 0.4, 59.99, "/songs/Intro.mp3", "\u201CIntro\u201D ended early, at 0:00 of 0:59."},
      {"Long", 3600.0, 3725.5, "/songs/Long.wav", "\u201CLong\u201D ended early, at 60:00 of 62:05."},
      {"Odd", -1.0, 5.0, "/songs/Odd.wav", "\u201COdd\u201D ended early, at 0:00 of 0:05."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const SongEndRules::EarlyEndNotice notice = SongEndRules::EarlyEndNoticeOf(
        QString::fromUtf8(c.title), c.endedAt, c.duration, QString::fromUtf8(c.path));
    EXPECT_EQ(notice.big, QString::fromUtf8(c.big));
    EXPECT_EQ(notice.small, QStringLiteral("Its file ") + QString::fromUtf8(c.path) +
                                QStringLiteral(" ends there: the rest of the song and its cues were left out."));
  }
}

// The whole of a player's stop during a show, on a player that cannot move
// past its end: which steps the window is asked for, in which order, and
// what the stop comes to, read from what was drawn.
TEST(SongEndRulesTest, APlayersStopRunsItsStepsInOrderAndComesToWhatWasDrawn) {
  struct Case {
    const char* name;
    PlayerStop stop;
    bool offersPlay;
    int rows;
    std::string steps;  // e ended, i idle transport, m stopped mid-song
    std::optional<Outcome> outcome;
  };
  const Case cases[] = {
      {"Continue at its end", StopOf("Off", 10.0), false, 3, "e", Outcome::NextSong},
      {"Loop And Continue at its end", StopOf("LoopGo", 10.0), false, 3, "e", Outcome::NextSong},
      {"Stop at its end", StopOf("On", 10.0), false, 3, "e", Outcome::ShowEnded},
      {"the stop command in the middle", StopOf("On", 4.0, true, true), false, 3, "em", Outcome::Stopped},
      {"a stall in the middle", StopOf("Off", 4.0), false, 3, "", std::nullopt},
      // The song goes on where its file gave out, short of its end.
      {"Continue where its file gave out", StopOf("Off", 4.0, true, false, true), false, 3, "e", Outcome::NextSong},
      {"Loop And Continue stopped in the middle", StopOf("LoopGo", 4.0, true, true), false, 3, "e",
       Outcome::Stopped},
      // Play offered again (the tuning loop): drawn idle, and the play button
      // as drawn then decides that no song follows.
      {"Continue at its end with Play offered", StopOf("Off", 10.0), true, 3, "ei", Outcome::Stopped},
      {"Stop at its end with Play offered", StopOf("On", 10.0), true, 3, "ei", Outcome::Stopped},
      {"Play offered and an empty playlist", StopOf("On", 10.0), true, 0, "e", Outcome::Stopped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double position = c.stop.position;
    bool lit = c.stop.playButtonLit;
    std::string steps;
    SongEndRules::StopSteps s;
    s.player = {[&] { return position; }, [&](double at) { position = std::min(at, 10.0); }};
    s.songEnded = [&] { steps += 'e'; };
    s.offersPlay = [&] { return c.offersPlay; };
    s.playlistRows = c.rows;
    // Drawing the transport idle puts out the play button.
    s.drawIdleTransport = [&] {
      steps += 'i';
      lit = false;
    };
    s.drawStoppedMidSong = [&] {
      steps += 'm';
      lit = false;
    };
    s.playButtonLit = [&] { return lit; };
    EXPECT_EQ(SongEndRules::PlayerStopped(c.stop, s), c.outcome);
    EXPECT_EQ(steps, c.steps);
    EXPECT_DOUBLE_EQ(position, c.stop.position) << "the probe puts the player back where it stood";
  }
}
