#include "platform/PictureRegistry.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "platform/DevicePictures.h"
#include "platform/ModuleState.h"
#include "platform/PedalStatusArt.h"
#include "platform/PictureArt.h"
#include "platform/PlaylistRowArt.h"
#include "platform/PrefsToolbarArt.h"
#include "platform/TimelineArt.h"

namespace Pictures {

namespace {

using Drawer = std::function<QPixmap()>;

QPixmap Blank(int w, int h) {
  QPixmap p(w, h);
  p.fill(Qt::transparent);
  return p;
}

// The warning icon of the alert and question windows: an amber triangle with
// an exclamation mark, readable at a glance.
QPixmap DrawAppIconWarning() {
  QPixmap p = Blank(65, 65);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QPainterPath tri;
  tri.moveTo(32.5, 4);
  tri.lineTo(62, 58);
  tri.lineTo(3, 58);
  tri.closeSubpath();
  g.setPen(QPen(QColor(0x5a, 0x3c, 0x00), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.setBrush(QColor(0xff, 0xb3, 0x00));
  g.drawPath(tri);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0x20, 0x20, 0x20));
  g.drawRoundedRect(QRectF(29, 20, 7, 24), 3, 3);
  g.drawEllipse(QRectF(28.5, 47, 8, 8));
  return p;
}


// --- the main window's design pictures -----------------------------------
// A dark, high-contrast look: light glyphs on charcoal read well on stage.

const QColor kGlyphInactive(0x9a, 0x9a, 0x9a);
const QColor kGlyphActive(0xee, 0xee, 0xee);
// The play button while a song plays: a green glyph, seen from the stage.
const QColor kGlyphPlaying(0x3c, 0xe0, 0x5a);
// The stop button while no song plays: its lamp lit red.
const QColor kGlyphStopped(0xe8, 0x3c, 0x3c);

QPixmap DrawHeaderBackground() {
  QPixmap p = Blank(1180, 84);
  QPainter g(&p);
  QLinearGradient grad(0, 0, 0, 84);
  grad.setColorAt(0, QColor(0x3a, 0x3a, 0x3a));
  grad.setColorAt(1, QColor(0x1c, 0x1c, 0x1c));
  g.fillRect(p.rect(), grad);
  g.setPen(QColor(0x0a, 0x0a, 0x0a));
  g.drawLine(0, 83, 1179, 83);
  return p;
}

QPixmap DrawStrip(int w, int h, const std::function<void(QPainter&, QRectF)>& glyph) {
  QPixmap p = Blank(w, h);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QLinearGradient grad(0, 0, 0, h);
  grad.setColorAt(0, QColor(0x4a, 0x4a, 0x4a));
  grad.setColorAt(1, QColor(0x2a, 0x2a, 0x2a));
  g.setPen(QColor(0x12, 0x12, 0x12));
  g.setBrush(grad);
  g.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
  glyph(g, QRectF(0, 0, w, h));
  return p;
}

void Triangle(QPainter& g, QPointF tip, double size, bool left) {
  QPainterPath path;
  const double dir = left ? 1 : -1;
  path.moveTo(tip);
  path.lineTo(tip.x() + dir * size, tip.y() - size * 0.7);
  path.lineTo(tip.x() + dir * size, tip.y() + size * 0.7);
  path.closeSubpath();
  g.drawPath(path);
}

QPixmap DrawTransport(int w, const QString& kind, const QColor& ink = kGlyphInactive) {
  return DrawStrip(w, 29, [kind, ink](QPainter& g, QRectF r) {
    g.setPen(Qt::NoPen);
    g.setBrush(ink);
    const QPointF c = r.center();
    if (kind == QLatin1String("play")) {
      Triangle(g, QPointF(c.x() + 7, c.y()), 14, false);
    } else if (kind == QLatin1String("stop")) {
      g.drawRect(QRectF(c.x() - 7, c.y() - 7, 14, 14));
    } else if (kind == QLatin1String("rewind")) {
      Triangle(g, QPointF(c.x() - 10, c.y()), 10, true);
      Triangle(g, QPointF(c.x(), c.y()), 10, true);
    } else if (kind == QLatin1String("forward")) {
      Triangle(g, QPointF(c.x() + 10, c.y()), 10, false);
      Triangle(g, QPointF(c.x(), c.y()), 10, false);
    } else {  // rewind to the beginning
      g.drawRect(QRectF(c.x() - 12, c.y() - 7, 3, 14));
      Triangle(g, QPointF(c.x() - 8, c.y()), 10, true);
      Triangle(g, QPointF(c.x() + 2, c.y()), 10, true);
    }
  });
}


// --- main window layout: narrow header, header masks, toolbar filler, grips --

// The narrow header: two rows, the player and transport on the first, the
// two sliders on the second (at 459 and 634, top 89).
QPixmap DrawNarrowHeaderBackground() {
  QPixmap p = Blank(784, 124);
  QPainter g(&p);
  QLinearGradient grad(0, 0, 0, 124);
  grad.setColorAt(0, QColor(0x3a, 0x3a, 0x3a));
  grad.setColorAt(1, QColor(0x1c, 0x1c, 0x1c));
  g.fillRect(p.rect(), grad);
  g.setPen(QColor(0x0a, 0x0a, 0x0a));
  g.drawLine(0, 123, 783, 123);
  return p;
}

// A header mask covers the whole panel (black shows the picture).
QPixmap DrawSolidMask(int w, int h) {
  QPixmap p(w, h);
  p.fill(Qt::black);
  return p;
}

// The toolbar row's background: the face of the toolbar buttons without
// their side borders, so that the filler and the strips continue them.
QPixmap DrawToolbarFiller() { return ControlDrawers().value(QStringLiteral("ToolbarBackgroundImage"))(); }

// A splitter grip: the toolbar face with three raised ridges, and a dark
// edge on the side that faces the song area.
QPixmap DrawSplitterGrip(bool edgeOnRight) {
  const int w = 16, h = 22;
  QPixmap p = Blank(w, h);
  QPainter g(&p);
  g.drawPixmap(QRect(0, 0, w, h), DrawToolbarFiller());
  for (int i = 0; i < 3; ++i) {
    const int x = 5 + i * 3;
    g.setPen(QColor(0x12, 0x12, 0x12));
    g.drawLine(x, 6, x, h - 7);
    g.setPen(QColor(0xc8, 0xc8, 0xc8));
    g.drawLine(x + 1, 6, x + 1, h - 7);
  }
  g.setPen(QColor(0x0c, 0x0d, 0x0f));
  const int edge = edgeOnRight ? w - 1 : 0;
  g.drawLine(edge, 0, edge, h - 1);
  return p;
}

// --- about box, application icon and help icons --------------------------
// The about pictures are dark, like the stage look; a light plate at
// (196, 80) carries the box's black version text.

QPixmap DrawAboutBox(bool lit) {
  QPixmap p(290, 358);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QLinearGradient ground(0, 0, 0, 358);
  ground.setColorAt(0, QColor(0x1c, 0x20, 0x26));
  ground.setColorAt(1, QColor(0x06, 0x07, 0x09));
  g.fillRect(p.rect(), ground);
  const QColor amber(0xff, 0xb3, 0x00);
  if (lit) {
    // Three stage beams from the top edge down onto the emblem.
    const QColor beams[] = {QColor(0xff, 0x4d, 0x6a, 110), QColor(0xff, 0xd0, 0x60, 130), QColor(0x4d, 0xa6, 0xff, 110)};
    for (int i = 0; i < 3; ++i) {
      const double x = 55 + i * 90;
      QLinearGradient beam(x, 0, 145, 260);
      beam.setColorAt(0, beams[i]);
      beam.setColorAt(1, QColor(beams[i].red(), beams[i].green(), beams[i].blue(), 0));
      g.setPen(Qt::NoPen);
      g.setBrush(beam);
      g.drawPolygon(QPolygonF({QPointF(x - 8, 0), QPointF(x + 8, 0), QPointF(190, 250), QPointF(100, 250)}));
    }
  }
  // The emblem: a record whose groove is a ring of light.
  const QPointF c(145, 190);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0x0b, 0x0b, 0x0d));
  g.drawEllipse(c, 72, 72);
  g.setBrush(Qt::NoBrush);
  for (int r = 30; r <= 66; r += 6) {
    g.setPen(QPen(QColor(0x3a, 0x3e, 0x46), 1));
    g.drawEllipse(c, r, r);
  }
  g.setPen(QPen(lit ? amber : amber.darker(160), 4));
  g.drawEllipse(c, 52, 52);
  g.setPen(Qt::NoPen);
  g.setBrush(lit ? amber : amber.darker(160));
  g.drawEllipse(c, 16, 16);
  g.setBrush(QColor(0x06, 0x07, 0x09));
  g.drawEllipse(c, 4, 4);
  // The program's name.
  QFont title = g.font();
  title.setPixelSize(38);
  title.setBold(true);
  g.setFont(title);
  g.setPen(QColor(0xee, 0xee, 0xee));
  g.drawText(QRectF(0, 20, 290, 50), Qt::AlignCenter, QStringLiteral("Quorvane"));
  // The plate behind the version text.
  g.setBrush(QColor(0xdc, 0xdc, 0xdc));
  g.drawRoundedRect(QRectF(192, 78, 74, 23), 5, 5);
  return p;
}

