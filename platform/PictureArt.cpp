/*
 * Paints the pictures of the controls with QPainter (toolbar buttons, sliders, switches, drag
 * pictures, menu icons) and applies masks to them. ControlDrawers maps a picture name to a
 * function that paints a new pixmap at each call; building that table paints nothing. AddSet turns
 * one ButtonSet into three entries, and Button then lays the set's glyph, in the colour of the
 * state, over the shared face. MaskOnLoad pairs picture names with mask names from the same table,
 * Masked turns such a mask into transparency, and MaskCovers tests a single point. In a mask black
 * keeps the picture and white removes it, so a picture and its mask have to agree in size and
 * outline.
 */
#include "platform/PictureArt.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace Pictures {

namespace {

// The three states a control is drawn in. Size and glyph stay the same between them; the state
// picks the colours of face, glyph or thumb.
enum class Face { Normal, Pressed, Inactive };

// The lock button compares the colour it is given with this one to recognise its resting face. The
// three glyph colours therefore have to stay distinct: if the inactive grey equalled this value, a
// disabled lock would turn amber.
const QColor kGlyphNormal(0xf0, 0xf0, 0xf0);
const QColor kGlyphPressed(0xff, 0xb3, 0x00);  // amber: pressed or switched on
const QColor kGlyphInactive(0x6e, 0x71, 0x77);

using Glyph = std::function<void(QPainter&, QRectF, QColor)>;

// A new QPixmap holds undefined pixels, so the fill is what makes the unpainted parts transparent.
// Pictures that cover their whole area start here too, while the masks start from white instead.
QPixmap Blank(int w, int h) {
  QPixmap p(w, h);
  p.fill(Qt::transparent);
  return p;
}

// Normal is handled by the default branch, so a state added to Face later would get the light
// resting colour until it has a case of its own.
QColor GlyphColor(Face f) {
  switch (f) {
    case Face::Pressed: return kGlyphPressed;
    case Face::Inactive: return kGlyphInactive;
    default: return kGlyphNormal;
  }
}

// The charcoal face every toolbar button shares.
void PaintFace(QPainter& g, int w, int h, Face f) {
  // The gradient runs over the button's own height, so a 15-pixel button shows the same two end
  // colours as a 22-pixel one. Pressed reverses the direction, dark at the top and lighter below,
  // which makes the face look sunken.
  QLinearGradient grad(0, 0, 0, h);
  switch (f) {
    case Face::Normal:
      grad.setColorAt(0, QColor(0x4c, 0x50, 0x57));
      grad.setColorAt(1, QColor(0x2c, 0x2f, 0x34));
      break;
    case Face::Pressed:
      grad.setColorAt(0, QColor(0x16, 0x17, 0x1a));
      grad.setColorAt(1, QColor(0x26, 0x28, 0x2c));
      break;
    case Face::Inactive:
      grad.setColorAt(0, QColor(0x34, 0x36, 0x3a));
      grad.setColorAt(1, QColor(0x2a, 0x2c, 0x2f));
      break;
  }
  // The fill goes down first because the border and the highlight are drawn on top of its outer
  // pixels.
  g.fillRect(QRect(0, 0, w, h), grad);
  g.setPen(QColor(0x0c, 0x0d, 0x0f));
  g.setBrush(Qt::NoBrush);
  // A one-pixel pen draws a rectangle one pixel wider and higher than its stated size, hence the
  // minus one. For a 30 x 22 button the border lies in columns 0 and 29 and rows 0 and 21; with
  // the full size the right and bottom edges would be cut off.
  g.drawRect(QRect(0, 0, w - 1, h - 1));
  // Only the resting face has the light line under its top border, which makes it look raised. It
  // runs from column 1 to w - 2 and so leaves the border's corners dark.
  if (f == Face::Normal) {
    g.setPen(QColor(0x66, 0x6b, 0x73));
    g.drawLine(1, 1, w - 2, 1);
  }
}

// Builds one toolbar picture: transparent pixmap, face, then glyph. The glyph receives the whole
// button as its rectangle and places itself by the centre or an edge, so one glyph function can
// serve buttons of different sizes.
QPixmap Button(int w, int h, Face f, const Glyph& glyph) {
  QPixmap p = Blank(w, h);
  QPainter g(&p);
  PaintFace(g, w, h, f);
  // Antialiasing is switched on only after the face, whose straight one-pixel lines at whole
  // coordinates would otherwise blur over two pixels. The glyphs need it for their curves and
  // slants.
  g.setRenderHint(QPainter::Antialiasing);
  // An empty glyph is allowed and leaves the bare face, as the LyricColorButton set does. Calling
  // an empty std::function would throw, so the test has to stay.
  if (glyph) glyph(g, QRectF(0, 0, w, h), GlyphColor(f));
  return p;
}

// Round caps add half the pen width beyond each end of a line: a 12-pixel line with a 2.4 pen
// measures 14.4 pixels. Allow for that when a glyph comes close to the edge of its button.
QPen Stroke(QColor c, double width = 2.0) { return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Fills a shape without an outline, so it is exactly as large as its points say. It leaves the
// painter with no pen and with c as brush; a caller that strokes afterwards has to set its pen
// again and, for an open outline, clear the brush.
void Poly(QPainter& g, QColor c, std::initializer_list<QPointF> pts) {
  g.setPen(Qt::NoPen);
  g.setBrush(c);
  g.drawPolygon(QPolygonF(QList<QPointF>(pts)));
}

// Draws one character as a glyph. The size is set in pixels rather than points, so the letter
// keeps its proportion to the 22-pixel button whatever the screen's resolution setting.
void Letter(QPainter& g, QRectF r, QColor c, const QString& text, bool bold, bool italic, bool underline) {
  QFont font = g.font();
  font.setPixelSize(15);
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  font.setFamily(QStringLiteral("Serif"));
  g.setFont(font);
  g.setPen(c);
  // Moving only the top edge up by one pixel makes the rectangle one pixel higher, so the centred
  // text rises by half a pixel.
  g.drawText(r.adjusted(0, -1, 0, 0), Qt::AlignCenter, text);
}

// --- glyphs ---------------------------------------------------------------

void GlyphPlus(QPainter& g, QRectF r, QColor c) {
  const QPointF m = r.center();
  g.setPen(Stroke(c, 2.4));
  g.drawLine(QPointF(m.x() - 6, m.y()), QPointF(m.x() + 6, m.y()));
  g.drawLine(QPointF(m.x(), m.y() - 6), QPointF(m.x(), m.y() + 6));
}

void GlyphGear(QPainter& g, QRectF r, QColor c) {
  // The gear sits 3 pixels left of the middle to make room for the arrow. On the 31-pixel button
  // its centre is at x 12.5 and its teeth reach 19.5, or 20.4 with the round cap, while the arrow
  // spans x 20 to 26 lower down.
  const QPointF m(r.center().x() - 3, r.center().y());
  g.setPen(Stroke(c, 1.8));
  g.setBrush(Qt::NoBrush);
  g.drawEllipse(m, 4.5, 4.5);
  // Eight teeth, one every 45 degrees, each running from the ring at radius 4.5 out to radius 7.
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    g.drawLine(QPointF(m.x() + 4.5 * std::cos(a), m.y() + 4.5 * std::sin(a)),
               QPointF(m.x() + 7 * std::cos(a), m.y() + 7 * std::sin(a)));
  }
  // The small arrow says a menu opens.
  const double x = r.right() - 8;
  Poly(g, c, {QPointF(x - 3, m.y() - 1), QPointF(x + 3, m.y() - 1), QPointF(x, m.y() + 3)});
}

// Both forms share the body and differ in the shackle. The brush is cleared before the arc is
// stroked with a pen of its own.
void GlyphLock(QPainter& g, QRectF r, QColor c, bool locked) {
  const QPointF m = r.center();
  g.setPen(Qt::NoPen);
  g.setBrush(c);
  g.drawRoundedRect(QRectF(m.x() - 6, m.y() - 1, 12, 8), 1.5, 1.5);
  g.setBrush(Qt::NoBrush);
  g.setPen(Stroke(c, 2.0));
  // Arc angles are given in sixteenths of a degree and run counter-clockwise from three o'clock,
  // so 0 to 180 * 16 is the upper half. The closed shackle ends 2 pixels above the centre and its
  // pen reaches the body's top edge at 1 above. The open one sits 5 pixels further right and 1
  // higher, so its right leg hangs free beside the body.
  if (locked)
    g.drawArc(QRectF(m.x() - 4, m.y() - 8, 8, 12), 0, 180 * 16);
  else
    g.drawArc(QRectF(m.x() + 1, m.y() - 9, 8, 12), 0, 180 * 16);
}

void GlyphChevrons(QPainter& g, QRectF r, QColor c, bool up) {
  const QPointF m = r.center();
  g.setPen(Stroke(c, 2.2));
  g.setBrush(Qt::NoBrush);
  // The sign mirrors the shape vertically. Since y grows downwards, s = 1 puts the point of each
  // chevron 2.5 below its middle and the ends 2.5 above, which points down; s = -1 swaps them. The
  // two chevrons lie 3 pixels above and below the centre.
  const double s = up ? -1 : 1;
  for (double dy : {-3.0, 3.0}) {
    const double y = m.y() + dy * s;
    g.drawPolyline(QPolygonF({QPointF(m.x() - 5, y - 2.5 * s), QPointF(m.x(), y + 2.5 * s),
                              QPointF(m.x() + 5, y - 2.5 * s)}));
  }
}

void GlyphGrid(QPainter& g, QRectF r, QColor c) {
  const QPointF m = r.center();
  g.setPen(Qt::NoPen);
  g.setBrush(c);
  // Squares of 6 pixels at a pitch of 8 leave a gap of 2, and the four together span 14 pixels,
  // from 7 left of the centre to 7 right.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) g.drawRoundedRect(QRectF(m.x() - 7 + i * 8, m.y() - 7 + j * 8, 6, 6), 1, 1);
}

void GlyphListLines(QPainter& g, QRectF r, QColor c) {
  const QPointF m = r.center();
  g.setPen(Stroke(c, 2.0));
  for (int i = -1; i <= 1; ++i) {
    // A point drawn with a round-capped pen becomes a dot as wide as the pen, here 2 pixels: the
    // bullet in front of the line.
    g.drawPoint(QPointF(m.x() - 6, m.y() + i * 5));
    g.drawLine(QPointF(m.x() - 2, m.y() + i * 5), QPointF(m.x() + 7, m.y() + i * 5));
  }
}

void GlyphSpeaker(QPainter& g, QRectF r, QColor c) {
  // Kept left of x 17, where the volume readout draws its number.
  const double x = r.left() + 2, y = r.center().y();
  Poly(g, c, {QPointF(x, y - 3), QPointF(x + 3, y - 3), QPointF(x + 8, y - 7), QPointF(x + 8, y + 7),
              QPointF(x + 3, y + 3), QPointF(x, y + 3)});
  g.setPen(Stroke(c, 1.5));
  g.setBrush(Qt::NoBrush);
  // The arc covers 50 degrees to either side of three o'clock, so it opens towards the cone. Its
  // rectangle ends 14 pixels from the button's left edge, or 14.75 with half the pen, which keeps
  // it clear of the number.
  g.drawArc(QRectF(x + 5, y - 5, 7, 10), -50 * 16, 100 * 16);
}

// Takes a centre point rather than the button's rectangle, because the wide tuner button puts the
// fork 9 pixels from its left edge while the tuner's play button centres it.
void GlyphFork(QPainter& g, QPointF m, QColor c) {
  g.setPen(Stroke(c, 2.0));
  g.setBrush(Qt::NoBrush);
  QPainterPath u;
  u.moveTo(m.x() - 3.5, m.y() - 7);
  u.lineTo(m.x() - 3.5, m.y() + 0.5);
  // The arc's circle is centred half a pixel below m, so it starts exactly where the left prong
  // ended and no joining line appears. It sweeps 180 degrees through the bottom to the right
  // prong; its lowest point, 4 below m, is where the stem begins.
  u.arcTo(QRectF(m.x() - 3.5, m.y() - 3, 7, 7), 180, 180);
  u.lineTo(m.x() + 3.5, m.y() - 7);
  g.drawPath(u);
  g.drawLine(QPointF(m.x(), m.y() + 4), QPointF(m.x(), m.y() + 8));
}

void GlyphEraseLyrics(QPainter& g, QRectF r, QColor c) {
  const QPointF m = r.center();
  g.setPen(Stroke(c, 1.6));
  for (int i = -1; i <= 1; ++i) g.drawLine(QPointF(m.x() - 7, m.y() + i * 4), QPointF(m.x() + 1, m.y() + i * 4));
  g.setPen(Stroke(c, 2.2));
  g.drawLine(QPointF(m.x() + 2, m.y() - 3), QPointF(m.x() + 8, m.y() + 3));
  g.drawLine(QPointF(m.x() + 8, m.y() - 3), QPointF(m.x() + 2, m.y() + 3));
}

void GlyphSlice(QPainter& g, QRectF r, QColor c) {
  const QPointF m = r.center();
  g.setPen(Stroke(c, 1.6));
  g.drawLine(QPointF(m.x() - 8, m.y() - 3), QPointF(m.x() - 2, m.y() - 3));
  g.drawLine(QPointF(m.x() + 2, m.y() + 3), QPointF(m.x() + 8, m.y() + 3));
  // Flat caps keep the gaps of the dashed line open; round caps would lengthen each dash by half
  // the pen width at both ends and nearly close them.
  g.setPen(QPen(c, 2.0, Qt::DashLine, Qt::FlatCap));
  g.drawLine(QPointF(m.x(), m.y() - 8), QPointF(m.x(), m.y() + 8));
}

void GlyphMidiPlug(QPainter& g, QPointF m, double rad, QColor c) {
  g.setPen(Stroke(c, 1.6));
  g.setBrush(Qt::NoBrush);
  g.drawEllipse(m, rad, rad);
  g.setPen(Qt::NoPen);
  g.setBrush(c);
  // Five pins at 45-degree steps from 180 to 360 degrees. As y is subtracted, the sine's negative
  // values move them downwards: the first lies left, the third straight below the centre and the
  // fifth right. Their distance is 0.55 of the radius, 3.85 for the toolbar's radius of 7, so they
  // follow when the plug is drawn smaller.
  for (int i = 0; i < 5; ++i) {
    const double a = M_PI + i * M_PI / 4;
    g.drawEllipse(QPointF(m.x() + rad * 0.55 * std::cos(a), m.y() - rad * 0.55 * std::sin(a)), 1.1, 1.1);
  }
}

void GlyphKeyCap(QPainter& g, QRectF box, QColor c) {
  g.setPen(Stroke(c, 1.5));
  g.setBrush(Qt::NoBrush);
  // The inset of 0.75 is half the pen width, so the outer edge of the stroke meets the box
  // exactly. That matters for the 13 x 13 icon, where the box is the whole pixmap and an uninset
  // stroke would be cut off.
  g.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 2, 2);
  g.drawLine(QPointF(box.left() + 3.5, box.bottom() - 3.5), QPointF(box.right() - 3.5, box.bottom() - 3.5));
}

