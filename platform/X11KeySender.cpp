#include "platform/X11KeySender.h"

#include <QGuiApplication>
#include <QStringList>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

#include "platform/TargetProcesses.h"

// Our key press type, named before Xlib defines KeyPress as an event number.
using KeyPressOfOurs = platform::KeyPress;

// Xlib last: its macros (None, Bool, Status, KeyPress...) would break the
// headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace platform {

namespace {

struct KeyOfCode {
  quint8 code;
  KeySym sym;
  int evdev;  // the key's position as the kernel numbers it (0: none)
};

// The virtual key codes of the hotkey language and the key each one is: a
// key position, as the kernel numbers it, so that the receiving application
// gets what the active layout makes of that key (the codes name positions of
// a US keyboard, whatever layout is chosen); and, for servers whose keymap
// does not number its keys that way, the unshifted symbol of that key on a US
// layout. A shifted character comes from the Shift modifier of the press, as
// on the original keyboard. Command and Control both become Ctrl, Option
// becomes Alt.
constexpr KeyOfCode kKeys[] = {
    {0x00, XK_a, 30}, {0x01, XK_s, 31}, {0x02, XK_d, 32},
    {0x03, XK_f, 33}, {0x04, XK_h, 35}, {0x05, XK_g, 34},
    {0x06, XK_z, 44}, {0x07, XK_x, 45}, {0x08, XK_c, 46},
    {0x09, XK_v, 47}, {0x0B, XK_b, 48}, {0x0C, XK_q, 16},
    {0x0D, XK_w, 17}, {0x0E, XK_e, 18}, {0x0F, XK_r, 19},
    {0x10, XK_y, 21}, {0x11, XK_t, 20}, {0x12, XK_1, 2},
    {0x13, XK_2, 3}, {0x14, XK_3, 4}, {0x15, XK_4, 5},
    {0x16, XK_6, 7}, {0x17, XK_5, 6}, {0x18, XK_equal, 13},
    {0x19, XK_9, 10}, {0x1A, XK_7, 8}, {0x1B, XK_minus, 12},
    {0x1C, XK_8, 9}, {0x1D, XK_0, 11}, {0x1E, XK_bracketright, 27},
    {0x1F, XK_o, 24}, {0x20, XK_u, 22}, {0x21, XK_bracketleft, 26},
    {0x22, XK_i, 23}, {0x23, XK_p, 25}, {0x24, XK_Return, 28},
    {0x25, XK_l, 38}, {0x26, XK_j, 36}, {0x27, XK_apostrophe, 40},
    {0x28, XK_k, 37}, {0x29, XK_semicolon, 39}, {0x2A, XK_backslash, 43},
    {0x2B, XK_comma, 51}, {0x2C, XK_slash, 53}, {0x2D, XK_n, 49},
    {0x2E, XK_m, 50}, {0x2F, XK_period, 52}, {0x30, XK_Tab, 15},
    {0x31, XK_space, 57}, {0x32, XK_grave, 41}, {0x33, XK_BackSpace, 14},
    {0x35, XK_Escape, 1}, {0x37, XK_Control_L, 29}, {0x38, XK_Shift_L, 42},
    {0x3A, XK_Alt_L, 56}, {0x3B, XK_Control_L, 29}, {0x47, XK_Clear, 0},
    {0x4C, XK_KP_Enter, 96}, {0x60, XK_F5, 63}, {0x61, XK_F6, 64},
    {0x62, XK_F7, 65}, {0x63, XK_F3, 61}, {0x64, XK_F8, 66},
    {0x65, XK_F9, 67}, {0x67, XK_F11, 87}, {0x69, XK_F13, 183},
    {0x6B, XK_F14, 184}, {0x6D, XK_F10, 68}, {0x6F, XK_F12, 88},
    {0x71, XK_F15, 185}, {0x72, XK_Insert, 110}, {0x73, XK_Home, 102},
    {0x74, XK_Page_Up, 104}, {0x75, XK_Delete, 111}, {0x76, XK_F4, 62},
    {0x77, XK_End, 107}, {0x78, XK_F2, 60}, {0x79, XK_Page_Down, 109},
    {0x7A, XK_F1, 59}, {0x7B, XK_Left, 105}, {0x7C, XK_Right, 106},
    {0x7D, XK_Down, 108}, {0x7E, XK_Up, 103},
};

// The table entry of a virtual key code; nullptr for a code with no key.
const KeyOfCode* KeyFor(quint8 keyCode) {
  for (const KeyOfCode& key : kKeys)
    if (key.code == keyCode) return &key;
  return nullptr;
}

// X numbers the keys of an evdev keymap as the kernel does, plus 8.
constexpr int kEvdevOffset = 8;

// Whether the server's key numbers are the kernel's (the keymap's key code
// names say "evdev"), so that a key position can be pressed directly.
bool KeymapNumbersKeysAsEvdev(Display* display) {
  XkbDescPtr keyboard = XkbAllocKeyboard();
  if (!keyboard) return false;
  bool evdev = false;
  if (XkbGetNames(display, XkbKeycodesNameMask, keyboard) == Success && keyboard->names &&
      keyboard->names->keycodes) {
    char* name = XGetAtomName(display, keyboard->names->keycodes);
    if (name) {
      evdev = std::string(name).rfind("evdev", 0) == 0;
      XFree(name);
    }
  }
  XkbFreeKeyboard(keyboard, 0, True);
  return evdev;
}

// How long Activate waits for the window manager.
constexpr auto kActivateWait = std::chrono::milliseconds(500);
// How long a window IsRunning found is taken again by Activate.
constexpr auto kJustFoundFor = std::chrono::milliseconds(100);
// How long KeyboardIsFree waits for a window that holds the keyboard: a
// pop-up being closed lets go within a round trip or two; a hold that lasts
// longer is not ours to end, and the show does not wait for it.
constexpr auto kKeyboardWait = std::chrono::milliseconds(250);
constexpr auto kKeyboardRetry = std::chrono::milliseconds(10);

// A window of the client list may close while we read its properties; Xlib's
// default error handler would then end the program. Errors are ignored while
// one of these lives. No round trip before it: an error of an earlier
// request that comes in meanwhile is ignored as well (none needs seeing).
class IgnoreXErrors {
 public:
  explicit IgnoreXErrors(Display* display) : display_(display) {
    previous_ = XSetErrorHandler(&IgnoreXErrors::Ignore);
  }
  ~IgnoreXErrors() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  IgnoreXErrors(const IgnoreXErrors&) = delete;
  IgnoreXErrors& operator=(const IgnoreXErrors&) = delete;

