/*
 * Paints small pictures in code and hands them out by name. DeviceDrawers maps each name to a
 * function that makes a fresh transparent pixmap through Icon, Swatch or DrawerSmall. Icon
 * prepares the painter, lets one glyph function draw in a 12 x 12 space with y growing downwards,
 * then adds the fine mark if asked. A pen or brush set in one step stays for the next. Nothing is
 * cached here, and a QGuiApplication must exist before a drawer is called.
 */
#include "platform/DevicePictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace Pictures {

namespace {

// Dark strokes with a few colour accents: the icons sit on light window
// backgrounds and on the light-show editor's device buttons.
const QColor kInk(0x26, 0x2d, 0x38);
const QColor kAccent(0xe0, 0x8a, 0x00);
const QColor kBlueAccent(0x2f, 0x6f, 0xc8);

using Glyph = std::function<void(QPainter&)>;

// The glyph starts with a round ink pen and no brush and need not restore them: the painter ends
// with this call, and the fine mark sets its own.
QPixmap Icon(const Glyph& draw, bool fine = false) {
  QPixmap p(12, 12);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.setBrush(Qt::NoBrush);
  draw(g);
  if (fine) {
    // The fine channel of a pair: the coarse glyph with a marked corner.
    g.setPen(Qt::NoPen);
    g.setBrush(kAccent);
    // Covers x and y from 8.5 to 12, on top of whatever the glyph drew there, so the fine glyphs
    // are moved up or left to keep out of it.
    g.drawRect(QRectF(8.5, 8.5, 3.5, 3.5));
  }
  return p;
}

QPixmap Swatch(const QColor& colour) {
  return Icon([colour](QPainter& g) {
    g.setPen(QPen(kInk, 1));
    g.setBrush(colour);
    // With a pen 1 wide, edges at 1.5 and 10.5 cover whole pixels (1 to 2 and 10 to 11), which
    // keeps the straight sides sharp under antialiasing.
    g.drawRoundedRect(QRectF(1.5, 1.5, 9, 9), 2, 2);
  });
}

// Draws the shaft, then a head of two strokes that run back 2.6 along the shaft and 2 to either
// side. The points must differ, as the direction is divided by the distance between them.
void Arrow(QPainter& g, QPointF from, QPointF to) {
  g.drawLine(from, to);
  const double dx = to.x() - from.x(), dy = to.y() - from.y();
  const double len = std::hypot(dx, dy);
  const double ux = dx / len, uy = dy / len;
  // (ux, uy) is the unit direction and (uy, -ux) is at right angles to it. From (1, 6) to (11, 6)
  // the direction is (1, 0), so the head's ends are (8.4, 4) and (8.4, 8).
  const QPointF left(to.x() - 2.6 * ux + 2 * uy, to.y() - 2.6 * uy - 2 * ux);
  const QPointF right(to.x() - 2.6 * ux - 2 * uy, to.y() - 2.6 * uy + 2 * ux);
  g.drawPolyline(QPolygonF({left, to, right}));
}

void DoubleArrow(QPainter& g, QPointF a, QPointF b) {
  Arrow(g, a, b);
  Arrow(g, b, a);
}

// A curved arrow around the centre, from `start` degrees over `span`.
void Turn(QPainter& g, QRectF box, double start, double span) {
  // Qt counts arc angles in sixteenths of a degree from three o'clock, counterclockwise for a
  // positive span.
  g.drawArc(box, static_cast<int>(start * 16), static_cast<int>(span * 16));
  const double end = (start + span) * M_PI / 180.0;
  const QPointF c = box.center();
  const double rx = box.width() / 2, ry = box.height() / 2;
  // The sine is subtracted because y grows downwards. For Rotate, 90 + 270 gives 360 degrees, so
  // the tip is at (10.5, 6), the right end of the circle.
  const QPointF tip(c.x() + rx * std::cos(end), c.y() - ry * std::sin(end));
  // The head points along the arc's direction at its end.
  const double dir = span > 0 ? 1 : -1;
  // At 360 degrees with a positive span this is (0, -1), straight up. The radii are left out, so
  // the direction is exact only for a square box, which is what the callers pass.
  const QPointF along(-std::sin(end) * dir, -std::cos(end) * dir);
  const QPointF across(along.y(), -along.x());
  g.drawPolyline(QPolygonF({tip - along * 2.6 + across * 2, tip, tip - along * 2.6 - across * 2}));
}

void Lamp(QPainter& g) {
  g.setBrush(QColor(0xff, 0xd5, 0x4a));
  g.drawEllipse(QRectF(2.5, 0.8, 7, 7));
  g.setBrush(Qt::NoBrush);
  g.drawLine(QPointF(4.5, 9), QPointF(7.5, 9));
  g.drawLine(QPointF(4.8, 11), QPointF(7.2, 11));
}

void Colour(QPainter& g) {
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0xe5, 0x39, 0x35, 220));
  g.drawEllipse(QRectF(0.5, 0.5, 7, 7));
  g.setBrush(QColor(0x43, 0xa0, 0x47, 220));
  g.drawEllipse(QRectF(4.5, 0.5, 7, 7));
  g.setBrush(QColor(0x1e, 0x60, 0xe5, 220));
  g.drawEllipse(QRectF(2.5, 4.5, 7, 7));
}

