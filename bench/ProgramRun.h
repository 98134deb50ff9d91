#pragma once
// Starting the program itself for the benchmarks that measure it whole: a
// fresh home folder whose preferences answer the first start's questions
// (mailing list, audio folder), so that the main window opens at once; the
// program started in it with the offscreen platform; and what /proc says
// about the running process.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include "app/PrefsStore.h"
#include "platform/FolderItem.h"

namespace benchrun {

// The fresh home: made, put in this process's environment (which the
// program inherits) and given its preferences. `morePrefs` may add to them
// before they are written.
class ProgramHome {
 public:
  bool Prepare(const std::function<void()>& morePrefs = nullptr) {
    if (!home_.isValid()) return false;
    const QByteArray h = home_.path().toLocal8Bit();
    QDir(home_.path()).mkpath(QStringLiteral("config"));
    QDir(home_.path()).mkpath(QStringLiteral("data"));
    QDir(home_.path()).mkpath(QStringLiteral("Documents"));
    setenv("HOME", h.constData(), 1);
    setenv("XDG_CONFIG_HOME", (h + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (h + "/data").constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    PrefsStore::SetPrefBoolean(QStringLiteral("UserChoseElistOption"), true);
    PrefsStore::SetPrefFolderItem(QStringLiteral("AudioFileFolder"),
                                  platform::FolderItem(home_.path() + QStringLiteral("/Documents")));
    if (morePrefs) morePrefs();
    return PrefsStore::WritePrefsFile();
  }
  QString Path() const { return home_.path(); }
  // Left behind when this ends (to run the program by hand in it).
  void Keep() { home_.setAutoRemove(false); }

 private:
  QTemporaryDir home_;
};

// Starts `program` with this process's environment; its standard error goes
// to /dev/null, its standard output to a pipe whose reading end is put in
// `*output` (or to /dev/null without one). 0 when it could not start.
inline pid_t Start(const std::string& program, int* output = nullptr) {
  std::string path = program;
  std::vector<char*> args{path.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeEnds[2] = {-1, -1};
  if (output && pipe2(pipeEnds, O_CLOEXEC) == 0) {
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, path.c_str(), &actions, nullptr, args.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (pipeEnds[1] >= 0) close(pipeEnds[1]);
  if (output) *output = pipeEnds[0];
  return started ? pid : 0;
}

// Asks the program to end and waits until it has.
inline void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

// utime + stime of the stat file `statPath` (a process's or one of its
// threads'), in clock ticks; -1 when it cannot be read.
inline long long CpuTicksIn(const std::string& statPath) {
  std::ifstream in(statPath);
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

// utime + stime of a process, in clock ticks; -1 when it cannot be read.
inline long long CpuTicks(pid_t pid) { return CpuTicksIn("/proc/" + std::to_string(pid) + "/stat"); }

// The same for one thread of this process.
inline long long ThreadCpuTicks(const std::string& tid) { return CpuTicksIn("/proc/self/task/" + tid + "/stat"); }

// A number field ("VmRSS:", "voluntary_ctxt_switches:") of a status file
// under /proc; -1 when it cannot be read.
inline long long StatusField(const std::string& file, const std::string& name) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(name, 0) == 0) return std::stoll(line.substr(name.size()));
  return -1;
}

// The process's resident set, in kilobytes; -1 when it cannot be read.
inline long long ResidentKB(pid_t pid) {
  return StatusField("/proc/" + std::to_string(pid) + "/status", "VmRSS:");
}

// Voluntary context switches of the process's main thread (each one a sleep
// it woke from); -1 when they cannot be read.
inline long long MainThreadWakeUps(pid_t pid) {
  return StatusField("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status",
                     "voluntary_ctxt_switches:");
}

}  // namespace benchrun
