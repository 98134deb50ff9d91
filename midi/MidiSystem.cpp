#include "midi/MidiSystem.h"

#include <alsa/asoundlib.h>
#include <time.h>

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/ModuleState.h"
#include "platform/Notice.h"

namespace MidiSystem {

namespace {

quint64 MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return quint64(ts.tv_sec) * 1000000000ull + quint64(ts.tv_nsec);
}

// --- Virtual ----------------------------------------------------------------

struct Pending {
  quint64 stamp;
  quint64 order;
  Virtual::Message message;
  QString endpointId;
};

// The real-clock queue is a heap with the earliest stamp, then the earliest
// sent, at its front.
bool LeavesLater(const Pending& a, const Pending& b) {
  return a.stamp != b.stamp ? a.stamp > b.stamp : a.order > b.order;
}

// The thread that delivers the real-clock queue; it exists while the mode
// is on.
struct Deliverer {
  std::condition_variable wake;
  std::atomic<bool> stop{false};  // read unlocked by the spin before a stamp
  std::thread thread;
};

struct VirtualState {
  std::mutex mutex;
  std::vector<Endpoint> destinations;
  std::vector<Virtual::Message> delivered;
  std::vector<Pending> pending;
  std::vector<Pending> timed;  // real-clock mode: heap ordered by LeavesLater
  std::unique_ptr<Deliverer> deliverer;
  quint64 now = 1000000000ull;
  quint64 nextId = 1;
  quint64 nextOrder = 0;
  bool refuse = false;
  Virtual::DeliveryWatcher watcher = nullptr;

  // A thread still running at exit would end the program abnormally.
  ~VirtualState() { EndRealClock(); }

  // Stops the delivery thread and drops what it still holds. Called without
  // the mutex: the thread needs it to see that it must stop.
  void EndRealClock() {
    std::unique_ptr<Deliverer> d;
    {
      std::lock_guard<std::mutex> lock(mutex);
      d.swap(deliverer);
      timed.clear();
      if (d) d->stop = true;
    }
    if (!d) return;
    d->wake.notify_all();
    d->thread.join();
  }

  // Mutex held: the message leaves.
  void Deliver(Virtual::Message m) {
    if (watcher) watcher(m);
    delivered.push_back(std::move(m));
  }

  bool HasDestination(const QString& id) const {
    return std::any_of(destinations.begin(), destinations.end(), [&](const Endpoint& e) { return e.Id == id; });
  }

  // Real-clock mode, mutex held: every queued message stamped up to `upTo`
  // leaves now, unless its destination went away meanwhile.
  void DeliverDue(quint64 upTo) {
    while (!timed.empty() && timed.front().stamp <= upTo) {
      std::pop_heap(timed.begin(), timed.end(), LeavesLater);
      Pending due = std::move(timed.back());
      timed.pop_back();
      if (!HasDestination(due.endpointId)) continue;
      due.message.TimeNs = MonotonicNs();
      Deliver(std::move(due.message));
    }
  }

  static constexpr quint64 kSpinNs = 1000000;

  void DeliveryLoop(Deliverer* d) {
    std::unique_lock<std::mutex> lock(mutex);
    while (!d->stop) {
      if (timed.empty()) {
        d->wake.wait(lock);
        continue;
      }
      const quint64 stamp = timed.front().stamp;
      const quint64 now = MonotonicNs();
      if (stamp > now) {
        if (stamp - now > kSpinNs) {
          // Woken early by a message that goes before, or by the stop.
          d->wake.wait_for(lock, std::chrono::nanoseconds(stamp - now - kSpinNs));
          continue;
        }
        // The last stretch is spun: on a busy machine a sleeping thread can
        // be woken well after its time.
        lock.unlock();
        while (MonotonicNs() < stamp && !d->stop) std::this_thread::yield();
        lock.lock();
        continue;
      }
      DeliverDue(now);
    }
  }
};

struct State {
  std::atomic<Backend> selected{Backend::Automatic};
  std::atomic<bool> alerted{false};
  VirtualState virtualSystem;

