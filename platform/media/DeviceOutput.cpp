#include "platform/media/DeviceOutput.h"

#include <jack/jack.h>
#include <portaudio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/media/QuietStderr.h"

namespace platform::media {

namespace {

using namespace std::chrono_literals;

// The JACK library tells of every server it could not reach on stderr; the
// output looks for one four times a second while there is none.
void Silent(const char*) {}
void QuietJack() {
  static std::once_flag once;
  std::call_once(once, [] {
    jack_set_error_function(&Silent);
    jack_set_info_function(&Silent);
  });
}

// The largest block mixed at once; a server period above it is mixed in parts.
constexpr int kMaxBlock = RateConverter::kMaxFrames;
constexpr int kClockPeriod = 512;

}  // namespace

DeviceOutput::DeviceOutput() {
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
  watchWake_.notify_all();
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
  CloseBackend();
  if (paInitialized_) {
    QuietStderr quiet;
    Pa_Terminate();
  }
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
  watchWake_.notify_one();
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
      if (!gone && backend_ == Backend::PortAudio) gone = Pa_IsStreamActive(cardStream_) != 1;
      if (gone) {
        QString reason;
        {
          std::lock_guard<std::mutex> reasonLock(lostMutex_);
          reason = lostReason_;
        }
        if (reason.isEmpty()) reason = QStringLiteral("the sound card stopped playing");
        lock.unlock();
        DeviceLost(reason);
        lock.lock();
        nextCardLook = std::chrono::steady_clock::now();
        continue;
      }
      // A server tells of its end; a card's stream is looked at too, as its
      // end may come without a word.
      watchWake_.wait_for(lock, backend_ == Backend::Jack ? 1000ms : 50ms,
                          [this] { return watchQuit_ || lostSignal_.load(); });
      retryNow_ = false;
      continue;
    }
    const auto now = std::chrono::steady_clock::now();
    const bool card = retryNow_ || now >= nextCardLook;
    retryNow_ = false;
    if (card) nextCardLook = now + std::chrono::milliseconds(kCardLookMs);
    lock.unlock();
    const bool opened = TryOpen(card);
    lock.lock();
    if (opened) continue;
    watchWake_.wait_for(lock, std::chrono::milliseconds(kServerLookMs), [this] { return watchQuit_ || retryNow_; });
  }
}

void DeviceOutput::DeviceLost(const QString& reason) {
  lookForCards_ = backend_ != Backend::Jack;
  HandTo(Mixer::Handover);
  CloseBackend();
  {
    // The players stand where the sound stopped until one starts again.
    std::lock_guard<std::mutex> lock(clockMutex_);
    frozen_ = true;
  }
  SetStatus(OutputState::Lost, reason);
  HandTo(Mixer::Clock);
}

bool DeviceOutput::TryOpen(bool card) {
  QString why;
  bool refused = false;
  bool opened = OpenJack(why, refused);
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
    else if (now.refused)
      SetStatus(now.state, why);
    else if (now.state != OutputState::Lost && (now.state != OutputState::Missing || card))
      SetStatus(OutputState::Missing, why);
    return false;
  }
  lostSignal_.store(false);
  HandTo(Mixer::Device);
  SetStatus(OutputState::Open, QString());
  return true;
}

// ---- JACK -----------------------------------------------------------------------

bool DeviceOutput::OpenJack(QString& why, bool& refused) {
  refused = false;
  jack_status_t status{};
  jack_client_t* client = jack_client_open("Quorvane", JackNoStartServer, &status);
  if (client == nullptr) {
    why = QStringLiteral("no audio server (JACK) is running");
    return false;
  }
  auto fail = [&](const QString& text) {
    jack_client_close(client);
    rate_.Close();
    why = text;
    refused = true;
    return false;
  };
  // The engine's sound is resampled to the server's rate.
  const jack_nframes_t rate = jack_get_sample_rate(client);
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
    ports[c] = jack_port_register(client, c == 0 ? "out_left" : "out_right", JACK_DEFAULT_AUDIO_TYPE,
                                  JackPortIsOutput, 0);
    if (ports[c] == nullptr) return fail(QStringLiteral("the audio server gave the program no output"));
  }
  jackClient_ = client;
  for (int c = 0; c < kChannels; ++c) jackPorts_[c] = ports[c];
  jack_set_process_callback(client, &DeviceOutput::JackProcess, this);
  jack_on_info_shutdown(
      client, [](jack_status_t code, const char* reason, void* self) { JackShutdown(int(code), reason, self); }, this);
  if (jack_activate(client) != 0) {
    jackClient_ = nullptr;
    return fail(QStringLiteral("the audio server did not take the program's output"));
  }
  // To the server's playback ports, as a player that names no ports is.
  const char** playback = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput);
  double lead = 0;
  if (playback != nullptr) {
    for (int c = 0; c < kChannels && playback[c] != nullptr; ++c) {
      jack_connect(client, jack_port_name(ports[c]), playback[c]);
      if (jack_port_t* p = jack_port_by_name(client, playback[c])) {
        jack_latency_range_t range{};
        jack_port_get_latency_range(p, JackPlaybackLatency, &range);
        lead = std::max(lead, double(range.max) / rate);
      }
    }
    // A single playback port takes both channels.
    if (playback[0] != nullptr && playback[1] == nullptr) jack_connect(client, jack_port_name(ports[1]), playback[0]);
    jack_free(playback);
  }
  lead_.store(lead > 0 && lead < 1.0 ? lead : double(jack_get_buffer_size(client)) / rate);
  backend_ = Backend::Jack;
  {
    std::lock_guard<std::mutex> lock(statusMutex_);
    name_ = QStringLiteral("JACK");
  }
  return true;
}

