// Dropping songs of the open playlist on another playlist of the library.
#include <QCursor>

#include "app/ui/AlertWindows.h"
#include "app/util/TextRoutines.h"
#include "platform/FileErrors.h"
#include "platform/FileReference.h"
#include "platform/widgets/ListBox.h"
#include "platform/NumberText.h"
#include "platform/TextStreams.h"
#include "playlist/PlaylistFile.h"
#include "playlist/PlaylistRow.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

constexpr int kFirstPlaylistRow = 4;
constexpr int kScrollBarWidth = 15;

}  // namespace

int RunWindowPlaylist::RowMouseOverAt(int x, int y) const {
  if (!PlayListLibraryList) return -1;
  const platform::ListBox& list = *PlayListLibraryList;
  const int heading = list.HeaderHeight();
  if (y < heading) return -1;
  if (x >= list.width() - kScrollBarWidth) return -1;
  const int row = (y - heading) / std::max(1, list.DefaultRowHeight()) + list.ScrollPosition();
  return row < list.RowCount() ? row : -1;
}

int RunWindowPlaylist::CalculateRowToTakeDropAt(int x, int y) const {
  const int row = RowMouseOverAt(x, y);
  return row < kFirstPlaylistRow ? -1 : row;
}

int RunWindowPlaylist::RowMouseOver() const {
  if (!PlayListLibraryList) return -1;
  const QPoint p = PlayListLibraryList->mapFromGlobal(QCursor::pos());
  return RowMouseOverAt(p.x(), p.y());
}

int RunWindowPlaylist::CalculateRowToTakeDrop() const {
  if (!PlayListLibraryList) return -1;
  const QPoint p = PlayListLibraryList->mapFromGlobal(QCursor::pos());
  return CalculateRowToTakeDropAt(p.x(), p.y());
}

void RunWindowPlaylist::SongDroppedOnPlayList() {
  // Whatever happens below, the drop is over afterwards.
  struct Reset {
    int& row;
    ~Reset() { row = -1; }
  } reset{RowToTakeDrop};

  if (!PlayListLibraryList || !Playlist) return;
  if (RowToTakeDrop == PlayListLibraryList->ListIndex()) return;  // never onto the open playlist
  if (RowToTakeDrop < kFirstPlaylistRow || RowToTakeDrop >= PlayListLibraryList->RowCount()) return;
  const platform::FolderItem target = platform::ResolvePersistentReference(PlayListLibraryList->Cell(RowToTakeDrop, 1));
  if (target.IsNull() || target.IsFolder()) return;

  const QStringList layout = Self().GetMaxButtonViewPositionUsed(target).split(QLatin1Char(','));
  qint32 next = platform::ValInt(layout.value(0));
  const QString size = platform::Str(platform::ValInt(layout.value(1)));
  const QString columns = platform::Str(platform::ValInt(layout.value(2)));

  // Read as text (an old file may be Mac Roman) and written back as UTF-8,
  // so the appended lines and the kept ones share one encoding.
  std::unique_ptr<platform::TextInputStream> in = platform::TextInputStream::Open(target);
  if (!in) return;
  QString text = in->ReadAll();
  // The new lines go after a complete last line.
  if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r')))
    text += QLatin1Char('\n');
  for (int row = 0; row < Playlist->RowCount(); ++row) {
    if (!Playlist->Selected(row)) continue;
    QStringList cells = Playlist->RowCells(row);
    while (cells.size() < PlaylistRow::ColumnCount) cells << QString();
    const QString separator = QStringLiteral(",");
    QString config = cells.at(PlaylistRow::ButtonViewConfig);
    config = GlobalMethods::SetField(config, separator, 3, platform::Str(next + 1));
    config = GlobalMethods::SetField(config, separator, 1, size);
    config = GlobalMethods::SetField(config, separator, 2, columns);
    cells[PlaylistRow::ButtonViewConfig] = config;
    ++next;
    text += PlaylistFile::SongLine(cells) + QLatin1Char('\n');
  }
  // The whole file is written anew beside the old one and replaces it only
  // when complete, so a failed write cannot cut the target playlist short.
  if (!platform::SaveBytes(target, text.toUtf8()))
    ShowAlert(QStringLiteral("A disk error has occurred."),
              platform::WithReason(QStringLiteral("Check the disk storage media."), platform::LastFileError()));
}
