#include "platform/media/AudioOutput.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/ThreadPriority.h"
#include "platform/media/DeviceOutput.h"
#include "platform/media/QuietStderr.h"
#include "platform/media/SoundLibraries.h"

namespace platform::media {

// ---- Output ---------------------------------------------------------------

void Voice::WakeOutput() const {
  if (Output* output = output_.load()) output->Wake();
}

void Voice::StartOnOutput() const {
  if (Output* output = output_.load()) output->VoiceStarts();
}

bool Output::Add(Voice* voice) {
  for (auto& slot : voices_) {
    Voice* expected = nullptr;
    if (slot.compare_exchange_strong(expected, voice)) {
      voice->output_.store(this);
      // A voice may come busy (a synthesizer's first note is queued before).
      Wake();
      return true;
    }
  }
  return false;
}

namespace {
// What a voice waits for once the voice it followed has been removed: never
// mixed, so nothing that sounds follows on from it.
class GoneVoice : public Voice {
 public:
  void Render(float*, int) override {}
};
GoneVoice goneVoice;
}  // namespace

void Output::Remove(Voice* voice) {
  Output* self = this;
  voice->output_.compare_exchange_strong(self, nullptr);
  for (int i = 0; i < kMaxVoices; ++i) {
    Voice* expected = voice;
    // The slot goes first, so that a waiting voice is never mixed on its own.
    if (voices_[i].compare_exchange_strong(expected, nullptr)) follows_[i].store(nullptr);
    expected = voice;
    follows_[i].compare_exchange_strong(expected, &goneVoice);
  }
  // A callback already under way may still hold the voice: wait for it.
  removers_.fetch_add(1);
  const uint32_t seen = mixCount_.load();
  if (mixing_.load()) mixCount_.wait(seen);
  removers_.fetch_sub(1);
}

bool Output::FollowOn(Voice* first, Voice* next) {
  if (first == nullptr || next == nullptr || first == next) return false;
  bool haveFirst = false;
  for (const auto& slot : voices_) haveFirst = haveFirst || slot.load() == first;
  if (!haveFirst) return false;
  for (int i = 0; i < kMaxVoices; ++i) {
    if (voices_[i].load() == next) {
      follows_[i].store(first);
      return true;
    }
  }
  return false;
}

void Output::CancelFollowOn(Voice* next) {
  for (int i = 0; i < kMaxVoices; ++i)
    if (voices_[i].load() == next) follows_[i].store(nullptr);
}

void Output::MixFollowers(Voice* first, float* out, int frames, Voice** begun, int& nBegun, int64_t handedNs,
                          double leadSeconds) {
  int offset = 0;
  for (Voice* leader = first; leader != nullptr;) {
    const int filled = leader->FramesBeforeEnd();
    if (filled < 0) return;
    offset += std::min(filled, frames - offset);
    Voice* follower = nullptr;
    for (int i = 0; i < kMaxVoices && follower == nullptr; ++i) {
      Voice* expected = leader;
      // Whoever clears the wait decides: here the follower starts in this
      // block; after a CancelFollowOn it is mixed on its own.
      if (follows_[i].load() == leader && follows_[i].compare_exchange_strong(expected, nullptr))
        follower = voices_[i].load();
    }
    if (follower == nullptr) return;
    begun[nBegun++] = follower;
    // Run out on the block's last frame: the follower starts with the next.
    if (offset >= frames) return;
    follower->BlockTimed(handedNs, leadSeconds);
    follower->StartsInBlockAt(offset);
    follower->Render(out + ptrdiff_t(offset) * kChannels, frames - offset);
    leader = nBegun < kMaxVoices ? follower : nullptr;
  }
}

bool Output::Mix(float* out, int frames, double leadSeconds) {
  mixing_.store(true);
  std::memset(out, 0, sizeof(float) * frames * kChannels);
  const int64_t handedNs =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // Voices that followed on in this block have had their turn.
  Voice* begun[kMaxVoices];
  int nBegun = 0;
  for (int i = 0; i < kMaxVoices; ++i) {
    Voice* v = voices_[i].load();
    if (v == nullptr || follows_[i].load() != nullptr || std::find(begun, begun + nBegun, v) != begun + nBegun)
      continue;
    v->BlockTimed(handedNs, leadSeconds);
    v->Render(out, frames);
    if (nBegun < kMaxVoices) MixFollowers(v, out, frames, begun, nBegun, handedNs, leadSeconds);
  }
  // Those still waiting: a voice moved while it waits lets go of the blocks
  // decoded before the move here, else its decoder could not decode the new
  // place (its ring full) until the hand-over's block had let them go, and
  // that block would go silent from the hand-over on.
  for (int i = 0; i < kMaxVoices; ++i) {
    Voice* v = voices_[i].load();
    if (v != nullptr && follows_[i].load() != nullptr) v->Waits();
  }
  // Asked while the voices cannot be removed; waiting ones count too.
  bool busy = false;
  for (int i = 0; i < kMaxVoices && !busy; ++i)
    if (Voice* v = voices_[i].load()) busy = v->Busy();
  mixCount_.fetch_add(1);
  mixing_.store(false);
  // The audio thread wakes nobody (no system call) unless a Remove waits.
  if (removers_.load() > 0) mixCount_.notify_all();
  return busy;
}

void Output::SetUpAudioThread() {
  if (threadSetUp_.exchange(true)) return;
  RaiseCurrentThreadToRealTime(kAudioThreadPriority);
  TightenCurrentThreadTimerSlack();
  int policy = 0;
  sched_param param{};
  if (pthread_getschedparam(pthread_self(), &policy, &param) != 0) return;
  threadPriority_.store(param.sched_priority);
  threadNice_.store(getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid))));
  threadPolicy_.store(policy);
}