 private:
  static int Ignore(Display*, XErrorEvent*) { return 0; }
  Display* display_;
  XErrorHandler previous_ = nullptr;
};

// A property of 32-bit items (windows, cardinals); empty when it is missing.
std::vector<unsigned long> LongsProperty(Display* display, Window window, const char* name, Atom type) {
  std::vector<unsigned long> values;
  Atom actualType = 0;
  int actualFormat = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, name, False);
  if (XGetWindowProperty(display, window, property, 0, 1 << 16, False, type, &actualType, &actualFormat, &count,
                         &remaining, &data) == Success &&
      data) {
    if (actualType == type && actualFormat == 32) {
      const auto* items = reinterpret_cast<const unsigned long*>(data);
      values.assign(items, items + count);
    }
    XFree(data);
  }
  return values;
}

// Whether a FocusIn or FocusOut of a window says that the keyboard focus
// came into it (or its children) or left it: not the passing ones of a
// keyboard grab, nor those of the window under the pointer while the focus
// is on the root, nor a move between the window and its own children.
bool FocusMoved(const XFocusChangeEvent& event) {
  return (event.mode == NotifyNormal || event.mode == NotifyWhileGrabbed) && event.detail != NotifyPointer &&
         event.detail != NotifyInferior && event.detail != NotifyPointerRoot && event.detail != NotifyDetailNone;
}

