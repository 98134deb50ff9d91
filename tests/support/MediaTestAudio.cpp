/*
 * Builds WAV and AIFF files in memory byte by byte, so that a test knows the value each sample
 * should come back with. Both builders write a header whose sizes follow from the frame count,
 * then ask the sample function for one 16-bit value per frame and channel. The other helpers put
 * such bytes on disk, count the frames a movie decodes to and poll for a condition with a time
 * limit.
 */
#include "tests/support/MediaTestAudio.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <thread>
#include <cmath>
#include <vector>

#include "platform/media/Movie.h"
#include "tests/support/TestSupport.h"

namespace mediatest {

int16_t RampSample(int64_t frame, int) { return int16_t(frame % 32000 - 16000); }

// Undoes RampSample within one period only: frame 32005 holds -15995 and reads back as 5. Rounding
// absorbs a small float error in the sample.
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
  // The exponent is biased by 16383 and the leading 1 stays in the mantissa, hence exp - 1: 44100
  // gives exp 16 and a field of 16398.
  Be16(b, uint16_t(exp - 1 + 16383));
  for (int i = 7; i >= 0; --i) b.append(char((mant >> (8 * i)) & 0xFF));
}
}  // namespace

QByteArray MakeWav(int64_t frames, int rate, int channels, const SampleFn& fn) {
  const uint32_t data = uint32_t(frames * channels * 2);
  QByteArray b("RIFF");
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
  // The form type takes 4 bytes, COMM 8 + 18, and SSND 8 + 8 before its samples.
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


bool Eventually(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

int64_t DecodedFrames(const platform::media::Movie& movie) {
  auto source = movie.CreateSource();
  if (!source) return -1;
  // Read counts frames, so 4096 of them in stereo need twice as many floats.
  std::vector<float> buffer(4096 * 2);
  int64_t total = 0;
  for (int n; (n = source->Read(buffer.data(), 4096)) > 0;) total += n;
  return total;
}

}  // namespace mediatest
