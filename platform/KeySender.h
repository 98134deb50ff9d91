#pragma once
// Keystrokes to another running application: the seam between the hotkey
// sender and the desktop. The program's own sender works on X11 (XTest,
// with the window manager's client list to find and raise the target);
// tests install a recording one.
#include <QString>
#include <QtGlobal>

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
  // Whether an application of that name runs (its process name or its
  // window class, compared without regard to letter case) with a window.
  virtual bool IsRunning(const QString& application) = 0;
  // Raises that application's window and waits, at most about half a
  // second, until it is the active one. False when it never became active.
  virtual bool Activate(const QString& application) = 0;
  // Presses and releases the key with exactly these modifiers.
  virtual void Press(const KeyPress& key) = 0;
  // A pause written in the key text.
  virtual void Pause(int milliseconds) = 0;
  // Brings this program's own window back to the front.
  virtual void ActivateSelf() = 0;

  // The sender hotkeys use: the one a test installed, else the program's own.
  static KeySender& Current();
  // Installs a sender in place of the program's own; nullptr puts it back.
  static void Install(KeySender* sender);
};

}  // namespace platform
