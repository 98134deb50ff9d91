// The program itself started a second time on the same settings, under a
// window manager (scripts/test.sh runs these under Xvfb and openbox; without
// an X display they skip themselves): the second start ends, and the copy
// that runs comes to the front with the playlist the second was given.
#include <signal.h>

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include "app/PrefsStore.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"

namespace {

bool Xdotool(const QStringList& arguments, QString* out = nullptr) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), arguments);
  if (!xdotool.waitForFinished(10000) || xdotool.exitCode() != 0) return false;
  if (out) *out = QString::fromLocal8Bit(xdotool.readAllStandardOutput()).trimmed();
  return true;
}

QString WindowTitle(WId id) {
  QString title;
  Xdotool({QStringLiteral("getwindowname"), QString::number(id)}, &title);
  return title;
}

// One start of the program, on the test's settings (XDG_CONFIG_HOME).
class ProgramStart {
 public:
  explicit ProgramStart(const QStringList& files = {}) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(QUORVANE_PROGRAM), files);
  }
  ~ProgramStart() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(10000);
  }
  qint64 Pid() const { return process_.processId(); }
  // Its main window once the window manager shows it, else 0: on a first
  // start it shows the library's first view, all the songs.
  WId MainWindow() {
    QString found;
    if (!Xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--pid"), QString::number(Pid()), QStringLiteral("--name"),
                  QStringLiteral("^All Songs in Library$")},
                 &found))
      return 0;
    return static_cast<WId>(found.section(QLatin1Char('\n'), 0, 0).toULongLong());
  }
  // Its exit code once it ended by itself; -1 while it still runs.
  int Ended(int waitMs = 30000) {
    if (!process_.waitForFinished(waitMs)) return -1;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
  }
  void KillHard() {
    process_.kill();
    process_.waitForFinished(10000);
  }

 private:
  QProcess process_;
};

// Another application's window, in front of everything.
class OtherApplication {
 public:
  OtherApplication() {
    process_.start(QStringLiteral(QUORVANE_KEY_RECORDER),
                   {QStringLiteral("other"), QStringLiteral("QuorvaneOtherApplication"),
                    QStringLiteral("Other Application"), QStringLiteral("120")});
  }
  ~OtherApplication() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(5000);
  }
  WId Window() {
    QString found;
    if (!Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                  QStringLiteral("QuorvaneOtherApplication")},
                 &found))
      return 0;
    return static_cast<WId>(found.section(QLatin1Char('\n'), 0, 0).toULongLong());
  }

 private:
  QProcess process_;
};

class SecondStartUnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        testsupport::RootWindowList("_NET_SUPPORTING_WM_CHECK").empty())
      GTEST_SKIP() << "needs an X server with a window manager (scripts/test.sh)";
    // The settings of a user who has made the first start's choices, so that
    // the program comes up to its main window without asking.
    const QString music = QDir(testsupport::TestHome()).filePath(QStringLiteral("Music"));
    QDir().mkpath(music);
    PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
    PrefsStore::SetPrefBoolean(QStringLiteral("UserChoseElistOption"), true);
    PrefsStore::SetPrefFolderItem(QStringLiteral("AudioFileFolder"), platform::FolderItem(music));
    PrefsStore::WritePrefsFile();
  }
};

TEST_F(SecondStartUnderWindowManager, EndsAndTheRunningCopyComesToTheFrontWithItsPlaylist) {
  const QString playlist = testsupport::WriteFile(QStringLiteral("Downloads/Friday Gig.pls"), "QRVNVersion4\n");
  ProgramStart first;
  WId main = 0;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (main = first.MainWindow()) != 0; }, 60000))
      << "the program's main window did not come up";

  OtherApplication other;
  WId otherWindow = 0;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (otherWindow = other.Window()) != 0; }, 10000));
  ASSERT_TRUE(Xdotool({QStringLiteral("windowactivate"), QString::number(otherWindow)}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return testsupport::ActiveWindow() == otherWindow; }, 5000));

  ProgramStart second({playlist});
  EXPECT_EQ(second.Ended(), 0) << "the second start kept running beside the first";
  // The running copy is in front, with the playlist the second start was given.
  EXPECT_TRUE(QTest::qWaitFor([&] { return testsupport::ActiveWindow() == main; }, 10000))
      << "active: " << testsupport::ActiveWindow() << ", main window: " << main;
  EXPECT_TRUE(QTest::qWaitFor([&] { return WindowTitle(main) == QStringLiteral("Friday Gig"); }, 10000))
      << "title: \"" << WindowTitle(main).toStdString() << "\"";
  EXPECT_EQ(first.Ended(500), -1);
}

TEST_F(SecondStartUnderWindowManager, AStartAfterACopyWasKilledRuns) {
  {
    ProgramStart killed;
    ASSERT_TRUE(QTest::qWaitFor([&] { return killed.MainWindow() != 0; }, 60000));
    killed.KillHard();
  }
  ProgramStart next;
  EXPECT_TRUE(QTest::qWaitFor([&] { return next.MainWindow() != 0; }, 60000))
      << "the lock of the killed copy kept the next start from running";
  EXPECT_EQ(next.Ended(500), -1);
}

}  // namespace
