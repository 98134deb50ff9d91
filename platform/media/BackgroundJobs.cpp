/*
 * Keeps two separate work queues, each built on first use, and a flag that lets loads wait on
 * openings; the test reset drains both queues.
 */
#include "platform/media/BackgroundJobs.h"

#include <atomic>

#include "platform/ModuleState.h"

namespace platform::media {

BackgroundJobs& OpeningJobs() {
  static BackgroundJobs jobs(WorkQueue::Options{"quorvane-open"});
  return jobs;
}

BackgroundJobs& ReleaseJobs() {
  static BackgroundJobs jobs(WorkQueue::Options{"quorvane-let-go"});
  return jobs;
}

void WaitForBackgroundMediaJobs() {
  OpeningJobs().WaitUntilIdle();
  ReleaseJobs().WaitUntilIdle();
}

namespace {
std::atomic<bool> g_loadsWait{false};
}  // namespace

void SetLoadsWaitForOpeningsUnlessHeld(bool on) { g_loadsWait.store(on); }

// While the flag is off, the short circuit keeps this from building the opening queue.
bool LoadsWaitForOpenings() { return g_loadsWait.load() && !OpeningJobs().Held(); }

namespace {
// A test starts with no decoder of the one before still going.
platform::ModuleReset reset("platform.media.BackgroundJobs", [] {
  // Both holds end before the wait, since jobs of a held worker could keep it from returning.
  OpeningJobs().SetHeld(false);
  ReleaseJobs().SetHeld(false);
  WaitForBackgroundMediaJobs();
});
}  // namespace

}  // namespace platform::media
