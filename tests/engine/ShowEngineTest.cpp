// The show engine on its own, with no window: its state, and the one stop
// that every reason runs, step by step in one order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ShowEngine.h"

namespace {

// Notes the steps the engine asks for, and what the show's state was when
// each was asked (a player's stop event inside a step reads it).
class RecordingHost : public ShowEngine::Host {
 public:
  const ShowEngine* engine = nullptr;
  std::vector<std::string> steps;
  std::vector<StopReport> reports;
  // Whether the show still ran, and which row played, at each step.
  std::vector<bool> running;
  std::vector<int> playing;
  // Whether the looper's second player sounded, at each step.
  std::vector<bool> secondSounds;

  void FireRemainingCues(int row) override { Note("cues " + std::to_string(row)); }
  void EndPlayback(const StopReport& stop) override {
    Note("playback");
    reports.push_back(stop);
  }
  void QuietShowTimers() override { Note("timers"); }
  void DrawStoppedShow(const StopReport& stop) override {
    Note("draw");
    reports.push_back(stop);
  }

 private:
  void Note(const std::string& step) {
    steps.push_back(step);
    running.push_back(engine->Running());
    playing.push_back(engine->PlayingRow());
    secondSounds.push_back(engine->Players().SecondSounds());
  }
};

class ShowEngineTest : public ::testing::Test {
 protected:
  RecordingHost host;
  ShowEngine engine{host};
  void SetUp() override { host.engine = &engine; }

  // A show of its own for a case: `row` plays, the host's record is new.
  void NewShowPlaying(int row, StartReason how) {
    engine.Stop(StopReason::User);
    host = RecordingHost();
    host.engine = &engine;
    engine.SetPlayingRow(row);
    engine.Start(how);
  }

  // The window's side of a hand-over: the rows it was asked to make ready
  // (the playing row at each ask), those in `fails` failing, and the last
  // notice of rows passed over.
  struct HandOverRecord {
    std::vector<int> asked;
    std::vector<int> playingWhenAsked;
    std::vector<int> told;
    int notices = 0;
  };
  // The song player's steps, or the looper's (its idle player made to hold
  // the song, the song player never asked).
  ShowEngine::HandOverSteps RecordingSteps(HandOverRecord& record, const std::vector<int>& fails, bool looper) {
    ShowEngine::HandOverSteps steps;
    const auto ask = [this, &record, fails](int row) {
      record.asked.push_back(row);
      record.playingWhenAsked.push_back(engine.PlayingRow());
      return std::find(fails.begin(), fails.end(), row) == fails.end();
    };
    if (looper) {
      steps.holdInIdlePlayer = ask;
      steps.open = [](int) {
        ADD_FAILURE() << "the song player was asked to open a song of the looper's";
        return true;
      };
    } else {
      steps.open = ask;
    }
    steps.tellPassedOver = [&record](int, const ShowEngine::PassedOver& passed) {
      record.told = passed.rows;
      ++record.notices;
    };
    return steps;
  }
};

TEST_F(ShowEngineTest, StartsStoppedAndEveryStartRunsTheShow) {
  EXPECT_FALSE(engine.Running());
  EXPECT_FALSE(engine.RunningFlag());
  EXPECT_FALSE(engine.Active());
  for (StartReason how : {StartReason::Play, StartReason::NextSong, StartReason::PlayerStarted, StartReason::HandOver,
                          StartReason::Looper, StartReason::ExternalMIDI, StartReason::TuningLoop}) {
    engine.Start(how);
    EXPECT_TRUE(engine.Running());
    EXPECT_TRUE(engine.RunningFlag());
    EXPECT_TRUE(engine.Active());
    EXPECT_EQ(engine.StartedBy(), how);
  }
  EXPECT_TRUE(host.steps.empty());
}

// The flag the window reads is the engine's own: it follows every change
// without being written anywhere else.
TEST_F(ShowEngineTest, TheWindowsReadOfTheStateFollowsTheEngine) {
  const bool& running = engine.RunningFlag();
  engine.Start(StartReason::Play);
  EXPECT_TRUE(running);
  engine.SongEnded();
  EXPECT_FALSE(running);
  engine.Start(StartReason::NextSong);
  EXPECT_TRUE(running);
  engine.Stop(StopReason::User);
  EXPECT_FALSE(running);
}

// Every reason runs the same steps in the same order; the reason decides
// only whether the song keeps its place (and what the window tells of it).
TEST_F(ShowEngineTest, EveryReasonRunsTheSameStopAndDiffersOnlyInWhetherTheSongKeepsItsPlace) {
  const struct {
    StopReason reason;
    bool keepsPlace;
  } cases[] = {
      {StopReason::User, false},       {StopReason::End, false},   {StopReason::LostSound, true},
      {StopReason::NoSongLeft, false}, {StopReason::FailedLoad, false}, {StopReason::Tuner, false},
      {StopReason::ExternalSynth, false}, {StopReason::LibraryView, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reason));
    host = RecordingHost();
    host.engine = &engine;
    engine.SetPlayingRow(3);
    engine.Start(StartReason::Play);
    const StopReport stop = engine.Stop(c.reason);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"cues 3", "playback", "timers", "draw"}));
    EXPECT_EQ(stop.reason, c.reason);
    EXPECT_EQ(stop.row, 3);
    EXPECT_EQ(stop.keepsPlace, c.keepsPlace);
    EXPECT_TRUE(stop.firesRemainingCues);
    // The window is handed the same report at each of its steps.
    ASSERT_EQ(host.reports.size(), 2u);
    for (const StopReport& r : host.reports) {
      EXPECT_EQ(r.reason, c.reason);
      EXPECT_EQ(r.row, 3);
      EXPECT_EQ(r.keepsPlace, c.keepsPlace);
    }
    EXPECT_FALSE(engine.Running());
    EXPECT_FALSE(engine.Active());
    EXPECT_EQ(engine.PlayingRow(), -2);
    // The last cues go out while the song is still the show's; the players
    // stop (and their stop events come) when the show is over.
    EXPECT_EQ(host.running, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(host.playing, (std::vector<int>{3, -2, -2, -2}));
  }
}