void GlyphArrowsOut(QPainter& g, QRectF r, QColor c, bool out) {
  const QPointF m = r.center();
  g.setPen(Stroke(c, 2.0));
  g.setBrush(Qt::NoBrush);
  g.drawLine(QPointF(m.x() - 9, m.y()), QPointF(m.x() + 9, m.y()));
  // With out set, the tips lie 9 pixels from the centre and the barbs reach back towards it.
  // Otherwise the tips lie 2 pixels from the centre and d turns the barbs outwards to 6, so the
  // heads point at each other.
  const double d = out ? 1 : -1;
  const double lx = out ? m.x() - 9 : m.x() - 2, rx = out ? m.x() + 9 : m.x() + 2;
  g.drawPolyline(QPolygonF({QPointF(lx + 4 * d, m.y() - 4), QPointF(lx, m.y()), QPointF(lx + 4 * d, m.y() + 4)}));
  g.drawPolyline(QPolygonF({QPointF(rx - 4 * d, m.y() - 4), QPointF(rx, m.y()), QPointF(rx - 4 * d, m.y() + 4)}));
  // The inward form gets a vertical bar at each end, 10 pixels from the centre, as the edges the
  // arrows come from.
  if (!out) {
    g.drawLine(QPointF(m.x() - 10, m.y() - 5), QPointF(m.x() - 10, m.y() + 5));
    g.drawLine(QPointF(m.x() + 10, m.y() - 5), QPointF(m.x() + 10, m.y() + 5));
  }
}

// Draws four text lines of alternating length. The value 1 centres them and 2 sets them to the
// right; any other value leaves them at the left.
void GlyphAlign(QPainter& g, QRectF r, QColor c, int align) {
  const QPointF m = r.center();
  g.setPen(Stroke(c, 1.8));
  const double widths[] = {14, 9, 14, 9};
  for (int i = 0; i < 4; ++i) {
    const double w = widths[i], y = m.y() - 6 + i * 4;
    double x0 = m.x() - 7;
    if (align == 1) x0 = m.x() - w / 2;
    if (align == 2) x0 = m.x() + 7 - w;
    g.drawLine(QPointF(x0, y), QPointF(x0 + w, y));
  }
}

