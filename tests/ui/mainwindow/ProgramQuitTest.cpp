// The real program, started as a user starts it and quit with Ctrl+Q while
// its settings folder cannot be written: it tells before it ends, and ends
// (status 0) when the user presses OK; the old settings file stays whole.
// scripts/test.sh runs this on Xvfb with openbox; without an X display and a
// window manager it is skipped.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>
#include <optional>
#include <vector>

#include "platform/FolderItem.h"
#include "platform/UserFolders.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowManager.h"

namespace {

QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.start(program, arguments);
  if (!p.waitForFinished(10000)) return {};
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

using testsupport::ClientWindow;

// Waits, while the program runs, until `ready` holds for its windows.
bool WaitFor(QProcess& program, const std::function<bool(const std::vector<ClientWindow>&)>& ready) {
  for (int i = 0; i < 300 && program.state() == QProcess::Running; ++i) {
    if (ready(testsupport::ClientWindowsOf(program.processId()))) return true;
    program.waitForFinished(100);
  }
  return false;
}

void Type(WId window, const QString& key) {
  RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
  RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
}

class ProgramUnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display";
    if (testsupport::RootWindowList("_NET_SUPPORTING_WM_CHECK").empty()) GTEST_SKIP() << "needs a window manager";
    if (RunTool(QStringLiteral("xdotool"), {QStringLiteral("version")}).isEmpty()) GTEST_SKIP() << "needs xdotool";
  }
};

}  // namespace

TEST_F(ProgramUnderWindowManager, QuitWithSettingsThatCannotBeWrittenTellsBeforeTheProgramEnds) {
  for (const bool writable : {true, false}) {
    SCOPED_TRACE(writable ? "settings written" : "a read-only settings folder");
    // A home of the program's own, as after an earlier run: the first start's
    // questions answered, the audio folder chosen.
    const QString home = QDir(testsupport::TestHome()).filePath(writable ? "writable" : "read-only");
    const QString config = home + QStringLiteral("/.config");
    const QString music = home + QStringLiteral("/Music");
    ASSERT_TRUE(QDir().mkpath(config) && QDir().mkpath(music) && QDir().mkpath(home + "/Documents"));
    const QByteArray old = "UserChoseElistOption\ntrue\nAudioFileFolder\n" +
                           platform::ColonPath(platform::FolderItem(music)).toUtf8() + "\n";
    const QString prefs = config + QStringLiteral("/Quorvane Prefs");
    {
      QFile f(prefs);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
    }
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    env.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(QUORVANE_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted());
    // The main window up (beside it, on a machine without sound, the notice
    // that says so).
    WId main = 0;
    ASSERT_TRUE(WaitFor(program, [&main](const std::vector<ClientWindow>& windows) {
      for (const ClientWindow& w : windows)
        if (w.title.contains(QStringLiteral("Library"))) main = w.id;
      return main != 0;
    })) << "the main window never came up";

    // The settings as the program's start has written them.
    const QByteArray before = testsupport::ReadFile(prefs);
    ASSERT_TRUE(before.startsWith(old));
    std::optional<testsupport::ImmutableFolder> locked;
    if (!writable) {
      locked.emplace(config);
      if (!locked->Held()) {
        program.kill();
        program.waitForFinished();
        GTEST_SKIP() << "the file system cannot make a folder read-only here";
      }
    }
    Type(main, QStringLiteral("ctrl+q"));
    if (writable) {
      // Nothing to tell: the program ends.
      ASSERT_TRUE(program.waitForFinished(30000));
      EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(program.exitCode(), 0);
      continue;
    }
    // Every window closed but one, which waits: the message.
    WId alert = 0;
    ASSERT_TRUE(WaitFor(program, [&](const std::vector<ClientWindow>& windows) {
      if (windows.size() != 1 || windows[0].id == main) return false;  // the notice closes with the rest
      alert = windows[0].id;
      return true;
    })) << "the program ended without a word";
    EXPECT_EQ(program.state(), QProcess::Running);
    Type(alert, QStringLiteral("Return"));
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    locked.reset();
    EXPECT_EQ(testsupport::ReadFile(prefs), before) << "the old settings file was not kept whole";
  }
}