// A song that ended has sent its last cues as it ended: a stop after it (the
// end of the show, a failed load of the next song) does not send them twice.
// A song stopped while it sounds, or no song at all, is another matter.
TEST_F(ShowEngineTest, TheRemainingCuesGoOutOnceAndOnlyForASongThatStillSounds) {
  const struct {
    const char* what;
    bool songEnded;
    int playing;
    std::vector<std::string> steps;
  } cases[] = {
      {"a song that sounds", false, 2, {"cues 2", "playback", "timers", "draw"}},
      {"a song that ended", true, 2, {"playback", "timers", "draw"}},
      {"no song (the tuning loop)", false, -2, {"playback", "timers", "draw"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host.steps.clear();
    engine.SetPlayingRow(c.playing);
    engine.Start(StartReason::Play);
    if (c.songEnded) {
      engine.SongEnded();
      EXPECT_FALSE(engine.Running());
      EXPECT_TRUE(engine.Active());
    }
    engine.Stop(StopReason::End);
    EXPECT_EQ(host.steps, c.steps);
  }
}

// A stop that finds the show stopped already runs the whole stop all the
// same (what is left of a show is put to rest), and sends no cue.
TEST_F(ShowEngineTest, AStopOfAStoppedShowRunsTheStepsButSendsNoCue) {
  engine.SetPlayingRow(4);
  engine.Stop(StopReason::LibraryView);
  EXPECT_EQ(host.steps, (std::vector<std::string>{"playback", "timers", "draw"}));
  EXPECT_FALSE(engine.Running());
  // The end of a song with no show on changes nothing.
  engine.SongEnded();
  EXPECT_FALSE(engine.Active());
}

// The song the show goes on with is the selected one (the first row when
// none is), and the one after it follows in the playlist, round to the first.
TEST_F(ShowEngineTest, TheNextAndTheAfterNextSongFollowTheSelectionRoundThePlaylist) {
  const struct {
    const char* what;
    int selected, rows, next, afterNext;
  } cases[] = {
      {"the selection and the row after it", 1, 4, 1, 2},
      {"the last row: round to the first", 3, 4, 3, 0},
      {"the row before the last", 2, 4, 2, 3},
      {"nothing selected: the first row", -1, 3, 0, 1},
      {"a selection past the end: the first row", 7, 3, 0, 1},
      {"a playlist of one song", 0, 1, 0, 0},
      {"no rows", -1, 0, -1, -1},
  };
  engine.SetPlayingRow(5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ShowEngine::Songs songs = engine.SongsOf(c.selected, c.rows);
    EXPECT_EQ(songs.playing, 5);
    EXPECT_EQ(songs.next, c.next);
    EXPECT_EQ(songs.afterNext, c.afterNext);
  }
  EXPECT_EQ(ShowEngine::RowAfter(2, 3), 0);
  EXPECT_EQ(ShowEngine::RowAfter(-1, 3), 0);
  EXPECT_EQ(ShowEngine::RowAfter(0, 0), -1);
}

// The songs passed over in a row are told together and the show goes on
// with the next one that is not; a stop, or a song that opens, puts them
// behind it.
TEST_F(ShowEngineTest, PassedOverSongsAreToldTogetherAndTheShowGoesOnWithTheNextOneLeft) {
  const struct {
    int row;
    std::vector<int> told;
    int next;
  } steps[] = {
      {1, {1}, 2},           {2, {1, 2}, 3}, {2, {1, 2}, 3},  // the same row again is one row
      {3, {1, 2, 3}, 0},     {0, {1, 2, 3, 0}, -1},           // none is left
      {7, {}, -1},           {-1, {}, -1},                    // no row of the playlist
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.row);
    const ShowEngine::PassedOver passed = engine.PassOver(s.row, 4);
    EXPECT_EQ(passed.rows, s.told);
    EXPECT_EQ(passed.next, s.next);
  }
  EXPECT_TRUE(engine.IsPassedOver(2));
  engine.ForgetPassedOver();
  EXPECT_FALSE(engine.IsPassedOver(2));
  EXPECT_EQ(engine.PassOver(2, 4).rows, std::vector<int>{2});
  engine.Start(StartReason::Play);
  engine.Stop(StopReason::NoSongLeft);
  EXPECT_FALSE(engine.IsPassedOver(2));
}

// The hand-over from a song that ended to the one that follows, as the
// engine decides it: which row it opens, what it passes over and tells, and
// when it comes to a stop instead.
TEST_F(ShowEngineTest, TheHandOverOpensTheNextSongPassesOverWhatDoesNotOpenAndStopsWhenNoneIsLeft) {
  enum class Before { SongEnded, LooperPlays, Stopped, PassedOverAhead };
  const struct {
    const char* what;
    int rows;
    int selected;
    Before before;
    std::vector<int> fails;  // rows whose song does not open
    std::vector<int> opened;  // the rows the window was asked to open, in order
    std::vector<int> told;    // the last notice's rows passed over
    int row;                  // the row handed over to (-1: none)
    int afterNext;            // the row after it, selected while it plays
    bool stopped;
    StopReason reason;
    std::vector<std::string> steps;  // the stop's steps
  } cases[] = {
      {"a normal hand-over", 4, 2, Before::SongEnded, {}, {2}, {}, 2, 3, false, StopReason::User, {}},
      {"after the last song: round to the first", 4, 0, Before::SongEnded, {}, {0}, {}, 0, 1, false, StopReason::User, {}},
      {"nothing selected: the first row", 4, -1, Before::SongEnded, {}, {0}, {}, 0, 1, false, StopReason::User, {}},
      {"a playlist of one song: it follows itself", 1, 0, Before::SongEnded, {}, {0}, {}, 0, 0, false,
       StopReason::User, {}},
      {"a song that does not open is passed over", 4, 1, Before::SongEnded, {1}, {1, 2}, {1}, 2, 3, false,
       StopReason::User, {}},
      {"songs passed over round the end", 3, 1, Before::SongEnded, {1, 2}, {1, 2, 0}, {1, 2}, 0, 1, false,
       StopReason::User, {}},
      {"no song opens: the show stops", 3, 1, Before::SongEnded, {0, 1, 2}, {1, 2, 0}, {1, 2, 0}, -1, -1, true,
       StopReason::FailedLoad, {"playback", "timers", "draw"}},
      {"passed over ahead: no song is left", 3, 1, Before::PassedOverAhead, {}, {}, {}, -1, -1, true,
       StopReason::NoSongLeft, {"playback", "timers", "draw"}},
      {"an empty playlist: no song is left", 0, -1, Before::SongEnded, {}, {}, {}, -1, -1, true, StopReason::NoSongLeft,
       {"playback", "timers", "draw"}},
      {"the looper holds the next song: nothing is opened", 4, 3, Before::LooperPlays, {}, {}, {}, 3, 0, false,
       StopReason::User, {}},
      {"the show was stopped meanwhile: nothing follows", 4, 2, Before::Stopped, {}, {}, {}, -1, -1, false,
       StopReason::User, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NewShowPlaying(1, StartReason::Play);
    if (c.before == Before::PassedOverAhead) {
      engine.PassOver(1, c.rows);
      engine.PassOver(2, c.rows);
      engine.PassOver(0, c.rows);
    }
    if (c.before == Before::LooperPlays) engine.SetLooperPlays(true);
    else engine.SongEnded();
    if (c.before == Before::Stopped) {
      engine.Stop(StopReason::User);
      host.steps.clear();
    }
    HandOverRecord window;
    const ShowEngine::NextSong next = engine.HandOver(c.selected, c.rows, RecordingSteps(window, c.fails, false));
    EXPECT_EQ(window.asked, c.opened);
    EXPECT_EQ(window.told, c.told);
    EXPECT_EQ(window.notices, int(c.fails.size()));
    EXPECT_EQ(next.row, c.row);
    EXPECT_EQ(next.afterNext, c.afterNext);
    EXPECT_EQ(next.opened, !c.opened.empty() && c.row >= 0);
    EXPECT_EQ(next.stopped, c.stopped);
    EXPECT_EQ(host.steps, c.steps);
    // The looper starts and counts the song it holds itself; the window
    // counts one it starts.
    const bool looperStarts = c.before == Before::LooperPlays && c.row >= 0;
    EXPECT_EQ(next.looperStarts, looperStarts);
    EXPECT_EQ(next.countsPlay, c.row >= 0 && !looperStarts);
    if (c.stopped) {
      EXPECT_EQ(next.stop.reason, c.reason);
      EXPECT_FALSE(engine.Active());
      EXPECT_FALSE(engine.LooperPlays());
    } else if (c.row >= 0) {
      // The show goes on: the window starts the song.
      EXPECT_TRUE(engine.Active());
    } else {
      EXPECT_FALSE(engine.Active());
    }
  }
}

// The looper's, the tuning loop's and the stop command's flags have one
// writer: the engine, whose stop lets go of the looper and ends the tuning
// loop, and whose every start leaves a stop given for the song before behind.
TEST_F(ShowEngineTest, EveryStopEndsTheLooperAndTheTuningLoopAndEveryStartForgetsTheStopCommandBeforeIt) {
  const bool& looper = engine.LooperPlaysFlag();
  const bool& tuningLoop = engine.TuningLoopFlag();
  const bool& stopAsked = engine.StopAskedFlag();
  for (StopReason reason : {StopReason::User, StopReason::End, StopReason::LostSound, StopReason::NoSongLeft,
                            StopReason::FailedLoad, StopReason::Tuner, StopReason::ExternalSynth,
                            StopReason::LibraryView}) {
    SCOPED_TRACE(static_cast<int>(reason));
    engine.Start(StartReason::Looper);
    engine.SetLooperPlays(true);
    engine.SetTuningLoopPlays(true);
    engine.NoteStopCommand();
    EXPECT_TRUE(looper);
    EXPECT_TRUE(stopAsked);
    engine.Stop(reason);
    EXPECT_FALSE(looper);
    // Whatever stopped it, the tuning loop is over (another library view
    // chosen under it left it playing for the menu and the pedal).
    EXPECT_FALSE(tuningLoop);
    // The stop command stays told for the song it was given in (its player's
    // stop event reads it) until a song starts.
    EXPECT_TRUE(stopAsked);
  }
  for (StartReason how : {StartReason::Play, StartReason::NextSong, StartReason::PlayerStarted, StartReason::HandOver,
                          StartReason::Looper, StartReason::ExternalMIDI, StartReason::TuningLoop}) {
    engine.NoteStopCommand();
    engine.Start(how);
    EXPECT_FALSE(stopAsked);
  }
}

// The looper hands over by the same algorithm as the song player, with its
// idle player made to hold the song: what is passed over, told and stopped
// is the same; the song that ended stays the playing row until the looper
// starts the next one, and the stop names that row.
TEST_F(ShowEngineTest, TheLoopersHandOverChoosesPassesOverAndStopsAsTheSongPlayersDoes) {
  enum class Ahead { Nothing, AllPassedOver };
  const struct {
    const char* what;
    int rows;
    int selected;
    Ahead ahead;
    std::vector<int> fails;  // rows whose song the idle player cannot be given
    std::vector<int> held;   // the rows the idle player was asked to hold, in order
    std::vector<int> told;   // the last notice's rows passed over
    int row;
    int afterNext;
    bool stopped;
    StopReason reason;
  } cases[] = {
      {"the idle player holds the next song", 4, 2, Ahead::Nothing, {}, {2}, {}, 2, 3, false, StopReason::User},
      {"at the last row: round to the first", 3, 0, Ahead::Nothing, {}, {0}, {}, 0, 1, false, StopReason::User},
      {"nothing selected: the first row", 3, -1, Ahead::Nothing, {}, {0}, {}, 0, 1, false, StopReason::User},
      {"a song that does not open is passed over and told", 4, 2, Ahead::Nothing, {2}, {2, 3}, {2}, 3, 0, false,
       StopReason::User},
      {"passed over round the end", 3, 2, Ahead::Nothing, {2, 0}, {2, 0, 1}, {2, 0}, 1, 2, false, StopReason::User},
      {"no song opens: the show stops", 3, 2, Ahead::Nothing, {0, 1, 2}, {2, 0, 1}, {2, 0, 1}, -1, -1, true,
       StopReason::FailedLoad},
      {"every song passed over ahead: no song is left", 3, 2, Ahead::AllPassedOver, {}, {}, {}, -1, -1, true,
       StopReason::NoSongLeft},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NewShowPlaying(1, StartReason::Looper);
    engine.SetLooperPlays(true);
    if (c.ahead == Ahead::AllPassedOver)
      for (int r = 0; r < c.rows; ++r) engine.PassOver(r, c.rows);
    HandOverRecord window;
    const ShowEngine::NextSong next = engine.HandOver(c.selected, c.rows, RecordingSteps(window, c.fails, true));
    EXPECT_EQ(window.asked, c.held);
    EXPECT_EQ(window.told, c.told);
    EXPECT_EQ(window.notices, int(c.fails.size()));
    // The song that ended is still the one playing while the next is made ready.
    EXPECT_EQ(window.playingWhenAsked, std::vector<int>(c.held.size(), 1));
    EXPECT_EQ(next.row, c.row);
    EXPECT_EQ(next.afterNext, c.afterNext);
    EXPECT_FALSE(next.opened);
    EXPECT_EQ(next.inIdlePlayer, c.row >= 0);
    EXPECT_EQ(next.stopped, c.stopped);
    if (c.stopped) {
      EXPECT_EQ(next.stop.reason, c.reason);
      // The stop ends the song that played, its remaining cues sent once.
      EXPECT_EQ(next.stop.row, 1);
      EXPECT_EQ(host.steps, (std::vector<std::string>{"cues 1", "playback", "timers", "draw"}));
      EXPECT_FALSE(engine.Active());
      EXPECT_FALSE(engine.LooperPlays());
      continue;
    }
    EXPECT_EQ(engine.PlayingRow(), 1);
    engine.StartHandedOver(next, StartReason::HandOver);
    EXPECT_TRUE(engine.Running());
    EXPECT_EQ(engine.PlayingRow(), c.row);
    EXPECT_EQ(engine.StartedBy(), StartReason::HandOver);
    EXPECT_TRUE(host.steps.empty());
  }
}

// The play command starts a show with its row: what an earlier show passed
// over is behind, the row plays, and the selection moves on to the row after.
// The window's playback step takes the song back from the looper's second
// player when that one sounded: it must still see who sounded, and every
// stop ends with the song player sounding.
TEST_F(ShowEngineTest, EveryStopGivesTheSoundBackToTheSongPlayerOnceThePlaybackStepHasSeenWhoSounded) {
  const StopReason reasons[] = {StopReason::User,      StopReason::End,    StopReason::LostSound,
                                StopReason::NoSongLeft, StopReason::FailedLoad, StopReason::Tuner,
                                StopReason::ExternalSynth, StopReason::LibraryView};
  for (const StopReason reason : reasons) {
    for (const int handOvers : {0, 1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << "reason " << int(reason) << ", " << handOvers << " hand-overs");
      NewShowPlaying(4, StartReason::Play);
      for (int i = 0; i < handOvers; ++i) engine.HandOverPlayers();
      const bool secondSounded = handOvers % 2 == 1;
      EXPECT_EQ(engine.Players().SecondSounds(), secondSounded);
      engine.Stop(reason);
      const auto step = std::find(host.steps.begin(), host.steps.end(), "playback");
      ASSERT_NE(step, host.steps.end());
      EXPECT_EQ(host.secondSounds[size_t(step - host.steps.begin())], secondSounded);
      EXPECT_FALSE(engine.Players().SecondSounds());
      EXPECT_EQ(engine.Players().Sounding(), ShowPlayer::Song);
    }
  }
  // The looper letting go without a stop gives it back too, and says so once.
  NewShowPlaying(1, StartReason::Looper);
  engine.HandOverPlayers();
  EXPECT_TRUE(engine.SongPlayerSounds());
  EXPECT_FALSE(engine.SongPlayerSounds());
  EXPECT_TRUE(engine.Running()) << "the show goes on with the song player";
}

TEST_F(ShowEngineTest, AShowStartsWithItsRowAndNothingPassedOver) {
  const struct {
    int row, rows;
    int afterNext;
    bool starts;
  } cases[] = {{0, 3, 1, true}, {2, 3, 0, true}, {0, 1, 0, true}, {3, 3, -1, false}, {-1, 3, -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    engine.Stop(StopReason::User);
    engine.SetPlayingRow(1);
    engine.Start(StartReason::Play);
    engine.PassOver(0, 3);
    engine.Stop(StopReason::User);
    engine.PassOver(1, 3);  // as a read-ahead of the stopped show's last moments might
    const ShowEngine::NextSong first = engine.StartShowWith(c.row, c.rows);
    EXPECT_EQ(engine.Running(), c.starts);
    if (!c.starts) {
      EXPECT_EQ(first.row, -1);
      continue;
    }
    EXPECT_FALSE(engine.IsPassedOver(1));
    EXPECT_EQ(first.row, c.row);
    EXPECT_EQ(first.afterNext, c.afterNext);
    EXPECT_EQ(engine.PlayingRow(), c.row);
    EXPECT_EQ(engine.StartedBy(), StartReason::Play);
    EXPECT_TRUE(first.countsPlay);
    // A Play that goes on with a song from where it stood is no new play.
    engine.Stop(StopReason::User);
    EXPECT_FALSE(engine.StartShowWith(c.row, c.rows, false).countsPlay);
  }
}

// The loop ending that plays out has one writer, the engine: each waiting
// tick notes it, the pass's end or a loop taken up again ends it, and so do
// every start and every stop, whatever their reason (a stop during the last
// pass leaves no count-down of the other player behind).
TEST_F(ShowEngineTest, ALoopEndingPlaysOutUntilItsPassEndsOrAnyStartOrStop) {
  const bool& ending = engine.LoopEndingFlag();
  const auto playingOut = [&] {
    engine.SetPlayingRow(0);
    engine.Start(StartReason::Looper);
    engine.SetLooperPlays(true);
    engine.LastPassPlaysOut();
    EXPECT_TRUE(ending);
    EXPECT_TRUE(engine.LoopEnding());
  };
  playingOut();
  engine.LoopEndingOver();
  EXPECT_FALSE(ending);
  for (StopReason reason : {StopReason::User, StopReason::End, StopReason::LostSound, StopReason::NoSongLeft,
                            StopReason::FailedLoad, StopReason::Tuner, StopReason::ExternalSynth,
                            StopReason::LibraryView}) {
    SCOPED_TRACE(static_cast<int>(reason));
    playingOut();
    engine.Stop(reason);
    EXPECT_FALSE(ending);
  }
  for (StartReason how : {StartReason::Play, StartReason::NextSong, StartReason::PlayerStarted, StartReason::HandOver,
                          StartReason::Looper, StartReason::ExternalMIDI, StartReason::TuningLoop}) {
    SCOPED_TRACE(static_cast<int>(how));
    playingOut();
    engine.Start(how);
    EXPECT_FALSE(ending);
  }
  playingOut();
  engine.SongEnded();
  EXPECT_FALSE(ending);
}

// The looper's letting go: the stop command it runs sees it finishing, a stop
// it runs meanwhile is the engine's own, and it is over once the command has
// returned, also when that failed.
TEST_F(ShowEngineTest, TheLooperFinishesOnlyWhileItsStopRuns) {
  const bool& finishing = engine.FinishingLoopFlag();
  engine.SetPlayingRow(2);
  engine.Start(StartReason::Looper);
  std::vector<bool> seen;
  engine.FinishLoop([&] {
    seen.push_back(finishing);
    engine.Stop(StopReason::User);
    seen.push_back(engine.FinishingLoop());
  });
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
  EXPECT_FALSE(finishing);
  EXPECT_EQ(host.steps, (std::vector<std::string>{"cues 2", "playback", "timers", "draw"}));
  EXPECT_THROW(engine.FinishLoop([] { throw std::runtime_error("a step failed"); }), std::runtime_error);
  EXPECT_FALSE(finishing);
}

// A start, a command and the Play's load are held by the step that runs
// them: every way out of it puts the state back as it was, an exception too,
// and a step held inside another leaves the outer one's state standing.
TEST_F(ShowEngineTest, AHeldStateIsPutBackOnEveryWayOutOfItsStep) {
  const bool& starting = engine.StartingFlag();
  const bool& loading = engine.LoadingToPlayFlag();
  const bool& command = engine.CommandUnderWayFlag();
  const struct {
    const char* name;
    const bool& state;
    std::function<ShowEngine::Held()> begin;
  } cases[] = {
      {"start", starting, [this] { return engine.BeginStart(StartReason::NextSong); }},
      {"load to play", loading, [this] { return engine.BeginLoadToPlay(); }},
      {"command", command, [this] { return engine.BeginCommand(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.state);
    try {
      const ShowEngine::Held held = c.begin();
      EXPECT_TRUE(c.state);
      {
        const ShowEngine::Held inner = c.begin();
        EXPECT_TRUE(c.state);
      }
      EXPECT_TRUE(c.state) << "the inner step ended the outer one's";
      throw std::runtime_error("a step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(c.state);
    // A stop in the middle of the step leaves it to the step.
    {
      const ShowEngine::Held held = c.begin();
      engine.Start(StartReason::Play);
      engine.Stop(StopReason::User);
      EXPECT_TRUE(c.state);
    }
    EXPECT_FALSE(c.state);
  }
}

// What the transport offers follows the show's phase, the tuning loop and
// the Play command's start, with nobody keeping a flag in step by hand.
TEST_F(ShowEngineTest, TheTransportOffersPlayExactlyWhileNoShowIsOn) {
  const bool& offersPlay = engine.OffersPlayFlag();
  EXPECT_TRUE(offersPlay);
  const struct {
    const char* name;
    std::function<void()> step;
    bool offersPlay;
  } steps[] = {
      {"a song starts", [this] { engine.Start(StartReason::NextSong); }, false},
      {"it ends, the next may follow", [this] { engine.SongEnded(); }, false},
      {"the next starts", [this] { engine.Start(StartReason::HandOver); }, false},
      {"the show stops", [this] { engine.Stop(StopReason::End); }, true},
      {"the tuning loop plays", [this] { engine.SetTuningLoopPlays(true); engine.Start(StartReason::TuningLoop); },
       true},
      {"the tuning loop ends", [this] { engine.Stop(StopReason::Tuner); }, true},
      {"a player starts a row", [this] { engine.Start(StartReason::PlayerStarted); }, false},
      {"a lost output stops it", [this] { engine.Stop(StopReason::LostSound); }, true},
  };
  for (const auto& s : steps) {
    s.step();
    EXPECT_EQ(offersPlay, s.offersPlay) << s.name;
    EXPECT_EQ(engine.OffersPlay(), s.offersPlay) << s.name;
  }
  // The Play command's start turns the transport over to Stop only once it
  // is done; a hand-over's start changes nothing.
  {
    const ShowEngine::Held start = engine.BeginStart(StartReason::Play);
    engine.Start(StartReason::Play);
    EXPECT_TRUE(offersPlay);
  }
  EXPECT_FALSE(offersPlay);
  engine.SongEnded();
  {
    const ShowEngine::Held start = engine.BeginStart(StartReason::NextSong);
    EXPECT_FALSE(offersPlay);
  }
  // A Play whose start was stopped in its middle leaves Play offered.
  engine.Stop(StopReason::User);
  {
    const ShowEngine::Held start = engine.BeginStart(StartReason::Play);
    engine.Start(StartReason::Play);
    engine.Stop(StopReason::LostSound);
  }
  EXPECT_TRUE(offersPlay);
}

// A Play that waits for the external MIDI player to end holds the command
// until it starts or is called off; a stop calls it off.
TEST_F(ShowEngineTest, APlayThatWaitsHoldsTheCommandUntilItStartsOrAStopEndsIt) {
  const bool& command = engine.CommandUnderWayFlag();
  engine.WaitToPlay(0, 0, 0);
  EXPECT_TRUE(command);
  EXPECT_TRUE(engine.EndPlayWait());
  EXPECT_FALSE(command);
  EXPECT_FALSE(engine.EndPlayWait()) << "nothing waits any more";
  // A command held while the Play waits leaves it waiting.
  engine.WaitToPlay(0, 0, 0);
  {
    const ShowEngine::Held held = engine.BeginCommand();
  }
  EXPECT_TRUE(command);
  engine.Stop(StopReason::User);
  EXPECT_FALSE(command);
  EXPECT_FALSE(engine.PlayWaits());
  // The wait's end, by what it waited for or by its time, lets go of the command too.
  for (bool ready : {true, false}) {
    engine.WaitToPlay(3, 2461000, 1'000'000);
    EXPECT_EQ(engine.LookAtPlayWait(false, 1'000'000 + PlayCommands::kPlayWaitMicros), PlayCommands::Look::Waits);
    EXPECT_TRUE(command);
    EXPECT_EQ(engine.LookAtPlayWait(ready, 1'000'001 + PlayCommands::kPlayWaitMicros),
              ready ? PlayCommands::Look::Start : PlayCommands::Look::GiveUp);
    EXPECT_FALSE(command);
    EXPECT_EQ(engine.PlayWaitRow(), 3);
    EXPECT_EQ(engine.PlayWaitDay(), 2461000) << "the Play counts on the day it was given";
  }
}

// Every stop ends a move of the transport, the lists a Play kept and where
// a song gave out; every start forgets where the song before gave out.
TEST_F(ShowEngineTest, EveryStopEndsTheMoveAndWhatAPlayKeptAndEveryStartForgetsAnEarlyEnd) {
  const bool& moving = engine.TransportMovingFlag();
  const bool& cues = engine.PlayCuesPendingFlag();
  const double& earlyEnd = engine.EarlyEndFlag();
  for (StopReason reason : {StopReason::User, StopReason::End, StopReason::LostSound, StopReason::NoSongLeft,
                            StopReason::FailedLoad, StopReason::Tuner, StopReason::ExternalSynth,
                            StopReason::LibraryView}) {
    SCOPED_TRACE(static_cast<int>(reason));
    engine.Start(StartReason::Play);
    engine.BeginTransportMove();
    engine.KeepPlayCues();
    engine.NoteEarlyEnd(12.5);
    engine.NoteEarlyEnd(13.0);  // once for a song
    EXPECT_TRUE(moving);
    EXPECT_TRUE(cues);
    EXPECT_DOUBLE_EQ(earlyEnd, 12.5);
    engine.Stop(reason);
    EXPECT_FALSE(moving);
    EXPECT_FALSE(engine.EndTransportMove()) << "the release finds the move ended";
    EXPECT_FALSE(cues);
    EXPECT_FALSE(engine.TakePlayCues());
    EXPECT_DOUBLE_EQ(earlyEnd, -1);
  }
  engine.BeginTransportMove();
  EXPECT_TRUE(engine.EndTransportMove());
  EXPECT_FALSE(moving);
  for (StartReason how : {StartReason::Play, StartReason::NextSong, StartReason::PlayerStarted, StartReason::HandOver,
                          StartReason::Looper, StartReason::ExternalMIDI, StartReason::TuningLoop}) {
    engine.NoteEarlyEnd(3.0);
    engine.Start(how);
    EXPECT_DOUBLE_EQ(earlyEnd, -1);
  }
  engine.KeepPlayCues();
  EXPECT_TRUE(engine.TakePlayCues());
  EXPECT_FALSE(cues);
}

// A song asked for during the show takes the place of the one that plays:
// its start is due once the show's stop has come (at once when the stop came
// inside the switch's own command, else from the stop's report), and never
// when a stop command of the musician's came meanwhile, the show went on
// into the next song, or the switch's command stopped nothing.
TEST_F(ShowEngineTest, ASongAskedForStartsOnceTheStopHasComeUnlessAStopCommandCalledItOff) {
  using Step = std::function<void(ShowEngine&)>;
  // The stop command as the window gives it: it comes in, and is taken.
  const Step command = [](ShowEngine& e) {
    e.StopCommandGiven();
    e.NoteStopCommand();
  };
  const Step handToLooper = [command](ShowEngine& e) {
    command(e);
    e.StopHandedToLooper();
  };
  const Step stop = [](ShowEngine& e) { e.Stop(StopReason::User); };
  // The looper's next look: it lets go, and hands the stop back to the command.
  const Step looperStops = [command, stop](ShowEngine& e) {
    e.SetLooperPlays(false);
    command(e);
    stop(e);
  };
  const Step musiciansStop = [](ShowEngine& e) { e.StopCommandGiven(); };
  const struct {
    const char* name;
    Step inside;  // the switch's own stop command
    std::vector<Step> after;
    bool startsAtOnce;     // EndSwitchStop
    bool reportStarts;     // some later stop's report starts it
    bool due;              // a start is there to take at the end
  } cases[] = {
      {"the stop comes inside the command", [command, stop](ShowEngine& e) { command(e); stop(e); }, {}, true, false, true},
      {"the looper stops at its next look", handToLooper, {looperStops}, false, true, true},
      {"the looper plays the last pass out and finishes",
       handToLooper,
       {[command, stop](ShowEngine& e) {
         e.SetLooperPlays(false);
         e.FinishLoop([&] {
           command(e);
           stop(e);
         });
       }},
       false, true, true},
      {"the musician's stop before the looper's look", handToLooper, {musiciansStop, looperStops}, false, false, false},
      {"the musician's stop once the stop has come", handToLooper, {looperStops, musiciansStop}, false, true, false},
      {"the musician's stop while the last pass plays out", handToLooper,
       {musiciansStop, [](ShowEngine& e) { e.FinishLoop([&] { e.Stop(StopReason::User); }); }}, false, false, false},
      {"the last pass goes on into the next song", handToLooper,
       {[](ShowEngine& e) {
          ShowEngine::HandOverSteps steps;
          steps.open = [](int) { return true; };
          e.HandOver(1, 3, steps);
        },
        [](ShowEngine& e) { e.Start(StartReason::NextSong); }, stop},
       false, false, false},
      {"the command is not taken", [](ShowEngine& e) { e.StopCommandGiven(); }, {stop}, false, false, false},
      {"another Play starts a show meanwhile", handToLooper,
       {looperStops, [](ShowEngine& e) { e.StartShowWith(0, 3); }, stop}, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewShowPlaying(0, StartReason::Looper);
    engine.SetLooperPlays(true);
    ASSERT_TRUE(engine.BeginSwitch(2));
    c.inside(engine);
    EXPECT_FALSE(engine.BeginSwitch(1)) << "two songs took the place of one";
    EXPECT_EQ(engine.EndSwitchStop(), c.startsAtOnce);
    for (const Step& step : c.after) step(engine);
    const bool reported = std::any_of(host.reports.begin(), host.reports.end(),
                                      [](const StopReport& r) { return r.startsAskedForSong; });
    EXPECT_EQ(reported, c.reportStarts);
    int row = -1;
    EXPECT_EQ(engine.TakeSwitchStart(row), c.due);
    if (c.due) {
      EXPECT_EQ(row, 2);
    }
    EXPECT_FALSE(engine.TakeSwitchStart(row)) << "started twice";
    EXPECT_FALSE(engine.SwitchUnderWay());
    engine.Stop(StopReason::User);
    EXPECT_FALSE(host.reports.back().startsAskedForSong) << "a later stop starts it";
  }
}

// A lost sound output stops a show that sounds through it, keeping the
// song's place; a MIDI song on the external destination, the tuning loop
// and a window where nothing sounds are left as they are.
TEST_F(ShowEngineTest, ALostSoundOutputStopsOnlyWhatSoundsThroughIt) {
  const struct {
    const char* name;
    bool running, looper, tuningLoop, externalMIDI, playerSounds;
    bool stops;
  } cases[] = {
      {"a show playing", true, true, false, false, true, true},
      {"a show between two songs, under the looper", false, true, false, false, false, true},
      {"a song sounding outside a show", false, false, false, false, true, true},
      {"a MIDI song on the external destination", true, false, false, true, true, false},
      {"the tuning loop", false, false, true, false, true, false},
      {"nothing sounding", false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewShowPlaying(3, StartReason::Play);
    if (!c.running) engine.SongEnded();
    engine.SetLooperPlays(c.looper);
    engine.SetTuningLoopPlays(c.tuningLoop);
    host.reports.clear();
    EXPECT_EQ(engine.StopForLostSound(c.externalMIDI, c.playerSounds), c.stops);
    ASSERT_EQ(host.reports.empty(), !c.stops);
    if (c.stops) {
      EXPECT_EQ(host.reports.back().reason, StopReason::LostSound);
      EXPECT_TRUE(host.reports.back().keepsPlace);
    }
  }
}

}  // namespace
