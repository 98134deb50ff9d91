// Sending a hotkey to another application, and the hotkey cue list that
// sends the hotkey of the row the show moves onto.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "hotkeys/HotkeySender.h"
#include "hotkeys/QRVNHotkeySequence.h"
#include "platform/ModuleState.h"
#include "tests/support/ModuleResetCheck.h"
#include "tests/support/RecordingKeySender.h"
#include "tests/support/TestSupport.h"

using testsupport::RecordingKeySender;
using Step = RecordingKeySender::Step;

namespace {

std::vector<Step> Typed(std::initializer_list<Step> keys, bool returned = false) {
  std::vector<Step> steps{RecordingKeySender::Activated("Target")};
  steps.insert(steps.end(), keys);
  if (returned) steps.push_back(RecordingKeySender::SelfActivated());
  return steps;
}

class HotkeySender : public ::testing::Test {
 protected:
  HotkeySender() { keys.running = {"Finder", "Target"}; }
  RecordingKeySender keys;
  std::shared_ptr<testsupport::ScriptedResponder> responder = testsupport::ScriptedResponder::Install();
};

TEST_F(HotkeySender, TypesTheKeysWithTheirModifiers) {
  using R = RecordingKeySender;
  const struct {
    const char* keyText;
    std::vector<Step> steps;
  } cases[] = {
      // 37,01: one press with Command only.
      {"<command>s", Typed({R::Pressed(0x01, false, true)})},
      // 38,37,01: one press with Shift and Command.
      {"<shift><command>s", Typed({R::Pressed(0x01, true, true)})},
      // 01,02: two presses, neither with a modifier.
      {"sd", Typed({R::Pressed(0x01), R::Pressed(0x02)})},
      // 38,-99,01: the pause, then the key with the Shift held across it.
      {"<shift><pause>s", Typed({R::Paused(100), R::Pressed(0x01, true)})},
      {"<shift><pause><pause>s", Typed({R::Paused(100), R::Paused(100), R::Pressed(0x01, true)})},
      // 38 alone: a modifier is never pressed on its own.
      {"<shift>", Typed({})},
      {"s<control>", Typed({R::Pressed(0x01)})},
      // The modifiers of one key do not reach the next.
      {"Hi", Typed({R::Pressed(0x04, true), R::Pressed(0x22)})},
      {"<control><option>x!", Typed({R::Pressed(0x07, false, false, true, true), R::Pressed(0x12, true)})},
      {"<alt><windows>q", Typed({R::Pressed(0x0C, false, true, true)})},
      {"<f5><pause><return>", Typed({R::Pressed(0x60), R::Paused(100), R::Pressed(0x24)})},
      // A character without a key presses nothing (never the "a" key).
      {"x\ty", Typed({R::Pressed(0x07), R::Pressed(0x10)})},
      {"x\t", Typed({R::Pressed(0x07)})},
      // An empty key text still brings the target to the front.
      {"", Typed({})},
  };
  for (const auto& c : cases) {
    keys.steps.clear();
    GlobalMethods::SendHotKeyOSX("Target", c.keyText, false);
    EXPECT_EQ(keys.steps, c.steps) << c.keyText;
  }
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure, QString());
}

TEST_F(HotkeySender, BringsThisProgramBackOnlyWhenAsked) {
  using R = RecordingKeySender;
  GlobalMethods::SendHotKeyOSX("Target", "<command>s", true);
  EXPECT_EQ(keys.steps, Typed({R::Pressed(0x01, false, true)}, true));

  keys.steps.clear();
  GlobalMethods::SendHotKeyOSX("Target", "<command>s", false);
  EXPECT_EQ(keys.steps, Typed({R::Pressed(0x01, false, true)}, false));

  // Also with nothing to type.
  keys.steps.clear();
  GlobalMethods::SendHotKeyOSX("Target", "", true);
  EXPECT_EQ(keys.steps, Typed({}, true));
}

