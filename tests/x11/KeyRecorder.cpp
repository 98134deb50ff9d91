// A small X client that the key sender's tests type into. It opens one window
// with the given window class and title, sets _NET_WM_PID, and writes every
// key press it receives to stdout, one line each:
//
//   <key symbol of the unshifted key> <held modifiers, "+"-joined, or "-"> <server time in ms>
//
// for example "s control 123456" or "Return - 123470". It ends on SIGTERM or
// SIGINT, or after the given number of seconds (60 when not given).
//
// Usage: quorvane-key-recorder <instance> <class> <title> [seconds]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

volatile sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

std::string ModifierText(unsigned int state) {
  static const struct {
    unsigned int mask;
    const char* name;
  } kModifiers[] = {{ShiftMask, "shift"}, {LockMask, "lock"}, {ControlMask, "control"}, {Mod1Mask, "mod1"},
                    {Mod2Mask, "mod2"},   {Mod3Mask, "mod3"}, {Mod4Mask, "mod4"},       {Mod5Mask, "mod5"}};
  std::string text;
  for (const auto& modifier : kModifiers) {
    if (!(state & modifier.mask)) continue;
    if (!text.empty()) text += '+';
    text += modifier.name;
  }
  return text.empty() ? "-" : text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <instance> <class> <title> [seconds]\n", argv[0]);
    return 2;
  }
  const int seconds = argc > 4 ? std::atoi(argv[4]) : 60;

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
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 240, 120, 0,
                                            BlackPixel(display, screen), WhitePixel(display, screen));
  XSelectInput(display, window, KeyPressMask);

  XClassHint classHint{};
  classHint.res_name = argv[1];
  classHint.res_class = argv[2];
  XSetClassHint(display, window, &classHint);
  XStoreName(display, window, argv[3]);
  // Takes the keyboard focus when the window manager offers it.
  XWMHints wmHints{};
  wmHints.flags = InputHint;
  wmHints.input = True;
  XSetWMHints(display, window, &wmHints);
  const long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XMapWindow(display, window);
  XFlush(display);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!stopRequested && std::chrono::steady_clock::now() < deadline) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != KeyPress) continue;
      const KeySym sym = XLookupKeysym(&event.xkey, 0);
      const char* name = XKeysymToString(sym);
      std::printf("%s %s %lu\n", name ? name : "NoSymbol", ModifierText(event.xkey.state).c_str(),
                  static_cast<unsigned long>(event.xkey.time));
      std::fflush(stdout);
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 100);
  }
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return 0;
}
