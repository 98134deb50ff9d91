// The transport on its own, with no window: players that move on the hand
// clock, the show engine, and what press, drag and release sequences of each
// button do to the players and draw; a stop during a held move; a transport
// that is TransportDisabled or held by the tuner.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/ShowEngine.h"
#include "engine/Transport.h"
#include "midi/MIDISongPlayerState.h"
#include "platform/Clock.h"

using Button = Transport::Button;

namespace {

// A movie player moving at its rate on the hand clock: rate 0 while
// stopped, a start at the last forward rate it was given, held at 0 and at
// its end.
class TransportHandPlayer final : public Transport::Player {
 public:
  explicit TransportHandPlayer(double duration) : duration_(duration) {}
  // Reading is what moves the player: the position is brought up to the clock first and then
  // returned, so no timer is needed. Since this is const, the position and the time of the last
  // look have to be mutable.
  double Position() const override {
    Catch();
    return position_;
  }
  double Duration() const override { return duration_; }
  int Volume() const override { return volume_; }
  // A stopped player reports 0 although rate_ keeps its old value. The transport reads this at a
  // press, so a song standing still gives 0 there and is not started again at the release.
  double Rate() const override { return playing_ ? rate_ : 0.0; }
  void SetPosition(double seconds) override {
    // The time already passed is booked before the jump. Without this, the next look would add
    // that old time to the new position.
    Catch();
    position_ = std::clamp(seconds, 0.0, duration_);
  }
  void SetVolume(int volume) override { volume_ = volume; }
  // The time up to now is booked at the old rate before the rate changes. Rate 0 halts the player,
  // and any other rate takes effect at once only while it plays. On a stopped player a rate of -8
  // therefore changes nothing, and it has to be playing before it can be moved.
  void SetRate(double rate) override {
    Catch();
    if (rate == 0) {
      playing_ = false;
      return;
    }
    // Moves at -8, 6 or 8 fall outside this range, so they never become the rate of a later start.
    // A song set to 1.02 and then moved at 8 still starts again at 1.02 after a halt.
    if (rate > 0 && rate <= 4) preferred_ = rate;
    if (playing_) rate_ = rate;
  }
  void Play() override {
    Catch();
    // A second start leaves the running rate alone, so starting a player in the middle of a move
    // at 8 does not drop it back to the preferred rate.
    if (playing_) return;
    playing_ = true;
    rate_ = preferred_;
  }
  void Stop() override {
    // Booked while playing_ is still true, or the stretch since the last look would be lost. A
    // rewind from 5.0 stopped after 0.1 s must stand at 4.2, not at 5.0.
    Catch();
    playing_ = false;
  }
  bool Playing() const { return playing_; }

 private:
  // Moves the position on by the time since the last look.
  void Catch() const {
    const qint64 now = platform::Clock::NowMicroseconds();
    // Microseconds become seconds, times the rate: 100000 at rate -8 takes 5.0 to 4.2. From 0.3
    // the same hold would give -0.5 and is held at 0. Reaching an end changes neither playing_ nor
    // the rate, so a player resting there still counts as playing.
    if (playing_) position_ = std::clamp(position_ + rate_ * double(now - seen_) / 1e6, 0.0, duration_);
    // Renewed while stopped too, so that standing time is not added once the player starts.
    seen_ = now;
  }
  double duration_;
  mutable double position_ = 0;
  // The fixture builds its players before SetUp installs the hand clock, so this first value may
  // come from a different clock. It does no harm: a new player is stopped, and the first look only
  // renews the value.
  mutable qint64 seen_ = platform::Clock::NowMicroseconds();
  double rate_ = 0;
  double preferred_ = 1.0;
  int volume_ = 256;
  bool playing_ = false;
};

// The window's side: the two players, what is drawn, the commands given.
class TransportRecordingHost final : public Transport::Host {
 public:
  TransportHandPlayer song{10.0};
  TransportHandPlayer second{10.0};
  // Chooses the player that MovedPlayer hands out, asked afresh at each call.
  bool secondSounds = false;
  // A test may change this between a press and its release, to show which of the two moments the
  // transport goes by.
  bool secondHoldsPlayingSong = false;
  bool midiExternally = false;
  // Keeps the whole sequence drawn for each button, so a test can check the order of the states as
  // well as the last one.
  std::map<Button, std::vector<int>> drawn;
  std::vector<std::string> commands;
  std::vector<bool> pedal;

