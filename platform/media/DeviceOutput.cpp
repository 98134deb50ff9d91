#include "platform/media/DeviceOutput.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

#include "platform/media/QuietStderr.h"
#include "platform/media/SoundLibraries.h"

namespace platform::media {

namespace {

using namespace std::chrono_literals;

// The libraries' functions, reached only once the library is known to be
// there: a client or a stream is open, or a set-up went well.
const jacklib::Functions& Jack() { return *jacklib::Get(); }
const portaudiolib::Functions& Pa() { return *portaudiolib::Get(); }

// The JACK library tells of every server it could not reach on stderr; the
// output looks for one four times a second while there is none.
void Silent(const char*) {}
void QuietJack() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!jacklib::Get()) return;
    Jack().jack_set_error_function(&Silent);
    Jack().jack_set_info_function(&Silent);
  });
}

// The largest block mixed at once; a server period above it is mixed in parts.
constexpr int kMaxBlock = RateConverter::kMaxFrames;
constexpr int kClockPeriod = 512;

int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// How often a server socket that refuses clients is tried before it is left
// alone until it changes (a server still starting takes a moment; one that
// was killed leaves its socket behind).
constexpr int kSocketTries = 20;

// The server's socket file, as the JACK library names it: in its socket
// folder, "jack_<server>_<user id>_0", or "jack_<server>_0" for a server
// open to every user; or, where JACK is the PipeWire daemon's, its socket.
// A server that runs has one; none: there is no server to open a client on.
struct Socket {
  dev_t device = 0;
  ino_t node = 0;
  int64_t changed = 0;
};
Socket ServerSocket() {
  const QByteArray named = qgetenv("JACK_DEFAULT_SERVER");
  const QByteArray server = named.isEmpty() ? QByteArray("default") : named;
  const QByteArray user = QByteArray::number(uint(geteuid()));
  QList<QByteArray> paths;
  for (const char* folder : {"/dev/shm", "/tmp"}) {
    const QByteArray base = QByteArray(folder) + "/jack_" + server + "_";
    paths << base + user + "_0" << base + "0";
  }
  QByteArray runtime = qgetenv("PIPEWIRE_RUNTIME_DIR");
  if (runtime.isEmpty()) runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty()) {
    const QByteArray remote = qgetenv("PIPEWIRE_REMOTE");
    paths << runtime + "/" + (remote.isEmpty() || remote.contains('/') ? QByteArray("pipewire-0") : remote);
  }
  for (const QByteArray& path : paths) {
    struct stat st {};
    if (stat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode))
      return {st.st_dev, st.st_ino, int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
  }
  return {};
}

}  // namespace

DeviceOutput::DeviceOutput() {
  linkOwner_ = std::make_shared<JackLink>();
  link_ = linkOwner_.get();
  link_->output.store(this);
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  deviceBuffer_.resize(size_t(kMaxBlock) * kChannels);
  clockBuffer_.resize(size_t(kClockPeriod) * kChannels);
  QuietJack();
  if (!TryOpen(true)) {
    // Found nothing: the silent clock keeps time from the start.
    mixer_.store(Mixer::Clock);
  }
  clock_ = std::thread([this] { KeepTime(); });
  watcher_ = std::thread([this] { Watch(); });
}

void DeviceOutput::StopWatching() {
  {
    std::lock_guard<std::mutex> lock(watchMutex_);
    watchQuit_ = true;
  }
  WakeWatcher();
  if (watcher_.joinable()) watcher_.join();
}