void Speed(QPainter& g) {
  g.drawPolyline(QPolygonF({QPointF(1.5, 2.5), QPointF(5, 6), QPointF(1.5, 9.5)}));
  g.drawPolyline(QPolygonF({QPointF(6, 2.5), QPointF(9.5, 6), QPointF(6, 9.5)}));
}

void Dimmer(QPainter& g) {
  g.drawEllipse(QRectF(1.5, 1.5, 9, 9));
  QPainterPath half;
  half.moveTo(6, 1.5);
  // Starts at the top, where moveTo put the path, and sweeps clockwise to the bottom; closing it
  // adds the straight edge, so the right half is filled.
  half.arcTo(QRectF(1.5, 1.5, 9, 9), 90, -180);
  half.closeSubpath();
  g.setBrush(kInk);
  g.drawPath(half);
}

void Relay(QPainter& g) {
  g.drawLine(QPointF(0.5, 8), QPointF(3, 8));
  g.drawLine(QPointF(3, 8), QPointF(8.5, 3.5));
  g.drawLine(QPointF(9, 8), QPointF(11.5, 8));
  g.setBrush(kInk);
  g.drawEllipse(QPointF(3, 8), 1, 1);
  g.drawEllipse(QPointF(9, 8), 1, 1);
}

void Timer(QPainter& g) {
  g.drawEllipse(QRectF(1, 1, 10, 10));
  g.drawLine(QPointF(6, 6), QPointF(6, 2.8));
  g.drawLine(QPointF(6, 6), QPointF(8.5, 7.2));
}

void XPos(QPainter& g) { DoubleArrow(g, QPointF(1, 6), QPointF(11, 6)); }
void YPos(QPainter& g) { DoubleArrow(g, QPointF(6, 1), QPointF(6, 11)); }
void XPosFine(QPainter& g) { DoubleArrow(g, QPointF(1, 4.5), QPointF(11, 4.5)); }
void YPosFine(QPainter& g) { DoubleArrow(g, QPointF(4.5, 1), QPointF(4.5, 11)); }

void Rotate(QPainter& g) { Turn(g, QRectF(1.5, 1.5, 9, 9), 90, 270); }
void RotateFine(QPainter& g) { Turn(g, QRectF(1, 1, 8, 8), 90, 270); }

void Pan(QPainter& g) {
  g.drawArc(QRectF(1, 3, 10, 6), 200 * 16, 140 * 16);
  Arrow(g, QPointF(3, 8.2), QPointF(0.8, 6.8));
  Arrow(g, QPointF(9, 8.2), QPointF(11.2, 6.8));
}
void PanFine(QPainter& g) {
  g.drawArc(QRectF(1, 1.5, 10, 6), 200 * 16, 140 * 16);
  Arrow(g, QPointF(3, 6.7), QPointF(0.8, 5.3));
  Arrow(g, QPointF(9, 6.7), QPointF(11.2, 5.3));
}

void Tilt(QPainter& g) {
  g.drawArc(QRectF(3, 1, 6, 10), -70 * 16, 140 * 16);
  Arrow(g, QPointF(8.2, 3), QPointF(6.8, 0.8));
  Arrow(g, QPointF(8.2, 9), QPointF(6.8, 11.2));
}
void TiltFine(QPainter& g) {
  // Tilt moved left by 2, so the arc bulges to x = 7 instead of 9 and stays clear of the mark.
  g.drawArc(QRectF(1, 1, 6, 10), -70 * 16, 140 * 16);
  Arrow(g, QPointF(6.2, 3), QPointF(4.8, 0.8));
  Arrow(g, QPointF(6.2, 9), QPointF(4.8, 11.2));
}

void Gobo(QPainter& g) {
  g.setBrush(kInk);
  g.drawEllipse(QRectF(1, 1, 10, 10));
  g.setPen(Qt::NoPen);
  g.setBrush(Qt::white);
  for (int i = 0; i < 5; ++i) {
    // Starts at the top, since -90 degrees points up here, and steps by 72 degrees; the first dot
    // is centred on (6, 3.2).
    const double a = -M_PI / 2 + i * 2 * M_PI / 5;
    g.drawEllipse(QPointF(6 + 2.8 * std::cos(a), 6 + 2.8 * std::sin(a)), 1.1, 1.1);
  }
}