QPixmap DrawAppIconSmall() {
  QPixmap p = Blank(32, 32);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0x1c, 0x20, 0x26));
  g.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  g.setBrush(Qt::NoBrush);
  g.setPen(QPen(QColor(0xff, 0xb3, 0x00), 2.5));
  g.drawEllipse(QPointF(16, 16), 10, 10);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0xff, 0xb3, 0x00));
  g.drawEllipse(QPointF(16, 16), 3.5, 3.5);
  return p;
}

QPixmap DrawHelpBook(bool open) {
  QPixmap p = Blank(16, 16);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(0x0e, 0x3d, 0x1a), 1));
  g.setBrush(QColor(0x3c, 0xb0, 0x5a));
  if (open) {
    g.drawPolygon(QPolygonF({QPointF(1, 4), QPointF(8, 5.5), QPointF(8, 14), QPointF(1, 12.5)}));
    g.drawPolygon(QPolygonF({QPointF(15, 4), QPointF(8, 5.5), QPointF(8, 14), QPointF(15, 12.5)}));
  } else {
    g.drawRoundedRect(QRectF(3, 1.5, 10, 13), 1.5, 1.5);
    g.setPen(QPen(QColor(0xe8, 0xf5, 0xec), 1));
    g.drawLine(QPointF(5, 2), QPointF(5, 14));
  }
  return p;
}

