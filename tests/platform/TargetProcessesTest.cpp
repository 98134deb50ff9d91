// Which running process a hotkey's target names: the rules on a made-up
// process table, and what /proc gives of a real script started through its
// interpreter.
#include <gtest/gtest.h>
#include <csignal>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <map>

#include "platform/TargetProcesses.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ChildProgram.h"

using platform::ProcessFacts;
using platform::ProcessTable;

namespace {

// A few processes as a desktop has them: the session, a terminal's shell, a
// launcher script that started a program and waits for it, a Python script,
// a program started by a script that a wrapper started.
const std::map<long, ProcessFacts> kProcesses = {
    {1, {1, 0, "systemd", "/usr/lib/systemd/systemd", {"/sbin/init"}, "/"}},
    {100, {100, 1, "openbox", "/usr/bin/openbox", {"openbox", "--sm-disable"}, "/home/ann"}},
    {110, {110, 100, "xterm", "/usr/bin/xterm", {"xterm"}, "/home/ann"}},
    {111, {111, 110, "bash", "/usr/bin/bash", {"bash"}, "/home/ann"}},
    // A program started from the terminal's shell.
    {112, {112, 111, "gedit", "/usr/bin/gedit", {"gedit", "notes.txt"}, "/home/ann"}},
    // The kernel names a script's process by the script; its program is the
    // interpreter of its first line.
    {200, {200, 100, "start-stage.sh", "/usr/bin/dash", {"/bin/sh", "/home/ann/bin/start-stage.sh"}, "/home/ann"}},
    {201, {201, 200, "stage-player", "/opt/stage/bin/stage-player", {"./stage-player", "--full"}, "/opt/stage/bin"}},
    // A Python program with its own window, started by hand.
    {300, {300, 111, "python3", "/usr/bin/python3.11", {"python3", "-u", "tools/cue_board.py", "--big"}, "/home/ann"}},
    // A wrapper (a program) that starts a launcher script that starts the
    // program, which runs long after its name was cut by the kernel.
    {400, {400, 100, "run-wrapper", "/usr/local/bin/run-wrapper", {"run-wrapper", "show"}, "/"}},
    {401, {401, 400, "bash", "/usr/bin/bash", {"bash", "-e", "/srv/show/launch"}, "/srv/show"}},
    {402, {402, 401, "LongNamedProgra", "/srv/show/LongNamedProgram", {"/srv/show/LongNamedProgram"}, "/srv/show"}},
    // A program given its command in the command line: no script.
    {500, {500, 100, "sh", "/usr/bin/dash", {"sh", "-c", "exec cue-tool"}, "/"}},
    {501, {501, 500, "cue-tool", "/usr/bin/cue-tool", {"cue-tool"}, "/"}},
    // A program whose program file cannot be read (another user's).
    {600, {600, 100, "hidden", "", {"hidden"}, ""}},
    // A program whose launcher has gone meanwhile.
    {700, {700, 650, "left", "/usr/bin/left", {"left"}, ""}},
};

const ProcessTable kTable{
    [](long pid) -> std::optional<ProcessFacts> {
      const auto it = kProcesses.find(pid);
      if (it == kProcesses.end()) return std::nullopt;
      return it->second;
    },
    // One link: the script named in the session leads to its real file.
    [](const QString& path) {
      return path == QLatin1String("/home/ann/tools/cue_board.py") ? QStringLiteral("/opt/board/board-main.py") : path;
    }};

const ProcessFacts& Process(long pid) { return kProcesses.at(pid); }

}  // namespace

