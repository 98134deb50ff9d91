// Encodes test tones as MP3, or as AAC in an M4A or an ADTS stream, with FFmpeg's encoders;
// shared by the media tests and the media benchmarks.
#include "tests/support/MediaTestAudio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace mediatest {

// Runs the whole chain of encoder, muxer and file, then hands back the file's bytes. An unknown
// extension, a missing encoder or a set-up step that fails in the long condition below gives an
// empty array.
QByteArray MakeEncodedTone(const char* extension, int64_t frames, int rate) {
  const struct {
    const char* extension;
    AVCodecID codec;
    const char* container;
  } kinds[] = {{"mp3", AV_CODEC_ID_MP3, "mp3"},
               {"m4a", AV_CODEC_ID_AAC, "ipod"},
               {"aac", AV_CODEC_ID_AAC, "adts"},
               {"wav", AV_CODEC_ID_PCM_S16LE, "wav"},
               {"aif", AV_CODEC_ID_PCM_S16BE, "aiff"}};
  const auto* kind = std::find_if(std::begin(kinds), std::end(kinds),
                                  [&](const auto& k) { return std::strcmp(k.extension, extension) == 0; });
  if (kind == std::end(kinds)) return {};
  const AVCodec* codec = avcodec_find_encoder(kind->codec);
  if (codec == nullptr) return {};
  // The muxer writes to a real file because some containers go back to fill in earlier parts; the
  // directory goes with this object on return.
  QTemporaryDir dir;
  const QByteArray path = (dir.path() + "/tone." + extension).toUtf8();
  AVFormatContext* fmt = nullptr;
  if (avformat_alloc_output_context2(&fmt, nullptr, kind->container, path.constData()) < 0) return {};
  AVStream* st = avformat_new_stream(fmt, nullptr);
  AVCodecContext* enc = avcodec_alloc_context3(codec);
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  av_channel_layout_copy(&enc->ch_layout, &stereo);
  enc->sample_rate = rate;
  // Takes the encoder's first listed format. The sample loop below has a branch per format, so an
  // encoder that prefers another one needs a branch there too.
  enc->sample_fmt = codec->sample_fmts != nullptr ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16P;
  enc->bit_rate = 128000;
  enc->time_base = AVRational{1, rate};
  // An M4A keeps the decoder's set-up in its header, not in each packet.
  if ((fmt->oformat->flags & AVFMT_GLOBALHEADER) != 0) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  QByteArray out;
  // The order matters: opening the encoder settles its frame size and extra data, which the stream
  // parameters copy, and the header is written from those parameters.
  if (avcodec_open2(enc, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, enc) >= 0 &&
      avio_open(&fmt->pb, path.constData(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(fmt, nullptr) >= 0) {
    AVFrame* frame = av_frame_alloc();
    AVPacket* pkt = av_packet_alloc();
    // PCM encoders report a frame size of 0 and take any length, so they get 1152 as well.
    const int chunk = enc->frame_size > 0 ? enc->frame_size : 1152;
    const auto drain = [&] {
      while (avcodec_receive_packet(enc, pkt) == 0) {
        // Packets come out in ticks of 1/rate, but the muxer may have chosen another time base for
        // the stream when it wrote the header.
        av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
        pkt->stream_index = st->index;
        av_interleaved_write_frame(fmt, pkt);
      }
    };
    for (int64_t at = 0; at < frames; at += chunk) {
      // The last chunk may be short: 2500 frames in chunks of 1152 go in as 1152, 1152 and 196.
      const int n = int(std::min<int64_t>(chunk, frames - at));
      frame->nb_samples = n;
      frame->format = enc->sample_fmt;
      av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout);
      frame->sample_rate = rate;
      if (av_frame_get_buffer(frame, 0) < 0) break;
      for (int i = 0; i < n; ++i) {
        // The phase comes from the position in the whole tone, not in the chunk, so the sine runs
        // on unbroken across chunks.
        const double v = 0.4 * std::sin(2 * M_PI * 440.0 * double(at + i) / rate);
        for (int c = 0; c < 2; ++c) {
          // Packed samples interleave both channels in one plane; the planar formats keep a plane
          // for each.
          if (enc->sample_fmt == AV_SAMPLE_FMT_S16)
            reinterpret_cast<int16_t*>(frame->data[0])[2 * i + c] = int16_t(v * 32767);
          else if (enc->sample_fmt == AV_SAMPLE_FMT_S16P)
            reinterpret_cast<int16_t*>(frame->data[c])[i] = int16_t(v * 32767);
          else if (enc->sample_fmt == AV_SAMPLE_FMT_FLTP)
            reinterpret_cast<float*>(frame->data[c])[i] = float(v);
          else if (enc->sample_fmt == AV_SAMPLE_FMT_S32P)
            reinterpret_cast<int32_t*>(frame->data[c])[i] = int32_t(v * 2147483647.0);
        }
      }
      // With a time base of 1/rate the timestamp is simply the index of the chunk's first frame.
      frame->pts = at;
      avcodec_send_frame(enc, frame);
      av_frame_unref(frame);
      drain();
    }
    // A null frame tells the encoder that the input is over, so that it gives up the packets it
    // still holds; they must be written before the trailer.
    avcodec_send_frame(enc, nullptr);
    drain();
    av_write_trailer(fmt);
    // Closing flushes what is still buffered, so it has to come before the file is read back.
    avio_closep(&fmt->pb);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    QFile f(QString::fromUtf8(path));
    if (f.open(QIODevice::ReadOnly)) out = f.readAll();
  }
  avcodec_free_context(&enc);
  avformat_free_context(fmt);
  return out;
}

QByteArray MakeMp3(int64_t frames, int rate) { return MakeEncodedTone("mp3", frames, rate); }

QByteArray MakeM4a(int64_t frames, int rate) { return MakeEncodedTone("m4a", frames, rate); }

}  // namespace mediatest
