#pragma once
// The show loop's steps over the song's cue lists: at each tick the rows that
// fell due are reached (each list's change fires its cue), the hotkeys first
// of all, the lights' due pass sent once the song is heard, the lyrics put up
// once a hotkey fired at the same moment is at its target; and when the
// loop is to look again for the next cue between two of its periods.
#include <QtGlobal>
#include <functional>

#include "engine/CueStepping.h"

class LightSender;
class ShowCueList;

class ShowCueLoop {
 public:
  // What the loop asks of the window.
  struct Hooks {
    // The lyrics follow the user's own steps, not the song.
    std::function<bool()> manualLyrics;
    std::function<void()> clearLyricDisplays;
    // A hotkey fired is on its way to its target (the key sender's word
    // unless a test says otherwise).
    std::function<bool()> hotkeyUnderWay;
  };

  // `showRunning`: a song is being performed (the show engine's flag).
  ShowCueLoop(const bool& showRunning, LightSender& lights);
  ShowCueLoop(const ShowCueLoop&) = delete;
  ShowCueLoop& operator=(const ShowCueLoop&) = delete;

  // The lists it steps; their times are read again only when a list changes.
  void Follow(ShowCueList* lyrics, ShowCueList* lights, ShowCueList* midi, ShowCueList* hotkeys);
  void SetHooks(Hooks hooks);

  // The sounding player as a tick finds it.
  struct Sounding {
    double position = 0;      // heard, in seconds of the song
    double rate = 1;
    bool heardKnown = true;   // the output has taken the first block of this start
    int periodMs = 20;        // the loop's own period
  };
  // A tick during a show: the rows due reached. Returns in how many
  // microseconds the loop is to look again (-1: at its next period).
  qint64 ShowTick(const Sounding& sounding);
  // A tick with no show: only the lyrics follow a position that moved.
  void StoppedTick(double position);
  // The lists placed at `position` before a song starts: a cue at the
  // position itself is left to the loop, which fires it once it is heard.
  void PlaceBeforeStart(double position);
  // The cues still due at a stop, the sounding player at `position`.
  void FinalCheck(double position);

  // A hand-over keeps the song before's last lyric on show until the next
  // song is heard: the loop then clears the lyric displays, or puts up the
  // next song's line of that moment in its place. The lyrics leave the
  // displays as they are while it is due.
  void KeepLyricUntilHeard() { LyricClearDue = true; }
  bool LyricsWaitForHeardStart() const { return LyricClearDue && running_; }

  // The lyrics wait while a hotkey fired at this moment is on its way to its
  // target (the pane's paint would hold the raise and the keys up on the
  // display), from its firing for at most kLyricsWaitForHotkeyMicroseconds,
  // looking again every kLyricsHotkeyLookMicroseconds meanwhile.
  static constexpr qint64 kLyricsWaitForHotkeyMicroseconds = 3000;
  static constexpr qint64 kLyricsHotkeyLookMicroseconds = 250;
  // Since when a hotkey's lyrics wait (the clock's microseconds); -1: none.
  qint64 LyricsWaitingSince() const { return lyricsWaitSince_; }

  CueStepping::ColumnTimes LyricTimes, LightTimes, MIDITimes, HotkeyTimes;
  bool LyricClearDue = false;
  double LastMoviePlayerPosition = 0;  // the position the stopped loop last acted on

 private:
  bool ManualLyrics() const { return hooks_.manualLyrics && hooks_.manualLyrics(); }
  void ClearLyricDisplays() {
    if (hooks_.clearLyricDisplays) hooks_.clearLyricDisplays();
  }
  bool Followed() const { return lyrics_ && lights_ && midi_ && hotkeys_; }
  const bool& running_;
  LightSender& lightSender_;
  Hooks hooks_;
  ShowCueList* lyrics_ = nullptr;
  ShowCueList* lights_ = nullptr;
  ShowCueList* midi_ = nullptr;
  ShowCueList* hotkeys_ = nullptr;
  qint64 lyricsWaitSince_ = -1;
};
