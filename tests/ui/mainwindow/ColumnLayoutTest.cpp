// The playlist's normal and expanded column layouts: width texts, and the
// list's width against the window and the lyrics pane.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTableView>

#include "app/PrefsStore.h"
#include "platform/widgets/ListBox.h"
#include "playlist/ui/PlaylistColumnLayout.h"
#include "ui/mainwindow/RunWindow.h"

using PlaylistColumnLayout::ShownColumns;

namespace {

// The first entries as given, then zeros up to the 33 columns.
QString Entries(std::initializer_list<const char*> head) {
  QStringList parts;
  for (const char* e : head) parts << QString::fromLatin1(e);
  while (parts.size() < 33) parts << QStringLiteral("0");
  return parts.join(QLatin1Char(','));
}

// Places the tail against the right end: eight entries go to columns 25 to 32, so "100", the
// sixth, lands at 30. The columns between head and tail stay zero.
QString WithTail(std::initializer_list<const char*> head, std::initializer_list<const char*> tail) {
  QStringList parts = Entries(head).split(QLatin1Char(','));
  int column = 33 - static_cast<int>(tail.size());
  for (const char* e : tail) parts[column++] = QString::fromLatin1(e);
  return parts.join(QLatin1Char(','));
}

// Turns on what a default ShownColumns leaves off; the marker columns are already on there.
ShownColumns AllOn() {
  ShownColumns s;
  s.duration = s.type = s.count = s.last = s.category = s.artist = s.rating = true;
  return s;
}

ShownColumns NoMarkers() {
  ShownColumns s;
  s.fx = s.stop = s.vol = s.tuning = false;
  return s;
}

class ColumnLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs")); }
};

}  // namespace

// The totals are the sums of the entries, with the title's real width behind a star. At 12 points
// the other columns give 32 + 32 + 38 + 33 + 41 = 176, and the title's 125 makes 301. Where the
// sum would fall under 290 the title is widened instead: with the markers off it gets 290 - 32 =
// 258.
TEST(ColumnWidthTexts, NormalAndExpandedLayouts) {
  const struct {
    const char* what;
    bool expanded;
    int textSize;
    ShownColumns shown;
    QString text;
    int total;
  } cases[] = {
      {"12 points", false, 12, ShownColumns(), Entries({"32", "0", "*", "32", "38", "33", "0", "0", "41"}), 301},
      {"9 points: title made up to 290", false, 9, ShownColumns(),
       Entries({"24", "0", "160", "24", "28", "24", "0", "0", "30"}), 290},
      {"markers off", false, 12, NoMarkers(), Entries({"32", "0", "258"}), 290},
      {"every column", false, 12, AllOn(),
       WithTail({"32", "0", "*", "32", "38", "33", "0", "0", "41"}, {"50", "39", "55", "65", "75", "100", "0", "68"}),
       753},
      {"28 points", false, 28, ShownColumns(), Entries({"74", "0", "*", "74", "88", "77", "0", "0", "95"}), 699},
      {"expanded 12 points", true, 12, ShownColumns(),
       WithTail({"32", "0", "125", "32", "38", "33", "0", "0", "41"}, {"50", "39", "55", "65", "75", "100", "0", "68"}),
       753},
      {"expanded 28 points", true, 28, NoMarkers(),
       WithTail({"74", "0", "291", "74", "88", "77", "0", "0", "95"}, {"116", "91", "128", "151", "175", "233", "0", "158"}),
       1751},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Expanded takes no ShownColumns, so the NoMarkers in the last case has no effect and the
    // marker widths still appear.
    const auto widths = c.expanded ? PlaylistColumnLayout::Expanded(c.textSize)
                                   : PlaylistColumnLayout::Normal(c.textSize, c.shown);
    EXPECT_EQ(widths.text, c.text);
    EXPECT_EQ(widths.total, c.total);
  }
}

