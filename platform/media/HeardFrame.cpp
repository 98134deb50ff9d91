/*
 * Turns the time since the callback into a song position by way of the block's lead and rate.
 */
#include "platform/media/HeardFrame.h"

#include <algorithm>

#include "platform/media/AudioOutput.h"

namespace platform::media {

double HeardFrame(const HandedBlock& block, int64_t nowNs) {
  const double elapsed = double(std::max<int64_t>(0, nowNs - block.handedNs)) * 1e-9;
  // With 0.01 s elapsed and a 0.03 s lead this is negative, -0.02 s of frames.
  const double sounding = (elapsed - std::max(0.0, block.leadSeconds)) * kSampleRate * block.rate;
  return block.start + std::min(sounding, std::max(0.0, block.span));
}

}  // namespace platform::media