TEST_F(HotkeySender, ATargetThatIsNotRunningIsDroppedSilently) {
  for (bool returnWhenDone : {false, true}) {
    GlobalMethods::SendHotKeyOSX("Absent", "<command>s", returnWhenDone);
    EXPECT_TRUE(keys.steps.empty()) << "nothing typed, nothing raised, this program not brought back";
  }
  EXPECT_TRUE(responder->shown.empty());
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure, QString());
}

TEST_F(HotkeySender, ATargetThatNeverComesForwardGetsNoKeysAndIsReported) {
  keys.activates = false;
  GlobalMethods::SendHotKeyOSX("Target", "abc<return>", false);
  EXPECT_EQ(keys.steps, Typed({})) << "no key goes to whatever window is in front";

  ASSERT_EQ(responder->shown.size(), 1u);
  const platform::Dialogs::Shown& notice = responder->shown[0];
  EXPECT_EQ(notice.window, "GeneralAlertBox");
  EXPECT_FALSE(notice.modal) << "the show must not wait for the user";
  ASSERT_GE(notice.texts.size(), 2);
  EXPECT_EQ(notice.texts[0], "The hotkey could not be sent to Target.");
  EXPECT_EQ(notice.texts[1], "Target did not come to the front, so no keys were typed.");
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure,
            "The hotkey could not be sent to Target. Target did not come to the front, so no keys were typed.");

  // Asked to come back, this program does, though nothing was typed.
  keys.steps.clear();
  GlobalMethods::SendHotKeyOSX("Target", "abc", true);
  EXPECT_EQ(keys.steps, Typed({}, true));
}

TEST_F(HotkeySender, NoKeysWhereKeysCannotBeSentAndTheReasonIsReported) {
  keys.canSend = false;
  keys.cannotSendReason = "Keystrokes cannot be sent in a Wayland session.";
  GlobalMethods::SendHotKeyOSX("Target", "<command>s", true);
  EXPECT_TRUE(keys.steps.empty());

  ASSERT_EQ(responder->shown.size(), 1u);
  EXPECT_FALSE(responder->shown[0].modal);
  ASSERT_GE(responder->shown[0].texts.size(), 2);
  EXPECT_EQ(responder->shown[0].texts[0], "The hotkey could not be sent to Target.");
  EXPECT_EQ(responder->shown[0].texts[1], "Keystrokes cannot be sent in a Wayland session.");
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure,
            "The hotkey could not be sent to Target. Keystrokes cannot be sent in a Wayland session.");

  // A later failure replaces the texts of the one notice.
  keys.cannotSendReason = "No X display.";
  GlobalMethods::SendHotKeyOSX("Other", "x", false);
  ASSERT_EQ(responder->shown.size(), 2u);
  EXPECT_EQ(responder->shown[1].texts.value(0), "The hotkey could not be sent to Other.");
  EXPECT_EQ(responder->shown[1].texts.value(1), "No X display.");
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure, "The hotkey could not be sent to Other. No X display.");
}

TEST(TypeCodeList, SkipsFieldsThatAreNoKeyCode) {
  using R = RecordingKeySender;
  const struct {
    const char* codes;
    std::vector<Step> steps;
  } cases[] = {
      {"", {}},
      {"07,,10", {R::Pressed(0x07), R::Pressed(0x10)}},   // an empty field is not the "a" key
      {",07,", {R::Pressed(0x07)}},
      {"38,,01", {R::Pressed(0x01, true)}},                // the Shift waits for a real key
      {"zz,07,0x1F,1G,100,7", {R::Pressed(0x07), R::Pressed(0x07)}},
      {" 07", {}},
      {"3a,3b,00", {R::Pressed(0x00, false, false, true, true)}},  // modifiers in any letter case
      {"ff", {R::Pressed(0xFF)}},
      {"37", {}},                                          // a modifier left at the end is dropped
      {"37,-99", {R::Paused(100)}},
      {"-98,01", {R::Pressed(0x01)}},
  };
  for (const auto& c : cases) {
    RecordingKeySender keys;
    GlobalMethods::TypeCodeList(c.codes, keys);
    EXPECT_EQ(keys.steps, c.steps) << c.codes;
  }
}

