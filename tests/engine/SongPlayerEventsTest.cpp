// The song player's events and the end of a song without a window: what the
// Play event, the Stop event, the next song's start and the wait for a
// loop's last pass ask of the window, in which order, in each state of the show.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/IdleSong.h"
#include "engine/LightSender.h"
#include "engine/ShowCueFiles.h"
#include "engine/ShowCueList.h"
#include "engine/ShowCueLoop.h"
#include "engine/ShowEngine.h"
#include "engine/SongPlayerEvents.h"
#include "engine/SongSettingRules.h"
#include "playlist/PlaylistRow.h"

namespace {

using Steps = std::vector<std::string>;

// The show's own stop, as the window would carry it out: noted with its reason.
class StopRecorder final : public ShowEngine::Host {
 public:
  explicit StopRecorder(Steps& steps) : steps_(steps) {}
  void FireRemainingCues(int) override {}
  void EndPlayback(const StopReport&) override {}
  void QuietShowTimers() override {}
  void DrawStoppedShow(const StopReport& stop) override {
    static const char* const names[] = {"User",   "End",   "LostSound",     "NoSongLeft",
                                        "FailedLoad", "Tuner", "ExternalSynth", "LibraryView"};
    steps_.push_back(std::string("show stopped: ") + names[int(stop.reason)]);
  }

 private:
  Steps& steps_;
};

// A player that cannot move past the end of its song.
class HandPlayer final : public Transport::Player {
 public:
  double position = 0, duration = 180;
  double Position() const override { return position; }
  double Duration() const override { return duration; }
  int Volume() const override { return 100; }
  double Rate() const override { return 1; }
  void SetPosition(double seconds) override { position = std::clamp(seconds, 0.0, duration); }
  void SetVolume(int) override {}
  void SetRate(double) override {}
  void Play() override {}
  void Stop() override {}
};

template <class Cue>
void AddRows(TypedCueList<Cue>& list, std::initializer_list<double> times) {
  for (double t : times) list.AddRow({t, QString::number(t), Cue()});
}

// Notes each step the engine asks of the window, with what the show stood
// at when it was asked where that matters.
class RecordingHost final : public SongPlayerEvents::Host {
 public:
  RecordingHost(Steps& steps, const ShowEngine& show, IdleSong& idle) : steps_(&steps), show_(&show), idle_(&idle) {}

  std::map<std::pair<int, int>, QString> cells;
  int selected = 1;
  int rows = 3;
  std::vector<int> failingRows;
  bool holdsSong = true;
  double songPlayerPosition = 0;
  bool handsOver = false;
  LoopPass pass;
  double loopingPosition = 0;
  bool loopingPlays = true;
  bool midiExternally = false;
  bool midiStarts = true;
  int playButtonState = 1;
  bool leavesSelected = true;
  bool tone = false;
  SongPlayerEvents::CueLists lists;
  bool looping = false;
  std::vector<SongEndRules::EarlyEndNotice> notices;
  // While the song after it is selected: whether that selection's preload
  // ran at once (not deferred to the song's first sound).
  std::vector<bool> preloadedAtOnce;

