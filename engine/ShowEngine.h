#pragma once
// The show: whether one runs, the songs it plays (the playing one, the next
// and the one after it, the ones passed over), and the one way it stops,
// whatever stops it. The engine holds no widget and shows nothing: the window
// drives it, carries out the steps of a stop in the order the engine gives
// them, and draws what the engine reports.
#include <functional>
#include <utility>
#include <vector>

#include "engine/PlayCommands.h"
#include "engine/PlayerRoles.h"
#include "engine/ReadAheadLooks.h"

// How a show (or a song of it) comes to sound.
enum class StartReason {
  Play,          // the Play command
  NextSong,      // the next song, started after the one before ended
  PlayerStarted, // the song player began to sound a song
  HandOver,      // the looper's idle player took over at the last frame
  Looper,        // the looper took a playing song over
  ExternalMIDI,  // the song plays on the external synthesizer
  TuningLoop,    // the tuning loop plays part of the selected song
};

// Why a show stops. Every reason runs the same stop; the reason decides
// only what differs: whether the song keeps its place, and what the window
// tells (it has the texts: the sound output's state, the destination's name).
enum class StopReason {
  User,           // the Stop command (button, pedal, space bar, button view)
  End,            // the song ended and its ending mode stops the show
  LostSound,      // the sound output went away under the show
  NoSongLeft,     // every song that could follow was passed over ahead
  FailedLoad,     // the next song did not open, nor any after it
  Tuner,          // the tuning loop ends
  ExternalSynth,  // the external synthesizer's destination is gone
  LibraryView,    // another library view is chosen
};

// What a stop has to tell: the window turns it into texts and drawing.
struct StopReport {
  StopReason reason = StopReason::User;
  int row = -2;  // the row that was playing (-2: none)
  // The song stays selected and loaded where its sound stopped, so that
  // Play goes on with it from there.
  bool keepsPlace = false;
  // The song was still sounding: its cues still due and its ending cues are
  // sent by the stop itself (a song that ended sent them as it ended).
  bool firesRemainingCues = false;
  // A song asked for during the show takes the place of the one that played:
  // the window starts it once this stop is over.
  bool startsAskedForSong = false;
};

class ShowEngine {
 public:
  // The window's part of a stop, one step each; the engine calls them in
  // this order, for every reason.
  class Host {
   public:
    // The cues still due and the row's ending cues.
    virtual void FireRemainingCues(int row) = 0;
    // The looper lets go, no song follows on, the players stop; with
    // `keepsPlace` the song player holds the song where it stood.
    virtual void EndPlayback(const StopReport& stop) = 0;
    // The show's timers back to what an idle window runs.
    virtual void QuietShowTimers() = 0;
    // The transport offers Play, the menus and the playlist are the idle
    // ones, the row loses its playing colour.
    virtual void DrawStoppedShow(const StopReport& stop) = 0;

   protected:
    ~Host() = default;
  };

  explicit ShowEngine(Host& host) : host_(host) {}
  ShowEngine(const ShowEngine&) = delete;
  ShowEngine& operator=(const ShowEngine&) = delete;

  // A song of the show sounds (or the tuning loop).
  bool Running() const { return phase_ == Phase::Playing; }
  // The same, for readers that hold on to it (the window's ShowIsRunning).
  const bool& RunningFlag() const { return running_; }
  // A show is on: a song sounds, or one ended and the next may follow.
  bool Active() const { return phase_ != Phase::Idle; }

  // The playlist row being performed (-2: none), and the same for readers
  // that hold on to it (the window's IndexOfPlayingSong).
  int PlayingRow() const { return playing_; }
  const int& PlayingRowFlag() const { return playing_; }
  void SetPlayingRow(int row) { playing_ = row; }

  // The songs of the show in a playlist of `rows` rows with `selected` the
  // selected row: while a show plays the selection is the song that follows
  // (the first row when none is selected), and the one after it is the row
  // after that, the first row again after the last.
  struct Songs {
    int playing = -2;
    int next = -1;
    int afterNext = -1;
  };
  Songs SongsOf(int selected, int rows) const;
  // The row the show goes on with after `row`.
  static int RowAfter(int row, int rows);

