#pragma once
// Which running process a hotkey's target names. A target is a name: a
// program's file name as the user chose it, or a window class. A window's
// process is known by the kernel's name for it, its program file, the name it
// was started by and, for an interpreter (a shell, Python, Perl...), the
// script it runs; a program started by a launcher script or a wrapper is
// also known by that launcher, one of the processes it was started from.
//
// The rules work on facts of a process table given to them, so that they can
// be tried on a made-up one; ReadProcess gives the facts of a running
// process from /proc. Reading them reads files of the kernel (no disk): the
// key sender does it on the key worker, never on the show's thread.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

// A process as the key sender sees it.
struct ProcessFacts {
  long pid = 0;
  long parent = 0;        // 0 when not known
  QString name;           // the kernel's name for it, at most 15 characters
  QString program;        // its program file, links followed ("" when not readable)
  QStringList arguments;  // its command line, the name it was started by first
  QString folder;         // an interpreter's working folder ("" for others, or when not readable)
};

// What the rules ask of the processes around.
struct ProcessTable {
  // The facts of a process; none when it has gone or cannot be read.
  std::function<std::optional<ProcessFacts>(long pid)> process;
  // The file a path leads to, links followed; the path itself when it leads
  // to none or cannot be followed.
  std::function<QString(const QString& path)> resolved;
};

// The script file an interpreter process runs, as its command line names it,
// made absolute against its working folder; "" for a process that is no
// interpreter or runs a program text of its command line (sh -c, python -m...).
QString ScriptOfProcess(const ProcessFacts& process);

// Whether `application` names the process itself (its name, its program
// file, the name it was started by, its script, the file that script's path
// leads to), compared without regard to letter case; a file name is taken
// with or without its extension.
bool ProcessIsNamed(const QString& application, const ProcessFacts& process, const ProcessTable& table);

// The launchers of a process: the few processes it was started from, its
// parent first. The walk up stops at the first process of the system (pid 1)
// and at this program (`self`): what this program starts is never launched
// by it.
std::vector<ProcessFacts> LaunchersOf(const ProcessFacts& process, const ProcessTable& table, long self);

// Whether `application` names one of these launchers by its program file or
// its script.
bool LauncherIsNamed(const QString& application, const std::vector<ProcessFacts>& launchers,
                     const ProcessTable& table);

// The table of the running system, read from /proc.
std::optional<ProcessFacts> ReadProcess(long pid);
const ProcessTable& RunningProcesses();

}  // namespace platform