DeviceOutput::~DeviceOutput() {
  StopWatching();
  quit_.store(true);
  {
    std::lock_guard<std::mutex> lock(clockMutex_);
    ++wakes_;
  }
  clockWake_.notify_all();
  if (watcher_.joinable()) watcher_.join();
  if (clock_.joinable()) clock_.join();
  HandTo(Mixer::Handover);
  // A server that has stopped answering is not waited for: its client is
  // let go of as at its loss.
  const bool stalled =
      backend_ == Backend::Jack && SteadyNs() - lastPeriodNs_.load(std::memory_order_relaxed) >= JackStallNs();
  CloseBackend(stalled);
  // From here on the server's callbacks reach the output no more.
  link_->output.store(nullptr);
  while (link_->inside.load() > 0) std::this_thread::yield();
  // A client let go of: its close comes once its server answers or is
  // gone. It is waited for a moment; one whose server goes on hanging keeps
  // the link with its closer, and the output goes.
  const auto letGoUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLetGoWaitMs);
  while (link_->closing.load() && std::chrono::steady_clock::now() < letGoUntil)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (closer_.joinable() && link_->closing.load())
    closer_.detach();
  else if (closer_.joinable())
    closer_.join();
  link_ = nullptr;
  linkOwner_.reset();
  if (paInitialized_) {
    QuietStderr quiet;
    Pa().Pa_Terminate();
  }
  if (wakeFd_ >= 0) close(wakeFd_);
}

QString DeviceOutput::Name() const {
  std::lock_guard<std::mutex> lock(statusMutex_);
  return name_;
}

double DeviceOutput::Latency() const {
  return mixer_.load() == Mixer::Device ? lead_.load() + rate_.LastQueueSeconds() : 0.0;
}

void DeviceOutput::Wake() {
  {
    std::lock_guard<std::mutex> lock(clockMutex_);
    ++wakes_;
  }
  clockWake_.notify_one();
}

void DeviceOutput::VoiceStarts() {
  {
    std::lock_guard<std::mutex> lock(clockMutex_);
    ++wakes_;
    frozen_ = false;
  }
  clockWake_.notify_one();
}

OutputStatus DeviceOutput::Status() const {
  std::lock_guard<std::mutex> lock(statusMutex_);
  return status_;
}

void DeviceOutput::Retry() {
  {
    std::lock_guard<std::mutex> lock(watchMutex_);
    retryNow_ = true;
  }
  WakeWatcher();
}

void DeviceOutput::SetStatus(OutputState state, const QString& reason, bool refused) {
  std::lock_guard<std::mutex> lock(statusMutex_);
  if (!name_.isEmpty()) status_.device = name_;
  if (status_.changes > 0 && status_.state == state && status_.reason == reason && status_.refused == refused) return;
  status_.state = state;
  status_.reason = reason;
  status_.refused = refused;
  ++status_.changes;
}

// ---- who mixes ----------------------------------------------------------------

void DeviceOutput::HandTo(Mixer mixer) {
  // Neither mixes while the one that did finishes its block: the voices are
  // never rendered from two threads at once.
  mixer_.store(Mixer::Handover);
  while (deviceMixing_.load() || clockMixing_.load()) std::this_thread::sleep_for(200us);
  if (mixer == Mixer::Handover) return;
  // The other thread asks for real-time priority again before its first block.
  NewAudioThread();
  mixer_.store(mixer);
  if (mixer == Mixer::Clock) {
    std::lock_guard<std::mutex> lock(clockMutex_);
    ++wakes_;
  }
  clockWake_.notify_one();
}

void DeviceOutput::MixInto(float* interleaved, int frames, double lead) {
  deviceMixing_.store(true);
  if (mixer_.load() == Mixer::Device) {
    SetUpAudioThread();
    Mix(interleaved, frames, lead);
  } else {
    std::memset(interleaved, 0, sizeof(float) * size_t(frames) * kChannels);
  }
  deviceMixing_.store(false);
}

void DeviceOutput::RenderDevice(float* interleaved, int frames, double lead) {
  rate_.Render(interleaved, frames, lead,
               [this](float* engine, int count, double blockLead) { MixInto(engine, count, blockLead); });
}

