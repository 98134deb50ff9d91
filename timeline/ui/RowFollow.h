#pragma once
// The pace of an editor's follow (its time-code list and its lyrics): the
// timer "Timer1" ticks every 5 ms while the song plays; stopped, the editor
// sleeps until the user moves or edits something, and one tick 200 ms later
// sees what moved.
#include <functional>

class QObject;
namespace platform {
class Timer;
}

namespace timeline {

class RowFollow {
 public:
  struct Hooks {
    std::function<void()> tick;           // a tick of the timer
    std::function<bool()> playing;        // the song player plays
    std::function<bool()> standing;       // the song player's rate is 0
    std::function<void()> stoppedChange;  // stopped, something changed: the time readout now
  };
  // The timer is `owner`'s child, named "Timer1".
  RowFollow(QObject* owner, Hooks hooks);

  platform::Timer* Timer() const { return timer_; }
  // The song started: 5 ms, repeated.
  void Start();
  // The song stopped: the fast ticks end, one tick sees where it stopped.
  void Stop();
  // At the pace of the transport's state: 5 ms while playing; stopped, one tick.
  void KeepPace();
  // The standing playhead moved or the rows changed while the song is
  // stopped: one tick later, and the time readout now.
  void WakeStopped();
  // The window closes: nothing wakes the follow again.
  void Close();

 private:
  Hooks hooks_;
  platform::Timer* timer_ = nullptr;
  bool closed_ = false;
};

}  // namespace timeline
