#pragma once
// Audio files of known content for the media tests, written from bytes.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform::media {
class Movie;
}

namespace mediatest {

// Sample value of frame n (same on every channel), 16-bit.
using SampleFn = std::function<int16_t(int64_t frame, int channel)>;

// A ramp that names its own frame: frame n holds n - 16000 (wrapping every 32000).
int16_t RampSample(int64_t frame, int channel);
// Frame index read back from an engine sample made from RampSample.
int64_t RampIndex(float sample);

QByteArray MakeWav(int64_t frames, int rate, int channels, const SampleFn& fn = RampSample);
QByteArray MakeAiff(int64_t frames, int rate, int channels, const SampleFn& fn = RampSample);

// Writes the bytes below the test's home; returns the path.
QString WriteTestFile(const QString& name, const QByteArray& bytes);

// Encodes a sine tone of `frames` frames as MP3 with FFmpeg's encoder; empty
// when this FFmpeg has no MP3 encoder.
QByteArray MakeMp3(int64_t frames, int rate);
// The same tone as AAC in an M4A file.
QByteArray MakeM4a(int64_t frames, int rate);
// The same tone in a file of the kind the extension names ("mp3", "m4a",
// "aac" for an ADTS stream, "wav", "aif"), through FFmpeg's encoder and muxer; empty when this FFmpeg
// has none for it.
QByteArray MakeEncodedTone(const char* extension, int64_t frames, int rate);

// One compressed frame (an MP3's 1152) at 44.1 kHz: how near a song's length
// must come to what decodes.
inline constexpr int64_t kFrameBlock = 1152;

// The frames a fresh decoder of the movie gives from its start to its end;
// -1 when it cannot make one.
int64_t DecodedFrames(const platform::media::Movie& movie);

// Waits, within a bound far beyond any machine's need (20 s), for `done`,
// which audio threads make true; false when it never became true.
bool Eventually(const std::function<bool()>& done);

// Frame n holds n + 1 on the left and its negative on the right: never silent,
// so that a lost, repeated or late frame shows, and swapped channels too.
inline int16_t CountingSample(int64_t frame, int channel) {
  const auto v = int16_t(1 + frame % 32000);
  return channel == 0 ? v : int16_t(-v);
}

// Index of the first frame of an interleaved stereo recording that holds
// sound; the recording's frame count when none does.
inline size_t FirstSound(const std::vector<float>& s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] != 0.0f) return i / 2;
  return s.size() / 2;
}

}  // namespace mediatest
