// The button view's row arithmetic on the main window's lists: the grid a
// playlist asks for and the first button of the directory.
#include <gtest/gtest.h>

#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "ui/buttonview/ButtonViewLayout.h"

namespace {

TEST(ButtonViewLayoutLists, GridFromAPlaylistFileIsBounded) {
  const struct {
    QString layout;
    qint32 size, columns;
  } cases[] = {{"65,15,1,0", 65, 15}, {"65,16,1,0", 65, 15}, {"42,999999,1,0", 42, 15}, {"14,0,1,0", 43, 1}};
  for (const auto& c : cases) {
    platform::ListBox playlist(nullptr, PlaylistRow::ColumnCount);
    playlist.AddRow(QStringLiteral("1"));
    playlist.SetCell(0, PlaylistRow::ButtonViewConfig, c.layout);
    const ButtonViewLayout::Grid grid = ButtonViewLayout::GridOfPlaylist(playlist);
    EXPECT_EQ(grid.size, c.size) << c.layout.toStdString();
    EXPECT_EQ(grid.columns, c.columns) << c.layout.toStdString();
  }
}

TEST(ButtonViewLayoutLists, LowestPositionSharedByTwoRowsGivesTheLowerRow) {
  // Rows 3 and 1 share the lowest position; whatever order the list sorts
  // equal rows in, the answer is row 1, and the list is back in row order.
  const struct {
    QList<QStringList> rows;
    int expected;
  } cases[] = {
      {{{"1", "5", "a", "0"}, {"2", "2", "b", "1"}, {"3", "9", "c", "2"}, {"4", "2", "d", "3"}}, 1},
      {{{"4", "2", "d", "3"}, {"2", "2", "b", "1"}, {"3", "9", "c", "2"}, {"1", "5", "a", "0"}}, 1},
      {{{"1", "5", "a", "0"}, {"2", "9", "b", "1"}, {"3", "2", "c", "2"}}, 2},
  };
  for (const auto& c : cases) {
    platform::ListBox directory(nullptr, 4);
    for (const QStringList& row : c.rows) directory.AddRow(row);
    EXPECT_EQ(ButtonViewLayout::RowOfLowestPosition(directory), c.expected);
    for (int r = 0; r < directory.ListCount(); ++r) EXPECT_EQ(directory.Cell(r, 3), QString::number(r));
  }
}

}  // namespace
