// The pace of the playlist auto-scroll: the first wait from the speed, each
// later wait shortened by the acceleration down to the top speed.
#include <gtest/gtest.h>

#include <limits>

#include "app/PrefsStore.h"
#include "playlist/AutoScrollRules.h"

namespace {

// The waits of a scroll left running: the first, then `count - 1` more.
QList<qint32> Waits(const QString& speed, const QString& acceleration, const QString& maxSpeed, int count) {
  // Seeding with the first wait lets each later one be computed from the one before, so dropped
  // fractions carry forward: 640 gives 512, then 409.6 is cut to 409, and 409 gives 327.2, cut to
  // 327.
  QList<qint32> waits{AutoScrollRules::FirstPeriod(speed)};
  while (waits.size() < count) waits << AutoScrollRules::NextPeriod(waits.last(), acceleration, maxSpeed);
  return waits;
}

// Speeds and acceleration stay text, as the preferences hold them, so a case can also cover how
// malformed numbers are read. The length of `waits` sets how many waits are computed.
struct PaceCase {
  const char* name;
  const char* speed;
  const char* acceleration;
  const char* maxSpeed;
  QList<qint32> waits;
};

TEST(AutoScrollRules, WaitsShrinkToTheTopSpeed) {
  const PaceCase cases[] = {
      {"defaults: fractions dropped, not rounded", "1.000", "20", "0.300", {1000, 800, 640, 512, 409, 327, 300, 300}},
      {"no acceleration keeps the first wait", "1.000", "0", "0.300", {1000, 1000, 1000}},
      {"the most the preferences offer", "1.000", "50", "0.300", {1000, 500, 300, 300}},
      {"a quarter shorter each time", "1.000", "25", "0.300", {1000, 750, 562, 421, 315, 300}},
      {"a top speed slower than the start lengthens the waits", "0.500", "20", "2.000", {500, 2000, 2000}},
      {"no acceleration, floor above the start", "1.000", "0", "2.000", {1000, 2000, 2000}},
      {"over 100 percent would go negative: the floor", "1.000", "150", "0.300", {1000, 300, 300}},
      {"the leading number counts", "1.5 s", "20x", "0.3,5", {1500, 1200, 960, 768, 614, 491, 392, 313, 300}},
      {"a decimal comma ends the number", "2,5", "20", "0.300", {2000, 1600}},
      {"the speed read as a whole number of milliseconds", "0.0009", "20", "0.300", {1, 300}},
  };
  for (const PaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The count comes from the expected list, so a case may stop wherever its point is made,
    // usually once the floor repeats.
    EXPECT_EQ(Waits(QString::fromLatin1(c.speed), QString::fromLatin1(c.acceleration),
                    QString::fromLatin1(c.maxSpeed), int(c.waits.size())),
              c.waits);
  }
}

TEST(AutoScrollRules, WaitsThatComeToNothingStayPositive) {
  // A timer of period 0 would fire in a loop: the shortest wait is 1 ms.
  EXPECT_EQ(AutoScrollRules::FirstPeriod(QStringLiteral("fast")), AutoScrollRules::kShortestPeriodMs);
  // A negative speed is raised to the shortest wait; its sign is not dropped to give 2000.
  EXPECT_EQ(AutoScrollRules::FirstPeriod(QStringLiteral("-2")), AutoScrollRules::kShortestPeriodMs);
  EXPECT_EQ(AutoScrollRules::FirstPeriod(QString()), AutoScrollRules::kShortestPeriodMs);
  // Taking 100 percent off 1000 leaves 0, and "none" supplies no floor above it, so only the
  // shortest wait keeps the result positive.
  EXPECT_EQ(AutoScrollRules::NextPeriod(1000, QStringLiteral("100"), QStringLiteral("none")),
            AutoScrollRules::kShortestPeriodMs);
  // Here both values are negative: 1000 less 250 percent is -1500, and the top speed is below zero
  // too.
  EXPECT_EQ(AutoScrollRules::NextPeriod(1000, QStringLiteral("250"), QStringLiteral("-1")),
            AutoScrollRules::kShortestPeriodMs);
  // Huge numbers hold at the longest wait instead of wrapping round.
  EXPECT_EQ(AutoScrollRules::FirstPeriod(QStringLiteral("1e300")), std::numeric_limits<qint32>::max());
  // A negative acceleration lengthens the wait, so this product goes far beyond the qint32 range
  // and must be limited before it is converted.
  EXPECT_EQ(AutoScrollRules::NextPeriod(std::numeric_limits<qint32>::max(), QStringLiteral("-1e300"),
                                        QStringLiteral("0.3")),
            std::numeric_limits<qint32>::max());
}

class AutoScrollPrefs : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, ahead of the first read, which expects the defaults.
  void SetUp() override { PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs")); }
};

TEST_F(AutoScrollPrefs, ReadAtEveryUseWithTheirDefaults) {
  EXPECT_EQ(AutoScrollRules::FirstPeriodFromPrefs(), 1000);
  EXPECT_EQ(AutoScrollRules::NextPeriodFromPrefs(1000), 800);
  // 320 less 20 percent is 256, below the default floor of 300.
  EXPECT_EQ(AutoScrollRules::NextPeriodFromPrefs(320), 300);

  // As the preferences window writes them.
  PrefsStore::SetPrefString(QStringLiteral("PlayListScrollSpeed"), QStringLiteral(".900"));
  PrefsStore::SetPrefString(QStringLiteral("PlayListScrollAcceleration"), QStringLiteral("50"));
  PrefsStore::SetPrefString(QStringLiteral("PlayListScrollMaxSpeed"), QStringLiteral("0.400"));
  EXPECT_EQ(AutoScrollRules::FirstPeriodFromPrefs(), 900);
  EXPECT_EQ(AutoScrollRules::NextPeriodFromPrefs(900), 450);
  // Half of 450 is 225, so the new floor of 400 decides.
  EXPECT_EQ(AutoScrollRules::NextPeriodFromPrefs(450), 400);
  PrefsStore::SetPrefString(QStringLiteral("PlayListScrollAcceleration"), QStringLiteral("10"));
  // 450 less 10 percent is 405, just above the floor of 400, so the new acceleration shows in the
  // result instead of being hidden by the floor.
  EXPECT_EQ(AutoScrollRules::NextPeriodFromPrefs(450), 405) << "a change applies to the next wait";
}

}  // namespace