Window ActiveWindow(Display* display) {
  // The root window is always there: no error to ignore, and no round trips
  // to the server for the error handler's sake on every look.
  const auto active = LongsProperty(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  return active.empty() ? 0 : active.front();
}

// Whether `window` or one of its children has the keyboard focus now.
bool HasFocus(Display* display, Window window) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  if (focus == window) return true;
  if (focus == 0 || focus == PointerRoot) return false;
  // A window that keeps the focus on a child of its own: seen only when the
  // window manager names it active (no walk up the tree for every raise).
  if (ActiveWindow(display) != window) return false;
  IgnoreXErrors ignore(display);  // the child may go meanwhile
  const Window root = DefaultRootWindow(display);
  for (Window w = focus; w && w != root;) {
    Window rootOfTree = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, w, &rootOfTree, &parent, &children, &count)) return false;
    if (children) XFree(children);
    if (parent == window) return true;
    w = parent;
  }
  return false;
}

// The parts of a window's class, the names its application gives it.
QStringList ClassOfWindow(Display* display, Window window) {
  QStringList names;
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint)) {
    if (hint.res_name) {
      names << QString::fromLocal8Bit(hint.res_name);
      XFree(hint.res_name);
    }
    if (hint.res_class) {
      names << QString::fromLocal8Bit(hint.res_class);
      XFree(hint.res_class);
    }
  }
  return names;
}

}  // namespace

namespace {

// A window the user works in (a document window or a dialog), not a menu, a
// list pop-up or a tool tip, which go before the hotkey's keys.
bool IsWorkWindow(const QWindow* window) {
  if (!window || !window->isVisible()) return false;
  const Qt::WindowType type = window->type();
  return type == Qt::Window || type == Qt::Dialog;
}

bool OnX11() { return qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb"); }

}  // namespace

X11KeySender::X11KeySender() : wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  // A hotkey that leaves its target in front takes the focus from all our
  // windows; the one the user was in is known from here on.
  if (OnX11() && QThread::currentThread() == qGuiApp->thread()) {
    if (IsWorkWindow(QGuiApplication::focusWindow())) lastFocused_ = QGuiApplication::focusWindow();
    focusWatch_ = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, [this](QWindow* window) {
      if (IsWorkWindow(window)) lastFocused_ = window;
    });
  }
}

X11KeySender::~X11KeySender() {
  QObject::disconnect(focusWatch_);
  if (display_) XCloseDisplay(display_);
  if (wakeFd_ >= 0) close(wakeFd_);
}

Display* X11KeySender::Connection() {
  // Opened by the thread that first uses the sender, the key worker; Qt's
  // own display is another connection. (Xlib's process-wide state is made
  // thread-safe by libX11 itself since 1.8, which calls XInitThreads on
  // loading.)
  if (!display_ && !triedToOpen_) {
    triedToOpen_ = true;
    display_ = XOpenDisplay(nullptr);
  }
  return display_;
}

bool X11KeySender::CanSend(QString* reason) {
  auto why = [reason](const QString& text) {
    if (reason) *reason = text;
    return false;
  };
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
      return why(QStringLiteral("This is a Wayland session without X11 (DISPLAY is not set): keys cannot be sent "
                                "to other applications on Wayland."));
    return why(QStringLiteral("There is no X display (DISPLAY is not set): keys cannot be sent to other applications."));
  }
  Display* display = Connection();
  if (!display)
    return why(QStringLiteral("The X display \"%1\" cannot be opened: keys cannot be sent to other applications.")
                   .arg(qEnvironmentVariable("DISPLAY")));
  // Asked once per connection: a server does not lose an extension.
  if (!checkedXTest_) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    hasXTest_ = XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor);
    checkedXTest_ = true;
  }
  if (!hasXTest_)
    return why(QStringLiteral("The X server has no XTest extension: keys cannot be sent to other applications."));
  // Asked here, before the target is raised, not with the first key.
  LearnKeymap(display);
  if (reason) reason->clear();
  return true;
}

void X11KeySender::LearnKeymap(Display* display) {
  // Once per connection: a server keeps its key numbering.
  if (checkedKeymap_) return;
  evdevKeymap_ = KeymapNumbersKeysAsEvdev(display);
  checkedKeymap_ = true;
}

