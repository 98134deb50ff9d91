#pragma once
// The choices the main window's opening makes from the stored preferences,
// on plain values, so that they can be checked without a window.
#include <QRect>

namespace OpeningRules {

// The mailing-list offer comes once per preferences file: until the user has
// chosen, and never to one who joined.
bool OffersMailingList(bool userChose, bool joined);

// The frame a first run gives the window: the screen's free area less the
// window frame's edges.
QRect FirstRunFrame(const QRect& available, int frameLeft, int frameTop, int frameRight, int frameBottom);

}  // namespace OpeningRules
