// The follow's pace: fast ticks while the song plays, one late tick after a
// change while it stands, none once the window closed.
#include <gtest/gtest.h>

#include <QObject>

#include "platform/Timer.h"
#include "timeline/ui/RowFollow.h"

namespace {

// The fixture is itself the transport handed to the follow, so a case steers it through the
// playing flag alone.
struct Follow : timeline::RowFollow::Transport {
  Follow() {
    QObject::connect(&follow, &timeline::RowFollow::ticked, [this] { ++ticks; });
    QObject::connect(&follow, &timeline::RowFollow::stoppedChanged, [this] { ++readouts; });
  }
  bool Playing() const override { return playing; }
  bool Standing() const override { return !playing; }
  QObject owner;
  bool playing = false;
  int ticks = 0;
  int readouts = 0;
  // Declared last so that the owner and the counters exist before the follow is built and outlive
  // it when the fixture is destroyed.
  timeline::RowFollow follow{&owner, *this};
};

struct PaceCase {
  const char* what;
  bool playing;
  void (*step)(timeline::RowFollow&);
  int mode;
  // Checked for a timer that is off as well, which is why the ModeOff cases also expect 200.
  int period;
  int readouts;
};

TEST(RowFollow, KeepsThePaceOfTheTransport) {
  const PaceCase cases[] = {
      {"started", true, [](timeline::RowFollow& f) { f.Start(); }, platform::Timer::ModeMultiple, 5, 0},
      {"kept while playing", true, [](timeline::RowFollow& f) { f.KeepPace(); }, platform::Timer::ModeMultiple, 5, 0},
      {"kept while stopped: one late tick", false, [](timeline::RowFollow& f) { f.KeepPace(); },
       platform::Timer::ModeSingle, 200, 1},
      {"stopped: one tick sees where", false, [](timeline::RowFollow& f) { f.Stop(); }, platform::Timer::ModeSingle,
       200, 1},
      {"woken while stopped", false, [](timeline::RowFollow& f) { f.WakeStopped(); }, platform::Timer::ModeSingle, 200,
       1},
      // Playing, the fast ticks already see every change.
      {"woken while playing", true, [](timeline::RowFollow& f) { f.WakeStopped(); }, platform::Timer::ModeOff, 200, 0},
      {"closed, then woken", false,
       [](timeline::RowFollow& f) {
         // Closing comes first: on an open, stopped follow either later call would set a single
         // 200 tick, as the cases above show.
         f.Close();
         f.WakeStopped();
         f.KeepPace();
       },
       platform::Timer::ModeOff, 200, 0},
  };
  for (const PaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    Follow f;
    // Set before the step, which may ask the transport: KeepPace gives 5 with true and 200 with
    // false.
    f.playing = c.playing;
    c.step(f.follow);
    EXPECT_EQ(f.follow.Timer()->Mode(), c.mode);
    EXPECT_EQ(f.follow.Timer()->Period(), c.period);
    // No event loop has run since the step, so these are the signals raised during the call
    // itself.
    EXPECT_EQ(f.readouts, c.readouts);
  }
}

TEST(RowFollow, TheTimerIsTheOwnersTimer1AndItsTickIsTheFollowsSignal) {
  Follow f;
  EXPECT_EQ(f.owner.findChild<platform::Timer*>(QStringLiteral("Timer1")), f.follow.Timer());
  // Fired by hand, so the tick needs neither a started follow nor a wait.
  f.follow.Timer()->Fire();
  EXPECT_EQ(f.ticks, 1);
}

}  // namespace
