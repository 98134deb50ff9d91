#pragma once
// The FluidSynth functions the MIDI synthesizer uses, from the library loaded
// when a synthesizer is first made rather than with the program (it brings
// some sixty libraries with it; see FFmpegLibrary.h).
#include <fluidsynth.h>

namespace platform::media::fluidsynth {

#define QUORVANE_FLUIDSYNTH_FUNCTIONS(F) \
  F(delete_fluid_settings)               \
  F(delete_fluid_synth)                  \
  F(fluid_set_log_function)              \
  F(fluid_settings_setint)               \
  F(fluid_settings_setnum)               \
  F(fluid_synth_add_sfont)               \
  F(fluid_synth_cc)                      \
  F(fluid_synth_channel_pressure)        \
  F(fluid_synth_get_sfont_by_id)         \
  F(fluid_synth_key_pressure)            \
  F(fluid_synth_noteoff)                 \
  F(fluid_synth_noteon)                  \
  F(fluid_synth_pitch_bend)              \
  F(fluid_synth_program_change)          \
  F(fluid_synth_remove_sfont)            \
  F(fluid_synth_sfload)                  \
  F(fluid_synth_system_reset)            \
  F(fluid_synth_write_float)             \
  F(new_fluid_settings)                  \
  F(new_fluid_synth)

struct Functions {
#define QUORVANE_FLUIDSYNTH_POINTER(name) decltype(&::name) name = nullptr;
  QUORVANE_FLUIDSYNTH_FUNCTIONS(QUORVANE_FLUIDSYNTH_POINTER)
#undef QUORVANE_FLUIDSYNTH_POINTER
  // The number of threads the calling thread's next OpenMP parallel region
  // runs on, from the OpenMP runtime the library was built with (it spreads
  // a SoundFont's sample data over them); nullptr when it was built without.
  void (*omp_set_num_threads)(int) = nullptr;
};

// The functions, the library loaded on the first call (by any thread; a
// second caller waits for the first); nullptr when the library or a function
// is missing, and then on every later call.
const Functions* Get();

}  // namespace platform::media::fluidsynth
