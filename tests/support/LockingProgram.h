#pragma once
// Another program (python3's sqlite3) holding a database file's write lock
// from its making until Release (its input closed) or its end: the lock a
// backup or sync tool takes, from outside the process.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

class LockingProgram {
 public:
  explicit LockingProgram(const QString& path) {
    process_.start(QStringLiteral("python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import sqlite3,sys\n"
                                   "c=sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                   "c.execute('begin exclusive')\n"
                                   "print('locked', flush=True)\n"
                                   "sys.stdin.read()\n"),
                    path});
    locked_ = process_.waitForReadyRead(10000);
  }
  LockingProgram(const LockingProgram&) = delete;
  LockingProgram& operator=(const LockingProgram&) = delete;
  ~LockingProgram() { Release(); }
  bool Locked() const { return locked_; }
  void Release() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel();
    process_.waitForFinished(10000);
  }

 private:
  QProcess process_;
  bool locked_ = false;
};

}  // namespace testsupport