TEST(HotkeySenderWin32, SendsNothing) {
  RecordingKeySender keys;
  keys.running = {"Target"};
  auto responder = testsupport::ScriptedResponder::Install();
  GlobalMethods::SendHotKeyWin32("Target", "<command>s", true, "Untitled");
  EXPECT_TRUE(keys.steps.empty());
  EXPECT_TRUE(responder->shown.empty());
}

TEST(HotkeySenderModule, TheLastFailureIsForgottenByTheReset) {
  testsupport::ExpectFreshChangedAndResetBack({
      {"GlobalMethods.HotkeySender",
       [] {
         RecordingKeySender keys;
         keys.canSend = false;
         keys.cannotSendReason = "No X display.";
         testsupport::ScriptedResponder::Install();
         GlobalMethods::SendHotKeyOSX("Target", "x", false);
       },
       [] {
         QStringList found;
         if (!GlobalMethods::LastHotkeyFailure.isEmpty()) found << GlobalMethods::LastHotkeyFailure;
         return found;
       }},
  });
}

// The cue list.

class HotkeyCueList : public ::testing::Test {
 protected:
  HotkeyCueList() {
    keys.running = {"Target"};
    list.RaiseOpen();
  }
  void AddCue(const QString& keyText, const QString& returnFlag) {
    list.AddRow({"", "00:00:01.00", "1", "Target", keyText, returnFlag, "Untitled"});
  }
  RecordingKeySender keys;
  std::shared_ptr<testsupport::ScriptedResponder> responder = testsupport::ScriptedResponder::Install();
  QRVNHotkeySequence list;
};

TEST_F(HotkeyCueList, OpensHiddenWithSevenColumns) {
  EXPECT_EQ(list.ColumnCount(), 7);
  EXPECT_TRUE(list.isHidden());

  // Its opening puts the columns back however the list was made.
  QRVNHotkeySequence other;
  other.SetColumnCount(2);
  other.show();
  other.RaiseOpen();
  EXPECT_EQ(other.ColumnCount(), 7);
  EXPECT_TRUE(other.isHidden());
}

TEST_F(HotkeyCueList, SelectingARowSendsItsHotkey) {
  using R = RecordingKeySender;
  AddCue("<command>s", "Yes");
  AddCue("Hi", "No");
  list.AddRow({"", "00:00:03.00", "3", "Absent", "x", "Yes", ""});

  list.SetListIndex(0);
  EXPECT_EQ(keys.steps, Typed({R::Pressed(0x01, false, true)}, true));

  keys.steps.clear();
  list.SetListIndex(1);
  EXPECT_EQ(keys.steps, Typed({R::Pressed(0x04, true), R::Pressed(0x22)}, false));

  // A target that is not running: nothing, and the selection stays on the row.
  keys.steps.clear();
  list.SetListIndex(2);
  EXPECT_TRUE(keys.steps.empty());
  EXPECT_EQ(list.ListIndex(), 2);

  // No row selected: nothing is sent.
  keys.steps.clear();
  list.SetListIndex(-1);
  EXPECT_TRUE(keys.steps.empty());
  EXPECT_TRUE(responder->shown.empty());
}

TEST_F(HotkeyCueList, TheReturnFlagIsYesInAnyLetterCase) {
  const struct {
    const char* cell;
    bool returned;
  } cases[] = {
      {"Yes", true}, {"yes", true}, {"YES", true}, {"yEs", true},
      {"No", false}, {"", false},   {"Y", false},  {"Yes ", false}, {"True", false},
  };
  for (const auto& c : cases) {
    list.DeleteAllRows();
    AddCue("s", c.cell);
    keys.steps.clear();
    list.SetListIndex(0);
    EXPECT_EQ(keys.steps, Typed({RecordingKeySender::Pressed(0x01)}, c.returned)) << '"' << c.cell << '"';
  }
}

}  // namespace
