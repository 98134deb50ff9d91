/*
 * Paints the toolbar buttons and two small file icons in code and hands them out as a table from
 * picture name to drawing function. PrefsToolbarDrawers builds the table once; calling an entry
 * runs DrawButton or an icon function, which paints a new pixmap. DrawButton lays down the face,
 * the shading and the border lines, then has DrawGlyph add the family's symbol, and writes the
 * caption last.
 */
#include "platform/PrefsToolbarArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace Pictures {

namespace {

enum class Look { Normal, Pressed, Selected, SelectedPressed };

struct Family {
  const char* name;
  int width;
  const char* caption;
};

constexpr Family kFamilies[] = {
    {"GeneralPref", 58, "General"},     {"FilesNFolders", 89, "Files & Folders"},
    {"FontsColors", 89, "Fonts & Colors"}, {"MIDIToolBar", 52, "MIDI"},
    {"TuningFog", 89, "Tuning & Fog"},  {"PedalMapping", 104, "Pedal Mapping"},
};
constexpr int kHeight = 57;

// Draws around the centre of `box`, so all offsets are relative to `c`. The pen, brush and, in one
// branch, the font stay changed for the caller. A name matched by no branch gets the pedal, so a
// new family needs a branch of its own.
void DrawGlyph(QPainter& g, const QString& family, const QRectF& box, const QColor& ink) {
  g.setPen(QPen(ink, 2));
  g.setBrush(Qt::NoBrush);
  const QPointF c = box.center();
  if (family == QLatin1String("GeneralPref")) {
    // A gear: a ring with eight teeth.
    for (int i = 0; i < 8; ++i) {
      // The same upright tooth is turned about the centre; save and restore keep the turns from
      // adding up. It spans 7 to 12 pixels from the centre and so overlaps the ring of radius 8: i
      // = 2 turns it 90 degrees, to point right.
      g.save();
      g.translate(c);
      g.rotate(i * 45.0);
      g.fillRect(QRectF(-2, -12, 4, 5), ink);
      g.restore();
    }
    g.drawEllipse(c, 8, 8);
    g.drawEllipse(c, 3, 3);
  } else if (family == QLatin1String("FilesNFolders")) {
    QPainterPath folder;
    folder.moveTo(c.x() - 13, c.y() + 9);
    folder.lineTo(c.x() - 13, c.y() - 9);
    folder.lineTo(c.x() - 4, c.y() - 9);
    folder.lineTo(c.x() - 1, c.y() - 6);
    folder.lineTo(c.x() + 13, c.y() - 6);
    folder.lineTo(c.x() + 13, c.y() + 9);
    folder.closeSubpath();
    g.drawPath(folder);
  } else if (family == QLatin1String("FontsColors")) {
    QFont f = g.font();
    f.setPixelSize(22);
    f.setBold(true);
    g.setFont(f);
    // The letter's box is centred 6 pixels left of the middle, which leaves room for the dots at
    // +10.
    g.drawText(QRectF(c.x() - 16, c.y() - 13, 20, 26), Qt::AlignCenter, QStringLiteral("A"));
    const QColor dots[] = {QColor(0xDE, 0x65, 0x3A), QColor(0x6D, 0xC2, 0xDA), QColor(0xE4, 0xDA, 0x6A)};
    for (int i = 0; i < 3; ++i) {
      g.setBrush(dots[i]);
      g.setPen(QPen(ink, 1));
      g.drawEllipse(QPointF(c.x() + 10, c.y() - 8 + i * 8), 3.5, 3.5);
    }
  } else if (family == QLatin1String("MIDIToolBar")) {
    // The round socket with its five pins.
    g.drawEllipse(c, 11, 11);
    g.setBrush(ink);
    for (int i = 0; i < 5; ++i) {
      // The angles run from 200 to 340 degrees in steps of 35. Since y grows downwards the sine is
      // subtracted, so the middle pin, at 270 degrees, lands 6.5 pixels below the centre.
      const double a = (200.0 + i * 35.0) * 3.14159265 / 180.0;
      g.drawEllipse(QPointF(c.x() + 6.5 * std::cos(a), c.y() - 6.5 * std::sin(a)), 1.5, 1.5);
    }
  } else if (family == QLatin1String("TuningFog")) {
    // A tuning fork beside a small cloud.
    g.drawLine(QPointF(c.x() - 8, c.y() - 11), QPointF(c.x() - 8, c.y() + 1));
    g.drawLine(QPointF(c.x() - 2, c.y() - 11), QPointF(c.x() - 2, c.y() + 1));
    // Qt counts arcs in sixteenths of a degree, counterclockwise from three o'clock: this is the
    // lower half of the ellipse. It joins the prongs at c.y + 1 and reaches c.y + 5, where the
    // handle starts.
    g.drawArc(QRectF(c.x() - 8, c.y() - 3, 6, 8), 180 * 16, 180 * 16);
    g.drawLine(QPointF(c.x() - 5, c.y() + 5), QPointF(c.x() - 5, c.y() + 12));
    g.drawEllipse(QPointF(c.x() + 7, c.y() + 2), 5, 4);
    g.drawEllipse(QPointF(c.x() + 12, c.y() - 1), 4, 4);
  } else {
    // A foot pedal: a slanted plate on its base.
    QPainterPath plate;
    plate.moveTo(c.x() - 12, c.y() + 8);
    plate.lineTo(c.x() + 10, c.y() - 8);
    plate.lineTo(c.x() + 13, c.y() - 4);
    plate.lineTo(c.x() - 8, c.y() + 8);
    plate.closeSubpath();
    g.drawPath(plate);
    g.drawLine(QPointF(c.x() - 14, c.y() + 11), QPointF(c.x() + 14, c.y() + 11));
  }
}

QPixmap DrawButton(const Family& family, Look look) {
  // A new pixmap has undefined content; the opaque gradient below covers all of it, so no separate
  // fill is needed.
  QPixmap p(family.width, kHeight);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing, true);
  const bool selected = look == Look::Selected || look == Look::SelectedPressed;
  const bool pressed = look == Look::Pressed || look == Look::SelectedPressed;
  QLinearGradient face(0, 0, 0, kHeight);
  if (selected) {
    face.setColorAt(0, QColor(0xB8, 0xB8, 0xB8));
    face.setColorAt(1, QColor(0xC8, 0xC8, 0xC8));
  } else {
    face.setColorAt(0, QColor(0xF2, 0xF2, 0xF2));
    face.setColorAt(1, QColor(0xD8, 0xD8, 0xD8));
  }
  g.fillRect(p.rect(), face);
  // Black at alpha 40 of 255 darkens the face by about a sixth: 0xF2 (242) becomes about 204. Done
  // before the lines are drawn, so they keep their colour.
  if (pressed) g.fillRect(p.rect(), QColor(0, 0, 0, 40));
  // Dividers between the buttons and the line under the toolbar.
  g.setPen(QColor(0x9A, 0x9A, 0x9A));
  g.drawLine(family.width - 1, 0, family.width - 1, kHeight - 1);
  g.drawLine(0, kHeight - 1, family.width - 1, kHeight - 1);