std::string Output::AudioThreadScheduling() const {
  const int policy = threadPolicy_.load();
  if (policy < 0) return {};
  return SchedulingText(policy, threadPriority_.load(), threadNice_.load());
}

void Output::PrepareVoices(int frames) {
  for (auto& slot : voices_) {
    if (Voice* v = slot.load()) v->Prepare(frames);
  }
}

void Output::AfterRenderVoices() {
  for (auto& slot : voices_) {
    if (Voice* v = slot.load()) v->AfterRender();
  }
}

// ---- NullOutput -----------------------------------------------------------

NullOutput::NullOutput(Clock clock) : clock_(clock) {
  buffer_.resize(size_t(8192) * kChannels);
  if (clock_ == Clock::RealTime) thread_ = std::thread([this] { Run(); });
}

NullOutput::~NullOutput() {
  quit_.store(true);
  Wake();
  if (thread_.joinable()) thread_.join();
}

void NullOutput::VoiceStarts() {
  // A device that has stopped taking sound is not started by a voice.
  if (!stalled_.load()) frozen_.store(false);
  Wake();
}

void NullOutput::Wake() {
  if (clock_ != Clock::RealTime) return;
  {
    std::lock_guard<std::mutex> lock(restMutex_);
    wakes_.fetch_add(1);
  }
  rest_.notify_one();
}

void NullOutput::LoseDevice(const QString& reason) {
  std::lock_guard<std::mutex> lock(statusMutex_);
  if (status_.device.isEmpty()) status_.device = QStringLiteral("system");
  status_.state = OutputState::Lost;
  status_.reason = reason;
  ++status_.changes;
  stalled_.store(false);
  frozen_.store(true);
}

void NullOutput::DeviceMissing(const QString& reason) {
  std::lock_guard<std::mutex> lock(statusMutex_);
  status_.state = OutputState::Missing;
  status_.reason = reason;
  ++status_.changes;
}

void NullOutput::StallDevice(const QString& reason) {
  std::lock_guard<std::mutex> lock(statusMutex_);
  if (status_.device.isEmpty()) status_.device = QStringLiteral("system");
  status_.state = OutputState::Stalled;
  status_.reason = reason;
  ++status_.changes;
  stalled_.store(true);
  frozen_.store(true);
}