void DeviceOutput::KeepTime() {
  const auto period = std::chrono::nanoseconds(int64_t(kClockPeriod) * 1000000000 / kSampleRate);
  auto next = std::chrono::steady_clock::now();
  while (!quit_.load()) {
    uint64_t seen = 0;
    {
      std::unique_lock<std::mutex> lock(clockMutex_);
      // Rests while the device mixes, and after a loss until a voice starts.
      bool rested = false;
      while (!quit_.load() && (mixer_.load() != Mixer::Clock || frozen_)) {
        clockWake_.wait(lock);
        rested = true;
      }
      // Its time runs from now: the periods it rested through are not made
      // up in a burst, which would play the songs on at once in silence.
      if (rested) next = std::chrono::steady_clock::now();
      seen = wakes_;
    }
    if (quit_.load()) break;
    clockMixing_.store(true);
    bool busy = false;
    if (mixer_.load() == Mixer::Clock) {
      SetUpAudioThread();
      busy = Mix(clockBuffer_.data(), kClockPeriod);
    }
    clockMixing_.store(false);
    if (!busy) {
      // Nothing plays: no block until a voice has something to do, and then
      // one at once.
      std::unique_lock<std::mutex> lock(clockMutex_);
      while (!quit_.load() && wakes_ == seen) clockWake_.wait(lock);
      next = std::chrono::steady_clock::now();
      continue;
    }
    next += period;
    std::this_thread::sleep_until(next);
  }
}

// ---- the watcher --------------------------------------------------------------

void DeviceOutput::Watch() {
  auto nextCardLook = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCardLookMs);
  std::unique_lock<std::mutex> lock(watchMutex_);
  while (!watchQuit_) {
    if (backend_ != Backend::None) {
      // A JACK server that ends tells its clients; a card's stream stops.
      bool gone = lostSignal_.load();
      if (!gone && backend_ == Backend::PortAudio) gone = Pa().Pa_IsStreamActive(cardStream_) != 1;
      if (gone) {
        QString reason = QStringLiteral("the sound card stopped playing");
        if (backend_ == Backend::Jack && link_->ended.load()) {
          reason = QStringLiteral("the audio server (JACK) has ended");
          if (link_->endReason[0] != '\0')
            reason += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(link_->endReason));
        }
        lock.unlock();
        DeviceLost(reason);
        lock.lock();
        nextCardLook = std::chrono::steady_clock::now();
        continue;
      }
      // A server tells of its end; one that hangs tells nothing, but its
      // periods stop coming: they are looked at when the next is overdue. A
      // card's stream is looked at too, as its end may come without a word.
      int waitMs = 50;
      if (backend_ == Backend::Jack) {
        lock.unlock();
        waitMs = WatchPeriods();
        lock.lock();
        if (waitMs < 0) continue;
      }
      if (!watchQuit_ && !lostSignal_.load()) {
        lock.unlock();
        WaitForWake(waitMs);
        lock.lock();
      }
      retryNow_ = false;
      continue;
    }
    const auto now = std::chrono::steady_clock::now();
    const bool retry = retryNow_;
    retryNow_ = false;
    lock.unlock();
    // A card plugged in is looked at at once, and again a moment later, as
    // the system may still be giving the user access to it.
    const DeviceEvents events = DevicesChanged();
    const bool watched = deviceWatch_ >= 0;
    const bool card = retry || events.card || now >= nextCardLook;
    if (card)
      nextCardLook = now + std::chrono::milliseconds(events.card ? 1000 : watched ? kCardLookMs : 2000);
    // Asked for (at Play): a server socket that refused is tried once more.
    if (retry) socketFailures_ = std::min(socketFailures_, kSocketTries - 1);
    const bool opened = TryOpen(card);
    if (opened) {
      lock.lock();
      continue;
    }
    // Rests until a card comes, a look is asked for, or the next look for
    // the server's socket; a server that is starting (its socket there, its
    // first tries refused) is tried again sooner.
    const bool serverStarting = failedSocket_.node != 0 && socketFailures_ > 0 && socketFailures_ < kSocketTries;
    const auto untilCards =
        std::chrono::duration_cast<std::chrono::milliseconds>(nextCardLook - std::chrono::steady_clock::now()).count();
    WaitForDevices(int(std::clamp<int64_t>(untilCards, 0, serverStarting ? kServerRetryMs : kServerLookMs)));
    lock.lock();
  }
  lock.unlock();
  if (deviceWatch_ >= 0) close(deviceWatch_);
  deviceWatch_ = cardFolderWatch_ = -1;
}

