#pragma once
// The program's own output: the audio server (JACK) when one runs, else the
// default sound card through PortAudio. It watches the device it plays to
// and, once that goes away or when there was none, keeps time silently and
// looks for it again on a thread of its own, so that nobody who plays to it
// waits for a device: the players stand still where the sound stopped until
// one of them starts again, and sound comes back by itself with the device.
// It plays at the device's own rate, the engine's sound resampled to it
// (RateConverter); the lead it gives the players counts the resampling.
//
// It plays to JACK itself rather than through PortAudio, whose JACK support
// cannot let go of a server that went away: closing its stream then waits
// ten minutes, and tearing it down stops the program on an assertion.
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/media/AudioOutput.h"
#include "platform/media/RateConverter.h"

namespace platform::media {

class DeviceOutput : public Output {
 public:
  // Tries the devices once before it returns (Status says what it found),
  // then goes on looking on its own thread when it found none.
  DeviceOutput();
  ~DeviceOutput() override;
  DeviceOutput(const DeviceOutput&) = delete;
  DeviceOutput& operator=(const DeviceOutput&) = delete;

  QString Name() const override;
  double Latency() const override;
  void Wake() override;
  void VoiceStarts() override;
  OutputStatus Status() const override;
  void Retry() override;
  // Looks for no device any more (the watcher thread ends); what is open
  // stays open. For the program's end, while the libraries are still there.
  void StopWatching();

  // How long it waits between two looks for the audio server, and between
  // two looks for a sound card (PortAudio's look at the cards costs more, and
  // silences the program's error output while it runs).
  static constexpr int kServerLookMs = 250;
  static constexpr int kCardLookMs = 2000;
  // The device rates it plays at (the engine's sound resampled to them); a
  // server at another rate is refused, and the status says so.
  static constexpr int kLowestRate = 8000;
  static constexpr int kHighestRate = 192000;

 private:
  // Who mixes the voices: the device's callback, the silent clock, or
  // neither while one hands over to the other.
  enum class Mixer { Device, Clock, Handover };
  enum class Backend { None, Jack, PortAudio };

  void Watch();
  void KeepTime();
  // Watcher thread: the device was lost; closes what is left of it.
  void DeviceLost(const QString& reason);
  // Watcher thread: opens JACK, else (when `card`) the default card.
  bool TryOpen(bool card);
  // `refused`: a server runs, and the output cannot play to it (`why` says
  // what it met); false when there is none to reach.
  bool OpenJack(QString& why, bool& refused);
  bool OpenCard(QString& why);
  void CloseBackend();
  void HandTo(Mixer mixer);
  void SetStatus(OutputState state, const QString& reason, bool refused = false);

  static int JackProcess(uint32_t frames, void* self);
  static void JackShutdown(int code, const char* reason, void* self);
  static int CardCallback(const void* in, void* out, unsigned long frames, const void* timeInfo,
                          unsigned long flags, void* self);
  static void CardFinished(void* self);
  void MixInto(float* interleaved, int frames, double lead);
  // Audio thread: `frames` (at most kMaxFrames) at the device's rate, the
  // first heard `lead` from now.
  void RenderDevice(float* interleaved, int frames, double lead);

  std::atomic<Mixer> mixer_{Mixer::Clock};
  std::atomic<bool> deviceMixing_{false};
  std::atomic<bool> clockMixing_{false};

  // The device; touched by the watcher thread (and the constructor) only.
  Backend backend_ = Backend::None;
  void* jackClient_ = nullptr;
  void* jackPorts_[kChannels] = {nullptr, nullptr};
  void* cardStream_ = nullptr;
  bool paInitialized_ = false;
  // Once an audio server was lost, only a server is looked for: a card taken
  // meanwhile would keep the server the user starts again from it.
  bool lookForCards_ = true;
  std::vector<float> deviceBuffer_;  // interleaved, for the JACK callback
  // From the engine's rate to the device's; set up while no callback runs.
  RateConverter rate_;
  std::atomic<double> lead_{0};  // the device's own, at its rate
  std::atomic<bool> lostSignal_{false};  // a device callback saw it go
  std::mutex lostMutex_;
  QString lostReason_;

  mutable std::mutex statusMutex_;
  OutputStatus status_;
  QString name_;

  std::mutex watchMutex_;
  std::condition_variable watchWake_;
  bool retryNow_ = false;
  bool watchQuit_ = false;
  std::atomic<bool> quit_{false};

  // The silent clock: mixes while the device is away; after a loss it waits
  // for a voice to start, so the players stand where the sound stopped (a
  // seek or a song put into another player meanwhile moves none of them).
  std::mutex clockMutex_;
  std::condition_variable clockWake_;
  uint64_t wakes_ = 0;
  bool frozen_ = false;
  std::vector<float> clockBuffer_;

  std::thread watcher_;
  std::thread clock_;
};

}  // namespace platform::media
