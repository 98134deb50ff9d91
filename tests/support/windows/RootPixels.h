#pragma once
// What the X server shows where one of our alert windows is, read from the
// root window (as a screenshot tool reads it), not from what the window
// believes it drew: for the tests under Xvfb and a window manager.
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <QtCore/qtestsupport_core.h>
#include <cstdlib>

namespace testsupport {

// `widget`'s rectangle on the screen, from its window's place (which the
// window manager's configure notices keep, where mapToGlobal may not yet).
inline QRect OnScreen(const QWidget* widget) {
  const QWidget* window = widget->window();
  return QRect(window->geometry().topLeft() + widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// The root window's pixels over `rect` of `screen` (in the screen's logical
// coordinates).
inline QImage RootPixels(QScreen* screen, const QRect& rect) {
  const QRect local = rect.intersected(screen->geometry()).translated(-screen->geometry().topLeft());
  if (local.isEmpty()) return QImage();
  return screen->grabWindow(0, local.x(), local.y(), local.width(), local.height()).toImage();
}

// The share of an image's pixels that are the alerts' light grey ground,
// dark (text), and light (a button's face).
struct PixelShares {
  double ground = 0;
  double dark = 0;
  double light = 0;
};
inline PixelShares SharesOf(const QImage& image) {
  PixelShares s;
  if (image.isNull() || image.width() * image.height() == 0) return s;
  qint64 ground = 0, dark = 0, light = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (std::abs(qRed(p) - 236) <= 6 && std::abs(qGreen(p) - 236) <= 6 && std::abs(qBlue(p) - 236) <= 6) ++ground;
      if (qGray(p) < 110) ++dark;
      if (qGray(p) > 150) ++light;
    }
  const double all = double(image.width()) * image.height();
  s.ground = double(ground) / all;
  s.dark = double(dark) / all;
  s.light = double(light) / all;
  return s;
}

// Whether the screen shows the alert `box` with `text` drawn in it and
// `button`'s face: mostly the box's light ground, the text's dark strokes
// on that ground. Waits up to `ms` for the window system to show it; `why`
// says what the screen held instead.
inline bool ScreenShowsAlert(QWidget* box, const QLabel* text, const QWidget* button, QString* why, int ms = 3000) {
  QScreen* screen = box->screen();
  PixelShares all, first, face;
  const bool shown = QTest::qWaitFor(
      [&] {
        all = SharesOf(RootPixels(screen, OnScreen(box)));
        first = SharesOf(RootPixels(screen, OnScreen(text)));
        face = SharesOf(RootPixels(screen, OnScreen(button)));
        return all.ground > 0.5 && first.dark > 0.02 && first.ground > 0.4 && face.light > 0.3;
      },
      ms);
  if (why)
    *why = QStringLiteral("ground %1 of the box, text dark %2 on ground %3, button light %4")
               .arg(all.ground)
               .arg(first.dark)
               .arg(first.ground)
               .arg(face.light);
  return shown;
}

}  // namespace testsupport
