// A hotkey that could not be sent is shown in the shared alert, without
// waiting: the show must never stop for it.
#include <gtest/gtest.h>

#include "hotkeys/HotkeySender.h"
#include "platform/KeySender.h"
#include "tests/support/RecordingKeySender.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"

TEST(HotkeyMessages, AFailedHotkeyShowsTheSharedAlertWithoutWaitingAndALaterOneRetitlesIt) {
  testsupport::RecordingKeySender keys;
  keys.running = {"Target", "Other"};
  keys.activates = false;
  auto responder = testsupport::ScriptedResponder::Install();

  GlobalMethods::SendHotKeyOSX("Target", "abc", false);
  platform::KeySender::WaitUntilIdle();
  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_EQ(responder->shown[0].window, "GeneralAlertBox");
  EXPECT_FALSE(responder->shown[0].modal) << "the show must not wait for the user";
  ASSERT_GE(responder->shown[0].texts.size(), 2);
  EXPECT_EQ(responder->shown[0].texts[0], "The hotkey could not be sent to Target.");
  EXPECT_EQ(responder->shown[0].texts[1], "Target did not come to the front, so no keys were typed.");

  GlobalMethods::SendHotKeyOSX("Other", "x", false);
  platform::KeySender::WaitUntilIdle();
  ASSERT_EQ(responder->shown.size(), 2u);
  EXPECT_EQ(responder->shown[1].window, "GeneralAlertBox");
  EXPECT_EQ(responder->shown[1].texts.value(0), "The hotkey could not be sent to Other.");
}
