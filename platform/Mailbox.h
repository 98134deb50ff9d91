#pragma once
// Calls that worker threads hand to the thread an object lives on, run there
// in the order they were posted.
//
// Qt's queued calls would carry them, but Qt's queue hands them over under a
// lock of its own (a futex inside Qt) that the thread sanitizer cannot see:
// what a worker wrote before posting looked to it like a race with the
// receiving thread's reads, and where the worker's history was long (a scan
// opening thousands of songs) no suppression could tell it apart. Here the
// calls pass through a std::mutex, and Qt's queue carries only a bare wake-up.
#include <QObject>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class Mailbox : public QObject {
 public:
  // Lives on the thread of `home`, where the calls run.
  explicit Mailbox(QObject* home);
  ~Mailbox() override;

  // From any thread. Never waits for the home thread. Dropped once closed.
  void Post(std::function<void()> call);

  // On the home thread: the calls still waiting are dropped unrun, none
  // posted later runs, and none after the one under way, if any. An owner
  // that goes closes its mailbox and lets Qt delete it (deleteLater), so one
  // of its calls may end it.
  void Close();

 protected:
  bool event(QEvent* event) override;

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> calls_;
  bool woken_ = false;  // a wake-up is on its way: later posts need none
  bool closed_ = false;
};

}  // namespace platform