// The rectangle is the middle of the stroke, so half the pen falls outside it. The 13 x 13 icons
// leave a pixel of margin for that and pass a thinner pen.
void GlyphCheckBox(QPainter& g, QRectF box, QColor c, bool checked, double pen = 1.6) {
  g.setPen(Stroke(c, pen));
  g.setBrush(Qt::NoBrush);
  g.drawRoundedRect(box, 2, 2);
  if (checked) {
    g.setPen(Stroke(c, pen + 0.6));
    // The tick's points are fractions of the box, so it scales along. In a 12 x 12 box it runs
    // from (2.4, 6) down to about (5, 9.4) and up to (10.2, 2.4).
    g.drawPolyline(QPolygonF({QPointF(box.left() + box.width() * 0.2, box.center().y()),
                              QPointF(box.left() + box.width() * 0.42, box.bottom() - box.height() * 0.22),
                              QPointF(box.right() - box.width() * 0.15, box.top() + box.height() * 0.2)}));
  }
}

void GlyphPlay(QPainter& g, QRectF r, QColor c) {
  const QPointF m = r.center();
  // Five pixels up and down is what fits the 15-pixel editor buttons: around their centre at 7.5
  // the triangle uses y 2.5 to 12.5.
  Poly(g, c, {QPointF(m.x() - 4, m.y() - 5), QPointF(m.x() + 5, m.y()), QPointF(m.x() - 4, m.y() + 5)});
}

void GlyphPause(QPainter& g, QRectF r, QColor c) {
  const QPointF m = r.center();
  g.setPen(Qt::NoPen);
  g.setBrush(c);
  g.drawRect(QRectF(m.x() - 5, m.y() - 5, 3.5, 10));
  g.drawRect(QRectF(m.x() + 1.5, m.y() - 5, 3.5, 10));
}

void GlyphOptions(QPainter& g, QRectF r, QColor c) {
  // Shifted left like the gear, to leave room for the menu arrow. On the 31-pixel button the lines
  // run from x 5.5 to 18.5 and the arrow from 22 to 28.
  const QPointF m(r.center().x() - 3, r.center().y());
  g.setPen(Stroke(c, 1.6));
  for (int i = -1; i <= 1; ++i) g.drawLine(QPointF(m.x() - 7, m.y() + i * 5), QPointF(m.x() + 6, m.y() + i * 5));
  g.setPen(Qt::NoPen);
  g.setBrush(c);
  g.drawEllipse(QPointF(m.x() - 3, m.y() - 5), 2.2, 2.2);
  g.drawEllipse(QPointF(m.x() + 3, m.y()), 2.2, 2.2);
  g.drawEllipse(QPointF(m.x() - 1, m.y() + 5), 2.2, 2.2);
  const double x = r.right() - 6;
  Poly(g, c, {QPointF(x - 3, m.y() - 1), QPointF(x + 3, m.y() - 1), QPointF(x, m.y() + 3)});
}

// --- the text pop-up faces (font menus): light, so that the dark label the
// control draws on them stays readable ------------------------------------

QPixmap TextMenuFace(int w, int h, Face f) {
  // Does not go through Button and PaintFace because its colours are the reverse of theirs: a
  // light ground with a dark arrow. Only the width differs between the font and the font size
  // menu.
  QPixmap p = Blank(w, h);
  QPainter g(&p);
  QLinearGradient grad(0, 0, 0, h);
  const QColor top = f == Face::Pressed ? QColor(0xa9, 0xad, 0xb3) : f == Face::Inactive ? QColor(0x7c, 0x7f, 0x84) : QColor(0xea, 0xec, 0xef);
  const QColor bottom = f == Face::Pressed ? QColor(0x95, 0x99, 0x9f) : f == Face::Inactive ? QColor(0x72, 0x75, 0x7a) : QColor(0xc9, 0xcc, 0xd1);
  grad.setColorAt(0, top);
  grad.setColorAt(1, bottom);
  g.fillRect(p.rect(), grad);
  g.setPen(QColor(0x0c, 0x0d, 0x0f));
  // The painter's brush has not been set so far and is none by default, so this draws just the
  // outline and leaves the gradient visible. A brush set above this line would cover it.
  g.drawRect(QRect(0, 0, w - 1, h - 1));
  g.setRenderHint(QPainter::Antialiasing);
  const QColor arrow = f == Face::Inactive ? QColor(0xb4, 0xb6, 0xba) : QColor(0x20, 0x20, 0x20);
  // The arrow is measured from the right edge, so it keeps its place at both widths: centred at x
  // 121 of 130 and at x 30 of 39, 4 pixels to each side.
  const double x = w - 9, y = h / 2.0;
  Poly(g, arrow, {QPointF(x - 4, y - 2), QPointF(x + 4, y - 2), QPointF(x, y + 3)});
  return p;
}

// --- the dark blue strip of the event editors ------------------------------

QPixmap DarkBlueStrip() {
  // The columns are all alike, so the strip can be repeated sideways without a seam. The light
  // line in row 0 and the dark one in row 22 are its edges.
  QPixmap p = Blank(8, 23);
  QPainter g(&p);
  QLinearGradient grad(0, 0, 0, 23);
  grad.setColorAt(0, QColor(0x2a, 0x3b, 0x5c));
  grad.setColorAt(1, QColor(0x16, 0x22, 0x3a));
  g.fillRect(p.rect(), grad);
  g.setPen(QColor(0x3e, 0x52, 0x78));
  g.drawLine(0, 0, 7, 0);
  g.setPen(QColor(0x0a, 0x10, 0x1c));
  g.drawLine(0, 22, 7, 22);
  return p;
}

QPixmap DarkBlueCap() {
  // A dark column followed by a light one reads as an engraved groove. The colours are those of
  // the strip's bottom and top lines, and the 21 rows equal the strip's 23 less these two.
  QPixmap p = Blank(2, 21);
  QPainter g(&p);
  g.fillRect(QRect(0, 0, 1, 21), QColor(0x0a, 0x10, 0x1c));
  g.fillRect(QRect(1, 0, 1, 21), QColor(0x3e, 0x52, 0x78));
  return p;
}

QPixmap MenuArrow() {
  QPixmap p = Blank(11, 21);
  QPainter g(&p);
  // The dark column at the left is filled before antialiasing is switched on and separates the
  // arrow from what stands to its left.
  g.fillRect(QRect(0, 0, 1, 21), QColor(0x0a, 0x10, 0x1c));
  g.setRenderHint(QPainter::Antialiasing);
  const QColor c(0xc2, 0xd3, 0xe4);
  Poly(g, c, {QPointF(2.5, 8), QPointF(9.5, 8), QPointF(6, 13)});
  return p;
}

// Frame for the 13 x 13 icons of the strip. The callback gets a painter on a transparent ground
// with antialiasing already on and may leave any pen or brush behind, since the painter ends with
// the picture.
QPixmap SmallIcon(const std::function<void(QPainter&)>& draw) {
  QPixmap p = Blank(13, 13);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  draw(g);
  return p;
}

// --- toolbar pieces of the colour patch ----------------------------------

QPixmap ToolbarBackground() {
  QPixmap p = Blank(8, 22);
  QPainter g(&p);
  PaintFace(g, 10, 22, Face::Normal);  // only the middle columns: no side border
  return p;
}

QPixmap ToolbarCap() {
  QPixmap p(1, 22);
  p.fill(QColor(0x0c, 0x0d, 0x0f));
  return p;
}

// --- slider ---------------------------------------------------------------
// The groove sits in rows 6-10 of the 16-row bar, drawn at y 2, so its middle
// is at y 10 of the control; the thumbs are centred on that line.

QPixmap SliderBarPicture(bool enabled) {
  QPixmap p = Blank(40, 16);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // A light rim keeps the groove visible against the dark header.
  g.setPen(QPen(enabled ? QColor(0x74, 0x78, 0x80) : QColor(0x44, 0x46, 0x4a), 1));
  QLinearGradient grad(0, 5, 0, 11);
  if (enabled) {
    grad.setColorAt(0, QColor(0x10, 0x11, 0x13));
    grad.setColorAt(1, QColor(0x3a, 0x3d, 0x42));
  } else {
    grad.setColorAt(0, QColor(0x2e, 0x30, 0x33));
    grad.setColorAt(1, QColor(0x3a, 0x3c, 0x3f));
  }
  g.setBrush(grad);
  // The half-pixel offsets put the one-pixel rim on whole pixels: it covers rows 5 to 10 and
  // columns 0 to 39. The mask below uses the outer edge of that same stroke, so change the two
  // together.
  g.drawRoundedRect(QRectF(0.5, 5.5, 39, 5), 2.5, 2.5);
  return p;
}

QPixmap SliderBarMaskPicture() {
  // Masks start opaque white, which means nothing is shown, and the visible shape is then painted
  // black. Antialiased edge pixels turn grey and so become partly transparent.
  QPixmap p(40, 16);
  p.fill(Qt::white);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(Qt::black);
  g.drawRoundedRect(QRectF(0, 5, 40, 6), 3, 3);
  return p;
}

QColor ThumbColor(Face f) {
  return f == Face::Pressed ? kGlyphPressed : f == Face::Inactive ? QColor(0x5c, 0x5f, 0x64) : QColor(0xdc, 0xde, 0xe2);
}

