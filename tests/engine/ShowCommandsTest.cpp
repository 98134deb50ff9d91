// The play and stop commands without a window: which song a Play starts,
// when it waits and for what, a start's steps in their order, a stop in each
// state of the show, a song taking the place of the one that plays, and the
// controls a playing show offers. The window's steps are recorded in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/IdleSong.h"
#include "engine/ShowCommands.h"
#include "engine/ShowEngine.h"
#include "platform/Clock.h"

namespace {

using Steps = std::vector<std::string>;

// The show engine's part of a stop, noted among the window's steps.
class StopSteps final : public ShowEngine::Host {
 public:
  explicit StopSteps(Steps& steps) : steps_(steps) {}
  void FireRemainingCues(int row) override { steps_.push_back("stop: cues " + std::to_string(row)); }
  void EndPlayback(const StopReport& stop) override {
    steps_.push_back("stop: playback");
    lastStop = stop;
  }
  void QuietShowTimers() override { steps_.push_back("stop: timers"); }
  void DrawStoppedShow(const StopReport&) override { steps_.push_back("stop: draw"); }
  StopReport lastStop;

 private:
  Steps& steps_;
};

// A playlist of `rows` songs, each with its ending mode, and what the window
// answers; every step asked is noted.
class RecordingWindow final : public ShowCommands::Host {
 public:
  Steps steps;
  std::vector<QString> endings{QStringLiteral("Next"), QStringLiteral("Next"), QStringLiteral("Next"),
                               QStringLiteral("Next")};
  int selected = -1;
  bool buttonView = false;
  int firstButtonRow = 0;
  std::set<int> unread;         // rows whose song is not read yet
  std::map<int, QString> keys;    // a row's song, where not its own
  std::map<int, QString> titles;  // and its title
  bool midiPlayerSounds = false;
  bool midiDestination = false;
  bool loadFails = false;
  bool external = false;
  bool externalStarts = true;
  bool atStart = true;
  bool menus = true;
  bool externalMIDIPlays = false;
  std::map<ShowCommands::Control, bool> controls;
  // A stop of the player ends the show at once (its stop event).
  ShowEngine* show = nullptr;
  bool playerStopEndsShow = false;

  int SelectedRow() override { return selected; }
  int RowCount() override { return int(endings.size()); }
  void SelectRow(int row) override {
    selected = row;
    Note("select " + std::to_string(row));
  }
  void RedrawRow(int row) override { Note("redraw " + std::to_string(row)); }
  void RedrawPlaylist() override { Note("redraw playlist"); }
  QString EndingModeOf(int row) override { return endings.at(size_t(row)); }
  bool ShowsButtonView() override { return buttonView; }
  void SelectFirstButton() override {
    selected = firstButtonRow;
    Note("first button");
  }
  void SelectNextButton() override {
    selected = ShowEngine::RowAfter(selected, RowCount());
    Note("next button");
  }
  int64_t today = 2'460'000;  // a Julian day
  int64_t Today() override { return today; }
  int64_t NowMicros() override { return platform::Clock::NowMicroseconds(); }
  void PlaceCuesBeforeStart() override { Note("place cues"); }
  bool SongUnread(int row) override { return unread.count(row) > 0; }
  void AskForSong(int row) override { Note("ask " + std::to_string(row)); }
  bool MIDISongPlayerSounds(bool onDestination) override {
    return midiPlayerSounds && (!onDestination || midiDestination);
  }
  void LookAtPlayWaitEvery(bool on) override { Note(on ? "wait on" : "wait off"); }
  // Each row its own song unless a test moves them.
  QString SongKeyOf(int row) override { return keys.count(row) ? keys[row] : QStringLiteral("song %1").arg(row); }
  QString TitleOf(int row) override { return titles.count(row) ? titles[row] : QStringLiteral("title %1").arg(row); }
  void TellWaitedSongGone(const QString& title) override { Note("gone " + title.toStdString()); }
  void TellPlayCannotStart(int row, bool playerEnding) override {
    Note("cannot start " + std::to_string(row) + (playerEnding ? " player ending" : " unread"));
  }
  bool MakeReadyToPlay(int row) override {
    Note("ready " + std::to_string(row));
    return !loadFails;
  }
  void TellStartOfShow(bool externalMIDI) override { Note(externalMIDI ? "tell start external" : "tell start"); }
  bool PlaysMIDIExternally() override { return external; }
  bool SongPlayerAtStart() override { return atStart; }
  void MarkPlaying(int row) override { Note("mark " + std::to_string(row)); }
  bool StartMIDIExternally() override {
    Note("start external");
    return externalStarts;
  }
  void StartLooped() override { Note("loop"); }
  void PlaySong() override { Note("play"); }
  void FillCueLists() override { Note("fill"); }
  void CountPlay(int row, int64_t day) override { Note("count " + std::to_string(row) + " " + std::to_string(day)); }
  void TakeSongRecord(int row) override { Note("record " + std::to_string(row)); }
  void DrawPlayButton(int state) override { Note("play button " + std::to_string(state)); }
  void DrawStopButton(int state) override { Note("stop button " + std::to_string(state)); }
  void EnablePlayButton(bool enabled) override { Note(enabled ? "play enabled" : "play disabled"); }
  void PedalShowsPlay() override { Note("pedal"); }
  void SetControl(ShowCommands::Control control, bool enabled) override { controls[control] = enabled; }
  bool HasMenus() override { return menus; }
  void UpdateMenus() override { Note("menus"); }
  void StopSongPlayerAlone() override { Note("stop song player"); }
  void AskLooperToStop() override { Note("looper stop"); }
  bool ExternalMIDIPlays() override { return externalMIDIPlays; }
  void StopMIDISongPlayer() override { Note("stop midi song player"); }
  void StopSoundingPlayer() override {
    Note("stop sounding");
    if (playerStopEndsShow && show->Running()) show->Stop(StopReason::End);
  }
  void PlayTuningLoop() override { Note("tuning loop"); }

