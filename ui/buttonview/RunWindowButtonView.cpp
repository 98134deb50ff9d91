// Switching the main window between the playlist and the button view, the
// song buttons built from the playlist, the canvas's events, the lock, the
// page buttons and the action menu.
#include "ui/mainwindow/RunWindow.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include "app/PrefsStore.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/PictureRegistry.h"
#include "platform/widgets/RichTextField.h"
#include "platform/Timer.h"
#include "playlist/ButtonLayoutRows.h"
#include "playlist/ButtonViewMenus.h"
#include "playlist/DatabaseModule.h"
#include "playlist/ui/MainWindowDatabase.h"
#include "playlist/PlaylistRow.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/buttonview/ButtonViewDir.h"
#include "ui/buttonview/ButtonViewLayout.h"
#include "ui/controls/SkinnedButtons.h"

namespace {

QString LockHelpTag(bool locked) {
  return locked ? QStringLiteral("Button Positions are Locked") : QStringLiteral("Buttons are Movable");
}

}  // namespace

// Call this once the controls exist. A control that is null now gets no handler, and the canvas
// receives the Playlist and ButtonViewDirectory pointers as they stand at this moment.
void RunWindowButtonView::InstallButtonViewHandlers() {
  RunWindow& w = Self();
  if (ButtonViewCanvas1) {
    ButtonViewCanvas* canvas = ButtonViewCanvas1;
    canvas->SongButtonPressed = [this](qint32 n) { ButtonViewCanvas1_SongButtonPressed(n); };
    canvas->DoubleClick = [this] { ButtonViewCanvas1_DoubleClick(); };
    canvas->ButtonLayoutChanged = [this] { ButtonViewCanvas1_ButtonLayoutChanged(); };
    // These four events keep the page buttons in step with the canvas: each is enabled only while
    // there is a page in its direction.
    canvas->PagesExistAboveCurrentPage = [&w] { w.PageUpBtn->setEnabled(true); };
    canvas->NoPagesExistAboveCurrentPage = [&w] { w.PageUpBtn->setEnabled(false); };
    canvas->PagesExistBelowCurrentPage = [&w] { w.PageDownBtn->setEnabled(true); };
    canvas->NoPagesExistBelowCurrentPage = [&w] { w.PageDownBtn->setEnabled(false); };
    canvas->PlaylistRows = Playlist;
    canvas->Directory = ButtonViewDirectory;
    canvas->SaveLayout = [this] { SaveButtonLayout(); };
    canvas->MarkToBeSaved = [this] { MarkToBeSaved(); };
  }
  if (w.ShowButtonViewButton) {
    w.ShowButtonViewButton->Action = [this] { ShowButtonViewButton_Action(); };
    w.ShowButtonViewButton->Open = [this] { ShowButtonViewButton_Open(); };
  }
  if (w.ShowPlayListButton) w.ShowPlayListButton->Action = [this] { ShowPlayListButton_Action(); };
  if (w.LockBtn) w.LockBtn->Action = [this] { LockBtn_Action(); };
  if (w.ButtonViewActionButton) w.ButtonViewActionButton->Action = [this] { ButtonViewActionButton_Action(); };
  if (w.PageUpBtn) w.PageUpBtn->Action = [this] { PageUpBtn_Action(); };
  if (w.PageDownBtn) w.PageDownBtn->Action = [this] { PageDownBtn_Action(); };
  if (w.ButtonViewToolbarFiller)
    w.ButtonViewToolbarFiller->Paint = [this](QPainter& g) { ButtonViewToolbarFiller_Paint(g); };
  if (ButtonViewDoubleClickTimer) ButtonViewDoubleClickTimer->Action = [this] { ButtonViewDoubleClickTimer_Action(); };
  if (SelectFirstItemOnPage) SelectFirstItemOnPage->Action = [this] { SelectFirstItemOnPage_Action(); };
  // The list itself moves no selection: every key goes to the window's
  // navigation once. The page keys also scroll the list by a page, which
  // the delayed selection of the first visible row then follows.
  if (Playlist) {
    Playlist->KeyDown = [this](QKeyEvent& event) {
      if (Playlist->IsEditing()) return false;  // typed into a cell, not a command
      const bool pageKey = event.key() == Qt::Key_PageUp || event.key() == Qt::Key_PageDown;
      const bool handled = Self().PassKeyToWindow(event);
      // ShowingButtonView is read at each key, so the same handler serves both views. Page Down in
      // the playlist view returns false even though the window has already handled it, which
      // leaves the scrolling to the list.
      return handled && !(pageKey && !ShowingButtonView);
    };
  }
}

