#include "playlist/SongButtonLook.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace SongButtonLook {

namespace {

// Natural size of an end slice: 8 wide for 30 high.
constexpr int kEndNaturalWidth = 8;
constexpr int kEndNaturalHeight = 30;

qint64 Near(double v) { return qRound64(v); }
int Trunc(double v) { return int(v); }  // toward zero

double Linear(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(const QColor& c) {
  return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

}  // namespace

Look LookOf(int colourIndex, bool playing, bool selected) {
  // Effect and title colours of the six colour indices; the bodies are pale
  // tints of them so that the dark titles read at a glance.
  static const Look kColours[] = {
      {QColor(0xD2, 0xF4, 0xEF), QColor(0x01, 0x75, 0x6A), QColor(0x22, 0xC1, 0xB0), QColor(0x01, 0x75, 0x6A)},
      {QColor(0xDC, 0xEE, 0xFA), QColor(0x3E, 0x6C, 0x8D), QColor(0x55, 0xA1, 0xD1), QColor(0x3E, 0x6C, 0x8D)},
      {QColor(0xF7, 0xD2, 0xC4), QColor(0x86, 0x23, 0x00), QColor(0xD1, 0x55, 0x2B), QColor(0x86, 0x23, 0x00)},
      {QColor(0xF3, 0xD3, 0xEC), QColor(0x80, 0x29, 0x7B), QColor(0xBC, 0x52, 0xA9), QColor(0x80, 0x29, 0x7B)},
      {QColor(0xFF, 0xFF, 0xF0), QColor(0x7E, 0x77, 0x2C), QColor(0xD1, 0xCA, 0x25), QColor(0x7E, 0x77, 0x2C)},
      {QColor(0xE6, 0xE6, 0xE6), QColor(0x5F, 0x5F, 0x5F), QColor(0xAB, 0xAB, 0xAB), QColor(0x5F, 0x5F, 0x5F)},
  };
  // Amber, the brightest look on the page: the song about to be started.
  const Look kSelected{QColor(0xFF, 0xD7, 0x66), QColor(0x55, 0x55, 0x55), QColor(Qt::white),
                       QColor(0x55, 0x55, 0x55), true};
  if (playing) {
    // Dark green with a white title: the one song that is running. It stays
    // so when it is also the selected song (the last song of the page plays
    // and nothing comes after it): the stage must see what is playing; the
    // selection shows only in the amber edge.
    Look look{QColor(0x1F, 0x5C, 0x2C), QColor(0x0B, 0x2A, 0x12), QColor(0x80, 0x80, 0x80), QColor(Qt::white), true};
    if (selected) look.edge = kSelected.body;
    return look;
  }
  if (selected) return kSelected;
  if (colourIndex >= 0 && colourIndex < 6) return kColours[colourIndex];
  return {QColor(Qt::white), QColor(Qt::black), QColor(Qt::black), QColor(Qt::black)};
}

QColor RingColour() { return QColor(0xC1, 0xDE, 0xFC); }

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double EndWidth(int height) { return double(qint64(kEndNaturalWidth) * height) / kEndNaturalHeight; }

Slices SliceRects(int width, int height) {
  const double cap = EndWidth(height);
  Slices s;
  s.left = QRect(0, 0, Trunc(cap), height);
  s.middle = QRect(Trunc(cap), 0, std::max(0, Trunc(width - 2 * cap)), height);
  s.right = QRect(Trunc(width - cap - 1), 0, Trunc(cap), height);
  return s;
}

int TransparentFrom(int width, int /*height*/) {
  // (W - cap - 1) + cap - 1, kept whole so no rounding of cap can move it.
  return width - 2;
}

int TextSize(int height) { return Trunc(height * 13.0 / 30.0); }

int AvailableWidth(int width, int height) { return Trunc(width - 3 * EndWidth(height)); }

TitleX PlaceTitle(int width, int height, double textWidth) {
  const int a = AvailableWidth(width, height);
  if (a < Trunc(textWidth)) return {(width - a) / 2.0, false};
  return {(width - textWidth) / 2.0, true};
}

namespace {
double Base(int height, double textHeight) { return height / 2.0 + textHeight / 2.0; }
}  // namespace

QPoint TitlePoint(double x0, int height, double textHeight) {
  const double u = height / 30.0;
  return QPoint(int(Near(x0)), Trunc(Base(height, textHeight) - 3 * u));
}

QList<QPoint> EffectPoints(double x0, int height, double textHeight, bool outline) {
  const double u = height / 30.0;
  const double yB = Base(height, textHeight);
  auto at = [](double x, double y) { return QPoint(int(Near(x)), int(Near(y))); };
  if (!outline) return {at(x0, yB - u)};
  return {at(x0, yB - 2 * u),     at(x0, yB - 4.5 * u),     at(x0 - u, yB - 3 * u), at(x0 + u, yB - 3 * u),
          at(x0 - u, yB - 2 * u), at(x0 + u, yB - 2 * u), at(x0 - u, yB - 4.5 * u), at(x0 + u, yB - 4.5 * u)};
}

QRect RingRect(int width, int height) { return QRect(1, 1, width - 2, height - 2); }

int RingArc(int height) { return Trunc(height / 3.0); }

}  // namespace SongButtonLook
