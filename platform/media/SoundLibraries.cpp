#include "platform/media/SoundLibraries.h"

#include "platform/media/LibraryLoader.h"

// The file names name the libraries' interfaces (JACK's has been 0 for both
// of its implementations, PortAudio's v19 is 2).
#define QUORVANE_JACK_LIBRARY "libjack.so.0"
#define QUORVANE_PORTAUDIO_LIBRARY "libportaudio.so.2"

namespace platform::media {

namespace jacklib {

namespace {

constexpr const char* kJackFiles[] = {QUORVANE_JACK_LIBRARY};
#define QUORVANE_JACK_ENTRY(name) QUORVANE_LIBRARY_FUNCTION(Functions, 0, name),
constexpr LibraryFunction kJackFunctions[] = {QUORVANE_JACK_FUNCTIONS(QUORVANE_JACK_ENTRY)};
#undef QUORVANE_JACK_ENTRY
constinit LibraryTable<Functions> library(kJackFiles, kJackFunctions);

}  // namespace

const Functions* Get() { return library.Get(); }

}  // namespace jacklib

namespace portaudiolib {

namespace {

constexpr const char* kPortAudioFiles[] = {QUORVANE_PORTAUDIO_LIBRARY};
#define QUORVANE_PORTAUDIO_ENTRY(name) QUORVANE_LIBRARY_FUNCTION(Functions, 0, name),
constexpr LibraryFunction kPortAudioFunctions[] = {QUORVANE_PORTAUDIO_FUNCTIONS(QUORVANE_PORTAUDIO_ENTRY)};
#undef QUORVANE_PORTAUDIO_ENTRY
constinit LibraryTable<Functions> library(kPortAudioFiles, kPortAudioFunctions);

}  // namespace

const Functions* Get() { return library.Get(); }

}  // namespace portaudiolib

}  // namespace platform::media