void Strobe(QPainter& g) {
  g.setBrush(QColor(0xff, 0xd5, 0x4a));
  g.drawPolygon(QPolygonF({QPointF(7.5, 0.5), QPointF(2, 6.8), QPointF(5.6, 6.8), QPointF(4.2, 11.5),
                           QPointF(10, 4.8), QPointF(6.4, 4.8)}));
}

void Iris(QPainter& g) {
  g.drawEllipse(QRectF(0.8, 0.8, 10.4, 10.4));
  g.drawEllipse(QRectF(3.3, 3.3, 5.4, 5.4));
  g.setBrush(kInk);
  g.drawEllipse(QPointF(6, 6), 0.9, 0.9);
}

void Lens(QPainter& g) {
  g.setBrush(QColor(0xbf, 0xdc, 0xf5));
  g.drawEllipse(QRectF(3.5, 0.8, 5, 10.4));
  g.drawLine(QPointF(0.5, 6), QPointF(11.5, 6));
}

void Zoom(QPainter& g) {
  g.drawEllipse(QRectF(1, 1, 7, 7));
  g.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
  g.drawLine(QPointF(7.2, 7.2), QPointF(10.8, 10.8));
  g.setPen(QPen(kInk, 1));
  g.drawLine(QPointF(2.8, 4.5), QPointF(6.2, 4.5));
  g.drawLine(QPointF(4.5, 2.8), QPointF(4.5, 6.2));
}

void Frost(QPainter& g) {
  g.setPen(QPen(kBlueAccent, 1.2, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 3; ++i) {
    // Each line crosses the centre and makes two arms, so 0, 60 and 120 degrees are enough for
    // six.
    const double a = i * M_PI / 3;
    g.drawLine(QPointF(6 - 5 * std::cos(a), 6 - 5 * std::sin(a)), QPointF(6 + 5 * std::cos(a), 6 + 5 * std::sin(a)));
  }
}

void Filter(QPainter& g) {
  g.setBrush(QColor(0xbf, 0xdc, 0xf5));
  g.drawPolygon(QPolygonF({QPointF(0.8, 1.5), QPointF(11.2, 1.5), QPointF(7, 6.5), QPointF(7, 10.8), QPointF(5, 10.8),
                           QPointF(5, 6.5)}));
}

void Prism(QPainter& g) {
  g.setBrush(QColor(0xd7, 0xe9, 0xf8));
  g.drawPolygon(QPolygonF({QPointF(6, 1), QPointF(11, 10.5), QPointF(1, 10.5)}));
}

void PrismRotate(QPainter& g) {
  g.setBrush(QColor(0xd7, 0xe9, 0xf8));
  g.drawPolygon(QPolygonF({QPointF(6, 3.5), QPointF(9, 9), QPointF(3, 9)}));
  g.setBrush(Qt::NoBrush);
  // The negative span runs clockwise from 160 to -60 degrees, so the head is at the lower right,
  // with its tip near (8.6, 10.5).
  Turn(g, QRectF(0.8, 0.8, 10.4, 10.4), 160, -220);
}

void GoboRotate(QPainter& g) {
  g.setBrush(kInk);
  g.drawEllipse(QRectF(3, 3, 6, 6));
  g.setPen(Qt::NoPen);
  g.setBrush(Qt::white);
  g.drawEllipse(QPointF(6, 6), 1.2, 1.2);
  // The pen was switched off for the white hole; without a new one Turn, which only strokes, would
  // draw nothing.
  g.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.setBrush(Qt::NoBrush);
  Turn(g, QRectF(0.8, 0.8, 10.4, 10.4), 160, -220);
}

void Fog(QPainter& g) {
  QPainterPath cloud;
  cloud.addEllipse(QRectF(0.8, 4.5, 5, 5));
  cloud.addEllipse(QRectF(3.5, 2, 5.5, 5.5));
  cloud.addEllipse(QRectF(6.5, 4.5, 4.8, 5));
  cloud.addRect(QRectF(3, 7, 6, 2.5));
  // Under the default odd-even rule, overlaps of two parts would count as holes. It must be set
  // before simplified(), which merges the parts into one outline by this rule.
  cloud.setFillRule(Qt::WindingFill);
  g.setBrush(QColor(0xd8, 0xdc, 0xe2));
  g.drawPath(cloud.simplified());
}

void SpecialFunction(QPainter& g) {
  QPolygonF star;
  for (int k = 0; k < 10; ++k) {
    const double r = (k % 2 == 0) ? 5.5 : 2.3;
    // Ten points 36 degrees apart, outer and inner by turns: k = 0 gives the top point (6, 0.9), k
    // = 1 about (7.35, 4.54).
    const double a = -M_PI / 2 + k * M_PI / 5;
    star << QPointF(6 + r * std::cos(a), 6.4 + r * std::sin(a));
  }
  g.setBrush(kAccent);
  g.drawPolygon(star);
}

// The range-tool button: a window with a drawer pulled out at its right.
QPixmap DrawerSmall() {
  // Needs its own pixmap and painter, as Icon's are fixed at 12 x 12.
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(kInk, 1));
  g.setBrush(QColor(0xf4, 0xf4, 0xf4));
  g.drawRect(QRectF(1.5, 2.5, 8, 11));
  g.setBrush(QColor(0xc9, 0xd7, 0xea));
  g.drawRect(QRectF(9.5, 4.5, 5, 7));
  g.drawLine(QPointF(3.5, 5.5), QPointF(7.5, 5.5));
  g.drawLine(QPointF(3.5, 8), QPointF(7.5, 8));
  g.drawLine(QPointF(3.5, 10.5), QPointF(7.5, 10.5));
  return p;
}

}  // namespace

