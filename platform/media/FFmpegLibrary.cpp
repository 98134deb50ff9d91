#include "platform/media/FFmpegLibrary.h"

#include <dlfcn.h>

#include <string>

namespace platform::media::ffmpeg {

namespace {

#define QUORVANE_STRINGIFY_(x) #x
#define QUORVANE_STRINGIFY(x) QUORVANE_STRINGIFY_(x)

// The libraries by the names the headers we build with belong to.
struct Libraries {
  void* avutil = nullptr;
  void* avcodec = nullptr;
  void* avformat = nullptr;
  void* swresample = nullptr;
};

// Opened once for the life of the program: they are never closed.
bool Open(Libraries& libs) {
  libs.avutil = dlopen("libavutil.so." QUORVANE_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
  libs.avcodec = dlopen("libavcodec.so." QUORVANE_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
  libs.avformat = dlopen("libavformat.so." QUORVANE_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
  libs.swresample =
      dlopen("libswresample.so." QUORVANE_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
  return libs.avutil && libs.avcodec && libs.avformat && libs.swresample;
}

Functions* Load() {
  Libraries libs;
  if (!Open(libs)) return nullptr;
  static Functions functions;
  bool complete = true;
#define QUORVANE_FFMPEG_RESOLVE(library, name)                                       \
  functions.name = reinterpret_cast<decltype(&::name)>(dlsym(libs.library, #name)); \
  complete = complete && functions.name != nullptr;
  QUORVANE_FFMPEG_FUNCTIONS(QUORVANE_FFMPEG_RESOLVE)
#undef QUORVANE_FFMPEG_RESOLVE
  return complete ? &functions : nullptr;
}

}  // namespace

const Functions* Get() {
  // A local static is set up once, and callers on other threads wait for it.
  static const Functions* const functions = Load();
  return functions;
}

}  // namespace platform::media::ffmpeg