 private:
  void Note(const std::string& step) { steps.push_back(step); }
};

// A window, its show and the commands over them, for a case of its own.
struct Rig {
  Rig() { window.show = &show; }
  RecordingWindow window;
  StopSteps stopSteps{window.steps};
  ShowEngine show{stopSteps};
  IdleSong idle;
  ShowCommands commands{window, show, idle};
};

bool Has(const Steps& steps, const std::string& step) {
  return std::find(steps.begin(), steps.end(), step) != steps.end();
}

// The steps of `steps` that are in `wanted`, in the order they came.
Steps Only(const Steps& steps, const std::set<std::string>& wanted) {
  Steps out;
  for (const std::string& s : steps)
    if (wanted.count(s)) out.push_back(s);
  return out;
}

class ShowCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = &platform::Clock::InstallHandClock(1'000'000);
    window.show = &show;
  }
  // A show in which `row` plays, started by a Play; the steps are new.
  void Playing(int row) {
    window.selected = row;
    commands.PlayPressed();
    ASSERT_TRUE(show.Running());
    ASSERT_EQ(show.PlayingRow(), row);
    window.steps.clear();
  }

  platform::HandClock* clock = nullptr;
  RecordingWindow window;
  StopSteps stopSteps{window.steps};
  ShowEngine show{stopSteps};
  IdleSong idle;
  ShowCommands commands{window, show, idle};
};

