// The header's paint buffers: each made again exactly when what it is made
// of changes, so that a repaint ten times a second makes none of them anew
// and a new form or mask is never painted through an old one.
#include <gtest/gtest.h>

#include <QPainter>

#include "engine/HeaderPicture.h"

namespace {

// A mask black on its left half (shows the picture) and white on its right (hides it).
QPixmap HalfMask(QSize size) {
  QPixmap mask(size);
  mask.fill(Qt::white);
  QPainter p(&mask);
  p.fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::black);
  return mask;
}

TEST(HeaderPictureTest, TheMasksGreyLevelsBecomeTheScratchPicturesTransparency) {
  const QImage alpha = HeaderPicture::AlphaFromMask(HalfMask(QSize(8, 2)));
  ASSERT_EQ(alpha.size(), QSize(8, 2));
  // Painted over the picture with "destination in": what is opaque here keeps it.
  EXPECT_EQ(qAlpha(alpha.pixel(0, 0)), 255) << "black shows the picture";
  EXPECT_EQ(qAlpha(alpha.pixel(7, 1)), 0) << "white hides it";
  EXPECT_TRUE(HeaderPicture::AlphaFromMask(QPixmap()).isNull()) << "no mask hides nothing";
}

TEST(HeaderPictureTest, EachBufferIsMadeAgainOnlyWhenWhatItIsMadeOfChanges) {
  HeaderPicture picture;
  const QPixmap wideMask = HalfMask(QSize(16, 4));
  const QPixmap narrowMask = HalfMask(QSize(10, 6));

  QPixmap& first = picture.ScratchFor(QSize(16, 4), wideMask);
  EXPECT_EQ(first.size(), QSize(16, 4));
  const qint64 alphaKey = picture.MaskAlpha().cacheKey();
  ASSERT_FALSE(picture.MaskAlpha().isNull());
  // A repaint of the same header makes nothing again: what is painted on
  // the scratch picture stays for the parts not painted this time.
  first.fill(Qt::red);
  EXPECT_EQ(picture.ScratchFor(QSize(16, 4), wideMask).toImage().pixel(3, 3), qRgb(255, 0, 0));
  EXPECT_EQ(picture.MaskAlpha().cacheKey(), alphaKey);

  // Another form: a scratch picture of its size, transparent, and its mask.
  QPixmap& narrow = picture.ScratchFor(QSize(10, 6), narrowMask);
  EXPECT_EQ(narrow.size(), QSize(10, 6));
  EXPECT_EQ(qAlpha(narrow.toImage().pixel(0, 0)), 0);
  EXPECT_EQ(picture.MaskAlpha().size(), QSize(10, 6));

  // A mask that comes only after the first paint, at the same size, is
  // taken: the header is not painted unmasked from then on.
  HeaderPicture late;
  late.ScratchFor(QSize(16, 4), QPixmap());
  EXPECT_TRUE(late.MaskAlpha().isNull());
  late.ScratchFor(QSize(16, 4), wideMask);
  EXPECT_EQ(late.MaskAlpha().size(), QSize(16, 4));

  // The artwork's image follows the artwork it was made of.
  QPixmap dark(4, 4);
  dark.fill(Qt::black);
  QPixmap light(4, 4);
  light.fill(Qt::white);
  EXPECT_EQ(picture.Behind(dark).pixel(1, 1), qRgb(0, 0, 0));
  const qint64 behindKey = picture.Behind(dark).cacheKey();
  EXPECT_EQ(picture.Behind(dark).cacheKey(), behindKey) << "the same artwork is not converted again";
  EXPECT_EQ(picture.Behind(light).pixel(1, 1), qRgb(255, 255, 255));
}

}  // namespace
