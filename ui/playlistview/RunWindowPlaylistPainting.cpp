// The playlist list's opening set-up, its own small events and its cell
// painting; the rules live in playlist/PlaylistListSetup and
// playlist/PlaylistCellPainting.
#include <QPainter>

#include "platform/ListBox.h"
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

  PlaylistCellPainting::Install(
      *list,
      [&w] {
        PlaylistCellPainting::Show s;
        s.textSize = w.PlayListTextSize;
        s.showIsRunning = w.ShowIsRunning;
        s.indexOfPlayingSong = w.IndexOfPlayingSong;
        return s;
      },
      [&w](QPainter& g, QSize cell, int rating) { w.DrawRating(g, cell, rating, false); });
}
