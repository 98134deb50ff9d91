// The show's main loop: follows the sounding player and moves the cue lists'
// selections to the rows that fall due; each list's change event fires its cue.
#include <QtGlobal>
#include <algorithm>
#include <cmath>

#include "engine/CueStepping.h"
#include "engine/SoundLooper.h"
#include "hotkeys/HotkeySender.h"
#include "engine/ShowCueList.h"
#include "midi/MIDISongPlayerState.h"
#include "platform/Clock.h"
#include "platform/EventGuard.h"
#include "platform/widgets/ListBox.h"
#include "platform/PreciseWake.h"
#include "platform/Timer.h"
#include "platform/widgets/MoviePlayer.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// One row forward when the next row is due; the list's change event fires
// it. Whether one fired.
bool StepOneRow(ShowCueList& list, CueStepping::ColumnTimes& times, double position,
                double margin = CueStepping::DueMargin) {
  const auto row = CueStepping::OneRowStep(times.Get(), list.ListIndex(), position, margin);
  if (row) list.SetListIndex(*row);
  return row.has_value();
}

}  // namespace

void RunWindowShowEngine::MainEventLoop_Action() {
  RunWindow& w = Self();
  // A fault in one tick must not stop the show: it is reported like a fault
  // in any other handler, and the next tick runs as usual.
  platform::GuardedCall([&] {
    // A MIDI song on an external destination keeps WaveformPlayer1 in step
    // with itself, whatever the looper says.
    const bool external = MIDIPlayer::MIDIIsPlaying.load();
    platform::media::MoviePlayer* sounding =
        (!external && LoopAudio->PlayingSecondaryPlayer) ? MovieLooper2 : WaveformPlayer1;
    const double position = sounding->HeardPosition();

    if (ShowIsRunning) {
      // What leaves the program goes first at a moment, the hotkeys first of
      // all: their way to the target (a raise, then the keys) is the longest.
      const bool hotkeyFired = StepOneRow(*HotkeySequence, HotkeyTimes, position);
      StepOneRow(*LightShowSequence, LightTimes, position);
      if (position + CueStepping::DueMargin >= 0) SendDueLightStatePass();
      StepOneRow(*MIDIEventSequence, MIDITimes, position);
      // The lyrics come once the hotkey is at its target: their layout here
      // and their paint right after this tick would hold up its raise and
      // its keys. Not for long: a line is due with its sound too.
      const qint64 now = platform::Clock::NowMicroseconds();
      if (hotkeyFired) LyricsWaitForHotkeySince = now;
      qint64 lyricsWaitLeft = -1;
      if (LyricsWaitForHotkeySince >= 0) {
        lyricsWaitLeft = LyricsWaitForHotkeySince + kLyricsWaitForHotkeyMicroseconds - now;
        if (lyricsWaitLeft <= 0 || !GlobalMethods::HotkeyUnderWay()) {
          LyricsWaitForHotkeySince = -1;
          lyricsWaitLeft = -1;
        }
      }
      if (lyricsWaitLeft < 0) {
        // The song handed over to is heard: the song before's line goes (the
        // walk below puts up this song's line of the moment in its place).
        if (LyricClearDue && position + CueStepping::DueMargin >= 0) {
          LyricClearDue = false;
          if (w.ManualLyricsControl || CueStepping::DueWalk(LyricTimes.Get(), position) < 0) w.ClearLyricDisplays();
        }
        // The menu and the opening keep ManualLyricsControl equal to its
        // preference, so the tick need not look preferences up.
        if (!w.ManualLyricsControl) {
          const int due = CueStepping::DueWalk(LyricTimes.Get(), position);
          if (due != PLLyricList->ListIndex()) PLLyricList->SetListIndex(due);
        }
      }
      // The song after this one is loaded once this one's first cues are
      // out: on the line and painted too, which the event loop does after
      // this tick, so the load waits for its next turns.
      if (IdlePreloadPending && position >= 0) {
        IdlePreloadPending = false;
        if (!IdlePreloadTimer) {
          IdlePreloadTimer = new platform::Timer(this, platform::Timer::ModeOff, kIdlePreloadDelayMs);
          IdlePreloadTimer->Action = [this] {
            // A show that has ended meanwhile loads its selection itself.
            if (!ShowIsRunning) return;
            PreloadSelectedSong();
            MIDIFileParsed = false;
          };
        }
        IdlePreloadTimer->SetPeriod(kIdlePreloadDelayMs);
        IdlePreloadTimer->SetMode(platform::Timer::ModeSingle);
      }

      // Between two periods, wake when the next cue falls due.
      double next = HUGE_VAL;
      auto consider = [&](const auto& list, CueStepping::ColumnTimes& times) {
        if (const auto t = CueStepping::NextCueTime(times.Get(), list.ListIndex())) next = std::min(next, *t);
      };
      consider(*LightShowSequence, LightTimes);
      if (LightStatePassDue) next = std::min(next, 0.0);  // the song's first sound
      consider(*MIDIEventSequence, MIDITimes);
      consider(*HotkeySequence, HotkeyTimes);
      if (lyricsWaitLeft < 0) {
        if (LyricClearDue) next = std::min(next, 0.0);
        if (!w.ManualLyricsControl) consider(*PLLyricList, LyricTimes);
      }
      qint64 us = CueStepping::CueWakeDelayMicroseconds(next, position, sounding->Rate(), MainEventLoop->Period(),
                                                        sounding->HeardPositionKnown());
      // Waiting lyrics look again soon, whatever else is due.
      if (lyricsWaitLeft >= 0) {
        const qint64 look = std::min(kLyricsHotkeyLookMicroseconds, lyricsWaitLeft);
        us = us < 0 ? look : std::min(us, look);
      }
      if (us >= 0) CueWake->ArmIn(us);
      return;
    }

    // Stopped: only the lyrics follow a position that moved.
    LyricClearDue = false;
    LyricsWaitForHotkeySince = -1;
    if (position == LastMoviePlayerPosition) return;
    LastMoviePlayerPosition = position;
    const int due = CueStepping::LastDueRow(LyricTimes.Get(), position);
    PLLyricList->SetListIndex(due);
    if (due == -1) w.ClearLyricDisplays();
  });
}

