// Sending a hotkey to another application.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <memory>
#include <vector>

#include "hotkeys/HotkeySender.h"
#include "platform/KeySender.h"
#include "platform/ModuleState.h"
#include "tests/support/ModuleResetCheck.h"
#include "tests/support/RecordingKeySender.h"
#include "tests/support/TestSupport.h"

using testsupport::BlockingKeySender;
using testsupport::RecordingKeySender;
using Step = RecordingKeySender::Step;

namespace {

// Records what the sender tells of a failed hotkey, in place of the window
// layer's message, and which thread told it; puts the notice before back.
struct FailureRecorder {
  struct Told {
    QString text, reason;
    QThread* thread;
  };
  FailureRecorder()
      : previous(GlobalMethods::InstallHotkeyFailureNotice([this](const QString& text, const QString& reason) {
          told.push_back({text, reason, QThread::currentThread()});
        })) {}
  ~FailureRecorder() { GlobalMethods::InstallHotkeyFailureNotice(std::move(previous)); }
  FailureRecorder(const FailureRecorder&) = delete;
  FailureRecorder& operator=(const FailureRecorder&) = delete;

  std::vector<Told> told;
  GlobalMethods::HotkeyFailureNotice previous;
};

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
  FailureRecorder failures;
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
    keys.ClearSteps();
    GlobalMethods::SendHotKeyOSX("Target", c.keyText, false);
    EXPECT_EQ(keys.Steps(), c.steps) << c.keyText;
  }
  EXPECT_TRUE(failures.told.empty());
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure, QString());
}

TEST_F(HotkeySender, BringsThisProgramBackOnlyWhenAsked) {
  using R = RecordingKeySender;
  GlobalMethods::SendHotKeyOSX("Target", "<command>s", true);
  EXPECT_EQ(keys.Steps(), Typed({R::Pressed(0x01, false, true)}, true));

  keys.ClearSteps();
  GlobalMethods::SendHotKeyOSX("Target", "<command>s", false);
  EXPECT_EQ(keys.Steps(), Typed({R::Pressed(0x01, false, true)}, false));

  // Also with nothing to type.
  keys.ClearSteps();
  GlobalMethods::SendHotKeyOSX("Target", "", true);
  EXPECT_EQ(keys.Steps(), Typed({}, true));
}

// Records what the sender tells of a hotkey whose target is not running.
struct MissingRecorder {
  struct Told {
    GlobalMethods::HotkeyFiredFrom from;
    QString text, reason;
    QThread* thread;
  };
  MissingRecorder()
      : previous(GlobalMethods::InstallHotkeyTargetMissingNotice(
            [this](GlobalMethods::HotkeyFiredFrom from, const QString& text, const QString& reason) {
              told.push_back({from, text, reason, QThread::currentThread()});
            })) {}
  ~MissingRecorder() { GlobalMethods::InstallHotkeyTargetMissingNotice(std::move(previous)); }
  MissingRecorder(const MissingRecorder&) = delete;
  MissingRecorder& operator=(const MissingRecorder&) = delete;

  // The applications told of, in order.
  QStringList Texts() const {
    QStringList texts;
    for (const Told& t : told) texts << t.text;
    return texts;
  }
  std::vector<Told> told;
  GlobalMethods::HotkeyTargetMissingNotice previous;
};

const QString kAbsentOnStage =
    "Absent is not running: no window of it is open, so its keys were dropped. The show goes on; this is told once "
    "until Absent is found again.";