X11KeySender::KnownClient& X11KeySender::Known(Display* display, unsigned long window) {
  const auto pid = LongsProperty(display, window, "_NET_WM_PID", XA_CARDINAL);
  const unsigned long now = pid.empty() || pid.front() > static_cast<unsigned long>(INT_MAX) ? 0 : pid.front();
  const auto it = known_.find(window);
  // The server may give a window's number to another client once the first
  // has gone: a window of another process is read afresh.
  if (it != known_.end() && it->second.pid == now) return it->second;
  KnownClient client;
  client.pid = now;
  client.classes = ClassOfWindow(display, window);
  if (now) client.process = RunningProcesses().process(long(now));
  return known_[window] = std::move(client);
}

unsigned long X11KeySender::FindClient(const QString& application) {
  Display* display = Connection();
  if (!display || application.isEmpty()) return 0;
  IgnoreXErrors ignore(display);
  const ProcessTable& processes = RunningProcesses();
  const auto clients = LongsProperty(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW);
  for (auto it = known_.begin(); it != known_.end();)
    it = std::find(clients.begin(), clients.end(), it->first) == clients.end() ? known_.erase(it) : std::next(it);
  // First a window whose own application has that name: by its class, or
  // by its process (its program file, its script...).
  for (const unsigned long window : clients) {
    const KnownClient& client = Known(display, window);
    for (const QString& name : client.classes) {
      // A window without a class has empty names; they name nothing.
      if (!name.isEmpty() && name.compare(application, Qt::CaseInsensitive) == 0) return window;
    }
    if (client.process && ProcessIsNamed(application, *client.process, processes)) return window;
  }
  // Then one started by a launcher of that name (a script that starts the
  // program, a wrapper): only when no window is the application's own, so
  // that a program started from another's terminal does not take its keys.
  const long self = long(getpid());
  for (const unsigned long window : clients) {
    KnownClient& client = known_[window];
    if (!client.process) continue;
    if (!client.launchers) client.launchers = LaunchersOf(*client.process, processes, self);
    if (LauncherIsNamed(application, *client.launchers, processes)) return window;
  }
  return 0;
}

bool X11KeySender::MakeActive(unsigned long window, RaiseEnd until) {
  lastRaise_ = {};
  Display* display = Connection();
  if (!display || !window) return false;
  const Window root = DefaultRootWindow(display);
  const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  {
    IgnoreXErrors ignore(display);
    // What an earlier raise left unread is of no use to this one, and is
    // dropped without a round trip: every raise ends its listening to a
    // window within the sync below, so nothing of a window listened to
    // before is still on its way.
    while (XEventsQueued(display, QueuedAlready) > 0) {
      XEvent stale;
      XNextEvent(display, &stale);
    }
    // The window manager answers by giving the window the keyboard focus,
    // and then by naming it in the root's _NET_ACTIVE_WINDOW. Both are
    // listened for before the request goes, so that an answer that comes
    // before the wait begins is not missed. The root only while raising, so
    // that its other changes do not pile up unread; the window until the
    // next raise, since it may be gone by then (here, errors are ignored).
    XSelectInput(display, root, PropertyChangeMask);
    if (watched_ && watched_ != window) XSelectInput(display, watched_, NoEventMask);
    XSelectInput(display, window, FocusChangeMask);
    watched_ = window;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = active;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // asked for by the user, as a pager would
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = 0;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XRaiseWindow(display, window);
  }
  const bool madeActive = WaitUntilActive(window, active, until);
  // Goes with the next request: no round trip before the keys.
  XSelectInput(display, root, NoEventMask);
  return madeActive;
}