  // A song that cannot be opened for the show is passed over. What it has
  // to tell: the rows passed over since a song last opened (one notice names
  // them all, so that none goes untold), and the row to go on with, the next
  // one not passed over (-1: none is left).
  struct PassedOver {
    std::vector<int> rows;
    int next = -1;
  };
  PassedOver PassOver(int row, int rows);
  bool IsPassedOver(int row) const;
  // A song opened for the show, or a show starts: what was passed over is behind.
  void ForgetPassedOver() { passedOver_.clear(); }

  // The looper owns playback: it sounds the song and hands over to the next
  // one itself, and a stop command goes to it. Every stop lets go of it.
  bool LooperPlays() const { return looperPlays_; }
  const bool& LooperPlaysFlag() const { return looperPlays_; }
  void SetLooperPlays(bool plays) { looperPlays_ = plays; }

  // The tuning loop plays part of the selected song: the play and stop
  // commands end it. Every stop ends it.
  bool TuningLoopPlays() const { return tuningLoop_; }
  const bool& TuningLoopFlag() const { return tuningLoop_; }
  void SetTuningLoopPlays(bool plays) {
    tuningLoop_ = plays;
    Derive();
  }

  // The stop command was given during the song that sounds (or sounded
  // last); a song's start leaves it behind.
  bool StopAsked() const { return stopAsked_; }
  const bool& StopAskedFlag() const { return stopAsked_; }
  void NoteStopCommand();
  // A stop command comes in (before it is taken or refused). The musician's
  // calls off a song waiting to take the place of the one that played; the
  // switch's own, and the looper carrying out a stop handed to it, do not.
  void StopCommandGiven();
  // The stop command was handed to the looper: it stops at its next look,
  // or once the last pass has played out.
  void StopHandedToLooper() { stopHandedToLooper_ = true; }

  // --- a song asked for during the show takes the place of the one that plays
  // The playing song is stopped first (the window gives the stop command
  // between the two calls), and `row` starts once the stop has come: at once
  // when it came inside the command (EndSwitchStop is true), else as the
  // stop's report says. False: a switch is under way already.
  bool BeginSwitch(int row) { return commands_.BeginSwitch(row); }
  bool EndSwitchStop() { return commands_.EndSwitchStop(); }
  bool SwitchUnderWay() const { return commands_.SwitchUnderWay(); }
  // The row to start, once the stop has come and while no show is on;
  // false when none is due (a stop command called it off).
  bool TakeSwitchStart(int& row);

  // The hand-over: the song that ended is followed by the next one of the
  // show. The window's part of it: `open` makes a row's song ready to sound
  // (false: it cannot be opened), `tellPassedOver` tells a row passed over.
  struct HandOverSteps {
    std::function<bool(int row)> open;
    std::function<void(int row, const PassedOver& passed)> tellPassedOver;
    // The looper's hand-over: makes its idle player hold the row's song
    // (false: it cannot be opened); see the looper's part below.
    std::function<bool(int row)> holdInIdlePlayer;
  };
  // What the hand-over came to: the row to start (-1: none), whether the
  // window opened its song (the looper holds its own), or the stop it came
  // to when no song is left.
  struct NextSong {
    int row = -1;
    // The song after it, which the selection moves on to while it plays.
    int afterNext = -1;
    bool opened = false;
    // The looper's idle player holds its song (the looper starts it).
    bool inIdlePlayer = false;
    // The looper owns playback already: it starts the song, and counts its
    // play, itself.
    bool looperStarts = false;
    // The start counts as one more play of the row (a Play's only when the
    // song starts from its beginning).
    bool countsPlay = false;
    bool stopped = false;
    StopReport stop;
  };
  // `selected` is the playlist's selection, the song that follows; a show
  // stopped meanwhile hands over to nothing.
  NextSong HandOver(int selected, int rows, const HandOverSteps& steps);

