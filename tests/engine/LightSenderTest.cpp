// The light sender without a window, on the hand clock and a recording light
// output: which passes go out for the state of the line, what a cue starts,
// the pass a cleared list asks for and when it leaves, and the line that
// comes back.
#include "engine/LightSender.h"

#include <gtest/gtest.h>

#include "lighting/LightFades.h"
#include "lighting/LightFrames.h"
#include "lighting/LightOutputState.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "tests/support/lighting/RecordingLightOutput.h"

namespace {

using GlobalMethods::LightComplete;
using GlobalMethods::LightsAreStreaming;

class LightSenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = &platform::Clock::InstallHandClock(5'000'000);
    GlobalMethods::NumberOfDMXChannels = 2;
    sender.SetTimer(&timer);
    FadesFor(10);
  }
  // Both channels fading from 0 to 255 over `seconds` from now.
  static void FadesFor(qint32 seconds) {
    for (int c = 1; c <= 2; ++c) {
      GlobalMethods::LightStartValue[c] = 0;
      GlobalMethods::LightEndValue[c] = 255;
      GlobalMethods::LightSpeed[c] = seconds;
      GlobalMethods::LightChangeStartTime[c] = double(platform::Clock::NowMicroseconds());
    }
  }
  // Both channels waiting to be sent, the fades under way.
  static void ChannelsToSend() {
    LightComplete.fill(false);
    LightsAreStreaming = true;
  }
  // The serial passes written (each goes out twice).
  size_t Passes() const { return output.writes.size() / 2; }

  platform::HandClock* clock = nullptr;
  bool running = false;
  testsupport::RecordingLightOutput output;
  platform::Timer timer{nullptr, platform::Timer::ModeOff, 0};
  LightSender sender{running};
};

TEST_F(LightSenderTest, APassLeavesUnlessTheLineIsFullOrForTheTimerWhileTheLastOneIsStillLeaving) {
  const struct {
    const char* what;
    bool cuesPass;
    bool busy;
    bool full;
    bool sent;
  } cases[] = {
      {"a cue's pass on a free line", true, false, false, true},
      {"a cue's pass while the last one leaves", true, true, false, true},
      {"a cue's pass on a full line", true, true, true, false},
      {"the timer's pass on a free line", false, false, false, true},
      {"the timer's pass while the last one leaves", false, true, false, false},
      {"the timer's pass on a full line", false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChannelsToSend();
    output.busy = c.busy;
    output.full = c.full;
    const size_t before = Passes();
    sender.RunPass(platform::Clock::NowMicroseconds(), c.cuesPass);
    EXPECT_EQ(Passes() - before, c.sent ? 1u : 0u);
  }
}

TEST_F(LightSenderTest, AStartRunsTheSenderEvery35MillisecondsAndSendsItsFirstPassAtOnce) {
  FadesFor(0);
  ChannelsToSend();
  sender.Start(platform::Clock::NowMicroseconds());
  EXPECT_EQ(timer.Mode(), platform::Timer::ModeMultiple);
  EXPECT_EQ(timer.Period(), 35);
  EXPECT_EQ(Passes(), 1u);
  // Every channel at its level: the pass after the last sends them once more
  // and the sender rests.
  sender.Tick();
  EXPECT_EQ(timer.Mode(), platform::Timer::ModeOff);
}

TEST_F(LightSenderTest, AClearedListsPassGoesWithTheSongsSoundInAShowAndWithTheNextTickWithoutOne) {
  const struct {
    const char* what;
    bool show;
  } cases[] = {
      {"a show: the loop sends it once the song is heard", true},
      {"no show: the tick sends it", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    running = c.show;
    timer.SetMode(platform::Timer::ModeMultiple);
    LightComplete.fill(true);  // the fades' channels sent as far as they have got
    LightsAreStreaming = true;
    sender.CueReached(-1, {}, 0);
    ASSERT_TRUE(sender.PassDue());
    EXPECT_EQ(Passes(), 0u) << "sent at the clearing";
    sender.Tick();
    EXPECT_EQ(Passes(), c.show ? 0u : 1u) << "the timer's pass and the channels to send again";
    EXPECT_EQ(sender.PassDue(), c.show) << "the tick took the pass meant for the song's sound";
    sender.SendDuePass();
    EXPECT_FALSE(sender.PassDue());
    EXPECT_EQ(Passes(), 1u) << "every channel did not go once";
    output.writes.clear();
  }
  // A sender at rest: a cleared list asks for no pass.
  timer.SetMode(platform::Timer::ModeOff);
  sender.CueReached(-1, {}, 0);
  EXPECT_FALSE(sender.PassDue());
}

TEST_F(LightSenderTest, ALineBackSendsEveryChannelAtOnceAndLeavesASenderAtRestAtRest) {
  LightComplete.fill(true);
  LightsAreStreaming = false;
  sender.SendStateToNewLine();
  EXPECT_EQ(Passes(), 1u);
  EXPECT_EQ(timer.Mode(), platform::Timer::ModeOff);
}

}  // namespace
