// Where a list's rows are in sight while windows stand over the screen (the
// stage notice at its foot): only a cover over the list's foot takes rows
// away, and one that would leave fewer than the least height takes none.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "platform/ScreenCovers.h"

namespace {

using platform::ScreenCovers;

TEST(ScreenCovers, OnlyACoverOverTheListsFootTakesRowsFromSight) {
  const QRect list(100, 100, 600, 400);  // bottom edge at y = 499
  const struct {
    const char* what;
    QRect cover;
    int leastHeight;
    QRect inSight;
  } cases[] = {
      {"over its foot, wider than it", QRect(0, 400, 1000, 200), 48, QRect(100, 100, 600, 300)},
      {"over part of its foot's width", QRect(500, 450, 400, 100), 48, QRect(100, 100, 600, 350)},
      {"reaching exactly to its foot", QRect(100, 300, 600, 200), 48, QRect(100, 100, 600, 200)},
      {"beside it", QRect(800, 300, 100, 300), 48, list},
      {"below it", QRect(100, 520, 600, 100), 48, list},
      {"in its middle, its foot free", QRect(100, 200, 600, 100), 48, list},
      {"leaving less than the least height", QRect(0, 130, 1000, 500), 48, list},
      {"leaving the least height", QRect(0, 148, 1000, 500), 48, QRect(100, 100, 600, 48)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenCovers::Instance().Set(&c, c.cover);
    EXPECT_EQ(ScreenCovers::Instance().InSight(list, c.leastHeight), c.inSight);
    ScreenCovers::Instance().Set(&c, QRect());
    EXPECT_EQ(ScreenCovers::Instance().InSight(list, c.leastHeight), list) << "the cover stayed when it went";
  }
}

TEST(ScreenCovers, TwoCoversTheHigherCountsAndEachChangeIsTold) {
  const QRect list(0, 0, 800, 600);
  QSignalSpy changed(&ScreenCovers::Instance(), &ScreenCovers::Changed);
  int low = 0, high = 0;
  ScreenCovers::Instance().Set(&low, QRect(0, 500, 800, 200));
  ScreenCovers::Instance().Set(&high, QRect(200, 400, 300, 300));
  EXPECT_EQ(ScreenCovers::Instance().InSight(list, 24), QRect(0, 0, 800, 400));
  // The same place again is no change.
  ScreenCovers::Instance().Set(&high, QRect(200, 400, 300, 300));
  EXPECT_EQ(changed.count(), 2);
  ScreenCovers::Instance().Set(&high, QRect());
  EXPECT_EQ(ScreenCovers::Instance().InSight(list, 24), QRect(0, 0, 800, 500));
  ScreenCovers::Instance().Set(&low, QRect());
  EXPECT_EQ(changed.count(), 4);
  // Taking away what was never there tells nothing.
  ScreenCovers::Instance().Set(&low, QRect());
  EXPECT_EQ(changed.count(), 4);
}

}  // namespace
