#include "platform/media/Media.h"

namespace platform::media {

bool MediaLayerPresent() { return true; }

}  // namespace platform::media
