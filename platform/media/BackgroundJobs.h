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

// Whether a load may wait for an opening under way rather than be put off
// until it is ready: never in the program, whose window goes on meanwhile;
// in the tests (their start-up turns it on) while the opening worker is not
// held, so that their steps follow one another without turns of the event
// loop, as they do on the hand clock. A test holds the worker to see the
// load put off.
void SetLoadsWaitForOpeningsUnlessHeld(bool on);
bool LoadsWaitForOpenings();

}  // namespace platform::media