  Transport::Player& MovedPlayer() override {
    if (secondSounds) return second;
    return song;
  }
  Transport::Player& SongPlayer() override { return song; }
  Transport::Player& SecondPlayer() override { return second; }
  bool SecondHoldsPlayingSong() override { return secondHoldsPlayingSong; }
  void DrawButton(Button button, int state) override { drawn[button].push_back(state); }
  void PlayCommand() override { commands.push_back("play"); }
  void StopCommand() override { commands.push_back("stop"); }
  bool PlaysMIDIExternally() override { return midiExternally; }
  void RestartExternalMIDI() override { commands.push_back("restart MIDI"); }
  void MIDINotesOff() override { commands.push_back("notes off"); }
  void PedalShows(bool performing) override { pedal.push_back(performing); }
  // Gives -1 when nothing was drawn since the last clear. That is no button state, so a missing
  // draw cannot pass for the inactive state 0.
  int Last(Button button) const {
    const auto found = drawn.find(button);
    return found == drawn.end() || found->second.empty() ? -1 : found->second.back();
  }
};

// The show's stop halts the players, as the window's does.
class TransportShowHost final : public ShowEngine::Host {
 public:
  explicit TransportShowHost(TransportRecordingHost& players) : players_(players) {}
  void FireRemainingCues(int) override {}
  // Halts both players and leaves their positions and volumes as they are. After a stop in the
  // middle of a move the volume is still 0 here, so giving it back is up to the transport.
  void EndPlayback(const StopReport&) override {
    players_.song.Stop();
    players_.second.Stop();
  }
  void QuietShowTimers() override {}
  void DrawStoppedShow(const StopReport&) override {}

 private:
  TransportRecordingHost& players_;
};

class TransportEngineTest : public ::testing::Test {
 protected:
  // Each test starts with the clock at 0 and the static MIDI stop flag lowered. The back to the
  // start test raises that flag, and it would otherwise carry over into later tests of the same
  // process.
  void SetUp() override {
    clock = &platform::Clock::InstallHandClock(0);
    MIDIPlayer::StopPlaying = false;
  }
  void Advance(double seconds) { clock->Advance(qint64(seconds * 1e6)); }
  // Works on a stopped and on a playing player. Stopped, the rate is stored as the preferred one
  // and the start takes it up; playing, the rate changes at once and the start does nothing. The
  // rate must lie above 0 and at most 4, or a stopped player would start at its earlier preferred
  // rate.
  static void Playing(TransportHandPlayer& p, double at, double rate, int volume) {
    p.SetPosition(at);
    p.SetVolume(volume);
    p.SetRate(rate);
    p.Play();
  }

  platform::HandClock* clock = nullptr;
  // The order of these members matters: the show host refers to the recording host, the show
  // engine is built on the show host, and the transport on both the recording host and the engine.
  // Each must exist before the next is built, and they go in reverse.
  TransportRecordingHost host;
  TransportShowHost showHost{host};
  ShowEngine show{showHost};
  Transport transport{host, show};
};

// One step of the mouse or the show, in a sequence.
enum class MouseStep { Press, DragIn, DragOut, Release, Hold, StopShow };

}  // namespace