bool X11KeySender::WaitUntilActive(unsigned long window, unsigned long activeAtom, RaiseEnd until) {
  Display* display = display_;
  const Window root = DefaultRootWindow(display);
  // Waited for on the steady clock, not the show's: a test's hand clock
  // would never end the wait.
  const auto deadline = std::chrono::steady_clock::now() + kActivateWait;
  bool look = true;  // the window may be active already, or the answer in
  bool focused = false;
  for (;;) {
    // The keys go where the keyboard focus is: once the window has it, the
    // keys can go, without waiting for the window manager to name it
    // active as well.
    if (focused && until == RaiseEnd::Focused) {
      lastRaise_.end = Raise::End::Active;
      lastRaise_.focused = true;
      return true;
    }
    if (look) {
      look = false;
      ++lastRaise_.looks;
      // A raise that ends on the focus looks once, at the focus itself: the
      // window may have it already, and then no FocusIn comes (the window
      // manager's name for the active window may lag behind it).
      const bool active = until == RaiseEnd::Named ? ActiveWindow(display) == window : HasFocus(display, window);
      if (active) {
        lastRaise_.end = Raise::End::Active;
        lastRaise_.focused = until == RaiseEnd::Focused;
        return true;
      }
    }
    // What the connection has read already first (a look reads on), then
    // what the server sends meanwhile. Each change of the active window is
    // looked at: it may name another window, or none on the way.
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == PropertyNotify && event.xproperty.window == root && event.xproperty.atom == activeAtom) {
        ++lastRaise_.answers;
        look = until == RaiseEnd::Named;
      } else if ((event.type == FocusIn || event.type == FocusOut) && event.xfocus.window == window &&
                 FocusMoved(event.xfocus)) {
        // In order: a focus the window got and lost again before the wait
        // saw it does not count.
        focused = event.type == FocusIn;
      }
    }
    if (look || (focused && until == RaiseEnd::Focused)) continue;
    if (interrupted_) {
      lastRaise_.end = Raise::End::Interrupted;
      return false;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      lastRaise_.end = Raise::End::TimeLimit;
      return false;
    }
    pollfd ends[2] = {{ConnectionNumber(display), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    const int ready = poll(ends, wakeFd_ >= 0 ? 2 : 1, int(left.count()));
    if (ready == 0) ++lastRaise_.timedWaits;
  }
}

bool X11KeySender::Wait(std::chrono::milliseconds time) {
  std::unique_lock<std::mutex> lock(waitMutex_);
  return !waitEnded_.wait_for(lock, time, [this] { return interrupted_.load(); });
}

void X11KeySender::Interrupt() {
  {
    std::lock_guard<std::mutex> lock(waitMutex_);
    interrupted_ = true;
  }
  waitEnded_.notify_all();
  // Wakes a raise waiting for the window manager; stays readable, as the
  // sender stays interrupted.
  if (wakeFd_ >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
  }
}

bool X11KeySender::IsRunning(const QString& application) {
  const unsigned long window = FindClient(application);
  justFound_ = window;
  justFoundFor_ = application;
  justFoundAt_ = std::chrono::steady_clock::now();
  return window != 0;
}

bool X11KeySender::Activate(const QString& application) {
  if (interrupted_) return false;
  // A hotkey asks whether its target runs and then raises it: the window
  // just found is raised without reading the client list again (were it
  // gone meanwhile, it does not become active, as when it goes during the
  // raise).
  const bool fresh = std::chrono::steady_clock::now() - justFoundAt_ < kJustFoundFor;
  const unsigned long window =
      justFound_ && fresh && justFoundFor_ == application ? justFound_ : FindClient(application);
  justFound_ = 0;
  raisedTarget_ = 0;
  if (!MakeActive(window, RaiseEnd::Focused)) return false;
  raisedTarget_ = window;
  return true;
}

bool X11KeySender::TargetKeptFocus() {
  if (!raisedTarget_ || raisedTarget_ != watched_) return true;
  // What came after the raise's end, up to the last reply read: in order,
  // as the focus moved.
  bool kept = true;
  while (XEventsQueued(display_, QueuedAlready) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if ((event.type == FocusIn || event.type == FocusOut) && event.xfocus.window == raisedTarget_ &&
        FocusMoved(event.xfocus))
      kept = event.type == FocusIn;
  }
  return kept;
}

