// One copy of the program per settings folder, between real processes: the
// helper program starts as the program does (tests/platform/helper), on the
// settings folder XDG_CONFIG_HOME names.
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "platform/SingleInstance.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::SingleInstance;

// One start of the helper, read line by line.
class HelperStart {
 public:
  HelperStart(const QStringList& args, const QString& settings, const QString& workingFolder = QString())
      : process_(QStringLiteral(QUORVANE_INSTANCE_HELPER), args, Setup(settings, workingFolder)) {}
  // Still running, it is killed (a stopped one too) by the ChildProgram.

  // The next line it prints; "" when none comes (it ended, or it is stuck).
  QString Line() { return QString::fromLocal8Bit(process_.ReadLine(30000)).trimmed(); }
  // Its exit code once it has ended by itself; -1 when it is still running.
  int Ended() { return process_.WaitForEnd(30000) ? process_.ExitCode() : -1; }
  bool StillRuns() { return !process_.WaitForEnd(300); }
  qint64 Pid() const { return process_.Pid(); }
  void KillHard() {
    process_.End(SIGKILL, 10000);  // nothing of it runs to clean up
  }
  void Signal(int signal) { process_.Signal(signal); }

 private:
  static testsupport::ChildProgram::Setup Setup(const QString& settings, const QString& workingFolder) {
    testsupport::ChildProgram::Setup setup;
    setup.workingFolder = workingFolder;
    setup.environment = {QStringLiteral("XDG_CONFIG_HOME=") + settings};
    return setup;
  }

  testsupport::ChildProgram process_;
};

QStringList ClaimArgs(const QStringList& files = {}) { return QStringList{QStringLiteral("claim")} + files; }

QString SettingsFolder(const QString& name = QStringLiteral(".config")) {
  const QString path = QDir(testsupport::TestHome()).filePath(name);
  QDir().mkpath(path);
  return path;
}

TEST(SecondStart, IsHandedToTheFirstCopyWithItsFilesAndEnds) {
  const QString settings = SettingsFolder();
  HelperStart first(ClaimArgs(), settings);
  ASSERT_EQ(first.Line(), QStringLiteral("first %1").arg(first.Pid()));

  // Started from another folder than the first, with a relative name.
  const QString elsewhere = QDir(testsupport::TestHome()).filePath(QStringLiteral("Downloads"));
  QDir().mkpath(elsewhere);
  HelperStart second(ClaimArgs({QStringLiteral("Friday Gig.pls"), QStringLiteral("/music/Set 2.pls")}), settings,
                     elsewhere);
  EXPECT_EQ(second.Line(), QStringLiteral("handed"));
  EXPECT_EQ(second.Ended(), 0);

  EXPECT_EQ(first.Line(), QStringLiteral("asked 2"));
  EXPECT_EQ(first.Line(), QDir(elsewhere).filePath(QStringLiteral("Friday Gig.pls")));
  EXPECT_EQ(first.Line(), QStringLiteral("/music/Set 2.pls"));

  // A start without files still asks the first copy to come to the front.
  HelperStart third(ClaimArgs(), settings);
  EXPECT_EQ(third.Line(), QStringLiteral("handed"));
  EXPECT_EQ(third.Ended(), 0);
  EXPECT_EQ(first.Line(), QStringLiteral("asked 0"));
  EXPECT_TRUE(first.StillRuns());
}

TEST(SecondStart, TakesOverTheLockOfAKilledCopy) {
  const QString settings = SettingsFolder();
  {
    HelperStart killed(ClaimArgs(), settings);
    ASSERT_TRUE(killed.Line().startsWith(QStringLiteral("first ")));
    killed.KillHard();
  }
  // What the killed copy held is still there.
  ASSERT_TRUE(QFile::exists(QDir(settings).filePath(SingleInstance::LockFileName())));

  HelperStart next(ClaimArgs(), settings);
  EXPECT_EQ(next.Line(), QStringLiteral("first %1").arg(next.Pid()));
  // And it answers under the name the killed copy left behind.
  HelperStart after(ClaimArgs({QStringLiteral("/shows/a.pls")}), settings);
  EXPECT_EQ(after.Line(), QStringLiteral("handed"));
  EXPECT_EQ(next.Line(), QStringLiteral("asked 1"));
  EXPECT_EQ(next.Line(), QStringLiteral("/shows/a.pls"));
}

TEST(SecondStart, CopiesOnOtherSettingsFoldersBothRun) {
  HelperStart one(ClaimArgs(), SettingsFolder(QStringLiteral("settings-one")));
  HelperStart two(ClaimArgs(), SettingsFolder(QStringLiteral("settings-two")));
  EXPECT_EQ(one.Line(), QStringLiteral("first %1").arg(one.Pid()));
  EXPECT_EQ(two.Line(), QStringLiteral("first %1").arg(two.Pid()));
  EXPECT_TRUE(one.StillRuns());
  EXPECT_TRUE(two.StillRuns());
}

TEST(SecondStart, EndsWithoutWaitingForeverForAFirstCopyThatHangs) {
  const QString settings = SettingsFolder();
  HelperStart first(ClaimArgs(), settings);
  ASSERT_TRUE(first.Line().startsWith(QStringLiteral("first ")));
  first.Signal(SIGSTOP);
  HelperStart second(QStringList{QStringLiteral("claim"), QStringLiteral("--reach"), QStringLiteral("300"),
                           QStringLiteral("--answer"), QStringLiteral("300")},
               settings);
  // It names the copy that holds the settings, and does not take them.
  EXPECT_EQ(second.Line(), QStringLiteral("no-answer %1").arg(first.Pid()));
  EXPECT_EQ(second.Ended(), 1);
  first.Signal(SIGCONT);
  // The hung copy gets the message it missed once it runs again.
  EXPECT_EQ(first.Line(), QStringLiteral("asked 0"));
}

// A settings folder that cannot be written holds no lock: the program runs
// as before rather than not at all.
TEST(SecondStart, ASettingsFolderThatCannotBeWrittenIsNotGuarded) {
  const QString settings = SettingsFolder(QStringLiteral("refused"));
  testsupport::RefusedFolder refused(settings);
  SingleInstance instance(settings);
  EXPECT_EQ(instance.Start({}, {200, 200}), SingleInstance::Claim::Unguarded);
  EXPECT_FALSE(instance.Reason().isEmpty());
  EXPECT_FALSE(QFile::exists(QDir(settings).filePath(SingleInstance::LockFileName())));
}

}  // namespace
