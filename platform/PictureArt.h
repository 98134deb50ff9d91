#pragma once
// The drawn artwork of the skinned controls, the sliders, the switch, the
// drag pictures and the song-ending icons. One look throughout: charcoal
// faces with near-white glyphs at rest, amber glyphs while pressed or on,
// dim grey when inactive, so that the state reads from across a dark stage.
#include <QHash>
#include <QPixmap>
#include <QString>
#include <functional>

namespace Pictures {

using Drawer = std::function<QPixmap()>;

// Name -> drawing of every control picture.
const QHash<QString, Drawer>& ControlDrawers();

// Pictures that get a mask picture drawn into their mask when they are
// first loaded: picture name -> mask name.
const QHash<QString, QString>& MaskOnLoad();

// The picture with the mask applied the way the masks mean it: white is
// transparent, black opaque and greys partly so (the picture's own alpha
// is kept where the mask lets it through).
QPixmap Masked(const QPixmap& picture, const QPixmap& mask);

// Hit test on a mask: true when the mask pixel at (x, y) is not white,
// that is when the picture covers that point. Outside the mask: false.
bool MaskCovers(const QPixmap& mask, int x, int y);

}  // namespace Pictures
