#include "engine/ShowMainLoop.h"

#include "engine/CueStepping.h"
#include "engine/IdleSong.h"
#include "engine/ShowCueLoop.h"
#include "engine/ShowEngine.h"
#include "platform/Clock.h"

ShowPlayer ShowMainLoop::Followed() {
  // A MIDI song on an external destination keeps the song player in step
  // with itself, whatever the looper says.
  return show_.Players().FollowedByCues(host_.ExternalMIDIPlays());
}

void ShowMainLoop::Tick() {
  const ShowPlayer sounding = Followed();
  const double position = host_.HeardPosition(sounding);
  if (!show_.Running()) {
    cues_.StoppedTick(position);
    return;
  }
  const qint64 us = cues_.ShowTick(
      {position, host_.Rate(sounding), host_.HeardPositionKnown(sounding), host_.PeriodMs()});
  // The song after this one is loaded once this one's first cues are out:
  // on the line and painted too, which the event loop does after this
  // tick, so the load waits for its next turns.
  if (idle_.PreloadDue(position >= 0)) host_.PreloadSoon();
  // What the read-aheads hold for the songs to come is kept as their files
  // are now: another program's change is read again before a hand-over
  // needs it, which then waits for no look.
  if (show_.LookAgainDue(platform::Clock::NowMicroseconds())) host_.LookAgainAtReadAheads();
  host_.AdoptReopenedSong();
  // Between two periods, wake when the next cue falls due.
  if (us >= 0) host_.WakeIn(us);
}

void ShowMainLoop::PlaceBeforeStart() {
  // A cue at the position itself is left to the loop, which fires it once
  // its sound is heard, not at the press of the button.
  const ShowPlayer song = ShowPlayer::Song;
  cues_.PlaceBeforeStart(host_.Plays(song) ? host_.HeardPosition(song)
                                           : host_.Position(song) - 2 * CueStepping::PlaceMargin);
}

void ShowMainLoop::FinalCheck() { cues_.FinalCheck(host_.Position(Followed())); }

int ShowMainLoop::PeriodMs(bool midiEvents, bool lightShow) {
  if (lightShow) return 5;
  if (midiEvents) return 15;
  return kIdlePeriodMs;
}

int ShowMainLoop::PeriodRow(int rows, bool showRunning, int playingRow, int selectedRow) {
  const int row = showRunning ? playingRow : selectedRow;
  return row < 0 || row >= rows ? 0 : row;
}
