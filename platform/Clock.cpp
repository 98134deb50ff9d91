#include "platform/Clock.h"

#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <vector>

#include "platform/EventGuard.h"

namespace platform {

namespace {

struct Entry {
  detail::ClockClient* client;
  qint64 due;
  quint64 order;        // arming order, for ties
  qint64 armedAt;       // the reading when it was armed
  quint64 armedInMove;  // which move of the clock was under way then
};

struct State {
  std::atomic<bool> hand{false};
  std::atomic<qint64> handNow{0};
  std::atomic<qint64> movePerReading{0};
  quint64 installs = 0;  // tells a move that the clock was replaced under it
  quint64 moves = 0;
  quint64 nextOrder = 0;
  std::vector<detail::ClockClient*> clients;
  std::vector<Entry> entries;
};

// Never destroyed: timers owned by static objects may outlive any static here.
State& S() {
  static State* state = new State;
  return *state;
}

void RemoveEntryOf(detail::ClockClient* client) {
  auto& e = S().entries;
  e.erase(std::remove_if(e.begin(), e.end(), [client](const Entry& x) { return x.client == client; }), e.end());
}

// A hand clock starts from startMicroseconds; a retired one keeps its reading.
void SwitchClock(bool hand, qint64 startMicroseconds) {
  State& s = S();
  s.entries.clear();
  if (hand) s.handNow.store(startMicroseconds);
  s.movePerReading.store(0);
  s.hand.store(hand);
  ++s.installs;
  // A client may go away while others re-arm, so walk a copy and skip the gone.
  const std::vector<detail::ClockClient*> clients = s.clients;
  for (detail::ClockClient* c : clients) {
    if (std::find(s.clients.begin(), s.clients.end(), c) != s.clients.end()) c->ClockSwitched();
  }
}

// The earliest entry that may run in this move, or nullptr.
Entry* NextDue(qint64 until) {
  State& s = S();
  Entry* best = nullptr;
  for (Entry& e : s.entries) {
    if (e.due > until) continue;
    // A zero countdown armed during this move waits for the next one;
    // otherwise a timer re-arming itself with no delay would never let go.
    if (e.due <= e.armedAt && e.armedInMove == s.moves) continue;
    if (!best || e.due < best->due || (e.due == best->due && e.order < best->order)) best = &e;
  }
  return best;
}

// A hand clock's reading, after which it moves on by its step per reading.
qint64 HandReading() {
  State& s = S();
  const qint64 step = s.movePerReading.load(std::memory_order_acquire);
  return step > 0 ? s.handNow.fetch_add(step) : s.handNow.load(std::memory_order_acquire);
}

}  // namespace

qint64 Clock::NowMicroseconds() {
  if (S().hand.load(std::memory_order_acquire)) return HandReading();
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

qint64 Clock::NowMilliseconds() {
  const qint64 us = NowMicroseconds();
  return us >= 0 ? us / 1000 : -((-us + 999) / 1000);
}

bool Clock::IsHandClock() { return S().hand.load(); }

HandClock& Clock::InstallHandClock(qint64 startMicroseconds) {
  static HandClock clock;
  SwitchClock(true, startMicroseconds);
  return clock;
}

void Clock::UseRealClock() {
  if (IsHandClock()) SwitchClock(false, 0);
}

void Clock::ResetForTests() {
  UseRealClock();
  S().handNow.store(0);
  S().movePerReading.store(0);
}

qint64 HandClock::NowMicroseconds() const { return HandReading(); }

void HandClock::MoveOnEachReading(qint64 microseconds) {
  // A retired hand clock keeps its reading.
  if (S().hand) S().movePerReading.store(std::max<qint64>(0, microseconds));
}

bool HandClock::IsInstalled() const { return Clock::IsHandClock(); }

void HandClock::Advance(qint64 microseconds) {
  if (microseconds < 0) {
    qWarning("HandClock: cannot go back %lld microseconds", static_cast<long long>(-microseconds));
    return;
  }
  Set(NowMicroseconds() + microseconds);
}

void HandClock::Set(qint64 microseconds) {
  State& s = S();
  if (!s.hand) {
    qWarning("HandClock: moved while the real clock is installed; ignored");
    return;
  }
  if (microseconds < s.handNow) {
    qWarning("HandClock: cannot go back from %lld to %lld", static_cast<long long>(s.handNow.load()),
             static_cast<long long>(microseconds));
    return;
  }
  const quint64 install = s.installs;
  ++s.moves;
  // Each pass looks afresh: a countdown may arm, re-arm, stop or destroy any
  // other (or move the clock further) while it runs.
  while (s.hand && s.installs == install) {
    Entry* e = NextDue(microseconds);
    if (!e) break;
    detail::ClockClient* client = e->client;
    const qint64 due = e->due;
    s.entries.erase(s.entries.begin() + (e - s.entries.data()));
    if (due > s.handNow) s.handNow.store(due);
    client->HandClockDue(due);
  }
  if (s.hand && s.installs == install && microseconds > s.handNow) s.handNow.store(microseconds);
}

namespace detail {

ClockClient::ClockClient() { S().clients.push_back(this); }

ClockClient::~ClockClient() {
  auto& c = S().clients;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  RemoveEntryOf(this);
}

void ClockClient::ScheduleOnHandClock(qint64 dueMicroseconds) {
  State& s = S();
  RemoveEntryOf(this);
  s.entries.push_back(Entry{this, dueMicroseconds, ++s.nextOrder, s.handNow.load(), s.moves});
}

void ClockClient::CancelOnHandClock() { RemoveEntryOf(this); }

}  // namespace detail

// --- Ticker ---

Ticker::Ticker(qint64 periodMicroseconds, std::function<void()> onTick)
    : OnTick(std::move(onTick)), span_(std::max<qint64>(1, periodMicroseconds)) {}

Ticker::Ticker(PerSecond rate, std::function<void()> onTick)
    : OnTick(std::move(onTick)), span_(1'000'000), ticks_(std::clamp(rate.ticks, 1, 1'000'000)) {}

Ticker::~Ticker() {
  // The ticker may be deleted from inside its own timeout; the Qt timer then
  // goes once that signal has returned.
  if (realTimer_) {
    realTimer_->stop();
    realTimer_->disconnect();
    realTimer_.release()->deleteLater();
  }
}

qint64 Ticker::DueTime(qint64 tick) const {
  // Rounded up so that a tick never comes before its exact time.
  return start_ + (tick * span_ + ticks_ - 1) / ticks_;
}

void Ticker::Start() {
  running_ = true;
  start_ = Clock::NowMicroseconds();
  next_ = 1;
  ScheduleNext();
}

void Ticker::Stop() {
  running_ = false;
  CancelOnHandClock();
  if (realTimer_) realTimer_->stop();
}

void Ticker::ScheduleNext() {
  if (Clock::IsHandClock()) {
    if (realTimer_) realTimer_->stop();
    ScheduleOnHandClock(DueTime(next_));
    return;
  }
  CancelOnHandClock();
  if (!realTimer_) {
    realTimer_ = std::make_unique<QTimer>();
    realTimer_->setSingleShot(true);
    realTimer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(realTimer_.get(), &QTimer::timeout, realTimer_.get(), [this] { RealTimeout(); });
  }
  const qint64 wait = DueTime(next_) - Clock::NowMicroseconds();
  realTimer_->start(static_cast<int>(std::clamp<qint64>((wait + 999) / 1000, 0, INT_MAX)));
}

void Ticker::Tick() {
  // A copy, so that the ticker may be deleted or given a new callback inside.
  const std::function<void()> onTick = OnTick;
  if (onTick) GuardedCall(onTick);
}

void Ticker::RealTimeout() {
  if (!running_) return;
  // The first tick still ahead: a late timer does not run the missed ones.
  const qint64 elapsed = Clock::NowMicroseconds() - start_;
  const qint64 ahead = elapsed < 0 ? 1 : elapsed * ticks_ / span_ + 1;
  next_ = std::max(next_ + 1, ahead);
  // The next tick is arranged before the callback, which may stop or restart.
  ScheduleNext();
  Tick();
}

void Ticker::HandClockDue(qint64) {
  ++next_;
  ScheduleNext();
  Tick();
}

void Ticker::ClockSwitched() {
  if (running_) Start();
}

}  // namespace platform