void DeviceOutput::WakeWatcher() {
  if (wakeFd_ < 0) return;
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

void DeviceOutput::WaitForWake(int ms) {
  pollfd fd{wakeFd_, POLLIN, 0};
  if (poll(&fd, 1, ms) > 0 && (fd.revents & POLLIN)) {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = read(wakeFd_, &count, sizeof count);
  }
}

void DeviceOutput::WaitForDevices(int ms) {
  {
    // A wake asked for before the wait is not missed: the eventfd keeps it.
    std::lock_guard<std::mutex> lock(watchMutex_);
    if (watchQuit_ || retryNow_) return;
  }
  pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {deviceWatch_, POLLIN, 0}};
  if (poll(fds, 2, ms) > 0 && (fds[0].revents & POLLIN)) {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = read(wakeFd_, &count, sizeof count);
  }
}

int DeviceOutput::WatchPeriods() {
  const int64_t silentNs = SteadyNs() - lastPeriodNs_.load(std::memory_order_relaxed);
  if (silentNs >= int64_t(kStalledLostMs) * 1000000) {
    DeviceLost(QStringLiteral("the audio server (JACK) has not answered for %1 seconds").arg(kStalledLostMs / 1000),
               true);
    return -1;
  }
  const int64_t stallNs = JackStallNs();
  const bool stalled = silentNs >= stallNs;
  const OutputState state = Status().state;
  if (stalled && state == OutputState::Open)
    SetStatus(OutputState::Stalled, QStringLiteral("the audio server (JACK) has stopped answering"));
  else if (!stalled && state == OutputState::Stalled)
    SetStatus(OutputState::Open, QString());
  // Stalled, it is looked at often, to tell at once that it answers again.
  return stalled ? 50 : int((stallNs - silentNs) / 1000000) + 1;
}

int64_t DeviceOutput::JackStallNs() const {
  // The server's period, read from what it shares with its clients (no
  // request that would wait for it).
  const int64_t periodNs =
      int64_t(Jack().jack_get_buffer_size(static_cast<jack_client_t*>(jackClient_))) * 1000000000 / std::max(1, rate_.DeviceRate());
  return std::max<int64_t>(int64_t(kStallMs) * 1000000, 4 * periodNs);
}

bool DeviceOutput::JackServerMayRun() {
  // The server a client was let go of has not answered its close yet: a
  // new client would wait for it as well.
  if (link_->closing.load()) return false;
  if (closer_.joinable()) {
    closer_.join();
    link_->ports[0] = link_->ports[1] = nullptr;
  }
  const Socket socket = ServerSocket();
  const SocketId id{uint64_t(socket.device), uint64_t(socket.node), socket.changed};
  if (!(id == failedSocket_)) {
    failedSocket_ = id;
    socketFailures_ = 0;
  }
  return socket.node != 0 && socketFailures_ < kSocketTries;
}

