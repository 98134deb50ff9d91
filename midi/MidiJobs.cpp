#include "midi/MidiJobs.h"

#include "platform/ModuleState.h"
#include "platform/WorkQueue.h"

namespace MidiJobs {

namespace {

// Dynamically initialised, so it is destroyed (and its last jobs run) before
// the constant-initialised state of the modules whose jobs it runs.
platform::WorkQueue queue(platform::WorkQueue::Options{"quorvane-midi"});
// Runs what was asked for, then ends the thread: as at start-up, the next
// post starts a new one.
platform::ModuleReset reset("MidiJobs", [] { queue.Shutdown(platform::WorkQueue::Leftover::Run); });

}  // namespace

void Post(std::function<void()> job) { queue.Post(std::move(job)); }
void Wait() { queue.WaitUntilIdle(); }

}  // namespace MidiJobs
