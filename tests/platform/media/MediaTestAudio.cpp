/*
 * Builds audio files in memory for the media tests and writes given bytes to disk under a media
 * folder. WAV and AIFF are put together field by field from a caller's sample function, while the
 * MP3 is encoded by FFmpeg through a temporary file and read back. The ramp pair lets a test turn
 * a decoded sample back into the frame it came from, so a lost, repeated or misplaced frame shows
 * up; the MP3 carries a sine instead, as lossy coding would not keep the ramp's exact values.
 */
#include "tests/platform/media/MediaTestAudio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "tests/support/TestSupport.h"

namespace mediatest {

// Climbs one step a frame and wraps after 32000: frame 0 gives -16000, 31999 gives 15999, 32000
// gives -16000 again. The channel is ignored, so all channels are alike.
int16_t RampSample(int64_t frame, int) { return int16_t(frame % 32000 - 16000); }

// Undoes RampSample modulo 32000: frame 33075 is written as -14925 and comes back as 1075. A
// sample heard at another volume must be scaled back first.
int64_t RampIndex(float sample) { return int64_t(std::lround(sample * 32768.0f)) + 16000; }

namespace {
void Le16(QByteArray& b, uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
void Le32(QByteArray& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}
void Be16(QByteArray& b, uint16_t v) { b.append(char(v >> 8)).append(char(v & 0xFF)); }
void Be32(QByteArray& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.append(char((v >> (8 * i)) & 0xFF));
}
// 80-bit IEEE extended, as AIFF stores its sample rate.
void Extended(QByteArray& b, double v) {
  int exp = 0;
  const double m = std::frexp(v, &exp);  // v = m * 2^exp, 0.5 <= m < 1
  const uint64_t mant = uint64_t(std::ldexp(m, 64));
  // frexp leaves the leading one just below the binary point, but the format stores it as an
  // explicit top bit worth 1, hence exp - 1. For 44100, exp is 16 and the stored exponent 16398. v
  // must be above zero.
  Be16(b, uint16_t(exp - 1 + 16383));
  for (int i = 7; i >= 0; --i) b.append(char((mant >> (8 * i)) & 0xFF));
}
}  // namespace

QByteArray MakeWav(int64_t frames, int rate, int channels, const SampleFn& fn) {
  const uint32_t data = uint32_t(frames * channels * 2);
  QByteArray b("RIFF");
  // 36 is what follows this field ahead of the samples: 4 for WAVE, 8 + 16 for the format chunk, 8
  // for the data chunk's header.
  Le32(b, 36 + data);
  b.append("WAVEfmt ");
  Le32(b, 16);
  Le16(b, 1);
  Le16(b, uint16_t(channels));
  Le32(b, uint32_t(rate));
  Le32(b, uint32_t(rate * channels * 2));
  Le16(b, uint16_t(channels * 2));
  Le16(b, 16);
  b.append("data");
  Le32(b, data);
  for (int64_t n = 0; n < frames; ++n)
    for (int c = 0; c < channels; ++c) Le16(b, uint16_t(fn(n, c)));
  return b;
}

QByteArray MakeAiff(int64_t frames, int rate, int channels, const SampleFn& fn) {
  const uint32_t data = uint32_t(frames * channels * 2);
  QByteArray b("FORM");
  // 4 for AIFF, 26 for COMM with its header, 16 for the SSND header and the two zero words before
  // the samples.
  Be32(b, 4 + 26 + 16 + data);
  b.append("AIFFCOMM");
  Be32(b, 18);
  Be16(b, uint16_t(channels));
  Be32(b, uint32_t(frames));
  Be16(b, 16);
  Extended(b, rate);
  b.append("SSND");
  Be32(b, 8 + data);
  Be32(b, 0);
  Be32(b, 0);
  for (int64_t n = 0; n < frames; ++n)
    for (int c = 0; c < channels; ++c) Be16(b, uint16_t(fn(n, c)));
  return b;
}

QString WriteTestFile(const QString& name, const QByteArray& bytes) {
  return testsupport::WriteFile(QStringLiteral("media/") + name, bytes);
}

// Returns an empty array when there is no MP3 encoder or the set-up fails, so callers check for
// that before using the bytes.
QByteArray MakeMp3(int64_t frames, int rate) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
  if (codec == nullptr) return {};
  QTemporaryDir dir;
  const QByteArray path = (dir.path() + "/tone.mp3").toUtf8();
  AVFormatContext* fmt = nullptr;
  if (avformat_alloc_output_context2(&fmt, nullptr, "mp3", path.constData()) < 0) return {};
  AVStream* st = avformat_new_stream(fmt, nullptr);
  AVCodecContext* enc = avcodec_alloc_context3(codec);
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  av_channel_layout_copy(&enc->ch_layout, &stereo);
  enc->sample_rate = rate;
  enc->sample_fmt = codec->sample_fmts != nullptr ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16P;
  enc->bit_rate = 128000;
  enc->time_base = AVRational{1, rate};
  QByteArray out;
  if (avcodec_open2(enc, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, enc) >= 0 &&
      avio_open(&fmt->pb, path.constData(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(fmt, nullptr) >= 0) {
    AVFrame* frame = av_frame_alloc();
    AVPacket* pkt = av_packet_alloc();
    const int chunk = enc->frame_size > 0 ? enc->frame_size : 1152;
    const auto drain = [&] {
      while (avcodec_receive_packet(enc, pkt) == 0) {
        // Writing the header may change the stream's time base, so times counted in samples are
        // converted here.
        av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
        pkt->stream_index = st->index;
        av_interleaved_write_frame(fmt, pkt);
      }
    };
    for (int64_t at = 0; at < frames; at += chunk) {
      // The last frame may be short: 44100 samples in chunks of 1152 leave 324.
      const int n = int(std::min<int64_t>(chunk, frames - at));
      // av_frame_unref clears these fields along with the buffer, so each pass sets them again.
      frame->nb_samples = n;
      frame->format = enc->sample_fmt;
      av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout);
      frame->sample_rate = rate;
      if (av_frame_get_buffer(frame, 0) < 0) break;
      for (int i = 0; i < n; ++i) {
        const double v = 0.4 * std::sin(2 * M_PI * 440.0 * double(at + i) / rate);
        for (int c = 0; c < 2; ++c) {
          if (enc->sample_fmt == AV_SAMPLE_FMT_S16P)
            reinterpret_cast<int16_t*>(frame->data[c])[i] = int16_t(v * 32767);
          else if (enc->sample_fmt == AV_SAMPLE_FMT_FLTP)
            reinterpret_cast<float*>(frame->data[c])[i] = float(v);
          else if (enc->sample_fmt == AV_SAMPLE_FMT_S32P)
            reinterpret_cast<int32_t*>(frame->data[c])[i] = int32_t(v * 2147483647.0);
        }
      }
      frame->pts = at;
      avcodec_send_frame(enc, frame);
      av_frame_unref(frame);
      drain();
    }
    // A null frame ends the input; the drain after it collects packets the encoder still holds.
    avcodec_send_frame(enc, nullptr);
    drain();
    // The trailer needs the file open, and closing flushes what is buffered before the file is
    // read back.
    av_write_trailer(fmt);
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

}  // namespace mediatest