  QString Cell(int row, int column) const override {
    const auto it = cells.find({row, column});
    return it == cells.end() ? QString() : it->second;
  }
  void SetCell(int row, int column, const QString& text) override {
    cells[{row, column}] = text;
    Note("cell " + std::to_string(row) + "," + std::to_string(column) + " " + text.toStdString());
  }
  int SelectedRow() const override { return selected; }
  int RowCount() const override { return rows; }
  void SelectOwn(int row) override {
    selected = row;
    Note("select own " + std::to_string(row));
  }
  void Select(int row) override {
    selected = row;
    preloadedAtOnce.push_back(idle_->PreloadNow(show_->Running()));
    Note("select " + std::to_string(row));
  }
  void RedrawRow(int row) override { Note("redraw " + std::to_string(row)); }
  void KeepPlayCount(int row) override { Note("keep count " + std::to_string(row)); }
  void RunSongTimers() override { Note("song timers"); }
  void QuietSongTimers() override { Note("quiet timers"); }
  void WakeCueLoop() override { Note("wake"); }
  void LoadNextSongSoon() override { Note("next song soon"); }
  void TellEarlyEndLater(const SongEndRules::EarlyEndNotice& notice) override {
    notices.push_back(notice);
    Note("early end told");
  }
  bool SongPlayerHoldsSong() const override { return holdsSong; }
  double SongPlayerPosition() const override { return songPlayerPosition; }
  void SetSongPlayerLooping(bool on) override {
    looping = on;
    Note(on ? "looping on" : "looping off");
  }
  void SetPlayerSound(ShowPlayer player, int volume, double rate) override {
    Note(std::string(player == ShowPlayer::Looper ? "second's sound " : "sound ") + std::to_string(volume) + " " +
         QString::number(rate, 'f', 3).toStdString() + (show_->Running() ? " running" : " stopped"));
  }
  void PlaySongPlayer() override { Note("play"); }
  void KeepLooping() override { Note("keep looping"); }
  void InitializeLooper() override { Note(show_->Running() ? "looper, show running" : "looper"); }
  bool HandsOverAtRunOut(const SongPlayerEvents::StoppedPlayer&) override { return handsOver; }
  double LoopingPlayerPosition() const override { return loopingPosition; }
  bool LoopingPlayerPlays() const override { return loopingPlays; }
  LoopPass LooperPass() const override { return pass; }
  void EndAudioEndWait() override { Note("wait ends"); }
  void EndLoopPass() override { Note("pass ends"); }
  void ResumeLoop() override { Note("loop resumes"); }
  void FlashPlayButton() override { Note("flash"); }
  void EndPlayButtonFlash() override { Note("flash ends"); }
  bool PlaysMIDIExternally() override { return midiExternally; }
  bool StartMIDIExternally() override {
    Note("external start");
    return midiStarts;
  }
  bool OpenSong(int row) override {
    Note("open " + std::to_string(row) + (show_->Starting() ? " starting" : ""));
    return std::find(failingRows.begin(), failingRows.end(), row) == failingRows.end();
  }
  void TellPassedOver(int row, const ShowEngine::PassedOver& passed) override {
    std::string told = "passed over " + std::to_string(row) + ":";
    for (int r : passed.rows) told += " " + std::to_string(r);
    Note(told);
  }
  void FireLastCues() override { Note("last cues"); }
  void CheckEndingMenu() override { Note("ending menu"); }
  void UpdateSystemActivity() override { Note("activity"); }
  int PlayButtonState() const override { return playButtonState; }
  void DrawIdleTransport() override { Note("idle transport"); }
  void DrawStopButton(int state) override { Note("stop button " + std::to_string(state)); }
  void ShowPlayingButton(int row) override { Note("playing button " + std::to_string(row)); }
  void ActivateIdleControls() override { Note("idle controls"); }
  void EnablePlaylist() override { Note("playlist enabled"); }
  SongPlayerEvents::CueLists Lists() const override { return lists; }
  bool StopLeavesSongSelected() const override { return leavesSelected; }
  bool ToneSounds() const override { return tone; }
  int volume = 80, tuning = 2, globalTuning = -1;
  int LoadedVolume() const override { return volume; }
  int LoadedTuning() const override { return tuning; }
  int GlobalTuning() const override { return globalTuning; }

 private:
  void Note(std::string step) { steps_->push_back(std::move(step)); }
  // Pointers, so that a case can start from a new host.
  Steps* steps_;
  const ShowEngine* show_;
  IdleSong* idle_;
};

class SongPlayerEventsTest : public ::testing::Test {
 protected:
  Steps steps;
  StopRecorder stops{steps};
  ShowEngine show{stops};
  QObject home;
  ShowCueFiles cues{&home};
  LightSender lights{show.RunningFlag()};
  ShowCueLoop loop{show.RunningFlag(), lights};
  IdleSong idle;
  RecordingHost host{steps, show, idle};
  SongPlayerEvents events{host, show, cues, loop, idle};
  HandPlayer player;