// Positions in the table follow from rate times hold. Rewind and fast forward run at 8, so 0.1 s
// makes 0.8 s; a drag onto fast forward makes it 6, hence 5.0 to 5.6. In the drag off and back row
// only the first and third holds count: 5.0 - 0.8 - 0.8 = 3.4. In the stopped rewind row the drag
// back in must not restart the move, or 4.2 would become 3.4.
TEST_F(TransportEngineTest, HeldMovesAgainstThePlayersPositionAndRate) {
  struct Case {
    const char* name;
    Button button;
    bool playing;  // the song plays at the press (rate 1.02, volume 200)
    double from;
    std::vector<MouseStep> steps;  // each Hold is 0.1 s
    double position;          // where the song stands after the release
    bool playsOn;
    double rate;  // after the release
    int volume;
    int drawn;  // the button's last state drawn
    bool moved;  // the show engine saw a move
  } cases[] = {
      {"rewind held, let go: 0.8 s back, playing on", Button::Rewind, true, 5.0,
       {MouseStep::Press, MouseStep::Hold, MouseStep::Release}, 4.2, true, 1.02, 200, 1, true},
      {"fast forward held, let go: 0.8 s on", Button::FastForward, true, 5.0,
       {MouseStep::Press, MouseStep::Hold, MouseStep::Release}, 5.8, true, 1.02, 200, 1, true},
      {"fast forward dragged on the button slows to 6", Button::FastForward, true, 5.0,
       {MouseStep::Press, MouseStep::DragIn, MouseStep::Hold, MouseStep::Release}, 5.6, true, 1.02, 200, 1, true},
      {"rewind dragged off pauses the move, back on resumes it", Button::Rewind, true, 5.0,
       {MouseStep::Press, MouseStep::Hold, MouseStep::DragOut, MouseStep::Hold, MouseStep::DragIn, MouseStep::Hold, MouseStep::Release}, 3.4, true, 1.02,
       200, 1, true},
      {"released off the button, still given back", Button::Rewind, true, 5.0,
       {MouseStep::Press, MouseStep::Hold, MouseStep::DragOut, MouseStep::Release}, 4.2, true, 1.02, 200, 1, true},
      {"a song standing still is moved and stays still", Button::FastForward, false, 5.0,
       {MouseStep::Press, MouseStep::Hold, MouseStep::Release}, 5.8, false, 0, 200, 1, true},
      {"rewind held past the start rests there", Button::Rewind, true, 0.3,
       {MouseStep::Press, MouseStep::Hold, MouseStep::Release}, 0.0, true, 1.02, 200, 1, true},
      {"rewind at 0 is refused", Button::Rewind, false, 0.0,
       {MouseStep::Press, MouseStep::Hold, MouseStep::DragOut, MouseStep::Release}, 0.0, false, 0, 200, 1, false},
      {"fast forward at the end is refused", Button::FastForward, false, 9.9996,
       {MouseStep::Press, MouseStep::Hold, MouseStep::Release}, 9.9996, false, 0, 200, 1, false},
      // The stop ends the move: the release neither moves nor starts the
      // player again, which keeps its place; its volume comes back.
      {"a stop during a held rewind", Button::Rewind, true, 5.0,
       {MouseStep::Press, MouseStep::Hold, MouseStep::StopShow, MouseStep::Hold, MouseStep::DragIn, MouseStep::Hold, MouseStep::Release}, 4.2, false, 0,
       200, 1, true},
      {"a stop during a held fast forward", Button::FastForward, true, 5.0,
       {MouseStep::Press, MouseStep::Hold, MouseStep::StopShow, MouseStep::Release}, 5.8, false, 0, 200, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new player drops the last row's position, volume and preferred rate. The drawing record is
    // emptied before the transport is enabled, so that the states drawn by enabling count for this
    // row.
    host.song = TransportHandPlayer(10.0);
    host.drawn.clear();
    transport.Enable();
    show.SetPlayingRow(0);
    show.Start(StartReason::Play);
    TransportHandPlayer& p = host.song;
    if (c.playing)
      Playing(p, c.from, 1.02, 200);
    else {
      p.SetPosition(c.from);
      p.SetVolume(200);
    }
    // The moving flag is looked at after each step and gathered here, because it must be down
    // again by the end of the row. Looking only at the end could not tell a finished move from a
    // refused one.
    bool sawMove = false;
    for (MouseStep step : c.steps) {
      switch (step) {
        case MouseStep::Press:
          EXPECT_TRUE(transport.Press(c.button));
          // A refused press is still taken, so the press result cannot show whether a move began.
          // Muting and the pressed picture are checked only when one did; a row whose move wrongly
          // fails to begin is caught by the sawMove check below.
          if (show.TransportMovingFlag()) {
            EXPECT_EQ(p.Volume(), 0) << "the move is heard";
            EXPECT_EQ(host.Last(c.button), 2);
          }
          break;
        case MouseStep::DragIn: transport.Drag(c.button, true); break;
        case MouseStep::DragOut: transport.Drag(c.button, false); break;
        case MouseStep::Release: transport.Release(c.button, true); break;
        case MouseStep::Hold: Advance(0.1); break;
        case MouseStep::StopShow: show.Stop(StopReason::User); break;
      }
      sawMove = sawMove || show.TransportMovingFlag();
    }
    // Compared with a tolerance, as the position is a sum of rate times time in doubles. The clock
    // stands still after the release, so the playing on at 1.02 adds nothing here.
    EXPECT_NEAR(p.Position(), c.position, 1e-9);
    EXPECT_EQ(p.Playing(), c.playsOn);
    EXPECT_DOUBLE_EQ(p.Rate(), c.rate);
    EXPECT_EQ(p.Volume(), c.volume);
    EXPECT_EQ(host.Last(c.button), c.drawn);
    EXPECT_EQ(sawMove, c.moved);
    EXPECT_FALSE(show.TransportMovingFlag());
    show.Stop(StopReason::User);
  }
}

TEST_F(TransportEngineTest, WhileTheSecondPlayerSoundsOnlyItMoves) {
  host.secondSounds = true;
  transport.Enable();
  host.song.SetPosition(1.5);
  // The volume 241 differs from the 256 a player starts with, so a release that gave back a
  // default instead of the volume found at the press would fail.
  Playing(host.second, 2.0, 1.0, 241);
  for (Button button : {Button::Rewind, Button::FastForward}) {
    SCOPED_TRACE(button == Button::Rewind ? "rewind" : "fast forward");
    // Read anew for each button, as the second pass starts where the first ended: rewind takes 2.0
    // to 1.2, fast forward takes 1.2 back to 2.0.
    const double before = host.second.Position();
    transport.Press(button);
    EXPECT_EQ(host.second.Volume(), 0);
    Advance(0.1);
    transport.Release(button, true);
    EXPECT_NEAR(host.second.Position(), before + (button == Button::Rewind ? -0.8 : 0.8), 1e-9);
    EXPECT_TRUE(host.second.Playing());
    EXPECT_EQ(host.second.Volume(), 241);
    // The song player must keep all it had: stopped, at 1.5, at its initial volume.
    EXPECT_FALSE(host.song.Playing());
    EXPECT_DOUBLE_EQ(host.song.Position(), 1.5);
    EXPECT_EQ(host.song.Volume(), 256);
  }
}

TEST_F(TransportEngineTest, RewindMutesTheSecondPlayerWithTheSongPlayerAndGivesItTheSongsVolume) {
  transport.Enable();
  // The two volumes differ on purpose, so the value found after the release tells whose volume was
  // given: 230 is the song's, 220 would be the second player's own.
  host.second.SetVolume(220);
  Playing(host.song, 3.0, 1.0, 230);
  transport.Press(Button::Rewind);
  EXPECT_EQ(host.second.Volume(), 0);
  transport.Release(Button::Rewind, true);
  EXPECT_EQ(host.second.Volume(), 230);
  // Fast forward leaves it alone.
  host.second.SetVolume(220);
  transport.Press(Button::FastForward);
  transport.Release(Button::FastForward, true);
  EXPECT_EQ(host.second.Volume(), 220);
}

// During a show the second player is muted and given back with the song
// player only while it holds the playing song too; a song waiting there to
// follow on keeps the volume it was armed with, through rewind and fast
// forward, held and let go, dragged off and back.
TEST_F(TransportEngineTest, DuringAShowASongWaitingInTheSecondPlayerKeepsItsOwnVolume) {
  const struct {
    const char* name;
    bool holdsPlayingSong;
    Button button;
    bool dragOff;
    int held, released;  // the second player's volume while held and after
  } cases[] = {
      {"rewind, the next song waits", false, Button::Rewind, false, 128, 128},
      {"rewind dragged off and back, the next song waits", false, Button::Rewind, true, 128, 128},
      {"fast forward, the next song waits", false, Button::FastForward, false, 128, 128},
      {"rewind, a loop's pass in both", true, Button::Rewind, false, 0, 230},
      {"rewind dragged off and back, a loop's pass in both", true, Button::Rewind, true, 0, 230},
      {"fast forward, a loop's pass in both", true, Button::FastForward, false, 128, 128},
  };
  // The show has to be running for these rows. With no show, as in the test before, rewind mutes
  // the second player without secondHoldsPlayingSong being set.
  show.SetPlayingRow(0);
  show.Start(StartReason::Play);
  transport.Enable();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.secondHoldsPlayingSong = c.holdsPlayingSong;
    // Set again for each row, because a rewind with the playing song in both players leaves the
    // second one at 230.
    host.second.SetVolume(128);
    Playing(host.song, 3.0, 1.0, 230);
    // An assertion that ends the test, since the volumes below say nothing if the press was not
    // taken.
    ASSERT_TRUE(transport.Press(c.button));
    EXPECT_EQ(host.song.Volume(), 0);
    EXPECT_EQ(host.second.Volume(), c.held);
    Advance(0.05);
    if (c.dragOff) {
      // Off the button and back pauses and resumes the move. Neither step may touch a waiting
      // song's 128, nor make a muted second player heard before the release.
      transport.Drag(c.button, false);
      transport.Drag(c.button, true);
      EXPECT_EQ(host.second.Volume(), c.held);
    }
    transport.Release(c.button, true);
    EXPECT_EQ(host.song.Volume(), 230);
    EXPECT_EQ(host.second.Volume(), c.released);
    EXPECT_FALSE(host.second.Playing());
  }
  // What the press muted is given back even when the second player no
  // longer holds the playing song at the release.
  host.secondHoldsPlayingSong = true;
  host.second.SetVolume(128);
  transport.Press(Button::Rewind);
  // The release must go by what the press did and not ask again. If it asked again it would now
  // find no shared song and leave the second player at 0. The 230 it gets is the song's volume,
  // not its earlier 128.
  host.secondHoldsPlayingSong = false;
  transport.Release(Button::Rewind, true);
  EXPECT_EQ(host.second.Volume(), 230);
}

