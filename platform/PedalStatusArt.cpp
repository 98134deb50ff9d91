/*
 * Paints the pedal pictures in code and offers them by name through a table of functions, each
 * call painting a new pixmap. The glyphs share one small transparent canvas and a few shape
 * helpers, with coordinates in pixels and y growing downwards; the status bar is painted on a
 * larger canvas of its own. Since pixmaps need a running QGuiApplication, the drawers can be
 * called only once one exists.
 */
#include "platform/PedalStatusArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace Pictures {

namespace {

// Light inks read from across a dark stage; the transport keeps the colours
// of the main window's play and stop buttons.
const QColor kInk(0xee, 0xee, 0xee);
const QColor kPlayInk(0x3c, 0xe0, 0x5a);
const QColor kStopInk(0xe8, 0x3c, 0x3c);
const QColor kAmber(0xff, 0xb3, 0x00);
const QColor kFogInk(0xc8, 0xd6, 0xe6);
const QColor kBulbInk(0xff, 0xd8, 0x40);

// The drawing functions use literal coordinates for this size, so a larger value would add empty
// space rather than scale the pictures.
constexpr int kGlyph = 16;

QPixmap Glyph(const std::function<void(QPainter&)>& draw) {
  QPixmap p(kGlyph, kGlyph);
  // A new pixmap's contents are uninitialised; this clears them before anything is painted.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  draw(g);
  return p;
}

// Leaves the painter without a pen and with this ink as its brush, so a caller that draws lines
// afterwards must set a pen again.
void FillPolygon(QPainter& g, const QPolygonF& shape, const QColor& ink) {
  g.setPen(Qt::NoPen);
  g.setBrush(ink);
  g.drawPolygon(shape);
}

// A solid arrow with a shaft, pointing down or up, centred on x.
void Arrow(QPainter& g, double x, double top, double bottom, bool down, const QColor& ink, double half = 4.5) {
  const double tip = down ? bottom : top;
  // The head is half + 0.5 high and the shaft stops at its base. For DrawScroll(true), half is 5.5
  // and bottom 14.5, so the base lies at 8.5: the shaft runs from 1.5 to 8.5, the head from there
  // to 14.5.
  const double base = down ? bottom - half - 0.5 : top + half + 0.5;
  const double tail = down ? top : bottom;
  g.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::FlatCap));
  g.drawLine(QPointF(x, tail), QPointF(x, base));
  FillPolygon(g, QPolygonF({QPointF(x - half, base), QPointF(x + half, base), QPointF(x, tip)}), ink);
}

QPixmap DrawPlay() {
  return Glyph([](QPainter& g) {
    FillPolygon(g, QPolygonF({QPointF(3.5, 2), QPointF(14, 8), QPointF(3.5, 14)}), kPlayInk);
  });
}

QPixmap DrawStop() {
  return Glyph([](QPainter& g) {
    g.setPen(Qt::NoPen);
    g.setBrush(kStopInk);
    g.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 1.5, 1.5);
  });
}

QPixmap DrawScroll(bool down) {
  return Glyph([down](QPainter& g) { Arrow(g, 8, 1.5, 14.5, down, kInk, 5.5); });
}

// Scrolling held: the pause bars, in amber so it stands out from the arrows.
QPixmap DrawScrollStop() {
  return Glyph([](QPainter& g) {
    g.setPen(Qt::NoPen);
    g.setBrush(kAmber);
    // The bars cover 3.5 to 7 and 9 to 12.5, which centres the gap on x = 8.
    g.drawRoundedRect(QRectF(3.5, 2.5, 3.5, 11), 1, 1);
    g.drawRoundedRect(QRectF(9, 2.5, 3.5, 11), 1, 1);
  });
}

// A speaker with a minus or a plus beside it.
QPixmap DrawVolume(bool up) {
  return Glyph([up](QPainter& g) {
    FillPolygon(g,
                QPolygonF({QPointF(1, 5.5), QPointF(3.5, 5.5), QPointF(7.5, 2), QPointF(7.5, 14), QPointF(3.5, 10.5),
                           QPointF(1, 10.5)}),
                kInk);
    // FillPolygon took the pen away, so the sign needs its own. Both strokes are 5.5 long and
    // cross at (12.25, 8).
    g.setPen(QPen(up ? kPlayInk : kAmber, 2, Qt::SolidLine, Qt::FlatCap));
    g.drawLine(QPointF(9.5, 8), QPointF(15, 8));
    if (up) g.drawLine(QPointF(12.25, 5.25), QPointF(12.25, 10.75));
  });
}

