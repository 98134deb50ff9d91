// The main window's song stepping, Home/End and page keys: which playlist
// row ends up selected, which page the button canvas shows and whether the
// page timer is armed, in both views.
#include <gtest/gtest.h>

#include "app/GlobalState.h"
#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "playlist/ButtonViewGrid.h"
#include "playlist/PlaylistRow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/windows/ScriptedResponder.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/buttonview/ButtonViewDir.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// Steps through songs in a RunWindow and checks the selected row, the displayed page and the page
// timer. Fill loads the playlist, builds the directory from it and, if asked, lays out the canvas,
// so it comes before any stepping. Select then sets a starting row without turning the page. In
// the button view the order is that of the position numbers, so the expected rows often differ
// from playlist order.
class SongSteppingWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    responder = testsupport::ScriptedResponder::Install();
    window = std::make_unique<RunWindow>();
    // The global points at the window under test and does not own it. TearDown clears it before
    // destroying the window, so it never points at a dead one.
    GlobalMethods::PlayListEditor = window.get();
  }
  void TearDown() override {
    GlobalMethods::PlayListEditor = nullptr;
    window.reset();
  }

  // A playlist with one song per position (row order) and its directory;
  // with `buttons` also the canvas's buttons at four a page (2 rows x 2 columns).
  void Fill(const QList<qint32>& positions, bool buttons = true) {
    platform::ListBox& list = *window->Playlist;
    window->IgnorePlaylistChangeEvent = false;
    // The selection is cleared before the rows go, so a second Fill in a test starts from no
    // selection as the first does.
    list.SetListIndex(-1);
    list.DeleteAllRows();
    QStringList titles;
    for (qsizetype r = 0; r < positions.size(); ++r) {
      QStringList cells(PlaylistRow::ColumnCount);
      cells[0] = QStringLiteral("Song %1").arg(r);
      cells[PlaylistRow::ButtonViewConfig] = QStringLiteral("50,2,%1,0").arg(positions.at(r));
      list.AddRow(cells);
      titles << cells[0];
    }
    // Runs after the rows are in place, because the directory is made from them.
    window->SetupButtonViewDirectory();
    if (buttons) {
      window->ButtonViewCanvas1->resize(300, 100);
      window->ButtonViewCanvas1->SetupButtons(titles, positions, QList<qint32>(positions.size(), 0), 50, 2);
      // 100 / 50 gives 2 rows, times 2 columns is 4 a page, so position p is on page (p - 1) / 4 +
      // 1. The page numbers expected in the tests follow from this.
      ASSERT_EQ(grid().PerPage(), 4);
    }
  }
  // Selects a row without the change event's page handling, as the
  // auto-scroll does, so only the stepping turns pages.
  void Select(int row) {
    window->IgnorePlaylistChangeEvent = true;
    window->Playlist->SetListIndex(row);
    window->IgnorePlaylistChangeEvent = false;
  }
  int selected() const { return window->Playlist->ListIndex(); }
  ButtonViewGrid::ButtonGrid& grid() { return window->ButtonViewCanvas1->Grid(); }
  // Column 3 holds the playlist row of each directory entry, so the result shows whether a sort by
  // position was undone.
  QStringList DirectoryRows() const {
    QStringList out;
    for (int r = 0; r < window->ButtonViewDirectory->ListCount(); ++r)
      out << window->ButtonViewDirectory->Cell(r, 3);
    return out;
  }

  std::shared_ptr<testsupport::ScriptedResponder> responder;
  std::unique_ptr<RunWindow> window;
};

TEST_F(SongSteppingWindow, ListViewStepsRowsAndWraps) {
  Fill({1, 2, 3, 4, 5}, false);
  window->ShowingButtonView = false;
  window->MoveSelectionDown();
  EXPECT_EQ(selected(), 0) << "no selection: the first row";
  Select(4);
  window->MoveSelectionDown();
  EXPECT_EQ(selected(), 0);
  window->MoveSelectionUp();
  EXPECT_EQ(selected(), 4);
  window->MoveSelectionUp();
  EXPECT_EQ(selected(), 3);
  window->HandleHomeKeypress();
  EXPECT_EQ(selected(), 0);
  window->HandleEndKeypress();
  EXPECT_EQ(selected(), 4);

  Fill({}, false);
  window->MoveSelectionDown();
  window->MoveSelectionUp();
  window->HandleHomeKeypress();
  window->HandleEndKeypress();
  EXPECT_EQ(selected(), -1) << "an empty list stays without selection";
}

