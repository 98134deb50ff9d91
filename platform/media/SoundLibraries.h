#pragma once
// The JACK and PortAudio functions the sound output uses, from libraries
// loaded when the output is first looked for rather than with the program:
// with what they bring (PortAudio brings JACK, JACK a database library),
// loading them before main() was a good part of the time to the first
// window. The program starts loading them early, on a thread of its own
// (LoadLibrariesInBackground in Media.h), well before a song plays.
#include <jack/jack.h>
#include <portaudio.h>

namespace platform::media::jacklib {

#define QUORVANE_JACK_FUNCTIONS(F) \
  F(jack_activate)                 \
  F(jack_client_close)             \
  F(jack_client_open)              \
  F(jack_connect)                  \
  F(jack_free)                     \
  F(jack_get_buffer_size)          \
  F(jack_get_ports)                \
  F(jack_get_sample_rate)          \
  F(jack_on_info_shutdown)         \
  F(jack_port_by_name)             \
  F(jack_port_get_buffer)          \
  F(jack_port_get_latency_range)   \
  F(jack_port_name)                \
  F(jack_port_register)            \
  F(jack_set_error_function)       \
  F(jack_set_info_function)        \
  F(jack_set_process_callback)

struct Functions {
#define QUORVANE_JACK_POINTER(name) decltype(&::name) name = nullptr;
  QUORVANE_JACK_FUNCTIONS(QUORVANE_JACK_POINTER)
#undef QUORVANE_JACK_POINTER
};

// The functions, the library loaded on the first call (by any thread; a
// second caller waits for the first); nullptr when the library or a function
// is missing, and then on every later call. After the first call it takes no
// lock and opens no file: the audio callback may call it.
const Functions* Get();

}  // namespace platform::media::jacklib

namespace platform::media::portaudiolib {

#define QUORVANE_PORTAUDIO_FUNCTIONS(F) \
  F(Pa_AbortStream)                     \
  F(Pa_CloseStream)                     \
  F(Pa_GetDefaultOutputDevice)          \
  F(Pa_GetDeviceInfo)                   \
  F(Pa_GetStreamInfo)                   \
  F(Pa_HostApiTypeIdToHostApiIndex)     \
  F(Pa_Initialize)                      \
  F(Pa_IsStreamActive)                  \
  F(Pa_OpenStream)                      \
  F(Pa_SetStreamFinishedCallback)       \
  F(Pa_StartStream)                     \
  F(Pa_StopStream)                      \
  F(Pa_Terminate)

struct Functions {
#define QUORVANE_PORTAUDIO_POINTER(name) decltype(&::name) name = nullptr;
  QUORVANE_PORTAUDIO_FUNCTIONS(QUORVANE_PORTAUDIO_POINTER)
#undef QUORVANE_PORTAUDIO_POINTER
};

// As jacklib::Get, for PortAudio.
const Functions* Get();

}  // namespace platform::media::portaudiolib
