#pragma once
// Keystrokes to another running application: the seam between the hotkey
// sender and the desktop. The program's own sender works on X11 (XTest,
// with the window manager's client list to find and raise the target);
// tests install a recording one.
//
// A sender's work is done on the key worker, a thread of its own, never on
// the UI thread: raising a target waits for the window manager (up to about
// half a second) and a key text may pause, and the show must not wait for
// either. Only FocusedWindowOfThisProgram is asked on the UI thread.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace platform {

// One key press with its modifiers. The key is a virtual key code of the
// hotkey language (the original platform's layout-independent key numbers,
// US layout: 0x00 "a", 0x24 Return, 0x7A F1, ...); the sender maps it to a
// physical key. Command and Control both become Ctrl, Option becomes Alt.
struct KeyPress {
  quint8 keyCode = 0;
  bool shift = false;
  bool command = false;
  bool option = false;
  bool control = false;
  bool operator==(const KeyPress&) const = default;
};

class KeySender {
 public:
  virtual ~KeySender() = default;

  // Whether keys can be sent here at all; `reason` says why not (no X
  // display, a Wayland session without X, no XTest).
  virtual bool CanSend(QString* reason) = 0;
  // Whether an application of that name runs with a window: its window
  // class, its process's name, program file or script, or a launcher script
  // or wrapper it was started from, compared without regard to letter case.
  virtual bool IsRunning(const QString& application) = 0;
  // Raises that application's window and waits, at most about half a
  // second, until it is the active one: it has the keyboard focus, so keys
  // typed now go to it (the window manager may name it active a moment
  // later). False when it never became active.
  virtual bool Activate(const QString& application) = 0;
  // Whether keys pressed now go to the window that has the focus: no window
  // holds the keyboard to itself (a menu or list pop-up of any program, this
  // one's too, takes every key while it is open). Waits, briefly and
  // bounded, for a hold that is being let go; and whether the raised target
  // still has the focus (raised again when another window took it since).
  // Asked after the raise, before the first key.
  virtual bool KeyboardIsFree() { return true; }
  // Presses and releases the key with exactly these modifiers.
  virtual void Press(const KeyPress& key) = 0;
  // A pause written in the key text.
  virtual void Pause(int milliseconds) = 0;
  // Returns once the keys pressed so far have reached the display, so that
  // what comes after the hotkey (another program's keys, too) comes after them.
  virtual void WaitUntilDelivered() {}
  // Brings this program's own window back to the front: `window` when it is
  // not 0 (what FocusedWindowOfThisProgram gave), else this program's first
  // window.
  virtual void ActivateSelf(quintptr window) = 0;

  // Asked on the UI thread when a hotkey is fired, before its keys go out:
  // the window of this program to come back to, as the desktop names it: the
  // one that has the focus, or, when none has (a hotkey before this one left
  // its target in front), the one that had it last and is still shown; 0
  // when there is none or the desktop is not this sender's. Once the target
  // is raised the program's windows may already know they lost it.
  virtual quintptr FocusedWindowOfThisProgram() { return 0; }
  // Called from another thread to stop the sender for good: a wait under
  // way (the raise, a pause) ends at once, and nothing more is raised or
  // typed.
  virtual void Interrupt() {}

  // The sender hotkeys use: the one a test installed, else the program's own.
  static KeySender& Current();
  // Installs a sender in place of the program's own; nullptr puts it back.
  static void Install(KeySender* sender);

  // --- the key worker ---------------------------------------------------------

  // What the worker does with a sender. What it returns, when anything, is
  // run afterwards on the UI thread (a failure to tell the user, say).
  using Job = std::function<std::function<void()>(KeySender&)>;

  // Called on the UI thread; returns at once. The job runs on the key worker
  // with Current() as it is now, after every job posted before it has ended:
  // hotkeys go out in the order they were fired, a later one waiting for the
  // keys of the one before.
  static void Post(Job job);
  // Called on the UI thread: returns when every job posted so far has ended,
  // after running what they handed back to the UI thread. For tests and for
  // a program that wants the keys out before it goes on.
  static void WaitUntilIdle();
  // Called on the UI thread at quit: the jobs still waiting are dropped, the
  // one under way is interrupted (no further raise, key or pause of it), and
  // the worker ends. Nothing of them reaches the UI thread any more. A later
  // Post starts the worker again.
  static void StopSending();
};

}  // namespace platform
