#pragma once
// Facts about the media layer the players stand on.
namespace platform::media {

// True when the media layer can be used. The decoders are linked into the
// program, so it is there whenever the program runs.
bool MediaLayerPresent();

}  // namespace platform::media
