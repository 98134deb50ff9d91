#pragma once
// Another program (python3's sqlite3) holding a database file's write lock
// from its making until Release (its input closed) or its end: the lock a
// backup or sync tool takes, from outside the process.
//
// Started as a ChildProgram (fork and exec), which the thread sanitizer
// follows.
#include <QByteArray>
#include <QString>

#include <csignal>
#include <memory>

#include "tests/support/ChildProgram.h"

namespace testsupport {

class LockingProgram {
 public:
  // Exclusive: nobody else reads or writes the file. Writing: the lock of a
  // program in the middle of its own write, which lets readers in and keeps
  // every other writer out.
  enum class Hold { Exclusive, Writing };
  explicit LockingProgram(const QString& path, Hold hold = Hold::Exclusive) {
    static const char kScript[] =
        "import sqlite3,sys\n"
        "c=sqlite3.connect(sys.argv[1], isolation_level=None)\n"
        "c.execute('begin ' + sys.argv[2])\n"
        "print('locked', flush=True)\n"
        "sys.stdin.read()\n";
    ChildProgram::Setup setup;
    setup.input = true;
    const QString mode = hold == Hold::Exclusive ? QStringLiteral("exclusive") : QStringLiteral("immediate");
    // Its output stays open until it ends: a write of its own into a pipe
    // nobody reads would end it.
    program_ = std::make_unique<ChildProgram>(
        QStringLiteral("python3"), QStringList{QStringLiteral("-c"), QString::fromLatin1(kScript), path, mode}, setup);
    // Its "locked" line, once the lock is taken (or nothing, when it ended).
    locked_ = program_->Started() && program_->WaitForOutput(10000) && program_->ReadOutput().startsWith("locked");
  }
  LockingProgram(const LockingProgram&) = delete;
  LockingProgram& operator=(const LockingProgram&) = delete;
  ~LockingProgram() { Release(); }
  bool Locked() const { return locked_; }
  // Its input closed, it ends and lets go of the lock: waited for 10 s at
  // most, then ended.
  void Release() {
    if (!program_) return;
    program_->CloseInput();
    if (!program_->WaitForEnd(10000)) program_->End(SIGKILL, 5000);
    program_.reset();
  }

 private:
  std::unique_ptr<ChildProgram> program_;
  bool locked_ = false;
};

}  // namespace testsupport