QPixmap DrawHelpPage() {
  QPixmap p = Blank(16, 16);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
  g.setBrush(QColor(0xfa, 0xfa, 0xfa));
  g.drawPolygon(QPolygonF({QPointF(3, 1.5), QPointF(10, 1.5), QPointF(13, 4.5), QPointF(13, 14.5), QPointF(3, 14.5)}));
  g.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
  for (int y = 6; y <= 12; y += 2) g.drawLine(QPointF(5, y), QPointF(11, y));
  return p;
}

// The rating strip, used as a mask: six rows of 68 x 11, row r with r
// stars in black (opaque) on white (transparent), a small dot per empty place.
QPixmap DrawRatingStars() {
  QPixmap p(68, 66);
  p.fill(Qt::white);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  for (int rating = 0; rating <= 5; ++rating) {
    for (int place = 0; place < 5; ++place) {
      const QPointF centre(6.8 + place * 13.6, rating * 11 + 5.5);
      if (place < rating) {
        QPolygonF star;
        for (int k = 0; k < 10; ++k) {
          const double r = (k % 2 == 0) ? 5.4 : 2.2;
          const double a = -M_PI / 2 + k * M_PI / 5;
          star << QPointF(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        }
        g.setBrush(Qt::black);
        g.drawPolygon(star);
      } else {
        g.setBrush(QColor(0x90, 0x90, 0x90));
        g.drawEllipse(centre, 1.2, 1.2);
      }
    }
  }
  return p;
}

// The open right end of a toolbar segment: one dark column.
QPixmap DrawToolbarUncapRight() {
  QPixmap p(1, 22);
  p.fill(QColor(0x12, 0x12, 0x12));
  return p;
}

const QHash<QString, Drawer>& Drawers() {
  static const QHash<QString, Drawer> drawers = {
      {QStringLiteral("AppIconWarning"), DrawAppIconWarning},
      {QStringLiteral("HeaderControlsBackgroundImage"), DrawHeaderBackground},
      {QStringLiteral("RewindAllInactive"), [] { return DrawTransport(62, QStringLiteral("start")); }},
      {QStringLiteral("RewindButtonInactive"), [] { return DrawTransport(62, QStringLiteral("rewind")); }},
      {QStringLiteral("PlayButtonInactive"), [] { return DrawTransport(108, QStringLiteral("play")); }},
      {QStringLiteral("StopButtonInactive"), [] { return DrawTransport(62, QStringLiteral("stop")); }},
      {QStringLiteral("FastForwardButtonInactive"), [] { return DrawTransport(62, QStringLiteral("forward")); }},
      {QStringLiteral("RewindAllButton"), [] { return DrawTransport(62, QStringLiteral("start"), kGlyphActive); }},
      {QStringLiteral("RewindButton"), [] { return DrawTransport(62, QStringLiteral("rewind"), kGlyphActive); }},
      {QStringLiteral("PlayButtonOff"), [] { return DrawTransport(108, QStringLiteral("play"), kGlyphActive); }},
      {QStringLiteral("PlayButtonOn"), [] { return DrawTransport(108, QStringLiteral("play"), kGlyphPlaying); }},
      {QStringLiteral("StopButtonOff"), [] { return DrawTransport(62, QStringLiteral("stop"), kGlyphActive); }},
      {QStringLiteral("StopButtonOn"), [] { return DrawTransport(62, QStringLiteral("stop"), kGlyphStopped); }},
      {QStringLiteral("FastForwardButton"), [] { return DrawTransport(62, QStringLiteral("forward"), kGlyphActive); }},
      {QStringLiteral("HeaderControlsBackgroundImageMask"), [] { return DrawSolidMask(1180, 84); }},
      {QStringLiteral("HeaderControlsNarrowBackgroundImage"), DrawNarrowHeaderBackground},
      {QStringLiteral("HeaderControlsNarrowBackgroundImageMask"), [] { return DrawSolidMask(784, 124); }},
      {QStringLiteral("ToolbarFillerImage"), DrawToolbarFiller},
      {QStringLiteral("ToolbarSplitterLeft"), [] { return DrawSplitterGrip(true); }},
      {QStringLiteral("ToolbarSplitterRight"), [] { return DrawSplitterGrip(false); }},
      // The toolbar buttons' picture sets are drawn with the other control pictures (PictureArt).
      {QStringLiteral("AboutBox1"), [] { return DrawAboutBox(false); }},
      {QStringLiteral("AboutBox2"), [] { return DrawAboutBox(true); }},
      {QStringLiteral("AppIconSmallPict"), DrawAppIconSmall},
      {QStringLiteral("bookgreen"), [] { return DrawHelpBook(false); }},
      {QStringLiteral("bookgreenopen"), [] { return DrawHelpBook(true); }},
      {QStringLiteral("docwhite"), DrawHelpPage},
      {QStringLiteral("RatingStars"), DrawRatingStars},
      {QStringLiteral("ToolbarUncapRightImage"), DrawToolbarUncapRight},
  };
  return drawers;
}

struct Store {
  // Node-based: the references Get hands out stay valid while others load.
  std::unordered_map<QString, QPixmap> loaded;
  QStringList missing;
};

Store& TheStore() {
  static Store store;
  return store;
}

// The pictures themselves are drawn from constants and stay; what a fresh
// start has not seen is the names asked for in vain, and their placeholders.
platform::ModuleReset reset("Pictures", [] {
  Store& s = TheStore();
  for (const QString& name : s.missing) s.loaded.erase(name);
  s.missing.clear();
});

QString ResourcePath(const QString& name) { return QStringLiteral(":/pictures/%1.png").arg(name); }

QPixmap Placeholder() {
  QPixmap p(16, 16);
  p.fill(Qt::magenta);
  return p;
}

}  // namespace

