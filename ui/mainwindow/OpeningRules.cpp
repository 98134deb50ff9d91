/*
 * Plain calculations on the arguments, with no stored state.
 */
#include "ui/mainwindow/OpeningRules.h"

namespace OpeningRules {

bool OffersMailingList(bool userChose, bool joined) { return !userChose && !joined; }

// A 1920 x 1080 area at 0,0 with edges 1, 30, 1, 1 gives 1918 x 1049 at 1,30.
QRect FirstRunFrame(const QRect& available, int frameLeft, int frameTop, int frameRight, int frameBottom) {
  return QRect(available.left() + frameLeft, available.top() + frameTop, available.width() - frameLeft - frameRight,
               available.height() - frameTop - frameBottom);
}

}  // namespace OpeningRules
