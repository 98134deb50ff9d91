// The application the cue-timing benchmark's hotkey cues type into: a small X
// client with one window (window class "QuorvaneKeyTarget", _NET_WM_PID set),
// which notes on the steady clock (CLOCK_MONOTONIC) when each key press
// arrives and writes one line per press to stdout:
//
//   <key symbol> <steady clock, microseconds>
//
// On a display without a window manager (plain Xvfb) it also stands in for
// one, so that the program's key sender finds and raises it as it would under
// a real desktop: it names itself on the root window
// (_NET_SUPPORTING_WM_CHECK), lists its window in _NET_CLIENT_LIST, and
// answers _NET_ACTIVE_WINDOW requests by giving its window the focus and
// naming it in _NET_ACTIVE_WINDOW, the first time only after
// <first-raise-ms> (a busy application under a slow window manager). When
// another window manager already runs, it is an ordinary client.
//
// "front <steady clock, microseconds>" is written when it first comes to the
// front, "ready managing" or "ready client" once the window is mapped and listed. It ends on SIGTERM
// or SIGINT, or after <seconds>.
//
// The steps of each raise are written too, for the parts of a key's way:
// "raise <us>" when a request to make its window active (_NET_ACTIVE_WINDOW,
// sent to the root) reaches it, which under another window manager it hears
// as one of the root's listeners; "focus <us>" when its window gets the
// keyboard focus (a FocusIn of the normal kind: not the passing ones a
// keyboard grab or ungrab makes).
//
// Usage: quorvane-bench-key-target <first-raise-ms> <seconds>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

volatile sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

long long SteadyMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

bool otherManager = false;
int OnError(Display*, XErrorEvent* e) {
  // SubstructureRedirect on the root is refused when a window manager has it.
  if (e->error_code == BadAccess) otherManager = true;
  return 0;
}

void SetWindowProperty(Display* d, Window on, const char* name, Window value) {
  XChangeProperty(d, on, XInternAtom(d, name, False), XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&value), 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <first-raise-ms> <seconds>\n", argv[0]);
    return 2;
  }
  const long long firstRaiseUs = std::atoll(argv[1]) * 1000;
  const long long endAt = SteadyMicroseconds() + std::atoll(argv[2]) * 1000000LL;

  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);

  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 1;
  }
  XSetErrorHandler(OnError);
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);

  // The window manager's part, unless one is there already.
  XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(display, False);
  const bool managing = !otherManager;
  // Under another window manager, the root's listeners are sent the raise
  // requests too.
  if (!managing) XSelectInput(display, root, SubstructureNotifyMask);

  const Window window = XCreateSimpleWindow(display, root, 0, 0, 320, 160, 0, BlackPixel(display, screen),
                                            WhitePixel(display, screen));
  XSelectInput(display, window, KeyPressMask | FocusChangeMask);
  XClassHint classHint{};
  char instance[] = "quorvane-bench-key-target";
  char windowClass[] = "QuorvaneKeyTarget";
  classHint.res_name = instance;
  classHint.res_class = windowClass;
  XSetClassHint(display, window, &classHint);
  XStoreName(display, window, "Cue-timing key target");
  XWMHints wmHints{};
  wmHints.flags = InputHint;
  wmHints.input = True;
  XSetWMHints(display, window, &wmHints);
  const long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XMapWindow(display, window);

  const Atom activeAtom = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  if (managing) {
    SetWindowProperty(display, root, "_NET_SUPPORTING_WM_CHECK", window);
    SetWindowProperty(display, window, "_NET_SUPPORTING_WM_CHECK", window);
    SetWindowProperty(display, root, "_NET_CLIENT_LIST", window);
    SetWindowProperty(display, root, "_NET_ACTIVE_WINDOW", 0);
  }
  XSync(display, False);
  std::printf("ready %s\n", managing ? "managing" : "client");
  std::fflush(stdout);

  long long raiseAt = -1;  // when a pending first raise is to be done
  bool raisedOnce = false;
  auto raise = [&] {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    SetWindowProperty(display, root, "_NET_ACTIVE_WINDOW", window);
    XFlush(display);
    if (!raisedOnce) {
      std::printf("front %lld\n", SteadyMicroseconds());
      std::fflush(stdout);
    }
    raisedOnce = true;
  };

  while (!stopRequested && SteadyMicroseconds() < endAt) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == KeyPress) {
        const long long at = SteadyMicroseconds();
        const char* name = XKeysymToString(XLookupKeysym(&event.xkey, 0));
        std::printf("%s %lld\n", name ? name : "NoSymbol", at);
        std::fflush(stdout);
      } else if (event.type == FocusIn && event.xfocus.window == window && event.xfocus.mode == NotifyNormal &&
                 event.xfocus.detail != NotifyPointer) {
        std::printf("focus %lld\n", SteadyMicroseconds());
        std::fflush(stdout);
      } else if (event.type == FocusOut && event.xfocus.window == window && event.xfocus.mode == NotifyNormal &&
                 event.xfocus.detail != NotifyPointer) {
        std::printf("unfocus %lld\n", SteadyMicroseconds());
        std::fflush(stdout);
      } else if (event.type == ClientMessage && event.xclient.message_type == activeAtom &&
                 event.xclient.window == window && !managing) {
        std::printf("raise %lld\n", SteadyMicroseconds());
        std::fflush(stdout);
      } else if (managing && event.type == MapRequest) {
        XMapWindow(display, event.xmaprequest.window);  // others' windows show, unmanaged
      } else if (managing && event.type == ConfigureRequest) {
        XWindowChanges changes{};
        changes.x = event.xconfigurerequest.x;
        changes.y = event.xconfigurerequest.y;
        changes.width = event.xconfigurerequest.width;
        changes.height = event.xconfigurerequest.height;
        XConfigureWindow(display, event.xconfigurerequest.window,
                         static_cast<unsigned>(event.xconfigurerequest.value_mask) &
                             (CWX | CWY | CWWidth | CWHeight),
                         &changes);
      } else if (managing && event.type == ClientMessage && event.xclient.message_type == activeAtom &&
                 event.xclient.window == window) {
        std::printf("raise %lld\n", SteadyMicroseconds());
        std::fflush(stdout);
        if (raisedOnce) raise();
        else if (raiseAt < 0) raiseAt = SteadyMicroseconds() + firstRaiseUs;
      }
    }
    int timeoutMs = 100;
    if (raiseAt >= 0) {
      const long long left = raiseAt - SteadyMicroseconds();
      if (left <= 0) {
        raiseAt = -1;
        raise();
        continue;
      }
      timeoutMs = static_cast<int>((left + 999) / 1000);
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, timeoutMs);
  }
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return 0;
}