  void Reset() {
    selected = Backend::Automatic;
    alerted = false;
    VirtualState& v = virtualSystem;
    v.EndRealClock();
    std::lock_guard<std::mutex> lock(v.mutex);
    v.destinations = {};
    v.delivered = {};
    v.pending = {};
    v.now = 1000000000ull;
    v.nextId = 1;
    v.nextOrder = 0;
    v.refuse = false;
    v.watcher = nullptr;
  }
};

// Constant-initialised: it outlives the MIDI job worker, whose last jobs
// still send through clients of this system when the program ends.
constinit State state;
platform::ModuleReset reset("MidiSystem", [] { state.Reset(); });

VirtualState& V() { return state.virtualSystem; }

class VirtualClient : public Client {
 public:
  explicit VirtualClient(QString name) : name_(std::move(name)) {}

  std::vector<Endpoint> Destinations() override {
    std::lock_guard<std::mutex> lock(V().mutex);
    return V().destinations;
  }

  bool Send(const QString& endpointId, const std::vector<quint8>& bytes, quint64 stampNs) override {
    VirtualState& v = V();
    std::lock_guard<std::mutex> lock(v.mutex);
    const auto it = std::find_if(v.destinations.begin(), v.destinations.end(),
                                 [&](const Endpoint& e) { return e.Id == endpointId; });
    if (it == v.destinations.end()) return false;
    if (v.deliverer) {
      const quint64 now = MonotonicNs();
      // Messages already due leave first, so that one sent at once never
      // overtakes an earlier stamp the thread has not reached yet.
      v.DeliverDue(now);
      Virtual::Message m{it->Name, bytes, 0, name_};
      if (stampNs <= now) {
        m.TimeNs = MonotonicNs();
        v.Deliver(std::move(m));
        return true;
      }
      const quint64 order = v.nextOrder++;
      v.timed.push_back({stampNs, order, std::move(m), endpointId});
      std::push_heap(v.timed.begin(), v.timed.end(), LeavesLater);
      // The thread waits for the front's stamp; a new front needs a new wait.
      if (v.timed.front().order == order) v.deliverer->wake.notify_one();
      return true;
    }
    Virtual::Message m{it->Name, bytes, v.now, name_};
    if (stampNs <= v.now) {
      v.Deliver(std::move(m));
    } else {
      m.TimeNs = stampNs;
      v.pending.push_back({stampNs, v.nextOrder++, std::move(m), endpointId});
    }
    return true;
  }

 private:
  QString name_;
};

// --- ALSA sequencer ---------------------------------------------------------

class AlsaClient : public Client {
 public:
  ~AlsaClient() override {
    if (encoder_) snd_midi_event_free(encoder_);
    if (seq_) snd_seq_close(seq_);
  }

