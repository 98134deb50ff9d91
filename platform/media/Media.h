#pragma once
// Facts about the media layer the players stand on.
namespace platform::media {

// True when the media layer can be used. The decoders are linked into the
// program, so it is there whenever the program runs.
bool MediaLayerPresent();

// Loads the decoding, synthesizer and sound output libraries (FFmpeg,
// FluidSynth, PortAudio, JACK), which the program does not load at its
// start, on a thread of their own, so that
// the first song does not wait for them, and makes the default sound output
// there once they are loaded (its first search); returns at once. A program that
// ends meanwhile waits for the load rather than end under it.
void LoadLibrariesInBackground();

}  // namespace platform::media
