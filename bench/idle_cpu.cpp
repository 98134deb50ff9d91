// The program's processor use while it sits idle (nothing playing): starts
// the program with the offscreen platform and a fresh home folder whose
// preferences answer the first start's questions (mailing list, audio
// folder), so that the main window opens and its timers run; lets it settle,
// then reads its processor time (user + system, /proc/<pid>/stat) over a
// measuring window and prints it as a percentage of one core, with how often
// the main thread woke (its voluntary context switches) in that window.
// Run: bench_idle_cpu [--program=PATH] [--settle=SECONDS] [--seconds=SECONDS]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include "app/PrefsStore.h"
#include "platform/FolderItem.h"

namespace {

// utime + stime of a process, in clock ticks; -1 when it cannot be read.
long long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long utime = -1, stime = -1;
  // Fields after the name start at field 3 (state); utime is 14, stime 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoll(field);
    if (i == 15) stime = std::stoll(field);
  }
  return utime < 0 || stime < 0 ? -1 : utime + stime;
}

// Voluntary context switches of the process's main thread (each one a sleep
// it woke from); -1 when they cannot be read.
long long MainThreadWakeUps(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stoll(line.substr(24));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = QUORVANE_PROGRAM;
  double settle = 10, seconds = 30;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--program=", 0) == 0) program = arg.substr(10);
    if (arg.rfind("--settle=", 0) == 0) settle = std::stod(arg.substr(9));
    if (arg.rfind("--seconds=", 0) == 0) seconds = std::stod(arg.substr(10));
  }
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  const QByteArray h = home.path().toLocal8Bit();
  QDir(home.path()).mkpath(QStringLiteral("config"));
  QDir(home.path()).mkpath(QStringLiteral("data"));
  QDir(home.path()).mkpath(QStringLiteral("Documents"));
  setenv("HOME", h.constData(), 1);
  setenv("XDG_CONFIG_HOME", (h + "/config").constData(), 1);
  setenv("XDG_DATA_HOME", (h + "/data").constData(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  PrefsStore::SetPrefBoolean(QStringLiteral("UserChoseElistOption"), true);
  PrefsStore::SetPrefFolderItem(QStringLiteral("AudioFileFolder"),
                                platform::FolderItem(home.path() + QStringLiteral("/Documents")));
  if (!PrefsStore::WritePrefsFile()) {
    std::fprintf(stderr, "cannot write the preferences\n");
    return 1;
  }

  std::vector<char*> args{program.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", program.c_str());
    return 1;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  const long long before = CpuTicks(pid);
  const long long wakesBefore = MainThreadWakeUps(pid);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const long long after = CpuTicks(pid);
  const long long wakesAfter = MainThreadWakeUps(pid);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  if (before < 0 || after < 0) {
    std::fprintf(stderr, "the program ended before the measurement did\n");
    return 1;
  }
  const double cpu = double(after - before) / double(sysconf(_SC_CLK_TCK));
  std::printf("idle: %.3f s of processor time in %.1f s = %.3f %% of a core\n", cpu, wall, 100.0 * cpu / wall);
  if (wakesBefore >= 0 && wakesAfter >= 0)
    std::printf("main thread woke %.1f times a second\n", double(wakesAfter - wakesBefore) / wall);
  return 0;
}