TEST_F(TransportEngineTest, BackToTheStart) {
  struct Case {
    const char* name;
    double from;
    std::vector<MouseStep> steps;
    bool toStart;
  } cases[] = {
      {"pressed and let go", 4.0, {MouseStep::Press, MouseStep::Release}, true},
      {"dragged out and let go there", 4.0, {MouseStep::Press, MouseStep::DragOut, MouseStep::Release}, false},
      {"dragged out and back in", 4.0, {MouseStep::Press, MouseStep::DragOut, MouseStep::DragIn, MouseStep::Release}, true},
      {"already at the start", 0.0003, {MouseStep::Press, MouseStep::Release}, false},
      {"at the start, a drag onto it arms the release", 0.0003, {MouseStep::Press, MouseStep::DragIn, MouseStep::Release}, true},
  };
  transport.Enable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.song.SetPosition(c.from);
    // Given a place of its own, to show that both players go to 0 together. When the button does
    // nothing, the second player stays at 2.0 even though the song already stands at the start.
    host.second.SetPosition(2.0);
    for (MouseStep step : c.steps) {
      if (step == MouseStep::Press) {
        EXPECT_TRUE(transport.Press(Button::RewindAll));
      }
      if (step == MouseStep::DragIn) transport.Drag(Button::RewindAll, true);
      if (step == MouseStep::DragOut) transport.Drag(Button::RewindAll, false);
      // False is passed in every row, yet three rows still go to the start. What counts for this
      // button is whether the press or the last drag armed it: a press at 0.0003 does not, a drag
      // onto the button does, and a drag off disarms it.
      if (step == MouseStep::Release) transport.Release(Button::RewindAll, false);
    }
    EXPECT_DOUBLE_EQ(host.song.Position(), c.toStart ? 0.0 : c.from);
    EXPECT_DOUBLE_EQ(host.second.Position(), c.toStart ? 0.0 : 2.0);
    EXPECT_EQ(host.Last(Button::RewindAll), 1);
  }
  // A song on the external MIDI destination is stopped and silenced.
  host.midiExternally = true;
  // Well away from the start, as a press at the start does not arm the button.
  host.song.SetPosition(3.0);
  transport.Press(Button::RewindAll);
  // Raised at the press already, before the release gives the commands.
  EXPECT_TRUE(MIDIPlayer::StopPlaying);
  transport.Release(Button::RewindAll, true);
  // The stop comes before the notes are silenced, and no restart is asked for. The list is
  // compared whole, so it also shows that the rows above, without external MIDI, gave no command.
  EXPECT_EQ(host.commands, (std::vector<std::string>{"stop", "notes off"}));
}