// --- switching views ------------------------------------------------------------

void RunWindowButtonView::ShowButtonView() {
  RunWindow& w = Self();
  if (!Playlist || !ButtonViewCanvas1) return;
  Playlist->hide();
  // The size must be set before the buttons are built, as the grid is laid out for the canvas's
  // present size. The canvas lies one pixel inside the list on each side: a list of 400 by 300 at
  // (10, 20) gives 398 by 298 at (11, 21).
  ButtonViewCanvas1->setGeometry(Playlist->x() + 1, Playlist->y() + 1, Playlist->width() - 2, Playlist->height() - 2);
  SetupButtonViewButtons();
  // MarkSelectedButton would do nothing here, since ShowingButtonView is set further down, so the
  // page is chosen directly.
  ShowSelectedSongsPage();
  w.ShowButtonViewToolbarButtons();
  // The canvas is shown only after the build and the choice of page. While hidden it paints no
  // pictures, so none are made for a page that is not wanted.
  ButtonViewCanvas1->show();
  ShowingButtonView = true;
  // No control keeps the focus: keys go to the window's navigation.
  if (QWidget* focused = w.focusWidget()) focused->clearFocus();
  w.setFocus(Qt::OtherFocusReason);
}

// Hiding the canvas drops its pictures, and ShowButtonView builds the buttons anew on the way
// back, so nothing has to be kept for the return.
void RunWindowButtonView::ShowPlaylistView() {
  RunWindow& w = Self();
  if (ButtonViewCanvas1) ButtonViewCanvas1->hide();
  if (Playlist) Playlist->show();
  w.ShowPlaylistToolbarButtons();
  if (w.RightSplitterIsCollapsed && LyricDisplay) {
    LyricDisplay->resize(0, LyricDisplay->height());
    LyricDisplay->hide();
  }
  ShowingButtonView = false;
  // The list can hold the focus again now that it is visible; its KeyDown handler still passes the
  // keys on to the window.
  if (Playlist) Playlist->setFocus(Qt::OtherFocusReason);
}

// With the preference "ShowTimeRemaining" off, the button moves to the left edge of the list and
// keeps its height in the window. An unset preference counts as on.
void RunWindowButtonView::ShowButtonViewButton_Open() {
  RunWindow& w = Self();
  if (!PrefsStore::GetPrefBoolean(QStringLiteral("ShowTimeRemaining"), true) && Playlist && w.ShowButtonViewButton)
    w.ShowButtonViewButton->move(Playlist->x(), w.ShowButtonViewButton->y());
}

// --- building the buttons ---------------------------------------------------------

void RunWindowButtonView::SetupButtonViewButtons() {
  // Without a canvas there are no buttons to build, but the directory is still filled for those
  // who look up rows in it.
  if (!Playlist || !ButtonViewCanvas1) {
    SetupButtonViewDirectory();
    return;
  }
  ButtonViewRows rows = StartButtonViewRows();
  for (int row = 0; row < Playlist->RowCount(); ++row) ReadButtonViewRow(row, rows);
  SetupButtonViewButtons(rows);
  // This has to come last, because building the buttons empties the directory.
  SetupButtonViewDirectory();
}

