#include "tests/support/JackServer.h"

#include <jack/jack.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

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
  ClearLeftovers();
  if (!Launch()) return false;
  killed_ = false;
  // Started again after End, the name is set already: the environment is
  // not written while other threads of the process may read it.
  if (!setEnv_) {
    hadEnv_ = qEnvironmentVariableIsSet("JACK_DEFAULT_SERVER");
    oldEnv_ = qgetenv("JACK_DEFAULT_SERVER");
    if (oldEnv_ != name_.toUtf8()) qputenv("JACK_DEFAULT_SERVER", name_.toUtf8());
    setEnv_ = true;
  }
  return true;
}

bool JackServer::Launch() {
  const QString jackd = QStandardPaths::findExecutable(QStringLiteral("jackd"));
  if (jackd.isEmpty()) {
    error_ = QStringLiteral("jackd is not installed (package jackd2)");
    return false;
  }
  // Real-time scheduling where the user may have it (jackd goes on without it
  // where not): a server that other busy threads can pre-empt misses periods.
  const QStringList args = {QStringLiteral("-n"), name_, QStringLiteral("-R"), QStringLiteral("-d"), QStringLiteral("dummy"),
                            QStringLiteral("-r"), QString::number(sampleRate_), QStringLiteral("-p"),
                            QString::number(periodFrames_)};
  ChildProgram::Setup setup;
  setup.mergeErrors = true;
  // No desktop session to ask for the sound card; the dummy driver needs none.
  setup.environment = {QStringLiteral("JACK_NO_AUDIO_RESERVATION=1")};
  // A test that crashes or is killed at its time-out must not leave its
  // server running.
  setup.endWithParent = true;
  // Read only when asked (Log): room for a long run's complaints, so that
  // the server never blocks on its own output.
  setup.outputRoom = 1 << 20;
  server_ = std::make_unique<ChildProgram>(jackd, args, setup);
  if (!server_->Started()) {
    error_ = QStringLiteral("jackd did not start: %1").arg(server_->Error());
    server_.reset();
    return false;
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
  if (!exited) server_->End(SIGKILL, 2000);
  error_ = QStringLiteral("jackd %1; it said: %2")
               .arg(exited ? QStringLiteral("exited at once") : QStringLiteral("took no clients within 10 s"),
                    Log().trimmed());
  return false;
}

bool JackServer::Running() { return server_ && server_->Running(); }

void JackServer::Stop() {
  // What a server killed last left behind is taken over and ended.
  if (killed_ && !Running() && Launch()) killed_ = false;
  if (Running()) EndServer(SIGTERM);
  guard_.reset();
  if (setEnv_) {
    if (hadEnv_)
      qputenv("JACK_DEFAULT_SERVER", oldEnv_);
    else
      qunsetenv("JACK_DEFAULT_SERVER");
    setEnv_ = false;
  }
  Log();
  server_.reset();
}

bool JackServer::EndServer(int signal) {
  // A paused server takes its signal once it goes on.
  server_->Signal(signal);
  server_->Signal(SIGCONT);
  const bool inTime = server_->End(signal, 5000);
  guard_.reset();
  if (signal == SIGKILL || !inTime) killed_ = true;
  const bool ended = !server_->Running();
  Log();
  server_.reset();
  return ended;
}

bool JackServer::End(int signal) {
  if (!Running()) return false;
  // Gone, also when it took a SIGKILL after the signal.
  return EndServer(signal);
}

bool JackServer::Pause() {
  if (!Running()) return false;
  if (!guard_) {
    ChildProgram::Setup setup;
    setup.keepOutput = false;
    setup.input = true;
    guard_ = std::make_unique<ChildProgram>(QStringLiteral("/bin/sh"),
                                            QStringList{QStringLiteral("-c"), QStringLiteral("read x; kill -CONT \"$1\""),
                                                        QStringLiteral("guard"), QString::number(server_->Pid())},
                                            setup);
    if (!guard_->Started()) {
      error_ = QStringLiteral("no guard for the paused server: %1").arg(guard_->Error());
      guard_.reset();
      return false;
    }
  }
  return server_->Signal(SIGSTOP);
}

bool JackServer::Continue() {
  const bool continued = Running() && server_->Signal(SIGCONT);
  guard_.reset();
  return continued;
}

void JackServer::ClearLeftovers() {
  // Each server's socket names it ("jack_<name>_<user>_0"); a test
  // server's name holds the test process's id.
  const QString prefix = QStringLiteral("jack_quorvane-test-");
  const QString suffix = QStringLiteral("_%1_0").arg(getuid());
  const QStringList sockets = QDir(QStringLiteral("/dev/shm")).entryList({prefix + QStringLiteral("*") + suffix}, QDir::System);
  for (const QString& socket : sockets) {
    const QString name = socket.mid(5, socket.size() - 5 - suffix.size());
    const QString pid = name.mid(prefix.size() - 5).section(QLatin1Char('-'), 0, 0);
    bool number = false;
    const pid_t owner = pid_t(pid.toInt(&number));
    if (!number || owner <= 0 || name == name_) continue;
    if (owner == QCoreApplication::applicationPid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
    JackServer old(periodFrames_, sampleRate_);
    old.name_ = name;
    if (old.Launch()) old.EndServer(SIGTERM);
  }
}

QString JackServer::Log() {
  // Takes what the pipe holds now.
  if (server_) log_ += server_->ReadOutput();
  return QString::fromLocal8Bit(log_);
}

bool JackServer::RealTime() const {
  const pid_t pid = server_ ? server_->Pid() : -1;
  if (pid <= 0) return false;
  const QStringList tasks = QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& task : tasks) {
    const int policy = sched_getscheduler(pid_t(task.toInt()));
    if (policy == SCHED_FIFO || policy == SCHED_RR) return true;
  }
  return false;
}

double JackServer::CpuSeconds() const {
  const pid_t pid = server_ ? server_->Pid() : -1;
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
