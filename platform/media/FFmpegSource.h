#pragma once
// Audio files through FFmpeg, as 44.1 kHz stereo float.
extern "C" {
#include <libavutil/channel_layout.h>
}
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/media/Movie.h"

struct AVFormatContext;
struct AVCodecContext;
struct SwrContext;
struct AVPacket;
struct AVFrame;

namespace platform::media {

// Sample rates FFmpeg's decoders really produce, in Hz. A header that claims
// another rate belongs to a damaged file: resampling from it would take
// seconds and gigabytes.
constexpr double kLowestSourceRate = 1000;
constexpr double kHighestSourceRate = 768000;
constexpr bool IsDecodableSampleRate(double rate) { return rate >= kLowestSourceRate && rate <= kHighestSourceRate; }

// What an audio file is, as its container and its audio stream tell it.
struct AudioFileFacts {
  QString container;             // FFmpeg's name of the container: "mp3", "mov,mp4,m4a,3gp,3g2,mj2", "aac"
  QString containerDescription;  // its long name ("QuickTime / MOV")
  QString codec;                 // the stream's codec and profile: "AAC LC", "MP3", "FLAC"
  int sampleRate = 0;            // Hz
  int channels = 0;
  int64_t bitRate = 0;           // bits per second; 0 when the file does not tell
  QString encoder;               // the container's encoder tag; empty when it has none
};

// The facts of the file's audio stream; false when FFmpeg cannot open the
// file or finds no audio in it.
bool ReadAudioFileFacts(const QString& path, AudioFileFacts* facts);

class FFmpegSource : public AudioSource {
 public:
  FFmpegSource() = default;
  ~FFmpegSource() override;
  FFmpegSource(const FFmpegSource&) = delete;
  FFmpegSource& operator=(const FFmpegSource&) = delete;

  // False when the file cannot be opened, holds no decodable audio or
  // claims a sample rate no decoder produces.
  bool Open(const QString& path);
  bool Seek(int64_t frame) override;
  int Read(float* out, int frames) override;

  // Hands the next `frames` frames to `sink` as left and right channels
  // (44.1 kHz float), straight from the decoder when its output is already in
  // that form; for reading a whole song fast. Use from the start of the song
  // or after Read, not after a Seek. Returns the frames handed over, or -1
  // when `sink` returned false.
  using PlanarSink = std::function<bool(const float* left, const float* right, int frames)>;
  int64_t ReadPlanar(int64_t frames, const PlanarSink& sink);

  // Seek finds its place by decoding up to it (on from where the source
  // stands, or from the start), not from the packets' times: for a file
  // whose packets cannot be taken at their word (ProbeLength's `decoded`),
  // whose times then disagree with what decodes before them.
  void FindPlacesByDecoding(bool on) { placesByDecoding_ = on; }

  // Length of the file's decoded audio in 44.1 kHz frames, or -1 when the file
  // cannot be opened or holds no decodable audio: what plays, whatever the
  // file's header or container promise. `decoded` tells that the file had to
  // be decoded through to learn it (its packets could not be taken at their
  // word); a sound file is otherwise measured from its header or its packets.
  struct Length {
    int64_t frames = -1;
    bool decoded = false;
  };
  static Length ProbeLength(const QString& path);
  static int64_t ProbeFrames(const QString& path) { return ProbeLength(path).frames; }

 private:
  bool NextFrame();
  bool DecodeMore();
  // Appends the frame's samples, converted, to pending_; nullptr hands over
  // what the resampler still holds.
  bool Convert(const AVFrame* frame);
  void FreeResampler();
  void Close();

  AVFormatContext* fmt_ = nullptr;
  AVCodecContext* dec_ = nullptr;
  SwrContext* swr_ = nullptr;
  // What swr_ was made for: the input's channel layout, sample format and rate.
  AVChannelLayout swrLayout_{};
  int swrFormat_ = -1;
  int swrRate_ = 0;
  AVPacket* pkt_ = nullptr;
  AVFrame* frame_ = nullptr;
  QString path_;
  int stream_ = -1;
  std::vector<float> pending_;  // converted frames not yet read
  size_t pendingPos_ = 0;       // in frames
  int64_t nextIndex_ = 0;       // song frame of pending_[pendingPos_]
  int64_t discardUntil_ = 0;    // frames before this one are dropped (after a seek)
  bool needIndex_ = false;      // take nextIndex_ from the next frame's time stamp
  bool draining_ = false;
  bool eof_ = false;
  bool placesByDecoding_ = false;
};

}  // namespace platform::media
