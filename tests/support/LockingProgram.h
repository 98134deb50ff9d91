#pragma once
// Another program (python3's sqlite3) holding a database file's write lock
// from its making until Release (its input closed) or its end: the lock a
// backup or sync tool takes, from outside the process.
//
// Started with fork and exec rather than QProcess: QProcess starts its child
// with a clone that shares the parent's memory (vfork-like), after which the
// thread sanitizer no longer sees the starting thread's locks, and every
// later access of that thread to data a worker shares under a mutex is
// reported as a race. A plain fork it follows.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

class LockingProgram {
 public:
  explicit LockingProgram(const QString& path) {
    // Closed on exec: another program started meanwhile holds no end of them.
    int input[2], output[2];
    if (::pipe2(input, O_CLOEXEC) != 0) return;
    if (::pipe2(output, O_CLOEXEC) != 0) {
      ::close(input[0]);
      ::close(input[1]);
      return;
    }
    const QByteArray file = QFile::encodeName(path);
    static const char kScript[] =
        "import sqlite3,sys\n"
        "c=sqlite3.connect(sys.argv[1], isolation_level=None)\n"
        "c.execute('begin exclusive')\n"
        "print('locked', flush=True)\n"
        "sys.stdin.read()\n";
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only calls a child of a threaded process may make; dup2 leaves
      // the two it makes open across the exec.
      ::dup2(input[0], STDIN_FILENO);
      ::dup2(output[1], STDOUT_FILENO);
      ::execlp("python3", "python3", "-c", kScript, file.constData(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    input_ = input[1];
    // Open until it ends: a write of its own into a pipe nobody reads would end it.
    output_ = output[0];
    if (pid_ < 0) {
      Release();
      return;
    }
    // Its "locked" line, once the lock is taken (or nothing, when it ended).
    pollfd ready{output_, POLLIN, 0};
    char line[16] = {};
    locked_ = ::poll(&ready, 1, 10000) == 1 && ::read(output_, line, sizeof line - 1) > 0 &&
              QByteArray(line).startsWith("locked");
  }
  LockingProgram(const LockingProgram&) = delete;
  LockingProgram& operator=(const LockingProgram&) = delete;
  ~LockingProgram() { Release(); }
  bool Locked() const { return locked_; }
  // Its input closed, it ends and lets go of the lock: waited for.
  void Release() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
    if (pid_ > 0) Wait();
    if (output_ >= 0) ::close(output_);
    output_ = -1;
  }

 private:
  // Waited for 10 s at most, then ended.
  void Wait() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  bool locked_ = false;
};

}  // namespace testsupport
