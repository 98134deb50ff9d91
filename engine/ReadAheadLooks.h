#pragma once
// When a read-ahead looks again at the files it read (the program's own
// writes since, and a stat of each: another program's change), one rule for
// the MIDI songs and the cue and lyric files: at the row's choice; while no
// show plays, at the Take, which waits for that look (a Play waits); while a
// show plays, once every kShowLookPeriod of the show's clock, posted to the
// worker, so that at a hand-over the fresh reading is there already and the
// show's thread takes it without a wait on a file or on the worker.
#include <cstdint>
#include <chrono>

// How a Take sees the files of its reading.
enum class ReadAheadLook {
  // As they are now: the worker looks first (and reads again what changed);
  // the caller waits for that look.
  Now,
  // As the last look found them: no wait, but for a first reading still
  // under way (nothing else could play).
  AsLooked,
};

// A song's start takes its readings as they are now at a Play (the show
// counts as running from the Play's start on) or while no show runs; a
// hand-over during a show as the last look found them.
constexpr ReadAheadLook LookAtStart(bool showRunning, bool playStarting) {
  return showRunning && !playStarting ? ReadAheadLook::AsLooked : ReadAheadLook::Now;
}

// The looks while a show plays, on the show's clock.
class ShowLooks {
 public:
  static constexpr std::chrono::milliseconds kShowLookPeriod{250};
  // Whether a look is due at `nowUs`: a period after the show's start (whose
  // Play looked) or after the last look. Asked at the show's ticks, so a
  // look comes at most a tick's period (200 ms) later than that.
  bool Due(std::int64_t nowUs) {
    if (last_ < 0 || nowUs < last_) {
      last_ = nowUs;
      return false;
    }
    if (nowUs - last_ < std::chrono::microseconds(kShowLookPeriod).count()) return false;
    last_ = nowUs;
    return true;
  }
  // The show stopped: the next one counts from its own start.
  void Forget() { last_ = -1; }

 private:
  std::int64_t last_ = -1;
};
