#include "platform/ThreadPriority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace platform {

int GrantableRealTimePriority(int wanted, int policyMin, int policyMax, long rtprioLimit, bool privileged) {
  if (policyMax < policyMin || policyMin < 1) return 0;
  int top = policyMax;
  if (!privileged && rtprioLimit >= 0) top = int(std::min<long>(top, rtprioLimit));
  if (top < policyMin) return 0;
  return std::clamp(wanted, policyMin, top);
}

bool RaiseCurrentThreadToRealTime(int wanted) {
  int policy = 0;
  sched_param current{};
  // A thread its host already made real-time (JACK's, below its server's own
  // priority) keeps what the host chose.
  if (pthread_getschedparam(pthread_self(), &policy, &current) == 0 && (policy == SCHED_FIFO || policy == SCHED_RR))
    return true;
  rlimit limit{};
  const long rtprio = getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY ? long(limit.rlim_cur) : -1;
  // Privileged or not, the system has the last word: ask, and on a refusal
  // ask once more within the limit alone.
  for (const bool privileged : {true, false}) {
    const int priority = GrantableRealTimePriority(wanted, sched_get_priority_min(SCHED_FIFO),
                                                   sched_get_priority_max(SCHED_FIFO), rtprio, privileged);
    if (priority <= 0) continue;
    sched_param param{};
    param.sched_priority = priority;
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) return true;
  }
  return false;
}

std::string SchedulingText(int policy, int priority, int nice) {
  switch (policy) {
    case SCHED_FIFO:
      return "SCHED_FIFO " + std::to_string(priority);
    case SCHED_RR:
      return "SCHED_RR " + std::to_string(priority);
    case SCHED_BATCH:
      return "SCHED_BATCH (nice " + std::to_string(nice) + ")";
    case SCHED_IDLE:
      return "SCHED_IDLE";
    default:
      return "SCHED_OTHER (nice " + std::to_string(nice) + ")";
  }
}

std::string CurrentThreadSchedulingText() {
  int policy = 0;
  sched_param param{};
  if (pthread_getschedparam(pthread_self(), &policy, &param) != 0) return "unknown";
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
  return SchedulingText(policy, param.sched_priority, errno == 0 ? nice : 0);
}

namespace {

// The kernel's sched_attr (its first version, 56 bytes); glibc has no
// wrapper for sched_getattr/sched_setattr.
struct SchedAttr {
  uint32_t size;
  uint32_t policy;
  uint64_t flags;
  int32_t nice;
  uint32_t priority;
  uint64_t runtime;  // for the normal policy: the slice asked for, in ns (0: the default)
  uint64_t deadline;
  uint64_t period;
  uint32_t utilMin;
  uint32_t utilMax;
};

bool ReadAttr(SchedAttr* attr) {
  *attr = SchedAttr{};
  return syscall(SYS_sched_getattr, 0, attr, unsigned(sizeof *attr), 0u) == 0;
}

}  // namespace

bool AskForShortSliceForCurrentThread() {
  thread_local int result = -1;
  if (result >= 0) return result == 1;
  result = 0;
  SchedAttr attr;
  if (!ReadAttr(&attr) || attr.policy != SCHED_OTHER) return false;
  attr.size = sizeof attr;
  attr.flags = 0;
  attr.runtime = uint64_t(kShortSliceMicroseconds) * 1000;
  // The policy and nice value stay as they are.
  if (syscall(SYS_sched_setattr, 0, &attr, 0u) != 0) return false;
  result = CurrentThreadSliceMicroseconds() == kShortSliceMicroseconds ? 1 : 0;
  return result == 1;
}

long long CurrentThreadSliceMicroseconds() {
  SchedAttr attr;
  if (!ReadAttr(&attr) || attr.policy != SCHED_OTHER) return 0;
  return static_cast<long long>(attr.runtime / 1000);
}

void TightenCurrentThreadTimerSlack() {
  thread_local bool done = false;
  if (done) return;
  done = true;
  prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
}

}  // namespace platform
