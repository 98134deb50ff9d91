#include "platform/TimelineArt.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <array>
#include <utility>

namespace Pictures {

namespace {

struct MarkerColour {
  const char* name;
  QRgb fill;
};

// The marker colours, index by index (the same as the swatches of the
// marker menu's Color submenu).
const std::array<MarkerColour, 16> kMarkerColours{{
    {"RedEventMarker", 0xE94023},     {"BlueEventMarker", 0x248FEA},    {"LtBlueEventMarker", 0x8EC3F4},
    {"TealEventMarker", 0x659AA3},    {"GreenEventMarker", 0x7BEA24},   {"DarkGreenEventMarker", 0x00A81B},
    {"CyanEventMarker", 0x0FDCFF},    {"MagentaEventMarker", 0xF50DF7}, {"PurpleEventMarker", 0x6600AD},
    {"YellowEventMarker", 0xFFFC54},  {"OrangeEventMarker", 0xFF9C0D},  {"BrownEventMarker", 0x672C22},
    {"PinkEventMarker", 0xF495A3},    {"GrayEventMarker", 0x999999},    {"WhiteEventMarker", 0xFEFBFA},
    {"BlackEventMarker", 0x000000},
}};

const QColor kOutline(0x1c, 0x1f, 0x24);
const QColor kAmber(0xff, 0xb3, 0x00);

// The marker's outline: a flag with a point at the bottom, pointing at the
// event's time.
QPolygon MarkerShape() {
  const int w = kEventMarkerWidth, h = kEventMarkerHeight;
  return QPolygon({QPoint(0, 0), QPoint(w - 1, 0), QPoint(w - 1, 12), QPoint(w / 2, h - 1), QPoint(0, 12)});
}

QImage Canvas(int w, int h, QColor fill) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(fill);
  return img;
}

// Drawn without smoothing, so that the picture and its mask cover exactly
// the same pixels (the hit test reads the mask).
QPixmap MarkerPicture(QRgb fill) {
  QImage img = Canvas(kEventMarkerWidth, kEventMarkerHeight, Qt::transparent);
  QPainter g(&img);
  const QColor colour = QColor::fromRgb(fill);
  // A dark outline carries the light colours, a light one the dark colours.
  const QColor outline = colour.lightness() < 70 ? QColor(0xc8, 0xc8, 0xc8) : kOutline;
  g.setPen(outline);
  g.setBrush(colour);
  g.drawPolygon(MarkerShape());
  // A short bright line across the top reads as the flag's edge under stage light.
  g.setPen(colour.lightness() > 200 ? QColor(0x90, 0x90, 0x90) : colour.lighter(150));
  g.drawLine(2, 2, kEventMarkerWidth - 3, 2);
  return QPixmap::fromImage(img);
}

QPixmap MarkerMask() {
  QImage img = Canvas(kEventMarkerWidth, kEventMarkerHeight, Qt::white);
  QPainter g(&img);
  g.setPen(Qt::black);
  g.setBrush(Qt::black);
  g.drawPolygon(MarkerShape());
  return QPixmap::fromImage(img);
}

constexpr int kGlowGrow = 3;

QPixmap GlowPicture() {
  QImage img = Canvas(kEventMarkerWidth + 2 * kGlowGrow, kEventMarkerHeight + 2 * kGlowGrow, Qt::transparent);
  QPainter g(&img);
  g.setPen(kOutline);
  g.setBrush(kAmber);
  // The outer edge: the marker's shape widened by the glow on every side.
  const QPolygon outer({QPoint(0, 0), QPoint(img.width() - 1, 0), QPoint(img.width() - 1, 12 + 2 * kGlowGrow),
                    QPoint(img.width() / 2, img.height() - 1), QPoint(0, 12 + 2 * kGlowGrow)});
  g.drawPolygon(outer);
  return QPixmap::fromImage(img);
}

QPixmap GlowMask() {
  QImage img = Canvas(kEventMarkerWidth + 2 * kGlowGrow, kEventMarkerHeight + 2 * kGlowGrow, Qt::white);
  QPainter g(&img);
  g.setPen(Qt::black);
  g.setBrush(Qt::black);
  g.drawPolygon(QPolygon({QPoint(0, 0), QPoint(img.width() - 1, 0), QPoint(img.width() - 1, 12 + 2 * kGlowGrow),
                          QPoint(img.width() / 2, img.height() - 1), QPoint(0, 12 + 2 * kGlowGrow)}));
  return QPixmap::fromImage(img);
}

// The zoom control: five parts left to right (1, 4, 8, 16, 32 times), the
// chosen one lit amber, the others light figures on charcoal.
QPixmap ZoomFace(int chosenPart) {
  const int w = 57, h = 15;
  QImage img = Canvas(w, h, QColor(0x2a, 0x2c, 0x30));
  QPainter g(&img);
  QFont font;
  // Two figures must fit a part of 11 pixels.
  font.setPixelSize(9);
  font.setStretch(QFont::Condensed);
  g.setFont(font);
  static const char* labels[] = {"1", "4", "8", "16", "32"};
  for (int part = 0; part < 5; ++part) {
    const int left = static_cast<int>(part * (w / 5.0));
    const int right = static_cast<int>((part + 1) * (w / 5.0));
    const QRect r(left, 0, right - left, h);
    if (part == chosenPart) {
      g.fillRect(r, kAmber);
      g.setPen(QColor(0x10, 0x10, 0x10));
    } else {
      g.setPen(QColor(0xf0, 0xf0, 0xf0));
    }
    g.drawText(r, Qt::AlignCenter, QString::fromLatin1(labels[part]));
    if (part > 0) {
      g.setPen(QColor(0x55, 0x58, 0x5e));
      g.drawLine(left, 4, left, h - 5);
    }
  }
  g.setPen(QColor(0x10, 0x10, 0x10));
  g.setBrush(Qt::NoBrush);
  g.drawRect(0, 0, w - 1, h - 1);
  return QPixmap::fromImage(img);
}

// --- menu icons, 16 x 16: a light or saturated fill inside a dark outline,
// readable on light and dark menus alike.

QPixmap MenuIcon(const std::function<void(QPainter&)>& draw) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  draw(g);
  return p;
}

