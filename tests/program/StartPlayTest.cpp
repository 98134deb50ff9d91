// Play pressed as soon as the real program's main window shows its playlist:
// what the start does after its first window (the song database's check,
// the sound output's search, the sweep of ended runs' folders) may still be
// under way, and the song plays all the same. Under a window manager
// (scripts/test.sh runs these under Xvfb and openbox; without an X display
// they skip themselves).
#include <gtest/gtest.h>

#include "tests/program/RealProgram.h"

namespace {

using namespace realprogram;

class StartPlayUnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const QString why = WhyNotUnderWindowManager(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
  }
};

}  // namespace

TEST_F(StartPlayUnderWindowManager, PlayPressedAsSoonAsThePlaylistIsUpPlaysTheSong) {
  const Home home(QStringLiteral("play-at-start"));
  Program program(home);
  const WId main = program.OpenThePlaylist();
  ASSERT_NE(main, 0u) << "the main window with the playlist never came up";
  Type(main, QStringLiteral("space"));

  // The song (four seconds) plays, and its play is counted.
  const QString database = home.root + QStringLiteral("/Documents/Quorvane/Song Database");
  EXPECT_TRUE(QTest::qWaitFor([&] { return StoredCount(database, QStringLiteral("Scale")) == QLatin1String("1"); },
                              30000))
      << "the song pressed Play on at once was not played";
  ASSERT_TRUE(program.Running());
  Type(main, QStringLiteral("ctrl+q"));
  const Program::Exit exit = program.Ended();
  ASSERT_TRUE(exit.ended) << "the program did not end";
  EXPECT_EQ(exit.code, 0);
}
