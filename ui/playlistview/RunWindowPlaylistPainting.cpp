// The playlist list's opening set-up, its own small events and its cell
// painting; the rules live in playlist/PlaylistListSetup and
// playlist/PlaylistCellPainting.
#include <QPainter>

#include "platform/widgets/ListBox.h"
#include "platform/PictureRegistry.h"
#include "playlist/PlaylistCellPainting.h"
#include "playlist/PlaylistListSetup.h"
#include "ui/controls/DragModule.h"
#include "ui/mainwindow/RunWindow.h"

void RunWindowPlaylistView::InstallPlaylistPainting() {
  RunWindow& w = static_cast<RunWindow&>(*this);
  platform::ListBox* list = w.Playlist;

  // What the list's opening does; the controls have been opened already when
  // this runs, so it is done here once.
  DragModule::SetRowDropTrackingEnabled(list, true);
  PlaylistListSetup::ApplyColumns(*list);
  w.PlayListWidth = list->width();
  // The stars stand on the pale cell fill: drawn in the cell text colour so
  // that they show whatever the system's theme (white for selected rows).
  const QPixmap& artwork = Pictures::Get(QStringLiteral("RatingStars"));
  w.Stars = PlaylistListSetup::StarStrip(artwork, PlaylistCellPainting::kText);
  w.Stars_sel = PlaylistListSetup::StarStrip(artwork, Qt::white);

  list->DoubleClick = [&w] { w.GetInfoForPlayListItem(); };
  list->Close = [list] { DragModule::SetRowDropTrackingEnabled(list, false); };

  auto show = [&w, list] {
    PlaylistCellPainting::Show s;
    s.rowHeight = list->DefaultRowHeight();
    s.textSize = w.PlayListTextSize;
    s.showIsRunning = w.ShowIsRunning;
    s.indexOfPlayingSong = w.IndexOfPlayingSong;
    return s;
  };
  list->CellBackgroundPaint = [list, show](QPainter& g, int row, int column) {
    return PlaylistCellPainting::Background(g, *list, row, column, show());
  };
  const PlaylistCellPainting::RatingPainter drawRating = [&w](QPainter& g, QSize cell, int rating) {
    w.DrawRating(g, cell, rating, false);
  };
  list->CellTextPaint = [list, show, drawRating](QPainter& g, int row, int column, int, int) {
    return PlaylistCellPainting::Text(g, *list, row, column, show(), drawRating);
  };
}