  void Start(StartReason how);
  // How the song that sounds (or sounded last) came to sound.
  StartReason StartedBy() const { return started_; }
  // The song that sounded has ended, its remaining cues sent: the next song
  // may follow, or a stop comes.
  void SongEnded();
  // The one stop: the whole sequence, whatever the reason and whatever of
  // the show is left (a stop that finds it stopped already does no harm).
  StopReport Stop(StopReason reason);

  // Whether a stop for `reason` keeps the song where it stood.
  static bool KeepsPlace(StopReason reason);
  // The sound output went away: whether the show stops for it (then the
  // stop has run). A MIDI song on the external destination
  // (`externalMIDIPlays`) does not sound through the output and goes on;
  // the tuning loop is no show and stands where its sound stopped; nothing
  // stops when nothing sounded (`playerSounds`: a player sounds a song).
  bool StopForLostSound(bool externalMIDIPlays, bool playerSounds);

  // --- the two players -------------------------------------------------------
  // Which sounds the song and which waits with the next one. The looper's
  // hand-over swaps them; the looper letting go of playback and every stop
  // give the sound back to the song player (a stop once the window's
  // playback step, which reads who sounded to take the song back, is done).
  const PlayerRoles& Players() const { return players_; }
  void HandOverPlayers() { players_.HandOver(); }
  // True when the second player sounded: its song goes back to the song player.
  bool SongPlayerSounds() { return players_.BackToSongPlayer(); }

  // --- the looper's part of the show -----------------------------------------
  // The looper hands over by the same HandOver as the song player, with
  // `holdInIdlePlayer` for its step: the song that follows is chosen, passed
  // over and told, or the show stopped, by that one algorithm. What differs
  // is only who holds the song: the looper's idle player, which it starts.

  // A song handed over to (by either player, or the looper) starts: it is
  // the playing row and the show runs.
  void StartHandedOver(const NextSong& next, StartReason how);
  // The play command starts a show with `row` of `rows` rows: nothing of it
  // is passed over yet. The row and the one after it, which the selection
  // moves on to while it plays; `fromItsStart`: the song starts from its
  // beginning (only then is it counted).
  NextSong StartShowWith(int row, int rows, bool fromItsStart = true);

  // A loop ending plays its last pass out (the time display counts down the
  // other player meanwhile). The engine alone writes it: the end-of-audio
  // wait notes each waiting tick, the pass's end or a loop taken up again
  // ends it, and every start and every stop clears it.
  bool LoopEnding() const { return loopEnding_; }
  const bool& LoopEndingFlag() const { return loopEnding_; }
  void LastPassPlaysOut() { loopEnding_ = true; }
  void LoopEndingOver() { loopEnding_ = false; }

  // The looper lets go of a song that stops after its pass: `stop` (the
  // stop command) runs meanwhile and ends the song by its ending mode, also
  // a player that ran out by itself. Not nested: a stop inside it is the same.
  void FinishLoop(const std::function<void()>& stop);
  bool FinishingLoop() const { return finishingLoop_; }
  const bool& FinishingLoopFlag() const { return finishingLoop_; }

  // --- what is under way: a start, the play or stop command, a transport move
  // Each state below is written here only, and the window reads it through
  // the const references. A step that lasts as long as a routine holds a
  // Held the engine hands out: every way out of the routine (an early
  // return, an exception) puts the state back as it was before it.
  class [[nodiscard]] Held {
   public:
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held();

   private:
    friend class ShowEngine;
    Held(ShowEngine& engine, bool& state, bool* also = nullptr);
    ShowEngine& engine_;
    bool& state_;
    bool* also_;
    bool before_;
    bool alsoBefore_;
  };

