// Keys the main window passes on to the shown song view: stepping, paging,
// the space bar's play and stop, and selecting a song by its typed title.
#include "ui/mainwindow/RunWindow.h"

#include "platform/Clock.h"
#include "platform/Keys.h"
#include "platform/widgets/ListBox.h"
#include "playlist/ButtonViewGrid.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SongStepping.h"
#include "ui/buttonview/ButtonViewCanvas.h"
#include "ui/buttonview/ButtonViewDir.h"

bool RunWindowButtonView::HandlePlayListKeypress(const QString& key) {
  if (key.isEmpty()) return true;
  const int code = key.at(0).unicode();
  namespace Keys = platform::Keys;
  switch (code) {
    case Keys::Up: MoveSelectionUp(); return true;
    case Keys::Down: MoveSelectionDown(); return true;
    case Keys::Left:
    case Keys::Right: {
      if (!ShowingButtonView || !Playlist || !ButtonViewCanvas1 || !ButtonViewDirectory) return true;
      const int row = SongStepping::ButtonRowBeside(ButtonDirectory(),
                                                    Playlist->ListIndex(), ButtonViewCanvas1->Grid().RowCount,
                                                    code == Keys::Left ? -1 : +1);
      if (row == SongStepping::kNoRow) return true;
      Playlist->SetListIndex(row);
      // The change's handling shows the button's page; make sure of it even
      // when that handling was passed over.
      MarkSelectedButton();
      return true;
    }
    case Keys::Space:
      if (Playlist && Playlist->ListCount() > 0) PedalPlayStopButtonPressed();
      return true;
    case Keys::PageUp: HandlePageUpKeypress(); return true;
    case Keys::PageDown: HandlePageDownKeypress(); return true;
    case Keys::Home: HandleHomeKeypress(); return true;
    case Keys::End: HandleEndKeypress(); return true;
    default: break;
  }

  const bool tab = code == Keys::Tab;
  SongStepping::TypeAhead typed{TimeOfLastKeypress, SongSearchString};
  typed.Key(key, platform::Clock::NowMicroseconds(), tab);
  TimeOfLastKeypress = typed.lastKeyMicroseconds;
  SongSearchString = typed.text;
  if (!tab) {
    MovePlayListToSong(SongSearchString, 0);
    return true;
  }
  // Tab searches again after the selected song, in the shown view's order.
  if (!Playlist) return true;
  const int selected = Playlist->ListIndex();
  if (!ShowingButtonView) {
    if (selected >= Playlist->ListCount() - 1) return true;
    MovePlayListToSong(SongSearchString, selected + 1);
    return true;
  }
  const QList<ButtonViewGrid::DirectoryEntry> order = ButtonDirectoryInPositionOrder();
  int place = -1;
  for (int i = 0; i < order.size(); ++i)
    if (order.at(i).playlistRow == selected) place = i;
  if (selected >= 0 && place == order.size() - 1) return true;
  MovePlayListToSong(SongSearchString, place + 1);
  return true;
}

void RunWindowButtonView::MovePlayListToSong(const QString& searchText, int startIndex) {
  if (!Playlist) return;
  if (!ShowingButtonView) {
    // The list's own order: its rows are read in place.
    const int found = SongStepping::FindTitle(
        Playlist->ListCount(), [this](int row) { return Playlist->Cell(row, PlaylistRow::Song); }, searchText,
        startIndex);
    if (found >= 0) Playlist->SetListIndex(found);  // else the selection stays; the next key extends the text
    return;
  }
  QStringList titles;
  QList<int> rows;
  for (const ButtonViewGrid::DirectoryEntry& entry : ButtonDirectoryInPositionOrder()) {
    titles << entry.title;
    rows << entry.playlistRow;
  }
  const int found = SongStepping::FindTitle(titles, searchText, startIndex);
  if (found < 0) return;  // the selection stays; the next key extends the text
  Playlist->SetListIndex(rows.at(found));
  MarkSelectedButton();
}

void RunWindowButtonView::SelectFirstItemOnPage_Action() {
  if (!Playlist) return;
  if (!ShowingButtonView) {
    if (Playlist->ListCount() > 0) Playlist->SetListIndex(std::max(0, Playlist->ScrollPosition()));
    return;
  }
  if (!ButtonViewCanvas1 || !ButtonViewDirectory) return;
  const ButtonViewGrid::ButtonGrid& grid = ButtonViewCanvas1->Grid();
  const int row = SongStepping::FirstRowOnPage(ButtonDirectory(),
                                               grid.DisplayedPage, grid.RowCount, grid.ColumnCount,
                                               Playlist->ListCount());
  if (row == SongStepping::kNoRow) return;
  Playlist->SetListIndex(row);
}
