#include "hotkeys/HotkeySender.h"

#include <QSet>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "hotkeys/HotkeyKeys.h"
#include "platform/KeySender.h"
#include "platform/ModuleState.h"
#include "platform/Notice.h"

namespace GlobalMethods {

namespace {
struct State {
  QString LastHotkeyFailure;
};
State state;

// The targets of the stage's hotkeys told missing, case folded: each is
// told once, until it is found again or a show starts. Kept by the key
// worker, which finds them; cleared on the UI thread.
struct MissingTargets {
  std::mutex mutex;
  QSet<QString> told;
};
MissingTargets& Missing() {
  static MissingTargets missing;
  return missing;
}

// Hotkeys fired and not yet at their target.
std::atomic<int> hotkeysUnderWay{0};
platform::ModuleReset reset("GlobalMethods.HotkeySender", [] {
  state = State();
  ForgetMissingHotkeyTargets();
  hotkeysUnderWay.store(0);
});

// A hotkey on its way to its target, from its firing until its keys are
// delivered (or it failed, or found no target), or until its job is dropped
// unrun.
class UnderWay {
 public:
  UnderWay() { hotkeysUnderWay.fetch_add(1); }
  ~UnderWay() { Over(); }
  UnderWay(const UnderWay&) = delete;
  UnderWay& operator=(const UnderWay&) = delete;
  void Over() {
    if (!over_.exchange(true)) hotkeysUnderWay.fetch_sub(1);
  }