TEST_F(ShowCommandsTest, APlayStartsTheRightSongAndMovesTheSelectionOn) {
  const struct {
    const char* name;
    int selected;
    bool buttonView;
    int firstButtonRow;
    int started;    // -1: none
    int selectedAfter;
  } cases[] = {
      {"the selected song", 1, false, 0, 1, 2},
      {"the last song: the selection goes round to the first", 3, false, 0, 3, 0},
      {"none selected: the first row", -1, false, 0, 0, 1},
      {"none selected in the button view: its first button's song", -1, true, 2, 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    RecordingWindow& w = rig.window;
    ShowEngine& engine = rig.show;
    ShowCommands& play = rig.commands;
    w.selected = c.selected;
    w.buttonView = c.buttonView;
    w.firstButtonRow = c.firstButtonRow;
    play.PlayPressed();
    EXPECT_TRUE(engine.Running());
    EXPECT_EQ(engine.PlayingRow(), c.started);
    EXPECT_TRUE(Has(w.steps, "ready " + std::to_string(c.started)));
    EXPECT_EQ(w.selected, c.selectedAfter);
    // The transport now offers the stop, and the next Play is taken again.
    EXPECT_FALSE(engine.OffersPlay());
    EXPECT_FALSE(engine.CommandUnderWay());
  }
}

TEST_F(ShowCommandsTest, APlayWithAnEmptyPlaylistDoesNothing) {
  window.endings.clear();
  commands.PlayPressed();
  EXPECT_TRUE(window.steps.empty());
  EXPECT_FALSE(show.Active());
}

TEST_F(ShowCommandsTest, AStartsStepsComeInTheirOrder) {
  window.selected = 2;
  show.KeepPlayCues();  // the loaded song's cue files were written since
  commands.PlayPressed();
  const Steps expected{"place cues", "ready 2", "tell start", "mark 2", "play", "fill", "count 2 2460000",
                       "record 2", "select 3", "redraw playlist", "play button 1", "play disabled", "pedal",
                       "stop button 3", "pedal", "menus", "redraw 2"};
  EXPECT_EQ(window.steps, expected);
}

TEST_F(ShowCommandsTest, HowTheSongOfAPlaySounds) {
  const struct {
    const char* name;
    bool external;
    bool externalStarts;
    const char* ending;
    bool atStart;
    const char* sound;  // the step that sounds it
    bool runs;
    bool counted;
  } cases[] = {
      {"played once", false, true, "Next", true, "play", true, true},
      {"a loop", false, true, "Loop", true, "loop", true, true},
      {"a loop, in any case", false, true, "loop 4", true, "loop", true, true},
      {"a mode that only starts with loop's letters is no loop", false, true, "Lo", true, "play", true, true},
      {"on the MIDI song destination", true, true, "Loop", true, "start external", true, true},
      {"taken up where it stood: not counted again", false, true, "Next", false, "play", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    RecordingWindow& w = rig.window;
    ShowEngine& engine = rig.show;
    ShowCommands& play = rig.commands;
    w.selected = 0;
    w.endings[0] = QString::fromLatin1(c.ending);
    w.external = c.external;
    w.externalStarts = c.externalStarts;
    w.atStart = c.atStart;
    play.PlayPressed();
    EXPECT_TRUE(Has(w.steps, c.sound));
    EXPECT_EQ(Only(w.steps, {"play", "loop", "start external"}).size(), 1u);
    EXPECT_EQ(engine.Running(), c.runs);
    EXPECT_EQ(Has(w.steps, "count 0 2460000"), c.counted);
    EXPECT_TRUE(Has(w.steps, c.external ? "tell start external" : "tell start"));
  }
}

TEST_F(ShowCommandsTest, ASongThatCannotSoundStartsNoShow) {
  // The external destination refuses it: the one stop runs, and nothing of
  // a playing show (its cues, its count, the controls) follows.
  window.selected = 1;
  window.external = true;
  window.externalStarts = false;
  commands.PlayPressed();
  EXPECT_FALSE(show.Active());
  EXPECT_EQ(stopSteps.lastStop.reason, StopReason::ExternalSynth);
  EXPECT_FALSE(stopSteps.lastStop.firesRemainingCues);  // it never sounded
  const Steps tail(window.steps.end() - 5, window.steps.end());
  EXPECT_EQ(tail, (Steps{"start external", "stop: playback", "stop: timers", "stop: draw", "redraw 1"}));
  EXPECT_TRUE(window.controls.empty());
  EXPECT_FALSE(Has(window.steps, "count 1 2460000"));

  // A song that does not load: nothing starts, nothing is stopped either.
  Rig rig;
  RecordingWindow& w = rig.window;
  ShowEngine& engine = rig.show;
  ShowCommands& play = rig.commands;
  w.selected = 0;
  w.loadFails = true;
  play.PlayPressed();
  EXPECT_FALSE(engine.Active());
  EXPECT_EQ(w.steps, (Steps{"place cues", "ready 0"}));
  EXPECT_TRUE(engine.OffersPlay());
  EXPECT_FALSE(engine.CommandUnderWay());
}

TEST_F(ShowCommandsTest, APlayWaitsForWhatItsSongNeeds) {
  enum class Then { Ready, TimeRunsOut, Stop };
  const struct {
    const char* name;
    bool unread;
    bool playerSounds;
    Then then;
    const char* end;  // the last step
  } cases[] = {
      {"the song is read meanwhile", true, false, Then::Ready, "redraw 1"},
      {"the MIDI song before ends meanwhile", false, true, Then::Ready, "redraw 1"},
      {"the song is not read in time", true, false, Then::TimeRunsOut, "cannot start 1 unread"},
      {"the MIDI song before does not end in time", false, true, Then::TimeRunsOut, "cannot start 1 player ending"},
      {"the musician stops meanwhile", true, false, Then::Stop, "wait off"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    RecordingWindow& w = rig.window;
    ShowEngine& engine = rig.show;
    ShowCommands& play = rig.commands;
    w.selected = 1;
    w.midiDestination = true;
    if (c.unread) w.unread.insert(1);
    w.midiPlayerSounds = c.playerSounds;
    play.PlayPressed();
    ASSERT_FALSE(engine.Active());
    EXPECT_TRUE(engine.PlayWaits());
    EXPECT_EQ(w.steps.back(), "wait on");
    EXPECT_EQ(Has(w.steps, "ask 1"), c.unread);
    // Another Play meanwhile is not taken.
    w.steps.clear();
    play.PlayPressed();
    EXPECT_TRUE(w.steps.empty());
    // Not yet there: the look waits on.
    clock->AdvanceMilliseconds(100);
    play.LookAtPlayWait();
    EXPECT_TRUE(w.steps.empty());
    // The selection moved on meanwhile: the Play still starts its own row.
    w.selected = 3;
    switch (c.then) {
      case Then::Ready:
        w.unread.clear();
        w.midiPlayerSounds = false;
        w.today += 1;  // midnight passed meanwhile
        clock->AdvanceMilliseconds(100);
        play.LookAtPlayWait();
        EXPECT_EQ(w.steps.front(), "wait off");
        EXPECT_TRUE(engine.Running());
        EXPECT_EQ(engine.PlayingRow(), 1);
        EXPECT_TRUE(Has(w.steps, "count 1 2460000"));  // the day the Play was given
        break;
      case Then::TimeRunsOut:
        clock->AdvanceMilliseconds(5000);
        play.LookAtPlayWait();
        EXPECT_FALSE(engine.Active());
        EXPECT_EQ(w.steps.front(), "wait off");
        break;
      case Then::Stop:
        play.StopPressed();
        EXPECT_EQ(w.steps, Steps{"wait off"});
        // A look that was on its way finds no Play waiting.
        w.unread.clear();
        play.LookAtPlayWait();
        EXPECT_FALSE(engine.Active());
        break;
    }
    EXPECT_EQ(w.steps.back(), c.end);
    EXPECT_FALSE(engine.PlayWaits());
    EXPECT_FALSE(engine.CommandUnderWay());
  }
}

TEST_F(ShowCommandsTest, AMIDISongPlayerStillSoundingWithNoDestinationIsNotWaitedFor) {
  window.selected = 0;
  window.midiPlayerSounds = true;
  window.midiDestination = false;
  commands.PlayPressed();
  EXPECT_TRUE(show.Running());
  EXPECT_FALSE(Has(window.steps, "wait on"));
}

TEST_F(ShowCommandsTest, APlayDuringTheShow) {
  // The song that plays goes on, the selection moves past it.
  Playing(1);
  window.selected = 1;
  commands.PlayPressed();
  EXPECT_EQ(window.steps, Steps{"select 2"});
  EXPECT_EQ(show.PlayingRow(), 1);
  // The same in the button view.
  window.steps.clear();
  window.buttonView = true;
  window.selected = 1;
  commands.PlayPressed();
  EXPECT_EQ(window.steps, Steps{"next button"});
  EXPECT_TRUE(show.Running());
}

TEST_F(ShowCommandsTest, ASongChosenDuringTheShowTakesThePlaceOfTheOneThatPlays) {
  const struct {
    const char* name;
    const char* ending;
    bool playerStopEndsShow;  // the player's stop event came at once
  } cases[] = {
      {"the player's stop ends the show", "Next", true},
      {"the stop ends it by its ending mode", "Stop", false},
      {"the stop ends it by its ending mode (On)", "On", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    RecordingWindow& w = rig.window;
    ShowEngine& engine = rig.show;
    ShowCommands& play = rig.commands;
    w.endings[0] = QString::fromLatin1(c.ending);
    w.playerStopEndsShow = c.playerStopEndsShow;
    w.selected = 0;
    play.PlayPressed();
    ASSERT_EQ(engine.PlayingRow(), 0);
    w.steps.clear();
    w.selected = 2;
    play.PlayPressed();
    // Stopped first, then the chosen song started.
    EXPECT_TRUE(engine.Running());
    EXPECT_EQ(engine.PlayingRow(), 2);
    EXPECT_EQ(Only(w.steps, {"stop sounding", "stop: draw", "ready 2"}),
              (Steps{"stop sounding", "stop: draw", "ready 2"}));
    EXPECT_FALSE(engine.SwitchUnderWay());
  }
}

TEST_F(ShowCommandsTest, ASongChosenDuringTheShowStartsOnceAStopThatComesLaterHasCome) {
  // The player's stop event comes later (the song ends by itself).
  Playing(0);
  window.selected = 3;
  commands.GoOnWithSelectedSong();
  EXPECT_TRUE(show.Running());
  EXPECT_TRUE(show.SwitchUnderWay());
  EXPECT_EQ(window.steps, (Steps{"play enabled", "stop sounding", "redraw 0"}));
  // The stop comes, and puts the selection back on the stopped song.
  const StopReport stop = show.Stop(StopReason::End);
  EXPECT_TRUE(stop.startsAskedForSong);
  window.selected = 0;
  window.steps.clear();
  commands.StartAfterStop();
  EXPECT_EQ(show.PlayingRow(), 3);
  EXPECT_EQ(window.steps.front(), "select 3");
  // Once only.
  window.steps.clear();
  show.Stop(StopReason::User);
  window.steps.clear();
  commands.StartAfterStop();
  EXPECT_TRUE(window.steps.empty());
}

TEST_F(ShowCommandsTest, TheMusiciansStopCallsOffTheSongChosenMeanwhile) {
  Playing(0);
  window.selected = 3;
  commands.GoOnWithSelectedSong();
  ASSERT_TRUE(show.SwitchUnderWay());
  // A second choice while one waits is not taken.
  window.selected = 2;
  window.steps.clear();
  commands.GoOnWithSelectedSong();
  EXPECT_TRUE(window.steps.empty());
  commands.StopPressed();
  const StopReport stop = show.Stop(StopReason::End);
  EXPECT_FALSE(stop.startsAskedForSong);
  window.steps.clear();
  commands.StartAfterStop();
  EXPECT_TRUE(window.steps.empty());
  EXPECT_FALSE(show.Active());
}

TEST_F(ShowCommandsTest, AStopInEachStateOfTheShow) {
  enum class State { SongPlayer, Looper, LooperWithExternalMIDI, Starting, NoneSounds };
  const struct {
    const char* name;
    State state;
    const char* ending;
    Steps steps;
    bool stillRuns;
  } cases[] = {
      {"the song player; its ending mode goes on", State::SongPlayer, "Next", {"play enabled", "stop sounding"}, true},
      {"the song player; its ending mode stops",
       State::SongPlayer,
       "Stop",
       {"play enabled", "stop sounding", "stop: cues 1", "stop: playback", "stop: timers", "stop: draw"},
       false},
      {"the song player; on", State::SongPlayer, "On",
       {"play enabled", "stop sounding", "stop: cues 1", "stop: playback", "stop: timers", "stop: draw"}, false},
      {"the looper is asked to stop", State::Looper, "Stop", {"play enabled", "looper stop"}, true},
      {"the looper and the MIDI song player", State::LooperWithExternalMIDI, "Loop",
       {"play enabled", "looper stop", "stop midi song player"}, true},
      {"a song being started takes no stop", State::Starting, "Stop", {}, true},
      {"no song plays", State::NoneSounds, "Stop", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    RecordingWindow& w = rig.window;
    ShowEngine& engine = rig.show;
    ShowCommands& play = rig.commands;
    w.endings[1] = QString::fromLatin1(c.ending);
    if (c.state != State::NoneSounds) {
      w.selected = 1;
      play.PlayPressed();
      ASSERT_TRUE(engine.Running());
    }
    if (c.state == State::Looper || c.state == State::LooperWithExternalMIDI) engine.SetLooperPlays(true);
    w.externalMIDIPlays = c.state == State::LooperWithExternalMIDI;
    w.steps.clear();
    if (c.state == State::Starting) {
      const ShowEngine::Held starting = engine.BeginStart(StartReason::NextSong);
      play.StopPressed();
    } else {
      play.StopPressed();
    }
    EXPECT_EQ(w.steps, c.steps);
    EXPECT_EQ(engine.Running(), c.stillRuns);
    EXPECT_EQ(engine.StopAsked(), !c.steps.empty());
    EXPECT_FALSE(engine.CommandUnderWay());
  }
}

TEST_F(ShowCommandsTest, AStopEndsATransportMove) {
  Playing(1);
  show.BeginTransportMove();
  commands.StopPressed();
  EXPECT_FALSE(show.EndTransportMove());
}

TEST_F(ShowCommandsTest, ThePedalsPlayStopCommand) {
  // No show: it plays; the row before (none) is redrawn after.
  window.selected = 2;
  commands.PlayStopPressed();
  EXPECT_TRUE(show.Running());
  EXPECT_EQ(window.steps.back(), "redraw -1");
  // A show: it stops, the row that played is redrawn.
  window.endings[2] = QStringLiteral("Stop");
  window.steps.clear();
  commands.PlayStopPressed();
  EXPECT_FALSE(show.Active());
  EXPECT_EQ(window.steps.front(), "play enabled");
  EXPECT_EQ(window.steps.back(), "redraw 2");
  // The tuning loop: its own command, nothing else.
  show.SetTuningLoopPlays(true);
  window.steps.clear();
  commands.PlayStopPressed();
  EXPECT_EQ(window.steps, Steps{"tuning loop"});
}

TEST_F(ShowCommandsTest, TheControlsOfAPlayingShow) {
  using C = ShowCommands::Control;
  window.selected = 0;
  commands.PlayPressed();
  // The playlist cannot be edited, nor the program changed under the show;
  // only the lyrics menu stays, to step the lyrics by hand.
  for (C c : {C::ActionButton, C::AddPlaylistButton, C::AddToPlaylistMenu, C::RemoveFromPlaylistMenu,
              C::AddFolderToPlaylistMenu, C::EditLyricsMenu, C::BuildLightshowMenu, C::DeleteHotkeysMenu,
              C::EditPreferencesMenu, C::NewMenu, C::OpenPlaylistMenu, C::FileSaveMenu, C::OpenRecentMenu,
              C::MIDIMenu, C::GetInfoMenu}) {
    SCOPED_TRACE(int(c));
    ASSERT_TRUE(window.controls.count(c));
    EXPECT_FALSE(window.controls[c]);
  }
  EXPECT_TRUE(window.controls.at(C::LyricsMenu));
  for (const auto& [control, enabled] : window.controls) {
    if (control != C::LyricsMenu) {
      EXPECT_FALSE(enabled) << int(control);
    }
  }
  // The menus are brought up to date once, after their states are set.
  EXPECT_EQ(std::count(window.steps.begin(), window.steps.end(), "menus"), 1);

  // Without the program's menus the window's own buttons are still taken.
  Rig rig;
  RecordingWindow& w = rig.window;
  ShowCommands& play = rig.commands;
  w.menus = false;
  w.selected = 0;
  play.PlayPressed();
  EXPECT_TRUE(rig.show.Running());
  EXPECT_EQ(w.controls, (std::map<C, bool>{{C::ActionButton, false}, {C::AddPlaylistButton, false}}));
  EXPECT_FALSE(Has(w.steps, "menus"));
}

}  // namespace

// A Play that waits holds its song: the rows moved meanwhile, it starts the
// song where it now stands; gone, it starts nothing and says so.
TEST_F(ShowCommandsTest, APlayThatWaitsStartsItsSongWhereItNowStands) {
  const struct {
    const char* name;
    std::map<int, QString> keys;    // the rows' songs once the MIDI song before ends
    std::map<int, QString> titles;  // and their titles
    int starts;                     // -1: nothing
  } cases[] = {
      {"the rows as they were", {}, {}, 1},
      {"a row above it removed", {{0, "song 1"}, {1, "song 2"}}, {{0, "title 1"}, {1, "title 2"}}, 0},
      {"moved below another", {{1, "song 2"}, {2, "song 1"}}, {{1, "title 2"}, {2, "title 1"}}, 2},
      {"its volume changed meanwhile", {{1, "song 1 at 80"}}, {}, 1},
      {"gone from the playlist", {{1, "song 2"}}, {{1, "title 2"}}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    RecordingWindow& w = rig.window;
    ShowEngine& engine = rig.show;
    w.selected = 1;
    w.midiDestination = true;
    w.midiPlayerSounds = true;
    rig.commands.PlayPressed();
    ASSERT_TRUE(engine.PlayWaits());
    w.keys = c.keys;
    w.titles = c.titles;
    w.midiPlayerSounds = false;
    w.steps.clear();
    clock->AdvanceMilliseconds(100);
    rig.commands.LookAtPlayWait();
    EXPECT_FALSE(engine.PlayWaits());
    if (c.starts >= 0) {
      EXPECT_TRUE(engine.Running());
      EXPECT_EQ(engine.PlayingRow(), c.starts);
      EXPECT_FALSE(Has(w.steps, "gone title 1"));
    } else {
      EXPECT_FALSE(engine.Active());
      EXPECT_FALSE(engine.CommandUnderWay());
      EXPECT_EQ(w.steps, (Steps{"wait off", "gone title 1"}));
    }
  }
}