TEST(TargetProcesses, TheScriptOfAnInterpreterIsItsFirstFileArgumentMadeAbsolute) {
  const struct {
    QString program;
    QStringList arguments;
    QString folder;
    QString script;
  } cases[] = {
      {"/usr/bin/dash", {"/bin/sh", "/home/ann/bin/start.sh"}, "/tmp", "/home/ann/bin/start.sh"},
      {"/usr/bin/bash", {"bash", "start.sh", "x"}, "/home/ann/bin", "/home/ann/bin/start.sh"},
      {"/usr/bin/bash", {"bash", "../bin/./start.sh"}, "/home/ann/music", "/home/ann/bin/start.sh"},
      {"/usr/bin/bash", {"bash", "-e", "-x", "start"}, "/srv", "/srv/start"},
      {"/usr/bin/bash", {"bash", "-o", "pipefail", "start"}, "/srv", "/srv/start"},
      {"/usr/bin/bash", {"bash", "--norc", "--", "start"}, "/srv", "/srv/start"},
      {"/usr/bin/python3.11", {"python3", "-u", "-W", "ignore", "board.py"}, "/b", "/b/board.py"},
      {"/usr/bin/python3.11", {"python3", "-Wignore", "board.py"}, "/b", "/b/board.py"},
      {"/usr/bin/perl", {"perl", "-w", "/usr/share/cue/cue.pl"}, "/", "/usr/share/cue/cue.pl"},
      // A program text of the command line, no script.
      {"/usr/bin/dash", {"sh", "-c", "start.sh"}, "/srv", ""},
      {"/usr/bin/bash", {"bash", "-ec", "start.sh"}, "/srv", ""},
      {"/usr/bin/python3.11", {"python3", "-m", "board"}, "/srv", ""},
      {"/usr/bin/perl", {"perl", "-e", "print 1"}, "/srv", ""},
      // Nothing to run, or no interpreter at all.
      {"/usr/bin/bash", {"bash"}, "/srv", ""},
      {"/usr/bin/bash", {"bash", "-i"}, "/srv", ""},
      {"/usr/bin/xterm", {"xterm", "-e", "top"}, "/srv", ""},
      {"/usr/bin/gedit", {"gedit", "notes.txt"}, "/srv", ""},
      {"", {"bash", "start.sh"}, "/srv", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString());
    ProcessFacts process;
    process.program = c.program;
    process.arguments = c.arguments;
    process.folder = c.folder;
    EXPECT_EQ(platform::ScriptOfProcess(process), c.script);
  }
}

TEST(TargetProcesses, AProcessIsNamedByItsNameProgramFileStartingNameOrScript) {
  const struct {
    long pid;
    const char* application;
    bool itself;
  } cases[] = {
      {112, "gedit", true},
      {112, "GEDIT", true},
      {112, "notes.txt", false},  // a document is no script of a program
      {201, "stage-player", true},
      {201, "start-stage.sh", false},  // that is its launcher
      {200, "start-stage.sh", true},   // the script's own process
      {200, "start-stage", true},      // ... taken without its extension
      {200, "sh", true},               // the name it was started by
      {200, "dash", true},
      {300, "cue_board.py", true},
      {300, "Cue_Board", true},
      {300, "board-main.py", true},  // the file the script's path leads to
      {300, "python3.11", true},
      {300, "python3", true},
      {300, "python", false},
      {300, "--big", false},
      {402, "LongNamedProgram", true},  // longer than the kernel's name keeps
      {402, "LongNamedProgra", true},   // the kernel's name as it is
      {402, "LongNamed", false},        // names are compared whole
      {500, "cue-tool", false},         // a command text names no program
      {600, "hidden", true},
      {600, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pid) + " " + c.application);
    EXPECT_EQ(platform::ProcessIsNamed(QString::fromUtf8(c.application), Process(c.pid), kTable), c.itself);
  }
}

TEST(TargetProcesses, ALauncherIsAFewProcessesUpByItsProgramFileOrScriptNeverThisProgramOrTheSystem) {
  const struct {
    long pid;
    const char* application;
    long self;
    bool launched;
  } cases[] = {
      {201, "start-stage.sh", 0, true},  // started by the launcher script, which waits for it
      {201, "START-STAGE", 0, true},
      {201, "dash", 0, true},  // the launcher's program file
      {402, "launch", 0, true},       // a script one up...
      {402, "run-wrapper", 0, true},  // ... and the wrapper that started it, two up
      {402, "openbox", 0, false},     // further up: the desktop launches everything
      {112, "xterm", 0, true},        // the terminal it was started from, two up
      {112, "openbox", 0, false},
      {112, "systemd", 0, false},   // the system's first process is no launcher
      {112, "gedit", 0, false},     // the process itself is no launcher of its own
      {201, "start-stage.sh", 200, false},  // this program starts it: the walk ends there
      {402, "run-wrapper", 401, false},
      {300, "bash", 0, true},
      {300, "cue_board.py", 0, false},
      {700, "left", 0, false},  // its launcher has gone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pid) + " " + c.application);
    const std::optional<ProcessFacts> process = kTable.process(c.pid);
    const std::vector<ProcessFacts> launchers =
        process ? platform::LaunchersOf(*process, kTable, c.self) : std::vector<ProcessFacts>{};
    EXPECT_EQ(platform::LauncherIsNamed(QString::fromUtf8(c.application), launchers, kTable), c.launched);
  }
}

