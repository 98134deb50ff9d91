// The playlist toolbar's action button and its menu, and the command that
// orders the playlist like the button view.
#include "platform/widgets/ListBox.h"
#include "playlist/PlaylistRow.h"
#include "ui/buttonview/ButtonViewLayout.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/RunWindow.h"

void RunWindowPlaylistView::InstallPlaylistMenus() {
  if (PlaylistActionButton) PlaylistActionButton->Action = [this] { PlaylistActionButton_Action(); };
}

// The same entries during a show as at rest: the commands guard themselves.
void RunWindowPlaylistView::PlaylistActionButton_Action() { PopUpPlaylistMenu(false); }

void RunWindowPlaylistView::ReorderPlaylistToMatchButtonView() {
  if (!Playlist) return;
  platform::ListBox& list = *Playlist;
  // Positions as the button view places the buttons: a row without a layout
  // stands at its row number.
  for (int row = 0; row < list.RowCount(); ++row)
    list.SetCell(row, PlaylistRow::RowNumber, QString::number(ButtonViewLayout::ButtonPosition(list, row)));
  list.SetSortedColumn(PlaylistRow::RowNumber);
  list.SetColumnSortDirection(PlaylistRow::RowNumber, platform::ListBox::SortAscending);
  FollowPlayingSong([&list] { list.Sort(); });
  // The new order becomes the playlist's own: shown and saved places 1 to n.
  PlaylistRow::RenumberRows(list);
  WindowModified();
  // The buttons and the directory follow the rows' new order.
  SetupButtonViewButtons();
}