// A magnifying glass.
QPixmap DrawLyricZoom() {
  return Glyph([](QPainter& g) {
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(kInk, 2));
    g.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    g.setPen(QPen(kAmber, 2.6, Qt::SolidLine, Qt::RoundCap));
    // Starts about 4.95 from the lens centre, inside the ring's stroke (3.5 to 5.5), so handle and
    // ring join without a gap. The round cap ends near 15.8, just within the canvas.
    g.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
  });
}

// A cloud of fog.
QPixmap DrawFog() {
  return Glyph([](QPainter& g) {
    g.setPen(Qt::NoPen);
    g.setBrush(kFogInk);
    g.drawEllipse(QPointF(5, 9.5), 3.8, 3.8);
    g.drawEllipse(QPointF(8.5, 6.5), 4.5, 4.5);
    g.drawEllipse(QPointF(12, 9.5), 3.5, 3.5);
    // Fills the gaps under the circles and gives the cloud a flat base at 13.3, where the left
    // circle ends too.
    g.drawRoundedRect(QRectF(2, 9.5, 13, 3.8), 1.8, 1.8);
  });
}

// The round MIDI socket with its five pins.
QPixmap DrawMIDI() {
  return Glyph([](QPainter& g) {
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(kAmber, 1.8));
    g.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    g.setPen(Qt::NoPen);
    g.setBrush(kInk);
    for (int i = 0; i < 5; ++i) {
      // Steps from 180 to 360 degrees. The sine is subtracted because y grows downwards, which
      // puts the pins on the lower half: the first at (4.4, 8), the third at (8, 11.6), the last
      // at (11.6, 8).
      const double a = (180.0 + 45.0 * i) * M_PI / 180.0;
      g.drawEllipse(QPointF(8 + 3.6 * std::cos(a), 8 - 3.6 * std::sin(a)), 1.1, 1.1);
    }
    g.drawRect(QRectF(7, 12, 2, 1.6));
  });
}

// A light bulb.
QPixmap DrawLightScene() {
  return Glyph([](QPainter& g) {
    g.setPen(Qt::NoPen);
    g.setBrush(kBulbInk);
    g.drawEllipse(QPointF(8, 6), 5, 5);
    // Tapers from the width of 6 inside the circle to 4, the width of the grey base that follows.
    FillPolygon(g, QPolygonF({QPointF(5, 8.5), QPointF(11, 8.5), QPointF(10, 11.5), QPointF(6, 11.5)}), kBulbInk);
    g.setBrush(QColor(0xb0, 0xb0, 0xb0));
    g.drawRect(QRectF(6, 11.5, 4, 1.5));
    g.drawRect(QRectF(6.5, 13.5, 3, 1.5));
  });
}

// A key of the keyboard.
QPixmap DrawHotkey() {
  return Glyph([](QPainter& g) {
    g.setPen(QPen(kInk, 1.4));
    g.setBrush(QColor(0x3a, 0x3a, 0x3a));
    g.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
    QFont f = g.font();
    // A size in pixels keeps the letter fitted to the key whatever the screen's resolution; a
    // point size would vary with it.
    f.setPixelSize(10);
    f.setBold(true);
    g.setFont(f);
    g.setPen(kAmber);
    g.drawText(QRectF(1.5, 1.5, 13, 12), Qt::AlignCenter, QStringLiteral("K"));
  });
}

// Lines of lyrics with an arrow beside them.
QPixmap DrawLyrics(bool down) {
  return Glyph([down](QPainter& g) {
    g.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::FlatCap));
    // The lines end at x = 8, and the arrow's head begins at 12.5 - 3.5 = 9, so one pixel stays
    // free between them.
    for (const double y : {3.0, 7.0, 11.0, 15.0}) g.drawLine(QPointF(0.5, y - 0.5), QPointF(8, y - 0.5));
    Arrow(g, 12.5, 1.5, 14.5, down, kAmber, 3.5);
  });
}

