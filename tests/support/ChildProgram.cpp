/*
 * Starts a program with fork and execve and follows it through its process id, a status pipe and
 * optional pipes for input and output. The constructor returns once the exec has succeeded or
 * failed, so Started() has its answer at once. Running() polls for the end and has Reap() record
 * the exit code; WaitForEnd, Signal and End build on it, while ExitCode() just returns what was
 * recorded. The readers share one output pipe and lines_, the bytes ReadLine read too far, which
 * have to be handed out before newer output.
 */
#include "tests/support/ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

namespace {

// Ends still at -1 are skipped, so pipes that were never opened can be passed too.
void CloseBoth(int fds[2]) {
  for (int i = 0; i < 2; ++i)
    if (fds[i] >= 0) ::close(fds[i]);
  fds[0] = fds[1] = -1;
}

}  // namespace

ChildProgram::ChildProgram(const QString& program, const QStringList& arguments, const Setup& setup) {
  const QString path = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
  if (path.isEmpty()) {
    error_ = program + QStringLiteral(" is not installed");
    return;
  }
  // Everything the child needs is made before the fork: between fork and
  // exec it may only make plain system calls.
  std::vector<QByteArray> args{QFile::encodeName(path)};
  for (const QString& a : arguments) args.push_back(a.toLocal8Bit());
  // These pointers lead into args, so args must not change until the exec; envp leads into vars in
  // the same way.
  std::vector<char*> argv;
  for (QByteArray& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Ours, each named variable (with its '=') taken out, then the ones set.
  std::vector<QByteArray> names, vars;
  for (const QString& v : setup.environment) {
    const QByteArray entry = v.toLocal8Bit();
    const qsizetype equals = entry.indexOf('=');
    // The '=' is kept so that the prefix test below matches whole names: "A=1" and "A" both give
    // "A=", which takes out "A=0" but leaves "AB=0". Just the first is then set anew.
    names.push_back(equals < 0 ? entry + '=' : entry.left(equals + 1));
    if (equals >= 0) vars.push_back(entry);
  }
  for (char** e = environ; *e != nullptr; ++e) {
    const QByteArray entry(*e);
    bool named = false;
    for (const QByteArray& name : names) named = named || entry.startsWith(name);
    if (!named) vars.push_back(entry);
  }
  std::vector<char*> envp;
  for (QByteArray& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);

  // Closed on exec: another program started meanwhile holds no end of them.
  int status[2] = {-1, -1}, out[2] = {-1, -1}, in[2] = {-1, -1};
  if (::pipe2(status, O_CLOEXEC) != 0 || (setup.keepOutput && ::pipe2(out, O_CLOEXEC) != 0) ||
      (setup.input && ::pipe2(in, O_CLOEXEC) != 0)) {
    error_ = QStringLiteral("no pipe: ") + QString::fromLocal8Bit(std::strerror(errno));
    CloseBoth(status);
    CloseBoth(out);
    CloseBoth(in);
    return;
  }
  const QByteArray folder = QFile::encodeName(setup.workingFolder);
  char* const* const argvp = argv.data();
  char* const* const envpp = envp.data();
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    if (setup.endWithParent) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      // If the parent ended before the prctl, its death signal would never come; a changed parent
      // id shows that.
      if (::getppid() != parent) ::_exit(127);
    }
    if (!folder.isEmpty() && ::chdir(folder.constData()) != 0) {
      const int why = errno;
      [[maybe_unused]] const ssize_t told = ::write(status[1], &why, sizeof why);
      ::_exit(127);
    }
    // dup2 leaves the copies it makes open across the exec.
    if (in[0] >= 0) ::dup2(in[0], STDIN_FILENO);
    if (out[1] >= 0) {
      ::dup2(out[1], STDOUT_FILENO);
      if (setup.mergeErrors) ::dup2(out[1], STDERR_FILENO);
    }
    ::execve(argvp[0], argvp, envpp);
    // The errno goes to the parent through the status pipe. _exit then leaves without running the
    // exit handlers or flushing the buffers copied from the parent.
    const int why = errno;
    [[maybe_unused]] const ssize_t told = ::write(status[1], &why, sizeof why);
    ::_exit(127);
  }
  ::close(status[1]);
  // The parent must give up its copy of the write end, or the output would never read as ended.
  if (out[1] >= 0) ::close(out[1]);
  if (in[0] >= 0) ::close(in[0]);
  output_ = out[0];
  input_ = in[1];
  if (child < 0) {
    error_ = QStringLiteral("no fork: ") + QString::fromLocal8Bit(std::strerror(errno));
    ::close(status[0]);
    CloseInput();
    return;
  }
  pid_ = startedPid_ = child;
  // The status pipe ends at the exec, or carries why it failed.
  int why = 0;
  ssize_t n;
  // A successful exec closes the child's write end, so the read gives 0; a failure gives the bytes
  // of its errno.
  while ((n = ::read(status[0], &why, sizeof why)) < 0 && errno == EINTR) {
  }
  ::close(status[0]);
  started_ = n == 0;
  if (!started_) {
    error_ = path + QStringLiteral(" did not run: ") + QString::fromLocal8Bit(std::strerror(why));
    // Reaps the failed child; started_ is already false, so its 127 is not taken for an exit code.
    WaitForEnd(5000);
  }
  // Non-blocking, so that ReadOutput stops at an empty pipe instead of waiting.
  if (output_ >= 0) {
    ::fcntl(output_, F_SETFL, ::fcntl(output_, F_GETFL) | O_NONBLOCK);
    if (setup.outputRoom > 0) ::fcntl(output_, F_SETPIPE_SZ, setup.outputRoom);
  }
}