  LyricCueList lyricList;
  TypedCueList<double> lightList, midiList, hotkeyList;

  void SetUp() override {
    loop.Follow(&lyricList, &lightList, &midiList, &hotkeyList);
    host.lists = {&lyricList, &lightList, &midiList, &hotkeyList};
    for (double t : {1.0, 2.0, 3.0})
      lyricList.AddRow({QStringLiteral("line"), QString(), QString::number(t)});
    AddRows(lightList, {1.0, 2.0, 3.0});
    AddRows(midiList, {0.5, 2.5});
    AddRows(hotkeyList, {1.5});
  }

  // `row` of the show plays (and ended, when `ended`); the record is new.
  void ShowPlays(int row, bool ended = false) {
    show.SetPlayingRow(row);
    show.Start(StartReason::Play);
    if (ended) show.SongEnded();
    steps.clear();
  }

  SongPlayerEvents::StoppedPlayer Stopped(bool endedShort = false, bool sounding = true) {
    return {player, false, endedShort, sounding, QStringLiteral("/songs/second.wav")};
  }
};

// The Play event: the show's pace first, the looping flag before the looper
// starts, the show running before the player's sound is set, and the cue
// lists that fire placed only in a show (outside one, as in the tuning loop,
// only the lyrics follow).
TEST_F(SongPlayerEventsTest, ThePlayEventInEachStateOfTheShow) {
  const Steps showSong{"song timers", "looping on", "keep looping", "looper", "activity",
                       "sound 205 1.003 running", "wake"};
  enum class State {
    ShowSong,
    LooperHandsOver,
    LooperPlays,
    NoSongPerformed,
    NoSongHeld,
    TransportMoves,
    PlayStarts,
    TuningLoop
  };
  const struct {
    const char* name;
    State state;
    Steps expected;
    int lyric, light, midi, hotkey;  // rows reached at 2.0 s (-1: none)
  } cases[] = {
      {"a song of the show", State::ShowSong, showSong, 0, 0, 0, 0},
      {"the looper hands over to it: the selection is the song heard", State::LooperHandsOver,
       {"song timers", "wake"}, -1, -1, -1, -1},
      // (The release of rewind or fast forward: the row selected is the
      // song waiting to follow on.)
      {"the looper owns playback and the transport starts it again: its song goes on", State::LooperPlays,
       {"song timers", "wake"}, -1, -1, -1, -1},
      {"no song performed", State::NoSongPerformed, {"song timers"}, -1, -1, -1, -1},
      {"the player holds no song", State::NoSongHeld, {"song timers", "looping on"}, -1, -1, -1, -1},
      {"a transport move starts the player again", State::TransportMoves,
       {"song timers", "looping on", "keep looping", "looper"}, -1, -1, -1, -1},
      {"the Play command's own start: the transport drawn, the lists left to it", State::PlayStarts,
       {"song timers", "looping on", "keep looping", "looper", "idle transport", "activity",
        "sound 205 1.003 running", "wake"},
       0, -1, -1, -1},
      {"the tuning loop", State::TuningLoop,
       {"song timers", "looping on", "keep looping", "looper", "activity", "sound 205 1.003 running", "wake"}, 0,
       -1, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show.Stop(StopReason::User);
    for (ShowCueList* list : {static_cast<ShowCueList*>(&lyricList), static_cast<ShowCueList*>(&lightList),
                              static_cast<ShowCueList*>(&midiList), static_cast<ShowCueList*>(&hotkeyList)})
      list->SetListIndex(-1);
    show.SetPlayingRow(c.state == State::NoSongPerformed ? -2 : 1);
    show.SetLooperPlays(c.state == State::LooperPlays || c.state == State::LooperHandsOver);
    // Until the hand-over the second player sounds the song before.
    if (c.state == State::LooperHandsOver) show.HandOverPlayers();
    show.SetTuningLoopPlays(c.state == State::TuningLoop);
    host.holdsSong = c.state != State::NoSongHeld;
    host.cells[{1, PlaylistRow::StopOnOff}] = QStringLiteral("LoopGo");
    host.selected = 2;
    host.songPlayerPosition = 2.0;
    show.NoteEarlyEnd(30);  // the song before gave out early
    if (c.state == State::TransportMoves) show.BeginTransportMove();
    steps.clear();
    {
      const ShowEngine::Held starting = show.BeginStart(StartReason::Play);
      if (c.state == State::PlayStarts) events.PlayerPlays(ShowPlayer::Song);
    }
    if (c.state != State::PlayStarts) events.PlayerPlays(ShowPlayer::Song);
    (void)show.EndTransportMove();
    EXPECT_EQ(steps, c.expected);
    EXPECT_LT(show.EarlyEndFlag(), 0) << "the song before's early end is forgotten";
    if (c.state == State::LooperHandsOver) {
      EXPECT_EQ(show.PlayingRow(), 2);
      (void)show.SongPlayerSounds();
    }
    if (c.state == State::LooperPlays) {
      EXPECT_EQ(show.PlayingRow(), 1);
    }
    EXPECT_EQ(lyricList.ListIndex(), c.lyric);
    EXPECT_EQ(lightList.ListIndex(), c.light);
    EXPECT_EQ(midiList.ListIndex(), c.midi);
    EXPECT_EQ(hotkeyList.ListIndex(), c.hotkey);
  }
}

// The looper's second player, started on the song handed over to, takes the
// show's pace and the loaded song's sound exactly as the song player would;
// the looper has set its looping and its row, and its cues were placed at the
// hand-over, so neither is touched.
TEST_F(SongPlayerEventsTest, TheSecondPlayerSoundsAsTheSongPlayerWould) {
  const struct {
    int volume, tuning, global;
  } cases[] = {{80, 2, -1}, {100, 0, 0}, {0, -12, 3}, {35, 7, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.volume) + " " + std::to_string(c.tuning) + " " + std::to_string(c.global));
    host.volume = c.volume;
    host.tuning = c.tuning;
    host.globalTuning = c.global;
    host.cells[{1, PlaylistRow::StopOnOff}] = QStringLiteral("LoopGo");
    host.songPlayerPosition = 2.0;

    // The song player's Play of a song of the show, for its sound.
    show.Stop(StopReason::User);
    show.SetLooperPlays(false);
    show.SetPlayingRow(1);
    steps.clear();
    events.PlayerPlays(ShowPlayer::Song);
    const auto sound =
        std::find_if(steps.begin(), steps.end(), [](const std::string& s) { return s.rfind("sound ", 0) == 0; });
    ASSERT_NE(sound, steps.end());
    const std::string songPlayersSound = *sound;

    // The second player's, under the looper, after a song that gave out early.
    host.looping = false;
    for (ShowCueList* list : {static_cast<ShowCueList*>(&lyricList), static_cast<ShowCueList*>(&lightList)})
      list->SetListIndex(-1);
    show.SetLooperPlays(true);
    show.NoteEarlyEnd(30);
    steps.clear();
    events.PlayerPlays(ShowPlayer::Looper);
    EXPECT_EQ(steps, (Steps{"song timers", "second's " + songPlayersSound, "wake"}));
    EXPECT_LT(show.EarlyEndFlag(), 0) << "the song before's early end is forgotten";
    EXPECT_FALSE(host.looping);
    EXPECT_EQ(show.PlayingRow(), 1);
    EXPECT_EQ(lyricList.ListIndex(), -1);
    EXPECT_EQ(lightList.ListIndex(), -1);
  }
}

// The player loops only as the playing row's ending says, never the selected row's.
TEST_F(SongPlayerEventsTest, ThePlayerLoopsByThePlayingRowsEnding) {
  const struct {
    const char* playing;
    const char* selected;
    bool looping;
  } cases[] = {{"LoopGo", "Off", true}, {"LoopPartialStop", "On", true}, {"Off", "LoopGo", false},
               {"On", "LoopStop", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.playing);
    show.Stop(StopReason::User);
    show.SetPlayingRow(0);
    host.selected = 1;
    host.cells[{0, PlaylistRow::StopOnOff}] = QString::fromLatin1(c.playing);
    host.cells[{1, PlaylistRow::StopOnOff}] = QString::fromLatin1(c.selected);
    events.PlayerPlays(ShowPlayer::Song);
    EXPECT_EQ(host.looping, c.looping);
  }
}

// The Stop event of a song of the show, by its ending mode, where the player
// stands and what was asked: what is drawn and whether the show goes on.
TEST_F(SongPlayerEventsTest, TheStopEventByTheEndingAndWhereThePlayerStands) {
  const Steps first{"quiet timers", "last cues", "ending menu"};
  const auto with = [&first](Steps more) {
    Steps all = first;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  enum class Before { Nothing, StopAsked, PlayingSongChosen, EndedEarly, LooperPlays, HandsOver, TransportMoves, NoRow };
  const struct {
    const char* name;
    const char* mode;
    double position;
    Before before;
    bool leavesSelected;
    bool tone;
    Steps expected;
    bool stillActive;  // the show is on after the event
    int playingAfter;
  } cases[] = {
      {"Off at its end: the next song follows", "Off", 180, Before::Nothing, true, false,
       with({"next song soon", "stop button 3"}), true, 1},
      {"LoopGo's last pass at its end: the next song follows", "LoopGo", 180, Before::Nothing, true, false,
       with({"next song soon", "stop button 3"}), true, 1},
      {"On at its end: the show ends", "On", 180, Before::Nothing, true, false,
       with({"show stopped: End", "redraw 1"}), false, -2},
      {"LoopStop at its end: the show ends", "LoopStop", 180, Before::Nothing, true, false,
       with({"show stopped: End", "redraw 1"}), false, -2},
      {"a stall away from the end that nobody asked for", "Off", 60, Before::Nothing, true, false, first, true, 1},
      {"the stop command mid-song, the song left selected", "On", 60, Before::StopAsked, true, false,
       with({"select own 1", "idle transport", "idle controls", "playlist enabled", "show stopped: User",
             "redraw 1"}),
       false, -2},
      // The selection does not move: nothing marks a change that never comes.
      {"the stop command mid-song with the playing song chosen", "On", 60, Before::PlayingSongChosen, true, false,
       with({"idle transport", "idle controls", "playlist enabled", "show stopped: User", "redraw 1"}), false, -2},
      {"the stop command mid-song, the song let go", "On", 60, Before::StopAsked, false, false,
       with({"redraw 1", "idle transport", "idle controls", "playlist enabled", "show stopped: User", "redraw 1"}),
       false, -2},
      {"the stop command mid-song while the tone sounds: the playlist stays as it is", "On", 60, Before::StopAsked,
       true, true,
       with({"select own 1", "idle transport", "idle controls", "show stopped: User", "redraw 1"}), false, -2},
      {"the file gave out early: the song ended where its sound ended", "Off", 100, Before::EndedEarly, true, false,
       with({"next song soon", "stop button 3"}), true, 1},
      {"the looper owns playback", "Off", 180, Before::LooperPlays, true, false, {}, true, 1},
      {"handed over at its last frame", "Off", 180, Before::HandsOver, true, false, {}, true, 1},
      {"a transport move: the cues are out, nothing more", "On", 180, Before::TransportMoves, true, false,
       {"quiet timers", "last cues"}, true, 1},
      {"no row performed", "On", 180, Before::NoRow, true, false, {}, true, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show.Stop(StopReason::User);
    host = RecordingHost(steps, show, idle);
    ShowPlays(c.before == Before::NoRow ? -1 : 1);
    show.SetLooperPlays(c.before == Before::LooperPlays);
    if (c.before == Before::StopAsked || c.before == Before::PlayingSongChosen) show.NoteStopCommand();
    host.selected = c.before == Before::PlayingSongChosen ? 1 : 2;
    if (c.before == Before::EndedEarly) show.NoteEarlyEnd(c.position);
    if (c.before == Before::TransportMoves) show.BeginTransportMove();
    host.handsOver = c.before == Before::HandsOver;
    host.leavesSelected = c.leavesSelected;
    host.tone = c.tone;
    host.cells[{1, PlaylistRow::StopOnOff}] = QString::fromLatin1(c.mode);
    player.position = c.position;
    events.PlayerStopped(Stopped());
    (void)show.EndTransportMove();
    EXPECT_EQ(steps, c.expected);
    EXPECT_EQ(show.Active(), c.stillActive);
    EXPECT_EQ(show.PlayingRow(), c.playingAfter);
    EXPECT_EQ(player.position, c.position) << "the end probe puts the player back";
  }
}

// The next song of a show: opened while a start is under way, the songs that
// cannot be opened passed over and told, its play counted and kept, the
// selection moved on to the song after it (its preload left until this one
// sounds while the looper owns playback), and the row that played drawn
// again last.
TEST_F(SongPlayerEventsTest, TheNextSongOfTheShow) {
  const QDate today(2027, 1, 2);
  const std::string date = SongSettingRules::CountOnePlay(QString(), today).lastDate.toStdString();
  const auto counted = [&date](int row) {
    const std::string r = std::to_string(row);
    return Steps{"cell " + r + ",27 1", "cell " + r + ",28 " + date, "keep count " + r};
  };
  const auto join = [](std::initializer_list<Steps> parts) {
    Steps all;
    for (const Steps& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  enum class How { Player, ExternalMIDI, ExternalMIDIFails, Looper };
  const struct {
    const char* name;
    How how;
    std::vector<int> failing;
    Steps expected;
    bool running;
    int playing;
  } cases[] = {
      {"the selected song opens",
       How::Player,
       {},
       join({{"open 1 starting", "play", "playing button 1", "ending menu"}, counted(1), {"select 2", "redraw 0"}}),
       true,
       1},
      {"the selected song cannot be opened: the one after it plays",
       How::Player,
       {1},
       join({{"open 1 starting", "passed over 1: 1", "select own 2", "open 2 starting", "play", "playing button 2",
              "ending menu"},
             counted(2),
             {"select 0", "redraw 0"}}),
       true,
       2},
      {"no song opens", How::Player, {0, 1, 2},
       {"open 1 starting", "passed over 1: 1", "select own 2", "open 2 starting", "passed over 2: 1 2",
        "select own 0", "open 0 starting", "passed over 0: 1 2 0", "show stopped: FailedLoad", "redraw 0"},
       false,
       -2},
      {"on the external destination", How::ExternalMIDI, {},
       join({{"open 1 starting", "external start", "playing button 1", "ending menu"}, counted(1),
             {"select 2", "redraw 0"}}),
       true,
       1},
      {"the external destination is gone: the show ends", How::ExternalMIDIFails, {},
       {"open 1 starting", "external start", "show stopped: ExternalSynth", "redraw 0"}, false, -2},
      {"the looper starts and counts it itself", How::Looper, {},
       {"playing button 1", "ending menu", "select 2", "redraw 0"}, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show.Stop(StopReason::User);
    show.ForgetPassedOver();
    host = RecordingHost(steps, show, idle);
    ShowPlays(0, true);
    host.selected = 1;
    host.failingRows = c.failing;
    host.midiExternally = c.how == How::ExternalMIDI || c.how == How::ExternalMIDIFails;
    host.midiStarts = c.how != How::ExternalMIDIFails;
    show.SetLooperPlays(c.how == How::Looper);
    if (c.how == How::Looper) show.Start(StartReason::Looper);
    steps.clear();
    events.LoadNextSong(today);
    EXPECT_EQ(steps, c.expected);
    EXPECT_EQ(show.Running(), c.running);
    EXPECT_EQ(show.PlayingRow(), c.playing);
    EXPECT_FALSE(show.Starting()) << "the start is over once the event has returned";
    if (c.running) {
      ASSERT_EQ(host.preloadedAtOnce.size(), 1u);
      // While the looper owns playback the song after it waits until this one sounds.
      EXPECT_EQ(host.preloadedAtOnce[0], c.how != How::Looper);
    }
  }
}

// One play more of the row, with today's date, then made to last: the count
// reads on from what the row had.
TEST_F(SongPlayerEventsTest, APlayIsCountedOnFromTheRowsCountAndKept) {
  const struct {
    const char* count;
    const char* counted;
  } cases[] = {{"", "1"}, {"4", "5"}, {"41", "42"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    steps.clear();
    host.cells[{2, PlaylistRow::Count}] = QString::fromLatin1(c.count);
    events.CountPlay(2, QDate(2027, 3, 4));
    EXPECT_EQ(host.Cell(2, PlaylistRow::Count), QString::fromLatin1(c.counted));
    EXPECT_FALSE(host.Cell(2, PlaylistRow::LastDate).isEmpty());
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps.back(), "keep count 2") << "kept once both cells are written";
  }
}

// A song whose file gave out: noted for the player heard while a row plays,
// once for the song, with the playing row's title and the player's own
// length and file, told a moment later.
TEST_F(SongPlayerEventsTest, AnEarlyEndIsNotedOnceForThePlayerHeard) {
  const struct {
    const char* name;
    bool endedShort, sounding;
    int playing;
    bool notedBefore;
    bool told;
  } cases[] = {
      {"the player heard gave out", true, true, 1, false, true},
      {"it ran to its end", false, true, 1, false, false},
      {"the player not heard", true, false, 1, false, false},
      {"no row plays", true, true, -2, false, false},
      {"noted already for this song", true, true, 1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show.Stop(StopReason::User);
    host = RecordingHost(steps, show, idle);
    ShowPlays(c.playing);
    host.selected = 2;
    host.cells[{1, PlaylistRow::Song}] = QStringLiteral("Second");
    host.cells[{2, PlaylistRow::Song}] = QStringLiteral("Third");
    if (c.notedBefore) show.NoteEarlyEnd(50);
    player.position = 100;
    player.duration = 200;
    events.NoteEarlyEnd(Stopped(c.endedShort, c.sounding));
    if (!c.told) {
      EXPECT_TRUE(host.notices.empty());
      continue;
    }
    EXPECT_EQ(show.EarlyEndFlag(), 100);
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0],
              SongEndRules::EarlyEndNoticeOf(QStringLiteral("Second"), 100, 200, QStringLiteral("/songs/second.wav")));
  }
}

// Each look of the wait for a loop's last pass, by where the looping player
// stands and what the ending is now.
TEST_F(SongPlayerEventsTest, TheWaitForALoopsLastPass) {
  const struct {
    const char* name;
    double position;
    bool plays;
    const char* mode;
    const char* stopAction;
    Steps expected;
    bool loopEnding;
  } cases[] = {
      {"played out", 99.995, true, "LoopStop", "LoopStop", {"wait ends", "pass ends"}, false},
      {"its player stopped short", 40, false, "LoopStop", "LoopStop", {"wait ends", "pass ends"}, false},
      {"a loop's pass plays: the button pulses", 40, true, "LoopStop", "LoopStop", {"flash"}, true},
      {"another ending's pass plays", 40, true, "On", "On", {}, true},
      {"the ending changed meanwhile: the loop goes on where it is", 40, true, "LoopGo", "LoopStop",
       {"keep looping", "flash ends", "wait ends", "loop resumes"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show.Stop(StopReason::User);
    ShowPlays(1);
    host.pass = {1, 100, 0.01, QString::fromLatin1(c.stopAction)};
    host.cells[{1, PlaylistRow::StopOnOff}] = QString::fromLatin1(c.mode);
    host.loopingPosition = c.position;
    host.loopingPlays = c.plays;
    events.LookAtLastPass();
    EXPECT_EQ(steps, c.expected);
    EXPECT_EQ(show.LoopEnding(), c.loopEnding);
  }
}

}  // namespace
