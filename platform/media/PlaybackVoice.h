#pragma once
// The engine under one movie player: a decoder thread that runs ahead of the
// output into a lock-free ring of blocks, and the audio-thread side that reads
// the ring at the player's rate, applies the volume and keeps the position of
// what has been output. The decoder sleeps while the ring is full or the song
// is parked at its end; the reader and the controls wake it without locking.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"

namespace platform::media {

class PlaybackVoice : public Voice {
 public:
  // Rates whose size is above this are transport moves (rewind, fast forward):
  // the position runs at the rate, silent.
  static constexpr double kMaxAudibleRate = 4.0;

  explicit PlaybackVoice(std::shared_ptr<Movie> movie);
  ~PlaybackVoice() override;

  // Control side (one thread: the player's).
  // From the current position. `waitsToFollow`: armed to follow on from
  // another voice, it does not sound on its own yet, so an output that
  // stands still since its device went away stays so.
  void Start(double rate, bool waitsToFollow = false);
  void Halt();               // returns once the audio thread has let go
  void SetRate(double rate); // while playing
  void SetPosition(int64_t frame);
  void SetGain(float gain) { gain_.store(gain); }
  void SetLooping(bool on) {
    ownLooping_.store(on);
    WakeDecoder();
  }
  // Reads looping from the player's own flag from now on; whoever sets that
  // flag calls LoopingChanged after.
  void LinkLooping(const std::atomic<bool>* flag) {
    looping_.store(flag);
    WakeDecoder();
  }
  void LoopingChanged() { WakeDecoder(); }
  void SetRange(int64_t start, int64_t end);  // the part that plays; end exclusive
  int64_t RangeStart() const { return rangeStart_.load(); }
  int64_t RangeEnd() const { return rangeEnd_.load(); }
  bool Playing() const { return playing_.load(); }
  // Position in frames (fractional while the rate is not 1).
  double Position() const;
  // The position being heard at `steadyNowNs` (std::chrono::steady_clock),
  // from the block last rendered, when it was handed over and its lead
  // (HeardFrame): before the first block of a start sounds, a frame before
  // it; within one pass (a start, a seek, a wrap) never back. For outputs on
  // their own clock; nothing when no block of the current start or position
  // has been rendered at an audible rate.
  std::optional<double> HeardPosition(int64_t steadyNowNs) const;
  // How often the audio side went on from the end of the range back to its
  // start (looping).
  uint32_t Wraps() const { return wraps_.load(); }
  // True once, after the audio side stopped at the end (or start) of the range.
  bool TakeEnded() { return ended_.exchange(false); }
  // The sound ran out before the range's end, by more than a decoder's last
  // frames may fall short of the length the file promised: the file was cut
  // or could no longer be read while it played. The position then stays
  // where the sound ended. Until the next start or position.
  bool EndedShort() const { return endedShort_.load(); }
  // Where the decoder found the sound to end: the range's end, or sooner
  // when the file's data ran out first.
  int64_t SoundEnd() const {
    const int64_t found = dataEnd_.load();
    return found >= 0 ? std::min(found, rangeEnd_.load()) : rangeEnd_.load();
  }
  // How far short of the promised end a sound may end and still count as
  // played out (a compressed file's last frame, a resampler's tail).
  static constexpr int64_t kShortEndFrames = kSampleRate / 10;
  // Called from AfterRender (hand clock) when the voice has ended.
  std::function<void()> EndedOnClockThread;
  // The decoder thread's rounds (a block written, a seek, a wake-up) and
  // whether it sleeps now with no wake pending; for tests and figures.
  uint64_t DecoderRounds() const { return rounds_.load(); }
  bool DecoderAsleep() const { return asleep_.load() && decoderWake_.load() == sleptOn_.load(); }

  // Voice
  void Render(float* mix, int frames) override;
  void Prepare(int frames) override;
  void AfterRender() override;
  void Waits() override;
  int FramesBeforeEnd() const override { return endedAfter_; }
  void StartsInBlockAt(int frame) override { startsAt_ = frame; }
  void BlockTimed(int64_t handedNs, double leadSeconds) override {
    handedNs_ = handedNs;
    leadSeconds_ = leadSeconds;
  }
  // While it plays, and while blocks from before a seek wait to be let go.
  bool Busy() const override;

 private:
  static constexpr int kBlockFrames = 1024;
  static constexpr int kBlocks = 64;

 public:
  // How far at most the decoder runs ahead of what has been output.
  static constexpr int64_t kAheadFrames = int64_t(kBlockFrames) * kBlocks;

 private:
  struct Block {
    float data[kBlockFrames * kChannels];
    int frames = 0;
    int64_t start = 0;
    uint32_t gen = 0;
    bool endMark = false;  // nothing follows until the range starts again
    bool wrapped = false;  // first block after going back to the range start
  };
  enum class Pull { Frame, Underrun, End };

