// The bottom toolbar row's two sets, one per view of the song area, and the
// pressed pictures of the header's transport buttons.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "platform/widgets/Canvas.h"
#include "platform/PictureRegistry.h"
#include "ui/controls/SkinnedButtons.h"
#include "ui/mainwindow/LayoutGeometry.h"
#include "ui/mainwindow/RunWindow.h"

using layout::Left;
using layout::Right;
using layout::SetLeft;
using layout::SetTop;
using layout::SetWidth;

// The old set is hidden before the new one is shown, so the two never stand in the row together.
// The controls are then placed from left to right, each reading the edge of one already placed, so
// the calls must stay in this order. No tops are set here; ShowButtonViewToolbarButtons takes its
// own from this set.
void RunWindow::ShowPlaylistToolbarButtons() {
  for (QWidget* c : {static_cast<QWidget*>(ShowPlayListButton), static_cast<QWidget*>(LockBtn),
                     static_cast<QWidget*>(ButtonViewActionButton), static_cast<QWidget*>(PageUpBtn),
                     static_cast<QWidget*>(ButtonViewToolbarFiller), static_cast<QWidget*>(PageDownBtn)})
    c->hide();
  for (QWidget* c : {static_cast<QWidget*>(ShowButtonViewButton), static_cast<QWidget*>(LockButton),
                     static_cast<QWidget*>(PlaylistActionButton), static_cast<QWidget*>(PlayListExpandButton),
                     static_cast<QWidget*>(PlaylistToolbarFiller)})
    c->show();
  // The first control covers the splitter's last pixel column.
  SetLeft(ShowButtonViewButton, Left(LeftSplitter) + LeftSplitter->width() - 1);
  SetLeft(LockButton, Right(ShowButtonViewButton));
  SetLeft(PlaylistActionButton, Right(LockButton));
  // A second group starts here, at PlayTunerButton, which belongs to neither set and is not moved
  // by this method. Its position must therefore be right before the call.
  SetLeft(PlayListExpandButton, Right(PlayTunerButton));
  SetLeft(PlaylistToolbarFiller, Right(PlayListExpandButton));
  // The filler takes the room left up to the right splitter: starting at 500 with the splitter at
  // 640, it becomes 140 wide. Its left edge must be set first.
  SetWidth(PlaylistToolbarFiller, Left(RightSplitter) - Left(PlaylistToolbarFiller));
}

void RunWindow::ShowButtonViewToolbarButtons() {
  for (QWidget* c : {static_cast<QWidget*>(ShowButtonViewButton), static_cast<QWidget*>(LockButton),
                     static_cast<QWidget*>(PlaylistActionButton), static_cast<QWidget*>(PlayListExpandButton),
                     static_cast<QWidget*>(PlaylistToolbarFiller)})
    c->hide();
  for (QWidget* c : {static_cast<QWidget*>(ShowPlayListButton), static_cast<QWidget*>(LockBtn),
                     static_cast<QWidget*>(ButtonViewActionButton), static_cast<QWidget*>(PageUpBtn),
                     static_cast<QWidget*>(ButtonViewToolbarFiller), static_cast<QWidget*>(PageDownBtn)})
    c->show();
  // ShowButtonViewButton is already hidden, but a hidden widget keeps its geometry, so it still
  // gives the row's height in the window.
  const int rowTop = layout::Top(ShowButtonViewButton);
  SetLeft(ShowPlayListButton, Left(LeftSplitter) + LeftSplitter->width() - 1);
  SetTop(ShowPlayListButton, rowTop);
  // Placed from the window's right edge rather than from a neighbour: a width of 1200, a splitter
  // of 8 and a picture of 30 give 1162. The filler's width below depends on it.
  SetLeft(PageDownBtn, Width() - RightSplitter->width() - Pictures::Get(QStringLiteral("PageDownButton")).width());
  SetTop(PageDownBtn, rowTop);
  SetLeft(LockBtn, Right(ShowPlayListButton));
  SetTop(LockBtn, rowTop);
  SetLeft(ButtonViewActionButton, Right(LockBtn));
  SetTop(ButtonViewActionButton, rowTop);
  SetLeft(PageUpBtn, Right(PlayTunerButton));
  SetTop(PageUpBtn, rowTop);
  SetLeft(ButtonViewToolbarFiller, Right(PageUpBtn));
  SetTop(ButtonViewToolbarFiller, rowTop);
  SetWidth(ButtonViewToolbarFiller, Left(PageDownBtn) - Left(ButtonViewToolbarFiller));
}

QPixmap RunWindow::makePressedIcon(const QPixmap& source) {
  QImage image(source.size(), QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, and the picture is blended over them; without the
  // clearing, leftovers would show through its transparent parts.
  image.fill(Qt::transparent);
  {
    // The block ends the painter before the loops read and write the image's pixels.
    QPainter g(&image);
    g.drawPixmap(0, 0, source);
  }
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      const QColor c = image.pixelColor(x, y);
      float h = 0, s = 0, v = 0, a = 0;
      // Greys report a hue of -1, which fromHsvF accepts back, so they stay grey. Only the value
      // drops: 0.9 becomes 0.7, while alpha is kept and clear pixels stay clear.
      c.getHsvF(&h, &s, &v, &a);
      // A value under 0.2 ends at black.
      QColor darker = QColor::fromHsvF(h, s, std::max(0.0f, v - 0.2f), a);
      image.setPixelColor(x, y, darker);
    }
  }
  return QPixmap::fromImage(image);
}

// The results are separate pictures, so this has to run again if the registry's pictures change.
void RunWindow::makeAlternateButtonStates() {
  RewindAllSelected = makePressedIcon(Pictures::Get(QStringLiteral("RewindAllButton")));
  RewindSelected = makePressedIcon(Pictures::Get(QStringLiteral("RewindButton")));
  PlayButtonOffSelected = makePressedIcon(Pictures::Get(QStringLiteral("PlayButtonOff")));
  StopButtonOffSelected = makePressedIcon(Pictures::Get(QStringLiteral("StopButtonOff")));
  FastForwardButtonSelected = makePressedIcon(Pictures::Get(QStringLiteral("FastForwardButton")));
}
