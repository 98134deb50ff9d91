#pragma once
// The FFmpeg functions the decoder uses, from libraries loaded when first
// needed rather than with the program: FFmpeg's libraries bring some hundred
// more with them, and loading them all before main() was most of the time
// the program took to start. The program starts loading them early, on a
// thread of its own (LoadLibrariesInBackground in Media.h).
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>

namespace platform::media::ffmpeg {

// Each function with the library that holds it.
#define QUORVANE_FFMPEG_FUNCTIONS(F)                                                                 \
  F(avutil, av_channel_layout_compare)                                                              \
  F(avutil, av_channel_layout_copy)                                                                 \
  F(avutil, av_channel_layout_default)                                                              \
  F(avutil, av_channel_layout_uninit)                                                               \
  F(avutil, av_dict_get)                                                                            \
  F(avutil, av_frame_alloc)                                                                         \
  F(avutil, av_frame_free)                                                                          \
  F(avutil, av_frame_unref)                                                                         \
  F(avutil, av_log_set_level)                                                                       \
  F(avutil, av_rescale_q)                                                                           \
  F(avcodec, av_get_exact_bits_per_sample)                                                          \
  F(avcodec, avcodec_descriptor_get)                                                                \
  F(avcodec, avcodec_profile_name)                                                                  \
  F(avcodec, av_packet_alloc)                                                                       \
  F(avcodec, av_packet_free)                                                                        \
  F(avcodec, av_packet_get_side_data)                                                               \
  F(avcodec, av_packet_unref)                                                                       \
  F(avcodec, avcodec_alloc_context3)                                                                \
  F(avcodec, avcodec_find_decoder)                                                                  \
  F(avcodec, avcodec_flush_buffers)                                                                 \
  F(avcodec, avcodec_free_context)                                                                  \
  F(avcodec, avcodec_open2)                                                                         \
  F(avcodec, avcodec_parameters_to_context)                                                         \
  F(avcodec, avcodec_receive_frame)                                                                 \
  F(avcodec, avcodec_send_packet)                                                                   \
  F(avformat, av_find_best_stream)                                                                  \
  F(avformat, av_read_frame)                                                                        \
  F(avformat, av_seek_frame)                                                                        \
  F(avformat, avformat_close_input)                                                                 \
  F(avformat, avformat_find_stream_info)                                                            \
  F(avformat, avformat_open_input)                                                                  \
  F(avformat, avformat_seek_file)                                                                   \
  F(avformat, avio_size)                                                                            \
  F(swresample, swr_alloc_set_opts2)                                                                \
  F(swresample, swr_convert)                                                                        \
  F(swresample, swr_free)                                                                           \
  F(swresample, swr_get_delay)                                                                      \
  F(swresample, swr_get_out_samples)                                                                \
  F(swresample, swr_init)                                                                           \
  F(swresample, swr_set_matrix)

struct Functions {
#define QUORVANE_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
  QUORVANE_FFMPEG_FUNCTIONS(QUORVANE_FFMPEG_POINTER)
#undef QUORVANE_FFMPEG_POINTER
};

// The functions, the libraries loaded on the first call (by any thread; a
// second caller waits for the first); nullptr when a library or a function
// is missing, and then on every later call.
const Functions* Get();

}  // namespace platform::media::ffmpeg
