#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/ThreadPriority.h"
#include "platform/media/AudioOutput.h"

namespace {

struct GrantCase {
  const char* what;
  int wanted, policyMin, policyMax;
  long rtprioLimit;
  bool privileged;
  int expected;
};

TEST(ThreadPriority, GrantablePriorityKeepsToThePolicyAndTheLimit) {
  const GrantCase cases[] = {
      {"unlimited: as asked", 70, 1, 99, -1, false, 70},
      {"no real-time allowed (limit 0)", 70, 1, 99, 0, false, 0},
      {"limit below the wish", 70, 1, 99, 20, false, 20},
      {"limit above the wish", 70, 1, 99, 95, false, 70},
      {"privileged ignores the limit", 70, 1, 99, 0, true, 70},
      {"wish above the policy's top", 150, 1, 99, -1, false, 99},
      {"wish below the policy's bottom", 0, 1, 99, -1, false, 1},
      {"privileged still within the policy", 150, 1, 99, 0, true, 99},
      {"a policy without priorities", 70, 0, 0, -1, true, 0},
      {"a range the system could not give", 70, -1, -1, -1, true, 0},
  };
  for (const GrantCase& c : cases)
    EXPECT_EQ(platform::GrantableRealTimePriority(c.wanted, c.policyMin, c.policyMax, c.rtprioLimit, c.privileged),
              c.expected)
        << c.what;
}

TEST(ThreadPriority, SchedulingTextNamesPolicyAndPriority) {
  EXPECT_EQ(platform::SchedulingText(SCHED_FIFO, 70, 0), "SCHED_FIFO 70");
  EXPECT_EQ(platform::SchedulingText(SCHED_RR, 5, 0), "SCHED_RR 5");
  EXPECT_EQ(platform::SchedulingText(SCHED_OTHER, 0, -5), "SCHED_OTHER (nice -5)");
  EXPECT_EQ(platform::SchedulingText(SCHED_BATCH, 0, 3), "SCHED_BATCH (nice 3)");
  EXPECT_EQ(platform::SchedulingText(SCHED_IDLE, 0, 19), "SCHED_IDLE");
}

// Asked on a thread of its own: either it gets SCHED_FIFO, or it keeps the
// scheduling it had.
TEST(ThreadPriority, RaiseGivesRealTimeOrLeavesTheThreadAsItWas) {
  bool raised = false;
  std::string before, after;
  std::thread([&] {
    before = platform::CurrentThreadSchedulingText();
    raised = platform::RaiseCurrentThreadToRealTime(platform::kAudioThreadPriority);
    after = platform::CurrentThreadSchedulingText();
  }).join();
  EXPECT_EQ(before.rfind("SCHED_OTHER", 0), 0u) << before;
  if (raised)
    EXPECT_EQ(after.rfind("SCHED_FIFO ", 0), 0u) << after;
  else
    EXPECT_EQ(after, before);
}

// The real-time Null output's thread asks before its first block and says
// what it got; a hand-driven one mixes on the caller's thread and says
// nothing.
TEST(ThreadPriority, NullOutputReportsItsAudioThread) {
  platform::media::NullOutput hand(platform::media::NullOutput::Clock::Hand);
  hand.AdvanceFrames(512);
  EXPECT_EQ(hand.AudioThreadScheduling(), "");

  bool allowed = false;
  std::thread([&] { allowed = platform::RaiseCurrentThreadToRealTime(platform::kAudioThreadPriority); }).join();
  platform::media::NullOutput real(platform::media::NullOutput::Clock::RealTime);
  std::string seen;
  for (int i = 0; i < 5000 && seen.empty(); ++i) {
    seen = real.AudioThreadScheduling();
    if (seen.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(seen.empty());
  if (allowed)
    EXPECT_EQ(seen, "SCHED_FIFO " + std::to_string(platform::kAudioThreadPriority));
  else
    EXPECT_EQ(seen.rfind("SCHED_OTHER", 0), 0u) << seen;
}

}  // namespace

// On a kernel that takes a slice for the normal policy (Linux 6.12 and
// later) the thread has it afterwards; elsewhere nothing changes.
TEST(ThreadPriority, AShortSliceIsKeptWhereTheKernelTakesItAndTheSchedulingStaysAsItWas) {
  std::thread([] {
    const std::string before = platform::CurrentThreadSchedulingText();
    const bool took = platform::AskForShortSliceForCurrentThread();
    EXPECT_EQ(platform::CurrentThreadSchedulingText(), before);
    if (took) EXPECT_EQ(platform::CurrentThreadSliceMicroseconds(), platform::kShortSliceMicroseconds);
    else EXPECT_NE(platform::CurrentThreadSliceMicroseconds(), platform::kShortSliceMicroseconds);
    // Asked again: the same answer.
    EXPECT_EQ(platform::AskForShortSliceForCurrentThread(), took);
  }).join();
}