void NullOutput::DeviceBack() {
  std::lock_guard<std::mutex> lock(statusMutex_);
  if (status_.device.isEmpty()) status_.device = QStringLiteral("system");
  status_.state = OutputState::Open;
  status_.reason.clear();
  ++status_.changes;
  stalled_.store(false);
  frozen_.store(false);
}

OutputStatus NullOutput::Status() const {
  std::lock_guard<std::mutex> lock(statusMutex_);
  return status_;
}

void NullOutput::AdvanceFrames(int64_t frames) {
  if (clock_ != Clock::Hand) return;
  // As a device output whose device went away: nothing moves until a voice
  // starts.
  if (frozen_.load()) return;
  const bool heard = Status().state == OutputState::Open;
  const int period = std::clamp(PeriodFrames, 1, 8192);
  while (frames > 0) {
    const int n = int(std::min<int64_t>(frames, period));
    PrepareVoices(n);
    Mix(buffer_.data(), n);
    if (recording_ && heard) recorded_.insert(recorded_.end(), buffer_.begin(), buffer_.begin() + n * kChannels);
    framesOutput_.fetch_add(n);
    frames -= n;
    AfterRenderVoices();
  }
}

void NullOutput::Advance(double seconds) { AdvanceFrames(int64_t(seconds * kSampleRate + 0.5)); }

void NullOutput::Run() {
  constexpr int kPeriod = 512;
  const auto period = std::chrono::nanoseconds(int64_t(kPeriod) * 1000000000 / kSampleRate);
  SetUpAudioThread();
  auto next = std::chrono::steady_clock::now();
  while (!quit_.load()) {
    // Taken before the voices are asked: a wake after it ends the rest below.
    const uint64_t seen = wakes_.load();
    const bool busy = Mix(buffer_.data(), kPeriod);
    framesOutput_.fetch_add(kPeriod);
    if (!busy) {
      // Nothing plays: no block until a voice has something to do, and then
      // one at once (a start is not kept waiting for the next tick).
      std::unique_lock<std::mutex> lock(restMutex_);
      restedOn_.store(seen);
      while (!quit_.load() && wakes_.load() == seen) {
        resting_.store(true);
        rest_.wait(lock);
      }
      resting_.store(false);
      next = std::chrono::steady_clock::now();
      continue;
    }
    next += period;
    std::this_thread::sleep_until(next);
  }
}

// ---- PortAudio --------------------------------------------------------------

namespace {

std::once_flag paOnce;
bool paReady = false;

// Reached only once the set-up went well.
const portaudiolib::Functions& Pa() { return *portaudiolib::Get(); }

bool InitPortAudio() {
  std::call_once(paOnce, [] {
    if (!portaudiolib::Get()) return;
    QuietStderr quiet;
    paReady = Pa().Pa_Initialize() == paNoError;
  });
  return paReady;
}

}  // namespace

bool AudioDevicePresent() {
  static const bool present = [] {
    if (!InitPortAudio()) return false;
    QuietStderr quiet;
    const PaDeviceIndex dev = Pa().Pa_GetDefaultOutputDevice();
    if (dev == paNoDevice) return false;
    const PaDeviceInfo* info = Pa().Pa_GetDeviceInfo(dev);
    return info != nullptr && info->maxOutputChannels > 0;
  }();
  return present;
}

