#include "platform/media/FluidSynthLibrary.h"

#include <dlfcn.h>


// The library's file name changed with 2.2 (its third interface version) and
// names the interface, not the release.
#if FLUIDSYNTH_VERSION_MAJOR == 2 && FLUIDSYNTH_VERSION_MINOR >= 2
#define QUORVANE_FLUIDSYNTH_LIBRARY "libfluidsynth.so.3"
#else
#error "the FluidSynth library's file name for this version is not known"
#endif

namespace platform::media::fluidsynth {

namespace {

// Opened once for the life of the program: it is never closed.
Functions* Load() {
  void* library = dlopen(QUORVANE_FLUIDSYNTH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static Functions functions;
  bool complete = true;
#define QUORVANE_FLUIDSYNTH_RESOLVE(name)                                         \
  functions.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
  complete = complete && functions.name != nullptr;
  QUORVANE_FLUIDSYNTH_FUNCTIONS(QUORVANE_FLUIDSYNTH_RESOLVE)
#undef QUORVANE_FLUIDSYNTH_RESOLVE
  // Not the library's own: looked up in what it brought with it, which a
  // look-up through its handle searches too.
  functions.omp_set_num_threads = reinterpret_cast<void (*)(int)>(dlsym(library, "omp_set_num_threads"));
  return complete ? &functions : nullptr;
}

}  // namespace

const Functions* Get() {
  // A local static is set up once, and callers on other threads wait for it.
  static const Functions* const functions = Load();
  return functions;
}

}  // namespace platform::media::fluidsynth
