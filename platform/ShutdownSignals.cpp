#include "platform/ShutdownSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <vector>

#include "platform/ModuleState.h"

static_assert(SIGTERM == platform::ShutdownSignals::kCaught[0] && SIGHUP == platform::ShutdownSignals::kCaught[1] &&
              SIGINT == platform::ShutdownSignals::kCaught[2]);

namespace platform::ShutdownSignals {

namespace {

// The pipe's end the handler writes to; -1 while nothing is caught. A
// lock-free atomic, so that the handler may read it.
std::atomic<int> writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnSignal(int signal) {
  const int saved = errno;
  const int fd = writeEnd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds requests enough: this one may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
  }
  errno = saved;
}

struct Caught {
  int readEnd = -1;
  std::unique_ptr<QSocketNotifier> notifier;
  std::function<void(int)> requested;
  bool installed = false;
  std::vector<int> ignored;  // ignored when caught, left so
};
Caught caught;
platform::ModuleReset reset("ShutdownSignals", [] { Uninstall(); });

void Deliver() {
  // Everything waiting is read first: a call below may run an event loop of
  // its own, in which the notifier fires again for what comes later.
  unsigned char numbers[64];
  for (;;) {
    const ssize_t n = ::read(caught.readEnd, numbers, sizeof numbers);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    for (ssize_t i = 0; i < n; ++i) {
      // A copy: the call may install another receiver or uninstall.
      const std::function<void(int)> requested = caught.requested;
      if (requested) requested(numbers[i]);
      if (!caught.installed) return;
    }
  }
}

}  // namespace

bool Install(std::function<void(int signal)> requested) {
  if (caught.installed) {
    caught.requested = std::move(requested);
    return true;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  caught.readEnd = fds[0];
  caught.requested = std::move(requested);
  caught.notifier = std::make_unique<QSocketNotifier>(fds[0], QSocketNotifier::Read);
  QObject::connect(caught.notifier.get(), &QSocketNotifier::activated, caught.notifier.get(), [] { Deliver(); });
  writeEnd.store(fds[1]);
  caught.installed = true;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // Calls the signal interrupts go on (a read of the disk, a wait).
  action.sa_flags = SA_RESTART;
  for (const int signal : kCaught) {
    // A signal the program was started to ignore stays ignored: nohup's
    // SIGHUP, the SIGINT of a job a shell started in the background.
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) {
      caught.ignored.push_back(signal);
      continue;
    }
    ::sigaction(signal, &action, nullptr);
  }
  return true;
}

void Uninstall() {
  if (!caught.installed) return;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (const int signal : kCaught)
    if (std::find(caught.ignored.begin(), caught.ignored.end(), signal) == caught.ignored.end())
      ::sigaction(signal, &action, nullptr);
  const int fd = writeEnd.exchange(-1);
  // It may be the notifier whose call runs now: it goes once that returns.
  caught.notifier->setEnabled(false);
  caught.notifier.release()->deleteLater();
  ::close(fd);
  ::close(caught.readEnd);
  caught = Caught();
}

}  // namespace platform::ShutdownSignals