  bool Open(const QString& name, QString* error) {
    int rc = snd_seq_open(&seq_, "default", SND_SEQ_OPEN_OUTPUT, 0);
    if (rc < 0) {
      seq_ = nullptr;
      if (error) *error = QString::fromLocal8Bit(snd_strerror(rc));
      return false;
    }
    snd_seq_set_client_name(seq_, name.toUtf8().constData());
    port_ = snd_seq_create_simple_port(seq_, "outport", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                       SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    queue_ = snd_seq_alloc_named_queue(seq_, name.toUtf8().constData());
    rc = port_ < 0 ? port_ : queue_ < 0 ? queue_ : snd_midi_event_new(16, &encoder_);
    if (rc < 0) {
      if (error) *error = QString::fromLocal8Bit(snd_strerror(rc));
      return false;
    }
    snd_midi_event_no_status(encoder_, 1);
    // The queue's real time starts at 0 now; stamps of the monotonic clock
    // are turned into queue times from this origin.
    snd_seq_start_queue(seq_, queue_, nullptr);
    snd_seq_drain_output(seq_);
    origin_ = MonotonicNs();
    self_ = snd_seq_client_id(seq_);
    return true;
  }

  std::vector<Endpoint> Destinations() override {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Endpoint> list;
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq_, client) >= 0) {
      const int id = snd_seq_client_info_get_client(client);
      if (id == self_ || id == SND_SEQ_CLIENT_SYSTEM) continue;
      snd_seq_port_info_set_client(port, id);
      snd_seq_port_info_set_port(port, -1);
      while (snd_seq_query_next_port(seq_, port) >= 0) {
        const unsigned caps = snd_seq_port_info_get_capability(port);
        const unsigned need = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
        if ((caps & need) != need || (caps & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
        const int p = snd_seq_port_info_get_port(port);
        list.push_back({QStringLiteral("%1:%2").arg(id).arg(p),
                        QString::fromUtf8(snd_seq_client_info_get_name(client)) + QStringLiteral(": ") +
                            QString::fromUtf8(snd_seq_port_info_get_name(port))});
      }
    }
    return list;
  }

  bool Send(const QString& endpointId, const std::vector<quint8>& bytes, quint64 stampNs) override {
    const QStringList parts = endpointId.split(QLatin1Char(':'));
    bool okClient = false, okPort = false;
    const int client = parts.value(0).toInt(&okClient), port = parts.value(1).toInt(&okPort);
    if (parts.size() != 2 || !okClient || !okPort || bytes.empty()) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    snd_midi_event_reset_encode(encoder_);
    if (snd_midi_event_encode(encoder_, bytes.data(), long(bytes.size()), &ev) != long(bytes.size()) ||
        ev.type == SND_SEQ_EVENT_NONE)
      return false;
    snd_seq_ev_set_source(&ev, port_);
    snd_seq_ev_set_dest(&ev, client, port);
    if (stampNs <= origin_ || stampNs <= MonotonicNs()) {
      snd_seq_ev_set_direct(&ev);
      return snd_seq_event_output_direct(seq_, &ev) >= 0;
    }
    const quint64 at = stampNs - origin_;
    snd_seq_real_time_t rt{unsigned(at / 1000000000ull), unsigned(at % 1000000000ull)};
    snd_seq_ev_schedule_real(&ev, queue_, 0, &rt);
    if (snd_seq_event_output(seq_, &ev) < 0) return false;
    return snd_seq_drain_output(seq_) >= 0;
  }

 private:
  std::mutex mutex_;
  snd_seq_t* seq_ = nullptr;
  snd_midi_event_t* encoder_ = nullptr;
  int port_ = -1;
  int queue_ = -1;
  int self_ = -1;
  quint64 origin_ = 0;
};

bool AlsaPresent() { return QFileInfo::exists(QStringLiteral("/dev/snd/seq")); }

// The automatic choice: the one QUORVANE_MIDI_BACKEND names, else ALSA where
// the machine has a sequencer. Read at each choice, so that a test start-up
// that sets the variable after the module reset is still heard.
Backend AutomaticBackend() {
  const QString named = qEnvironmentVariable("QUORVANE_MIDI_BACKEND");
  if (named.compare(QLatin1String("virtual"), Qt::CaseInsensitive) == 0) return Backend::Virtual;
  if (named.compare(QLatin1String("alsa"), Qt::CaseInsensitive) == 0) return Backend::Alsa;
  return AlsaPresent() ? Backend::Alsa : Backend::Virtual;
}

}  // namespace

void SelectBackend(Backend backend) { state.selected = backend; }
Backend SelectedBackend() { return state.selected; }

Backend EffectiveBackend() {
  const Backend b = state.selected;
  return b != Backend::Automatic ? b : AutomaticBackend();
}

std::unique_ptr<Client> OpenClient(const QString& name, QString* error) {
  if (EffectiveBackend() == Backend::Alsa) {
    auto client = std::make_unique<AlsaClient>();
    if (!client->Open(name, error)) return nullptr;
    return client;
  }
  {
    std::lock_guard<std::mutex> lock(V().mutex);
    if (V().refuse) {
      if (error) *error = QStringLiteral("the MIDI system refused the client");
      return nullptr;
    }
  }
  return std::make_unique<VirtualClient>(name);
}

namespace {

platform::Notice<const QString&>& Notice() {
  static platform::Notice<const QString&> notice;
  return notice;
}

}  // namespace

SetUpFailureNotice InstallSetUpFailureNotice(SetUpFailureNotice notice) { return Notice().Install(std::move(notice)); }

void ReportSetUpFailure(const QString& error) {
  if (state.alerted.exchange(true)) return;
  qWarning("The MIDI system could not be opened (%s).", qPrintable(error));
  Notice()(error);
}

quint64 HostTimeNs() { return EffectiveBackend() == Backend::Virtual ? Virtual::Now() : MonotonicNs(); }

namespace Virtual {

void Reset() {
  VirtualState& v = V();
  v.EndRealClock();
  std::lock_guard<std::mutex> lock(v.mutex);
  v.destinations.clear();
  v.delivered.clear();
  v.pending.clear();
  v.now = 1000000000ull;
  v.refuse = false;
  v.watcher = nullptr;
  state.alerted = false;
}

QString AddDestination(const QString& name) {
  VirtualState& v = V();
  std::lock_guard<std::mutex> lock(v.mutex);
  const QString id = QStringLiteral("virtual:%1").arg(v.nextId++);
  v.destinations.push_back({id, name});
  return id;
}

void RemoveDestination(const QString& id) {
  VirtualState& v = V();
  std::lock_guard<std::mutex> lock(v.mutex);
  v.destinations.erase(std::remove_if(v.destinations.begin(), v.destinations.end(),
                                      [&](const Endpoint& e) { return e.Id == id; }),
                       v.destinations.end());
}

void RefuseClients(bool refuse) {
  std::lock_guard<std::mutex> lock(V().mutex);
  V().refuse = refuse;
}

std::vector<Message> Delivered() {
  std::lock_guard<std::mutex> lock(V().mutex);
  return V().delivered;
}

void ClearDelivered() {
  std::lock_guard<std::mutex> lock(V().mutex);
  V().delivered.clear();
}

void WatchDeliveries(DeliveryWatcher watcher) {
  std::lock_guard<std::mutex> lock(V().mutex);
  V().watcher = watcher;
}

quint64 Now() {
  std::lock_guard<std::mutex> lock(V().mutex);
  return V().deliverer ? MonotonicNs() : V().now;
}

void AdvanceClock(quint64 ns) {
  VirtualState& v = V();
  std::lock_guard<std::mutex> lock(v.mutex);
  if (v.deliverer) return;  // the real clock moves by itself
  v.now += ns;
  std::stable_sort(v.pending.begin(), v.pending.end(), [](const Pending& a, const Pending& b) {
    return a.stamp != b.stamp ? a.stamp < b.stamp : a.order < b.order;
  });
  auto due = v.pending.begin();
  while (due != v.pending.end() && due->stamp <= v.now) {
    // A message whose destination went away meanwhile does not arrive.
    const bool present = std::any_of(v.destinations.begin(), v.destinations.end(),
                                     [&](const Endpoint& e) { return e.Id == due->endpointId; });
    if (present) v.Deliver(std::move(due->message));
    ++due;
  }
  v.pending.erase(v.pending.begin(), due);
}

void UseRealClock(bool on) {
  VirtualState& v = V();
  if (!on) {
    v.EndRealClock();
    return;
  }
  std::lock_guard<std::mutex> lock(v.mutex);
  if (v.deliverer) return;
  v.pending.clear();  // stamped on the hand clock
  auto d = std::make_unique<Deliverer>();
  Deliverer* raw = d.get();
  d->thread = std::thread([&v, raw] { v.DeliveryLoop(raw); });
  v.deliverer = std::move(d);
}

}  // namespace Virtual

}  // namespace MidiSystem
