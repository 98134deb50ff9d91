#include "platform/media/RateConverter.h"

#include <cstring>

#include "platform/media/AudioOutput.h"
#include "platform/media/FFmpegLibrary.h"

namespace platform::media {

RateConverter::~RateConverter() { Close(); }

bool RateConverter::Open(int deviceRate, const char*& why) {
  Close();
  engineRate_ = kSampleRate;
  deviceRate_ = deviceRate;
  if (deviceRate == kSampleRate) return true;
  const ffmpeg::Functions* ff = ffmpeg::Get();
  if (ff == nullptr) {
    why = "the resampler (FFmpeg's libswresample) could not be loaded";
    return false;
  }
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  if (ff->swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_FLT, deviceRate, &stereo, AV_SAMPLE_FMT_FLT, kSampleRate,
                              0, nullptr) < 0 ||
      ff->swr_init(swr_) < 0) {
    if (swr_ != nullptr) ff->swr_free(&swr_);
    why = "the resampler could not be set up";
    return false;
  }
  engine_.assign(size_t(kMaxFrames) * kChannels, 0.0f);
  // Room for a whole period and for what the largest engine block gives on
  // top of a queue that falls just short of it.
  const int most = ff->swr_get_out_samples(swr_, kMaxFrames);
  queue_.assign(size_t(kMaxFrames + std::max(most, 0) + 256) * kChannels, 0.0f);
  // The resampler grows its own buffers for the largest block now, not in
  // the callback; the silence this leaves in its filter is heard first.
  for (int i = 0; i < 2; ++i) {
    queued_ = 0;
    Convert(engine_.data(), kMaxFrames);
  }
  queued_ = 0;
  lastQueueSeconds_.store(double(Delay()) / deviceRate_);
  return true;
}

void RateConverter::Close() {
  if (swr_ != nullptr) {
    if (const ffmpeg::Functions* ff = ffmpeg::Get()) ff->swr_free(&swr_);
  }
  swr_ = nullptr;
  queued_ = 0;
  lastQueueSeconds_.store(0);
}

int64_t RateConverter::Delay() const { return ffmpeg::Get()->swr_get_delay(swr_, deviceRate_); }

int RateConverter::Convert(const float* engine, int count) {
  auto* out = reinterpret_cast<uint8_t*>(queue_.data() + size_t(queued_) * kChannels);
  const auto* in = reinterpret_cast<const uint8_t*>(engine);
  const int room = int(queue_.size() / kChannels) - queued_;
  const int got = ffmpeg::Get()->swr_convert(swr_, &out, room, &in, count);
  return got > 0 ? got : 0;
}

void RateConverter::Take(float* out, int frames) {
  std::memcpy(out, queue_.data(), sizeof(float) * size_t(frames) * kChannels);
  queued_ -= frames;
  std::memmove(queue_.data(), queue_.data() + size_t(frames) * kChannels, sizeof(float) * size_t(queued_) * kChannels);
}

}  // namespace platform::media
