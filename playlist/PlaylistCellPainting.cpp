#include "playlist/PlaylistCellPainting.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/CellTable.h"
#include "platform/ModuleState.h"
#include "platform/PictureRegistry.h"
#include "playlist/PlaylistRow.h"
#include "playlist/PlaylistRowPictures.h"

namespace PlaylistCellPainting {

namespace {

// Pictures are drawn at textSize / 85 of their own size; text margins grow
// with textSize / 12.
double IconFactor(int textSize) { return textSize / 85.0; }
double TextUnit(int textSize) { return textSize / 12.0; }

// Real to whole pixels: the fraction is dropped (toward zero).
int Trunc(double v) { return static_cast<int>(v); }

// Draws the leftmost pixel column of a band picture across the cell.
void DrawBand(QPainter& g, const QString& name, int width, int rowHeight) {
  if (!Pictures::Has(name)) return;
  const QPixmap& band = Pictures::Get(name);
  g.drawPixmap(QRect(0, 0, width, rowHeight), band, QRect(0, 0, 1, band.height()));
}

// Scaled row pictures by name and size. The pictures never change while the
// program runs, so a scaled copy is as good as a fresh one; scaling afresh for
// every cell of every frame took most of a repaint. A text size change adds
// one copy per picture.
struct IconKey {
  QString name;
  int w, h;
  bool operator==(const IconKey& o) const { return name == o.name && w == o.w && h == o.h; }
};
size_t qHash(const IconKey& k, size_t seed = 0) { return qHashMulti(seed, k.name, k.w, k.h); }

QHash<IconKey, QPixmap>& IconCache() {
  static QHash<IconKey, QPixmap> cache;
  return cache;
}

platform::ModuleReset iconCacheReset("PlaylistCellPainting", [] { IconCache().clear(); });

const QPixmap& CachedIcon(const QString& name, const QPixmap& picture, QSize size, bool whiteTransparent) {
  QHash<IconKey, QPixmap>& cache = IconCache();
  // Bounded: a handful of pictures at the few text sizes used in one run.
  if (cache.size() > 256) cache.clear();
  const IconKey key{name, size.width(), size.height()};
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.insert(key, ScaledIcon(picture, size, whiteTransparent));
  return it.value();
}

void DrawIcon(QPainter& g, const QString& name, QSize cell, int rowHeight, int textSize, int column) {
  if (name.isEmpty() || !Pictures::Has(name)) return;
  const QPixmap& picture = Pictures::Get(name);
  const QSize size = IconSize(picture.size(), textSize);
  if (size.isEmpty()) return;
  const bool type = column == PlaylistRow::Type;
  const QPixmap& scaled = CachedIcon(name, picture, size, type);
  g.drawPixmap(IconOrigin(cell.width(), rowHeight, picture.size(), textSize, column == PlaylistRow::End), scaled);
}

}  // namespace

RowState StateOf(const platform::CellTable& list, int row, const Show& show) {
  RowState s;
  s.existing = row >= 0 && row < list.ListCount();
  if (!s.existing) return s;
  s.playing = show.showIsRunning && row == show.indexOfPlayingSong;
  s.selected = list.Selected(row);
  s.current = row == list.ListIndex();
  return s;
}

QColor SeparatorColour(const RowState& row) {
  return row.playing && !row.current ? kPlayingSeparator : kSeparator;
}

QColor HighlightColour(const RowState& row) { return row.playing ? kPlayingHighlight : kHighlight; }

QString CellPicture(const platform::CellTable& list, int row, int column) {
  switch (column) {
    case PlaylistRow::End: return PlaylistRowPictures::EndingPicture(list.Cell(row, PlaylistRow::StopOnOff));
    case PlaylistRow::FX:
      return PlaylistRowPictures::FXPicture(PlaylistRowPictures::FXIndicator(
          list.Cell(row, PlaylistRow::LightshowFilename), list.Cell(row, PlaylistRow::MIDIEventsFilename),
          list.Cell(row, PlaylistRow::HotkeyEventsFilename)));
    case PlaylistRow::Type: return PlaylistRowPictures::SongTypePicture(list.Cell(row, PlaylistRow::FileTypeString));
    default: return QString();
  }
}

QSize IconSize(QSize picture, int textSize) {
  const double s = IconFactor(textSize);
  return {Trunc(picture.width() * s), Trunc(picture.height() * s)};
}

QPoint IconOrigin(int cellWidth, int rowHeight, QSize picture, int textSize, bool endColumn) {
  const double s = IconFactor(textSize);
  const double d = endColumn ? s : 0;
  return {Trunc(cellWidth / 2.0 - picture.width() * s / 2 + d), Trunc(rowHeight / 2.0 - picture.height() * s / 2 + d)};
}

int TextX(int alignment, int cellWidth, int textWidth, int textSize) {
  const double margin = 5 * TextUnit(textSize);
  switch (alignment) {
    case platform::CellTable::AlignCenter: return Trunc(cellWidth / 2.0 - textWidth / 2.0);
    case platform::CellTable::AlignRight: return Trunc(cellWidth - textWidth - margin);
    default: return Trunc(margin);
  }
}

int Baseline(int rowHeight, int ascent, int textSize) {
  return Trunc(rowHeight / 2.0 + ascent / 2.0 - TextUnit(textSize));
}

int HighlightY(int baseline, int lineHeight) { return Trunc(baseline - lineHeight * 0.8 / 12); }

int RowNumberTextSize(int textSize, int room, const std::function<int(int size)>& widthAt) {
  int size = std::max(1, textSize);
  // A number that cannot fit even at 1 point stays at 1 point.
  while (size > 1 && widthAt(size) > room) size = std::max(1, Trunc(size * 0.8));
  return size;
}

int RatingValue(const QString& cell) {
  bool ok = false;
  const double v = cell.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(v, -1e6, 1e6));
}