// Square thumb: a rounded block 32 x 16 with a grip line.
QRectF SquareThumbRect() { return QRectF(6, 1, 20, 14); }
// These two rectangles serve both the thumb and its mask. Changing one here moves both; writing
// the numbers out at one of the uses would let the mask cut into the thumb.
QRectF SmallThumbRect() { return QRectF(3, 1, 12, 12); }

// The pixmap's size is given separately from the block r, and what lies outside r stays
// transparent. The large thumb thus has 6 pixels free at either side of its 20-pixel block.
QPixmap SquareThumb(const QRectF& r, int w, int h, Face f) {
  QPixmap p = Blank(w, h);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(0x08, 0x08, 0x0a), 1));
  // The gradient spans the block rather than the pixmap, so the shading reaches its full range on
  // both thumb sizes. It goes from 12 percent brighter than the base colour to that colour divided
  // by 1.25.
  QLinearGradient grad(0, r.top(), 0, r.bottom());
  const QColor c = ThumbColor(f);
  grad.setColorAt(0, c.lighter(112));
  grad.setColorAt(1, c.darker(125));
  g.setBrush(grad);
  // Inset by half the pen, so the outline's outer edge coincides with r, the edge the mask is
  // drawn with.
  g.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  // A translucent black lets the grip line darken whatever colour the state gives the thumb, so it
  // needs no colours per state.
  g.setPen(QPen(QColor(0, 0, 0, 110), 1.2));
  g.drawLine(QPointF(r.center().x(), r.top() + 3), QPointF(r.center().x(), r.bottom() - 3));
  return p;
}

QPixmap ShapeMask(const QRectF& r, int w, int h, double radius) {
  QPixmap p(w, h);
  p.fill(Qt::white);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(Qt::black);
  g.drawRoundedRect(r, radius, radius);
  return p;
}

QPixmap RoundThumb(Face f) {
  QPixmap p = Blank(32, 20);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QColor c = ThumbColor(f);
  // The bright centre lies 2 pixels left of and 3 above the thumb's middle, which makes it look
  // lit from the upper left. Beyond radius 11 the gradient continues in its dark end colour.
  QRadialGradient grad(QPointF(14, 7), 11);
  grad.setColorAt(0, c.lighter(118));
  grad.setColorAt(1, c.darker(130));
  g.setPen(QPen(QColor(0x08, 0x08, 0x0a), 1));
  g.setBrush(grad);
  // Radius 8.5 plus half of the one-pixel pen gives 9, the radius used in RoundThumbMask. The
  // circle covers x 7 to 25 and y 1 to 19 of the 32 x 20 picture.
  g.drawEllipse(QPointF(16, 10), 8.5, 8.5);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0, 0, 0, f == Face::Inactive ? 60 : 120));
  g.drawEllipse(QPointF(16, 10), 2.2, 2.2);
  return p;
}

QPixmap RoundThumbMask() {
  QPixmap p(32, 20);
  p.fill(Qt::white);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(Qt::black);
  g.drawEllipse(QPointF(16, 10), 9, 9);
  return p;
}

// The header band behind the sliders (y 7 to 31 of the 84-pixel header,
// whose gradient runs from 3A3A3A to 1C1C1C), so that a slider drawn over
// it blends into the header.
QPixmap HeaderFill(int w) {
  QPixmap p = Blank(w, 24);
  QPainter g(&p);
  auto at = [](double y) {
    // Interpolates the header's grey at row y. With 0x3a = 58 and 0x1c = 28, row 7 gives 55.5 and
    // row 31 about 46.9, cut to 55 and 46. A change of the header's colours or height has to be
    // repeated here, or the band becomes visible.
    const int v = static_cast<int>(0x3a + (0x1c - 0x3a) * y / 84.0);
    return QColor(v, v, v);
  };
  QLinearGradient grad(0, 0, 0, 24);
  grad.setColorAt(0, at(7));
  grad.setColorAt(1, at(31));
  g.fillRect(p.rect(), grad);
  return p;
}

// --- on/off switch: four 35 x 19 frames (on, on pressed, off, off pressed) --

QPixmap SwitchStrip(bool graphite) {
  // Four frames of 35 pixels side by side make the 140. The graphite variant differs only in the
  // track colour of the two on frames.
  QPixmap p = Blank(140, 19);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QColor onColor = graphite ? QColor(0x8e, 0x96, 0xa3) : QColor(0x1e, 0x8c, 0xff);
  for (int frame = 0; frame < 4; ++frame) {
    // The frame number encodes both properties: 0 and 1 are on, the odd ones are pressed. Frame 1
    // is thus on and pressed and starts at x 35; frame 2 is off at rest and starts at x 70.
    const bool on = frame < 2, pressed = frame % 2 == 1;
    const double x0 = frame * 35;
    const QRectF track(x0 + 0.5, 0.5, 34, 18);
    QColor trackColor = on ? onColor : QColor(0x3a, 0x3c, 0x41);
    if (pressed) trackColor = trackColor.darker(130);
    g.setPen(QPen(QColor(0x08, 0x08, 0x0a), 1));
    g.setBrush(trackColor);
    g.drawRoundedRect(track, 9, 9);
    // The word says the state without relying on colour alone.
    QFont f = g.font();
    f.setPixelSize(8);
    f.setBold(true);
    g.setFont(f);
    g.setPen(on ? QColor(0xff, 0xff, 0xff) : QColor(0xb8, 0xba, 0xbe));
    if (on)
      g.drawText(QRectF(x0 + 3, 0, 17, 19), Qt::AlignCenter, QStringLiteral("ON"));
    else
      g.drawText(QRectF(x0 + 16, 0, 16, 19), Qt::AlignCenter, QStringLiteral("OFF"));
    // The knob is drawn after the word and so covers any overlap. On, it takes x 18 to 33 of the
    // frame and leaves the left side to the word; off, it takes 2 to 17 and leaves the right side.
    const double knobX = on ? x0 + 25.5 : x0 + 9.5;
    g.setPen(QPen(QColor(0x08, 0x08, 0x0a), 1));
    g.setBrush(pressed ? QColor(0xc8, 0xca, 0xce) : QColor(0xf2, 0xf3, 0xf5));
    g.drawEllipse(QPointF(knobX, 9.5), 7.5, 7.5);
  }
  return p;
}

QPixmap SwitchMask() {
  QPixmap p(140, 19);
  p.fill(Qt::white);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(Qt::black);
  // The same outline four times. Radius 9.5 and the full 35 x 19 are the outer edge of the track's
  // stroke, whose own radius is 9 with half a pixel of pen around it. On and off share this shape,
  // so one mask serves both colour variants.
  for (int frame = 0; frame < 4; ++frame) g.drawRoundedRect(QRectF(frame * 35, 0, 35, 19), 9.5, 9.5);
  return p;
}

// --- drag pictures ---------------------------------------------------------

void DrawNotes(QPainter& g, QColor c) {
  g.setPen(QPen(QColor(0x10, 0x10, 0x10), 1.5));
  g.setBrush(c);
  g.drawEllipse(QRectF(4, 26, 11, 8));
  g.drawEllipse(QRectF(18, 22, 11, 8));
  g.setPen(QPen(c, 3));
  g.drawLine(QPointF(14, 30), QPointF(14, 7));
  g.drawLine(QPointF(28, 26), QPointF(28, 3));
  g.drawLine(QPointF(14, 7), QPointF(28, 3));
}

QPixmap SongDragAdd() {
  QPixmap p = Blank(34, 37);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  DrawNotes(g, QColor(0xff, 0xd0, 0x40));
  // A green plus badge: the songs are added to that playlist.
  g.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
  g.setBrush(QColor(0x2e, 0xc2, 0x4e));
  // The badge is painted after the notes and stays whole where it meets them in the upper left
  // corner.
  g.drawEllipse(QRectF(0.5, 0.5, 14, 14));
  g.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
  g.drawLine(QPointF(7.5, 3.5), QPointF(7.5, 11.5));
  g.drawLine(QPointF(3.5, 7.5), QPointF(11.5, 7.5));
  return p;
}

QPixmap AlphaShape(const QPixmap& picture) {
  // A mask that follows the drawn shape: black where the picture has ink.
  QImage img = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  // The mask needs no alpha of its own, since the coverage is carried by its grey: an opaque pixel
  // becomes 0, a transparent one 255, and an edge pixel of alpha 100 becomes 155. Masked turns 155
  // back into a cover of 100.
  QImage mask(img.size(), QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const int a = qAlpha(img.pixel(x, y));
      mask.setPixel(x, y, qRgb(255 - a, 255 - a, 255 - a));
    }
  return QPixmap::fromImage(mask);
}

// --- song ending icons, 145 x 145 -----------------------------------------

QPixmap EndingIcon(const std::function<void(QPainter&)>& draw) {
  QPixmap p = Blank(145, 145);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  draw(g);
  return p;
}