int DeviceOutput::JackProcess(uint32_t frames, void* self) {
  auto* out = static_cast<DeviceOutput*>(self);
  float* ports[kChannels];
  for (int c = 0; c < kChannels; ++c)
    ports[c] = static_cast<float*>(jack_port_get_buffer(static_cast<jack_port_t*>(out->jackPorts_[c]), frames));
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
  return 0;
}

void DeviceOutput::JackShutdown(int, const char* reason, void* self) {
  auto* out = static_cast<DeviceOutput*>(self);
  {
    std::lock_guard<std::mutex> lock(out->lostMutex_);
    out->lostReason_ = QStringLiteral("the audio server (JACK) has ended");
    if (reason != nullptr && *reason != '\0')
      out->lostReason_ += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(reason));
  }
  {
    // Under the watcher's lock: it is waiting, or sees the signal before it waits.
    std::lock_guard<std::mutex> lock(out->watchMutex_);
    out->lostSignal_.store(true);
  }
  out->watchWake_.notify_one();
}

// ---- the sound card through PortAudio --------------------------------------------

bool DeviceOutput::OpenCard(QString& why) {
  QuietStderr quiet;
  // PortAudio reads the cards once, when it is set up: a card that came
  // since is seen only by a new set-up.
  if (paInitialized_) Pa_Terminate();
  paInitialized_ = Pa_Initialize() == paNoError;
  if (!paInitialized_) {
    why = QStringLiteral("the sound system could not be set up");
    return false;
  }
  // A JACK server that came meanwhile is played to directly at the next
  // look: PortAudio's own hold on it could never be let go.
  if (Pa_HostApiTypeIdToHostApiIndex(paJACK) >= 0) {
    Pa_Terminate();
    paInitialized_ = false;
    why = QStringLiteral("the audio server has just started");
    return false;
  }
  const PaDeviceIndex dev = Pa_GetDefaultOutputDevice();
  const PaDeviceInfo* info = dev == paNoDevice ? nullptr : Pa_GetDeviceInfo(dev);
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
    return Pa_OpenStream(&stream, nullptr, &params, rate, 256, paNoFlag,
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
    Pa_CloseStream(stream);
    why = QStringLiteral("the sound card %1 runs at %L2 Hz, and %3")
              .arg(QString::fromUtf8(info->name))
              .arg(rate)
              .arg(QString::fromUtf8(resamplerWhy));
    return false;
  }
  Pa_SetStreamFinishedCallback(stream, &DeviceOutput::CardFinished);
  if (const PaStreamInfo* si = Pa_GetStreamInfo(stream)) lead_.store(si->outputLatency);
  if (Pa_StartStream(stream) != paNoError) {
    Pa_CloseStream(stream);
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
  out->watchWake_.notify_one();
}

void DeviceOutput::CloseBackend() {
  if (backend_ == Backend::Jack && jackClient_ != nullptr) {
    // A client of a server that has gone returns at once.
    jack_client_close(static_cast<jack_client_t*>(jackClient_));
  } else if (backend_ == Backend::PortAudio && cardStream_ != nullptr) {
    QuietStderr quiet;
    Pa_AbortStream(cardStream_);
    Pa_CloseStream(cardStream_);
  }
  jackClient_ = nullptr;
  jackPorts_[0] = jackPorts_[1] = nullptr;
  cardStream_ = nullptr;
  backend_ = Backend::None;
  rate_.Close();
}

}  // namespace platform::media