void RunWindowShowEngine::FindEventPositions() {
  // Before a play: a cue at the position itself is left to the loop, which
  // fires it once its sound is heard, not at the press of the button.
  const double position = WaveformPlayer1->isPlaying() ? WaveformPlayer1->HeardPosition()
                                                       : WaveformPlayer1->Position() - 2 * CueStepping::PlaceMargin;
  auto place = [position](ShowCueList& list, CueStepping::ColumnTimes& times, bool clearFirst,
                          bool stopAtFirstLate) {
    if (clearFirst) list.SetListIndex(-1);
    list.SetListIndex(CueStepping::PlacedRow(times.Get(), times.Texts(), position, stopAtFirstLate));
  };
  place(*LightShowSequence, LightTimes, true, false);
  place(*MIDIEventSequence, MIDITimes, true, true);
  place(*HotkeySequence, HotkeyTimes, false, false);
}

void RunWindowShowEngine::FinalEventCheck() {
  RunWindow& w = Self();
  // The player that sounded the song: after a hand-over that is the second one.
  const double position = (MIDIPlayer::MIDIIsPlaying.load() ? WaveformPlayer1 : SoundingPlayer())->Position();
  if (!w.ManualLyricsControl) {
    const int due = CueStepping::DueWalk(LyricTimes.Get(), position);
    if (due != PLLyricList->ListIndex()) PLLyricList->SetListIndex(due);
  }
  StepOneRow(*LightShowSequence, LightTimes, position, CueStepping::PlaceMargin);
  StepOneRow(*MIDIEventSequence, MIDITimes, position, CueStepping::PlaceMargin);
  StepOneRow(*HotkeySequence, HotkeyTimes, position, CueStepping::PlaceMargin);
}