TEST_F(TransportEngineTest, PlayAndStopGiveTheirCommandsOnlyWhenLetGoOnTheButton) {
  transport.Enable();
  struct Case {
    const char* name;
    bool performing;
    Button button;
    std::vector<MouseStep> steps;
    bool claimed;
    std::vector<int> drawn;  // the button's states drawn, from the press on
    const char* command;     // "" for none
  } cases[] = {
      {"play, idle", false, Button::Play, {MouseStep::Press, MouseStep::Release}, true, {4}, "play"},
      {"play dragged out", false, Button::Play, {MouseStep::Press, MouseStep::DragOut, MouseStep::Release}, true, {4, 3}, ""},
      {"play during a show takes no press", true, Button::Play, {MouseStep::Press}, false, {}, ""},
      {"stop, idle: taken, not drawn", false, Button::Stop, {MouseStep::Press, MouseStep::Release}, true, {}, "stop"},
      {"stop during a show", true, Button::Stop, {MouseStep::Press, MouseStep::DragOut, MouseStep::DragIn, MouseStep::Release}, true,
       {4, 3, 4}, "stop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show.Stop(StopReason::User);
    if (c.performing) show.Start(StartReason::Play);
    // Enabling draws the buttons, so it has to come before the record is emptied; otherwise its
    // states would stand in front of those the steps draw.
    transport.Enable();
    host.drawn.clear();
    host.commands.clear();
    // Follows the last drag, as the release of these two buttons is told whether the mouse is on
    // them. A press counts as inside until a drag says otherwise.
    bool inside = true;
    for (MouseStep step : c.steps) {
      if (step == MouseStep::Press) {
        EXPECT_EQ(transport.Press(c.button), c.claimed);
      }
      if (step == MouseStep::DragIn) transport.Drag(c.button, inside = true);
      if (step == MouseStep::DragOut) transport.Drag(c.button, inside = false);
      if (step == MouseStep::Release) transport.Release(c.button, inside);
    }
    // Looking up a button that was never drawn adds an empty list, which is what the rows without
    // a draw expect.
    EXPECT_EQ(host.drawn[c.button], c.drawn);
    EXPECT_EQ(host.commands, std::string(c.command).empty() ? std::vector<std::string>{}
                                                             : std::vector<std::string>{c.command});
  }
}

TEST_F(TransportEngineTest, ADisabledTransportTakesNoPressAndMovesNothing) {
  transport.Disable();
  EXPECT_TRUE(transport.TransportDisabled);
  EXPECT_FALSE(transport.PlayButtonEnabledState);
  // Started after the transport was disabled: disabling refuses the buttons but does not hold the
  // player, which runs on by itself.
  Playing(host.song, 4.0, 1.0, 200);
  for (Button b : {Button::RewindAll, Button::Rewind, Button::Play, Button::Stop, Button::FastForward}) {
    EXPECT_EQ(transport.StateOf(b), 0);
    EXPECT_EQ(host.Last(b), 0);
    EXPECT_FALSE(transport.Press(b));
  }
  Advance(0.1);
  // One tenth of a second at rate 1.0. A move that had started in spite of the refusal would run
  // at 8 and shift the song by 0.8 instead.
  EXPECT_NEAR(host.song.Position(), 4.1, 1e-9);
  EXPECT_DOUBLE_EQ(host.song.Rate(), 1.0);
  EXPECT_EQ(host.song.Volume(), 200);
  EXPECT_FALSE(show.TransportMovingFlag());
  EXPECT_TRUE(host.commands.empty());
}

// Whatever enables the transport, and whatever holds it for the tuner, the
// buttons tell how the show stands: a song performed keeps play lit.
TEST_F(TransportEngineTest, EnablingAndTheTunersHoldDrawTheShowAsItStands) {
  enum class ShowIs { Idle, Performing, BetweenSongs, TuningLoop };
  struct Case {
    const char* name;
    ShowIs show;
    bool held;  // the tuner holds it (else enabled)
    // Enabled, a performed song gives play 1 and stop 3, and anything else gives play 3 and stop
    // 1. Held, everything is 0 except play, which stays 1 while a song is performed.
    int rewinds, play, stop;
  } cases[] = {
      {"enabled, idle", ShowIs::Idle, false, 1, 3, 1},
      {"enabled while a song is performed", ShowIs::Performing, false, 1, 1, 3},
      {"enabled between two songs (a stop on its way)", ShowIs::BetweenSongs, false, 1, 3, 1},
      {"enabled while the tuning loop plays", ShowIs::TuningLoop, false, 1, 3, 1},
      {"held by the tuner, idle", ShowIs::Idle, true, 0, 0, 0},
      {"held by the tuner while a song is performed", ShowIs::Performing, true, 0, 1, 0},
      {"held by the tuner while the tuning loop plays", ShowIs::TuningLoop, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show.Stop(StopReason::User);
    if (c.show == ShowIs::TuningLoop) show.SetTuningLoopPlays(true);
    // The start reason separates the tuning loop from a song: the engine is running in both, but
    // only a song started by play lights the button.
    if (c.show != ShowIs::Idle) show.Start(c.show == ShowIs::TuningLoop ? StartReason::TuningLoop : StartReason::Play);
    if (c.show == ShowIs::BetweenSongs) show.SongEnded();
    const bool performing = c.show == ShowIs::Performing;
    // Run with the flag lowered and raised, to show that neither call changes it and that the
    // drawing does not depend on it.
    for (bool before : {false, true}) {
      transport.TransportDisabled = before;
      host.pedal.clear();
      if (c.held)
        transport.HoldForTuner();
      else
        transport.EnableKeepingFlag();
      EXPECT_EQ(transport.TransportDisabled, before) << "the own flag is left";
      for (Button b : {Button::RewindAll, Button::Rewind, Button::FastForward}) EXPECT_EQ(host.Last(b), c.rewinds);
      EXPECT_EQ(host.Last(Button::Play), c.play);
      EXPECT_EQ(host.Last(Button::Stop), c.stop);
      EXPECT_EQ(transport.PlayButtonState, c.play);
      EXPECT_EQ(transport.StopButtonState, c.stop);
      EXPECT_EQ(transport.PlayButtonEnabledState, !c.held);
      // Enabling tells the pedal exactly once whether a song is performed; the tuner's hold tells
      // it nothing.
      EXPECT_EQ(host.pedal, c.held ? std::vector<bool>{} : std::vector<bool>{performing}) << "the pedal's lamps";
      // What a press takes follows what is drawn.
      EXPECT_EQ(transport.Press(Button::Stop), !c.held);
      // Drags off the stop button and sends no release, so no stop command is given and the next
      // pass finds the show unchanged.
      transport.Drag(Button::Stop, false);
    }
    transport.Enable();
    EXPECT_FALSE(transport.TransportDisabled);
  }
}

// The tone holds the transport from its start to its end: what the show
// draws meanwhile (its start, its stop, the next song's stop offered) and an
// enabling meanwhile show held, play lit only while a song is performed,
// and no held button takes a press; the tone's end shows the show as it
// stands then.
TEST_F(TransportEngineTest, UnderTheTuningToneTheShowDrawsHeldUntilTheToneEnds) {
  enum class Step { ShowStarts, ShowStops, NextSong, Enabled };
  struct Case {
    const char* name;
    bool performingBefore;
    std::vector<Step> steps;
    // Under the tone only play at 1 gets through. A drawn play 3, stop 1 or stop 3 is shown as 0,
    // so stop is 0 in all rows.
    int play, stop;                    // held, under the tone
    int rewindsAfter, playAfter, stopAfter;  // once the tone has ended
  } cases[] = {
      {"nothing happens", false, {}, 0, 0, 1, 3, 1},
      {"a show starts", false, {Step::ShowStarts}, 1, 0, 1, 1, 3},
      {"a show stops", true, {Step::ShowStops}, 0, 0, 1, 3, 1},
      {"a show stops, its stop enabling the transport", true, {Step::ShowStops, Step::Enabled}, 0, 0, 1, 3, 1},
      {"the next song", true, {Step::NextSong}, 1, 0, 1, 1, 3},
      {"a show starts and stops", false, {Step::ShowStarts, Step::ShowStops}, 0, 0, 1, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show.Stop(StopReason::User);
    transport.Enable();
    if (c.performingBefore) {
      show.Start(StartReason::Play);
      // The show host of this fixture draws nothing, so the test makes the draws that go with a
      // start itself. The steps below do the same for a start and a stop.
      transport.Draw(Button::Play, 1);
      transport.Draw(Button::Stop, 3);
    }
    transport.HoldForTone();
    EXPECT_TRUE(transport.ToneHolds());
    for (Step step : c.steps) switch (step) {
        case Step::ShowStarts:
          show.Start(StartReason::Play);
          transport.Draw(Button::Play, 1);
          transport.Draw(Button::Stop, 3);
          break;
        case Step::ShowStops:
          show.Stop(StopReason::User);
          transport.Draw(Button::Play, 3);
          transport.Draw(Button::Stop, 1);
          break;
        // Only stop is drawn for the next song. Play must stay at 1 from the hold, and the offered
        // stop shows as 0 until the tone ends.
        case Step::NextSong: transport.Draw(Button::Stop, 3); break;
        // Enabling during the tone must not lift the hold: the checks below still expect 0
        // pictures, refused presses and a play button that is not enabled.
        case Step::Enabled: transport.Enable(); break;
      }
    for (Button b : {Button::RewindAll, Button::Rewind, Button::FastForward}) {
      EXPECT_EQ(host.Last(b), 0);
      EXPECT_FALSE(transport.Press(b));
    }
    EXPECT_EQ(host.Last(Button::Play), c.play);
    EXPECT_EQ(host.Last(Button::Stop), c.stop);
    EXPECT_EQ(transport.PlayButtonState, c.play);
    EXPECT_EQ(transport.StopButtonState, c.stop);
    EXPECT_FALSE(transport.PlayButtonEnabledState);
    EXPECT_FALSE(transport.Press(Button::Play));
    EXPECT_FALSE(transport.Press(Button::Stop));

    // The hold has to end first, since enabling under it still draws held. The states then
    // expected come from the show as it stands: after a start under the tone play is 1 and stop 3,
    // although stop was shown as 0 until now.
    transport.EndToneHold();
    transport.Enable();
    EXPECT_FALSE(transport.ToneHolds());
    for (Button b : {Button::RewindAll, Button::Rewind, Button::FastForward}) EXPECT_EQ(host.Last(b), c.rewindsAfter);
    EXPECT_EQ(host.Last(Button::Play), c.playAfter);
    EXPECT_EQ(host.Last(Button::Stop), c.stopAfter);
    EXPECT_TRUE(transport.PlayButtonEnabledState);
    EXPECT_TRUE(transport.Press(Button::Stop));
    transport.Drag(Button::Stop, false);
  }
}