DeviceOutput::DeviceEvents DeviceOutput::DevicesChanged() {
  constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM;
  DeviceEvents events;
  if (deviceWatch_ < 0) {
    deviceWatch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (deviceWatch_ < 0) return events;
    // The cards' folder, and its parent for the folder's coming and going.
    // (The servers' socket folders are not watched: other programs' files
    // come and go there all the time, each a wake for nothing.)
    if (inotify_add_watch(deviceWatch_, "/dev", IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_ONLYDIR) < 0) {
      close(deviceWatch_);
      deviceWatch_ = -1;
      return events;
    }
    cardFolderWatch_ = inotify_add_watch(deviceWatch_, "/dev/snd", kFolderEvents | IN_ONLYDIR);
    return events;
  }
  alignas(inotify_event) char buffer[4096];
  ssize_t n = 0;
  while ((n = read(deviceWatch_, buffer, sizeof buffer)) > 0) {
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += ssize_t(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) events.card = true;
      if (event->wd == cardFolderWatch_ && cardFolderWatch_ >= 0) {
        events.card = true;
        if (event->mask & IN_IGNORED) cardFolderWatch_ = -1;
      } else if (event->len > 0 && std::strcmp(event->name, "snd") == 0) {
        events.card = true;
        if (event->mask & (IN_CREATE | IN_MOVED_TO))
          cardFolderWatch_ = inotify_add_watch(deviceWatch_, "/dev/snd", kFolderEvents | IN_ONLYDIR);
      }
    }
  }
  return events;
}

void DeviceOutput::DeviceLost(const QString& reason, bool serverStalled) {
  lookForCards_ = backend_ != Backend::Jack;
  HandTo(Mixer::Handover);
  CloseBackend(serverStalled);
  {
    // The players stand where the sound stopped until one starts again.
    std::lock_guard<std::mutex> lock(clockMutex_);
    frozen_ = true;
  }
  SetStatus(OutputState::Lost, reason);
  HandTo(Mixer::Clock);
}

bool DeviceOutput::TryOpen(bool card) {
  QString why = QStringLiteral("no audio server (JACK) is running");
  bool refused = false;
  // No client is opened while no server's socket is there: a try costs the
  // JACK library a thread and its database each time.
  bool opened = false;
  if (JackServerMayRun()) {
    opened = OpenJack(why, refused);
    if (!opened) ++socketFailures_;
  }
  // A server that is there and was given up on keeps the reason it gave.
  const bool givenUp = socketFailures_ >= kSocketTries;
  if (!opened && card && lookForCards_) {
    QString cardWhy;
    opened = OpenCard(cardWhy);
    if (!opened && !cardWhy.isEmpty()) why = why.isEmpty() ? cardWhy : why + QStringLiteral("; ") + cardWhy;
  }
  if (!opened) {
    const OutputStatus now = Status();
    // A lost device stays lost (with its reason) until one opens; a server
    // that is there and refused says why, lost or not, and once it is gone
    // again the status no longer blames it.
    if (refused)
      SetStatus(now.state == OutputState::Lost ? OutputState::Lost : OutputState::Missing, why, true);
    else if (now.refused) {
      if (!givenUp) SetStatus(now.state, why);
    } else if (now.state != OutputState::Lost && (now.state != OutputState::Missing || card))
      SetStatus(OutputState::Missing, why);
    return false;
  }
  lostSignal_.store(false);
  lastPeriodNs_.store(SteadyNs());
  HandTo(Mixer::Device);
  SetStatus(OutputState::Open, QString());
  return true;
}

// ---- JACK -----------------------------------------------------------------------

