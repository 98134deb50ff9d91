// The show's main loop: follows the sounding player and has the engine's cue
// loop move the cue lists' selections to the rows that fall due; each list's
// change event fires its cue.
#include "engine/ShowCueLoop.h"
#include "engine/SoundLooper.h"
#include "midi/MIDISongPlayerState.h"
#include "platform/Clock.h"
#include "platform/EventGuard.h"
#include "platform/PreciseWake.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "ui/mainwindow/RunWindow.h"

void RunWindowShowEngine::MainEventLoop_Action() {
  // A fault in one tick must not stop the show: it is reported like a fault
  // in any other handler, and the next tick runs as usual.
  platform::GuardedCall([&] {
    // A MIDI song on an external destination keeps WaveformPlayer1 in step
    // with itself, whatever the looper says.
    const bool external = MIDIPlayer::MIDIIsPlaying.load();
    platform::media::MoviePlayer* sounding = PlayerOf(Show.Players().FollowedByCues(external));
    const double position = sounding->HeardPosition();
    if (!ShowIsRunning) {
      CueLoop.StoppedTick(position);
      return;
    }
    const qint64 us =
        CueLoop.ShowTick({position, sounding->Rate(), sounding->HeardPositionKnown(), MainEventLoop->Period()});
    // The song after this one is loaded once this one's first cues are
    // out: on the line and painted too, which the event loop does after
    // this tick, so the load waits for its next turns.
    if (Idle.PreloadDue(position >= 0)) {
      if (!IdlePreloadTimer) {
        IdlePreloadTimer = new platform::Timer(this, platform::Timer::ModeOff, IdleSong::kPreloadDelayMs);
        IdlePreloadTimer->Action = [this] {
          // A show that has ended meanwhile loads its selection itself.
          if (!ShowIsRunning) return;
          PreloadSelectedSong();
        };
      }
      IdlePreloadTimer->SetPeriod(IdleSong::kPreloadDelayMs);
      IdlePreloadTimer->SetMode(platform::Timer::ModeSingle);
    }
    // What the read-aheads hold for the songs to come is kept as their files
    // are now: another program's change is read again before a hand-over
    // needs it, which then waits for no look.
    if (Show.LookAgainDue(platform::Clock::NowMicroseconds())) {
      ExternalMIDISongs.LookAgainSoon();
      Cues.Ahead.LookAgainSoon();
      Idle.LookAgain();
    }
    AdoptReopenedIdleSong(false);
    // Between two periods, wake when the next cue falls due.
    if (us >= 0) CueWake->ArmIn(us);
  });
}

void RunWindowShowEngine::FindEventPositions() {
  // Before a play: a cue at the position itself is left to the loop, which
  // fires it once its sound is heard, not at the press of the button.
  CueLoop.PlaceBeforeStart(WaveformPlayer1->isPlaying() ? WaveformPlayer1->HeardPosition()
                                                        : WaveformPlayer1->Position() - 2 * CueStepping::PlaceMargin);
}

void RunWindowShowEngine::FinalEventCheck() {
  // The player that sounded the song: after a hand-over that is the second one.
  CueLoop.FinalCheck((MIDIPlayer::MIDIIsPlaying.load() ? WaveformPlayer1 : SoundingPlayer())->Position());
}
