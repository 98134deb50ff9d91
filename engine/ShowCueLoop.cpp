#include "engine/ShowCueLoop.h"

#include <algorithm>
#include <cmath>

#include "engine/LightSender.h"
#include "engine/ShowCueList.h"
#include "hotkeys/HotkeySender.h"
#include "platform/Clock.h"

namespace {

// One row forward when the next row is due; the list's change event fires
// it. Whether one fired.
bool StepOneRow(ShowCueList& list, const CueStepping::ColumnTimes& times, double position,
                double margin = CueStepping::DueMargin) {
  const auto row = CueStepping::OneRowStep(times.Get(), list.ListIndex(), position, margin);
  if (row) list.SetListIndex(*row);
  return row.has_value();
}

// The lyric list on the row due at `position`.
void FollowLyrics(ShowCueList& lyrics, const CueStepping::ColumnTimes& times, double position) {
  const int due = CueStepping::DueWalk(times.Get(), position);
  if (due != lyrics.ListIndex()) lyrics.SetListIndex(due);
}

}  // namespace

ShowCueLoop::ShowCueLoop(const bool& showRunning, LightSender& lights) : running_(showRunning), lightSender_(lights) {
  hooks_.hotkeyUnderWay = [] { return GlobalMethods::HotkeyUnderWay(); };
}

void ShowCueLoop::Follow(ShowCueList* lyrics, ShowCueList* lights, ShowCueList* midi, ShowCueList* hotkeys) {
  lyrics_ = lyrics;
  lights_ = lights;
  midi_ = midi;
  hotkeys_ = hotkeys;
  LyricTimes.Follow(lyrics);
  LightTimes.Follow(lights);
  MIDITimes.Follow(midi);
  HotkeyTimes.Follow(hotkeys);
}

void ShowCueLoop::SetHooks(Hooks hooks) {
  if (!hooks.hotkeyUnderWay) hooks.hotkeyUnderWay = std::move(hooks_.hotkeyUnderWay);
  hooks_ = std::move(hooks);
}

qint64 ShowCueLoop::ShowTick(const Sounding& sounding) {
  if (!Followed()) return -1;
  const double position = sounding.position;
  // What leaves the program goes first at a moment, the hotkeys first of
  // all: their way to the target (a raise, then the keys) is the longest.
  const bool hotkeyFired = StepOneRow(*hotkeys_, HotkeyTimes, position);
  StepOneRow(*lights_, LightTimes, position);
  if (position + CueStepping::DueMargin >= 0) lightSender_.SendDuePass();
  StepOneRow(*midi_, MIDITimes, position);
  // The lyrics come once the hotkey is at its target: their layout here
  // and their paint right after this tick would hold up its raise and
  // its keys. Not for long: a line is due with its sound too.
  const qint64 now = platform::Clock::NowMicroseconds();
  if (hotkeyFired) lyricsWaitSince_ = now;
  qint64 lyricsWaitLeft = -1;
  if (lyricsWaitSince_ >= 0) {
    lyricsWaitLeft = lyricsWaitSince_ + kLyricsWaitForHotkeyMicroseconds - now;
    if (lyricsWaitLeft <= 0 || !hooks_.hotkeyUnderWay || !hooks_.hotkeyUnderWay()) {
      lyricsWaitSince_ = -1;
      lyricsWaitLeft = -1;
    }
  }
  const bool manual = ManualLyrics();
  if (lyricsWaitLeft < 0) {
    // The song handed over to is heard: the song before's line goes (the
    // walk below puts up this song's line of the moment in its place).
    if (LyricClearDue && position + CueStepping::DueMargin >= 0) {
      LyricClearDue = false;
      if (manual || CueStepping::DueWalk(LyricTimes.Get(), position) < 0) ClearLyricDisplays();
    }
    if (!manual) FollowLyrics(*lyrics_, LyricTimes, position);
  }

  // Between two periods, wake when the next cue falls due.
  double next = HUGE_VAL;
  auto consider = [&](const ShowCueList& list, const CueStepping::ColumnTimes& times) {
    if (const auto t = CueStepping::NextCueTime(times.Get(), list.ListIndex())) next = std::min(next, *t);
  };
  consider(*lights_, LightTimes);
  if (lightSender_.PassDue()) next = std::min(next, 0.0);  // the song's first sound
  consider(*midi_, MIDITimes);
  consider(*hotkeys_, HotkeyTimes);
  if (lyricsWaitLeft < 0) {
    if (LyricClearDue) next = std::min(next, 0.0);
    if (!manual) consider(*lyrics_, LyricTimes);
  }
  qint64 us = CueStepping::CueWakeDelayMicroseconds(next, position, sounding.rate, sounding.periodMs,
                                                    sounding.heardKnown);
  // Waiting lyrics look again soon, whatever else is due.
  if (lyricsWaitLeft >= 0) {
    const qint64 look = std::min(kLyricsHotkeyLookMicroseconds, lyricsWaitLeft);
    us = us < 0 ? look : std::min(us, look);
  }
  return us;
}

void ShowCueLoop::StoppedTick(double position) {
  LyricClearDue = false;
  lyricsWaitSince_ = -1;
  if (!Followed() || position == LastMoviePlayerPosition) return;
  LastMoviePlayerPosition = position;
  const int due = CueStepping::LastDueRow(LyricTimes.Get(), position);
  lyrics_->SetListIndex(due);
  if (due == -1) ClearLyricDisplays();
}

void ShowCueLoop::PlaceBeforeStart(double position) {
  if (!Followed()) return;
  auto place = [position](ShowCueList& list, const CueStepping::ColumnTimes& times, bool clearFirst,
                          bool stopAtFirstLate) {
    if (clearFirst) list.SetListIndex(-1);
    list.SetListIndex(CueStepping::PlacedRow(times.Get(), times.Texts(), position, stopAtFirstLate));
  };
  place(*lights_, LightTimes, true, false);
  place(*midi_, MIDITimes, true, true);
  place(*hotkeys_, HotkeyTimes, false, false);
}

void ShowCueLoop::FinalCheck(double position) {
  if (!Followed()) return;
  if (!ManualLyrics()) FollowLyrics(*lyrics_, LyricTimes, position);
  StepOneRow(*lights_, LightTimes, position, CueStepping::PlaceMargin);
  StepOneRow(*midi_, MIDITimes, position, CueStepping::PlaceMargin);
  StepOneRow(*hotkeys_, HotkeyTimes, position, CueStepping::PlaceMargin);
}
