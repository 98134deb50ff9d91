#pragma once
// The program's own key sender: X11 with the XTest extension. Targets are
// found through the window manager's client list (EWMH), by each window's
// class or by the process behind it (_NET_WM_PID): its name, its program
// file, its script, or else a launcher it was started from (TargetProcesses).
//
// One sender is used by one thread at a time (the key worker's): it opens an
// X connection of its own on first use, never Qt's, since one Xlib display
// must not be used by two threads at once. FocusedWindowOfThisProgram reads
// Qt's windows only and belongs to the UI thread; Interrupt may come from any
// thread.
//
// No X header here: Xlib's macros (KeyPress, None, Bool, Status...) would
// clash with ours and with Qt's names in every file that includes this one.
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/KeySender.h"
#include "platform/TargetProcesses.h"

struct _XDisplay;

namespace platform {

class X11KeySender : public KeySender {
 public:
  X11KeySender();
  ~X11KeySender() override;
  X11KeySender(const X11KeySender&) = delete;
  X11KeySender& operator=(const X11KeySender&) = delete;

  bool CanSend(QString* reason) override;
  bool IsRunning(const QString& application) override;
  bool Activate(const QString& application) override;
  bool KeyboardIsFree() override;
  void Press(const KeyPress& key) override;
  void Pause(int milliseconds) override;
  void WaitUntilDelivered() override;
  void ActivateSelf(quintptr focused) override;
  quintptr FocusedWindowOfThisProgram() override;
  void Interrupt() override;

  // How the last raise (Activate, ActivateSelf) went, for tests; read on the
  // thread that raised.
  struct Raise {
    enum class End { NotAsked, Active, TimeLimit, Interrupted };
    End end = End::NotAsked;
    int looks = 0;       // reads of the active window
    int answers = 0;     // changes of the active window seen while waiting
    int timedWaits = 0;  // waits that ran out their time without news
    bool focused = false;  // ended on the window's getting the keyboard focus
  };
  const Raise& LastRaise() const { return lastRaise_; }

 private:
  // The connection, opened on first use and kept until the sender goes.
  _XDisplay* Connection();
  // Whether the server numbers its keys as the kernel does, asked once.
  void LearnKeymap(_XDisplay* display);
  // The first window of the client list whose class or process is named
  // `application`, else the first started by a launcher of that name; 0
  // when there is none.
  unsigned long FindClient(const QString& application);
  // What is known of a listed window: read when it is first seen (or seen
  // with another process), kept while it stays listed.
  struct KnownClient {
    unsigned long pid = 0;
    QStringList classes;
    std::optional<ProcessFacts> process;
    std::optional<std::vector<ProcessFacts>> launchers;  // read when first asked for
  };
  KnownClient& Known(_XDisplay* display, unsigned long window);
  // When a raise has reached its end: the window has the keyboard focus
  // (the keys can go), or the window manager names it active as well.
  enum class RaiseEnd { Focused, Named };
  // Asks the window manager to make `window` active and waits, bounded,
  // until it is (`until`).
  bool MakeActive(unsigned long window, RaiseEnd until);
  // The wait of MakeActive, with the root's property changes and the
  // window's focus changes selected: ends when `window` has the focus or is
  // named the active one (`activeAtom`: _NET_ACTIVE_WINDOW), as `until`
  // says, at the time limit, or when the sender is interrupted.
  bool WaitUntilActive(unsigned long window, unsigned long activeAtom, RaiseEnd until);
  // Whether the target Activate raised last still has the keyboard focus,
  // from the focus changes read since its raise; true when there is none.
  bool TargetKeptFocus();
  // Waits that long, or less when the sender is interrupted meanwhile;
  // false when it was.
  bool Wait(std::chrono::milliseconds time);

  std::atomic<bool> interrupted_{false};
  std::mutex waitMutex_;
  std::condition_variable waitEnded_;
  // Readable once the sender is interrupted: ends a wait on the X connection.
  int wakeFd_ = -1;

  _XDisplay* display_ = nullptr;
  bool triedToOpen_ = false;
  bool checkedKeymap_ = false;
  bool evdevKeymap_ = false;  // key positions can be pressed by the kernel's numbers
  bool checkedXTest_ = false;
  bool hasXTest_ = false;
  // The window IsRunning found last, for Activate right after it (within
  // 100 ms); 0 once anything else was done.
  unsigned long justFound_ = 0;
  QString justFoundFor_;
  std::chrono::steady_clock::time_point justFoundAt_;
  Raise lastRaise_;
  // The window whose focus changes the last raise listened for; left so
  // until the next raise, which stops it.
  unsigned long watched_ = 0;
  // The window Activate made active last, until anything else is raised.
  unsigned long raisedTarget_ = 0;
  std::unordered_map<unsigned long, KnownClient> known_;
  // The last of this program's windows that had the keyboard focus, kept on
  // the UI thread from the sender's making on: what a hotkey comes back to
  // when none of them has the focus as it fires.
  QPointer<QWindow> lastFocused_;
  QMetaObject::Connection focusWatch_;
};

}  // namespace platform
