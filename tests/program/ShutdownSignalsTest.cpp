// The real program asked to end by a signal, as a logout or shutdown
// (SIGTERM), a closed terminal (SIGHUP) or Ctrl+C (SIGINT) asks it, under a
// window manager (scripts/test.sh runs these under Xvfb and openbox; without
// an X display they skip themselves): it ends as File > Quit ends it, with
// what Quit saves saved, unsaved work asked about, and nothing of the run
// left behind.
#include <signal.h>

#include <gtest/gtest.h>

#include "tests/program/RealProgram.h"

namespace {

using namespace realprogram;

const struct {
  const char* name;
  int signal;
} kSignals[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};

class ShutdownSignalsUnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const QString why = WhyNotUnderWindowManager(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    // The program starts with the signals as a terminal gives them (a test
    // run in the background of a shell would hand it SIGINT ignored, which
    // the program then leaves ignored).
    for (const auto& s : kSignals) ::signal(s.signal, SIG_DFL);
  }
};

TEST_F(ShutdownSignalsUnderWindowManager, EachSignalQuitsAsFileQuitDoes) {
  for (const auto& s : kSignals) {
    SCOPED_TRACE(s.name);
    const Home home(QString::fromLatin1(s.name));
    Program program(home);
    const WId main = program.OpenThePlaylist();
    ASSERT_NE(main, 0u) << "the main window with the playlist never came up";
    // Changed since start: the button view shown (a setting the main
    // window's closing stores) and the playlist's ending (unsaved changes,
    // which a quit saves without asking).
    Type(main, QStringLiteral("ctrl+t"));
    Type(main, QStringLiteral("ctrl+alt+2"));
    QTest::qWait(1000);  // the keys taken in before the signal comes
    // The run's temporary folder holds the song's copy.
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.LeftInTemporary().size() == 1; }, 10000))
        << home.LeftInTemporary().join(QLatin1Char(',')).toStdString();
    const ino_t playlistBefore = Inode(home.playlist());
    ASSERT_NE(playlistBefore, 0u);
    ASSERT_FALSE(testsupport::ReadFile(home.prefs()).contains("ShowButtonView\ntrue\n"));

    ASSERT_EQ(::kill(static_cast<pid_t>(program.Pid()), s.signal), 0);
    const Program::Exit exit = program.Ended();
    ASSERT_TRUE(exit.ended) << "the program did not end";
    EXPECT_TRUE(exit.normal) << "the signal ended the program at once";
    EXPECT_EQ(exit.code, 0);
    EXPECT_TRUE(testsupport::ReadFile(home.prefs()).contains("ShowButtonView\ntrue\n"))
        << "the setting changed since start was lost";
    EXPECT_NE(Inode(home.playlist()), playlistBefore) << "the modified playlist was not saved";
    EXPECT_FALSE(QFile::exists(home.lock())) << "the lock of the settings was left";
    EXPECT_EQ(home.LeftInTemporary(), QStringList()) << "the run left its temporary folder";
  }
}

// Unsaved work a quit asks about: a playlist whose file cannot be written
// (its name is taken by a folder). The signal brings up the question (beside
// the message that says the save failed); more signals while it is up change
// nothing; the answer ends the program.
TEST_F(ShutdownSignalsUnderWindowManager, UnsavedWorkIsAskedAboutAndARepeatedSignalKeepsTheQuestion) {
  for (const auto& s : kSignals) {
    SCOPED_TRACE(s.name);
    const Home home(QStringLiteral("asked-") + QString::fromLatin1(s.name));
    Program program(home);
    const WId main = program.OpenThePlaylist();
    ASSERT_NE(main, 0u) << "the main window with the playlist never came up";
    Type(main, QStringLiteral("ctrl+alt+2"));
    QTest::qWait(1000);  // the key taken in before the signal comes
    ASSERT_TRUE(QFile::remove(home.playlist()) && QDir().mkdir(home.playlist()));

    ASSERT_EQ(::kill(static_cast<pid_t>(program.Pid()), s.signal), 0);
    std::vector<WId> asked;
    ASSERT_TRUE(program.WaitForMessageAndQuestion(main, asked))
        << "the program ended without asking about the unsaved playlist"
        << Describe(testsupport::ClientWindowsOf(program.Pid()));
    const WId question = testsupport::ActiveWindow();
    ASSERT_TRUE(std::find(asked.begin(), asked.end(), question) != asked.end()) << "the question is not in front";

    // Asked again (a second Ctrl+C, a session that insists): the question
    // stays, and no second one comes.
    for (const auto& again : kSignals) ASSERT_EQ(::kill(static_cast<pid_t>(program.Pid()), again.signal), 0);
    QTest::qWait(1000);
    const std::vector<WId> before = asked;
    EXPECT_TRUE(program.WaitForMessageAndQuestion(main, asked, 1))
        << "the question went, or a second one came" << Describe(testsupport::ClientWindowsOf(program.Pid()));
    EXPECT_EQ(asked, before);

    // The file can be written again: Save (the default answer) saves and ends.
    ASSERT_TRUE(QDir().rmdir(home.playlist()));
    Type(question, QStringLiteral("Return"));
    const Program::Exit exit = program.Ended();
    ASSERT_TRUE(exit.ended) << "the answer did not end the program";
    EXPECT_TRUE(exit.normal);
    EXPECT_EQ(exit.code, 0);
    EXPECT_TRUE(testsupport::ReadFile(home.playlist()).startsWith("QRVNVersion4")) << "the playlist was not saved";
    EXPECT_FALSE(QFile::exists(home.lock()));
    EXPECT_EQ(home.LeftInTemporary(), QStringList());
  }
}

}  // namespace