// A real script, started as a launcher is (by its first line's interpreter),
// and a program it starts: what /proc tells of both.
TEST(TargetProcesses, ARunningScriptAndTheProgramItStartedAreReadFromProc) {
  const QString script = testsupport::WriteFile(QStringLiteral("bin/Start Cue Board.sh"),
                                                "#!/bin/sh\nsleep 30 &\nchild=$!\necho \"$child\"\n"
                                                "trap 'kill \"$child\"' TERM\nwait \"$child\"\n");
  ASSERT_TRUE(QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  testsupport::ChildProgram::Setup inItsFolder;
  inItsFolder.workingFolder = QFileInfo(script).absolutePath();
  testsupport::ChildProgram launcher(QStringLiteral("./Start Cue Board.sh"), {}, inItsFolder);
  ASSERT_TRUE(launcher.Started()) << launcher.Error().toStdString();
  const long child = launcher.ReadLine(10000).trimmed().toLong();
  ASSERT_GT(child, 0);

  const std::optional<ProcessFacts> shell = platform::ReadProcess(long(launcher.Pid()));
  ASSERT_TRUE(shell);
  EXPECT_EQ(shell->parent, long(QCoreApplication::applicationPid()));
  // The kernel names the process by its script, cut to 15 characters.
  EXPECT_EQ(shell->name, QStringLiteral("Start Cue Board"));
  EXPECT_EQ(shell->program, QFileInfo(QStringLiteral("/bin/sh")).canonicalFilePath());
  EXPECT_EQ(shell->folder, QFileInfo(script).canonicalPath());
  EXPECT_EQ(platform::ScriptOfProcess(*shell), QFileInfo(script).canonicalFilePath());

  const platform::ProcessTable& running = platform::RunningProcesses();
  // The shell's child runs the shell until it has started its program.
  std::optional<ProcessFacts> sleeper;
  for (int tries = 0; tries < 1000; ++tries) {
    sleeper = running.process(child);
    if (!sleeper || sleeper->arguments.value(0) == QLatin1String("sleep")) break;
    QThread::msleep(10);
  }
  ASSERT_TRUE(sleeper);
  EXPECT_EQ(sleeper->parent, long(launcher.Pid()));
  EXPECT_EQ(sleeper->arguments, (QStringList{"sleep", "30"}));
  EXPECT_TRUE(platform::ProcessIsNamed(QStringLiteral("sleep"), *sleeper, running));
  EXPECT_FALSE(platform::ProcessIsNamed(QStringLiteral("Start Cue Board.sh"), *sleeper, running));
  const std::vector<ProcessFacts> launchers = platform::LaunchersOf(*sleeper, running, 0);
  ASSERT_FALSE(launchers.empty());
  EXPECT_EQ(launchers.front().pid, long(launcher.Pid()));
  EXPECT_TRUE(platform::LauncherIsNamed(QStringLiteral("Start Cue Board.sh"), launchers, running));
  EXPECT_TRUE(platform::LauncherIsNamed(QStringLiteral("start cue board"), launchers, running));
  // This program started the launcher: nothing above it is looked at.
  EXPECT_TRUE(platform::LaunchersOf(*sleeper, running, long(launcher.Pid())).empty());

  EXPECT_TRUE(launcher.End(SIGTERM, 10000));
  EXPECT_FALSE(platform::ReadProcess(-1));
}
