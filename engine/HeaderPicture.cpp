#include "engine/HeaderPicture.h"

QImage HeaderPicture::AlphaFromMask(const QPixmap& mask) {
  if (mask.isNull()) return QImage();
  const QImage grey = mask.toImage().convertToFormat(QImage::Format_Grayscale8);
  QImage alpha(grey.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* in = grey.constScanLine(y);
    auto* out = reinterpret_cast<QRgb*>(alpha.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) out[x] = qPremultiply(qRgba(0, 0, 0, 255 - in[x]));
  }
  return alpha;
}

QPixmap& HeaderPicture::ScratchFor(QSize size, const QPixmap& mask) {
  if (scratch_.isNull() || scratch_.size() != size) {
    scratch_ = QPixmap(size);
    scratch_.fill(Qt::transparent);
  }
  // By the mask itself, not the panel's size: a mask that comes after the
  // first paint (or another form's of the same size) is not missed.
  const qint64 key = mask.isNull() ? 0 : mask.cacheKey();
  if (key != maskKey_) {
    maskAlpha_ = AlphaFromMask(mask);
    maskKey_ = key;
  }
  return scratch_;
}

const QImage& HeaderPicture::Behind(const QPixmap& artwork) {
  if (behind_.isNull() || behindKey_ != artwork.cacheKey()) {
    behind_ = artwork.toImage();
    behindKey_ = artwork.cacheKey();
  }
  return behind_;
}
