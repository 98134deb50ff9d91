#pragma once
// How one song button looks, as plain numbers: the colours of each look, the
// three-slice geometry of its drawn body, the title's text size and place and
// the copies that outline or shadow it. The button canvas paints from these;
// nothing here draws.
#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>

namespace SongButtonLook {

// The colours of one look. `body` fills the button's shape, `edge` lines it
// so that a pale button stands out from the light canvas, `effect` is the
// colour of the outline or shadow copies of the title, `title` the title's.
struct Look {
  QColor body;
  QColor edge;
  QColor effect;
  QColor title;
  bool outline = false;  // eight outline copies; else one drop shadow
  bool operator==(const Look&) const = default;
};
// Colour indices 0 Teal, 1 Blue, 2 Red, 3 Magenta, 4 Yellow, 5 Gray; any
// other index has a plain white body with black title and shadow. Selected
// wins over the colour, playing over both: a playing button that is also
// selected keeps the playing look, with the selected body's amber as edge.
Look LookOf(int colourIndex, bool playing, bool selected);
// The frame drawn round the selected button while buttons can be moved.
QColor RingColour();
// Contrast ratio of two colours (1 to 21) by their relative luminance.
double Contrast(const QColor& a, const QColor& b);

// An end slice is drawn 8 wide for a height of 30, scaled to the button's
// height: its width as a real number.
double EndWidth(int height);
// The left end, the stretched middle and the right end of a W x H button.
// The right end stands one pixel in from the right edge.
struct Slices {
  QRect left;
  QRect middle;
  QRect right;
  bool operator==(const Slices&) const = default;
};
Slices SliceRects(int width, int height);
// The first column of the transparent strip at the button's right edge.
int TransparentFrom(int width, int height);

// Bold title size in pixels for a button height.
int TextSize(int height);
// The width the title may take; 0 or less leaves no room for a title.
int AvailableWidth(int width, int height);
// Where the title stands for a real text width: the left of the text (real),
// and whether the title fits or must be shortened to AvailableWidth.
struct TitleX {
  double x0 = 0;
  bool fits = true;
};
TitleX PlaceTitle(int width, int height, double textWidth);
// Baseline points for a text height TH: the title's own, and the effect
// copies (eight for an outline, one two steps below the title for a shadow).
QPoint TitlePoint(double x0, int height, double textHeight);
QList<QPoint> EffectPoints(double x0, int height, double textHeight, bool outline);
// The selection frame's rectangle and corner arc for a W x H button.
QRect RingRect(int width, int height);
int RingArc(int height);

}  // namespace SongButtonLook