 private:
  std::atomic<bool> over_{false};
};

// The pause a "<pause>" writes: 6 ticks of 1/60 s.
constexpr int kPauseMilliseconds = 100;

// A field read as a key code: hex digits only, and a value a key code can hold.
bool ReadKeyCode(const QString& field, quint8* code) {
  if (field.isEmpty() || field.size() > 2) return false;
  uint value = 0;
  for (QChar ch : field) {
    const int digit = QStringLiteral("0123456789ABCDEF").indexOf(ch.toUpper());
    if (digit < 0) return false;
    value = value * 16 + uint(digit);
  }
  *code = quint8(value);
  return true;
}

platform::Notice<const QString&, const QString&>& FailureNotice() {
  static platform::Notice<const QString&, const QString&> notice;
  return notice;
}

platform::Notice<HotkeyFiredFrom, const QString&, const QString&>& MissingNotice() {
  static platform::Notice<HotkeyFiredFrom, const QString&, const QString&> notice;
  return notice;
}

platform::Notice<>& PopupCloserHook() {
  static platform::Notice<> closer;
  return closer;
}

// Tells the user without stopping the show (the window layer's notice shows
// it without waiting). Made on the key worker, run on the UI thread.
std::function<void()> ReportFailure(const QString& application, const QString& reason) {
  return [application, reason] {
    const QString big = QStringLiteral("The hotkey could not be sent to %1.").arg(application);
    state.LastHotkeyFailure = big + QLatin1Char(' ') + reason;
    FailureNotice()(big, reason);
  };
}

// A target that is not running: the editor is told each time (its user is
// trying the hotkey out), the stage once per target, until it is found again
// or the next show starts (the notice stays until its OK). Made on the key
// worker, run on the UI thread.
std::function<void()> ReportMissing(HotkeyFiredFrom from, const QString& application) {
  if (from == HotkeyFiredFrom::Stage) {
    std::lock_guard<std::mutex> lock(Missing().mutex);
    const QString key = application.toCaseFolded();
    if (Missing().told.contains(key)) return {};
    Missing().told.insert(key);
  }
  return [from, application] {
    const QString shown = application.isEmpty() ? QStringLiteral("its application") : application;
    const QString big = QStringLiteral("The hotkey could not be sent to %1.").arg(shown);
    const QString reason =
        from == HotkeyFiredFrom::Stage
            ? QStringLiteral("%1 is not running: no window of it is open, so its keys were dropped. The show goes "
                             "on; this is told once until %1 is found again.")
                  .arg(shown)
            : QStringLiteral("%1 is not running: no window of it is open, so no keys were typed.").arg(shown);
    state.LastHotkeyFailure = big + QLatin1Char(' ') + reason;
    MissingNotice()(from, big, reason);
  };
}

// The hotkey's work on the key worker; what is to be told on the UI thread.
std::function<void()> Send(platform::KeySender& sender, const QString& application, const QString& codes,
                           bool returnWhenDone, quintptr self, HotkeyFiredFrom from, UnderWay& underWay) {
  // Over by the job's end at the latest, before the worker counts it done.
  const struct OverAtEnd {
    UnderWay& underWay;
    ~OverAtEnd() { underWay.Over(); }
  } overAtEnd{underWay};
  QString reason;
  if (!sender.CanSend(&reason)) {
    if (reason.isEmpty()) reason = QStringLiteral("Keystrokes cannot be sent to other applications here.");
    return ReportFailure(application, reason);
  }
  // A target that is not running is no failure of the show: the cue counts
  // as fired, and this program stays in front. Whoever fired it is told.
  if (!sender.IsRunning(application)) return ReportMissing(from, application);
  {
    std::lock_guard<std::mutex> lock(Missing().mutex);
    Missing().told.remove(application.toCaseFolded());
  }

  if (!sender.Activate(application)) {
    // Typing now would put the keys into whatever window is in front.
    // The raise may have half happened; this program goes back in front
    // when the hotkey asked for it.
    if (returnWhenDone) sender.ActivateSelf(self);
    return ReportFailure(application,
                         QStringLiteral("%1 did not come to the front, so no keys were typed.").arg(application));
  }

  if (!sender.KeyboardIsFree()) {
    // A menu or list holds the keyboard: the keys would go into it (and
    // could choose one of its items), not into the target.
    if (returnWhenDone) sender.ActivateSelf(self);
    return ReportFailure(application,
                         QStringLiteral("A menu or another window holds the keyboard, so no keys were typed."));
  }

  TypeCodeList(codes, sender);
  sender.WaitUntilDelivered();
  underWay.Over();
  if (returnWhenDone) sender.ActivateSelf(self);
  return {};
}
}  // namespace

QString& LastHotkeyFailure = state.LastHotkeyFailure;

bool HotkeyUnderWay() { return hotkeysUnderWay.load() > 0; }

HotkeyFailureNotice InstallHotkeyFailureNotice(HotkeyFailureNotice notice) {
  return FailureNotice().Install(std::move(notice));
}

HotkeyTargetMissingNotice InstallHotkeyTargetMissingNotice(HotkeyTargetMissingNotice notice) {
  return MissingNotice().Install(std::move(notice));
}

void ForgetMissingHotkeyTargets() {
  std::lock_guard<std::mutex> lock(Missing().mutex);
  Missing().told.clear();
}

PopupCloser InstallPopupCloser(PopupCloser closer) { return PopupCloserHook().Install(std::move(closer)); }

void TypeCodeList(const QString& codeList, platform::KeySender& sender) {
  platform::KeyPress pending;
  for (const QString& field : codeList.split(QLatin1Char(','))) {
    if (field.compare(QLatin1String("3B"), Qt::CaseInsensitive) == 0) {
      pending.control = true;
    } else if (field.compare(QLatin1String("37"), Qt::CaseInsensitive) == 0) {
      pending.command = true;
    } else if (field.compare(QLatin1String("38"), Qt::CaseInsensitive) == 0) {
      pending.shift = true;
    } else if (field.compare(QLatin1String("3A"), Qt::CaseInsensitive) == 0) {
      pending.option = true;
    } else if (field == QLatin1String("-99")) {
      sender.Pause(kPauseMilliseconds);  // the modifiers stay pending
    } else if (ReadKeyCode(field, &pending.keyCode)) {
      sender.Press(pending);
      pending = platform::KeyPress();
    }
    // Anything else (an empty field above all) would read as 0, the "a" key:
    // it presses nothing and leaves the pending modifiers as they are.
  }
}

void SendHotKeyOSX(const QString& application, const QString& keyText, bool returnWhenDone, HotkeyFiredFrom from) {
  const QString codes = ParseHotkey(keyText);
  // First, so that the window to come back to is not a pop-up about to go.
  PopupCloserHook()();
  // The window to come back to is known only here: once the target is in
  // front, this program's windows may hear that they lost the focus.
  const quintptr self = returnWhenDone ? platform::KeySender::Current().FocusedWindowOfThisProgram() : 0;
  // Over once the keys are delivered, or at the latest when the job has gone (run or dropped).
  auto underWay = std::make_shared<UnderWay>();
  platform::KeySender::Post([application, codes, returnWhenDone, self, from, underWay](platform::KeySender& sender) {
    return Send(sender, application, codes, returnWhenDone, self, from, *underWay);
  });
}

void SendHotKeyWin32(const QString&, const QString&, bool, const QString&) {}

}  // namespace GlobalMethods
