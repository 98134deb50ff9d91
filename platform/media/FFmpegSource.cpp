#include "platform/media/FFmpegSource.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}
#include "platform/media/FFmpegLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "platform/media/AudioOutput.h"

namespace platform::media {

namespace {

// The functions of the libraries loaded: called only once Open found them.
const ffmpeg::Functions& ff() { return *ffmpeg::Get(); }

int OpenInput(AVFormatContext** fmt, const QString& path) {
  const QByteArray name = path.toUtf8();
  return ff().avformat_open_input(fmt, name.constData(), nullptr, nullptr);
}

void QuietLogs() {
  // Damaged files are an expected input; FFmpeg's own messages would only
  // clutter the terminal.
  static std::once_flag once;
  std::call_once(once, [] { ff().av_log_set_level(AV_LOG_FATAL); });
}

struct FormatCloser {
  AVFormatContext* fmt = nullptr;
  ~FormatCloser() {
    if (fmt != nullptr) ff().avformat_close_input(&fmt);
  }
};

// "AAC (Advanced Audio Coding)" -> "AAC"; a name without a short form stays whole.
QString CodecName(const AVCodecParameters& par) {
  const AVCodecDescriptor* descriptor = ff().avcodec_descriptor_get(par.codec_id);
  if (descriptor == nullptr) return QString();
  QString name = QString::fromUtf8(descriptor->long_name ? descriptor->long_name : descriptor->name);
  const qsizetype bracket = name.indexOf(QLatin1String(" ("));
  if (bracket > 0) name.truncate(bracket);
  if (const char* profile = ff().avcodec_profile_name(par.codec_id, par.profile))
    name += QLatin1Char(' ') + QString::fromUtf8(profile);
  return name;
}

}  // namespace

bool ReadAudioFileFacts(const QString& path, AudioFileFacts* facts) {
  if (ffmpeg::Get() == nullptr) return false;
  QuietLogs();
  FormatCloser file;
  if (OpenInput(&file.fmt, path) < 0) return false;
  if (ff().avformat_find_stream_info(file.fmt, nullptr) < 0) return false;
  const int index = ff().av_find_best_stream(file.fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (index < 0) return false;
  const AVCodecParameters& par = *file.fmt->streams[index]->codecpar;
  AudioFileFacts found;
  found.container = QString::fromUtf8(file.fmt->iformat->name);
  if (file.fmt->iformat->long_name) found.containerDescription = QString::fromUtf8(file.fmt->iformat->long_name);
  found.codec = CodecName(par);
  found.sampleRate = par.sample_rate;
  found.channels = par.ch_layout.nb_channels;
  found.bitRate = par.bit_rate;
  if (const AVDictionaryEntry* tag = ff().av_dict_get(file.fmt->metadata, "encoder", nullptr, 0))
    found.encoder = QString::fromUtf8(tag->value).trimmed();
  *facts = found;
  return true;
}

FFmpegSource::~FFmpegSource() { Close(); }

void FFmpegSource::FreeResampler() {
  if (swr_ != nullptr) ff().swr_free(&swr_);
  // A layout is only ever kept once the libraries are loaded.
  if (swrLayout_.nb_channels != 0) ff().av_channel_layout_uninit(&swrLayout_);
  swrFormat_ = -1;
  swrRate_ = 0;
}

void FFmpegSource::Close() {
  FreeResampler();
  if (dec_ != nullptr) ff().avcodec_free_context(&dec_);
  if (fmt_ != nullptr) ff().avformat_close_input(&fmt_);
  if (pkt_ != nullptr) ff().av_packet_free(&pkt_);
  if (frame_ != nullptr) ff().av_frame_free(&frame_);
}

bool FFmpegSource::Open(const QString& path) {
  // Without FFmpeg's libraries no song can be read.
  if (ffmpeg::Get() == nullptr) return false;
  QuietLogs();
  Close();
  path_ = path;
  if (OpenInput(&fmt_, path) < 0) return false;
  if (ff().avformat_find_stream_info(fmt_, nullptr) < 0) return false;
  stream_ = ff().av_find_best_stream(fmt_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (stream_ < 0) return false;
  for (unsigned i = 0; i < fmt_->nb_streams; ++i)
    if (int(i) != stream_) fmt_->streams[i]->discard = AVDISCARD_ALL;
  const AVCodecParameters* par = fmt_->streams[stream_]->codecpar;
  if (!IsDecodableSampleRate(par->sample_rate)) return false;
  const AVCodec* codec = ff().avcodec_find_decoder(par->codec_id);
  if (codec == nullptr) return false;
  dec_ = ff().avcodec_alloc_context3(codec);
  if (dec_ == nullptr || ff().avcodec_parameters_to_context(dec_, par) < 0) return false;
  if (ff().avcodec_open2(dec_, codec, nullptr) < 0) return false;
  pkt_ = ff().av_packet_alloc();
  frame_ = ff().av_frame_alloc();
  return pkt_ != nullptr && frame_ != nullptr;
}

bool FFmpegSource::Convert(const AVFrame* frame) {
  if (frame != nullptr) {
    // The layout the frame's samples are in; a frame that names none has the
    // usual one of its channel count.
    AVChannelLayout inLayout{};  // the copy below frees what it holds first
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels == 0) {
      const int ch = frame->ch_layout.nb_channels > 0 ? frame->ch_layout.nb_channels : dec_->ch_layout.nb_channels;
      ff().av_channel_layout_default(&inLayout, ch > 0 ? ch : 1);
    } else if (ff().av_channel_layout_copy(&inLayout, &frame->ch_layout) < 0) {
      return false;
    }
    // A song may change layout, format or rate part-way (two files joined,
    // a mono frame among stereo ones): the resampler is made for what it is
    // given, and made again when that changes, after handing over what the
    // old one still holds.
    const bool same = swr_ != nullptr && swrFormat_ == frame->format && swrRate_ == frame->sample_rate &&
                      ff().av_channel_layout_compare(&swrLayout_, &inLayout) == 0;
    if (!same) {
      if (swr_ != nullptr) {
        const bool drained = Convert(nullptr);
        ff().swr_free(&swr_);
        if (!drained) {
          ff().av_channel_layout_uninit(&inLayout);
          return false;
        }
      }
      AVChannelLayout outLayout = AV_CHANNEL_LAYOUT_STEREO;
      const int rc = ff().swr_alloc_set_opts2(&swr_, &outLayout, AV_SAMPLE_FMT_FLT, kSampleRate, &inLayout,
                                              AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
      // A mono song sounds at full level on both sides, not 3 dB down.
      static const double kMonoToStereo[2] = {1.0, 1.0};
      if (rc >= 0 && inLayout.nb_channels == 1) ff().swr_set_matrix(swr_, kMonoToStereo, 1);
      if (rc < 0 || ff().swr_init(swr_) < 0) {
        if (swr_ != nullptr) ff().swr_free(&swr_);
        ff().av_channel_layout_uninit(&inLayout);
        return false;
      }
      ff().av_channel_layout_uninit(&swrLayout_);
      swrLayout_ = inLayout;  // kept: it describes the resampler's input from now on
      inLayout = AVChannelLayout{};
      swrFormat_ = frame->format;
      swrRate_ = frame->sample_rate;
    }
    ff().av_channel_layout_uninit(&inLayout);
  } else if (swr_ == nullptr) {
    return true;  // nothing held back
  }
  // Compact what was read before appending.
  if (pendingPos_ > 0) {
    pending_.erase(pending_.begin(), pending_.begin() + pendingPos_ * kChannels);
    pendingPos_ = 0;
  }
  const int room = ff().swr_get_out_samples(swr_, frame != nullptr ? frame->nb_samples : 0);
  if (room <= 0) return true;
  const size_t old = pending_.size();
  pending_.resize(old + size_t(room) * kChannels);
  uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(pending_.data() + old)};
  const int got = frame != nullptr
                      ? ff().swr_convert(swr_, outPlanes, room, const_cast<const uint8_t**>(frame->extended_data),
                                    frame->nb_samples)
                      : ff().swr_convert(swr_, outPlanes, room, nullptr, 0);
  pending_.resize(old + size_t(std::max(got, 0)) * kChannels);
  return got >= 0;
}

bool FFmpegSource::NextFrame() {
  // A file that could not be opened again (gone or replaced meanwhile) ends here.
  if (dec_ == nullptr || fmt_ == nullptr || pkt_ == nullptr || frame_ == nullptr) return false;
  // A damaged packet is skipped, whichever call tells of it (the decoder may
  // fail on a part of a packet that holds several frames only when asked for
  // that part's frame), as FFmpeg's own tool skips it: the rest of the song
  // still plays. A decoder that fails again before it is given another
  // packet makes no headway: the song ends there.
  bool failed = false;
  while (true) {
    const int rc = ff().avcodec_receive_frame(dec_, frame_);
    if (rc == 0) return true;
    if (rc == AVERROR_EOF) return false;
    if (rc != AVERROR(EAGAIN)) {
      if (failed || rc == AVERROR(ENOMEM)) return false;
      failed = true;
      continue;
    }
    if (draining_) return false;
    failed = false;
    if (ff().av_read_frame(fmt_, pkt_) < 0) {
      draining_ = true;
      ff().avcodec_send_packet(dec_, nullptr);
      continue;
    }
    if (pkt_->stream_index == stream_) ff().avcodec_send_packet(dec_, pkt_);
    ff().av_packet_unref(pkt_);
  }
}

bool FFmpegSource::DecodeMore() {
  if (!NextFrame()) {
    // Whatever the resampler still holds ends the song.
    if (swr_ != nullptr) Convert(nullptr);
    eof_ = true;
    return pending_.size() / kChannels > pendingPos_;
  }
  if (needIndex_) {
    const AVStream* st = fmt_->streams[stream_];
    const int64_t ts = frame_->best_effort_timestamp;
    if (ts != AV_NOPTS_VALUE) {
      const int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
      nextIndex_ = int64_t(std::llround(double(ts - start) * av_q2d(st->time_base) * kSampleRate));
    } else {
      nextIndex_ = discardUntil_;
    }
    needIndex_ = false;
  }
  const bool ok = Convert(frame_);
  ff().av_frame_unref(frame_);
  if (!ok) eof_ = true;
  return ok;
}

int64_t FFmpegSource::ReadPlanar(int64_t frames, const PlanarSink& sink) {
  int64_t done = 0;
  std::vector<float> left, right;
  // Hands over the converted frames waiting in pending_, split into channels.
  const auto flushPending = [&]() -> bool {
    const size_t avail = pending_.size() / kChannels - pendingPos_;
    const int n = int(std::min<int64_t>(int64_t(avail), frames - done));
    if (n <= 0) return true;
    left.resize(size_t(n));
    right.resize(size_t(n));
    const float* p = pending_.data() + pendingPos_ * kChannels;
    for (int i = 0; i < n; ++i) {
      left[size_t(i)] = p[2 * i];
      right[size_t(i)] = p[2 * i + 1];
    }
    pendingPos_ += size_t(n);
    done += n;
    return sink(left.data(), right.data(), n);
  };
  if (!flushPending()) return -1;
  while (done < frames && !eof_) {
    if (!NextFrame()) {
      if (swr_ != nullptr) Convert(nullptr);
      eof_ = true;
      if (!flushPending()) return -1;
      break;
    }
    const int ch = frame_->ch_layout.nb_channels;
    const bool direct = swr_ == nullptr && frame_->sample_rate == kSampleRate && (ch == 1 || ch == 2) &&
                        (frame_->format == AV_SAMPLE_FMT_FLTP || (frame_->format == AV_SAMPLE_FMT_FLT && ch == 1));
    bool go = true;
    if (direct) {
      // The decoder's own buffers: no conversion, no copy.
      const int n = int(std::min<int64_t>(frame_->nb_samples, frames - done));
      const auto* l = reinterpret_cast<const float*>(frame_->extended_data[0]);
      const auto* r = reinterpret_cast<const float*>(frame_->extended_data[ch == 2 ? 1 : 0]);
      done += n;
      go = n <= 0 || sink(l, r, n);
    } else {
      go = Convert(frame_) && flushPending();
    }
    ff().av_frame_unref(frame_);
    if (!go) return -1;
  }
  nextIndex_ += done;
  return done;
}

bool FFmpegSource::Seek(int64_t frame) {
  if (dec_ == nullptr) return false;
  frame = std::max<int64_t>(frame, 0);
  if (placesByDecoding_ && frame >= nextIndex_ && !needIndex_) {
    discardUntil_ = frame;
    return true;
  }
  // Compressed audio needs the frames before the target to decode it (an MP3
  // frame borrows bits from its predecessors): land a little early and decode
  // up to the target.
  const bool pcm = ff().av_get_exact_bits_per_sample(dec_->codec_id) > 0;
  const int64_t landing = placesByDecoding_ ? 0 : pcm ? frame : frame - 8192;
  if (landing <= 0) {
    // Near the start, as every loop is: open afresh, so that the encoder delay
    // is skipped exactly as on the first pass.
    const QString path = path_;
    if (!Open(path)) return false;
    pending_.clear();
    pendingPos_ = 0;
    nextIndex_ = 0;
    discardUntil_ = frame;
    needIndex_ = draining_ = eof_ = false;
    return true;
  }
  const AVStream* st = fmt_->streams[stream_];
  const int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  const int64_t ts = start + int64_t(double(landing) / kSampleRate / av_q2d(st->time_base));
  bool ok = ff().av_seek_frame(fmt_, stream_, ts, AVSEEK_FLAG_BACKWARD) >= 0;
  if (!ok) ok = ff().avformat_seek_file(fmt_, stream_, INT64_MIN, ts, ts, 0) >= 0;
  if (!ok) return false;
  ff().avcodec_flush_buffers(dec_);
  FreeResampler();
  pending_.clear();
  pendingPos_ = 0;
  discardUntil_ = frame;
  nextIndex_ = landing;
  needIndex_ = true;
  draining_ = false;
  eof_ = false;
  return true;
}

int FFmpegSource::Read(float* out, int frames) {
  int done = 0;
  while (done < frames) {
    const size_t avail = pending_.size() / kChannels - pendingPos_;
    if (avail == 0) {
      if (eof_ || !DecodeMore()) {
        if (pending_.size() / kChannels - pendingPos_ == 0) break;
      }
      continue;
    }
    if (nextIndex_ < discardUntil_) {
      const size_t skip = size_t(std::min<int64_t>(int64_t(avail), discardUntil_ - nextIndex_));
      pendingPos_ += skip;
      nextIndex_ += int64_t(skip);
      continue;
    }
    const size_t n = std::min<size_t>(avail, size_t(frames - done));
    std::memcpy(out + size_t(done) * kChannels, pending_.data() + pendingPos_ * kChannels,
                n * kChannels * sizeof(float));
    pendingPos_ += n;
    nextIndex_ += int64_t(n);
    done += int(n);
  }
  return done;
}

namespace {

// A file opened for reading its audio stream's packets, without decoding.
struct Packets {
  FormatCloser file;
  AVPacket* pkt = nullptr;
  int index = -1;

  ~Packets() {
    if (pkt != nullptr) ff().av_packet_free(&pkt);
  }
  AVFormatContext* Format() const { return file.fmt; }
  const AVStream* Stream() const { return file.fmt->streams[index]; }

  // Opens `path` (afresh when already open); false when it holds no audio.
  bool Open(const QString& path) {
    if (file.fmt != nullptr) ff().avformat_close_input(&file.fmt);
    if (pkt == nullptr) pkt = ff().av_packet_alloc();
    if (pkt == nullptr) return false;
    if (OpenInput(&file.fmt, path) < 0) return false;
    if (ff().avformat_find_stream_info(file.fmt, nullptr) < 0) return false;
    index = ff().av_find_best_stream(file.fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) return false;
    for (unsigned i = 0; i < file.fmt->nb_streams; ++i)
      if (int(i) != index) file.fmt->streams[i]->discard = AVDISCARD_ALL;
    return true;
  }

  // The audio stream's next packet into `pkt` (the caller unrefs it); false
  // at the end of the file.
  bool Next() {
    while (ff().av_read_frame(file.fmt, pkt) >= 0) {
      if (pkt->stream_index == index) return true;
      ff().av_packet_unref(pkt);
    }
    return false;
  }
};

// The frames an uncompressed stream really holds, in its own frames: the
// header's count, bounded by the bytes the file has from the first packet on,
// and by where the packets around that point end (the reader stops at the
// end of the sound data chunk, which may come before the end of the file).
// -1 when that cannot be told without reading every packet.
int64_t UncompressedFrames(Packets& in, int bitsPerSample, int64_t header) {
  const AVStream* st = in.Stream();
  const AVRational perFrame{1, st->codecpar->sample_rate};
  const int channels = st->codecpar->ch_layout.nb_channels;
  if (!in.Next()) return -1;
  const int64_t dataStart = in.pkt->pos;
  ff().av_packet_unref(in.pkt);
  int64_t frames = header;
  const int64_t fileSize = ff().avio_size(in.Format()->pb);
  if (dataStart >= 0 && fileSize > dataStart && channels > 0)
    frames = std::min(frames, (fileSize - dataStart) * 8 / (int64_t(bitsPerSample) * channels));
  const int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  const int64_t from = std::max<int64_t>(frames - 4096, 0);
  if (ff().av_seek_frame(in.Format(), in.index, start + ff().av_rescale_q(from, perFrame, st->time_base),
                         AVSEEK_FLAG_BACKWARD) < 0)
    return -1;
  int64_t end = -1;
  while (in.Next()) {
    if (in.pkt->pts != AV_NOPTS_VALUE)
      end = std::max(end, ff().av_rescale_q(in.pkt->pts - start + in.pkt->duration, st->time_base, perFrame));
    ff().av_packet_unref(in.pkt);
  }
  // Nothing after the landing place: the data ends before it.
  if (end < from) return -1;
  return std::min(frames, end);
}

bool IsMpegAudioHeader(const uint8_t* p, int size) {
  if (size < 4) return false;
  const uint32_t h = AV_RB32(p);
  const uint32_t version = h >> 19 & 3, layer = h >> 17 & 3, bitRate = h >> 12 & 15, rate = h >> 10 & 3;
  // Free format (bit rate 0) is left to the decoder too.
  return (h & 0xffe00000u) == 0xffe00000u && version != 1 && layer != 0 && bitRate != 0 && bitRate != 15 &&
         rate != 3;
}

// What an ADTS frame's header says of the frame.
struct AdtsHeader {
  int profile = 0;        // the object type less one: 0 main, 1 low complexity, 2 SSR, 3 LTP
  int rate = 0;           // Hz
  int channelConfig = 0;  // 0: the layout is in a program config element
  int frameSize = 0;      // in bytes, this header included
  int blocks = 0;         // raw data blocks in the frame
};

constexpr bool HasAdtsSync(const uint8_t* p, int size) { return size >= 2 && p[0] == 0xff && (p[1] & 0xf0) == 0xf0; }

// The ADTS header at `p`, when it is one: the sync word, layer 0, a profile
// and a sampling rate the format defines, and a frame length that holds the
// header and stays within the `size` bytes. Bytes that only begin with the
// sync word (a WAVE file's samples after the last frame) are none.
std::optional<AdtsHeader> ReadAdtsHeader(const uint8_t* p, int size) {
  static constexpr int kRates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                     22050, 16000, 12000, 11025, 8000,  7350};
  if (size < 7 || !HasAdtsSync(p, size) || (p[1] & 0x06) != 0) return std::nullopt;
  const bool mpeg2 = (p[1] & 0x08) != 0;
  const bool crc = (p[1] & 0x01) == 0;
  AdtsHeader h;
  h.profile = p[2] >> 6;
  const int rateIndex = p[2] >> 2 & 15;
  h.channelConfig = (p[2] & 1) << 2 | p[3] >> 6;
  h.frameSize = (p[3] & 3) << 11 | p[4] << 3 | p[5] >> 5;
  h.blocks = (p[6] & 3) + 1;
  // MPEG-2 has no fourth profile; 13 to 15 name no rate.
  if ((mpeg2 && h.profile == 3) || rateIndex >= 13) return std::nullopt;
  if (h.frameSize < (crc ? 9 : 7) || h.frameSize > size) return std::nullopt;
  h.rate = kRates[rateIndex];
  return h;
}

// Whether two ADTS headers are of one stream: alike in the fields every
// frame of a stream shares (version, layer, CRC, profile, rate, channels).
bool SameAdtsStream(const uint8_t* a, const uint8_t* b) {
  return a[1] == b[1] && (a[2] & 0xfd) == (b[2] & 0xfd) && (a[3] & 0xc0) == (b[3] & 0xc0);
}

// How long the ADTS frame at `q` (`left` bytes on) says it is, when its
// header is one of the stream whose header is `p`: alike in every field its
// frames share, one raw data block, and a length the decoder could take
// (6144 bits of raw data a channel at most). 0 when it is none.
int AdtsFrameOfStream(const uint8_t* p, const uint8_t* q, int left) {
  static constexpr int kChannelsOfConfig[8] = {0, 1, 2, 3, 4, 5, 6, 8};
  if (left < 7 || !HasAdtsSync(q, left) || !SameAdtsStream(p, q) || (q[6] & 3) != 0) return 0;
  const int header = (q[1] & 1) == 0 ? 9 : 7;
  const int size = (q[3] & 3) << 11 | q[4] << 3 | q[5] >> 5;
  const int channels = kChannelsOfConfig[(q[2] & 1) << 2 | q[3] >> 6];
  if (size < header || (channels > 0 && size > header + 768 * channels)) return 0;
  return size;
}

// Whether the ADTS frame in `p` holds frames of its stream after its own: a
// header whose length field was damaged takes them in. A header of the
// stream inside it whose frame reaches the packet's end or is followed by
// another such header is taken for one (by chance, raw data forms such a
// header about once in 10^9 bytes).
bool HoldsFurtherAdtsFrames(const uint8_t* p, int size) {
  // Only where a sync word may begin: a byte of 0xff.
  for (int at = 7; at + 7 <= size; ++at) {
    const void* sync = std::memchr(p + at, 0xff, size_t(size - 6 - at));
    if (sync == nullptr) break;
    at = int(static_cast<const uint8_t*>(sync) - p);
    const int length = AdtsFrameOfStream(p, p + at, size - at);
    if (length == 0) continue;
    const int end = at + length;
    if (end >= size || AdtsFrameOfStream(p, p + end, size - end) != 0) return true;
  }
  return false;
}

// Bits of a packet, most significant first; past the end they read as 0.
class BitReader {
 public:
  BitReader(const uint8_t* data, int size) : data_(data), bits_(int64_t(size) * 8) {}
  int64_t Left() const { return bits_ - at_; }
  int Read(int n) {
    int v = 0;
    for (int i = 0; i < n; ++i, ++at_)
      v = v << 1 | (at_ < bits_ ? data_[at_ >> 3] >> (7 - (at_ & 7)) & 1 : 0);
    return v;
  }
  void Skip(int64_t n) { at_ += n; }
  void Align() { at_ = (at_ + 7) & ~int64_t(7); }

 private:
  const uint8_t* data_;
  int64_t bits_;
  int64_t at_ = 0;
};

// The first element of a raw AAC frame that carries channels, as its kind
// and instance tag (kind << 4 | tag), past any data and fill elements; -1
// for none.
int FirstAacChannelElement(const uint8_t* p, int size) {
  enum { kSingle, kPair, kCoupling, kLfe, kData, kProgramConfig, kFill, kEnd };
  BitReader in(p, size);
  while (in.Left() >= 7) {
    const int kind = in.Read(3);
    if (kind <= kLfe) return kind << 4 | in.Read(4);
    if (kind == kData) {
      in.Read(4);
      const bool align = in.Read(1) != 0;
      int count = in.Read(8);
      if (count == 255) count += in.Read(8);
      if (align) in.Align();
      in.Skip(int64_t(count) * 8);
    } else if (kind == kFill) {
      int count = in.Read(4);
      if (count == 15) count += in.Read(8) - 1;
      in.Skip(int64_t(count) * 8);
    } else {
      return -1;
    }
  }
  return -1;
}

// What a packet's first bytes say of how its stream's decoder takes it. A
// packet that is no frame at all is refused and plays nothing; one of
// another kind than the stream's frames may be refused, and then the sum of
// the packets' durations is more than plays: AAC frames of another channel
// layout than the stream's own, bytes after an ADTS stream that only look
// like a frame.
enum class PacketVerdict { Plays, Refused, Doubtful };

class PacketCheck {
 public:
  explicit PacketCheck(const AVCodecParameters& par)
      : codec_(par.codec_id), channels_(std::max(par.ch_layout.nb_channels, 1)) {}

  struct Judgement {
    PacketVerdict verdict = PacketVerdict::Plays;
    // When the packet's own header tells how long it plays: its frames, at
    // its own rate (which may not be the stream's).
    int rate = 0;
    int64_t frames = 0;
  };

  Judgement Judge(const AVPacket& pkt) {
    if ((pkt.flags & AV_PKT_FLAG_CORRUPT) != 0) return {PacketVerdict::Doubtful};
    switch (codec_) {
      case AV_CODEC_ID_MP1:
      case AV_CODEC_ID_MP2:
      case AV_CODEC_ID_MP3:
        // The decoder looks for a frame header first and gives up on a
        // packet without one: a tag in the middle of two songs joined, the
        // bytes after the last frame.
        return {IsMpegAudioHeader(pkt.data, pkt.size) ? PacketVerdict::Plays : PacketVerdict::Refused};
      case AV_CODEC_ID_AAC:
        return JudgeAac(pkt);
      default:
        return {PacketVerdict::Plays};
    }
  }

 private:
  Judgement JudgeAac(const AVPacket& pkt) {
    const bool first = packets_++ == 0;
    if (first) adts_ = HasAdtsSync(pkt.data, pkt.size);
    if (adts_) return JudgeAdts(pkt, first);
    // A raw frame holds at most 6144 bits a channel (the decoder's input
    // buffer), and begins with the channel element every frame of the
    // stream begins with.
    if (pkt.size > 768 * channels_) return {PacketVerdict::Doubtful};
    const int element = FirstAacChannelElement(pkt.data, pkt.size);
    if (first) firstElement_ = element;
    return {element == firstElement_ ? PacketVerdict::Plays : PacketVerdict::Doubtful};
  }

  // An ADTS frame plays 1024 samples at the rate of its own header, which
  // may change part-way (two files joined); the container times every
  // packet at the first frame's rate. It is taken at its word when it is
  // whole, the packet begins where the one before it ended, and the decoder
  // decodes its kind.
  Judgement JudgeAdts(const AVPacket& pkt, bool first) {
    const std::optional<AdtsHeader> h = ReadAdtsHeader(pkt.data, pkt.size);
    const int64_t follows = nextPos_;
    nextPos_ = pkt.pos >= 0 ? pkt.pos + pkt.size : -1;
    if (!h || h->frameSize != pkt.size || (pkt.pos >= 0 && follows >= 0 && pkt.pos != follows))
      return {PacketVerdict::Doubtful};
    if (first) firstConfig_ = h->channelConfig;
    // The decoder decodes one raw data block a packet and no SSR gain
    // control. A frame of another channel configuration than the first's
    // makes the decoder set itself up anew, and what it gives for such a
    // frame is not told by the header. A frame whose length field was
    // damaged takes in the frames after it: one packet for several frames,
    // of which the decoder gives what it can.
    if (h->blocks != 1 || h->profile == 2 || h->channelConfig != firstConfig_ ||
        HoldsFurtherAdtsFrames(pkt.data, pkt.size))
      return {PacketVerdict::Doubtful};
    return {PacketVerdict::Plays, h->rate, 1024};
  }

  static constexpr int kNotYet = -2;
  AVCodecID codec_;
  int channels_;
  int64_t packets_ = 0;
  bool adts_ = false;
  int firstElement_ = kNotYet;
  int firstConfig_ = 0;
  int64_t nextPos_ = -1;  // where the last ADTS packet ended in the file
};

// What plays of the file, in 44.1 kHz frames, found by decoding it all.
int64_t DecodedFrames(const QString& path) {
  FFmpegSource source;
  if (!source.Open(path)) return -1;
  const int64_t frames = source.ReadPlanar(INT64_MAX, [](const float*, const float*, int) { return true; });
  return frames > 0 ? frames : -1;
}

}  // namespace


FFmpegSource::Length FFmpegSource::ProbeLength(const QString& path) {
  QuietLogs();
  // The file must decode: at least one frame of audio.
  {
    FFmpegSource probe;
    if (!probe.Open(path)) return {};
    float buf[64 * kChannels];
    if (probe.Read(buf, 64) <= 0) return {};
  }
  Packets in;
  if (!in.Open(path)) return {};
  const AVStream* st = in.Stream();
  const int rate = st->codecpar->sample_rate;
  if (rate <= 0) return {};
  const auto toOutput = [rate](int64_t sourceFrames) {
    return rate == kSampleRate ? sourceFrames
                               : int64_t(std::llround(double(sourceFrames) * kSampleRate / rate));
  };
  const AVRational perFrame{1, rate};
  // Uncompressed audio: the header's frame count, as far as the data goes.
  const int bits = ff().av_get_exact_bits_per_sample(st->codecpar->codec_id);
  if (bits > 0 && st->duration != AV_NOPTS_VALUE && st->duration > 0) {
    const int64_t frames = UncompressedFrames(in, bits, ff().av_rescale_q(st->duration, st->time_base, perFrame));
    if (frames > 0) return {toOutput(frames), false};
    // Else every packet is read, below.
    if (!in.Open(path)) return {};
    st = in.Stream();
  }
  // Compressed audio: add up the packets that play (no decoding), less the
  // encoder delay and padding the container tells of; decoded through when a
  // packet may be one the decoder refuses.
  PacketCheck check(*st->codecpar);
  int64_t total = 0;
  int64_t skipped = 0;
  // The frames of packets that tell their own rate, by rate.
  std::map<int, int64_t> atOwnRate;
  while (in.Next()) {
    const PacketCheck::Judgement judged = check.Judge(*in.pkt);
    const PacketVerdict verdict = judged.verdict;
    if (verdict == PacketVerdict::Plays) {
      if (judged.rate > 0) atOwnRate[judged.rate] += judged.frames;
      else total += in.pkt->duration;
      // What the decoder drops of the packet's frame (it drops nothing of a
      // packet it refuses).
      size_t size = 0;
      const uint8_t* side = ff().av_packet_get_side_data(in.pkt, AV_PKT_DATA_SKIP_SAMPLES, &size);
      if (side != nullptr && size >= 8) skipped += int64_t(AV_RL32(side)) + int64_t(AV_RL32(side + 4));
    }
    ff().av_packet_unref(in.pkt);
    if (verdict == PacketVerdict::Doubtful) return {DecodedFrames(path), true};
  }
  int64_t source = ff().av_rescale_q(total, st->time_base, perFrame) - skipped;
  if (source <= 0 && atOwnRate.empty() && st->duration != AV_NOPTS_VALUE)
    source = ff().av_rescale_q(st->duration, st->time_base, perFrame);
  int64_t frames = source > 0 ? toOutput(source) : 0;
  for (const auto& [ownRate, count] : atOwnRate) frames += int64_t(std::llround(double(count) * kSampleRate / ownRate));
  return {frames > 0 ? frames : -1, false};
}

}  // namespace platform::media