TEST_F(HotkeySender, ATargetThatIsNotRunningGetsNothingAndTheStageIsToldOncePerTarget) {
  MissingRecorder missing;
  for (bool returnWhenDone : {false, true}) {
    GlobalMethods::SendHotKeyOSX("Absent", "<command>s", returnWhenDone);
    EXPECT_TRUE(keys.Steps().empty()) << "nothing typed, nothing raised, this program not brought back";
  }
  platform::KeySender::WaitUntilIdle();
  ASSERT_EQ(missing.told.size(), 1u) << "a target is told once, not at every cue of it";
  EXPECT_EQ(missing.told[0].from, GlobalMethods::HotkeyFiredFrom::Stage);
  EXPECT_EQ(missing.told[0].text, "The hotkey could not be sent to Absent.");
  EXPECT_EQ(missing.told[0].reason, kAbsentOnStage);
  EXPECT_EQ(missing.told[0].thread, QCoreApplication::instance()->thread());
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure, "The hotkey could not be sent to Absent. " + kAbsentOnStage);
  EXPECT_TRUE(failures.told.empty()) << "no failure of the sending itself";

  // Another target is told of its own; one told of, in another letter case, is not.
  GlobalMethods::SendHotKeyOSX("Elsewhere", "x", false);
  GlobalMethods::SendHotKeyOSX("ABSENT", "x", false);
  platform::KeySender::WaitUntilIdle();
  EXPECT_EQ(missing.Texts(), (QStringList{"The hotkey could not be sent to Absent.",
                                          "The hotkey could not be sent to Elsewhere."}));

  // Found again, then gone again: told again.
  keys.running = {"Absent"};
  GlobalMethods::SendHotKeyOSX("absent", "s", false);
  platform::KeySender::WaitUntilIdle();
  keys.running = {};
  GlobalMethods::SendHotKeyOSX("Absent", "s", false);
  platform::KeySender::WaitUntilIdle();
  EXPECT_EQ(missing.told.size(), 3u);
  EXPECT_EQ(keys.Steps(),
            (std::vector<Step>{RecordingKeySender::Activated("absent"), RecordingKeySender::Pressed(0x01)}));

  // A new show tells every missing target again.
  GlobalMethods::ForgetMissingHotkeyTargets();
  GlobalMethods::SendHotKeyOSX("Absent", "s", false);
  GlobalMethods::SendHotKeyOSX("Elsewhere", "s", false);
  GlobalMethods::SendHotKeyOSX("Absent", "s", false);
  platform::KeySender::WaitUntilIdle();
  EXPECT_EQ(missing.Texts().mid(3), (QStringList{"The hotkey could not be sent to Absent.",
                                                 "The hotkey could not be sent to Elsewhere."}));
}

// The editor's user is trying the hotkey out: told each time, and not
// counted for the stage.
TEST_F(HotkeySender, ATargetThatIsNotRunningIsToldToTheEditorEachTime) {
  MissingRecorder missing;
  for (int i = 0; i < 2; ++i)
    GlobalMethods::SendHotKeyOSX("Absent", "s", true, GlobalMethods::HotkeyFiredFrom::Editor);
  GlobalMethods::SendHotKeyOSX("", "s", false, GlobalMethods::HotkeyFiredFrom::Editor);
  GlobalMethods::SendHotKeyOSX("Absent", "s", false);
  platform::KeySender::WaitUntilIdle();
  EXPECT_TRUE(keys.Steps().empty());
  ASSERT_EQ(missing.told.size(), 4u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(missing.told[i].from, GlobalMethods::HotkeyFiredFrom::Editor);
  EXPECT_EQ(missing.told[0].reason, "Absent is not running: no window of it is open, so no keys were typed.");
  EXPECT_EQ(missing.told[2].text, "The hotkey could not be sent to its application.");
  EXPECT_EQ(missing.told[3].from, GlobalMethods::HotkeyFiredFrom::Stage);
  EXPECT_EQ(missing.told[3].reason, kAbsentOnStage);
}

TEST_F(HotkeySender, ATargetThatNeverComesForwardGetsNoKeysAndIsReported) {
  keys.activates = false;
  GlobalMethods::SendHotKeyOSX("Target", "abc<return>", false);
  EXPECT_EQ(keys.Steps(), Typed({})) << "no key goes to whatever window is in front";

  ASSERT_EQ(failures.told.size(), 1u);
  EXPECT_EQ(failures.told[0].text, "The hotkey could not be sent to Target.");
  EXPECT_EQ(failures.told[0].reason, "Target did not come to the front, so no keys were typed.");
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure,
            "The hotkey could not be sent to Target. Target did not come to the front, so no keys were typed.");

  // Asked to come back, this program does, though nothing was typed.
  keys.ClearSteps();
  GlobalMethods::SendHotKeyOSX("Target", "abc", true);
  EXPECT_EQ(keys.Steps(), Typed({}, true));
}