bool DeviceOutput::OpenJack(QString& why, bool& refused) {
  refused = false;
  // No client of the link is open or closing (JackServerMayRun): what it
  // says of a server's end is this client's from here on.
  link_->ended.store(false);
  link_->endThread.store(0);
  link_->endReason[0] = '\0';
  if (!jacklib::Get()) {
    why = QStringLiteral("no audio server (JACK) is running");
    return false;
  }
  jack_status_t status{};
  jack_client_t* client = Jack().jack_client_open("Quorvane", JackNoStartServer, &status);
  if (client == nullptr) {
    why = QStringLiteral("no audio server (JACK) is running");
    return false;
  }
  auto fail = [&](const QString& text) {
    CloseLetGo(client, *link_);
    rate_.Close();
    why = text;
    refused = true;
    return false;
  };
  // The engine's sound is resampled to the server's rate.
  const jack_nframes_t rate = Jack().jack_get_sample_rate(client);
  if (rate < jack_nframes_t(kLowestRate) || rate > jack_nframes_t(kHighestRate))
    return fail(QStringLiteral("the audio server (JACK) runs at %L1 Hz; the program plays at %L2 to %L3 Hz")
                    .arg(rate)
                    .arg(kLowestRate)
                    .arg(kHighestRate));
  const char* resamplerWhy = "";
  if (!rate_.Open(int(rate), resamplerWhy))
    return fail(QStringLiteral("the audio server (JACK) runs at %L1 Hz, and %2").arg(rate).arg(QString::fromUtf8(resamplerWhy)));
  jack_port_t* ports[kChannels] = {};
  for (int c = 0; c < kChannels; ++c) {
    ports[c] = Jack().jack_port_register(client, c == 0 ? "out_left" : "out_right", JACK_DEFAULT_AUDIO_TYPE,
                                  JackPortIsOutput, 0);
    if (ports[c] == nullptr) return fail(QStringLiteral("the audio server gave the program no output"));
  }
  jackClient_ = client;
  for (int c = 0; c < kChannels; ++c) link_->ports[c] = ports[c];
  Jack().jack_set_process_callback(client, &DeviceOutput::JackProcess, link_);
  Jack().jack_on_info_shutdown(
      client, [](jack_status_t code, const char* reason, void* link) { JackShutdown(int(code), reason, link); }, link_);
  if (Jack().jack_activate(client) != 0) {
    jackClient_ = nullptr;
    return fail(QStringLiteral("the audio server did not take the program's output"));
  }
  // To the server's playback ports, as a player that names no ports is.
  const char** playback = Jack().jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput);
  double lead = 0;
  if (playback != nullptr) {
    for (int c = 0; c < kChannels && playback[c] != nullptr; ++c) {
      Jack().jack_connect(client, Jack().jack_port_name(ports[c]), playback[c]);
      if (jack_port_t* p = Jack().jack_port_by_name(client, playback[c])) {
        jack_latency_range_t range{};
        Jack().jack_port_get_latency_range(p, JackPlaybackLatency, &range);
        lead = std::max(lead, double(range.max) / rate);
      }
    }
    // A single playback port takes both channels.
    if (playback[0] != nullptr && playback[1] == nullptr) Jack().jack_connect(client, Jack().jack_port_name(ports[1]), playback[0]);
    Jack().jack_free(playback);
  }
  lead_.store(lead > 0 && lead < 1.0 ? lead : double(Jack().jack_get_buffer_size(client)) / rate);
  backend_ = Backend::Jack;
  {
    std::lock_guard<std::mutex> lock(statusMutex_);
    name_ = QStringLiteral("JACK");
  }
  return true;
}

int DeviceOutput::JackProcess(uint32_t frames, void* link) {
  auto* l = static_cast<JackLink*>(link);
  l->inside.fetch_add(1);
  l->periods.fetch_add(1, std::memory_order_relaxed);
  float* ports[kChannels];
  for (int c = 0; c < kChannels; ++c)
    ports[c] = static_cast<float*>(Jack().jack_port_get_buffer(static_cast<jack_port_t*>(l->ports[c]), frames));
  DeviceOutput* out = l->output.load();
  if (out == nullptr) {
    // The output has gone; its client, let go of, plays silence until closed.
    for (float* port : ports)
      if (port != nullptr) std::memset(port, 0, sizeof(float) * frames);
    l->inside.fetch_sub(1);
    return 0;
  }
  // The watcher tells a server that hangs by its periods no longer coming.
  out->lastPeriodNs_.store(SteadyNs(), std::memory_order_relaxed);
  const double lead = out->lead_.load();
  const double rate = out->rate_.DeviceRate();
  uint32_t done = 0;
  while (done < frames) {
    const int n = int(std::min<uint32_t>(frames - done, kMaxBlock));
    float* buffer = out->deviceBuffer_.data();
    // The later parts of a long period sound later by what came before them.
    out->RenderDevice(buffer, n, lead + double(done) / rate);
    for (int i = 0; i < n; ++i) {
      ports[0][done + i] = buffer[2 * i];
      ports[1][done + i] = buffer[2 * i + 1];
    }
    done += uint32_t(n);
  }
  l->inside.fetch_sub(1);
  return 0;
}

