#pragma once
// The program's own output: the audio server (JACK) when one runs, else the
// default sound card through PortAudio. It watches the device it plays to
// and, once that goes away or when there was none, keeps time silently and
// looks for it again on a thread of its own, so that nobody who plays to it
// waits for a device: the players stand still where the sound stopped until
// one of them starts again, and sound comes back by itself with the device.
// It plays at the device's own rate, the engine's sound resampled to it
// (RateConverter); the lead it gives the players counts the resampling.
// A server that hangs is told as stalled while its periods do not come (the
// players stand, as the server takes no sound), and as lost after a few
// seconds; nothing that may wait for it runs on a thread that must not wait.
//
// It plays to JACK itself rather than through PortAudio, whose JACK support
// cannot let go of a server that went away: closing its stream then waits
// ten minutes, and tearing it down stops the program on an assertion.
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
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

  // How long it waits between two looks for the audio server (a look at
  // its socket file: no client is opened while there is none; a server
  // started is found within a second), between two tries of a server whose
  // socket is there but that refused (it may still be starting), and
  // between two looks for a sound card when none was plugged in meanwhile
  // (a card plugged in is looked at once its device files appear;
  // PortAudio's look at the cards costs tens of milliseconds, and silences
  // the program's error output while it runs).
  static constexpr int kServerLookMs = 500;
  static constexpr int kServerRetryMs = 250;
  static constexpr int kCardLookMs = 60000;
  // An audio server whose periods stopped coming for this long is told as
  // stalled (at least a few of its periods: a long period is no stall)...
  static constexpr int kStallMs = 200;
  // ...and for this long, as lost: longer than any hiccup of a working
  // server (a driver restarted after an overrun, a graph change, a burst
  // of swapping last well under a second), short enough that the musician
  // is not left standing: the show then stops where it was heard and goes
  // on from there once the server answers again (or a new one runs).
  static constexpr int kStalledLostMs = 3000;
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
  // Watcher thread, while JACK is open: whether its periods come, are late
  // (stalled) or stopped long enough to count as lost (acted on: -1); else
  // in how many milliseconds they are to be looked at again.
  int WatchPeriods();
  // While JACK is open: how long its periods may stay away before it counts
  // as stalled (read from what the server shares: no wait for it).
  int64_t JackStallNs() const;
  // Watcher thread: whether an audio server may be there to open (its
  // socket file is there, and is not one that refused the tries before).
  bool JackServerMayRun();
  // Watcher thread: what came or went since the last call: a sound card's
  // device files.
  struct DeviceEvents {
    bool card = false;
  };
  DeviceEvents DevicesChanged();
  // Watcher thread, without the watch lock: waits at most `ms` (-1: no
  // limit) for a device event or a wake.
  void WaitForDevices(int ms);
  // Watcher thread, without the watch lock, while a device is open: waits
  // at most `ms` for a wake (its end, a loss told, a look asked for).
  void WaitForWake(int ms);
  void WakeWatcher();
  void KeepTime();
  // Watcher thread: the device was lost; closes what is left of it
  // (`serverStalled`: without waiting for a server that does not answer).
  void DeviceLost(const QString& reason, bool serverStalled = false);
  // Watcher thread: opens JACK, else (when `card`) the default card.
  bool TryOpen(bool card);
  // `refused`: a server runs, and the output cannot play to it (`why` says
  // what it met); false when there is none to reach.
  bool OpenJack(QString& why, bool& refused);
  bool OpenCard(QString& why);
  // `serverStalled`: the server does not answer; its client is let go of
  // on closer_ rather than waited for.
  void CloseBackend(bool serverStalled = false);
  void HandTo(Mixer mixer);
  void SetStatus(OutputState state, const QString& reason, bool refused = false);

  // What the JACK callbacks reach: the output, until it goes while a
  // client it let go of is still closing (its server hung); that client's
  // callbacks then write silence and touch nothing else, and the link stays
  // with the client's closer for as long as that runs.
  struct JackLink {
    std::atomic<DeviceOutput*> output{nullptr};
    std::atomic<int> inside{0};        // callbacks under way
    std::atomic<bool> closing{false};  // a let-go client's close has not returned
    std::atomic<uint64_t> periods{0};  // the process callback's calls
    // The server told of its end, on the library's thread `endThread`,
    // with `endReason`; written once per client, before `ended`.
    std::atomic<bool> ended{false};
    std::atomic<int> endThread{0};
    char endReason[160] = {};
    void* ports[kChannels] = {nullptr, nullptr};  // the open or closing client's
  };
  static int JackProcess(uint32_t frames, void* link);
  static void JackShutdown(int code, const char* reason, void* link);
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
  JackLink* link_ = nullptr;
  void* cardStream_ = nullptr;
  bool paInitialized_ = false;
  // Once an audio server was lost, only a server is looked for: a card taken
  // meanwhile would keep the server the user starts again from it.
  bool lookForCards_ = true;
  std::vector<float> deviceBuffer_;  // interleaved, for the JACK callback
  // From the engine's rate to the device's; set up while no callback runs.
  RateConverter rate_;
  // When the JACK callback last ran (steady clock, ns).
  std::atomic<int64_t> lastPeriodNs_{0};
  // A client let go of (its server hangs, or has ended) is closed on a
  // thread of its own once that is safe (LetGo); no other is opened until it
  // returns: link_->closing till then. The link is shared with that thread,
  // which may outlive the output.
  std::shared_ptr<JackLink> linkOwner_;
  std::thread closer_;
  // How long the output's end waits for such a close before it leaves the
  // client to it: the end waits for no server that hangs.
  static constexpr int kLetGoWaitMs = 500;
  // How long a close waits for the library's thread that told of the
  // server's end to be gone; and how often a let-go client looks at its
  // server's fate.
  static constexpr int kEndThreadWaitMs = 3000;
  static constexpr int kFateLookMs = 20;
  // Closes a let-go client on closer_: once its server has ended (and the
  // thread that told of it is gone) or answers again, never while it hangs.
  void LetGo();
  static void CloseLetGo(void* client, JackLink& link);
  // The server socket the last tries failed on, and how often.
  struct SocketId {
    uint64_t device = 0, node = 0;
    int64_t changed = 0;
    bool operator==(const SocketId&) const = default;
  };
  SocketId failedSocket_;
  int socketFailures_ = 0;
  SocketId socketSeen_;
  // Watches the sound cards' device folder (-1: cannot; they are looked at
  // every two seconds then).
  int deviceWatch_ = -1;
  int cardFolderWatch_ = -1;
  int wakeFd_ = -1;  // an eventfd written to wake the watcher from its wait
  std::atomic<double> lead_{0};  // the device's own, at its rate
  std::atomic<bool> lostSignal_{false};  // a device callback saw it go

  mutable std::mutex statusMutex_;
  OutputStatus status_;
  QString name_;

  std::mutex watchMutex_;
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