TEST_F(SongSteppingWindow, ButtonViewStepsByPositionAndFollowsThePage) {
  Fill({3, 1, 4, 2});
  window->ShowingButtonView = true;
  window->MoveSelectionDown();
  EXPECT_EQ(selected(), 1) << "no selection: the lowest position";
  QList<int> visited;
  for (int i = 0; i < 4; ++i) {
    window->MoveSelectionDown();
    visited << selected();
  }
  // By position the rows run 1, 3, 0, 2. From row 1 the steps give 3, 0 and 2, and the fourth
  // wraps round to row 1. One step up from there wraps to row 2, at position 4.
  EXPECT_EQ(visited, (QList<int>{3, 0, 2, 1}));
  window->MoveSelectionUp();
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(DirectoryRows(), (QStringList{"0", "1", "2", "3"})) << "the directory stays in row order";

  Fill({1, 2, 3, 4, 5, 6, 7, 8});
  Select(3);
  window->MoveSelectionDown();
  EXPECT_EQ(selected(), 4);
  EXPECT_EQ(grid().DisplayedPage, 2);
  Select(0);
  // Page 2 is still displayed from the step before, and Select turns no page. Without this reset
  // the check for page 2 below would pass even if stepping up turned nothing.
  grid().DisplayedPage = 1;
  window->MoveSelectionUp();
  EXPECT_EQ(selected(), 7);
  EXPECT_EQ(grid().DisplayedPage, 2);
  EXPECT_TRUE(window->ButtonViewCanvas1->Grid().Button(8)->Visible) << "the page's buttons are shown";
  EXPECT_FALSE(window->ButtonViewCanvas1->Grid().Button(1)->Visible);
}

TEST_F(SongSteppingWindow, ButtonsSharingAPositionDoNotTrapTheStep) {
  Fill({1, 2, 2, 3});
  window->ShowingButtonView = true;
  Select(1);
  window->MoveSelectionDown();
  // Rows 1 and 2 both have position 2. A step that looked only for a higher position would skip
  // row 2, so equal positions are taken in row order, downwards and upwards.
  EXPECT_EQ(selected(), 2);
  window->MoveSelectionDown();
  EXPECT_EQ(selected(), 3);
  Select(2);
  window->MoveSelectionUp();
  EXPECT_EQ(selected(), 1);
}

TEST_F(SongSteppingWindow, NextSongAfterAStartDoesNotWrapAndShowsItsPage) {
  Fill({1, 2, 9, 10});
  window->ShowingButtonView = true;
  window->SelectNextSongInButtonView();
  EXPECT_EQ(selected(), 0) << "no selection: the lowest position";
  Select(1);
  window->SelectNextSongInButtonView();
  EXPECT_EQ(selected(), 2);
  // Position 9 is on page 3, as (9 - 1) / 4 + 1 = 3, while page 2 with positions 5 to 8 holds no
  // button.
  EXPECT_EQ(grid().DisplayedPage, 3) << "the page holding the next song, over the empty page";
  Select(3);
  window->SelectNextSongInButtonView();
  // Row 3 has the highest position, 10. MoveSelectionDown would wrap to the lowest here, but this
  // call keeps the selection.
  EXPECT_EQ(selected(), 3) << "nothing after the highest position";
  EXPECT_EQ(DirectoryRows(), (QStringList{"0", "1", "2", "3"}));
}

TEST_F(SongSteppingWindow, HomeAndEndSelectTheExtremePositionsAndShowTheirPage) {
  Fill({5, 2, 9});
  window->ShowingButtonView = true;
  window->SongSteppingSelectFirstButton();
  // Position 1 is vacant, so the first button is the one with the lowest position in use: row 1 at
  // position 2.
  EXPECT_EQ(selected(), 1);
  window->HandleEndKeypress();
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(grid().DisplayedPage, 3);
  window->HandleHomeKeypress();
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(grid().DisplayedPage, 1);
}

TEST_F(SongSteppingWindow, PageKeysTurnWithinThePagesAndArmTheTimer) {
  QList<qint32> positions;
  for (qint32 p = 1; p <= 12; ++p) positions << p;
  Fill(positions);
  window->ShowingButtonView = true;
  platform::Timer& timer = *window->SelectFirstItemOnPage;
  ASSERT_EQ(grid().PageCount, 3);
  int aboveEvents = 0;
  // Set after Fill, so the count covers only the page turns below and not the setup of the
  // buttons.
  window->ButtonViewCanvas1->PagesExistAboveCurrentPage = [&] { ++aboveEvents; };

  window->SongSteppingPageUp();
  EXPECT_EQ(grid().DisplayedPage, 1);
  EXPECT_EQ(timer.Mode(), platform::Timer::ModeOff) << "no page above: nothing armed";

  window->SongSteppingPageDown();
  EXPECT_EQ(grid().DisplayedPage, 2);
  EXPECT_EQ(timer.Mode(), platform::Timer::ModeSingle);
  EXPECT_EQ(timer.Period(), 100);
  EXPECT_GE(aboveEvents, 1) << "the page buttons learn of the page above";
  EXPECT_TRUE(grid().Button(5)->Visible);

  window->SongSteppingPageDown();
  EXPECT_EQ(grid().DisplayedPage, 3);
  // The turn to page 3 may have armed the timer, so it is switched off first. A timer still off
  // afterwards then shows that the refused turn armed nothing.
  timer.SetMode(platform::Timer::ModeOff);
  window->SongSteppingPageDown();
  EXPECT_EQ(grid().DisplayedPage, 3) << "stops at the last page";
  EXPECT_EQ(timer.Mode(), platform::Timer::ModeOff) << "no page below: nothing armed";

  timer.SetMode(platform::Timer::ModeOff);
  window->ShowingButtonView = false;
  window->SongSteppingPageUp();
  EXPECT_EQ(timer.Mode(), platform::Timer::ModeSingle) << "the list view only arms the timer";
  // The canvas stays on page 3 although a page above exists, because the list view leaves its
  // pages alone.
  EXPECT_EQ(grid().DisplayedPage, 3);
}

}  // namespace