void DeviceOutput::JackShutdown(int, const char* reason, void* link) {
  // As a signal handler: the library runs it on its own thread, which a
  // close cancels wherever it is. No allocation and no lock (one held there
  // would be held for good), only flags, a copy and the watcher's eventfd.
  auto* l = static_cast<JackLink*>(link);
  l->inside.fetch_add(1);
  size_t n = 0;
  for (; reason != nullptr && reason[n] != '\0' && n + 1 < sizeof l->endReason; ++n) l->endReason[n] = reason[n];
  l->endReason[n] = '\0';
  l->endThread.store(int(gettid()));
  l->ended.store(true);
  if (DeviceOutput* out = l->output.load()) {
    out->lostSignal_.store(true);
    out->WakeWatcher();
  }
  l->inside.fetch_sub(1);
}

// ---- the sound card through PortAudio --------------------------------------------

bool DeviceOutput::OpenCard(QString& why) {
  QuietStderr quiet;
  // PortAudio reads the cards once, when it is set up: a card that came
  // since is seen only by a new set-up.
  if (!portaudiolib::Get()) {
    why = QStringLiteral("the sound system could not be set up");
    return false;
  }
  if (paInitialized_) Pa().Pa_Terminate();
  paInitialized_ = Pa().Pa_Initialize() == paNoError;
  if (!paInitialized_) {
    why = QStringLiteral("the sound system could not be set up");
    return false;
  }
  // A JACK server that came meanwhile is played to directly at the next
  // look: PortAudio's own hold on it could never be let go.
  if (Pa().Pa_HostApiTypeIdToHostApiIndex(paJACK) >= 0) {
    Pa().Pa_Terminate();
    paInitialized_ = false;
    why = QStringLiteral("the audio server has just started");
    return false;
  }
  const PaDeviceIndex dev = Pa().Pa_GetDefaultOutputDevice();
  const PaDeviceInfo* info = dev == paNoDevice ? nullptr : Pa().Pa_GetDeviceInfo(dev);
  if (info == nullptr || info->maxOutputChannels <= 0) {
    why = QStringLiteral("no sound card was found");
    return false;
  }
  PaStreamParameters params{};
  params.device = dev;
  params.channelCount = kChannels;
  params.sampleFormat = paFloat32;
  params.suggestedLatency = info->defaultLowOutputLatency;
  // At the rate the card offers, else at the engine's own.
  const int offered = int(std::lround(info->defaultSampleRate));
  int rate = offered >= kLowestRate && offered <= kHighestRate ? offered : kSampleRate;
  PaStream* stream = nullptr;
  auto open = [&] {
    return Pa().Pa_OpenStream(&stream, nullptr, &params, rate, 256, paNoFlag,
                         reinterpret_cast<PaStreamCallback*>(&DeviceOutput::CardCallback), this) == paNoError;
  };
  bool opened = open();
  if (!opened && rate != kSampleRate) {
    rate = kSampleRate;
    opened = open();
  }
  if (!opened) {
    why = QStringLiteral("the sound card %1 could not be opened").arg(QString::fromUtf8(info->name));
    return false;
  }
  const char* resamplerWhy = "";
  if (!rate_.Open(rate, resamplerWhy)) {
    Pa().Pa_CloseStream(stream);
    why = QStringLiteral("the sound card %1 runs at %L2 Hz, and %3")
              .arg(QString::fromUtf8(info->name))
              .arg(rate)
              .arg(QString::fromUtf8(resamplerWhy));
    return false;
  }
  Pa().Pa_SetStreamFinishedCallback(stream, &DeviceOutput::CardFinished);
  if (const PaStreamInfo* si = Pa().Pa_GetStreamInfo(stream)) lead_.store(si->outputLatency);
  if (Pa().Pa_StartStream(stream) != paNoError) {
    Pa().Pa_CloseStream(stream);
    rate_.Close();
    why = QStringLiteral("the sound card %1 did not start").arg(QString::fromUtf8(info->name));
    return false;
  }
  cardStream_ = stream;
  backend_ = Backend::PortAudio;
  std::lock_guard<std::mutex> lock(statusMutex_);
  name_ = QString::fromUtf8(info->name);
  return true;
}

