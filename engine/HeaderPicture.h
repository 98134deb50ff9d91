#pragma once
// The header's paint buffers, kept between its repaints (ten a second while
// a song plays): the scratch picture the panel is painted on, the header
// mask as that picture's transparency, and the header artwork as an image
// the readable inks are chosen against. Each is made again only when what it
// is made of changes: the panel's size, the mask, the artwork.
#include <QImage>
#include <QPixmap>
#include <QSize>

class HeaderPicture {
 public:
  // The scratch picture for a panel of `size` masked by `mask`: made again,
  // transparent, when the size changed; the mask's transparency is made
  // again when the mask changed.
  QPixmap& ScratchFor(QSize size, const QPixmap& mask);
  const QPixmap& Scratch() const { return scratch_; }
  // The transparency of the mask last given (null for none).
  const QImage& MaskAlpha() const { return maskAlpha_; }
  // `artwork` as an image, made again when the artwork changes.
  const QImage& Behind(const QPixmap& artwork);

  // A mask's grey levels as transparency (black shows the picture, white
  // hides it). A missing mask hides nothing.
  static QImage AlphaFromMask(const QPixmap& mask);

 private:
  QPixmap scratch_;
  QImage maskAlpha_;
  qint64 maskKey_ = 0;
  QImage behind_;
  qint64 behindKey_ = 0;
};
