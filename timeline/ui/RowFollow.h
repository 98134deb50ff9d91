#pragma once
// The pace of an editor's follow (its time-code list and its lyrics): the
// timer "Timer1" ticks every 5 ms while the song plays; stopped, the editor
// sleeps until the user moves or edits something, and one tick 200 ms later
// sees what moved.
#include <QObject>
#include <QPointer>

#include "platform/Timer.h"

namespace timeline {

class RowFollow : public QObject {
  Q_OBJECT
 public:
  // What the follow asks of the song's transport.
  class Transport {
   public:
    virtual bool Playing() const = 0;   // the song player plays
    virtual bool Standing() const = 0;  // the song player's rate is 0

   protected:
    ~Transport() = default;
  };
  // The timer is `owner`'s child, named "Timer1".
  RowFollow(QObject* owner, const Transport& transport);
  ~RowFollow() override;

  platform::Timer* Timer() const { return timer_; }
  // The song started: 5 ms, repeated.
  void Start();
  // The song stopped: the fast ticks end, one tick sees where it stopped.
  void Stop();
  // At the pace of the transport's state: 5 ms while playing; stopped, one tick.
  void KeepPace();
  // The standing playhead moved or the rows changed while the song is
  // stopped: one tick later, and the time readout now (stoppedChanged).
  void WakeStopped();
  // The window closes: nothing wakes the follow again.
  void Close();

 signals:
  void ticked();  // a tick of the timer
  // Stopped, something changed: the time readout now.
  void stoppedChanged();

 private:
  const Transport& transport_;
  QPointer<platform::Timer> timer_;
  bool closed_ = false;
};

}  // namespace timeline