void Scissors(QPainter& g) {
  // Light steel blades inside a dark edge, so that they show on a dark menu too.
  for (const auto& [pen, width] : {std::pair{kOutline, 3.2}, std::pair{QColor(0xd8, 0xde, 0xe4), 1.6}}) {
    g.setPen(QPen(pen, width, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(4, 1.5), QPointF(10.5, 10));
    g.drawLine(QPointF(12, 1.5), QPointF(5.5, 10));
  }
  g.setPen(QPen(kOutline, 1));
  g.setBrush(QColor(0xf0, 0x44, 0x3a));
  g.drawEllipse(QRectF(1.5, 9.5, 5, 5));
  g.drawEllipse(QRectF(9.5, 9.5, 5, 5));
  g.setBrush(QColor(0xff, 0xff, 0xff));
  g.drawEllipse(QRectF(3.2, 11.2, 1.6, 1.6));
  g.drawEllipse(QRectF(11.2, 11.2, 1.6, 1.6));
}

void Sheet(QPainter& g, QRectF r, QColor fill) {
  g.setPen(QPen(kOutline, 1));
  g.setBrush(fill);
  g.drawRect(r);
  g.setPen(QPen(QColor(0x4a, 0x5d, 0x70), 1));
  for (double y = r.top() + 3; y < r.bottom() - 1; y += 2) g.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

void Copy(QPainter& g) {
  Sheet(g, QRectF(1.5, 1.5, 8, 10), QColor(0xc4, 0xcd, 0xd7));
  Sheet(g, QRectF(6.5, 4.5, 8, 10), QColor(0xff, 0xff, 0xff));
}

void Paste(QPainter& g) {
  g.setPen(QPen(kOutline, 1));
  g.setBrush(QColor(0xd9, 0x8c, 0x3a));  // the board
  g.drawRoundedRect(QRectF(1.5, 2.5, 11, 12.5), 1.5, 1.5);
  g.setBrush(QColor(0xb0, 0xb8, 0xc0));  // the clip
  g.drawRect(QRectF(4.5, 1, 5, 3));
  Sheet(g, QRectF(6.5, 6.5, 8, 8.5), QColor(0xff, 0xff, 0xff));
}

// The library drag's picture: a small event card (a flag of the event's
// kind with three lines of its sub-events); over a target a bright plus badge
// stands beside it. Drawn without smoothing, as their masks are.
QRect DragCard() { return QRect(0, 0, kDragImageWidth, kDragImageHeight); }

void DrawDragCard(QPainter& g) {
  const QRect card = DragCard().adjusted(0, 0, -1, -1);
  g.setPen(QColor(0xe8, 0xf0, 0xf8));  // a light rim reads on the dark stage
  g.setBrush(QColor(0x2b, 0x3a, 0x5c));
  g.drawRect(card);
  g.setPen(Qt::NoPen);
  g.setBrush(kAmber);
  g.drawRect(QRect(3, 3, 5, 5));
  g.setPen(QColor(0xe8, 0xf0, 0xf8));
  g.drawLine(10, 5, card.right() - 3, 5);
  for (int y = 10; y <= 16; y += 3) g.drawLine(3, y, card.right() - 3, y);
}

QPixmap DragPicture(bool add) {
  QImage img = Canvas(add ? kDragImageAddWidth : kDragImageWidth, kDragImageHeight, Qt::transparent);
  QPainter g(&img);
  DrawDragCard(g);
  if (add) {
    const QRect badge(kDragImageAddWidth - 13, 0, 13, 13);
    g.setPen(kOutline);
    g.setBrush(QColor(0x3c, 0xd0, 0x4a));
    g.drawEllipse(badge.adjusted(0, 0, -1, -1));
    g.setPen(QPen(Qt::white, 2));
    g.drawLine(badge.center().x(), badge.top() + 3, badge.center().x(), badge.bottom() - 3);
    g.drawLine(badge.left() + 3, badge.center().y(), badge.right() - 3, badge.center().y());
  }
  return QPixmap::fromImage(img);
}

QPixmap DragMask(bool add) {
  QImage img = Canvas(add ? kDragImageAddWidth : kDragImageWidth, kDragImageHeight, Qt::white);
  QPainter g(&img);
  g.setPen(Qt::black);
  g.setBrush(Qt::black);
  g.drawRect(DragCard().adjusted(0, 0, -1, -1));
  if (add) g.drawEllipse(QRect(kDragImageAddWidth - 13, 0, 12, 12));
  return QPixmap::fromImage(img);
}

// The chase editor's arrow from the scene library to the chase list, 16 x
// 64: a dark shaft with its head pointing right, in the middle.
QPixmap ListboxArrow() {
  QImage img = Canvas(16, 64, Qt::transparent);
  QPainter g(&img);
  g.setRenderHint(QPainter::Antialiasing, true);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0x4a, 0x4f, 0x57));
  g.drawRect(QRectF(1, 28, 7, 8));
  g.drawPolygon(QPolygonF({QPointF(7, 20), QPointF(15, 32), QPointF(7, 44)}));
  return QPixmap::fromImage(img);
}

