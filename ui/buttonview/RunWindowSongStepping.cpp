// Moving the selected song with the arrow, Home and End keys, the auto-scroll
// and Play, and turning the button view's pages with the page keys. The rules
// are SongStepping's; this selects the row and turns the canvas.
#include "ui/mainwindow/RunWindow.h"

#include "platform/widgets/ListBox.h"
#include "platform/Timer.h"
#include "playlist/ButtonViewGrid.h"
#include "playlist/SongStepping.h"
#include "ui/buttonview/ButtonViewCanvas.h"

namespace {

SongStepping::PageOfButton PagesOf(const ButtonViewCanvas* canvas) {
  return [canvas](qint32 button) -> qint32 {
    if (!canvas) return 0;
    const ButtonViewGrid::ButtonViewButton* b = canvas->Grid().Button(button);
    return b ? b->Page : 0;
  };
}

}  // namespace

int RunWindowButtonView::SelectedSongRow() const { return Playlist ? Playlist->ListIndex() : -1; }

int RunWindowButtonView::SongRowCount() const { return Playlist ? Playlist->ListCount() : 0; }

void RunWindowButtonView::SelectSongRow(int row) {
  // Setting the row raises the list's change event, which loads the song.
  if (Playlist && row != SongStepping::kNoRow) Playlist->SetListIndex(row);
}

void RunWindowButtonView::DisplayButtonPage(qint32 page) {
  if (!ButtonViewCanvas1 || page == SongStepping::kNoPage) return;
  ButtonViewCanvas1->Grid().DisplayedPage = page;
  ButtonViewCanvas1->ShowButtonsAppropriateForPage();
}

void RunWindowButtonView::FollowSelectedButtonPage() {
  // After the change event: when its handling was skipped (auto-scroll,
  // ignored change) this is what brings the button's page up.
  if (!ButtonViewCanvas1) return;
  DisplayButtonPage(SongStepping::PageToFollow(ButtonDirectory(), SelectedSongRow(),
                                               ButtonViewCanvas1->Grid().DisplayedPage, PagesOf(ButtonViewCanvas1)));
}

void RunWindowButtonView::MoveSelectionDown() {
  const int selected = SelectedSongRow();
  const int rows = SongRowCount();
  if (!ShowingButtonView) {
    SelectSongRow(SongStepping::ListRowBelow(selected, rows));
    return;
  }
  if (selected < 0) {
    SongSteppingSelectFirstButton();
    return;
  }
  SelectSongRow(SongStepping::ButtonRowBelow(ButtonDirectory(), selected, rows));
  FollowSelectedButtonPage();
}

void RunWindowButtonView::MoveSelectionUp() {
  const int selected = SelectedSongRow();
  const int rows = SongRowCount();
  if (!ShowingButtonView) {
    SelectSongRow(SongStepping::ListRowAbove(selected, rows));
    return;
  }
  if (selected < 0) {
    SongSteppingSelectFirstButton();
    return;
  }
  SelectSongRow(SongStepping::ButtonRowAbove(ButtonDirectory(), selected, rows));
  FollowSelectedButtonPage();
}

void RunWindowButtonView::SelectNextSongInButtonView() {
  const int selected = SelectedSongRow();
  const int next = SongStepping::NextButtonRow(ButtonDirectory(), selected, SongRowCount());
  SelectSongRow(next);
  // With no selection the lowest position is chosen and the change event
  // shows its page; after a started song the next button's page is shown.
  if (selected >= 0 && next != SongStepping::kNoRow) FollowSelectedButtonPage();
}

void RunWindowButtonView::SongSteppingSelectFirstButton() {
  // The change event's handling turns the canvas to the button's page.
  SelectSongRow(SongStepping::FirstButtonRow(ButtonDirectory(), SongRowCount()));
}

void RunWindowButtonView::HandleHomeKeypress() {
  const int rows = SongRowCount();
  if (!ShowingButtonView) {
    SelectSongRow(SongStepping::ListFirstRow(rows));
    return;
  }
  const QList<ButtonViewGrid::DirectoryEntry> directory = ButtonDirectory();
  const int row = SongStepping::FirstButtonRow(directory, rows);
  if (row == SongStepping::kNoRow) return;
  SelectSongRow(row);
  DisplayButtonPage(SongStepping::PageOfRow(directory, row, PagesOf(ButtonViewCanvas1)));
}

void RunWindowButtonView::HandleEndKeypress() {
  const int rows = SongRowCount();
  if (!ShowingButtonView) {
    SelectSongRow(SongStepping::ListLastRow(rows));
    return;
  }
  const QList<ButtonViewGrid::DirectoryEntry> directory = ButtonDirectory();
  const int row = SongStepping::LastButtonRow(directory, rows);
  if (row == SongStepping::kNoRow) return;
  SelectSongRow(row);
  DisplayButtonPage(SongStepping::PageOfRow(directory, row, PagesOf(ButtonViewCanvas1)));
}

void RunWindowButtonView::ArmSelectFirstItemOnPage() {
  // A second page key within the period restarts the countdown, so the
  // selection is made once, on the page reached last.
  if (!SelectFirstItemOnPage) return;
  SelectFirstItemOnPage->SetPeriod(100);
  SelectFirstItemOnPage->SetMode(platform::Timer::ModeSingle);
}

void RunWindowButtonView::TurnButtonPage(qint32 page) {
  if (page == SongStepping::kNoPage) return;
  DisplayButtonPage(page);
  ArmSelectFirstItemOnPage();
  ButtonViewCanvas1->SetPageUpDownButton();
}

void RunWindowButtonView::SongSteppingPageUp() {
  if (!ShowingButtonView) {
    ArmSelectFirstItemOnPage();
    return;
  }
  if (!ButtonViewCanvas1) return;
  const ButtonViewGrid::ButtonGrid& grid = ButtonViewCanvas1->Grid();
  TurnButtonPage(SongStepping::PageAbove(grid.DisplayedPage, grid.PageCount));
}

void RunWindowButtonView::SongSteppingPageDown() {
  if (!ShowingButtonView) {
    ArmSelectFirstItemOnPage();
    return;
  }
  if (!ButtonViewCanvas1) return;
  const ButtonViewGrid::ButtonGrid& grid = ButtonViewCanvas1->Grid();
  TurnButtonPage(SongStepping::PageBelow(grid.DisplayedPage, grid.PageCount));
}
