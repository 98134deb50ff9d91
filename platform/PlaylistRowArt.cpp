#include "platform/PlaylistRowArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Pictures {

namespace {

QPixmap Blank(int w, int h) {
  QPixmap p(w, h);
  p.fill(Qt::transparent);
  return p;
}

// --- event-file indicators, 210 x 120 ---------------------------------------
// Three slots, always in the same places: light show, MIDI events, hotkeys.
// A file that is there is a saturated chip with a bold dark letter; a slot
// without a file is a faint ring, so that the lit chips stand out by place as
// well as colour (readable on a pale row from across a stage).

struct Slot {
  QChar letter;
  QColor fill;
};

const Slot kSlots[3] = {
    {QLatin1Char('L'), QColor(0xff, 0xa8, 0x00)},  // light show: amber
    {QLatin1Char('M'), QColor(0x1e, 0x88, 0xff)},  // MIDI events: blue
    {QLatin1Char('H'), QColor(0xd8, 0x2e, 0xc8)},  // hotkeys: magenta
};

QPixmap FXIndicatorPicture(bool light, bool midi, bool hotkeys) {
  const bool on[3] = {light, midi, hotkeys};
  QPixmap p = Blank(210, 120);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setRenderHint(QPainter::TextAntialiasing);
  QFont font;
  font.setPixelSize(76);
  font.setBold(true);
  g.setFont(font);
  for (int i = 0; i < 3; ++i) {
    const QRectF chip(4 + i * 69, 12, 64, 96);
    if (on[i]) {
      g.setPen(QPen(QColor(0x20, 0x20, 0x20), 4));
      g.setBrush(kSlots[i].fill);
      g.drawRoundedRect(chip, 12, 12);
      g.setPen(i == 0 ? QColor(0x20, 0x20, 0x20) : QColor(0xff, 0xff, 0xff));
      g.drawText(chip, Qt::AlignCenter, QString(kSlots[i].letter));
    } else {
      g.setPen(QPen(QColor(0xc4, 0xc8, 0xcc), 4));
      g.setBrush(Qt::NoBrush);
      g.drawEllipse(chip.center(), 10, 10);
    }
  }
  return p;
}

// --- song types, 160 x 110 ----------------------------------------------------

// An audio file: a dark waveform on a teal plate.
QPixmap AudioWavePicture() {
  QPixmap p = Blank(160, 110);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(0x0c, 0x3a, 0x40), 4));
  g.setBrush(QColor(0x2c, 0xc4, 0xc8));
  g.drawRoundedRect(QRectF(4, 6, 152, 98), 16, 16);
  QPainterPath wave;
  const double mid = 55;
  const double heights[] = {8, 20, 34, 22, 40, 28, 14, 36, 24, 10, 30, 18, 6};
  const int n = sizeof heights / sizeof heights[0];
  g.setPen(QPen(QColor(0x0c, 0x2a, 0x30), 7, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < n; ++i) {
    const double x = 20 + i * 10;
    g.drawLine(QPointF(x, mid - heights[i]), QPointF(x, mid + heights[i]));
  }
  return p;
}

// A MIDI song: a piano keyboard, ivory keys (not pure white, which the Type
// column makes transparent) with black keys, on a purple plate.
QPixmap MIDIKeyboardPicture() {
  QPixmap p = Blank(160, 110);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(0x2a, 0x10, 0x40), 4));
  g.setBrush(QColor(0x8a, 0x4c, 0xd8));
  g.drawRoundedRect(QRectF(4, 6, 152, 98), 16, 16);
  const double left = 18, top = 20, keyW = 17.7, keyH = 72;
  g.setPen(QPen(QColor(0x20, 0x20, 0x20), 2));
  g.setBrush(QColor(0xf6, 0xf2, 0xe6));
  for (int i = 0; i < 7; ++i) g.drawRect(QRectF(left + i * keyW, top, keyW, keyH));
  g.setBrush(QColor(0x14, 0x14, 0x14));
  for (int i : {0, 1, 3, 4, 5}) g.drawRect(QRectF(left + (i + 1) * keyW - 5.5, top, 11, keyH * 0.6));
  return p;
}

// --- row bands, 4 x 40 --------------------------------------------------------
// Vertical glossy gradients: a light top half over a deeper lower half. Dark
// text stays readable on both.