void StopOctagon(QPainter& g, QPointF c, double r) {
  QPolygonF oct;
  for (int i = 0; i < 8; ++i) {
    // Starting at 22.5 degrees puts flat sides at top, bottom, left and right; starting at 0 would
    // stand the octagon on a corner. The radius reaches to the corners, so with r 66 the sides lie
    // about 61 from the centre.
    const double a = M_PI / 8 + i * M_PI / 4;
    oct << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
  }
  // The same outline is stroked twice. The white pen, about 5.3 pixels at r 66, goes first and the
  // 2-pixel dark one runs along its middle, so white remains on both sides of the dark line. In
  // the reverse order the white would hide the dark line.
  g.setPen(QPen(Qt::white, r * 0.08));
  g.setBrush(QColor(0xd8, 0x1e, 0x1e));
  g.drawPolygon(oct);
  g.setPen(QPen(QColor(0x60, 0x08, 0x08), 2));
  g.setBrush(Qt::NoBrush);
  g.drawPolygon(oct);
  g.setPen(Qt::NoPen);
  g.setBrush(Qt::white);
  g.drawRect(QRectF(c.x() - r * 0.5, c.y() - r * 0.13, r, r * 0.26));
}

// The point c is not the middle of the shape: the triangle reaches 0.7 r to the left and r to the
// right. The large icon passes x 78 with r 52, which gives x 41.6 to 130 and a centre of gravity
// near 71, close to the picture's middle at 72.5.
void PlayTriangle(QPainter& g, QPointF c, double r) {
  g.setPen(QPen(QColor(0x0a, 0x4a, 0x18), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.setBrush(QColor(0x2e, 0xc2, 0x4e));
  g.drawPolygon(QPolygonF({QPointF(c.x() - r * 0.7, c.y() - r), QPointF(c.x() + r, c.y()),
                           QPointF(c.x() - r * 0.7, c.y() + r)}));
}

// A loop arrow (full circle or part of one) in the upper half, and the
// following ending (go on or stop) small at the lower right.
void LoopIcon(QPainter& g, bool partial, bool go) {
  const QColor blue(0x1e, 0x8c, 0xff);
  const QPointF c(62, 62);
  g.setBrush(Qt::NoBrush);
  g.setPen(QPen(QColor(0x08, 0x2c, 0x5a), 17, Qt::SolidLine, Qt::FlatCap));
  // The arc starts at twelve o'clock and runs counter-clockwise. The full loop covers 290 degrees
  // and leaves 70 open at the upper right for the arrow head; the partial one stops after 200.
  const int span = partial ? 200 : 290;
  g.drawArc(QRectF(c.x() - 42, c.y() - 42, 84, 84), 90 * 16, span * 16);
  // The blue arc lies on the wider dark one: 17 against 12 pixels leaves a rim of 2.5 on each
  // side. Flat caps end both arcs at the same angle.
  g.setPen(QPen(blue, 12, Qt::SolidLine, Qt::FlatCap));
  g.drawArc(QRectF(c.x() - 42, c.y() - 42, 84, 84), 90 * 16, span * 16);
  // Arrow head at the end of the arc, pointing along it.
  const double a = (90 + span) * M_PI / 180;
  // Despite its name this is the middle of the arrow head's base. The point itself lies 16 further
  // on, and the base extends 15 to each side along the radius.
  const QPointF tip(c.x() + 42 * std::cos(a), c.y() - 42 * std::sin(a));
  const QPointF along(-std::sin(a), -std::cos(a));  // direction of travel (counter-clockwise on screen)
  const QPointF normal(std::cos(a), -std::sin(a));
  g.setPen(QPen(QColor(0x08, 0x2c, 0x5a), 2));
  g.setBrush(blue);
  g.drawPolygon(QPolygonF({tip + along * 16, tip + normal * 15, tip - normal * 15}));
  if (partial) {
    // Part of the song: a bracket of the looped section under the arc.
    g.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(38, 62), QPointF(86, 62));
  }
  // The sign for what follows is drawn last, so it stays on top where it meets the loop. The two
  // shapes get different centres and radii because the triangle extends unevenly around its point.
  if (go)
    PlayTriangle(g, QPointF(115, 115), 24);
  else
    StopOctagon(g, QPointF(112, 112), 30);
}

// --- menu pictures, 16 x 16 -------------------------------------------------
// Menus may be light or dark (a stage laptop often runs a dark theme), so
// every picture is a light or saturated fill inside a dark outline: the
// outline carries it on a light menu, the fill on a dark one.

const QColor kMenuOutline(0x1c, 0x1f, 0x24);
const QColor kMenuPaper(0xff, 0xff, 0xff);

// Frame for the menu pictures, working as SmallIcon does. The painter ends with the picture, so a
// drawing function may move or rotate its coordinates without restoring them.
QPixmap MenuIcon(const std::function<void(QPainter&)>& draw) {
  QPixmap p = Blank(16, 16);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  draw(g);
  return p;
}

// Sets pen and brush only; the shape is drawn by the caller. The outline is one pixel wide, so
// shapes with edges at half coordinates, such as 1.5, fill whole pixels and stay sharp.
void OutlinedFill(QPainter& g, QColor fill) {
  g.setPen(QPen(kMenuOutline, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  g.setBrush(fill);
}

// A round badge with a white sign: plus (add), minus (delete).
void BadgeSign(QPainter& g, QColor fill, bool plus) {
  OutlinedFill(g, fill);
  g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  // A 2-pixel pen centred on 8 covers exactly pixels 7 and 8, so the sign's bars are sharp despite
  // antialiasing. Flat caps end them at 4 and 12, inside the badge's rim.
  g.setPen(QPen(kMenuPaper, 2, Qt::SolidLine, Qt::FlatCap));
  g.drawLine(QPointF(4, 8), QPointF(12, 8));
  if (plus) g.drawLine(QPointF(8, 4), QPointF(8, 12));
}

void MenuDuplicate(QPainter& g) {
  OutlinedFill(g, QColor(0xc4, 0xcd, 0xd7));
  g.drawRect(QRectF(1.5, 1.5, 8, 10));
  // The white front sheet is drawn second and covers the lower right part of the grey one, which
  // makes it lie on top.
  OutlinedFill(g, kMenuPaper);
  g.drawRect(QRectF(5.5, 4.5, 9, 11));
  g.setPen(QPen(QColor(0x4a, 0x5d, 0x70), 1));
  // The text lines stand at half coordinates, so each fills one pixel row. The last one, at 13.5,
  // ends 2 pixels earlier, like the end of a paragraph.
  for (double y : {7.5, 9.5, 11.5, 13.5}) g.drawLine(QPointF(7.5, y), QPointF(y < 13 ? 12.5 : 10.5, y));
}

// A pencil from the lower left (its point) to the upper right.
void MenuRename(QPainter& g) {
  // From here the pencil is drawn lying along the x axis and the rotation tilts it. Its tip at
  // (-8, 0) lands near (2, 14), and its far end at x 7.2 near (12.8, 3.2). The translation has to
  // come before the rotation, or the offset would be turned as well.
  g.translate(7.7, 8.3);
  g.rotate(-45);
  const QPen outline(kMenuOutline, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  g.setPen(outline);
  g.setBrush(QColor(0xf2, 0xd3, 0xa0));  // bare wood of the point
  g.drawPolygon(QPolygonF({QPointF(-8, 0), QPointF(-3.2, -3.3), QPointF(-3.2, 3.3)}));
  g.setBrush(QColor(0xff, 0xb3, 0x00));
  g.drawRect(QRectF(-3.2, -3.3, 7, 6.6));
  g.setBrush(QColor(0xb0, 0xb8, 0xc0));
  g.drawRect(QRectF(3.8, -3.3, 1.4, 6.6));
  g.setBrush(QColor(0xf0, 0x6e, 0x8c));
  g.drawRoundedRect(QRectF(5.2, -3.3, 2, 6.6), 1, 1);
  g.setPen(Qt::NoPen);
  g.setBrush(kMenuOutline);  // the lead
  // The lead repeats the tip of the wood at a smaller scale: 2 units from the tip the wood is
  // about 1.37 wide to each side, so 1.35 keeps the lead just inside its edges.
  g.drawPolygon(QPolygonF({QPointF(-8, 0), QPointF(-6, -1.35), QPointF(-6, 1.35)}));
}

// A hammer, head up to the right.
void MenuBuild(QPainter& g) {
  // The hammer is drawn upright and then turned 45 degrees clockwise, which carries the head from
  // the top to the upper right.
  g.translate(7, 9);
  g.rotate(45);
  g.setPen(QPen(kMenuOutline, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.setBrush(QColor(0xd9, 0x8c, 0x3a));
  g.drawRoundedRect(QRectF(-1.9, -3, 3.8, 10), 1.2, 1.2);
  g.setBrush(QColor(0xc4, 0xcf, 0xd9));
  // The head comes after the handle and overlaps it by 1 unit, so the handle's rounded end is
  // hidden under it.
  g.drawRoundedRect(QRectF(-5, -7, 9.8, 5), 1, 1);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0x6f, 0x7c, 0x88));  // the striking face
  g.drawRect(QRectF(2.8, -6.5, 1.5, 4));
}

// A speech bubble with two notes: the words that are sung.
void MenuLyrics(QPainter& g) {
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(1.5, 1.5, 13, 10), 3, 3);
  QPainterPath tail;
  tail.moveTo(4, 10.5);
  tail.lineTo(2.5, 15);
  tail.lineTo(8.5, 10.5);
  tail.closeSubpath();
  OutlinedFill(g, kMenuPaper);
  // Bubble and tail are united into one path so that the outline runs around both. Drawn
  // separately, a dark line would cross the place where the tail begins, 1 pixel inside the
  // bubble's lower edge.
  g.drawPath(bubble.united(tail));
  g.setPen(Qt::NoPen);
  g.setBrush(kMenuOutline);
  for (QPointF head : {QPointF(5.2, 8.7), QPointF(10.4, 7.9)}) {
    // Each head needs its own shift and tilt. Without the save and restore the second would start
    // from the first one's coordinates and land elsewhere, and the stems after the loop would be
    // tilted too.
    g.save();
    g.translate(head);
    g.rotate(-20);
    g.drawEllipse(QPointF(0, 0), 1.9, 1.45);
    g.restore();
  }
  g.setPen(QPen(kMenuOutline, 1.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  g.drawLine(QPointF(6.6, 8.4), QPointF(6.6, 4.2));
  g.drawLine(QPointF(11.8, 7.6), QPointF(11.8, 3.4));
  g.setPen(QPen(kMenuOutline, 1.8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  g.drawLine(QPointF(6.6, 4.1), QPointF(11.8, 3.3));  // the beam
}

// A light bulb: yellow glass on a grey screw base.
void MenuLightshow(QPainter& g) {
  QPainterPath glass;
  glass.addEllipse(QPointF(8, 6.2), 5.3, 5.1);
  QPainterPath neck;
  neck.moveTo(5.2, 9.5);
  neck.lineTo(10.8, 9.5);
  neck.lineTo(10.2, 11.5);
  neck.lineTo(5.8, 11.5);
  neck.closeSubpath();
  OutlinedFill(g, QColor(0xff, 0xd5, 0x4a));
  // United for the same reason as the speech bubble: no outline between glass and neck. The base
  // follows and meets the neck at y 11.5.
  g.drawPath(glass.united(neck));
  OutlinedFill(g, QColor(0x7d, 0x88, 0x94));
  g.drawRect(QRectF(5.5, 11.5, 5, 3));
  g.drawLine(QPointF(5.5, 13), QPointF(10.5, 13));
  g.setPen(QPen(QColor(0xff, 0xfb, 0xe6), 1.2, Qt::SolidLine, Qt::RoundCap));
  // From 100 degrees over a further 70, so the gleam lies at the upper left of the glass.
  g.drawArc(QRectF(4.8, 3, 6.4, 6.4), 100 * 16, 70 * 16);  // a gleam on the glass
}

// The five-pin socket of a MIDI cable, key notch up.
void MenuMIDI(QPainter& g) {
  OutlinedFill(g, QColor(0xe3, 0xe9, 0xef));
  g.drawEllipse(QRectF(0.5, 0.5, 15, 15));
  g.setPen(QPen(QColor(0x8a, 0x96, 0xa3), 1));
  g.setBrush(Qt::NoBrush);
  g.drawEllipse(QPointF(8, 8), 5.6, 5.6);
  g.setPen(Qt::NoPen);
  g.setBrush(kMenuOutline);
  // The same arrangement as in GlyphMidiPlug, pins from left through the bottom to right, but with
  // fixed sizes. The pins' centre is at 7.4 instead of 8, and the notch occupies the free space
  // above them.
  for (int i = 0; i < 5; ++i) {
    const double a = M_PI + i * M_PI / 4;
    g.drawEllipse(QPointF(8 + 3.7 * std::cos(a), 7.4 - 3.7 * std::sin(a)), 1.35, 1.35);
  }
  g.drawRect(QRectF(6.8, 1.5, 2.4, 2.2));  // the key notch
}

// A key cap with a letter on it.
void MenuHotkey(QPainter& g) {
  OutlinedFill(g, QColor(0xa9, 0xb4, 0xbf));
  g.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0xf4, 0xf6, 0xf8));
  // The light top is inset unevenly, 1 pixel above and 3 below, so more of the grey cap shows at
  // the bottom and the key looks raised.
  g.drawRoundedRect(QRectF(3, 2.5, 10, 9), 1.5, 1.5);
  g.setPen(QPen(kMenuOutline, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  g.drawLine(QPointF(6, 4), QPointF(6, 10));
  g.drawLine(QPointF(10.2, 4), QPointF(6.4, 7.4));
  g.drawLine(QPointF(7.5, 6.6), QPointF(10.4, 10));
}

// The round "i" of information.
void MenuInfo(QPainter& g) {
  OutlinedFill(g, QColor(0x1e, 0x88, 0xe5));
  g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  g.setPen(Qt::NoPen);
  g.setBrush(kMenuPaper);
  g.drawEllipse(QPointF(8, 4.9), 1.3, 1.3);
  g.drawRect(QRectF(7, 7, 2, 5));
}

// Three buttons of the button view in a column, with an arrow beside them:
// put the list into the buttons' order.
void MenuReorder(QPainter& g) {
  OutlinedFill(g, QColor(0x26, 0xa6, 0x9a));
  for (double y : {1.5, 6.5, 11.5}) g.drawRoundedRect(QRectF(1.5, y, 7, 3.5), 1, 1);
  g.setPen(QPen(kMenuOutline, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  // The shaft ends at y 12, 1.5 pixels inside the arrow head that starts at 10.5, so no gap can
  // show between them.
  g.drawLine(QPointF(12.5, 2), QPointF(12.5, 12));
  g.setPen(Qt::NoPen);
  g.setBrush(kMenuOutline);
  g.drawPolygon(QPolygonF({QPointF(9.5, 10.5), QPointF(15.5, 10.5), QPointF(12.5, 15)}));
}

// --- toolbar button sets --------------------------------------------------

struct ButtonSet {
  const char* normal;
  const char* pressed;
  const char* inactive;
  int w, h;
  Glyph glyph;
};

// Registers the three states of a button. A name that is already in the hash is replaced without
// notice, so names have to be unique over the whole table.
void AddSet(QHash<QString, Drawer>& d, const ButtonSet& s) {
  // The lambdas keep their own copies of glyph and size. They run long after the table the set
  // came from is gone, so capturing by reference would leave them dangling.
  const Glyph glyph = s.glyph;
  const int w = s.w, h = s.h;
  d.insert(QString::fromLatin1(s.normal), [=] { return Button(w, h, Face::Normal, glyph); });
  d.insert(QString::fromLatin1(s.pressed), [=] { return Button(w, h, Face::Pressed, glyph); });
  d.insert(QString::fromLatin1(s.inactive), [=] { return Button(w, h, Face::Inactive, glyph); });
}

}  // namespace

// The table is built at the first call and kept until the program ends, so the returned reference
// stays valid. A drawer paints its picture anew each time and keeps no result. Looking up names
// needs nothing, but calling a drawer creates a QPixmap and so needs a running QGuiApplication.
const QHash<QString, Drawer>& ControlDrawers() {
  static const QHash<QString, Drawer> drawers = [] {
    QHash<QString, Drawer> d;
    using namespace std::placeholders;
    // Each row gives the resting, pressed and inactive name, then width, height and glyph. The
    // order of the names decides which state is painted, so two swapped names would show the wrong
    // face. Lookups compare exact spelling, capitals included.
    const ButtonSet sets[] = {
        {"PlusButton", "PlusButtonPushed", "PlusButtonInactive", 30, 22, GlyphPlus},
        {"ActionButtonPict", "ActionButtonPushed", "ActionButtonInactive", 31, 22, GlyphGear},
        // A closed lock is a switched-on state: amber on its resting face too,
        // so locked and unlocked differ by more than the padlock's shape.
        {"LockButtonPict", "LockButtonPushed", "LockButtonInactive", 30, 22,
         [](QPainter& g, QRectF r, QColor c) { GlyphLock(g, r, c == kGlyphNormal ? kGlyphPressed : c, true); }},
        {"UnlockButtonPict", "UnlockButtonPushed", "UnlockButtonInactive", 30, 22,
         [](QPainter& g, QRectF r, QColor c) { GlyphLock(g, r, c, false); }},
        {"PageUpButton", "PageUpButtonPressed", "PageUpButtonInactive", 30, 22,
         [](QPainter& g, QRectF r, QColor c) { GlyphChevrons(g, r, c, true); }},
        {"PageDownButton", "PageDownButtonPressed", "PageDownButtonInactive", 30, 22,
         [](QPainter& g, QRectF r, QColor c) { GlyphChevrons(g, r, c, false); }},
        {"ShowButtonViewButtonImage", "ShowButtonViewButtonPressedImage", "ShowButtonViewButtonInactiveImage", 30,
         22, GlyphGrid},
        {"ShowPlaylistButtonImage", "ShowPlaylistButtonPressedImage", "ShowPlaylistButtonInactiveImage", 30, 22,
         GlyphListLines},
        {"VolumeButtonBackgroundImage", "VolumeButtonPushedImage", "VolumeButtonInactiveImage", 42, 22,
         GlyphSpeaker},
        {"TunerButtonBackgroundImage", "TunerButtonPushedImage", "TunerButtonInactiveImage", 42, 22,
         [](QPainter& g, QRectF r, QColor c) { GlyphFork(g, QPointF(r.left() + 9, r.center().y()), c); }},
        {"ClearLyricsImage", "ClearLyricsPressedImage", "ClearLyricsInactiveImage", 25, 22, GlyphEraseLyrics},
        {"SliceImage", "SlicePressedImage", "SliceInactiveImage", 25, 22, GlyphSlice},
        {"MIDITestButtonImage", "MIDITestButtonPressedImage", "MIDITestButtonInactiveImage", 30, 22,
         [](QPainter& g, QRectF r, QColor c) { GlyphMidiPlug(g, r.center(), 7, c); }},
        {"HotKeyTestButtonImage", "HotKeyTestButtonPressedImage", "HotKeyTestButtonInactiveImage", 30, 22,
         [](QPainter& g, QRectF r, QColor c) {
           GlyphKeyCap(g, QRectF(r.center().x() - 7, r.center().y() - 7, 14, 14), c);
         }},
        {"ExpandPlaylistPict", "ExpandPlaylistPushed", "ExpandPlaylistInactive", 30, 22,
         [](QPainter& g, QRectF r, QColor c) { GlyphArrowsOut(g, r, c, true); }},
        {"ShrinkPlaylistPict", "ShrinkPlaylistPushed", "ShrinkPlaylistInactive", 30, 22,
         [](QPainter& g, QRectF r, QColor c) { GlyphArrowsOut(g, r, c, false); }},
        {"PlayTunerButtonImage", "PlayTunerButtonPressedImage", "PlayTunerInactiveButtonImage", 30, 22,
         [](QPainter& g, QRectF r, QColor c) { GlyphFork(g, r.center(), c); }},
        {"BoldImage", "BoldPressedImage", "BoldInactiveImage", 25, 22,
         [](QPainter& g, QRectF r, QColor c) { Letter(g, r, c, QStringLiteral("B"), true, false, false); }},
        {"ItalicImage", "ItalicPressedImage", "ItalicInactiveImage", 25, 22,
         [](QPainter& g, QRectF r, QColor c) { Letter(g, r, c, QStringLiteral("I"), true, true, false); }},
        {"UnderlineImage", "UnderlinePressedImage", "UnderlineInactiveImage", 25, 22,
         [](QPainter& g, QRectF r, QColor c) { Letter(g, r, c, QStringLiteral("U"), true, false, true); }},
        {"AlignLeftImage", "AlignLeftPressedImage", "AlignLeftInactiveImage", 25, 22,
         [](QPainter& g, QRectF r, QColor c) { GlyphAlign(g, r, c, 0); }},
        {"AlignCenterImage", "AlignCenterPressedImage", "AlignCenterInactiveImage", 25, 22,
         [](QPainter& g, QRectF r, QColor c) { GlyphAlign(g, r, c, 1); }},
        {"AlignRightImage", "AlignRightPressedImage", "AlignRightInactiveImage", 25, 22,
         [](QPainter& g, QRectF r, QColor c) { GlyphAlign(g, r, c, 2); }},
        {"UnCheckedButtonImage", "UncheckedButtonPressedImage", "UncheckedButtonInactiveImage", 25, 22,
         [](QPainter& g, QRectF r, QColor c) {
           GlyphCheckBox(g, QRectF(r.center().x() - 6, r.center().y() - 6, 12, 12), c, false);
         }},
        {"CheckedButtonImage", "CheckedButtonPressedImage", "CheckedButtonInactiveImage", 25, 22,
         [](QPainter& g, QRectF r, QColor c) {
           GlyphCheckBox(g, QRectF(r.center().x() - 6, r.center().y() - 6, 12, 12), c, true);
         }},
        {"PlayButtonEditorImage", "PlayButtonPressedEditorImage", "PlayButtonDisabledEditorImage", 30, 15,
         GlyphPlay},
        {"PauseButtonEditorImage", "PauseButtonPressedEditorImage", "PauseButtonDisabledEditorImage", 30, 15,
         GlyphPause},
        {"TunerOptionsImage", "TunerOptionsPressedImage", "TunerOptionsInactiveImage", 31, 22, GlyphOptions},
        {"LyricColorButtonImage", "LyricColorButtonPressedImage", "LyricColorButtonInactiveImage", 25, 22,
         Glyph()},
    };
    for (const ButtonSet& s : sets) AddSet(d, s);

    // The pop-up faces have their own painter function, so each state is entered by hand instead
    // of through AddSet.
    d.insert(QStringLiteral("FontButtonImage"), [] { return TextMenuFace(130, 22, Face::Normal); });
    d.insert(QStringLiteral("FontButtonPressedImage"), [] { return TextMenuFace(130, 22, Face::Pressed); });
    d.insert(QStringLiteral("FontButtonInactiveImage"), [] { return TextMenuFace(130, 22, Face::Inactive); });
    d.insert(QStringLiteral("FontSizeButtonImage"), [] { return TextMenuFace(39, 22, Face::Normal); });
    d.insert(QStringLiteral("FontSizeButtonPressedImage"), [] { return TextMenuFace(39, 22, Face::Pressed); });
    d.insert(QStringLiteral("FontSizeButtonInactiveImage"), [] { return TextMenuFace(39, 22, Face::Inactive); });

    d.insert(QStringLiteral("ToolbarBackgroundImage"), ToolbarBackground);
    d.insert(QStringLiteral("ToolbarCapLeftImage"), ToolbarCap);
    d.insert(QStringLiteral("ToolbarCapRightImage"), ToolbarCap);

    d.insert(QStringLiteral("DarkBlueToolbarBackgroundImage"), DarkBlueStrip);
    d.insert(QStringLiteral("DarkBlueToolbarEndCapImage"), DarkBlueCap);
    d.insert(QStringLiteral("MenuButtonArrowImage"), MenuArrow);
    const QColor stripInk(0xe8, 0xf0, 0xf8);
    // The ink colour is copied into both lambdas, since the local variable is gone when the drawer
    // runs.
    d.insert(QStringLiteral("MIDITestImage"), [stripInk] {
      return SmallIcon([stripInk](QPainter& g) { GlyphMidiPlug(g, QPointF(6.5, 6.5), 5.5, stripInk); });
    });
    d.insert(QStringLiteral("MIDITestImageMask"), [] {
      QPixmap p(13, 13);
      p.fill(Qt::white);
      QPainter g(&p);
      g.setRenderHint(QPainter::Antialiasing);
      g.setPen(Qt::NoPen);
      g.setBrush(Qt::black);
      // The disc is slightly larger than the plug, whose ring reaches 5.5 plus 0.8 of pen, or 6.3,
      // from the same centre. The mask therefore does not trim the ring.
      g.drawEllipse(QPointF(6.5, 6.5), 6.5, 6.5);
      return p;
    });
    d.insert(QStringLiteral("HotKeyTestImage"), [stripInk] {
      return SmallIcon([stripInk](QPainter& g) { GlyphKeyCap(g, QRectF(0, 0, 13, 13), stripInk); });
    });
    d.insert(QStringLiteral("UncheckedIcon"), [stripInk] {
      return SmallIcon([stripInk](QPainter& g) { GlyphCheckBox(g, QRectF(1, 1, 11, 11), stripInk, false, 1.4); });
    });
    // The checked icon is amber while the unchecked one has the light ink, so the two differ in
    // colour as well as by the tick.
    d.insert(QStringLiteral("CheckedIcon"), [stripInk] {
      return SmallIcon([](QPainter& g) {
        GlyphCheckBox(g, QRectF(1, 1, 11, 11), QColor(0xff, 0xb3, 0x00), true, 1.4);
      });
    });

    d.insert(QStringLiteral("SliderBar"), [] { return SliderBarPicture(true); });
    d.insert(QStringLiteral("SliderBarDisabled"), [] { return SliderBarPicture(false); });
    d.insert(QStringLiteral("SliderBarMask"), SliderBarMaskPicture);
    // The names ending in Dark are the pressed state and show the amber thumb. The three states
    // have the same outline, so they share one mask.
    d.insert(QStringLiteral("SliderTab"), [] { return SquareThumb(SquareThumbRect(), 32, 16, Face::Normal); });
    d.insert(QStringLiteral("SliderTabDark"), [] { return SquareThumb(SquareThumbRect(), 32, 16, Face::Pressed); });
    d.insert(QStringLiteral("SliderTabDisabled"),
             [] { return SquareThumb(SquareThumbRect(), 32, 16, Face::Inactive); });
    d.insert(QStringLiteral("SliderTabMask"), [] { return ShapeMask(SquareThumbRect(), 32, 16, 3); });
    d.insert(QStringLiteral("SliderTabSmall"), [] { return SquareThumb(SmallThumbRect(), 18, 14, Face::Normal); });
    d.insert(QStringLiteral("SliderTabSmallPressed"),
             [] { return SquareThumb(SmallThumbRect(), 18, 14, Face::Pressed); });
    d.insert(QStringLiteral("SliderTabSmallDisabled"),
             [] { return SquareThumb(SmallThumbRect(), 18, 14, Face::Inactive); });
    d.insert(QStringLiteral("SliderSmallMask"), [] { return ShapeMask(SmallThumbRect(), 18, 14, 3); });
    d.insert(QStringLiteral("SliderTabRound"), [] { return RoundThumb(Face::Normal); });
    d.insert(QStringLiteral("SliderTabRoundDark"), [] { return RoundThumb(Face::Pressed); });
    d.insert(QStringLiteral("SliderTabRoundDisabled"), [] { return RoundThumb(Face::Inactive); });
    d.insert(QStringLiteral("SliderTabRoundMask"), RoundThumbMask);
    d.insert(QStringLiteral("HeaderSliderFillImage"), [] { return HeaderFill(125); });
    d.insert(QStringLiteral("HeaderSliderNarrowFillImage"), [] { return HeaderFill(125); });

    d.insert(QStringLiteral("switchblue"), [] { return SwitchStrip(false); });
    d.insert(QStringLiteral("switchgraphite"), [] { return SwitchStrip(true); });
    d.insert(QStringLiteral("switchbluemask"), SwitchMask);
    d.insert(QStringLiteral("switchgraphitemask"), SwitchMask);

    d.insert(QStringLiteral("SongDragImage"), [] {
      QPixmap p = Blank(34, 37);
      QPainter g(&p);
      g.setRenderHint(QPainter::Antialiasing);
      DrawNotes(g, QColor(0xff, 0xd0, 0x40));
      return p;
    });
    d.insert(QStringLiteral("SongDragAddImage"), SongDragAdd);
    // The mask is made from the finished picture, so it includes the badge and follows any change
    // to the drawing.
    d.insert(QStringLiteral("SongDragAddImageMask"), [] { return AlphaShape(SongDragAdd()); });
    d.insert(QStringLiteral("SongDragImageMask"), [] {
      QPixmap p = Blank(34, 37);
      {
        // The inner block ends the painter before AlphaShape reads the pixmap. The colour passed
        // to DrawNotes has no effect on the result, because only the alpha is used.
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        DrawNotes(g, Qt::black);
      }
      return AlphaShape(p);
    });

    d.insert(QStringLiteral("PlayArrowSmall"),
             [] { return EndingIcon([](QPainter& g) { PlayTriangle(g, QPointF(78, 72.5), 52); }); });
    d.insert(QStringLiteral("StopSignIcon"),
             [] { return EndingIcon([](QPainter& g) { StopOctagon(g, QPointF(72.5, 72.5), 66); }); });
    d.insert(QStringLiteral("LoopAndGo"), [] { return EndingIcon([](QPainter& g) { LoopIcon(g, false, true); }); });
    d.insert(QStringLiteral("LoopAndStop"),
             [] { return EndingIcon([](QPainter& g) { LoopIcon(g, false, false); }); });
    d.insert(QStringLiteral("LoopPartialAndGo"),
             [] { return EndingIcon([](QPainter& g) { LoopIcon(g, true, true); }); });
    d.insert(QStringLiteral("LoopPartialAndStop"),
             [] { return EndingIcon([](QPainter& g) { LoopIcon(g, true, false); }); });

    d.insert(QStringLiteral("AddMenuImage"),
             [] { return MenuIcon([](QPainter& g) { BadgeSign(g, QColor(0x1e, 0x9e, 0x3e), true); }); });
    d.insert(QStringLiteral("DeleteMenuImage"),
             [] { return MenuIcon([](QPainter& g) { BadgeSign(g, QColor(0xf0, 0x44, 0x3a), false); }); });
    d.insert(QStringLiteral("DuplicateMenuImage"), [] { return MenuIcon(MenuDuplicate); });
    // This and the neighbouring entries hand over a plain function that takes a painter, while the
    // badges need a lambda to fix their colour and sign.
    d.insert(QStringLiteral("RenameMenuImage"), [] { return MenuIcon(MenuRename); });
    d.insert(QStringLiteral("BuildMenuImage"), [] { return MenuIcon(MenuBuild); });
    d.insert(QStringLiteral("LyricsMenuImage"), [] { return MenuIcon(MenuLyrics); });
    d.insert(QStringLiteral("LightshowMenuImage"), [] { return MenuIcon(MenuLightshow); });
    d.insert(QStringLiteral("MIDIMenuImage"), [] { return MenuIcon(MenuMIDI); });
    d.insert(QStringLiteral("HotkeyMenuImage"), [] { return MenuIcon(MenuHotkey); });
    d.insert(QStringLiteral("InfoMenuImage"), [] { return MenuIcon(MenuInfo); });
    d.insert(QStringLiteral("reorderimage"), [] { return MenuIcon(MenuReorder); });
    return d;
  }();
  return drawers;
}

// Says which pictures are to be combined with a mask, and with which one. Names on both sides are
// keys of ControlDrawers, and several pictures may share a mask. A renamed picture has to be
// renamed here as well, or its lookup finds no mask.
const QHash<QString, QString>& MaskOnLoad() {
  static const QHash<QString, QString> masks = {
      {QStringLiteral("SliderBarDisabled"), QStringLiteral("SliderBarMask")},
      {QStringLiteral("SliderTab"), QStringLiteral("SliderTabMask")},
      {QStringLiteral("SliderTabDark"), QStringLiteral("SliderTabMask")},
      {QStringLiteral("SliderTabDisabled"), QStringLiteral("SliderTabMask")},
      {QStringLiteral("SliderTabSmall"), QStringLiteral("SliderSmallMask")},
      {QStringLiteral("SliderTabSmallPressed"), QStringLiteral("SliderSmallMask")},
      {QStringLiteral("SliderTabSmallDisabled"), QStringLiteral("SliderSmallMask")},
      {QStringLiteral("MIDITestImage"), QStringLiteral("MIDITestImageMask")},
      {QStringLiteral("SongDragAddImage"), QStringLiteral("SongDragAddImageMask")},
      {QStringLiteral("switchblue"), QStringLiteral("switchbluemask")},
      {QStringLiteral("switchgraphite"), QStringLiteral("switchgraphitemask")},
  };
  return masks;
}

// Returns a copy of the picture with its transparency reduced by the mask. If either one is null
// the picture comes back unchanged, so a missing mask leaves it fully visible. The result has the
// picture's size; a larger mask is simply not read beyond it.
QPixmap Masked(const QPixmap& picture, const QPixmap& mask) {
  if (picture.isNull() || mask.isNull()) return picture;
  // Format_ARGB32 stores colour and alpha independently, so the loop may change the alpha alone.
  // In a premultiplied format the colours would have to be scaled as well. It also guarantees the
  // 32 bits per pixel that the cast of the scan line relies on.
  QImage img = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage m = mask.toImage().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      // Outside the mask the picture is not covered.
      const int cover = (x < m.width() && y < m.height()) ? 255 - qGray(m.pixel(x, y)) : 0;
      const QRgb p = line[x];
      // The mask scales the alpha the picture already has and does not replace it: 255 under a
      // cover of 128 gives 128, and 128 under the same cover gives 64. Multiplying before dividing
      // keeps the precision of the integer arithmetic, and the largest product, 65025, fits an
      // int.
      line[x] = qRgba(qRed(p), qGreen(p), qBlue(p), qAlpha(p) * cover / 255);
    }
  }
  return QPixmap::fromImage(img);
}

// Tells whether a point, in the mask's own pixel coordinates, belongs to the visible shape. A null
// mask covers nothing here, whereas Masked treats it as no restriction.
bool MaskCovers(const QPixmap& mask, int x, int y) {
  // The range test has to come before the pixel is read, since QImage::pixel needs coordinates
  // inside the image.
  if (mask.isNull() || x < 0 || y < 0 || x >= mask.width() || y >= mask.height()) return false;
  // Anything darker than pure white counts, so the faint antialiased rim belongs to the shape too.
  // Each call converts the whole pixmap to an image, which is fine for a single click but costly
  // in a loop over many points.
  return qGray(mask.toImage().pixel(x, y)) < 255;
}

}  // namespace Pictures