ChildProgram::~ChildProgram() {
  CloseInput();
  End(SIGTERM, 5000);
  if (output_ >= 0) ::close(output_);
}

void ChildProgram::Reap(int status) {
  pid_ = -1;
  exitCode_ = WIFEXITED(status) && started_ ? WEXITSTATUS(status) : -1;
}

bool ChildProgram::Running() {
  // After the reaping pid_ is -1, which waitpid and kill would take for any child and for every
  // process; Signal and End rely on this check too.
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == 0 || (r < 0 && errno == EINTR)) return true;
  // When waitpid fails, -1 stands in as a status that is no normal exit, so the exit code stays
  // -1.
  Reap(r == pid_ ? status : -1);
  return false;
}

bool ChildProgram::WaitForEnd(int ms) {
  const QDeadlineTimer deadline(ms);
  // The child is looked at before the clock, so a wait of 0 ms still notices an end.
  while (Running()) {
    if (deadline.hasExpired()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

bool ChildProgram::Signal(int signal) { return Running() && ::kill(pid_, signal) == 0; }

bool ChildProgram::End(int signal, int ms) {
  if (!Running()) return true;
  ::kill(pid_, signal);
  ::kill(pid_, SIGCONT);  // a stopped program takes its signal once it goes on
  if (WaitForEnd(ms)) return true;
  ::kill(pid_, SIGKILL);
  // SIGKILL cannot be caught, so this wait is for the reaping; the result is false even though the
  // program has ended.
  WaitForEnd(5000);
  return false;
}

QByteArray ChildProgram::ReadOutput() {
  QByteArray got = std::exchange(lines_, QByteArray());
  char chunk[4096];
  ssize_t n = 0;
  while (output_ >= 0 && ((n = ::read(output_, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)))
    if (n > 0) got.append(chunk, n);
  return got;
}

bool ChildProgram::WaitForOutput(int ms) {
  if (output_ < 0) return false;
  pollfd ready{output_, POLLIN, 0};
  return ::poll(&ready, 1, ms) == 1;
}

QByteArray ChildProgram::ReadAllOutput(int ms) {
  QByteArray got = std::exchange(lines_, QByteArray());
  if (output_ < 0) return got;
  const QDeadlineTimer deadline(ms);
  char chunk[4096];
  while (!deadline.hasExpired()) {
    pollfd ready{output_, POLLIN, 0};
    // A time-out or an interrupted poll goes back to the deadline check.
    if (::poll(&ready, 1, int(deadline.remainingTime())) != 1) continue;
    const ssize_t n = ::read(output_, chunk, sizeof chunk);
    if (n == 0) break;  // its output ended
    if (n > 0) got.append(chunk, n);
  }
  return got;
}

// If "ab\ncd\n" arrives in one chunk, the first call returns "ab" and leaves "cd\n" in lines_, and
// the next returns "cd" without reading.
QByteArray ChildProgram::ReadLine(int ms) {
  const QDeadlineTimer deadline(ms);
  char chunk[4096];
  qsizetype end;
  while ((end = lines_.indexOf('\n')) < 0 && output_ >= 0 && !deadline.hasExpired()) {
    pollfd ready{output_, POLLIN, 0};
    if (::poll(&ready, 1, int(deadline.remainingTime())) != 1) continue;
    const ssize_t n = ::read(output_, chunk, sizeof chunk);
    if (n == 0) break;  // its output ended
    if (n > 0) lines_.append(chunk, n);
  }
  if (end < 0) return std::exchange(lines_, QByteArray());
  const QByteArray line = lines_.left(end);
  lines_.remove(0, end + 1);
  return line;
}

bool ChildProgram::Write(const QByteArray& bytes) {
  qsizetype done = 0;
  while (input_ >= 0 && done < bytes.size()) {
    // A pipe may take part of the bytes, so the loop goes on from where the last write stopped.
    const ssize_t n = ::write(input_, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return input_ >= 0;
}

void ChildProgram::CloseInput() {
  if (input_ >= 0) ::close(input_);
  // Marks the pipe as closed, so a second call does nothing and Write returns false.
  input_ = -1;
}

int RunProgram(const QString& program, const QStringList& arguments, int ms, QByteArray* output) {
  ChildProgram::Setup setup;
  setup.keepOutput = output != nullptr;
  ChildProgram child(program, arguments, setup);
  if (!child.Started()) return -1;
  // One deadline covers both steps: of 30000 ms, output that ends after 10000 leaves 20000 for the
  // program to end.
  const QDeadlineTimer deadline(ms);
  if (output) *output = child.ReadAllOutput(ms);
  if (!child.WaitForEnd(int(deadline.remainingTime()))) {
    child.End(SIGKILL, 5000);
    return -1;
  }
  return child.ExitCode();
}

}  // namespace testsupport
