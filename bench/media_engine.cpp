// Figures of the media engine, printed:
//  - opening a 5-minute MP3, WAVE, AIFF and M4A with their exact lengths;
//  - waveform data (8-bit mono, 44.1 kHz) of a 5-minute MP3 against decoding
//    the same file to nothing with FFmpeg (target: within 1.2 x);
//  - the cost of reading a playing player's Position;
//  - start latency: PlayMovie() to the first sample handed to the output, on
//    an output whose callbacks run back to back, and on the stand-in output
//    the program uses without a sound card (a real-time Null output, which
//    rests while nothing plays).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/media/AudioOutput.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "platform/media/RawSoundData.h"
#include "tests/support/MediaTestAudio.h"

using namespace platform::media;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A 44.1 kHz stereo MP3 of `seconds` of a tone.
bool EncodeMp3(const QByteArray& path, int seconds) {
  const QByteArray bytes = mediatest::MakeMp3(int64_t(seconds) * 44100, 44100);
  QFile f(QString::fromUtf8(path));
  return !bytes.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What `ffmpeg -i F -f null -` does for audio: demux and decode, output nothing.
int64_t DecodeToNothing(const QByteArray& path) {
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, path.constData(), nullptr, nullptr) < 0) return -1;
  avformat_find_stream_info(fmt, nullptr);
  const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  const AVCodec* codec = avcodec_find_decoder(fmt->streams[index]->codecpar->codec_id);
  AVCodecContext* dec = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(dec, fmt->streams[index]->codecpar);
  avcodec_open2(dec, codec, nullptr);
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  int64_t samples = 0;
  while (av_read_frame(fmt, pkt) >= 0) {
    if (pkt->stream_index == index && avcodec_send_packet(dec, pkt) >= 0)
      while (avcodec_receive_frame(dec, frame) == 0) samples += frame->nb_samples;
    av_packet_unref(pkt);
  }
  avcodec_send_packet(dec, nullptr);
  while (avcodec_receive_frame(dec, frame) == 0) samples += frame->nb_samples;
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&dec);
  avformat_close_input(&fmt);
  return samples;
}

template <class Fn>
double Best(int runs, Fn fn) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    fn();
    best = std::min(best, Seconds(t0, Clock::now()));
  }
  return best;
}

