#include "platform/media/FFmpegLibrary.h"

#include "platform/media/LibraryLoader.h"

namespace platform::media::ffmpeg {

namespace {

#define QUORVANE_STRINGIFY_(x) #x
#define QUORVANE_STRINGIFY(x) QUORVANE_STRINGIFY_(x)

// The libraries by the names the headers we build with belong to, and each
// one's place in that list.
constexpr const char* kFFmpegFiles[] = {
    "libavutil.so." QUORVANE_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libavcodec.so." QUORVANE_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." QUORVANE_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
    "libswresample.so." QUORVANE_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
};
enum FFmpegFile { avutil, avcodec, avformat, swresample };

#define QUORVANE_FFMPEG_ENTRY(library, name) QUORVANE_LIBRARY_FUNCTION(Functions, library, name),
constexpr LibraryFunction kFFmpegFunctions[] = {QUORVANE_FFMPEG_FUNCTIONS(QUORVANE_FFMPEG_ENTRY)};
#undef QUORVANE_FFMPEG_ENTRY
constinit LibraryTable<Functions> libraries(kFFmpegFiles, kFFmpegFunctions);

}  // namespace

const Functions* Get() { return libraries.Get(); }

}  // namespace platform::media::ffmpeg
