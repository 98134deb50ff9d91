#pragma once
// The show's main loop, one turn of it on the show's thread: the cue lists
// follow the player the cues follow, the next song's load is asked for once
// the song's first cues are out, the read-aheads look at their files again
// when due, and the loop wakes between two periods when a cue falls due.
// It allocates nothing and touches no file: the window's steps behind the
// Host only arm timers and post to the workers.
#include <QtGlobal>

#include "engine/PlayerRoles.h"

class IdleSong;
class ShowCueLoop;
class ShowEngine;

class ShowMainLoop {
 public:
  class Host {
   public:
    // What a player of the show tells of itself.
    virtual double HeardPosition(ShowPlayer player) = 0;  // seconds heard at the output
    virtual double Position(ShowPlayer player) = 0;       // where it stands
    virtual bool Plays(ShowPlayer player) = 0;
    virtual double Rate(ShowPlayer player) = 0;
    virtual bool HeardPositionKnown(ShowPlayer player) = 0;
    virtual int PeriodMs() = 0;  // the loop's own period
    // A MIDI song sounds on the external destination.
    virtual bool ExternalMIDIPlays() = 0;
    // The next song's load, a few milliseconds from now.
    virtual void PreloadSoon() = 0;
    // The read-aheads of the songs to come look at their files again.
    virtual void LookAgainAtReadAheads() = 0;
    // A song the worker opened anew goes into the idle player.
    virtual void AdoptReopenedSong() = 0;
    virtual void WakeIn(qint64 microseconds) = 0;

   protected:
    ~Host() = default;
  };

  ShowMainLoop(Host& host, ShowEngine& show, ShowCueLoop& cues, IdleSong& idle)
      : host_(host), show_(show), cues_(cues), idle_(idle) {}
  ShowMainLoop(const ShowMainLoop&) = delete;
  ShowMainLoop& operator=(const ShowMainLoop&) = delete;

  // One turn (the loop's period, or a wake between two).
  void Tick();
  // Before a Play: the cue lists placed where the song player stands.
  void PlaceBeforeStart();
  // At a stop: the cues still due where the player the cues follow stands.
  void FinalCheck();

  // The loop's period with no show, and during one by the song's cues: a
  // light show needs the finest steps, MIDI events fine ones.
  static constexpr int kIdlePeriodMs = 200;
  static int PeriodMs(bool midiEvents, bool lightShow);
  // The row whose cues set the period: the playing one during a show, else
  // the selected one; the first row when that is none.
  static int PeriodRow(int rows, bool showRunning, int playingRow, int selectedRow);

 private:
  ShowPlayer Followed();
  Host& host_;
  ShowEngine& show_;
  ShowCueLoop& cues_;
  IdleSong& idle_;
};
