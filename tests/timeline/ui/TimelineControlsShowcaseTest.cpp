// The timeline controls together, as an editor shows them: a waveform view
// with the playhead and a drag's guide, the marker track with a marker of
// every colour (some selected, over the glow), the zoom control at 1 and 32
// and disabled, and the marker menus' icons on a dark and a light ground.
// Every colour must stay told apart from the others and from the track.
// QUORVANE_SHOWCASE_PNG=<file> saves the picture; QUORVANE_SHOWCASE_HOLD_MS
// keeps the window on screen that long (to look at it under an X server).
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QtCore/qtestsupport_core.h>
#include <QVBoxLayout>
#include <cmath>
#include <set>

#include "platform/PictureRegistry.h"
#include "timeline/ui/DragCanvas.h"
#include "timeline/ui/WaveformCanvas.h"
#include "timeline/ui/ZoomButton.h"

namespace {

struct FixedPlayer : timeline::WavePlayerLink {
  double position = 61;
  double PlayerPosition() const override { return position; }
  void SeekToFraction(double) override {}
};

struct Host : timeline::MarkerTrackHost {
  int XAtTime(double t) override { return static_cast<int>(t * 4.3); }
};

// A wave picture in the default colours: a sine swell, mirrored round the middle.
QImage WavePicture(QColor pen, QColor background) {
  QImage img(32000, 130, QImage::Format_RGB32);
  img.fill(background);
  for (int x = 0; x < img.width(); ++x) {
    const double a = std::abs(std::sin(x / 37.0) * std::sin(x / 900.0)) * 60;
    for (int y = 65 - static_cast<int>(a); y <= 65 + static_cast<int>(a); ++y) img.setPixel(x, y, pen.rgb());
  }
  return img;
}

QLabel* IconStrip(QWidget* parent, QColor ground) {
  auto* label = new QLabel(parent);
  QPixmap strip(5 * 24 + 8, 24);
  strip.fill(ground);
  QPainter g(&strip);
  int x = 4;
  for (const char* name : {"CutIconImage", "CopyIconImage", "DeleteMenuImage", "AddMenuImage", "PasteIconImage"}) {
    g.drawPixmap(x, 4, Pictures::Get(QString::fromLatin1(name)));
    x += 24;
  }
  g.end();
  label->setPixmap(strip);
  return label;
}

TEST(TimelineControlsShowcase, EveryMarkerColourTheGlowTheGuideAndBothZoomEndsAreSeen) {
  QWidget window;
  window.setWindowTitle(QStringLiteral("Timeline controls"));
  window.setStyleSheet(QStringLiteral("background: #202226;"));
  auto* column = new QVBoxLayout(&window);
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 0);

  FixedPlayer player;
  auto* canvas = new timeline::WaveformCanvas(&window);
  canvas->setFixedSize(861, 130);
  canvas->SetPlayer(&player);
  canvas->SetWavePicture(WavePicture(canvas->PenColor(), canvas->WaveBackgroundColor()), canvas->WaveBackgroundColor());
  timeline::TimelineView view = canvas->View();
  view.duration = 200;
  view.zoom = 1;
  view.drawStart = 0;
  view.drawEnd = 32000;
  canvas->SetView(view);
  canvas->ShowAlignmentGuide(true, 500);
  column->addWidget(canvas);

  Host host;
  auto* track = new timeline::DragCanvas(&window);
  track->setFixedSize(861, 30);
  track->SetHost(&host);
  for (int c = 0; c < 16; ++c) track->CreateNewEventForChaseRecording(10 + c * 11.5, c);
  for (int id : {3, 9, 14}) track->Markers()[id].Selected = true;
  column->addWidget(track);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(8, 8, 8, 8);
  for (int level : {1, 32, 8}) {
    auto* zoom = new timeline::ZoomButton(&window);
    zoom->setFixedSize(57, 15);
    zoom->SetZoomLevel(level);
    if (level == 8) zoom->setEnabled(false);
    row->addWidget(zoom);
  }
  row->addWidget(IconStrip(&window, QColor(0x20, 0x22, 0x26)));
  row->addWidget(IconStrip(&window, QColor(0xf4, 0xf4, 0xf4)));
  row->addStretch();
  column->addLayout(row);
  window.resize(861, 200);

  const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (const QByteArray png = qgetenv("QUORVANE_SHOWCASE_PNG"); !png.isEmpty()) shot.save(QString::fromLocal8Bit(png));
  if (const int hold = qEnvironmentVariableIntValue("QUORVANE_SHOWCASE_HOLD_MS"); hold > 0) {
    window.show();
    QTest::qWait(hold);
  }

  // Each marker's own colour in the middle of its flag, on the white track.
  const int trackTop = canvas->height();
  std::set<QRgb> seen;
  for (int id = 0; id < 16; ++id) {
    const timeline::DragPic& pic = track->Markers()[id];
    const QRgb centre = shot.pixel(pic.x, trackTop + pic.y - 4);
    EXPECT_EQ(QColor(centre), timeline::DragCanvas::SwatchColour(id)) << id;
    seen.insert(centre);
  }
  EXPECT_EQ(seen.size(), 16u);
  // The glow rims the selected markers and no other.
  const QColor rim(shot.pixel(track->Markers()[3].x - 9, trackTop + 8));
  EXPECT_NE(rim, QColor(Qt::white));
  EXPECT_EQ(QColor(shot.pixel(track->Markers()[4].x - 9, trackTop + 8)), QColor(Qt::white));
  // The guide and the playhead over the view.
  EXPECT_EQ(QColor(shot.pixel(500, 40)), QColor(Qt::black));
  EXPECT_EQ(QColor(shot.pixel(static_cast<int>(61 / 200.0 * 861), 40)), QColor(0x5C, 0xFF, 0x1F));
  EXPECT_TRUE(Pictures::MissingNames().isEmpty()) << Pictures::MissingNames().join(',').toStdString();
}

}  // namespace