  const QColor ink = pressed ? QColor(0x10, 0x10, 0x10) : QColor(0x30, 0x30, 0x30);
  const QString name = QString::fromLatin1(family.name);
  // The glyph is centred at y = 19; the caption takes rows 36 to 53, clear of the bottom line at
  // 56.
  DrawGlyph(g, name, QRectF(0, 4, family.width, 30), ink);
  QFont f = g.font();
  f.setPixelSize(11);
  // Both size and weight must be set here, because the "A" glyph leaves the painter with a bold
  // 22-pixel font.
  f.setBold(selected);
  g.setFont(f);
  g.setPen(QColor(0x10, 0x10, 0x10));
  g.drawText(QRect(0, 36, family.width, 18), Qt::AlignHCenter | Qt::AlignVCenter,
             QString::fromLatin1(family.caption));
  return p;
}

QPixmap DrawFolderIcon() {
  QPixmap p(16, 16);
  // The folder covers only part of the square, so the rest must be cleared first.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath folder;
  // With antialiasing, a one-pixel pen centred on a half coordinate fills one whole pixel column
  // or row, which keeps the straight edges sharp.
  folder.moveTo(1.5, 13.5);
  folder.lineTo(1.5, 3.5);
  folder.lineTo(6, 3.5);
  folder.lineTo(7.5, 5);
  folder.lineTo(14.5, 5);
  folder.lineTo(14.5, 13.5);
  folder.closeSubpath();
  g.setPen(QPen(QColor(0x6A, 0x5A, 0x20), 1));
  g.setBrush(QColor(0xE8, 0xC5, 0x5A));
  g.drawPath(folder);
  return p;
}

QPixmap DrawDocumentIcon() {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath sheet;
  sheet.moveTo(3.5, 1.5);
  sheet.lineTo(9.5, 1.5);
  sheet.lineTo(12.5, 4.5);
  sheet.lineTo(12.5, 14.5);
  sheet.lineTo(3.5, 14.5);
  sheet.closeSubpath();
  g.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
  g.setBrush(Qt::white);
  g.drawPath(sheet);
  g.drawLine(QPointF(9.5, 1.5), QPointF(9.5, 4.5));
  g.drawLine(QPointF(9.5, 4.5), QPointF(12.5, 4.5));
  for (int y : {7, 9, 11}) g.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
  return p;
}

}  // namespace

const QHash<QString, std::function<QPixmap()>>& PrefsToolbarDrawers() {
  // Built on the first call and kept, so the returned reference stays usable. No pixmap is made
  // until an entry is called.
  static const QHash<QString, std::function<QPixmap()>> drawers = [] {
    QHash<QString, std::function<QPixmap()>> d;
    for (const Family& family : kFamilies) {
      const QString name = QString::fromLatin1(family.name);
      d.insert(name, [family] { return DrawButton(family, Look::Normal); });
      // "Bold" in a name selects the pressed shading; it is the selected looks that have the bold
      // caption.
      d.insert(name + QStringLiteral("Bold"), [family] { return DrawButton(family, Look::Pressed); });
      d.insert(name + QStringLiteral("Selected"), [family] { return DrawButton(family, Look::Selected); });
      d.insert(name + QStringLiteral("SelectedBold"), [family] { return DrawButton(family, Look::SelectedPressed); });
    }
    d.insert(QStringLiteral("Folder"), DrawFolderIcon);
    d.insert(QStringLiteral("DocumentIconSmall"), DrawDocumentIcon);
    return d;
  }();
  return drawers;
}

}  // namespace Pictures
