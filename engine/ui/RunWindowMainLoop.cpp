// The show's main loop: follows the sounding player and moves the cue lists'
// selections to the rows that fall due; each list's change event fires its cue.
#include <QtGlobal>
#include <algorithm>
#include <cmath>

#include "engine/CueStepping.h"
#include "engine/SoundLooper.h"
#include "midievents/QRVNMIDIEventsSequence.h"
#include "hotkeys/QRVNHotkeySequence.h"
#include "lyrics/QRVNLyricList.h"
#include "midi/MIDISongPlayerState.h"
#include "platform/EventGuard.h"
#include "platform/ListBox.h"
#include "platform/PreciseWake.h"
#include "platform/Timer.h"
#include "platform/media/MoviePlayer.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// One row forward when the next row is due; the list's change event fires it.
void StepOneRow(platform::ListBox& list, CueStepping::ColumnTimes& times, double position,
                double margin = CueStepping::DueMargin) {
  if (const auto row = CueStepping::OneRowStep(times.Get(), list.ListIndex(), position, margin))
    list.SetListIndex(*row);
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
      // The menu and the opening keep ManualLyricsControl equal to its
      // preference, so the tick need not look preferences up.
      if (!w.ManualLyricsControl) {
        const int due = CueStepping::DueWalk(LyricTimes.Get(), position);
        if (due != PLLyricList->ListIndex()) PLLyricList->SetListIndex(due);
      }
      StepOneRow(*LightShowSequence, LightTimes, position);
      if (position + CueStepping::DueMargin >= 0) SendDueLightStatePass();
      StepOneRow(*MIDIEventSequence, MIDITimes, position);
      StepOneRow(*HotkeySequence, HotkeyTimes, position);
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
      auto consider = [&](platform::ListBox& list, CueStepping::ColumnTimes& times) {
        if (const auto t = CueStepping::NextCueTime(times.Get(), list.ListIndex())) next = std::min(next, *t);
      };
      consider(*LightShowSequence, LightTimes);
      if (LightStatePassDue) next = std::min(next, 0.0);  // the song's first sound
      consider(*MIDIEventSequence, MIDITimes);
      consider(*HotkeySequence, HotkeyTimes);
      if (!w.ManualLyricsControl) consider(*PLLyricList, LyricTimes);
      const qint64 us = CueStepping::CueWakeDelayMicroseconds(next, position, sounding->Rate(), MainEventLoop->Period(),
                                                              sounding->HeardPositionKnown());
      if (us >= 0) CueWake->ArmIn(us);
      return;
    }

    // Stopped: only the lyrics follow a position that moved.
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
  auto place = [position](platform::ListBox& list, CueStepping::ColumnTimes& times, bool clearFirst,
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
