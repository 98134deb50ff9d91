/*
 * Gives the list its opening look column by column, and recolours the rating artwork. ApplyColumns
 * walks the columns the list already has and asks ColumnAlignment about each, so the column count
 * must be set before it runs. StarStrip stands apart: it works on pixels alone and touches no
 * list.
 */
#include "playlist/PlaylistListSetup.h"

#include <QImage>

#include "platform/CellTable.h"
#include "playlist/PlaylistRow.h"

namespace PlaylistListSetup {

int ColumnAlignment(int column) {
  using platform::CellTable;
  switch (column) {
    case PlaylistRow::RowNumber:
    case PlaylistRow::Vol:
    case PlaylistRow::Tun:
    case PlaylistRow::OriginalMIDIInstrumentString: return CellTable::AlignRight;
    case PlaylistRow::MIDITransposeString:
    case PlaylistRow::Count: return CellTable::AlignCenter;
    case PlaylistRow::TrackforLyricText:
    case PlaylistRow::TrackforChordText:
    case PlaylistRow::LightSceneEnding: return CellTable::AlignLeft;
    default: return CellTable::AlignDefault;
  }
}

void ApplyColumns(platform::CellTable& list) {
  const QStringList& headings = PlaylistRow::Headings();
  for (int c = 0; c < list.ColumnCount(); ++c) {
    list.SetColumnSortDirection(c, platform::CellTable::SortAscending);
    list.SetColumnAlignment(c, ColumnAlignment(c));
    // value() gives an empty heading for a column beyond the last heading, where plain indexing
    // would be out of range.
    list.SetHeading(c, headings.value(c));
  }
}

QPixmap StarStrip(const QPixmap& artwork, const QColor& colour) {
  // White in the artwork is transparent, black opaque, greys partly so.
  const QImage mask = artwork.toImage().convertToFormat(QImage::Format_RGB32);
  QImage strip(mask.size(), QImage::Format_ARGB32);
  for (int y = 0; y < mask.height(); ++y) {
    // Both images hold 32 bits a pixel, so a scan line can be walked as QRgb whatever depth the
    // artwork had.
    const QRgb* in = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    QRgb* out = reinterpret_cast<QRgb*>(strip.scanLine(y));
    // Darkness becomes opacity: grey 0 gives alpha 255, grey 100 gives 155, grey 255 gives 0. The
    // colour's own alpha is not used.
    for (int x = 0; x < mask.width(); ++x)
      out[x] = qRgba(colour.red(), colour.green(), colour.blue(), 255 - qGray(in[x]));
  }
  return QPixmap::fromImage(strip);
}

}  // namespace PlaylistListSetup