// A menu or list left open (this program's or another's) holds the keyboard:
// every key typed then goes into it, not into the target in front.
TEST_F(HotkeySender, WhileAWindowHoldsTheKeyboardNoKeysAreTypedAndItIsReported) {
  keys.keyboardFree = false;
  for (bool returnWhenDone : {false, true}) {
    SCOPED_TRACE(returnWhenDone ? "coming back" : "staying");
    failures.told.clear();
    keys.ClearSteps();
    GlobalMethods::SendHotKeyOSX("Target", "next<enter>", returnWhenDone);
    // Raised, nothing typed; this program comes back when the hotkey asks.
    EXPECT_EQ(keys.Steps(), Typed({}, returnWhenDone));
    ASSERT_EQ(failures.told.size(), 1u);
    EXPECT_EQ(failures.told[0].text, "The hotkey could not be sent to Target.");
    EXPECT_EQ(failures.told[0].reason, "A menu or another window holds the keyboard, so no keys were typed.");
    EXPECT_EQ(GlobalMethods::LastHotkeyFailure,
              "The hotkey could not be sent to Target. A menu or another window holds the keyboard, so no keys "
              "were typed.");
  }
  // Once it is let go, the keys go out again.
  keys.keyboardFree = true;
  keys.ClearSteps();
  GlobalMethods::SendHotKeyOSX("Target", "s", false);
  EXPECT_EQ(keys.Steps(), Typed({RecordingKeySender::Pressed(0x01)}));
}

// This program's open menus and lists would take the keys: the window
// layer's closer runs first, on the UI thread, before the window to come
// back to is asked for (a closing pop-up may hold the focus) and before
// anything reaches the key worker.
TEST(HotkeyPopupCloser, RunsOnTheUIThreadBeforeTheFocusIsAskedAndAnythingIsSent) {
  struct Sender : RecordingKeySender {
    quintptr FocusedWindowOfThisProgram() override {
      events << "focus asked";
      return 0;
    }
    size_t StepsNow() const { return steps.size(); }  // nothing is on the worker yet
    QStringList events;
  } keys;
  keys.running = {"Target", "Finder"};
  QThread* closedOn = nullptr;
  const GlobalMethods::PopupCloser previous = GlobalMethods::InstallPopupCloser([&] {
    keys.events << QStringLiteral("closed after %1 steps").arg(keys.StepsNow());
    closedOn = QThread::currentThread();
  });
  const struct {
    const char* application;
    bool returnWhenDone;
    QStringList events;
  } cases[] = {
      {"Target", true, {"closed after 0 steps", "focus asked"}},
      {"Target", false, {"closed after 0 steps"}},  // no window to come back to is asked for
      // Whether the target runs is known on the key worker only.
      {"Absent", true, {"closed after 0 steps", "focus asked"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.application);
    keys.ClearSteps();
    keys.events.clear();
    closedOn = nullptr;
    GlobalMethods::SendHotKeyOSX(c.application, "s", c.returnWhenDone);
    EXPECT_EQ(keys.events, c.events);
    EXPECT_EQ(closedOn, QCoreApplication::instance()->thread());
    platform::KeySender::WaitUntilIdle();
  }
  GlobalMethods::InstallPopupCloser(previous);
}

TEST_F(HotkeySender, NoKeysWhereKeysCannotBeSentAndTheReasonIsReported) {
  keys.canSend = false;
  keys.cannotSendReason = "Keystrokes cannot be sent in a Wayland session.";
  GlobalMethods::SendHotKeyOSX("Target", "<command>s", true);
  EXPECT_TRUE(keys.Steps().empty());

  ASSERT_EQ(failures.told.size(), 1u);
  EXPECT_EQ(failures.told[0].text, "The hotkey could not be sent to Target.");
  EXPECT_EQ(failures.told[0].reason, "Keystrokes cannot be sent in a Wayland session.");
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure,
            "The hotkey could not be sent to Target. Keystrokes cannot be sent in a Wayland session.");

  // A later failure is told again (the window layer's alert takes its texts).
  keys.cannotSendReason = "No X display.";
  GlobalMethods::SendHotKeyOSX("Other", "x", false);
  platform::KeySender::WaitUntilIdle();
  ASSERT_EQ(failures.told.size(), 2u);
  EXPECT_EQ(failures.told[1].text, "The hotkey could not be sent to Other.");
  EXPECT_EQ(failures.told[1].reason, "No X display.");
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure, "The hotkey could not be sent to Other. No X display.");
}

// The hotkeys go out on the key worker: the show never waits for a target
// to come to the front nor for a pause.