  // A song is being started, by the Play command or by the hand-over: a stop
  // command given meanwhile is not taken.
  Held BeginStart(StartReason how);
  bool Starting() const { return starting_; }
  // The start under way is the Play command's (not a hand-over during a show).
  bool PlayStarting() const { return playStarting_; }
  // How a song's start now takes what was read ahead for it.
  ReadAheadLook StartLook() const { return LookAtStart(Running(), PlayStarting()); }
  // Whether the read-aheads look again at their files now (`nowUs` on the
  // show's clock), while a show plays.
  bool LookAgainDue(std::int64_t nowUs) { return Running() && looks_.Due(nowUs); }
  const bool& StartingFlag() const { return starting_; }
  // The Play command's load: the song is loaded to sound at once, and its
  // lists are filled once it sounds.
  Held BeginLoadToPlay() { return Held(*this, loadingToPlay_); }
  const bool& LoadingToPlayFlag() const { return loadingToPlay_; }

  // The play or stop command is being carried out, or a Play waits for the
  // external MIDI player to end: another command meanwhile is not taken
  // (a stop command ends a Play that waits).
  bool CommandUnderWay() const { return commandUnderWay_; }
  const bool& CommandUnderWayFlag() const { return commandUnderWay_; }
  Held BeginCommand() { return Held(*this, commandRunning_); }
  // The Play of `row` given on `day` waits, from `nowMicros`, at most
  // PlayCommands::kPlayWaitMicros.
  void WaitToPlay(int row, int64_t day, int64_t nowMicros);
  // One look at what it waits for (`ready`: there); see PlayCommands::Look.
  PlayCommands::Look LookAtPlayWait(bool ready, int64_t nowMicros);
  // False when no Play waited.
  bool EndPlayWait();
  bool PlayWaits() const { return commands_.PlayWaits(); }
  int PlayWaitRow() const { return commands_.PlayWaitRow(); }
  int64_t PlayWaitDay() const { return commands_.PlayWaitDay(); }

  // What the transport offers: Play while no show is on (the tuning loop
  // plays outside a show, and a Play's start is done only at its end), Stop
  // while a show is on.
  bool OffersPlay() const { return offersPlay_; }
  const bool& OffersPlayFlag() const { return offersPlay_; }

  // Rewind or fast forward moves a player from the press of its button to
  // the release. A stop ends the move: the release then neither moves nor
  // starts the player again.
  void BeginTransportMove() { transportMoving_ = true; }
  // False when the move was ended already (by a stop).
  bool EndTransportMove() { return std::exchange(transportMoving_, false); }
  const bool& TransportMovingFlag() const { return transportMoving_; }

  // The lists of the song a Play starts wait to be filled until it sounds.
  void KeepPlayCues() { playCuesPending_ = true; }
  // Whether they waited; they no longer do.
  bool TakePlayCues() { return std::exchange(playCuesPending_, false); }
  const bool& PlayCuesPendingFlag() const { return playCuesPending_; }

  // Where the sounding song's file gave out before its end, in seconds (-1:
  // it did not). Noted once for a song; every start and every stop forget it.
  void NoteEarlyEnd(double seconds);
  void ForgetEarlyEnd() { earlyEndAt_ = -1; }
  const double& EarlyEndFlag() const { return earlyEndAt_; }

 private:
  enum class Phase { Idle, Playing, SongEnded };
  void SetPhase(Phase phase);

  Host& host_;
  Phase phase_ = Phase::Idle;
  bool running_ = false;
  StartReason started_ = StartReason::Play;
  int playing_ = -2;
  bool looperPlays_ = false;
  ShowLooks looks_;
  PlayerRoles players_;
  bool tuningLoop_ = false;
  bool stopAsked_ = false;
  std::vector<int> passedOver_;
  // The looper's.
  bool loopEnding_ = false;
  bool finishingLoop_ = false;

  // What is under way (above), with what is derived from it.
  void Derive();
  bool starting_ = false;
  bool playStarting_ = false;
  bool loadingToPlay_ = false;
  bool commandRunning_ = false;
  bool stopHandedToLooper_ = false;
  PlayCommands commands_;
  bool commandUnderWay_ = false;
  bool offersPlay_ = true;
  bool transportMoving_ = false;
  bool playCuesPending_ = false;
  double earlyEndAt_ = -1;
};
