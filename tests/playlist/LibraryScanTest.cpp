// The window's share of a library view built from a scan: the songs found
// are made into rows in turns of the event loop, each cut by the clock.
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "platform/Clock.h"
#include "platform/FolderItem.h"
#include "playlist/LibraryScan.h"

namespace {

std::vector<LibraryScan::Found> Songs(int first, int count) {
  std::vector<LibraryScan::Found> songs;
  for (int i = first; i < first + count; ++i) {
    LibraryScan::Found found;
    found.file = platform::FolderItem(QStringLiteral("/music/Song %1.wav").arg(i));
    songs.push_back(found);
  }
  return songs;
}

// However many songs wait, a turn makes rows only until its time is spent
// (a song at least), and the songs come in the order found across batches.
TEST(LibraryScanWaiting, EachTurnMakesRowsUntilItsTimeIsSpent) {
  const qint64 turn = LibraryScan::Waiting::kTurnMicroseconds;
  const struct {
    const char* name;
    qint64 rowCost;  // clock time one row takes
    std::vector<int> batches;
    std::vector<int> rowsPerTurn;
  } cases[] = {
      {"rows that take no time", 0, {25, 25}, {50}},
      {"three rows fill a turn", turn / 3 + 1, {25}, {3, 3, 3, 3, 3, 3, 3, 3, 1}},
      {"a row as long as a turn", turn, {2, 1}, {1, 1, 1}},
      {"a row longer than a turn", 4 * turn, {3}, {1, 1, 1}},
      {"many batches at once, short rows", turn / 100, {25, 25, 25, 25, 25}, {100, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::HandClock& clock = platform::Clock::InstallHandClock(1'000'000);
    LibraryScan::Waiting waiting;
    int added = 0;
    for (const int count : c.batches) {
      waiting.Add(Songs(added, count));
      added += count;
    }
    std::vector<int> rowsPerTurn;
    QStringList order;
    bool more = true;
    while (more) {
      int rows = 0;
      more = waiting.TakeTurn([&](LibraryScan::Found& found) {
        order << found.file.Name();
        ++rows;
        clock.Advance(c.rowCost);
        return true;
      });
      rowsPerTurn.push_back(rows);
      ASSERT_LE(rowsPerTurn.size(), size_t(added)) << "a turn made no row";
    }
    EXPECT_EQ(rowsPerTurn, c.rowsPerTurn);
    EXPECT_TRUE(waiting.Empty());
    ASSERT_EQ(order.size(), added);
    for (int i = 0; i < added; ++i) EXPECT_EQ(order[i], QStringLiteral("Song %1.wav").arg(i));
    platform::Clock::UseRealClock();
  }
}

// A turn the window ends (another view was chosen) leaves the rest unmade.
TEST(LibraryScanWaiting, ATurnEndsWhenTheRowMakerSaysSo) {
  platform::Clock::InstallHandClock(0);
  LibraryScan::Waiting waiting;
  waiting.Add(Songs(0, 10));
  int made = 0;
  EXPECT_TRUE(waiting.TakeTurn([&](LibraryScan::Found&) { return ++made < 4; }));
  EXPECT_EQ(made, 4);
  EXPECT_FALSE(waiting.Empty());
  platform::Clock::UseRealClock();
}

}  // namespace
