#pragma once
// The media layer's work that must not hold up the UI thread: opening a
// song (reading through a file), letting a player's old decoder go (it may
// still be loading a SoundFont). The jobs touch no widget.
#include "platform/WorkQueue.h"

namespace platform::media {

// The name the media layer and its users know the queue by.
using BackgroundJobs = platform::WorkQueue;

// The media layer's two queues: openings, and old decoders let go (apart,
// so that a decoder slow to end never delays the next song's opening).
BackgroundJobs& OpeningJobs();
BackgroundJobs& ReleaseJobs();
// Waits for both: what was let go is gone, what was opened is ready.
void WaitForBackgroundMediaJobs();

}  // namespace platform::media
