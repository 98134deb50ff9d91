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
// Colour, width, height and the device's pixel ratio (in hundredths), 16
// bits each.
using BarKey = quint64;
QHash<BarKey, QPixmap> bars;
platform::ModuleReset barsReset("LyricRowCells.Bars", [] { bars.clear(); });

// The bar of a colour in a cell of that size: a rounded rectangle, 1 pixel
// in from the left, 3 from the right and 2 from the top and bottom.
const QPixmap& Bar(QSize cell, int colour, qreal ratio) {
  const auto field = [](int v) { return static_cast<quint64>(static_cast<quint16>(v)); };
  const BarKey key = field(colour) << 48 | field(cell.width()) << 32 | field(cell.height()) << 16 |
                     field(qRound(ratio * 100));
  auto kept = bars.constFind(key);
  if (kept != bars.constEnd()) return *kept;
  // A window resized through many widths leaves bars of sizes no longer shown.
  if (bars.size() >= kMostBars) bars.clear();
  QPixmap bar(QSize(qCeil(cell.width() * ratio), qCeil(cell.height() * ratio)));
  bar.setDevicePixelRatio(ratio);
  bar.fill(Qt::transparent);
  {
    QPainter p(&bar);
    const int h = cell.height() - 4;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(Pictures::EventMarkerSwatch(colour));
    p.drawRoundedRect(QRectF(1, 2, cell.width() - 4, h), h / 2.0, h / 2.0);
  }
  return *bars.insert(key, bar);
}

}  // namespace

void PaintBackground(QPainter& g, QSize cell, int row, bool isRow, int colour, bool selected) {
  const QRect whole(QPoint(0, 0), cell);
  if (row % 2 == 0) g.fillRect(whole, kStripe);
  if (!isRow) return;
  if (cell.height() > 4 && cell.width() > 4) {
    const qreal ratio = g.device() ? g.device()->devicePixelRatio() : 1.0;
    g.drawPixmap(0, 0, Bar(cell, colour, ratio));
  }
  if (selected) g.fillRect(whole, kSelected);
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