bool X11KeySender::KeyboardIsFree() {
  justFound_ = 0;
  if (interrupted_) return false;
  Display* display = Connection();
  if (!display) return false;
  const Window root = DefaultRootWindow(display);
  const auto deadline = std::chrono::steady_clock::now() + kKeyboardWait;
  for (;;) {
    // One client at a time can hold the keyboard: when ours may take it,
    // nobody else holds it, and the keys go where the focus is. Let go at
    // once, before any key goes out.
    if (XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess) {
      // The server takes this connection's requests in order: the keys
      // that follow find the keyboard let go, with no round trip for it.
      XUngrabKeyboard(display, CurrentTime);
      XFlush(display);
      // The grab's answer comes after every focus change before it. The
      // target may have lost the focus again since its raise (a window
      // taking late the focus it was given before, this program's own
      // among them): raised again, so that no key goes elsewhere.
      if (TargetKeptFocus()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      const unsigned long target = raisedTarget_;
      if (!MakeActive(target, RaiseEnd::Focused)) return false;
      continue;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (!Wait(kKeyboardRetry)) return false;  // interrupted
  }
}

void X11KeySender::Press(const KeyPressOfOurs& key) {
  justFound_ = 0;
  if (interrupted_) return;
  Display* display = Connection();
  if (!display) return;
  const KeyOfCode* entry = KeyFor(key.keyCode);
  if (!entry) return;
  LearnKeymap(display);
  auto codeOf = [&](const KeyOfCode& k) -> KeyCode {
    if (evdevKeymap_ && k.evdev > 0 && k.evdev + kEvdevOffset <= 255) return KeyCode(k.evdev + kEvdevOffset);
    return XKeysymToKeycode(display, k.sym);
  };
  const KeyCode code = codeOf(*entry);
  if (!code) return;
  std::vector<KeyCode> modifiers;
  auto hold = [&](quint8 modifierCode) {
    const KeyOfCode* modifier = KeyFor(modifierCode);
    const KeyCode x = modifier ? codeOf(*modifier) : 0;
    if (x && std::find(modifiers.begin(), modifiers.end(), x) == modifiers.end()) modifiers.push_back(x);
  };
  if (key.command || key.control) hold(0x3B);
  if (key.option) hold(0x3A);
  if (key.shift) hold(0x38);
  for (const KeyCode modifier : modifiers) XTestFakeKeyEvent(display, modifier, True, CurrentTime);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) XTestFakeKeyEvent(display, *it, False, CurrentTime);
  // Sent now; the next key need not wait for the server's answer, as the
  // server takes them in order.
  XFlush(display);
}

void X11KeySender::WaitUntilDelivered() {
  // One round trip for the whole hotkey, after its last key: the keys are
  // only flushed, and the server may take another client's requests (its
  // keys, its keyboard grab) before them.
  if (display_) XSync(display_, False);
}

void X11KeySender::Pause(int milliseconds) {
  // On the key worker: the show goes on meanwhile.
  if (milliseconds > 0) Wait(std::chrono::milliseconds(milliseconds));
}

quintptr X11KeySender::FocusedWindowOfThisProgram() {
  // Asked before the keys go out: once the target is in front, Qt may hear
  // that its window lost the focus and know none any more.
  if (!OnX11()) return 0;
  if (QWindow* focus = QGuiApplication::focusWindow()) {
    if (IsWorkWindow(focus)) lastFocused_ = focus;
    return focus->winId();
  }
  // None of ours has it: a hotkey before this one left its target in front.
  // This program comes back as it was, with the window the user was in.
  if (IsWorkWindow(lastFocused_)) return lastFocused_->winId();
  return 0;
}

void X11KeySender::ActivateSelf(quintptr focused) {
  justFound_ = 0;
  raisedTarget_ = 0;
  if (interrupted_) return;
  Display* display = Connection();
  if (!display) return;
  unsigned long self = focused;
  if (!self) {
    IgnoreXErrors ignore(display);
    const auto clients = LongsProperty(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW);
    for (const unsigned long window : clients) {
      const auto pid = LongsProperty(display, window, "_NET_WM_PID", XA_CARDINAL);
      if (!pid.empty() && pid.front() == static_cast<unsigned long>(getpid())) {
        self = window;
        break;
      }
    }
  }
  // Nothing is typed after it: the window manager is waited for, so that
  // this program is the active one when the hotkey has ended.
  MakeActive(self, RaiseEnd::Named);
}

}  // namespace platform