  // Once the decoder is woken for room in a full ring, it refills at least
  // this many blocks, or sooner when fewer frames than kRefillFrames remain
  // queued (short blocks of a short selection).
  static constexpr uint32_t kRefillBlocks = kBlocks / 4;
  static constexpr int64_t kRefillFrames = int64_t(kBlocks - kRefillBlocks) * kBlockFrames;

  void Produce();
  void SleepUntilRoom(uint32_t seen, uint32_t write);
  void Sleep(uint32_t seen);  // until decoderWake_ is no longer `seen`
  void Published();
  Pull PullFrame(uint32_t gen, float& l, float& r, int64_t& index);
  void ReleaseBlock(uint32_t read);
  void DropStale(uint32_t gen);
  void ResetReader(int64_t frame);
  bool FrontReady(uint32_t gen, int needFrames);
  bool ReadToTheEnd() const { return !Looping() && readThrough_ >= rangeEnd_.load(); }
  // Any thread, the audio thread too: no lock, no wait.
  void WakeDecoder();

  std::shared_ptr<Movie> movie_;
  std::vector<Block> ring_;
  std::atomic<uint32_t> writeIndex_{0}, readIndex_{0};

  // Control -> both sides.
  std::atomic<uint32_t> gen_{1};
  std::atomic<int64_t> seekTarget_{0};
  std::atomic<bool> playing_{false};
  std::atomic<double> rate_{1.0};
  std::atomic<float> gain_{1.0f};
  std::atomic<bool> ownLooping_{false};
  // Set on the control side while the decoder already runs.
  std::atomic<const std::atomic<bool>*> looping_{&ownLooping_};
  bool Looping() const { return looping_.load()->load(); }
  std::atomic<int64_t> rangeStart_{0}, rangeEnd_{0};
  std::atomic<bool> quit_{false};

  // Wakes of the decoder thread: it waits for this count to change. While it
  // sleeps for room, the reader wakes it on letting go of block wakeAt_.
  std::atomic<uint32_t> decoderWake_{0};
  std::atomic<bool> sleepingForRoom_{false};
  std::atomic<uint32_t> wakeAt_{0};
  std::atomic<uint64_t> rounds_{0};
  std::atomic<bool> asleep_{false};
  std::atomic<uint32_t> sleptOn_{0};
  // Hand clock: Prepare waits for the decoder's next block.
  std::atomic<bool> preparing_{false};
  std::mutex preparedMutex_;
  std::condition_variable prepared_;

  // Audio side -> control.
  void NoteBlock(uint32_t gen, double start, double span, double rate, int64_t stampNs, double lead, uint32_t wraps);
  std::atomic<double> position_{0};
  std::atomic<uint32_t> wraps_{0};
  // The block last rendered, under a sequence count (odd while written).
  std::atomic<uint32_t> blockSeq_{0};
  std::atomic<double> blockStart_{0};
  std::atomic<double> blockSpan_{-1};   // frames moved in it; below 0: none
  std::atomic<double> blockRate_{0};
  std::atomic<int64_t> blockStampNs_{0};
  std::atomic<double> blockLead_{0};
  // One pass of the song: from a start, a seek or a wrap on. Within a pass
  // the heard position never goes back: a block timed a little behind the
  // one before (a late callback) holds it until the sound catches up, so
  // no cue fires twice.
  std::atomic<uint32_t> blockWraps_{0};  // the wraps before the block began
  std::atomic<uint32_t> starts_{0};
  mutable std::atomic<uint64_t> heardPass_{~uint64_t(0)};
  mutable std::atomic<double> heardHigh_{0};
  std::atomic<uint32_t> blockGen_{0};
  std::atomic<uint32_t> positionGen_{0};
  std::atomic<bool> rendering_{false};
  std::atomic<bool> ended_{false};
  std::atomic<bool> endedNotice_{false};
  std::atomic<bool> endedShort_{false};
  // Decoder -> both: the frame where the file's data ran out; -1 while it
  // has not (or for the range's end itself).
  std::atomic<int64_t> dataEnd_{-1};

  // Audio side only.
  uint32_t readerGen_ = 0;
  bool haveS0_ = false, haveS1_ = false, s1End_ = false;
  float s0l_ = 0, s0r_ = 0, s1l_ = 0, s1r_ = 0;
  int64_t i0_ = 0, i1_ = 0;
  // The frame after the last one pulled from the ring: at the range's end,
  // with no looping, the end is known without the decoder's mark.
  int64_t readThrough_ = 0;
  double phase_ = 0;
  int blockOffset_ = 0;
  int endedAfter_ = -1;  // frames of the last block before the end; -1: no end in it
  int64_t endAt_ = -1;   // the frame after the last one the reader met before the end
  int startsAt_ = 0;     // where in the device's block the next Render begins
  int64_t handedNs_ = 0;    // the block being rendered: when handed over
  double leadSeconds_ = 0;  // and how long until it sounds

  std::thread producer_;
};

}  // namespace platform::media
