#include "platform/media/FluidSynthLibrary.h"

#include "platform/media/LibraryLoader.h"

// The library's file name changed with 2.2 (its third interface version) and
// names the interface, not the release.
#if FLUIDSYNTH_VERSION_MAJOR == 2 && FLUIDSYNTH_VERSION_MINOR >= 2
#define QUORVANE_FLUIDSYNTH_LIBRARY "libfluidsynth.so.3"
#else
#error "the FluidSynth library's file name for this version is not known"
#endif

namespace platform::media::fluidsynth {

namespace {

constexpr const char* kFluidSynthFiles[] = {QUORVANE_FLUIDSYNTH_LIBRARY};
#define QUORVANE_FLUIDSYNTH_ENTRY(name) QUORVANE_LIBRARY_FUNCTION(Functions, 0, name),
constexpr LibraryFunction kFluidSynthFunctions[] = {
    QUORVANE_FLUIDSYNTH_FUNCTIONS(QUORVANE_FLUIDSYNTH_ENTRY)
    // Not the library's own: looked up in what it brought with it.
    QUORVANE_LIBRARY_OPTIONAL_FUNCTION(Functions, 0, omp_set_num_threads),
};
#undef QUORVANE_FLUIDSYNTH_ENTRY
constinit LibraryTable<Functions> library(kFluidSynthFiles, kFluidSynthFunctions);

}  // namespace

const Functions* Get() { return library.Get(); }

}  // namespace platform::media::fluidsynth
