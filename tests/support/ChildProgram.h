#pragma once
// Another program a test starts (a helper of ours, an X tool, jackd,
// python3), with fork and exec.
//
// Not QProcess: QProcess starts its child with a clone that shares the
// parent's memory (vfork-like), which the thread sanitizer does not know of;
// from then on it misses real races anywhere in the process and takes some
// locked accesses for races. A plain fork it follows.
#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

class ChildProgram {
 public:
  struct Setup {
    // Its standard output kept for ReadOutput; otherwise it shares ours.
    bool keepOutput = true;
    // Its standard error into the same pipe as its output (when kept).
    bool mergeErrors = false;
    // Its standard input a pipe for Write/CloseInput; otherwise ours.
    bool input = false;
    // The folder it starts in (empty: ours).
    QString workingFolder;
    // Variables set ("NAME=value") or taken out ("NAME") of our environment,
    // which it inherits.
    QStringList environment;
    // The room of its output's pipe in bytes (0: the system's), for a
    // program whose output is read only now and then.
    int outputRoom = 0;
    // Ends with the process that started it (a test that crashes or is
    // killed at its time-out leaves no server behind).
    bool endWithParent = false;
  };

  ChildProgram() = default;
  // Starts `program` (looked up in PATH unless it holds a '/'); Started()
  // says whether it could be run.
  ChildProgram(const QString& program, const QStringList& arguments) : ChildProgram(program, arguments, Setup()) {}
  ChildProgram(const QString& program, const QStringList& arguments, const Setup& setup);
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;
  // Still running, it is ended (SIGTERM, then SIGKILL) and waited for.
  ~ChildProgram();

  // True once it was run (its exec succeeded); false with Error() saying why.
  bool Started() const { return started_; }
  QString Error() const { return error_; }
  // Its process id, also after its end (-1 when it never started).
  pid_t Pid() const { return startedPid_; }
  bool Running();
  // Waits at most `ms` for its end; true when it has ended.
  bool WaitForEnd(int ms);
  // Its exit status once it has ended by itself; -1 while it runs, when it
  // never started or when a signal ended it.
  int ExitCode() const { return exitCode_; }
  // Sends `signal`, waits `ms` for the end, then kills it; true when it
  // ended within `ms`.
  bool End(int signal, int ms);
  bool Signal(int signal);

  // What it has written to its kept output since the last read, without
  // waiting.
  QByteArray ReadOutput();
  // Waits at most `ms` for output (or its output's end); true when there is some.
  bool WaitForOutput(int ms);
  // Everything it writes until its output ends or `ms` passed.
  QByteArray ReadAllOutput(int ms);
  // Its next line of output without the line end, waiting at most `ms` for
  // it; what came of a line when its output ended or the time ran out.
  QByteArray ReadLine(int ms);

  bool Write(const QByteArray& bytes);
  void CloseInput();

 private:
  void Reap(int status);

  pid_t pid_ = -1;  // -1 once it has ended and been reaped
  pid_t startedPid_ = -1;
  bool started_ = false;
  int exitCode_ = -1;
  int output_ = -1;
  QByteArray lines_;  // output read by ReadLine past the line it returned
  int input_ = -1;
  QString error_;
};

// Runs a program to its end (killed after `ms`): its exit code, -1 when it
// did not start, a signal ended it or it ran out of time. `output`, when
// given, receives its standard output.
int RunProgram(const QString& program, const QStringList& arguments, int ms = 30000, QByteArray* output = nullptr);

}  // namespace testsupport