int ColourIndex(int colour) { return colour >= 0 && colour < static_cast<int>(kMarkerColours.size()) ? colour : 0; }

}  // namespace

QString EventMarkerName(int colour) { return QString::fromLatin1(kMarkerColours[ColourIndex(colour)].name); }

QColor EventMarkerSwatch(int colour) { return QColor::fromRgb(kMarkerColours[ColourIndex(colour)].fill); }

const QHash<QString, std::function<QPixmap()>>& TimelineDrawers() {
  static const QHash<QString, std::function<QPixmap()>> drawers = [] {
    QHash<QString, std::function<QPixmap()>> d;
    for (const MarkerColour& c : kMarkerColours) {
      const QRgb fill = c.fill;
      d.insert(QString::fromLatin1(c.name), [fill] { return MarkerPicture(fill); });
    }
    d.insert(QStringLiteral("EventMarkerMask"), MarkerMask);
    d.insert(QStringLiteral("SelectedEventMarkerGlow"), GlowPicture);
    d.insert(QStringLiteral("SelectedEventMarkerGlowMask"), GlowMask);
    static const int levels[] = {1, 4, 8, 16, 32};
    for (int part = 0; part < 5; ++part)
      d.insert(QStringLiteral("ZoomLevel%1Image").arg(levels[part]), [part] { return ZoomFace(part); });
    d.insert(QStringLiteral("CutIconImage"), [] { return MenuIcon(Scissors); });
    d.insert(QStringLiteral("CopyIconImage"), [] { return MenuIcon(Copy); });
    d.insert(QStringLiteral("PasteIconImage"), [] { return MenuIcon(Paste); });
    d.insert(QStringLiteral("MIDIDragImage"), [] { return DragPicture(false); });
    d.insert(QStringLiteral("MIDIDragImageMask"), [] { return DragMask(false); });
    d.insert(QStringLiteral("MIDIDragImageAdd"), [] { return DragPicture(true); });
    d.insert(QStringLiteral("MIDIDragImageAddMask"), [] { return DragMask(true); });
    // The scene drag of the light-show editor shows the same pictures.
    d.insert(QStringLiteral("LightShowDragImage"), [] { return DragPicture(false); });
    d.insert(QStringLiteral("LightShowDragImageMask"), [] { return DragMask(false); });
    d.insert(QStringLiteral("LightShowDragImageAdd"), [] { return DragPicture(true); });
    d.insert(QStringLiteral("LightShowDragImageAddMask"), [] { return DragMask(true); });
    d.insert(QStringLiteral("ListboxArrow"), ListboxArrow);
    return d;
  }();
  return drawers;
}

const QHash<QString, QString>& TimelineMasks() {
  static const QHash<QString, QString> masks = [] {
    QHash<QString, QString> m;
    for (const MarkerColour& c : kMarkerColours) m.insert(QString::fromLatin1(c.name), QStringLiteral("EventMarkerMask"));
    m.insert(QStringLiteral("SelectedEventMarkerGlow"), QStringLiteral("SelectedEventMarkerGlowMask"));
    m.insert(QStringLiteral("MIDIDragImage"), QStringLiteral("MIDIDragImageMask"));
    m.insert(QStringLiteral("MIDIDragImageAdd"), QStringLiteral("MIDIDragImageAddMask"));
    m.insert(QStringLiteral("LightShowDragImage"), QStringLiteral("LightShowDragImageMask"));
    m.insert(QStringLiteral("LightShowDragImageAdd"), QStringLiteral("LightShowDragImageAddMask"));
    return m;
  }();
  return masks;
}

}  // namespace Pictures
