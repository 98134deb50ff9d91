// The tests' own way to start another program (tests/support/ChildProgram):
// what it runs, what it hands over and gets back, and how it ends it.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "tests/support/ChildProgram.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::ChildProgram;
using testsupport::RunProgram;

// Runs a script through /bin/sh and gives back what it printed. The output is read to its end
// before the wait, so a script that prints a lot isn't left blocked with nobody reading. The
// checks don't stop the test: after a failed one the output still goes back to the caller, whose
// own comparison then fails too.
QByteArray Shell(const char* script, const ChildProgram::Setup& setup) {
  ChildProgram child(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(script)}, setup);
  EXPECT_TRUE(child.Started()) << child.Error().toStdString();
  const QByteArray out = child.ReadAllOutput(30000);
  EXPECT_TRUE(child.WaitForEnd(30000));
  EXPECT_EQ(child.ExitCode(), 0);
  return out;
}

// The shell takes the word after its script as $0, so "$@" holds the three that follow. printf
// repeats its format for each of them, which gives "two words|", "*|" and "|". The result shows
// that a space doesn't split an argument, a star isn't expanded and an empty argument isn't
// dropped.
TEST(ChildProgram, RunsWithItsArgumentsAndGivesItsExitCodeAndOutput) {
  const struct {
    const char* what;
    QStringList arguments;
    int exitCode;
    QByteArray output;
  } cases[] = {
      {"output", {QStringLiteral("-c"), QStringLiteral("printf '%s|' \"$@\"; exit 3"), QStringLiteral("sh"),
                  QStringLiteral("two words"), QStringLiteral("*"), QString()},
       3, "two words|*||"},
      {"nothing", {QStringLiteral("-c"), QStringLiteral("exit 0")}, 0, ""},
      // Ended by a signal: no exit code.
      {"killed", {QStringLiteral("-c"), QStringLiteral("kill -KILL $$")}, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray output;
    EXPECT_EQ(RunProgram(QStringLiteral("sh"), c.arguments, 30000, &output), c.exitCode);
    EXPECT_EQ(output, c.output);
  }
}

TEST(ChildProgram, AProgramThatCannotRunIsNotStarted) {
  const QString notRunnable = testsupport::WriteFile(QStringLiteral("not-a-program"), "plain text");
  // A bare name that has to be looked up, an absolute path with nothing there, and a file that
  // exists but holds no program.
  for (const QString& program : {QStringLiteral("quorvane-no-such-program"), QStringLiteral("/nonexistent/program"),
                                 notRunnable}) {
    SCOPED_TRACE(program.toStdString());
    ChildProgram child(program, {});
    EXPECT_FALSE(child.Started());
    EXPECT_FALSE(child.Error().isEmpty());
    EXPECT_FALSE(child.Running());
    // The same -1 stands for a program ended by a signal, so the code alone can't tell the two
    // apart; Started() does.
    EXPECT_EQ(child.ExitCode(), -1);
    EXPECT_EQ(RunProgram(program, {}), -1);
  }
}

TEST(ChildProgram, SetsAndTakesOutVariablesAndStartsInItsFolder) {
  ::setenv("QUORVANE_CHILD_KEPT", "kept", 1);
  ::setenv("QUORVANE_CHILD_GONE", "gone", 1);
  ::setenv("QUORVANE_CHILD_SET", "old", 1);
  const QString folder = QDir(testsupport::TestHome()).filePath(QStringLiteral("child folder"));
  ASSERT_TRUE(QDir().mkpath(folder));
  ChildProgram::Setup setup;
  setup.workingFolder = folder;
  // A bare name takes the variable out, NAME=value sets it, and a variable not listed is passed on
  // as it is.
  setup.environment = {QStringLiteral("QUORVANE_CHILD_GONE"), QStringLiteral("QUORVANE_CHILD_SET=new value")};
  // ${NAME-unset} prints "unset" only for a variable that doesn't exist. One merely set to an
  // empty value would print nothing, so this tells removal from emptying.
  const QByteArray out =
      Shell("echo \"$QUORVANE_CHILD_KEPT ${QUORVANE_CHILD_GONE-unset} $QUORVANE_CHILD_SET\"; pwd", setup);
  // The folder is compared with its symbolic links resolved, since a process's current directory
  // doesn't record the link it was reached by.
  EXPECT_EQ(out, "kept unset new value\n" + QFileInfo(folder).canonicalFilePath().toLocal8Bit() + "\n");
  // Ours as it was.
  EXPECT_STREQ(::getenv("QUORVANE_CHILD_GONE"), "gone");
  EXPECT_STREQ(::getenv("QUORVANE_CHILD_SET"), "old");
  ::unsetenv("QUORVANE_CHILD_KEPT");
  ::unsetenv("QUORVANE_CHILD_GONE");
  ::unsetenv("QUORVANE_CHILD_SET");
}

TEST(ChildProgram, ItsInputAndItsLinesAndItsErrorsWithItsOutput) {
  ChildProgram::Setup setup;
  setup.mergeErrors = true;
  setup.input = true;
  ChildProgram child(QStringLiteral("sh"),
                     {QStringLiteral("-c"), QStringLiteral("echo first; echo oops >&2; read a; echo \"got $a\"; printf tail")},
                     setup);
  ASSERT_TRUE(child.Started());
  EXPECT_EQ(child.ReadLine(30000), "first");
  EXPECT_EQ(child.ReadLine(30000), "oops");
  // The script waits in read until a whole line arrives, so the newline is part of what must be
  // written.
  ASSERT_TRUE(child.Write("typed\n"));
  EXPECT_EQ(child.ReadLine(30000), "got typed");
  // A last line without its end comes when the output ends.
  EXPECT_EQ(child.ReadLine(30000), "tail");
  EXPECT_TRUE(child.WaitForEnd(30000));
  EXPECT_EQ(child.ExitCode(), 0);
}

TEST(ChildProgram, EndsAProgramThatRunsOnAndReapsIt) {
  // Declared outside the blocks because the last check needs the id after the object that owned
  // the process is gone.
  pid_t pid = -1;
  {
    ChildProgram child(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(child.Started());
    pid = child.Pid();
    EXPECT_TRUE(child.Running());
    // One millisecond is far too short for the sleep: the wait gives up, returns false and leaves
    // the program running.
    EXPECT_FALSE(child.WaitForEnd(1));
    // Stopped, it still takes its signal.
    EXPECT_TRUE(child.Signal(SIGSTOP));
    // True means the signal was enough. The program below that has to be killed gives false,
    // though it is ended as well.
    EXPECT_TRUE(child.End(SIGTERM, 30000));
    EXPECT_FALSE(child.Running());
    EXPECT_EQ(child.ExitCode(), -1);
    EXPECT_EQ(child.Pid(), pid);
  }
  {
    // One that ignores SIGTERM is killed; one still running at the end of
    // its object too.
    ChildProgram stubborn(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("trap '' TERM; echo ready; exec sleep 60")});
    // Waiting for "ready" makes sure the trap is set before SIGTERM is sent. An ignored signal
    // stays ignored across exec, so the sleep that replaces the shell ignores it too.
    ASSERT_EQ(stubborn.ReadLine(30000), "ready");
    EXPECT_FALSE(stubborn.End(SIGTERM, 200));
    EXPECT_FALSE(stubborn.Running());
    ChildProgram left(QStringLiteral("sleep"), {QStringLiteral("60")});
    // Nothing ends this one explicitly, so the checks after the block test what the destructor
    // does.
    pid = left.Pid();
  }
  // Reaped: no process of that id is left, not even a zombie.
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
