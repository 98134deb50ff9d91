#include "platform/media/SoundLibraries.h"

#include <dlfcn.h>

// The file names name the libraries' interfaces (JACK's has been 0 for both
// of its implementations, PortAudio's v19 is 2).
#define QUORVANE_JACK_LIBRARY "libjack.so.0"
#define QUORVANE_PORTAUDIO_LIBRARY "libportaudio.so.2"

namespace platform::media {

namespace jacklib {

namespace {

// Opened once for the life of the program: it is never closed.
Functions* Load() {
  void* library = dlopen(QUORVANE_JACK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static Functions functions;
  bool complete = true;
#define QUORVANE_JACK_RESOLVE(name)                                                \
  functions.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
  complete = complete && functions.name != nullptr;
  QUORVANE_JACK_FUNCTIONS(QUORVANE_JACK_RESOLVE)
#undef QUORVANE_JACK_RESOLVE
  return complete ? &functions : nullptr;
}

}  // namespace

const Functions* Get() {
  // A local static is set up once, and callers on other threads wait for it.
  static const Functions* const functions = Load();
  return functions;
}

}  // namespace jacklib

namespace portaudiolib {

namespace {

Functions* Load() {
  void* library = dlopen(QUORVANE_PORTAUDIO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static Functions functions;
  bool complete = true;
#define QUORVANE_PORTAUDIO_RESOLVE(name)                                           \
  functions.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
  complete = complete && functions.name != nullptr;
  QUORVANE_PORTAUDIO_FUNCTIONS(QUORVANE_PORTAUDIO_RESOLVE)
#undef QUORVANE_PORTAUDIO_RESOLVE
  return complete ? &functions : nullptr;
}

}  // namespace

const Functions* Get() {
  static const Functions* const functions = Load();
  return functions;
}

}  // namespace portaudiolib

}  // namespace platform::media