QPixmap ScaledIcon(const QPixmap& picture, QSize size, bool whiteTransparent) {
  QImage image = picture.toImage().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (whiteTransparent) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if ((line[x] & 0x00ffffff) == 0x00ffffff && qAlpha(line[x]) == 255) line[x] = 0;
    }
  }
  return QPixmap::fromImage(image);
}

bool Background(QPainter& g, const platform::CellTable& list, int row, int column, const Show& show) {
  const QSize cell = g.window().size();
  const int rowHeight = show.rowHeight;
  const RowState state = StateOf(list, row, show);
  g.fillRect(QRect(QPoint(0, 0), cell), kFill);
  if (state.playing) DrawBand(g, QStringLiteral("GreenGlossyImage"), cell.width(), rowHeight);
  if (state.selected) DrawBand(g, QStringLiteral("YellowGlossyImage"), cell.width(), rowHeight);
  g.fillRect(QRect(cell.width() - 1, 0, 1, rowHeight), SeparatorColour(state));
  if (!state.existing) return false;
  DrawIcon(g, CellPicture(list, row, column), cell, rowHeight, show.textSize, column);
  return state.current || state.selected;
}

bool Text(QPainter& g, const platform::CellTable& list, int row, int column, const Show& show,
          const RatingPainter& drawRating) {
  const QSize cell = g.window().size();
  const int textSize = std::max(1, show.textSize);
  QFont font = g.font();  // the list's typeface and the cell's own bold or italic
  font.setPixelSize(textSize);
  g.setFont(font);
  QString text = list.Cell(row, column);

  if (column == PlaylistRow::RowNumber) {
    const int size = RowNumberTextSize(textSize, cell.width() - 8, [&](int s) {
      QFont f = font;
      f.setPixelSize(s);
      return QFontMetrics(f).horizontalAdvance(text);
    });
    font.setPixelSize(size);
    g.setFont(font);
  }
  if (column == PlaylistRow::Rating) {
    g.setPen(kText);
    // The star band grows with the text like the other row pictures; at its
    // own 11 px it could not be read from the stage at 28 points.
    const double u = std::max(1.0, TextUnit(textSize));
    g.save();
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.scale(u, u);
    if (drawRating) drawRating(g, QSize(Trunc(cell.width() / u), Trunc(cell.height() / u)), RatingValue(text));
    g.restore();
    return true;
  }

  const QFontMetrics fm(g.font());
  const int rowHeight = show.rowHeight;
  const int y = Baseline(rowHeight, fm.ascent(), textSize);
  // A text too wide for the cell is shortened with an ellipsis and stays on
  // one line; it keeps the margins on both sides.
  const int margin = Trunc(5 * TextUnit(textSize));
  // The row number has had its size shrunk to fit 8 px less than its cell.
  const int room = std::max(0, column == PlaylistRow::RowNumber ? cell.width() - 8 : cell.width() - 2 * margin);
  if (fm.horizontalAdvance(text) > room) text = fm.elidedText(text, Qt::ElideRight, room);
  // Never left of the cell: a right-aligned number that only just fits keeps
  // its first digit.
  const int x =
      std::max(0, TextX(list.ColumnAlignment(column), cell.width(), fm.horizontalAdvance(text), textSize));
  const RowState state = StateOf(list, row, show);
  g.setPen(HighlightColour(state));
  g.drawText(x, HighlightY(y, fm.height()), text);
  g.setPen(kText);
  g.drawText(x, y, text);
  return true;
}

}  // namespace PlaylistCellPainting
