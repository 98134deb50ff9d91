#pragma once
// Where the players' sound goes: the sound card through PortAudio, or a Null
// output that only keeps time. Every player and note player is a Voice that the
// output mixes in its callback.
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::media {

class Output;

// Whether an output's sound reaches a device: it plays to one, the device
// it played to went away (the audio server ended, the card was pulled), or
// there was none to open; or the device is there but has stopped taking
// sound for a moment (the audio server hangs): the players stand where the
// sound stopped and go on when it takes sound again.
enum class OutputState { Open, Lost, Missing, Stalled };
struct OutputStatus {
  OutputState state = OutputState::Open;
  QString device;  // what it plays to, or played to last
  QString reason;  // why it lost or found no device; empty while open
  // A device is there and was refused (the reason says what it met), as
  // against one that went away or was never found.
  bool refused = false;
  // Raised at every change of state: a reader that keeps it sees each one.
  uint64_t changes = 0;
};

// The one format inside the engine: 44.1 kHz, stereo, interleaved float.
constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;

class Voice {
 public:
  virtual ~Voice() = default;
  // Audio thread: adds `frames` frames into `mix`. Must not allocate, lock,
  // wait or touch files.
  virtual void Render(float* mix, int frames) = 0;
  // Hand-driven clock only, before Render: waits until the data for `frames`
  // is decoded, so that a test hears exactly what a device would.
  virtual void Prepare(int frames) { (void)frames; }
  // Hand-driven clock only, after Render, on the thread that drives the clock.
  virtual void AfterRender() {}
  // Audio thread, right after Render: the frames of that block the voice
  // filled before it ran out; -1 when it did not run out in it.
  virtual int FramesBeforeEnd() const { return -1; }
  // Audio thread, once in each block that the voice waits through to follow
  // on from another (it is not mixed): it may let go of what it holds for
  // nothing, so that what it will sound is ready by the hand-over.
  virtual void Waits() {}
  // Audio thread, just before a Render that the output starts `frame` frames
  // into its block: the voice follows on from another there.
  virtual void StartsInBlockAt(int frame) { (void)frame; }
  // Audio thread, just before Render: when the block is handed over (steady
  // clock, ns) and how long after that its first frame is heard.
  virtual void BlockTimed(int64_t handedNs, double leadSeconds) {
    (void)handedNs;
    (void)leadSeconds;
  }
  // Audio thread, once a block is mixed: whether the voice has anything to
  // do in the next one (it sounds, or its audio side must let go of
  // something). An output on a clock of its own rests while no voice has,
  // until a voice wakes it.
  virtual bool Busy() const { return true; }

 protected:
  // Control side, once the voice has something to do again (Busy): the
  // output it was added to mixes again at once if it rested.
  void WakeOutput() const;
  // The same, as the voice starts to sound (a play, a note): an output that
  // stands still since its device went away keeps time again from here.
  void StartOnOutput() const;

 private:
  friend class Output;
  std::atomic<Output*> output_{nullptr};
};

class Output {
 public:
  virtual ~Output() = default;
  virtual QString Name() const = 0;
  // Seconds between a sample handed over and its being heard.
  virtual double Latency() const { return 0; }
  // True when the test drives the clock (Advance); Prepare/AfterRender run then.
  virtual bool HandDriven() const { return false; }

  // Any thread but the audio thread. Remove returns once the audio thread no
  // longer uses the voice.
  bool Add(Voice* voice);
  void Remove(Voice* voice);

  // A hand-over without a gap: `next` (added, and started) is not mixed until
  // `first` runs out; then from the frame after `first`'s last, in the same
  // block. A voice follows one other at a time (a later call replaces it);
  // when `first` is removed, `next` waits until CancelFollowOn. False when
  // either is not added. Any thread but the audio thread.
  bool FollowOn(Voice* first, Voice* next);
  // `next` waits no longer: mixed on its own from the next block on, when it
  // was still waiting.
  void CancelFollowOn(Voice* next);

  // Any thread but the audio thread: a voice has something to do again (see
  // Voice::Busy). Nothing for an output whose callbacks keep coming anyway.
  virtual void Wake() {}
  // Any thread but the audio thread: a voice starts to sound. As Wake; an
  // output that stands still since its device went away (its players stand
  // where the sound stopped) keeps time again. Only a start does that: a
  // voice that seeks or lets go of blocks leaves the others standing.
  virtual void VoiceStarts() { Wake(); }

  // Any thread. An output without a device behind it is always open.
  virtual OutputStatus Status() const { return {}; }
  // Any thread; returns at once: an output without its device looks for it
  // now rather than at its next try.
  virtual void Retry() {}

  // How the thread that mixes is scheduled ("SCHED_FIFO 70"), as it was once
  // it had asked for real-time priority before its first block; empty before
  // that, and for a hand-driven output (it mixes on the caller's thread).
  std::string AudioThreadScheduling() const;

 protected:
  // Audio thread, before its first block: asks for real-time priority (what
  // the system grants) and notes what the thread got. Once per output, until
  // another thread takes over the mixing (NewAudioThread).
  void SetUpAudioThread();
  void NewAudioThread() { threadSetUp_.store(false); }

  // Audio thread: clears `out` and mixes every voice into it; the block is
  // handed over now and heard `leadSeconds` later (a hand-driven output's
  // players count its latency themselves). True when a voice is busy after it.
  bool Mix(float* out, int frames, double leadSeconds = 0);
  void PrepareVoices(int frames);
  void AfterRenderVoices();

 private:
  static constexpr int kMaxVoices = 32;
  // Audio thread: mixes the voices that follow on from `first`, which has
  // just rendered, from where it ran out, and those that follow them.
  void MixFollowers(Voice* first, float* out, int frames, Voice** begun, int& nBegun, int64_t handedNs,
                    double leadSeconds);
  std::atomic<Voice*> voices_[kMaxVoices] = {};
  // The voice that voices_[i] waits for; nullptr when it waits for none.
  std::atomic<Voice*> follows_[kMaxVoices] = {};
  std::atomic<bool> mixing_{false};
  std::atomic<uint32_t> mixCount_{0};  // Remove waits on it for a mix to end
  std::atomic<int> removers_{0};       // threads waiting so; none: no wake to send
  std::atomic<bool> threadSetUp_{false};
  std::atomic<int> threadPolicy_{-1};  // -1 until SetUpAudioThread ran
  std::atomic<int> threadPriority_{0};
  std::atomic<int> threadNice_{0};
};

// Keeps time without a sound card. Hand-driven (tests advance the clock and may
// record what was output) or real-time (a thread ticks in step with the wall
// clock; used when there is no device). The real-time thread sleeps while no
// voice is busy, and mixes again at once when one wakes it.
class NullOutput : public Output {
 public:
  enum class Clock { Hand, RealTime };
  explicit NullOutput(Clock clock = Clock::Hand);
  ~NullOutput() override;
  QString Name() const override { return QStringLiteral("Null"); }
  bool HandDriven() const override { return clock_ == Clock::Hand; }

  // Hand clock: renders `frames` frames in periods of PeriodFrames.
  void AdvanceFrames(int64_t frames);
  void Advance(double seconds);
  int64_t FramesOutput() const { return framesOutput_.load(); }
  // Real-time clock: the thread waits for a voice to wake it, and none has yet.
  bool Resting() const { return resting_.load() && wakes_.load() == restedOn_.load(); }
  void Wake() override;
  void VoiceStarts() override;

  // Hand clock, standing in for a device: it goes away (a device output
  // then mixes nothing until a voice starts, and keeps time silently after),
  // was never there, or is back. Status tells, and Retry is counted.
  void LoseDevice(const QString& reason);
  void DeviceMissing(const QString& reason);
  // Hand clock: the device stops taking sound without going away (nothing
  // moves while it does); DeviceBack goes on from where it stood.
  void StallDevice(const QString& reason);
  void DeviceBack();
  OutputStatus Status() const override;
  void Retry() override { retries_.fetch_add(1); }
  int Retries() const { return retries_.load(); }

  // Hand clock: keeps every output sample (interleaved stereo) while on; what
  // a device would have played, so nothing while the device is away.
  void SetRecording(bool on) { recording_ = on; }
  const std::vector<float>& Recorded() const { return recorded_; }
  void ClearRecorded() { recorded_.clear(); }

  int PeriodFrames = 512;
  // Hand clock: how many frames a device would take between a block handed
  // over and its sound; the players' positions count it.
  int LatencyFrames = 0;
  double Latency() const override { return HandDriven() ? double(LatencyFrames) / kSampleRate : 0.0; }

 private:
  void Run();
  Clock clock_;
  std::atomic<bool> quit_{false};
  std::atomic<int64_t> framesOutput_{0};
  std::mutex restMutex_;
  std::condition_variable rest_;
  std::atomic<uint64_t> wakes_{0};  // raised under restMutex_
  std::atomic<bool> resting_{false};
  std::atomic<uint64_t> restedOn_{0};  // the wakes counted when the rest began
  std::thread thread_;
  bool recording_ = false;
  std::vector<float> recorded_;
  std::vector<float> buffer_;
  mutable std::mutex statusMutex_;
  OutputStatus status_;
  std::atomic<bool> frozen_{false};  // lost, and no voice has started since
  std::atomic<bool> stalled_{false};  // stalled: no voice starts it, only DeviceBack
  std::atomic<int> retries_{0};
};

// The latency an output takes from what its device says of one callback:
// the block handed over in it sounds at `dacTime`, `currentTime` being the
// callback's own moment (seconds, both on the device's clock). A lead that
// is not in (0, 1 s) (a host that gives no times says 0) keeps `previous`.
double LatencyFromCallbackTimes(double previous, double currentTime, double dacTime);

// The default device through PortAudio.
class PortAudioOutput : public Output {
 public:
  // Opens the default output device; nullptr when there is none or it fails.
  static std::unique_ptr<PortAudioOutput> OpenDefault();
  ~PortAudioOutput() override;
  QString Name() const override { return name_; }
  // How far ahead of its sounding the last callback handed its block over,
  // as the device timed it; before the first timed callback, the latency the
  // stream was opened with. The stream's figure leaves out what lies behind
  // the device: a JACK server's playback latency (a period or more) counts
  // only in the callbacks' times.
  double Latency() const override;

  // Sees each callback once it has mixed its voices, on the audio thread: what
  // the players hold then is what they handed to the device in that period.
  // Tests use it to pair the player's position with the device's own count.
  class MixObserver {
   public:
    virtual ~MixObserver() = default;
    // Audio thread; must not allocate, lock or wait.
    virtual void Mixed(int frames) = 0;
  };
  // nullptr for none (the default). Returns once the audio thread no longer
  // calls the observer set before.
  void SetMixObserver(MixObserver* observer);

 private:
  PortAudioOutput() = default;
  static int Callback(const void* in, void* out, unsigned long frames, const void* timeInfo,
                      unsigned long flags, void* self);
  std::atomic<MixObserver*> observer_{nullptr};
  std::atomic<bool> observing_{false};
  void* stream_ = nullptr;
  QString name_;
  double latency_ = 0;
  std::atomic<double> callbackLatency_{0};  // 0 until a callback was timed
};

// True when PortAudio finds a default output device. Probed once, quietly.
bool AudioDevicePresent();

// The output the players use unless given another: the device output (the
// audio server, else the default card; it finds them again when they come
// back), or a real-time Null output when QUORVANE_NULL_AUDIO is set. Created
// on first use, lives until exit.
Output* DefaultOutput();
// Replaces the default output (tests); nullptr restores automatic choice.
void SetDefaultOutput(Output* output);
// The default output is being made on another thread from now on
// (LoadLibrariesInBackground): its first search for a server or a card reads
// the sound system's configuration and asks for a server, tens of
// milliseconds that the window's thread does not wait for.
void DefaultOutputMadeElsewhere();
// Makes the default output on this thread (the one DefaultOutputMadeElsewhere
// announced).
void MakeDefaultOutput();
// The default output, or none while another thread is still making it: for a
// look that may as well come again later.
Output* DefaultOutputUnlessBeingMade();

}  // namespace platform::media