TEST(HotkeyWorker, FiringReturnsWhileTheTargetComesForwardAndLaterHotkeysWaitForItsKeys) {
  using R = RecordingKeySender;
  BlockingKeySender keys;
  keys.running = {"Slow", "Next"};
  FailureRecorder failures;
  GlobalMethods::SendHotKeyOSX("Slow", "ab", true);
  ASSERT_TRUE(keys.WaitUntilBlocked()) << "the hotkey came back only after its target was in front";
  GlobalMethods::SendHotKeyOSX("Next", "c", false);
  GlobalMethods::SendHotKeyOSX("Slow", "<pause>d", false);
  EXPECT_EQ(keys.StepsSoFar(), std::vector<Step>{R::Activated("Slow")})
      << "no later hotkey begins before the keys of the one before are typed";

  keys.Release();
  EXPECT_EQ(keys.Steps(), (std::vector<Step>{R::Activated("Slow"), R::Pressed(0x00), R::Pressed(0x0B),
                                             R::SelfActivated(), R::Activated("Next"), R::Pressed(0x08),
                                             R::Activated("Slow"), R::Paused(100), R::Pressed(0x02)}));
  EXPECT_FALSE(keys.TimedOut());
  EXPECT_TRUE(failures.told.empty());
}

TEST(HotkeyWorker, AFailureIsToldOnTheUIThreadWhenItsEventLoopComesRound) {
  RecordingKeySender keys;
  keys.running = {"Target"};
  keys.activates = false;
  FailureRecorder failures;
  GlobalMethods::SendHotKeyOSX("Target", "a", false);
  // The event loop turns as the program's does; a guard, never a measure.
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (failures.told.empty() && std::chrono::steady_clock::now() < guard)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_EQ(failures.told.size(), 1u);
  EXPECT_EQ(failures.told[0].text, "The hotkey could not be sent to Target.");
  EXPECT_EQ(failures.told[0].thread, QCoreApplication::instance()->thread());
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure,
            "The hotkey could not be sent to Target. Target did not come to the front, so no keys were typed.");
  EXPECT_EQ(keys.Steps(), std::vector<Step>{RecordingKeySender::Activated("Target")});
}

TEST(HotkeyWorker, StoppingWhileATargetComesForwardDropsTheRestAndDoesNotWaitForIt) {
  using R = RecordingKeySender;
  BlockingKeySender keys;
  keys.running = {"Slow"};
  FailureRecorder failures;
  GlobalMethods::SendHotKeyOSX("Slow", "ab", true);
  ASSERT_TRUE(keys.WaitUntilBlocked());
  GlobalMethods::SendHotKeyOSX("Slow", "c", false);

  platform::KeySender::StopSending();
  EXPECT_TRUE(keys.Interrupted());
  EXPECT_FALSE(keys.TimedOut()) << "the stop waited for the raise to end by itself";
  // Neither the keys of the one under way nor the hotkey waiting went out,
  // and nothing is told of them.
  EXPECT_EQ(keys.StepsSoFar(), std::vector<Step>{R::Activated("Slow")});
  QCoreApplication::processEvents();
  EXPECT_TRUE(failures.told.empty());
  EXPECT_EQ(GlobalMethods::LastHotkeyFailure, QString());

  // A hotkey fired later starts the worker again.
  RecordingKeySender next;
  next.running = {"Slow"};
  GlobalMethods::SendHotKeyOSX("Slow", "c", false);
  EXPECT_EQ(next.Steps(), (std::vector<Step>{R::Activated("Slow"), R::Pressed(0x08)}));
}

TEST(HotkeyWorker, TheResetBetweenTestsEndsARaiseUnderWay) {
  BlockingKeySender keys;
  keys.running = {"Slow"};
  GlobalMethods::SendHotKeyOSX("Slow", "a", false);
  ASSERT_TRUE(keys.WaitUntilBlocked());
  platform::ResetAllModules();
  EXPECT_TRUE(keys.Interrupted());
  EXPECT_FALSE(keys.TimedOut());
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
    EXPECT_EQ(keys.Steps(), c.steps) << c.codes;
  }
}

TEST(HotkeySenderWin32, SendsNothing) {
  RecordingKeySender keys;
  keys.running = {"Target"};
  FailureRecorder failures;
  GlobalMethods::SendHotKeyWin32("Target", "<command>s", true, "Untitled");
  EXPECT_TRUE(keys.Steps().empty());
  EXPECT_TRUE(failures.told.empty());
}

TEST(HotkeySenderModule, TheLastFailureIsForgottenByTheReset) {
  testsupport::ExpectFreshChangedAndResetBack({
      {"GlobalMethods.HotkeySender",
       [] {
         RecordingKeySender keys;
         keys.canSend = false;
         keys.cannotSendReason = "No X display.";
         GlobalMethods::SendHotKeyOSX("Target", "x", false);
       },
       [] {
         QStringList found;
         if (!GlobalMethods::LastHotkeyFailure.isEmpty()) found << GlobalMethods::LastHotkeyFailure;
         return found;
       }},
  });
}

}  // namespace