const QHash<QString, std::function<QPixmap()>>& DeviceDrawers() {
  // Built once, on the first call, and shared by reference from then on. The values are functions,
  // so building the table makes no pixmap. For a name it lacks, value() gives an empty
  // std::function, which throws when called.
  static const QHash<QString, std::function<QPixmap()>> drawers = {
      {QStringLiteral("DeviceLamp"), [] { return Icon(Lamp); }},
      {QStringLiteral("DeviceColor"), [] { return Icon(Colour); }},
      {QStringLiteral("DeviceSpeed"), [] { return Icon(Speed); }},
      {QStringLiteral("DeviceDimmer"), [] { return Icon(Dimmer); }},
      {QStringLiteral("DeviceRelay"), [] { return Icon(Relay); }},
      {QStringLiteral("DeviceTimer"), [] { return Icon(Timer); }},
      {QStringLiteral("DeviceXPos"), [] { return Icon(XPos); }},
      {QStringLiteral("DeviceXPosFine"), [] { return Icon(XPosFine, true); }},
      {QStringLiteral("DeviceYPos"), [] { return Icon(YPos); }},
      {QStringLiteral("DeviceYPosFine"), [] { return Icon(YPosFine, true); }},
      {QStringLiteral("DeviceRotate"), [] { return Icon(Rotate); }},
      {QStringLiteral("DeviceRotateFine"), [] { return Icon(RotateFine, true); }},
      {QStringLiteral("DevicePan"), [] { return Icon(Pan); }},
      {QStringLiteral("DevicePanFine"), [] { return Icon(PanFine, true); }},
      {QStringLiteral("DeviceTilt"), [] { return Icon(Tilt); }},
      {QStringLiteral("DeviceTiltFine"), [] { return Icon(TiltFine, true); }},
      {QStringLiteral("DeviceGobo"), [] { return Icon(Gobo); }},
      {QStringLiteral("DeviceStrobe"), [] { return Icon(Strobe); }},
      {QStringLiteral("DeviceIris"), [] { return Icon(Iris); }},
      {QStringLiteral("DeviceLens"), [] { return Icon(Lens); }},
      {QStringLiteral("DeviceZoom"), [] { return Icon(Zoom); }},
      {QStringLiteral("DeviceFrost"), [] { return Icon(Frost); }},
      {QStringLiteral("DeviceFilter"), [] { return Icon(Filter); }},
      {QStringLiteral("DevicePrism"), [] { return Icon(Prism); }},
      {QStringLiteral("DevicePrismRotate"), [] { return Icon(PrismRotate); }},
      {QStringLiteral("DeviceGoboRotate"), [] { return Icon(GoboRotate); }},
      {QStringLiteral("DeviceFog"), [] { return Icon(Fog); }},
      {QStringLiteral("DeviceSpecialFunction"), [] { return Icon(SpecialFunction); }},
      {QStringLiteral("DeviceRed"), [] { return Swatch(QColor(0xe5, 0x1c, 0x23)); }},
      {QStringLiteral("DeviceGreen"), [] { return Swatch(QColor(0x25, 0xa8, 0x3a)); }},
      {QStringLiteral("DeviceBlue"), [] { return Swatch(QColor(0x1e, 0x4f, 0xd8)); }},
      {QStringLiteral("DeviceCyan"), [] { return Swatch(QColor(0x00, 0xc8, 0xe0)); }},
      {QStringLiteral("DeviceYellow"), [] { return Swatch(QColor(0xff, 0xe0, 0x1a)); }},
      {QStringLiteral("DeviceMagenta"), [] { return Swatch(QColor(0xe0, 0x1a, 0xc8)); }},
      {QStringLiteral("DrawerSmall"), DrawerSmall},
  };
  return drawers;
}

}  // namespace Pictures