// First of the steps of a build: start here, read the rows with ReadButtonViewRow, then hand the
// result to SetupButtonViewButtons. The default colour is read once here and not again for each
// row.
RunWindowButtonView::ButtonViewRows RunWindowButtonView::StartButtonViewRows() const {
  ButtonViewRows rows;
  rows.defaultColour =
      platform::ValInt(PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewColor"), QStringLiteral("0")));
  if (Playlist) {
    rows.titles.reserve(Playlist->RowCount());
    rows.positions.reserve(Playlist->RowCount());
    rows.colours.reserve(Playlist->RowCount());
  }
  return rows;
}

// Each call appends one entry to all three lists, so the rows must be read in order from 0, each
// of them once: entry i becomes button i + 1. A skipped row would shift every later button to the
// wrong song.
void RunWindowButtonView::ReadButtonViewRow(int row, ButtonViewRows& rows) const {
  if (!Playlist) return;
  const platform::ListBox& list = *Playlist;
  rows.titles << list.Cell(row, PlaylistRow::Song);
  const QString layout = list.Cell(row, PlaylistRow::ButtonViewConfig);
  if (layout.isEmpty()) {
    // The same fallback as in ButtonViewLayout::ButtonPosition, so that grid and directory agree
    // on the position: row 3 without a layout gets position 4.
    rows.positions << row + 1;
    rows.colours << rows.defaultColour;
  } else {
    // A layout of "48,3,5,2" gives position 5 and colour 2; the size and columns in it count only
    // for row 0.
    rows.positions << ButtonViewLayout::FieldNumber(layout, 3);
    rows.colours << ButtonViewLayout::FieldNumber(layout, 4);
  }
}

// Puts the rows read before onto the canvas. The directory is left empty, so the caller must fill
// it afterwards, either at once or row by row.
void RunWindowButtonView::SetupButtonViewButtons(const ButtonViewRows& rows) {
  if (!Playlist || !ButtonViewCanvas1) return;
  const platform::ListBox& list = *Playlist;
  qint32 size = 0;
  qint32 columns = 0;
  // The preferences are used for an empty playlist only; otherwise row 0 decides size and columns
  // for the whole grid.
  if (list.RowCount() == 0) {
    size = platform::ValInt(
        PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewButtonSize"), QStringLiteral("42")));
    columns =
        platform::ValInt(PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewColumns"), QStringLiteral("3")));
  } else {
    const QString first = list.Cell(0, PlaylistRow::ButtonViewConfig);
    size = ButtonViewLayout::FieldNumber(first, 1);
    columns = ButtonViewLayout::FieldNumber(first, 2);
  }
  // The playing mark is set below from the show's state, not carried over.
  ButtonViewCanvas1->PlayingButton = 0;
  // SetupButtons marks the button that PlayingButton names, so the old number has to be cleared
  // before this call.
  ButtonViewCanvas1->SetupButtons(rows.titles, rows.positions, rows.colours, size, columns);
  // Its rows follow, from AddButtonViewDirectoryRow or SetupButtonViewDirectory.
  if (ButtonViewDirectory) ButtonViewDirectory->DeleteAllRows();
  // List rows count from 0 and buttons from 1, so row 4 is button 5. A negative index means no
  // selection, and then no button is selected here.
  const int selected = list.ListIndex();
  if (selected >= 0) ButtonViewCanvas1->SetButtonSelected(selected + 1);
  if (ShowIsRunning && IndexOfPlayingSong >= 0) ButtonViewCanvas1->SetButtonPlaying(IndexOfPlayingSong + 1);
}

// Use this after SetupButtonViewButtons(rows) has emptied the directory, once for each row in
// playlist order; on a filled directory it would add a second entry for the row.
void RunWindowButtonView::AddButtonViewDirectoryRow(int row) {
  if (ButtonViewDirectory && Playlist) ButtonViewLayout::AddDirectoryRow(*ButtonViewDirectory, *Playlist, row);
}

void RunWindowButtonView::SetupButtonViewDirectory() {
  if (ButtonViewDirectory && Playlist) ButtonViewLayout::FillDirectory(*ButtonViewDirectory, *Playlist);
}

// Without a directory the list is empty, so loops over it simply do nothing.
QList<ButtonViewGrid::DirectoryEntry> RunWindowButtonView::ButtonDirectory() {
  return ButtonViewDirectory ? ButtonDirectoryReading.Of(*ButtonViewDirectory) : QList<ButtonViewGrid::DirectoryEntry>{};
}

QList<ButtonViewGrid::DirectoryEntry> RunWindowButtonView::ButtonDirectoryInPositionOrder() {
  return ButtonViewDirectory ? ButtonDirectoryReading.InPositionOrder(*ButtonViewDirectory)
                             : QList<ButtonViewGrid::DirectoryEntry>{};
}

// This can do more than look up: when the directory and the playlist differ in length, it first
// rebuilds buttons and directory. Pointers to buttons taken before the call may then no longer
// hold. Only the length is compared, so a change that keeps the number of rows needs its own call
// of SetupButtonViewButtons.
qint32 RunWindowButtonView::GetButtonIndexForPlaylistRow(int row) {
  if (!ButtonViewDirectory || !Playlist) return -1;
  if (ButtonViewDirectory->RowCount() != Playlist->RowCount()) SetupButtonViewButtons();
  return ButtonViewGrid::ButtonOfPlaylistRow(ButtonDirectory(), row);
}

// Brings the canvas in line with the list's selection. The number is fetched before the button, as
// fetching it may rebuild the grid. If the selected row has no button, both the selection and the
// displayed page of the canvas stay as they are.
void RunWindowButtonView::MarkSelectedButton() {
  if (!ShowingButtonView || !ButtonViewCanvas1 || !Playlist) return;
  const qint32 n = GetButtonIndexForPlaylistRow(Playlist->ListIndex());
  const ButtonViewGrid::ButtonViewButton* b = ButtonViewCanvas1->Grid().Button(n);
  if (!b) return;
  ButtonViewCanvas1->SetButtonSelected(n);
  ButtonViewCanvas1->Grid().DisplayedPage = b->Page;
  ButtonViewCanvas1->ShowButtonsAppropriateForPage();
}

// --- the canvas's events -----------------------------------------------------------

void RunWindowButtonView::ButtonViewCanvas1_SongButtonPressed(qint32 buttonNumber) {
  // A press changes the selection of the hidden list, which stays the one record of the selected
  // song for both views. A button that the directory does not hold leaves row at -1, which selects
  // none.
  if (!Playlist || !ButtonViewDirectory) return;
  int row = -1;
  for (const ButtonViewGrid::DirectoryEntry& entry : ButtonDirectory()) {
    if (entry.button == buttonNumber) {
      row = entry.playlistRow;
      break;
    }
  }
  Playlist->SetListIndex(row);
}

void RunWindowButtonView::ButtonViewCanvas1_DoubleClick() {
  // After the press that raised it has selected its song.
  if (!ButtonViewDoubleClickTimer) return;
  // A single run after the shortest period: the action comes from the event loop, when the handler
  // of the press has returned.
  ButtonViewDoubleClickTimer->SetPeriod(1);
  ButtonViewDoubleClickTimer->SetMode(platform::Timer::ModeSingle);
}

void RunWindowButtonView::ButtonViewDoubleClickTimer_Action() {
  // During a show (or the tuning loop): stop it, then start the pressed song.
  if (ShowIsRunning)
    GoOnWithSelectedSong();
  else
    PedalPlayStopButtonPressed();
}

// A layout pass can move the selected song's button to another page, so the page is worked out
// again. ShowSelectedSongsPage must not start a layout pass itself, or the two would call each
// other without end.
void RunWindowButtonView::ButtonViewCanvas1_ButtonLayoutChanged() { ShowSelectedSongsPage(); }

void RunWindowButtonView::ShowSelectedSongsPage() {
  if (!ButtonViewCanvas1 || !Playlist) return;
  ButtonViewGrid::ButtonGrid& grid = ButtonViewCanvas1->Grid();
  qint32 page = 1;
  if (Playlist->ListCount() > 0) {
    // With no selection the page of row 0 is shown. That need not be page 1, because the first
    // song's button can have any position.
    const int row = Playlist->ListIndex() >= 0 ? Playlist->ListIndex() : 0;
    // The button whose song is that row; numbers follow the rows.
    const ButtonViewGrid::ButtonViewButton* b = grid.Button(row + 1);
    // Page 1 remains when the grid has no button for the row, or when that button carries another
    // row, as with a grid built for a different state of the list.
    if (b && b->SongListIndex == row) page = b->Page;
  }
  grid.DisplayedPage = page;
  ButtonViewCanvas1->ShowButtonsAppropriateForPage();
  ButtonViewCanvas1->SetPageUpDownButton();
}

void RunWindowButtonView::ButtonViewCanvas1_GotFocus() {
  // The hidden list cannot hold the focus here; the window takes the keys.
  Self().setFocus(Qt::OtherFocusReason);
}

void RunWindowButtonView::LockBtn_Action() {
  RunWindow& w = Self();
  if (!w.LockBtn || !ButtonViewCanvas1) return;
  qint32 selectedButton = 0;
  if (Playlist && ButtonViewDirectory) {
    // The directory is searched directly and not through GetButtonIndexForPlaylistRow, so that
    // turning the lock does not set off a rebuild.
    const qint32 n = ButtonViewGrid::ButtonOfPlaylistRow(ButtonDirectory(),
                                                         Playlist->ListIndex());
    if (n > 0) selectedButton = n;
  }
  // The button's value is true for locked, the reverse of the canvas's flag. The flag must change
  // before the picture is painted below, or the ring would show the former state.
  const bool locked = w.LockBtn->Value();
  ButtonViewCanvas1->PositionEditingEnabled = !locked;
  // The selected button wears a ring while positions are movable.
  if (selectedButton > 0) ButtonViewCanvas1->PaintButton(selectedButton);
  // PaintButton renews only the stored picture; this brings it to the screen.
  ButtonViewCanvas1->update();
  w.LockBtn->SetHelpTag(LockHelpTag(locked));
}

void RunWindowButtonView::ButtonViewToolbarFiller_Paint(QPainter& g) {
  const QPixmap& filler = Pictures::Get(QStringLiteral("ToolbarFillerImage"));
  const QWidget* strip = Self().ButtonViewToolbarFiller;
  if (filler.isNull() || !strip) return;
  const int w = strip->width();
  const int h = strip->height();
  // The first two pixel columns of the picture form the left edge. The column at x = 2 is
  // stretched over the rest, so a strip 300 wide takes 298 pixels from that one column.
  g.drawPixmap(QRect(0, 0, 2, h), filler, QRect(0, 0, 2, h));
  g.drawPixmap(QRect(2, 0, w - 2, h), filler, QRect(2, 0, 1, h));
}

// --- pages --------------------------------------------------------------------------

void RunWindowButtonView::PageUpBtn_Action() {
  // On page 1 this would ask for page 0, but there the canvas's event about pages above has
  // disabled the button.
  if (ButtonViewCanvas1) TurnButtonPage(ButtonViewCanvas1->Grid().DisplayedPage - 1);
}

void RunWindowButtonView::PageDownBtn_Action() {
  if (ButtonViewCanvas1) TurnButtonPage(ButtonViewCanvas1->Grid().DisplayedPage + 1);
}

// --- layout commands ------------------------------------------------------------------

void RunWindowButtonView::SaveButtonLayout() {
  // The selected library decides where a layout change is kept: written to the song database, or
  // left to the saving of the playlist. Without a library list -1 is passed on. The canvas's
  // SaveLayout event ends here too.
  const int library = PlayListLibraryList ? PlayListLibraryList->ListIndex() : -1;
  if (ButtonLayoutRows::StoreFor(library) == ButtonLayoutRows::Store::SongDatabase)
    DatabaseModule::UpdateButtonViewConfigInDatabase();
  else
    MarkToBeSaved();
}

void RunWindowButtonView::ReorderButtonViewToMatchPlaylist() {
  if (!Playlist) return;
  // The rebuild reads the positions from the playlist, so they must be written there first.
  ButtonLayoutRows::NumberPositionsByRow(*Playlist);
  SetupButtonViewButtons();
  SaveButtonLayout();
  // The rebuilt view starts on page 1; bring the selected song's page back.
  MarkSelectedButton();
}

// The menu owns its actions and lives until this method returns, so the chosen entry can be told
// by comparing pointers. The lists keep the entries in the order of their values, and the index of
// the chosen one gives the value back.
void RunWindowButtonView::ButtonViewActionButton_Action() {
  if (!ButtonViewCanvas1) return;
  ButtonViewCanvas& canvas = *ButtonViewCanvas1;
  ButtonViewGrid::ButtonGrid& grid = canvas.Grid();
  QMenu menu;
  QMenu* sizes = menu.addMenu(QStringLiteral("Button Size"));
  QList<QAction*> sizeItems;
  for (const ButtonViewMenus::SizeItem& item : ButtonViewMenus::SizeItems()) {
    QAction* a = sizes->addAction(QString::fromLatin1(item.caption));
    a->setCheckable(true);
    // A height that is not among the menu's sizes leaves every size unchecked.
    a->setChecked(grid.ButtonHeight == item.height);
    sizeItems << a;
  }
  QMenu* columns = menu.addMenu(QStringLiteral("Columns"));
  QList<QAction*> columnItems;
  for (qint32 c = 1; c <= ButtonViewMenus::kMostColumns; ++c) {
    QAction* a = columns->addAction(QString::number(c));
    a->setCheckable(true);
    a->setChecked(grid.ColumnCount == c);
    columnItems << a;
  }
  menu.addSeparator();
  const qint32 selected = canvas.SelectedButtonNumber();
  const ButtonViewGrid::ButtonViewButton* b = grid.Button(selected);
  // These stay null when the move is not offered or no button is selected. They cannot match
  // below, because a null choice returns first.
  QAction* next = nullptr;
  QAction* previous = nullptr;
  QList<QAction*> swatches;
  if (b) {
    const ButtonViewMenus::PageMoves moves = ButtonViewMenus::PageMovesFor(b->Page, grid.PageCount, grid.PerPage());
    if (moves.next) next = menu.addAction(QStringLiteral("Send to Next Page"));
    if (moves.previous) previous = menu.addAction(QStringLiteral("Send to Previous Page"));
  }
  QAction* match = menu.addAction(QStringLiteral("Match Playlist Order"));
  if (b) {
    menu.addSeparator();
    swatches = ButtonViewCanvas::AddColourSwatches(menu, b->ButtonColor);
  }

  QAction* chosen = platform::ContextualMenu::Exec(menu, QCursor::pos());
  if (!chosen) return;
  // An index of -1 means the entry is not in this list, and the next test is tried.
  if (const qsizetype i = sizeItems.indexOf(chosen); i >= 0) {
    const qint32 height = ButtonViewMenus::SizeItems()[size_t(i)].height;
    // The grid needs the new height for the layout pass that follows, and the playlist needs it
    // because the next build reads the size from row 0.
    grid.ButtonHeight = height;
    canvas.SetButtonSizeOnPlaylist(height);
    canvas.UpdateButtonLayout();
  } else if (const qsizetype c = columnItems.indexOf(chosen); c >= 0) {
    // Entry 0 stands for one column, so index 2 gives 3 columns.
    grid.ColumnCount = qint32(c + 1);
    canvas.SetColumnCountOnPlaylist(qint32(c + 1));
    canvas.UpdateButtonLayout();
  } else if (chosen == next) {
    canvas.SendToNextPage(selected);
  } else if (chosen == previous) {
    canvas.SendToPreviousPage(selected);
  } else if (chosen == match) {
    ReorderButtonViewToMatchPlaylist();
  } else if (const qsizetype colour = swatches.indexOf(chosen); colour >= 0) {
    // The swatches were added in the order of their colour numbers, so the index is the colour.
    canvas.ColourButton(selected, qint32(colour));
  }
}

// --- paging keys ------------------------------------------------------------------------

void RunWindowButtonView::HandlePageUpKeypress() { SongSteppingPageUp(); }

// The page keys go to the song stepping, while the page buttons call TurnButtonPage.
void RunWindowButtonView::HandlePageDownKeypress() { SongSteppingPageDown(); }

void RunWindowButtonView::SelectFirstButtonInButtonView() { SongSteppingSelectFirstButton(); }

// --- layout services of the playlist --------------------------------------------------------

qint32 RunWindowButtonView::GetMaxButtonViewPositionCurrentlyUsed() {
  // The answer comes from the directory and is only as recent as its last filling. The search
  // sorts the directory and leaves it in playlist row order. With 0 for an empty one, the highest
  // position plus 1 is 1 for a first button.
  return ButtonViewDirectory ? ButtonViewLayout::HighestPosition(*ButtonViewDirectory) : 0;
}

// This reads the playlist itself, so it holds even while the directory is empty or behind. Without
// a playlist no position is taken.
bool RunWindowButtonView::CheckForDuplicateButtonViewPosition(qint32 position) const {
  return Playlist && ButtonViewLayout::PositionTaken(*Playlist, position);
}

// All rows are filled in one call, and only playlist cells are written. Canvas and directory take
// up the new positions at the next SetupButtonViewButtons.
void RunWindowButtonView::AddDefaultButtonViewConfigToDefaultPlaylist() {
  if (!Playlist) return;
  ButtonViewLayout::FillMissingLayouts(
      *Playlist, PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewButtonSize"), QStringLiteral("42")),
      PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewColumns"), QStringLiteral("3")),
      PrefsStore::GetPrefString(QStringLiteral("DefaultButtonViewColor"), QStringLiteral("0")));
}
