#include "tests/support/JackServer.h"

#include <fcntl.h>
#include <jack/jack.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <sched.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <thread>

namespace testsupport {

JackServer::JackServer(int periodFrames, int sampleRate) : periodFrames_(periodFrames), sampleRate_(sampleRate) {
  // Tests run side by side: each needs a server no other test talks to.
  name_ = QStringLiteral("quorvane-test-%1-%2")
              .arg(QCoreApplication::applicationPid())
              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

JackServer::~JackServer() { Stop(); }

bool JackServer::Start() {
  const QString jackd = QStandardPaths::findExecutable(QStringLiteral("jackd"));
  if (jackd.isEmpty()) {
    error_ = QStringLiteral("jackd is not installed (package jackd2)");
    return false;
  }
  // Everything the child needs is made before the fork: between fork and
  // exec it may only make plain system calls.
  const QByteArray program = QFile::encodeName(jackd);
  // Real-time scheduling where the user may have it (jackd goes on without it
  // where not): a server that other busy threads can pre-empt misses periods.
  std::vector<QByteArray> args = {program, "-n", name_.toUtf8(), "-R", "-d", "dummy", "-r", QByteArray::number(sampleRate_), "-p",
                                  QByteArray::number(periodFrames_)};
  std::vector<char*> argv;
  for (QByteArray& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // No desktop session to ask for the sound card; the dummy driver needs none.
  static const char kNoReservation[] = "JACK_NO_AUDIO_RESERVATION=";
  std::vector<QByteArray> vars = {QByteArray(kNoReservation) + "1"};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, kNoReservation, sizeof kNoReservation - 1) != 0) vars.emplace_back(*e);
  std::vector<char*> envp;
  for (QByteArray& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  char* const* const argvp = argv.data();
  char* const* const envpp = envp.data();
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    error_ = QStringLiteral("jackd did not start: no pipe (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    // A test that crashes or is killed at its time-out must not leave its
    // server running: the server goes with the process that started it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    dup2(pipeFds[1], STDOUT_FILENO);
    dup2(pipeFds[1], STDERR_FILENO);
    execve(argvp[0], argvp, envpp);
    _exit(127);
  }
  close(pipeFds[1]);
  if (child < 0) {
    close(pipeFds[0]);
    error_ = QStringLiteral("jackd did not start: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  pid_ = child;
  output_ = pipeFds[0];
  fcntl(output_, F_SETFL, fcntl(output_, F_GETFL) | O_NONBLOCK);
  // Read only when asked (Log): room for a long run's complaints, so that
  // the server never blocks on its own output.
  fcntl(output_, F_SETPIPE_SZ, 1 << 20);
  // Started again after End, the name is set already: the environment is
  // not written while other threads of the process may read it.
  if (!setEnv_) {
    hadEnv_ = qEnvironmentVariableIsSet("JACK_DEFAULT_SERVER");
    oldEnv_ = qgetenv("JACK_DEFAULT_SERVER");
    if (oldEnv_ != name_.toUtf8()) qputenv("JACK_DEFAULT_SERVER", name_.toUtf8());
    setEnv_ = true;
  }

  const QByteArray server = name_.toUtf8();
  QDeadlineTimer deadline(10000);
  while (true) {
    jack_status_t status{};
    jack_client_t* probe = jack_client_open("quorvane-probe", jack_options_t(JackNoStartServer | JackServerName),
                                            &status, server.constData());
    if (probe != nullptr) {
      jack_client_close(probe);
      return true;
    }
    if (!Running() || deadline.hasExpired()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const bool exited = !Running();
  if (!exited) {
    kill(pid_, SIGKILL);
    WaitForEnd(2000);
  }
  error_ = QStringLiteral("jackd %1; it said: %2")
               .arg(exited ? QStringLiteral("exited at once") : QStringLiteral("took no clients within 10 s"),
                    Log().trimmed());
  return false;
}

bool JackServer::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == 0 || (r < 0 && errno == EINTR)) return true;
  pid_ = -1;
  return false;
}

bool JackServer::WaitForEnd(int ms) {
  const QDeadlineTimer deadline(ms);
  while (Running()) {
    if (deadline.hasExpired()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void JackServer::Stop() {
  if (setEnv_) {
    if (hadEnv_)
      qputenv("JACK_DEFAULT_SERVER", oldEnv_);
    else
      qunsetenv("JACK_DEFAULT_SERVER");
    setEnv_ = false;
  }
  if (Running()) {
    kill(pid_, SIGTERM);
    kill(pid_, SIGCONT);  // a paused server takes its SIGTERM once it goes on
    if (!WaitForEnd(5000)) {
      kill(pid_, SIGKILL);
      WaitForEnd(2000);
    }
  }
  Log();
  if (output_ >= 0) {
    close(output_);
    output_ = -1;
  }
}

bool JackServer::End(int signal) {
  if (!Running()) return false;
  kill(pid_, signal);
  kill(pid_, SIGCONT);
  bool ended = WaitForEnd(5000);
  if (!ended) {
    kill(pid_, SIGKILL);
    ended = WaitForEnd(2000);
  }
  Log();
  if (output_ >= 0) {
    close(output_);
    output_ = -1;
  }
  return ended;
}

bool JackServer::Pause() { return Running() && kill(pid_, SIGSTOP) == 0; }

bool JackServer::Continue() { return Running() && kill(pid_, SIGCONT) == 0; }

QString JackServer::Log() {
  // Takes what the pipe holds now.
  char chunk[4096];
  ssize_t n = 0;
  while (output_ >= 0 && (n = read(output_, chunk, sizeof chunk)) > 0) log_.append(chunk, n);
  return QString::fromLocal8Bit(log_);
}

bool JackServer::RealTime() const {
  const pid_t pid = pid_;
  if (pid <= 0) return false;
  const QStringList tasks = QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& task : tasks) {
    const int policy = sched_getscheduler(pid_t(task.toInt()));
    if (policy == SCHED_FIFO || policy == SCHED_RR) return true;
  }
  return false;
}

double JackServer::CpuSeconds() const {
  const pid_t pid = pid_;
  if (pid <= 0) return -1;
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  // The command name, in parentheses, may hold spaces: fields count from after it.
  const QByteArray stat = f.readAll();
  const qsizetype close = stat.lastIndexOf(')');
  if (close < 0) return -1;
  const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
  if (fields.size() < 13) return -1;  // utime and stime are the 14th and 15th of the line
  return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace testsupport
