#include "platform/media/Media.h"

#include "platform/WorkQueue.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/FFmpegLibrary.h"
#include "platform/media/FluidSynthLibrary.h"
#include "platform/media/SoundLibraries.h"

namespace platform::media {

bool MediaLayerPresent() { return true; }

void LoadLibrariesInBackground() {
  // A queue of its own, so that no song's opening waits behind a library it
  // does not need; it is joined at the program's end rather than left
  // running into it.
  static WorkQueue loading(WorkQueue::Options{"quorvane-load"});
  DefaultOutputMadeElsewhere();
  loading.Post([] {
    ffmpeg::Get();
    fluidsynth::Get();
    jacklib::Get();
    portaudiolib::Get();
    // The sound output's first search, with the libraries it searches with.
    MakeDefaultOutput();
  });
}

}  // namespace platform::media
