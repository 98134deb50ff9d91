#pragma once
// The timeline editors' pictures: the sixteen event markers of the marker
// track ("RedEventMarker" ... "BlackEventMarker", one colour each, all of one
// outline "EventMarkerMask"), the glow under a selected marker
// ("SelectedEventMarkerGlow" with "SelectedEventMarkerGlowMask"), the zoom
// control's five faces ("ZoomLevel1Image" ... "ZoomLevel32Image", 57 x 15)
// and the marker menus' icons ("CutIconImage", "CopyIconImage",
// "PasteIconImage") and the library drag's picture ("MIDIDragImage", over a
// target "MIDIDragImageAdd", each with its mask) and the chase editor's
// arrow between its lists ("ListboxArrow", 16 x 64). Masks are black where the picture covers, white where
// it does not; the registry draws each mask into its picture at loading.
#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <functional>

namespace Pictures {

const QHash<QString, std::function<QPixmap()>>& TimelineDrawers();

// Picture name -> mask name for the pictures above that have a mask.
const QHash<QString, QString>& TimelineMasks();

// The marker picture of a MarkerColorIndex 0-15 ("RedEventMarker" for any
// other index) and the colour it shows (the Color menu's swatch).
QString EventMarkerName(int colour);
QColor EventMarkerSwatch(int colour);

// The marker picture's size, the same for every colour.
inline constexpr int kEventMarkerWidth = 15;
inline constexpr int kEventMarkerHeight = 21;

// The library drag's pictures: the plain one and the wider one over a target.
inline constexpr int kDragImageWidth = 23;
inline constexpr int kDragImageAddWidth = 31;
inline constexpr int kDragImageHeight = 21;

}  // namespace Pictures
