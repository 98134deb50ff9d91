// The real program under a file-size limit (RLIMIT_FSIZE, as `ulimit -f` or a
// quota gives it; here it stands for a disk that is full) reached in the
// middle of a show: the song database's write of the play count fails as on a
// full disk, the show goes on, and the count is written once the file can
// grow again. By default the kernel ends a process whose write passes the
// limit (SIGXFSZ), which would take the show with it. Under a window manager
// (scripts/test.sh runs these under Xvfb and openbox; without an X display
// they skip themselves).
#include <signal.h>
#include <sys/resource.h>

#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>

#include "tests/program/RealProgram.h"

namespace {

using namespace realprogram;

// The soft limit, the one that counts (the hard one stays, so that it can be raised again).
bool LimitFileSize(qint64 pid, rlim_t bytes) {
  struct rlimit limit {};
  if (::prlimit(static_cast<pid_t>(pid), RLIMIT_FSIZE, nullptr, &limit) != 0) return false;
  limit.rlim_cur = std::min(bytes, limit.rlim_max);
  return ::prlimit(static_cast<pid_t>(pid), RLIMIT_FSIZE, &limit, nullptr) == 0;
}

// The play count the song database holds for the song named, read by another
// program (python3's sqlite3); empty when it cannot be read.
QString StoredCount(const QString& database, const QString& title) {
  QProcess python;
  python.start(QStringLiteral("python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sqlite3, sys\n"
                               "c = sqlite3.connect(sys.argv[1], timeout=5)\n"
                               "r = c.execute('select Count from songinfo where SongName = ?', (sys.argv[2],)).fetchone()\n"
                               "print(r[0] if r else '')\n"),
                database, title});
  if (!python.waitForFinished(20000) || python.exitCode() != 0) return {};
  return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

class FileSizeLimitUnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const QString why = WhyNotUnderWindowManager(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    // The program starts with the signal as a login shell gives it.
    ::signal(SIGXFSZ, SIG_DFL);
  }
};

}  // namespace

TEST_F(FileSizeLimitUnderWindowManager, APlayCountPastTheLimitIsKeptAndTheShowGoesOn) {
  const Home home(QStringLiteral("file-size-limit"));
  Program program(home);
  const WId main = program.OpenThePlaylist();
  ASSERT_NE(main, 0u) << "the main window with the playlist never came up";
  const QString database = home.root + QStringLiteral("/Documents/Quorvane/Song Database");
  ASSERT_TRUE(QTest::qWaitFor([&] { return StoredCount(database, QStringLiteral("Scale")) == QLatin1String("0"); },
                              20000))
      << "the song's record was never written";

  // The database (several pages) can no longer grow nor take its journal.
  ASSERT_TRUE(LimitFileSize(program.Pid(), 2048));
  Type(main, QStringLiteral("space"));
  // The song (four seconds) plays and its count is written meanwhile.
  QTest::qWait(6000);
  ASSERT_TRUE(program.Running()) << "the program ended when its write passed the file-size limit";

  // Room again: the count kept is written, and a quit ends the program as usual.
  ASSERT_TRUE(LimitFileSize(program.Pid(), RLIM_INFINITY));
  EXPECT_TRUE(QTest::qWaitFor([&] { return StoredCount(database, QStringLiteral("Scale")) == QLatin1String("1"); },
                              20000))
      << "the play made while the file could not grow was lost";
  Type(main, QStringLiteral("ctrl+q"));
  const Program::Exit exit = program.Ended();
  ASSERT_TRUE(exit.ended) << "the program did not end";
  EXPECT_TRUE(exit.normal);
  EXPECT_EQ(exit.code, 0);
}

// The limit stays until the quit, below what the file that keeps the play
// for the next start takes, and below the settings file: the quit tells of
// the play it could not keep in a message that waits (the program runs on
// behind it), then of the settings, each in turn; room made before the last
// OK still saves the play, and the program ends as usual.
TEST_F(FileSizeLimitUnderWindowManager, APlayThatCannotBeKeptAtTheQuitIsToldBeforeTheProgramEnds) {
  const Home home(QStringLiteral("file-size-limit-at-quit"));
  Program program(home);
  const WId main = program.OpenThePlaylist();
  ASSERT_NE(main, 0u) << "the main window with the playlist never came up";
  const QString database = home.root + QStringLiteral("/Documents/Quorvane/Song Database");
  ASSERT_TRUE(QTest::qWaitFor([&] { return StoredCount(database, QStringLiteral("Scale")) == QLatin1String("0"); },
                              20000))
      << "the song's record was never written";

  // Neither the database nor a kept write's entry fits.
  ASSERT_TRUE(LimitFileSize(program.Pid(), 64));
  Type(main, QStringLiteral("space"));
  QTest::qWait(6000);
  ASSERT_TRUE(program.Running()) << "the program ended when its write passed the file-size limit";
  Type(main, QStringLiteral("ctrl+q"));
  // The message in front that waits, other than `before`.
  const auto messageAfter = [&](WId before) {
    WId told = 0;
    program.WaitFor([&](const std::vector<ClientWindow>& windows) {
      for (const ClientWindow& w : windows)
        if (w.modal && w.id != main && w.id != before) told = w.id;
      return told != 0;
    });
    return told;
  };
  const WId play = messageAfter(0);
  ASSERT_NE(play, 0u) << "the program ended without a word of what it could not save";
  EXPECT_EQ(StoredCount(database, QStringLiteral("Scale")), QStringLiteral("0"));
  Type(play, QStringLiteral("Return"));
  const WId settings = messageAfter(play);
  ASSERT_NE(settings, 0u) << "one message only: the play it could not keep, or the settings, went untold";

  // Room made before the last OK.
  ASSERT_TRUE(LimitFileSize(program.Pid(), RLIM_INFINITY));
  Type(settings, QStringLiteral("Return"));
  const Program::Exit exit = program.Ended();
  ASSERT_TRUE(exit.ended) << "the program did not end";
  EXPECT_TRUE(exit.normal);
  EXPECT_EQ(exit.code, 0);
  EXPECT_EQ(StoredCount(database, QStringLiteral("Scale")), QStringLiteral("1"))
      << "the play was lost although there was room for it before the program ended";
}
