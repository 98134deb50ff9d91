// The choices the main window's opening makes from the stored preferences.
#include <gtest/gtest.h>

#include "ui/mainwindow/OpeningRules.h"

using namespace OpeningRules;

namespace {

TEST(OpeningRules, MailingListOfferedOnlyBeforeAnyChoice) {
  struct Case {
    bool chose, joined, offered;
  };
  const Case cases[] = {
      {false, false, true},
      {true, false, false},
      {false, true, false},
      {true, true, false},
  };
  for (const Case& c : cases) EXPECT_EQ(OffersMailingList(c.chose, c.joined), c.offered) << c.chose << c.joined;
}

TEST(OpeningRules, FirstRunFrameIsTheFreeAreaLessTheFrameEdges) {
  struct Case {
    QRect available;
    int left, top, right, bottom;
    QRect expected;
  };
  const Case cases[] = {
      {QRect(0, 0, 1920, 1080), 0, 0, 0, 0, QRect(0, 0, 1920, 1080)},
      {QRect(0, 0, 1920, 1080), 1, 24, 1, 1, QRect(1, 24, 1918, 1055)},
      // A panel above and a second screen to the left move the origin.
      {QRect(1280, 32, 1920, 1048), 2, 20, 3, 4, QRect(1282, 52, 1915, 1024)},
      {QRect(-1024, 0, 1024, 768), 0, 30, 0, 0, QRect(-1024, 30, 1024, 738)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FirstRunFrame(c.available, c.left, c.top, c.right, c.bottom), c.expected) << c.left << " " << c.top;
}

}  // namespace