std::unique_ptr<PortAudioOutput> PortAudioOutput::OpenDefault() {
  if (!AudioDevicePresent()) return nullptr;
  QuietStderr quiet;
  const PaDeviceIndex dev = Pa().Pa_GetDefaultOutputDevice();
  const PaDeviceInfo* info = Pa().Pa_GetDeviceInfo(dev);
  if (info == nullptr) return nullptr;
  PaStreamParameters params{};
  params.device = dev;
  params.channelCount = kChannels;
  params.sampleFormat = paFloat32;
  params.suggestedLatency = info->defaultLowOutputLatency;
  std::unique_ptr<PortAudioOutput> out(new PortAudioOutput);
  PaStream* stream = nullptr;
  if (Pa().Pa_OpenStream(&stream, nullptr, &params, kSampleRate, 256, paNoFlag,
                    reinterpret_cast<PaStreamCallback*>(&PortAudioOutput::Callback), out.get()) != paNoError)
    return nullptr;
  out->stream_ = stream;
  // Known before the first callback, which lends it to its block until the
  // device times one.
  if (const PaStreamInfo* si = Pa().Pa_GetStreamInfo(stream)) out->latency_ = si->outputLatency;
  if (Pa().Pa_StartStream(stream) != paNoError) {
    Pa().Pa_CloseStream(stream);
    out->stream_ = nullptr;
    return nullptr;
  }
  out->name_ = QString::fromUtf8(info->name);
  return out;
}

PortAudioOutput::~PortAudioOutput() {
  if (stream_ != nullptr) {
    Pa().Pa_StopStream(stream_);
    Pa().Pa_CloseStream(stream_);
  }
}

double LatencyFromCallbackTimes(double previous, double currentTime, double dacTime) {
  const double lead = dacTime - currentTime;
  return (lead > 0 && lead < 1.0) ? lead : previous;
}

double PortAudioOutput::Latency() const {
  const double timed = callbackLatency_.load();
  return timed > 0 ? timed : latency_;
}

int PortAudioOutput::Callback(const void*, void* out, unsigned long frames, const void* timeInfo, unsigned long,
                              void* self) {
  auto* output = static_cast<PortAudioOutput*>(self);
  // The host's thread (JACK's own, or PortAudio's for ALSA) is real-time
  // only when its server or PortAudio asked for it: ask here too.
  output->SetUpAudioThread();
  // The lead of the block about to be mixed, which goes with it to the
  // players: their positions count from it. A host that splits a server
  // period into several callbacks times each block on its own: the later
  // ones lie further ahead.
  if (const auto* times = static_cast<const PaStreamCallbackTimeInfo*>(timeInfo)) {
    output->callbackLatency_.store(LatencyFromCallbackTimes(output->callbackLatency_.load(), times->currentTime,
                                                            times->outputBufferDacTime));
  }
  output->Mix(static_cast<float*>(out), int(frames), output->Latency());
  // Marked busy before the observer is read, so that SetMixObserver sees
  // either the mark or its own new observer taken here.
  output->observing_.store(true);
  if (MixObserver* observer = output->observer_.load()) observer->Mixed(int(frames));
  output->observing_.store(false);
  return paContinue;
}

void PortAudioOutput::SetMixObserver(MixObserver* observer) {
  observer_.store(observer);
  while (observing_.load()) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

// ---- Default ---------------------------------------------------------------

namespace {
std::atomic<Output*> overrideOutput{nullptr};
std::atomic<bool> beingMade{false};
}  // namespace

Output* DefaultOutput() {
  if (Output* o = overrideOutput.load()) return o;
  // Lives until the program ends: players may outlive any owner we could pick.
  static Output* automatic = []() -> Output* {
    if (qEnvironmentVariableIsEmpty("QUORVANE_NULL_AUDIO")) {
      static DeviceOutput* device = new DeviceOutput;
      // It stops looking before the libraries it looks with are torn down.
      std::atexit([] { device->StopWatching(); });
      return device;
    }
    return new NullOutput(NullOutput::Clock::RealTime);
  }();
  return automatic;
}

void SetDefaultOutput(Output* output) { overrideOutput.store(output); }

void DefaultOutputMadeElsewhere() { beingMade.store(true); }

void MakeDefaultOutput() {
  DefaultOutput();
  beingMade.store(false);
}

Output* DefaultOutputUnlessBeingMade() {
  if (Output* o = overrideOutput.load()) return o;
  return beingMade.load() ? nullptr : DefaultOutput();
}

}  // namespace platform::media
