#include "tests/support/JackServer.h"

#include <jack/jack.h>
#include <sys/prctl.h>

#include <csignal>

#include <sched.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <thread>

namespace testsupport {

JackServer::JackServer(int periodFrames) : periodFrames_(periodFrames) {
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
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // No desktop session to ask for the sound card; the dummy driver needs none.
  env.insert(QStringLiteral("JACK_NO_AUDIO_RESERVATION"), QStringLiteral("1"));
  process_.setProcessEnvironment(env);
  process_.setProcessChannelMode(QProcess::MergedChannels);
  // A test that crashes or is killed at its time-out must not leave its
  // server running: the server goes with the process that started it.
  process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
  // Real-time scheduling where the user may have it (jackd goes on without it
  // where not): a server that other busy threads can pre-empt misses periods.
  process_.start(jackd, {QStringLiteral("-n"), name_, QStringLiteral("-R"), QStringLiteral("-d"),
                         QStringLiteral("dummy"), QStringLiteral("-r"), QStringLiteral("44100"),
                         QStringLiteral("-p"), QString::number(periodFrames_)});
  if (!process_.waitForStarted(5000)) {
    error_ = QStringLiteral("jackd did not start: %1").arg(process_.errorString());
    return false;
  }
  hadEnv_ = qEnvironmentVariableIsSet("JACK_DEFAULT_SERVER");
  oldEnv_ = qgetenv("JACK_DEFAULT_SERVER");
  qputenv("JACK_DEFAULT_SERVER", name_.toUtf8());
  setEnv_ = true;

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
    if (process_.state() != QProcess::Running || deadline.hasExpired()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const bool exited = process_.state() != QProcess::Running;
  if (!exited) {
    process_.kill();
    process_.waitForFinished(2000);
  }
  error_ = QStringLiteral("jackd %1; it said: %2")
               .arg(exited ? QStringLiteral("exited at once") : QStringLiteral("took no clients within 10 s"),
                    QString::fromLocal8Bit(process_.readAll()).trimmed());
  return false;
}

void JackServer::Stop() {
  if (setEnv_) {
    if (hadEnv_)
      qputenv("JACK_DEFAULT_SERVER", oldEnv_);
    else
      qunsetenv("JACK_DEFAULT_SERVER");
    setEnv_ = false;
  }
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(5000)) {
    process_.kill();
    process_.waitForFinished(2000);
  }
}

QString JackServer::Log() {
  // No event loop runs here: take what the pipe holds now.
  while (process_.waitForReadyRead(0)) log_ += process_.readAll();
  log_ += process_.readAll();
  return QString::fromLocal8Bit(log_);
}

bool JackServer::RealTime() const {
  const qint64 pid = process_.processId();
  if (pid <= 0) return false;
  const QStringList tasks = QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& task : tasks) {
    const int policy = sched_getscheduler(pid_t(task.toInt()));
    if (policy == SCHED_FIFO || policy == SCHED_RR) return true;
  }
  return false;
}

double JackServer::CpuSeconds() const {
  const qint64 pid = process_.processId();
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
