#pragma once
// Scheduling of the threads whose timing the audience hears: the audio
// callback's thread asks for real-time (SCHED_FIFO) priority where the system
// grants it, and threads that sleep on precise timers ask for a tight timer
// slack. Everything else keeps the normal scheduling.
#include <string>

namespace platform {

// The SCHED_FIFO priority the audio thread asks for (JACK's own default for
// its clients lies near it).
constexpr int kAudioThreadPriority = 70;

// The real-time priority a thread can have when it asks for `wanted`: within
// the policy's range [policyMin, policyMax] and, for an unprivileged process,
// at most its RLIMIT_RTPRIO (`rtprioLimit`, negative: unlimited). 0 when none
// can be had.
int GrantableRealTimePriority(int wanted, int policyMin, int policyMax, long rtprioLimit, bool privileged);

// Puts the calling thread on SCHED_FIFO at `wanted` (or the highest priority
// the system grants below it); a thread already real-time stays as it is.
// False when the system grants none; the thread then keeps its scheduling.
bool RaiseCurrentThreadToRealTime(int wanted = kAudioThreadPriority);

// How a thread is scheduled, as a report says it: "SCHED_FIFO 70",
// "SCHED_OTHER (nice 0)".
std::string SchedulingText(int policy, int priority, int nice);
// The calling thread's.
std::string CurrentThreadSchedulingText();

// A timer slack of 1 microsecond for the calling thread (the default of 50
// lets a wake-up come that much later than asked). Once per thread.
void TightenCurrentThreadTimerSlack();

// The time slice a thread that must run as soon as it wakes asks for.
constexpr long long kShortSliceMicroseconds = 300;

// Asks for a short time slice for the calling thread, when it has the normal
// scheduling: the kernel's fair scheduler (Linux 6.12 and later) then lets it
// go ahead of a busy thread of the same priority when it wakes on that one's
// processor, instead of waiting for the busy thread's slice (about 3 ms) to
// run out. Its share of the processor stays the same. Older kernels refuse
// or ignore it; then nothing changes. Once per thread; true when the kernel
// took it.
bool AskForShortSliceForCurrentThread();
// The calling thread's time slice in microseconds as the kernel reports it
// (its default, about 3 ms, unless one was asked for); 0 when it reports none.
long long CurrentThreadSliceMicroseconds();

}  // namespace platform
