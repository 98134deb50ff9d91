// The playlist in the opened main window: its columns as it opens, and what
// a shown list looks like with a song being performed and a selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTableView>

#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistCellPainting.h"
#include "playlist/PlaylistRow.h"
#include "tests/ui/mainwindow/OpenedMainWindow.h"
#include "ui/controls/DragModule.h"
#include "ui/mainwindow/ShellRules.h"

namespace {

namespace Cells = PlaylistCellPainting;

class PlaylistPainting : public OpenedMainWindow {
 protected:
  void AddSongs(int count) {
    for (int i = 0; i < count; ++i) {
      QStringList cells;
      PlaylistRow::MakeWhole(cells);
      cells[PlaylistRow::RowNumber] = QString::number(i + 1);
      cells[PlaylistRow::Song] = QStringLiteral("HMH %1").arg(i + 1);
      cells[PlaylistRow::StopOnOff] = QStringLiteral("On");
      cells[PlaylistRow::Vol] = QStringLiteral("100");
      cells[PlaylistRow::Tun] = QStringLiteral("+0");
      window->Playlist->AddRow(cells);
    }
  }

  QImage Shown() {
    // What the window's opening does with the stored text size.
    window->Playlist->SetDefaultRowHeight(ShellRules::PlaylistRowHeight(window->PlayListTextSize));
    window->resize(1280, 720);
    window->show();
    window->PlayListColumnSetup();
    QApplication::processEvents();
    return window->Playlist->grab().toImage();
  }

  // The colour at the middle of a cell's right margin, away from text and pictures.
  static QRgb Probe(const QImage& image, const QRect& cell) {
    return image.pixel(cell.right() - 4, cell.center().y());
  }
};

TEST_F(PlaylistPainting, OpensWithHeadingsAlignmentsAndDragTracking) {
  platform::ListBox* list = window->Playlist;
  EXPECT_EQ(list->ColumnCount(), 33);
  EXPECT_EQ(list->Heading(0), " ");
  EXPECT_EQ(list->Heading(2), "Song");
  EXPECT_EQ(list->Heading(3), "FX");
  EXPECT_EQ(list->Heading(4), "End");
  EXPECT_EQ(list->Heading(22), list->Heading(23));
  EXPECT_EQ(list->ColumnAlignment(0), platform::ListBox::AlignRight);
  EXPECT_EQ(list->ColumnAlignment(27), platform::ListBox::AlignCenter);
  EXPECT_TRUE(list->HasHeading());
  EXPECT_TRUE(DragModule::RowDropTrackingEnabled(list));
  EXPECT_EQ(window->PlayListWidth, list->width());
  // The stars show on the pale cells: the dark text colour, and white.
  const QImage stars = window->Stars.toImage();
  const QImage starsSel = window->Stars_sel.toImage();
  ASSERT_EQ(stars.size(), QSize(68, 66));
  bool dark = false, white = false;
  for (int y = 0; y < 66; ++y)
    for (int x = 0; x < 68; ++x) {
      if (stars.pixelColor(x, y) == QColor(0x38, 0x38, 0x38)) dark = true;
      if (starsSel.pixelColor(x, y) == QColor(Qt::white)) white = true;
    }
  EXPECT_TRUE(dark);
  EXPECT_TRUE(white);

  list->RaiseClose();
  EXPECT_FALSE(DragModule::RowDropTrackingEnabled(list));
}

TEST_F(PlaylistPainting, PlayingAndSelectedRowsStandOutAndEmptyRowsAreFilled) {
  AddSongs(5);
  // Chosen before the show: these rows have no song file, and a row chosen
  // during a show whose song cannot be opened is passed over.
  window->Playlist->SetListIndex(3);
  window->Show.Start(StartReason::Play);
  window->Show.SetPlayingRow(1);
  const QImage image = Shown();
  platform::ListBox* list = window->Playlist;
  const int song = PlaylistRow::Song;
  const QRgb plain = Probe(image, list->CellBounds(0, song));
  const QRgb playing = Probe(image, list->CellBounds(1, song));
  const QRgb selected = Probe(image, list->CellBounds(3, song));
  EXPECT_EQ(QColor(plain), Cells::kFill);
  EXPECT_GT(qGreen(playing), qRed(playing) + 20);
  EXPECT_GT(qGreen(selected), qBlue(selected) + 60);
  EXPECT_GT(qRed(selected), qBlue(selected) + 60);
  // Below the last song the fill goes on to the list's bottom.
  const QRect last = list->CellBounds(4, song);
  ASSERT_TRUE(last.isValid());
  EXPECT_EQ(QColor(image.pixel(last.center().x(), last.bottom() + 30)), Cells::kFill);
  // The End column shows the stop picture of every row: not just fill.
  const QRect end = list->CellBounds(0, PlaylistRow::End);
  ASSERT_TRUE(end.isValid());
  EXPECT_NE(QColor(image.pixel(end.center())), Cells::kFill);

  // Once the show stops, the playing row is plain again.
  window->Show.Stop(StopReason::User);
  const QImage after = list->grab().toImage();
  EXPECT_EQ(QColor(Probe(after, list->CellBounds(1, song))), Cells::kFill);
}

TEST_F(PlaylistPainting, TitlesUseThePlaylistTextSize) {
  AddSongs(2);
  const QImage image = Shown();
  platform::ListBox* list = window->Playlist;
  const QRect cell = list->CellBounds(0, PlaylistRow::Song);
  ASSERT_TRUE(cell.isValid());
  int top = cell.bottom(), bottom = -1;
  for (int y = cell.top(); y <= cell.bottom(); ++y)
    for (int x = cell.left(); x < cell.right(); ++x)
      if (qGray(image.pixel(x, y)) < 110) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(bottom, 0);
  // Capitals of the playlist size (28 points by default) stand about 20 px
  // tall; the list's own 12 would give 9.
  EXPECT_GE(bottom - top + 1, window->PlayListTextSize * 6 / 10);
}

}  // namespace

namespace {

// The title column never shrinks to nothing: with more columns than the list
// is wide, in a window with room to spare the list widens to hold them, and
// in a narrow window the title keeps its width and the list scrolls sideways.
TEST_F(PlaylistPainting, TitleColumnKeepsItsWidthWhateverTheColumns) {
  PrefsStore::SetPrefBoolean(QStringLiteral("ShowPlayListColumnDuration"), true);
  PrefsStore::SetPrefBoolean(QStringLiteral("ShowPlayListColumnType"), true);
  PrefsStore::SetPrefBoolean(QStringLiteral("SongRating"), true);
  window->PlayListTextSize = 28;
  const int title = 28 * 125 / 12;
  const struct {
    int windowWidth;
    bool scrolls;
  } cases[] = {{1920, false}, {1280, true}, {800, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windowWidth);
    window->SetContentSize(c.windowWidth, 1000);
    window->Playlist->resize(682, window->Playlist->height());
    window->PlayListColumnSetup();
    platform::ListBox* list = window->Playlist;
    EXPECT_GE(list->ColumnWidthActual(PlaylistRow::Song), title - 16);
    EXPECT_LE(list->x() + list->width(), c.windowWidth - 120);
    EXPECT_EQ(window->PlayListWidth, list->width());
    EXPECT_EQ(list->View()->horizontalScrollBarPolicy(), c.scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  }
}

}  // namespace