bool Has(const QString& name) {
  return Drawers().contains(name) || ControlDrawers().contains(name) || DeviceDrawers().contains(name) ||
         PlaylistRowDrawers().contains(name) || PrefsToolbarDrawers().contains(name) ||
         PedalStatusDrawers().contains(name) || TimelineDrawers().contains(name) ||
         QFile::exists(ResourcePath(name));
}

const QPixmap& Get(const QString& name) {
  Store& s = TheStore();
  auto it = s.loaded.find(name);
  if (it != s.loaded.end()) return it->second;
  QPixmap picture;
  if (auto d = Drawers().find(name); d != Drawers().end()) {
    picture = d.value()();
  } else if (auto c = ControlDrawers().find(name); c != ControlDrawers().end()) {
    picture = c.value()();
  } else if (auto dev = DeviceDrawers().find(name); dev != DeviceDrawers().end()) {
    picture = dev.value()();
  } else if (auto row = PlaylistRowDrawers().find(name); row != PlaylistRowDrawers().end()) {
    picture = row.value()();
  } else if (auto pref = PrefsToolbarDrawers().find(name); pref != PrefsToolbarDrawers().end()) {
    picture = pref.value()();
  } else if (auto pedal = PedalStatusDrawers().find(name); pedal != PedalStatusDrawers().end()) {
    picture = pedal.value()();
  } else if (auto line = TimelineDrawers().find(name); line != TimelineDrawers().end()) {
    picture = line.value()();
  } else if (QFile::exists(ResourcePath(name))) {
    picture.load(ResourcePath(name));
  }
  // A picture with a mask gets it drawn into its own mask once, at loading.
  if (auto m = MaskOnLoad().find(name); !picture.isNull() && m != MaskOnLoad().end())
    picture = Masked(picture, Get(m.value()));
  else if (auto t = TimelineMasks().find(name); !picture.isNull() && t != TimelineMasks().end())
    picture = Masked(picture, Get(t.value()));
  if (picture.isNull()) {
    if (!s.missing.contains(name)) s.missing << name;
    picture = Placeholder();
  }
  return s.loaded.insert_or_assign(name, std::move(picture)).first->second;
}

QStringList MissingNames() { return TheStore().missing; }

}  // namespace Pictures
