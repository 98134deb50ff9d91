#pragma once
// One worker thread that runs the MIDI output layer's send and close jobs,
// one at a time, in the order they were posted. Posting never blocks.
#include <functional>

namespace MidiJobs {

void Post(std::function<void()> job);
// Returns when every job posted before the call has run.
void Wait();

}  // namespace MidiJobs
