#include "footcontroller/LineLossNotices.h"

namespace FootControllerConnection {

LineLossNotices::Tell LineLossNotices::Lost(bool withLights, bool showPlays) {
  holding_ = false;
  // Lost again before its return was told: the notice on the stage still
  // says what is true.
  if (lossTold_ || !showPlays) return Tell::Nothing;
  lossTold_ = true;
  lostWithLights_ = withLights;
  return Tell::Lost;
}

LineLossNotices::Tell LineLossNotices::Connected(bool withLights, bool checksFollow) {
  if (!lossTold_) return Tell::Nothing;
  backWithLights_ = withLights;
  if (checksFollow) {
    holding_ = true;
    return Tell::Nothing;
  }
  lossTold_ = false;
  return Tell::Back;
}

LineLossNotices::Tell LineLossNotices::Checked(bool lineOpen) {
  if (!holding_) return Tell::Nothing;
  holding_ = false;
  // Closed since without a loss (a reconnection that found nothing): the
  // loss told still stands, and the next connection is waited on again.
  if (!lineOpen) return Tell::Nothing;
  lossTold_ = false;
  return Tell::Back;
}

}  // namespace FootControllerConnection
