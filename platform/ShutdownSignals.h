#pragma once
// The signals that ask the program to end: SIGTERM (a logout or a shutdown),
// SIGHUP (the terminal it was started from closed) and SIGINT (Ctrl+C). Left
// to their default they end the process at once, and the settings changed
// since start, the unsaved work and the lock of the settings go with it.
// Caught here, each becomes a call on the thread that installed the catch,
// from its event loop, so that the program ends the way its Quit command
// ends it.
//
// The handler only writes the signal's number into a pipe of its own (all a
// signal handler may safely do); a notifier on the pipe's other end makes
// the call. Signals that come while a call runs (a question of the quit
// still open) are delivered too: the receiver decides what a repeat means.
#include <functional>

namespace platform::ShutdownSignals {

// The signals caught, in the order they are installed.
inline constexpr int kCaught[] = {15 /* SIGTERM */, 1 /* SIGHUP */, 2 /* SIGINT */};

// From now on each caught signal calls `requested` with its number, on this
// thread (which must run an event loop). A signal the process was started to
// ignore (nohup, a shell's background job) stays ignored. Installing again
// replaces `requested`. False, with nothing changed, when no pipe could be
// made.
bool Install(std::function<void(int signal)> requested);

// The signals end the process again (those ignored stay ignored); the pipe
// is closed. Also the module's reset.
void Uninstall();

}  // namespace platform::ShutdownSignals
