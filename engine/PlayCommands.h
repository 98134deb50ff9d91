#pragma once
// The play command's two waits, apart from the window: a song asked for
// during a show takes the place of the one that plays once that one's stop
// has come (the switch), and a Play waits for what its song needs first (an
// earlier MIDI song player to end, the song's reading). No widget and no
// timer: the show engine tells it what happened, the window carries out what
// it decides.
#include <cstdint>

class PlayCommands {
 public:
  // --- the Play command while a song of the show plays -----------------------
  // Play of `row` while the song of `playingRow` plays: the playing song
  // goes on untouched (it is not stopped and taken up again), and the
  // selection moves on past it as after any start; another row's song
  // takes the place of the one that plays (the switch below).
  enum class PlayDuringShow { GoesOn, TakesPlace };
  static PlayDuringShow DuringShow(int row, int playingRow) {
    return row == playingRow ? PlayDuringShow::GoesOn : PlayDuringShow::TakesPlace;
  }

  // --- a song taking the place of the one that plays -------------------------
  // The switch's stop is about to be given, for `row` (the selection; -1:
  // none). False when a switch is under way already: one song at a time
  // takes the place of the one that plays.
  bool BeginSwitch(int row);
  // The switch's stop command has been given. True when the show stopped
  // meanwhile: the asked-for song starts now. Otherwise it waits for the
  // stop, if the command was taken; one that was not ends the switch, since
  // no stop will come.
  bool EndSwitchStop();
  bool SwitchUnderWay() const { return switch_ != Switch::None; }
  // Inside the switch's own stop command.
  bool GivingSwitchStop() const { return giving_; }

  // The stop command was taken (it stops the show, or hands the stop on).
  void StopTaken();
  // A stop command is given; `carriedOn`: it carries out a stop given
  // before (the looper hands the stop back, or finishes the song). Any other
  // calls the switch off: the musician asked for silence.
  void StopCommand(bool carriedOn);
  // The show stopped. True when the switch waited for it (and the stop came
  // after its own command was given): the asked-for song is to start.
  bool ShowStopped();
  // The show went on with the next song instead (the stop played the last
  // pass of a loop out, and the hand-over starts the selection), or another
  // start began a show: the switch has nothing left to start.
  void ShowWentOn() { switch_ = Switch::None; }
  // The row to start, once: false when no start is due (called off, or
  // started already).
  bool TakeSwitchStart(int& row);

  // --- a Play that waits -------------------------------------------------------
  static constexpr int64_t kPlayWaitMicros = 5'000'000;
  // The Play of `row`, given on `day`, waits from `nowMicros` on.
  void BeginPlayWait(int row, int64_t day, int64_t nowMicros);
  // One look at what the Play waits for (`ready`: it is there).
  enum class Look {
    None,    // no Play waits (it was called off)
    Waits,   // not yet
    Start,   // it is there: the Play starts its row, counted on its day
    GiveUp,  // it did not come in time: the Play cannot start, and is told
  };
  Look LookAtPlayWait(bool ready, int64_t nowMicros);
  // The Play no longer waits (a stop command called it off, or a stop);
  // false when none waited.
  bool EndPlayWait();
  bool PlayWaits() const { return playWaits_; }
  int PlayWaitRow() const { return waitRow_; }
  int64_t PlayWaitDay() const { return waitDay_; }

 private:
  enum class Switch { None, Waits, StartDue };
  Switch switch_ = Switch::None;
  int switchRow_ = -1;
  bool giving_ = false;
  bool stopTaken_ = false;

  bool playWaits_ = false;
  int waitRow_ = -1;
  int64_t waitDay_ = 0;
  int64_t waitSince_ = 0;
};
