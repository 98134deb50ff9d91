// The playlist row: headings, tuning text, numbering after removal and sort,
// and the displayed name of a file.
#include <gtest/gtest.h>

#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "tests/support/TestSupport.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// Checks the static helpers that build and tidy playlist rows, plus the name RunWindow shows for a
// file. The tests call the helpers directly on string lists and on list boxes made without a
// parent, so no main window is opened. They share no state and can run in any order.
TEST(PlaylistRow, HeadingsNameEveryColumnInOrder) {
  const QStringList& h = PlaylistRow::Headings();
  // Stops the test here on a wrong count, since the lookups below would index past the end.
  ASSERT_EQ(h.size(), PlaylistRow::ColumnCount);
  EXPECT_EQ(h[PlaylistRow::RowNumber], " ");
  EXPECT_EQ(h[PlaylistRow::Song], "Song");
  EXPECT_EQ(h[PlaylistRow::MIDIChannelVolumes], "MIDIChannelVolumes");
  EXPECT_EQ(h[PlaylistRow::ButtonViewConfig], "Reserved for Future");
  EXPECT_EQ(h[PlaylistRow::ReservedForFuture], "Reserved for Future");
  EXPECT_EQ(h[PlaylistRow::SongLength], "Song Length");
  EXPECT_EQ(h[PlaylistRow::LastDate], "Last Date");
  EXPECT_EQ(h[PlaylistRow::Rating], "Rating");
  EXPECT_EQ(PlaylistRow::InitialColumnWidths().split(',').size(), PlaylistRow::ColumnCount);
  EXPECT_EQ(PlaylistRow::DefaultChannelVolumes().split(',').size(), 16);
}

TEST(PlaylistRow, TuningAlwaysShowsItsSign) {
  const struct {
    double steps;
    const char* text;
  } cases[] = {{0, "+0"}, {3, "+3"}, {-2, "-2"}, {12, "+12"}, {-0.4, "+0"}, {1.6, "+2"}, {-11.5, "-12"}};
  // Rounding comes before the sign is chosen: -0.4 becomes 0 and shows "+0", not "-0". Halves go
  // away from zero, so -11.5 shows "-12".
  for (const auto& c : cases) EXPECT_EQ(PlaylistRow::FormatTuning(c.steps), c.text) << c.steps;
}

QStringList Column(const platform::ListBox& list, int column) {
  QStringList out;
  for (int row = 0; row < list.ListCount(); ++row) out << list.Cell(row, column);
  return out;
}

TEST(PlaylistRow, RenumberingAfterRemovalAndSort) {
  platform::ListBox list(nullptr, PlaylistRow::ColumnCount);
  for (int n = 1; n <= 5; ++n) list.AddRow(QStringList{QString::number(n), QString::number(n), QStringLiteral("S%1").arg(n)});
  // Rows count from 0, so this drops the row holding "3". The rows left hold 1, 2, 4, 5 and must
  // close up to 1 to 4 in both number columns.
  list.RemoveRow(2);
  PlaylistRow::RenumberRows(list);
  EXPECT_EQ(Column(list, 0), QStringList({"1", "2", "3", "4"}));
  EXPECT_EQ(Column(list, 1), QStringList({"1", "2", "3", "4"}));

  // A sort moved the rows of old numbers 3, 1, 4, 2 into this order.
  platform::ListBox sorted(nullptr, PlaylistRow::ColumnCount);
  for (const char* n : {"3", "1", "4", "2"}) sorted.AddRow(QStringList{n, n});
  PlaylistRow::RenumberAfterSort(sorted);
  // After a sort only column 0 is counted afresh; column 1 keeps the old numbers, so the earlier
  // order can still be read.
  EXPECT_EQ(Column(sorted, 0), QStringList({"1", "2", "3", "4"}));
  EXPECT_EQ(Column(sorted, 1), QStringList({"3", "1", "4", "2"}));

  platform::ListBox empty(nullptr, PlaylistRow::ColumnCount);
  PlaylistRow::RenumberRows(empty);
  PlaylistRow::RenumberAfterSort(empty);
  EXPECT_EQ(empty.ListCount(), 0);
}

// A row is brought to 33 cells in place: one cell gains 32 empty ones, while 40 cells lose the
// last seven.
TEST(PlaylistRow, MakeWholeCutsAndFills) {
  QStringList few{"a"};
  PlaylistRow::MakeWhole(few);
  EXPECT_EQ(few.size(), 33);
  EXPECT_EQ(few[0], "a");
  EXPECT_TRUE(few[32].isEmpty());
  QStringList many;
  for (int i = 0; i < 40; ++i) many << QString::number(i);
  PlaylistRow::MakeWhole(many);
  ASSERT_EQ(many.size(), 33);
  EXPECT_EQ(many[32], "32");
}

TEST(PlaylistRow, ExtensionStrippedName) {
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {{"Gig.pls", "Gig"},     {"Intro.aiff", "Intro"},       {"Song.m4", "Song.m4"},
               {"Live.at.Home", "Live.at"}, {".pls", ""}, {"NoDot", "NoDot"}};
  for (const auto& c : cases) {
    // The file is never created; the name is worked out from the path alone. Endings of three or
    // four characters go, the two of ".m4" stay, and only the last dot counts.
    const platform::FolderItem file(testsupport::TestHome() + QStringLiteral("/") + QString::fromUtf8(c.name));
    EXPECT_EQ(RunWindow::ExtensionStripped(file), c.shown) << c.name;
  }
  EXPECT_EQ(RunWindow::ExtensionStripped(platform::FolderItem()), "");
}

}  // namespace