// The status window's bar: dark, a section per pedal with its number, and a
// light patch at (15 + 74 i, 27), 60 x 16, under each pedal for the readout.
QPixmap DrawStatusBar() {
  const int w = 450, h = 48;
  QPixmap p(w, h);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QLinearGradient ground(0, 0, 0, h);
  ground.setColorAt(0, QColor(0x34, 0x34, 0x36));
  ground.setColorAt(1, QColor(0x16, 0x16, 0x18));
  // Covers the whole pixmap, so no clearing fill is needed before it.
  g.fillRect(p.rect(), ground);
  g.setPen(QColor(0x50, 0x50, 0x54));
  // At y = 0.5 a line one pixel wide covers exactly the top row; on a whole number antialiasing
  // would smear it over two rows.
  g.drawLine(QPointF(0, 0.5), QPointF(w, 0.5));
  QFont number = g.font();
  number.setPixelSize(10);
  number.setBold(true);
  g.setFont(number);
  for (int i = 0; i < 6; ++i) {
    // Gives 15, 89, 163, 237, 311 and 385; the last patch ends at 445 of the 450 pixels.
    const int left = 15 + 74 * i;
    if (i > 0) {
      g.setPen(QColor(0x0a, 0x0a, 0x0c));
      // A dark line and a lighter one beside it look like a groove. For the second pedal they lie
      // at 81.5 and 82.5, the middle of the gap between the patches (75 to 89).
      g.drawLine(QPointF(left - 7.5, 5), QPointF(left - 7.5, h - 5));
      g.setPen(QColor(0x40, 0x40, 0x44));
      g.drawLine(QPointF(left - 6.5, 5), QPointF(left - 6.5, h - 5));
    }
    // The pedal's number, left of its picture (which sits at left + 38 or 37).
    g.setPen(QPen(QColor(0x80, 0x80, 0x86), 1.2));
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(QPointF(left + 24, 16), 7, 7);
    g.setPen(QColor(0xd0, 0xd0, 0xd4));
    // The box is the circle's bounding square, left + 17 to left + 31 and 9 to 23, so the number
    // is centred in it.
    g.drawText(QRectF(left + 17, 9, 14, 14), Qt::AlignCenter, QString::number(i + 1));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0xe8, 0xe8, 0xe4));
    g.drawRoundedRect(QRectF(left, 27, 60, 16), 3, 3);
  }
  return p;
}

}  // namespace

// Built on the first call and kept for the rest of the run, so the reference stays valid. Keys
// match exactly, case included; value() for an unknown name yields an empty function, which must
// be tested before it is called. The lambdas fix the direction for drawers that take one.
const QHash<QString, std::function<QPixmap()>>& PedalStatusDrawers() {
  static const QHash<QString, std::function<QPixmap()>> drawers = {
      {QStringLiteral("ControllerButtonPlay"), DrawPlay},
      {QStringLiteral("ControllerButtonStop"), DrawStop},
      {QStringLiteral("ControllerButtonScrollDown"), [] { return DrawScroll(true); }},
      {QStringLiteral("ControllerButtonScrollUp"), [] { return DrawScroll(false); }},
      {QStringLiteral("ControllerButtonScrollStop"), DrawScrollStop},
      {QStringLiteral("ControllerButtonVolDown"), [] { return DrawVolume(false); }},
      {QStringLiteral("ControllerButtonVolUp"), [] { return DrawVolume(true); }},
      {QStringLiteral("ControllerButtonLyricZoom"), DrawLyricZoom},
      {QStringLiteral("ControllerButtonFog"), DrawFog},
      {QStringLiteral("ControllerButtonMIDI"), DrawMIDI},
      {QStringLiteral("ControllerButtonLightscene"), DrawLightScene},
      {QStringLiteral("ControllerButtonHotkey"), DrawHotkey},
      {QStringLiteral("ControllerButtonLyricsDown"), [] { return DrawLyrics(true); }},
      {QStringLiteral("ControllerButtonLyricsUp"), [] { return DrawLyrics(false); }},
      {QStringLiteral("FootControllerStatusBar"), DrawStatusBar},
  };
  return drawers;
}

}  // namespace Pictures