int DeviceOutput::CardCallback(const void*, void* out, unsigned long frames, const void* timeInfo, unsigned long,
                               void* self) {
  auto* output = static_cast<DeviceOutput*>(self);
  if (const auto* times = static_cast<const PaStreamCallbackTimeInfo*>(timeInfo))
    output->lead_.store(LatencyFromCallbackTimes(output->lead_.load(), times->currentTime, times->outputBufferDacTime));
  const double lead = output->lead_.load();
  const double rate = output->rate_.DeviceRate();
  auto* interleaved = static_cast<float*>(out);
  for (unsigned long done = 0; done < frames;) {
    const int n = int(std::min<unsigned long>(frames - done, kMaxBlock));
    output->RenderDevice(interleaved + done * kChannels, n, lead + double(done) / rate);
    done += unsigned(n);
  }
  return paContinue;
}

void DeviceOutput::CardFinished(void* self) {
  auto* out = static_cast<DeviceOutput*>(self);
  out->lostSignal_.store(true);
  out->WakeWatcher();
}

void DeviceOutput::CloseBackend(bool serverStalled) {
  if (backend_ == Backend::Jack && jackClient_ != nullptr && (serverStalled || link_->ended.load())) {
    // Until its close the server may run the callback again (it mixes
    // silence then), so the ports and the resampler stay as they are.
    LetGo();
    jackClient_ = nullptr;
    backend_ = Backend::None;
    return;
  }
  if (backend_ == Backend::Jack && jackClient_ != nullptr) {
    // The server answers: its client closes at once.
    Jack().jack_client_close(static_cast<jack_client_t*>(jackClient_));
    link_->ports[0] = link_->ports[1] = nullptr;
  } else if (backend_ == Backend::PortAudio && cardStream_ != nullptr) {
    QuietStderr quiet;
    Pa().Pa_AbortStream(cardStream_);
    Pa().Pa_CloseStream(cardStream_);
  }
  // (The ports of a client let go of, still closing, stay as they are.)
  jackClient_ = nullptr;
  cardStream_ = nullptr;
  backend_ = Backend::None;
  rate_.Close();
}

void DeviceOutput::LetGo() {
  // A close on a server that hangs would wait in its request, holding the
  // JACK library's lock (no client of the process opens meanwhile); and
  // were the server killed then, the close would cancel the library's
  // thread that tells of the end while it runs (in an allocation, or in
  // its own end), leaving a lock of the allocator held for good. So the
  // client is closed only once the server's fate is known.
  link_->closing.store(true);
  closer_ = std::thread([link = linkOwner_, client = jackClient_, periods = link_->periods.load()] {
    while (!link->ended.load() && link->periods.load() == periods)
      std::this_thread::sleep_for(std::chrono::milliseconds(kFateLookMs));
    CloseLetGo(client, *link);
    link->closing.store(false);
  });
}

void DeviceOutput::CloseLetGo(void* client, JackLink& link) {
  // The library's thread that told of the server's end goes on to its own
  // end: the close, which cancels it, waits until it has gone.
  if (link.ended.load()) {
    const int thread = link.endThread.load();
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d", thread);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEndThreadWaitMs);
    while (thread > 0 && access(path, F_OK) == 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  while (link.inside.load() > 0) std::this_thread::yield();
  Jack().jack_client_close(static_cast<jack_client_t*>(client));
}

}  // namespace platform::media
