#pragma once
// Calls that worker threads hand to the thread an object lives on, run there
// in the order they were posted, and only while that object lives.
//
// Qt's queued calls would carry them, but Qt's queue hands them over under a
// lock of its own (a futex inside Qt) that the thread sanitizer cannot see:
// what a worker wrote before posting looked to it like a race with the
// receiving thread's reads, and where the worker's history was long (a scan
// opening thousands of songs) no suppression could tell it apart. Here the
// calls pass through a std::mutex, and Qt's queue carries only a bare wake-up.
//
// A worker holds its mailbox for as long as it likes: once the mailbox is
// closed (its object destroyed, its owner gone) what the worker posts is
// dropped, so a late result never reaches an object that is gone. What was
// posted before comes even when no one holds the mailbox any more.
#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class Mailbox : public std::enable_shared_from_this<Mailbox> {
 public:
  // Made on `home`'s thread (or for the application from any thread). The
  // calls run on `home`'s thread; the mailbox closes when `home` is destroyed.
  static std::shared_ptr<Mailbox> For(QObject* home);

  // The program's own, on the application's thread, for results that go to
  // no one object. Null while there is no application. The module reset
  // closes it before any module's reset and opens another after all of
  // them (null in between): nothing one test posted runs in the next, not
  // even the last reply of a worker that its module's reset ends.
  static std::shared_ptr<Mailbox> Program();
  // Posts to Program(); dropped while there is none.
  static void ToProgram(std::function<void()> call);

  ~Mailbox();
  Mailbox(const Mailbox&) = delete;
  Mailbox& operator=(const Mailbox&) = delete;

  // From any thread. Never waits for the home thread. Dropped once closed.
  void Post(std::function<void()> call);

  // From any thread: the calls still waiting are dropped unrun, none posted
  // later runs, and none after the one under way, if any. A call may close
  // its own mailbox.
  void Close();
  bool Closed() const;

 private:
  class Waker;
  Mailbox() = default;
  void Deliver();

  mutable std::mutex mutex_;
  std::vector<std::function<void()>> calls_;
  Waker* waker_ = nullptr;  // on the home thread; null once closed
  // Itself, while a wake-up is on its way (later posts need none): the calls
  // come even when the last holder lets go first.
  std::shared_ptr<Mailbox> waking_;
  bool closed_ = false;
  int delivering_ = 0;  // on the home thread: its calls under way (a call may turn the event loop)
};

}  // namespace platform
