#include "platform/media/Media.h"

#include <thread>

#include "platform/media/FFmpegLibrary.h"
#include "platform/media/FluidSynthLibrary.h"

namespace platform::media {

bool MediaLayerPresent() { return true; }

void LoadLibrariesInBackground() {
  std::thread([] {
    ffmpeg::Get();
    fluidsynth::Get();
  }).detach();
}

}  // namespace platform::media