TEST_F(ColumnLayoutTest, NormalLayoutNarrowsTheListToLeaveTheLyrics120) {
  RunWindow w;
  w.SetContentSize(800, 558);
  w.PlayListTextSize = 28;
  // Starts from the opposite state, so the check further down shows that the setup clears the
  // flag.
  w.PlayListExpanded = true;
  ASSERT_EQ(w.Playlist->x(), 187);
  w.PlayListColumnSetup();
  // 800 - 187 - 120 = 493, less than the 699 the columns need at 28 points, hence the scroll bar
  // as needed.
  EXPECT_EQ(w.Playlist->width(), 493);
  EXPECT_EQ(w.PlayListWidth, 493);
  EXPECT_EQ(PrefsStore::GetPrefNumber(QStringLiteral("PlaylistWidth"), -1), 493);
  EXPECT_FALSE(w.PlayListExpanded);
  EXPECT_EQ(w.Playlist->View()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST_F(ColumnLayoutTest, NormalLayoutThatFitsKeepsTheWidthAndNoScrollBar) {
  RunWindow w;
  w.PlayListTextSize = 12;
  PrefsStore::SetPrefBoolean(QStringLiteral("ShowPlayListColumnFX"), false);
  PrefsStore::SetPrefBoolean(QStringLiteral("ShowPlayListColumnArtist"), true);
  w.PlayListColumnSetup();
  EXPECT_EQ(w.Playlist->width(), 682);
  EXPECT_EQ(w.PlayListWidth, 682);
  // -1 is the fallback, so nothing was stored: the columns need 301 - 32 + 100 = 369, which fits
  // in 682, and an unchanged width is not written.
  EXPECT_EQ(PrefsStore::GetPrefNumber(QStringLiteral("PlaylistWidth"), -1), -1);
  const QStringList entries = w.Playlist->ColumnWidths().split(QLatin1Char(','));
  EXPECT_EQ(entries[3], QStringLiteral("0"));
  EXPECT_EQ(entries[30], QStringLiteral("100"));
  EXPECT_EQ(w.Playlist->View()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(ColumnLayoutTest, WithTheLyricsCollapsedTheListAndTitleReachTheRightEdge) {
  for (bool expanded : {false, true}) {
    SCOPED_TRACE(expanded);
    RunWindow w;
    w.PlayListTextSize = 12;
    w.RightSplitterIsCollapsed = true;
    // Comes before SetColumnWidths because a starred title takes its width from the room in the
    // list.
    w.Playlist->setGeometry(187, 84, 600, 451);
    // The title's width before, under the layout that is about to apply.
    w.Playlist->SetColumnWidths(expanded ? PlaylistColumnLayout::Expanded(12).text
                                         : PlaylistColumnLayout::Normal(12, ShownColumns()).text);
    const int titleBefore = w.Playlist->ColumnWidthActual(2);
    if (expanded)
      w.ExpandPlaylistColumns();
    else
      w.PlayListColumnSetup();
    // The list ends at 787 and must reach 1280, a gain of 493. The title column takes all of it
    // and the list becomes 600 + 493 = 1093 wide.
    const int gain = 1280 - 187 - 600;
    EXPECT_EQ(w.Playlist->x() + w.Playlist->width(), 1280);
    EXPECT_EQ(w.Playlist->ColumnWidthActual(2), titleBefore + gain);
    EXPECT_EQ(PrefsStore::GetPrefNumber(QStringLiteral("PlaylistWidth"), -1), 1093);
    EXPECT_EQ(w.PlayListWidth, 1093);
  }
}

TEST_F(ColumnLayoutTest, ExpandedLayoutSwitchesTheScrollBarOnForANarrowList) {
  RunWindow w;
  w.PlayListTextSize = 12;
  w.PlayListExpanded = true;
  // One short of the 769 that the expanded columns and the 16 beside them take, so this is the
  // near side of the limit. The list keeps its width and may scroll.
  w.Playlist->resize(768, w.Playlist->height());  // under 753 + 16
  w.ExpandPlaylistColumns();
  EXPECT_EQ(w.Playlist->width(), 768);
  EXPECT_TRUE(w.PlayListExpanded);
  EXPECT_EQ(w.PlayListWidth, 768);
  EXPECT_EQ(w.Playlist->View()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}