// An output whose callback runs back to back on its own thread and notes when
// it first mixes a sound.
class ProbeOutput : public Output {
 public:
  ProbeOutput() {
    thread_ = std::thread([this] {
      std::vector<float> buf(256 * kChannels);
      while (!quit_) {
        Mix(buf.data(), 256);
        if (armed_ && buf[0] != 0.0f) {
          first_ = Clock::now();
          armed_ = false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
    });
  }
  ~ProbeOutput() override {
    quit_ = true;
    thread_.join();
  }
  QString Name() const override { return "Probe"; }
  void Arm() { armed_ = true; }
  bool Heard() const { return !armed_; }
  Clock::time_point first_;

 private:
  std::atomic<bool> quit_{false}, armed_{false};
  std::thread thread_;
};

// Mixed after the player's voice (added after it, so in a later slot): sees
// the block as mixed so far, adds nothing and never keeps the output busy.
class FirstSoundProbe : public Voice {
 public:
  void Render(float* mix, int) override {
    if (armed_ && mix[0] != 0.0f) {
      first_ = Clock::now();
      armed_ = false;
    }
  }
  bool Busy() const override { return false; }
  void Arm() { armed_ = true; }
  bool Heard() const { return !armed_; }
  Clock::time_point first_;

 private:
  std::atomic<bool> armed_{false};
};

// Median and maximum of PlayMovie to the first sample of the song mixed, over
// `runs` starts from places the decoder has run ahead to, and over as many
// right after a seek; `restMs` after each stop, for an output that rests.
template <class Probe>
void StartLatency(const char* what, Probe& probe, MoviePlayer& player, int runs, int restMs) {
  std::vector<double> warm, seek;
  for (int i = 0; i < runs; ++i) {
    player.SetPosition(10.0 * i);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the decoder has run ahead
    probe.Arm();
    auto t0 = Clock::now();
    player.PlayMovie();
    while (!probe.Heard()) std::this_thread::yield();
    warm.push_back(Seconds(t0, probe.first_) * 1000);
    player.StopMovie();
    std::this_thread::sleep_for(std::chrono::milliseconds(restMs));

    probe.Arm();
    t0 = Clock::now();
    player.SetPosition(10.0 * i + 5.0);  // a seek right before the start
    player.PlayMovie();
    while (!probe.Heard()) std::this_thread::yield();
    seek.push_back(Seconds(t0, probe.first_) * 1000);
    player.StopMovie();
    std::this_thread::sleep_for(std::chrono::milliseconds(restMs));
  }
  std::sort(warm.begin(), warm.end());
  std::sort(seek.begin(), seek.end());
  std::printf("start latency on %s (PlayMovie to first sample handed to the output), median/max of %d: "
              "prepared %.2f/%.2f ms, right after a seek %.2f/%.2f ms\n",
              what, runs, warm[size_t(runs / 2)], warm.back(), seek[size_t(runs / 2)], seek.back());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QByteArray mp3 = (dir.path() + "/five-minutes.mp3").toUtf8();
  std::printf("encoding a 5-minute MP3...\n");
  if (!EncodeMp3(mp3, 300)) {
    std::printf("no MP3 encoder in this FFmpeg\n");
    return 1;
  }
  std::shared_ptr<Movie> movie;
  const double tOpen = Best(3, [&] { movie = Movie::Open(QString::fromUtf8(mp3)); });
  if (!movie) return 1;
  std::printf("open with exact duration: %.1f ms (duration %.3f s)\n", tOpen * 1000, movie->Duration());
  // The other kinds of song, five minutes each: their lengths come from their
  // headers or packets, not from decoding them.
  {
    const int64_t frames = int64_t(300) * 44100;
    const struct {
      const char* name;
      QByteArray bytes;
    } songs[] = {{"five-minutes.wav", mediatest::MakeEncodedTone("wav", frames, 44100)},
                 {"five-minutes.aif", mediatest::MakeEncodedTone("aif", frames, 44100)},
                 {"five-minutes.m4a", mediatest::MakeEncodedTone("m4a", frames, 44100)},
                 {"five-minutes.aac", mediatest::MakeEncodedTone("aac", frames, 44100)}};
    for (const auto& song : songs) {
      if (song.bytes.isEmpty()) continue;
      const QString path = dir.path() + "/" + song.name;
      QFile f(path);
      if (!f.open(QIODevice::WriteOnly) || f.write(song.bytes) != song.bytes.size()) return 1;
      f.close();
      std::shared_ptr<Movie> other;
      const double t = Best(7, [&] { other = Movie::Open(path); });
      std::printf("open %s: %.1f ms (duration %.3f s)\n", song.name, t * 1000, other ? other->Duration() : -1.0);
    }
  }

  // Alternated, best of five each, so that a busy machine weighs on both alike.
  double tNull = 1e9, tWave = 1e9;
  size_t bytes = 0;
  for (int round = 0; round < 5; ++round) {
    tNull = std::min(tNull, Best(1, [&] { DecodeToNothing(mp3); }));
    tWave = std::min(tWave, Best(1, [&] { bytes = RawSoundData(*movie, 0, movie->Duration())->size(); }));
  }
  std::printf("waveform data: %.3f s (%zu bytes); FFmpeg decode to nothing: %.3f s; ratio %.2f (target <= 1.20)\n",
              tWave, bytes, tNull, tWave / tNull);
  const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
  if (!ffmpeg.isEmpty()) {
    const double tCli = Best(3, [&] {
      QProcess p;
      p.start(ffmpeg, {"-v", "quiet", "-i", QString::fromUtf8(mp3), "-f", "null", "-"});
      p.waitForFinished(-1);
    });
    std::printf("ffmpeg -f null: %.3f s; ratio %.2f\n", tCli, tWave / tCli);
  } else {
    std::printf("(the ffmpeg command is not installed: the baseline is the same decode loop in-process)\n");
  }

  {
    NullOutput out(NullOutput::Clock::RealTime);
    MoviePlayer player;
    player.SetOutput(&out);
    player.SetMovie(movie);
    player.PlayMovie();
    constexpr int kReads = 2000000;
    double sum = 0;
    const auto t0 = Clock::now();
    for (int i = 0; i < kReads; ++i) sum += player.Position();
    const double t = Seconds(t0, Clock::now());
    std::printf("Position read while playing: %.1f ns (checksum %.0f)\n", t / kReads * 1e9, sum > 0 ? 1.0 : 0.0);
    player.StopMovie();
  }

  {
    ProbeOutput out;
    MoviePlayer player;
    player.SetOutput(&out);
    player.SetMovie(movie);
    StartLatency("back-to-back callbacks", out, player, 20, 0);
  }
  {
    NullOutput out(NullOutput::Clock::RealTime);
    MoviePlayer player;
    player.SetOutput(&out);
    player.SetMovie(movie);
    FirstSoundProbe probe;
    out.Add(&probe);
    StartLatency("the stand-in output (no sound card)", probe, player, 20, 30);
    player.SetMovie(nullptr);
    out.Remove(&probe);
  }
  return 0;
}