QPixmap Band(const QColor& top, const QColor& shine, const QColor& middle, const QColor& bottom) {
  QPixmap p(4, 40);
  QPainter g(&p);
  QLinearGradient grad(0, 0, 0, 40);
  grad.setColorAt(0, top);
  grad.setColorAt(0.45, shine);
  grad.setColorAt(0.5, middle);
  grad.setColorAt(1, bottom);
  g.fillRect(p.rect(), grad);
  return p;
}

}  // namespace

namespace {

// A light candy bar: the dark names stay readable on it from a distance,
// and the four views are told apart by their hue. Only its leftmost column
// is used (stretched over the cell), so one pixel of width would do; a row's
// width keeps it usable on its own.
QPixmap Candy(QColor top, QColor bottom) {
  QPixmap p(188, 24);
  QPainter g(&p);
  QLinearGradient fill(0, 0, 0, 24);
  fill.setColorAt(0.0, top.lighter(108));
  fill.setColorAt(0.45, top);
  fill.setColorAt(1.0, bottom);
  g.fillRect(p.rect(), fill);
  // A thin darker line closes the bar at the bottom, so rows stay apart.
  g.fillRect(0, 23, 188, 1, bottom.darker(115));
  return p;
}

// The marker of the selected row: a solid triangle pointing at the name.
QPixmap Arrow() {
  QPixmap p(10, 12);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QPainterPath tri;
  tri.moveTo(9.5, 0.5);
  tri.lineTo(9.5, 11.5);
  tri.lineTo(0.5, 6.0);
  tri.closeSubpath();
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0x20, 0x20, 0x20));
  g.drawPath(tri);
  return p;
}

}  // namespace

const QHash<QString, std::function<QPixmap()>>& PlaylistRowDrawers() {
  static const QHash<QString, std::function<QPixmap()>> drawers = {
      {QStringLiteral("RedCandyListbox"), [] { return Candy(QColor(0xF6, 0xC4, 0xC4), QColor(0xE4, 0x98, 0x98)); }},
      {QStringLiteral("GreenCandyListbox"), [] { return Candy(QColor(0xCB, 0xEE, 0xC2), QColor(0x9A, 0xD5, 0x8C)); }},
      {QStringLiteral("BlueCandyListbox"), [] { return Candy(QColor(0xC7, 0xDA, 0xF6), QColor(0x95, 0xB8, 0xE9)); }},
      {QStringLiteral("PurpleCandyListbox"), [] { return Candy(QColor(0xDC, 0xCB, 0xF2), QColor(0xB9, 0x9C, 0xE2)); }},
      {QStringLiteral("PlaylistArrowIcon"), Arrow},
      {QStringLiteral("LightshowIndicator"), [] { return FXIndicatorPicture(true, false, false); }},
      {QStringLiteral("MIDIIndicator"), [] { return FXIndicatorPicture(false, true, false); }},
      {QStringLiteral("LightShowMIDIIndicator"), [] { return FXIndicatorPicture(true, true, false); }},
      {QStringLiteral("HotkeyIndicator"), [] { return FXIndicatorPicture(false, false, true); }},
      {QStringLiteral("LightshowHotkeyIndicator"), [] { return FXIndicatorPicture(true, false, true); }},
      {QStringLiteral("MIDIHotkeyIndicator"), [] { return FXIndicatorPicture(false, true, true); }},
      {QStringLiteral("LightshowMIDIHotkeyIndicator"), [] { return FXIndicatorPicture(true, true, true); }},
      {QStringLiteral("AudioWave"), AudioWavePicture},
      {QStringLiteral("MIDIKeyboard"), MIDIKeyboardPicture},
      {QStringLiteral("GreenGlossyImage"),
       [] {
         return Band(QColor(0xd8, 0xfa, 0xcc), QColor(0xb0, 0xf0, 0x98), QColor(0x86, 0xe2, 0x6c),
                     QColor(0x9c, 0xe8, 0x84));
       }},
      {QStringLiteral("YellowGlossyImage"),
       [] {
         return Band(QColor(0xff, 0xf8, 0xc8), QColor(0xff, 0xea, 0x80), QColor(0xfc, 0xd8, 0x40),
                     QColor(0xfd, 0xe2, 0x66));
       }},
  };
  return drawers;
}

}  // namespace Pictures
