#pragma once
// The engine under one movie player: a decoder thread that runs ahead of the
// output into a lock-free ring of blocks, and the audio-thread side that reads
// the ring at the player's rate, applies the volume and keeps the position of
// what has been output.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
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
  void Start(double rate);   // from the current position
  void Halt();               // returns once the audio thread has let go
  void SetRate(double rate); // while playing
  void SetPosition(int64_t frame);
  void SetGain(float gain) { gain_.store(gain); }
  void SetLooping(bool on) { ownLooping_.store(on); }
  // Reads looping from the player's own flag from now on.
  void LinkLooping(const std::atomic<bool>* flag) { looping_ = flag; }
  void SetRange(int64_t start, int64_t end);  // the part that plays; end exclusive
  int64_t RangeStart() const { return rangeStart_.load(); }
  int64_t RangeEnd() const { return rangeEnd_.load(); }
  bool Playing() const { return playing_.load(); }
  // Position in frames (fractional while the rate is not 1).
  double Position() const;
  // True once, after the audio side stopped at the end (or start) of the range.
  bool TakeEnded() { return ended_.exchange(false); }
  // Called from AfterRender (hand clock) when the voice has ended.
  std::function<void()> EndedOnClockThread;

  // Voice
  void Render(float* mix, int frames) override;
  void Prepare(int frames) override;
  void AfterRender() override;

 private:
  static constexpr int kBlockFrames = 1024;
  static constexpr int kBlocks = 64;
  struct Block {
    float data[kBlockFrames * kChannels];
    int frames = 0;
    int64_t start = 0;
    uint32_t gen = 0;
    bool endMark = false;  // nothing follows until the range starts again
    bool wrapped = false;  // first block after going back to the range start
  };
  enum class Pull { Frame, Underrun, End };

  void Produce();
  Pull PullFrame(uint32_t gen, float& l, float& r, int64_t& index);
  void ResetReader(int64_t frame);
  bool FrontReady(uint32_t gen, int needFrames);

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
  const std::atomic<bool>* looping_ = &ownLooping_;
  std::atomic<int64_t> rangeStart_{0}, rangeEnd_{0};
  std::atomic<bool> quit_{false};

  // Audio side -> control.
  std::atomic<double> position_{0};
  std::atomic<uint32_t> positionGen_{0};
  std::atomic<bool> rendering_{false};
  std::atomic<bool> ended_{false};
  std::atomic<bool> endedNotice_{false};

  // Audio side only.
  uint32_t readerGen_ = 0;
  bool haveS0_ = false, haveS1_ = false, s1End_ = false;
  float s0l_ = 0, s0r_ = 0, s1l_ = 0, s1r_ = 0;
  int64_t i0_ = 0, i1_ = 0;
  double phase_ = 0;
  double scrubPos_ = 0;
  int blockOffset_ = 0;

  std::thread producer_;
};

}  // namespace platform::media
