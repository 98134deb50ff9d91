#include "lyrics/ui/LyricRowCells.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QtMath>

#include "platform/ModuleState.h"
#include "platform/TimelineArt.h"

namespace LyricRowCells {

namespace {

const QColor kStripe(0xE8, 0xF3, 0xFE);
const QColor kSelected(61, 128, 223);

constexpr int kMostBars = 64;
// On the stripe or not, colour (15 bits), width, height and the device's
// pixel ratio (in hundredths), 16 bits each.
using BarKey = quint64;
QHash<BarKey, QPixmap> bars;
platform::ModuleReset barsReset("LyricRowCells.Bars", [] { bars.clear(); });

// The bar of a colour in a cell of that size: a rounded rectangle, 1 pixel
// in from the left, 3 from the right and 2 from the top and bottom.
QPixmap DrawBar(QSize cell, int colour, qreal ratio) {
  QPixmap bar(QSize(qCeil(cell.width() * ratio), qCeil(cell.height() * ratio)));
  bar.setDevicePixelRatio(ratio);
  bar.fill(Qt::transparent);
  QPainter p(&bar);
  const int h = cell.height() - 4;
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(Pictures::EventMarkerSwatch(colour));
  p.drawRoundedRect(QRectF(1, 2, cell.width() - 4, h), h / 2.0, h / 2.0);
  return bar;
}

// The bar, on its own or on an even row's stripe, as drawn first and kept.
// On the stripe it is the one copy of a cell's whole picture: the stripe
// filled and the bar drawn over it, as a paint of the cell would do them.
const QPixmap& Bar(QSize cell, int colour, qreal ratio, bool striped) {
  const auto field = [](int v) { return static_cast<quint64>(static_cast<quint16>(v)); };
  const BarKey key = (striped ? 1ULL << 63 : 0) | (field(colour) & 0x7FFF) << 48 | field(cell.width()) << 32 |
                     field(cell.height()) << 16 | field(qRound(ratio * 100));
  auto kept = bars.constFind(key);
  if (kept != bars.constEnd()) return *kept;
  // A window resized through many widths leaves bars of sizes no longer shown.
  if (bars.size() >= kMostBars) bars.clear();
  QPixmap bar = DrawBar(cell, colour, ratio);
  if (striped) {
    QPixmap cellPicture(bar.size());
    cellPicture.setDevicePixelRatio(ratio);
    cellPicture.fill(kStripe);
    QPainter p(&cellPicture);
    p.drawPixmap(0, 0, bar);
    bar = cellPicture;
  }
  return *bars.insert(key, bar);
}

}  // namespace

void PaintBackground(QPainter& g, QSize cell, int row, bool isRow, int colour, bool selected) {
  const QRect whole(QPoint(0, 0), cell);
  // The selection's blue covers the whole cell: nothing beneath it shows.
  if (isRow && selected) {
    g.fillRect(whole, kSelected);
    return;
  }
  const bool striped = row % 2 == 0;
  const qreal ratio = isRow && g.device() ? g.device()->devicePixelRatio() : 1.0;
  if (!isRow || cell.height() <= 4 || cell.width() <= 4) {
    if (striped) g.fillRect(whole, kStripe);
    return;
  }
  // A striped cell is copied whole where its picture covers it pixel for
  // pixel (a whole-number pixel ratio); otherwise the stripe is filled first.
  const bool wholePixels = ratio == qFloor(ratio);
  if (striped && !wholePixels) g.fillRect(whole, kStripe);
  g.drawPixmap(0, 0, Bar(cell, colour, ratio, striped && wholePixels));
}

QColor TextColour(bool isRow, int colour, bool selected) {
  if (!isRow) return QColor(0, 0, 0);
  // Dark text on the light bars, white on the dark ones (black included).
  const QColor bar = Pictures::EventMarkerSwatch(colour);
  const bool white = selected || 0.299 * bar.red() + 0.587 * bar.green() + 0.114 * bar.blue() < 128;
  return white ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

int KeptBars() { return static_cast<int>(bars.size()); }

}  // namespace LyricRowCells
