#pragma once
// The engine mixes at its own rate (kSampleRate); a device that runs at
// another takes its sound through this: the engine's frames resampled
// (libswresample) into a queue of frames at the device's rate, from which
// each period is taken. A period of N device frames mixes as many engine
// frames as it takes to fill it, so the count varies from one period to the
// next. Each engine block is told how long after the period's start its
// first frame is heard: the device frames queued before it and what the
// resampler's filter still holds come on top of the device's own lead.
//
// Set up and torn down while no callback runs; the callback's side neither
// allocates nor locks (the resampler's buffers are grown once, when set up).
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

struct SwrContext;

namespace platform::media {

class RateConverter {
 public:
  // The largest block the callback asks for at once, in device frames, and
  // the largest engine block mixed at once.
  static constexpr int kMaxFrames = 8192;

  RateConverter() = default;
  ~RateConverter();
  RateConverter(const RateConverter&) = delete;
  RateConverter& operator=(const RateConverter&) = delete;

  // For a device at `deviceRate`: false, with `why`, when no resampler can be
  // made (FFmpeg's libraries missing). At the engine's own rate nothing is
  // set up and Render mixes straight into the device's buffer.
  bool Open(int deviceRate, const char*& why);
  void Close();
  int DeviceRate() const { return deviceRate_; }

  // Audio thread: fills `frames` (at most kMaxFrames) interleaved stereo
  // frames at the device's rate; `lead` is the seconds from now until the
  // first of them is heard. `mix(engineFrames, count, leadSeconds)` mixes
  // the engine's next `count` frames, heard `leadSeconds` from now.
  template <typename Mix>
  void Render(float* out, int frames, double lead, Mix&& mix) {
    if (swr_ == nullptr) {
      mix(out, frames, lead);
      return;
    }
    while (queued_ < frames) {
      // Enough engine frames for what is missing, and one more: the filter's
      // fraction of a frame never leaves the queue short by one.
      const int64_t missing = int64_t(frames - queued_) * engineRate_;
      const int count = int(std::min<int64_t>(missing / deviceRate_ + 2, kMaxFrames));
      const double queue = double(queued_ + Delay()) / deviceRate_;
      lastQueueSeconds_.store(queue);
      mix(engine_.data(), count, lead + queue);
      queued_ += Convert(engine_.data(), count);
    }
    Take(out, frames);
  }

  // Any thread: seconds that the last engine block waits in the queue and
  // the filter, on top of the device's own lead; 0 at the engine's rate.
  double LastQueueSeconds() const { return lastQueueSeconds_.load(); }

 private:
  int64_t Delay() const;
  int Convert(const float* engine, int count);
  void Take(float* out, int frames);

  int engineRate_ = 0;
  int deviceRate_ = 0;
  SwrContext* swr_ = nullptr;
  std::vector<float> engine_;  // one engine block, interleaved
  std::vector<float> queue_;   // device frames, interleaved; queued_ of them
  int queued_ = 0;
  std::atomic<double> lastQueueSeconds_{0};
};

}  // namespace platform::media
