// The header band: wide form (one row, 84 high) from 1200 pixels of window
// width, narrow form (two rows, 124 high) below, and its two side strips.
#include <QPainter>

#include "platform/widgets/Canvas.h"
#include "platform/PictureRegistry.h"
#include "ui/controls/SuperSlider.h"
#include "ui/mainwindow/LayoutGeometry.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

struct HeaderForm {
  int height;
  const char* picture;
  const char* mask;
  const char* sliderFill;
  int sliderTop;
  int volumeOffset;  // from the panel's left edge
  int tuningOffset;
};

constexpr HeaderForm kWide{84, "HeaderControlsBackgroundImage", "HeaderControlsBackgroundImageMask",
                           "HeaderSliderFillImage", 7, 874, 1049};
constexpr HeaderForm kNarrow{124, "HeaderControlsNarrowBackgroundImage", "HeaderControlsNarrowBackgroundImageMask",
                             "HeaderSliderNarrowFillImage", 89, 459, 634};

}  // namespace

void RunWindow::SetupHeaderBarBackground() {
  ShowingNarrowHeader = Width() < 1200;
  const HeaderForm& form = ShowingNarrowHeader ? kNarrow : kWide;
  const QPixmap& picture = Pictures::Get(QLatin1String(form.picture));
  // The same picture is shared by the registry: the form in use is known by identity.
  if (!DisplayedHeaderBarImage.isNull() && DisplayedHeaderBarImage.cacheKey() == picture.cacheKey()) return;

  layout::SetHeight(HeaderControlsBackground, form.height);
  layout::SetHeight(HeaderBarLeft, form.height);
  layout::SetHeight(HeaderBarRight, form.height);
  DisplayedHeaderBarImage = picture;
  DisplayedHeaderBarMaskImage = Pictures::Get(QLatin1String(form.mask));
  layout::SetWidth(HeaderControlsBackground, DisplayedHeaderBarImage.width());
  const int panelLeft = layout::Left(HeaderControlsBackground);
  const QPixmap& fill = Pictures::Get(QLatin1String(form.sliderFill));
  layout::SetTop(SystemVolume, form.sliderTop);
  layout::SetLeft(SystemVolume, panelLeft + form.volumeOffset);
  SystemVolume->BackgroundImage = fill;
  SystemVolume->update();
  layout::SetTop(GlobalTuning, form.sliderTop);
  layout::SetLeft(GlobalTuning, panelLeft + form.tuningOffset);
  GlobalTuning->BackgroundImage = fill;
  GlobalTuning->update();
}

namespace {
// The side strips stretch the header picture's first pixel column.
void PaintHeaderStrip(QPainter& g, const QPixmap& picture, const QSize& size) {
  if (picture.isNull()) return;
  g.drawPixmap(QRect(0, 0, size.width(), size.height()), picture, QRect(0, 0, 1, size.height()));
}
}  // namespace

void RunWindow::HeaderBarLeft_Paint(QPainter& g) {
  if (DisplayedHeaderBarImage.isNull()) SetupHeaderBarBackground();
  PaintHeaderStrip(g, DisplayedHeaderBarImage, HeaderBarLeft->size());
}

void RunWindow::HeaderBarRight_Paint(QPainter& g) {
  if (DisplayedHeaderBarImage.isNull()) SetupHeaderBarBackground();
  PaintHeaderStrip(g, DisplayedHeaderBarImage, HeaderBarRight->size());
}
