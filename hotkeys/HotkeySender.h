#pragma once
// Sending a hotkey: find the running target application, bring it to the
// front, type the key text into it, and bring this program back when asked.
// Every place that fires a hotkey (the cue list, pedals, a song's ending
// hotkey, the hotkey editor) goes through SendHotKeyOSX.
#include <QString>
#include <functional>

namespace platform {
class KeySender;
}

namespace GlobalMethods {

// Where a hotkey is fired from: the stage (the show's hotkey cues, a pedal, a
// song's ending hotkey) or the hotkey events editor (its Test button, a row
// of its time-code list selected or reached by its playback).
enum class HotkeyFiredFrom { Stage, Editor };

// Sends one hotkey through platform::KeySender::Current(), on the key worker:
// it returns at once, and the keys go out after those of every hotkey fired
// before (the target's raise takes up to half a second, a pause 100 ms; the
// show never waits for them). A target that is not running gets nothing and
// the target-missing notice is told, back on the UI thread: from the editor
// each time, from the stage once per target until that target is found again
// or ForgetMissingHotkeyTargets is called (a show starts). When keys cannot
// be sent here at all, or the target never comes to the front, nothing is
// typed and the failure notice is told, back on the UI thread; the window
// layer's notices show it without waiting: a show must never stop for it.
// Before anything is posted, on the UI thread, the window layer's pop-up
// closer runs: a menu or list of this program left open would take every key
// (it also ends a drag and cancels a modal dialog). Should the keyboard still
// be held by a window when the target is in front, nothing is typed and the
// failure notice is told.
void SendHotKeyOSX(const QString& application, const QString& keyText, bool returnWhenDone,
                   HotkeyFiredFrom from = HotkeyFiredFrom::Stage);

// Whether a hotkey fired on the UI thread has yet to reach its target (its
// target raised and its keys delivered, or the hotkey failed or dropped):
// what is drawn on the display meanwhile holds the raise and the keys up, as
// the display serves one client at a time.
bool HotkeyUnderWay();

// The sender of the other desktop platform, the only one that took the
// window title; it does nothing here.
void SendHotKeyWin32(const QString& application, const QString& keyText, bool returnWhenDone,
                     const QString& windowTitle);

// Types a code list (see ParseHotkey) into the front application: modifier
// fields collect for the next key and survive a pause, "-99" pauses 100 ms,
// other fields are pressed as hex key codes. Empty fields and fields that
// are no key code are skipped; modifiers left at the end are dropped.
void TypeCodeList(const QString& codeList, platform::KeySender& sender);

// The texts of the last hotkey that could not be sent ("" when none failed),
// set on the UI thread with the notice.
extern QString& LastHotkeyFailure;

// What is told of a hotkey that could not be sent: "The hotkey could not be
// sent to <application>." and the reason. The window layer installs its
// message once at start-up (it outlives the module's reset); returns the
// notice installed before. Without one, nothing is shown.
using HotkeyFailureNotice = std::function<void(const QString& text, const QString& reason)>;
HotkeyFailureNotice InstallHotkeyFailureNotice(HotkeyFailureNotice notice);

// What is told of a hotkey whose target is not running: where it was fired
// from, "The hotkey could not be sent to <application>." and why. The window
// layer installs its message once at start-up (it outlives the module's
// reset); returns the notice installed before. Without one, nothing is shown.
// The texts are also kept as LastHotkeyFailure.
using HotkeyTargetMissingNotice =
    std::function<void(HotkeyFiredFrom from, const QString& text, const QString& reason)>;
HotkeyTargetMissingNotice InstallHotkeyTargetMissingNotice(HotkeyTargetMissingNotice notice);

// Forgets which targets of the stage's hotkeys were told missing: the next
// hotkey of each that finds no target is told again. Called when a show
// starts.
void ForgetMissingHotkeyTargets();

// What closes this program's open menus and pop-ups (ends a drag, cancels a
// modal dialog) before a hotkey's keys go out, run on the UI thread. The
// window layer installs it once at start-up (it outlives the module's
// reset); returns the one installed before. Without one, nothing is closed.
using PopupCloser = std::function<void()>;
PopupCloser InstallPopupCloser(PopupCloser closer);

}  // namespace GlobalMethods
