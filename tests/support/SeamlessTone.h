#pragma once
// A sound for measuring hand-overs where the sound is resampled on its way
// (a server at another rate than the engine's), so that no recorded sample
// can be compared with a song's own: two sines whose periods (100 and 7
// engine frames) both fit a whole number of times into kSeamlessStep. Songs
// whose lengths are multiples of it loop, and follow one another, without a
// seam: what the server takes is one unbroken sound. A frame lost, doubled
// or overlapped at a hand-over moves the phase of what follows by a whole
// engine frame, which a fit over a window of the recording finds to a small
// part of a frame; a window that straddles a fault holds more than the two
// sines.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/media/AudioOutput.h"

namespace mediatest {

inline constexpr int64_t kSeamlessStep = 700;
inline constexpr double kSeamlessLow = 441.0, kSeamlessHigh = 6300.0;

// The sound at engine frame `frame` (both channels alike).
inline int16_t SeamlessSample(int64_t frame, int) {
  const double t = double(frame) / platform::media::kSampleRate;
  return int16_t(std::lround(9000 * (std::sin(2 * std::numbers::pi * kSeamlessLow * t) +
                                     std::sin(2 * std::numbers::pi * kSeamlessHigh * t))));
}

// Over a window of a recording (interleaved stereo, left channel used) at
// `rate`: where the sound's frame 0 lies, in engine frames modulo each
// sine's period, as each sine's phase gives it, and the root mean square of
// what the two sines leave unexplained.
struct SeamlessFit {
  double start[2];
  double residual;
};

inline SeamlessFit FitSeamless(const std::vector<float>& rec, int64_t from, int frames, int rate) {
  const double w[2] = {2 * std::numbers::pi * kSeamlessLow / rate, 2 * std::numbers::pi * kSeamlessHigh / rate};
  auto basis = [&](int64_t f, double out[4]) {
    out[0] = std::sin(w[0] * double(f));
    out[1] = std::cos(w[0] * double(f));
    out[2] = std::sin(w[1] * double(f));
    out[3] = std::cos(w[1] * double(f));
  };
  // Least squares of sin and cos of both sines: the 4 x 4 normal equations.
  double m[4][5] = {};
  for (int64_t f = from; f < from + frames; ++f) {
    double b[4];
    basis(f, b);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) m[i][j] += b[i] * b[j];
      m[i][4] += b[i] * rec[size_t(2 * f)];
    }
  }
  for (int i = 0; i < 4; ++i) {
    int pivot = i;
    for (int r = i + 1; r < 4; ++r)
      if (std::fabs(m[r][i]) > std::fabs(m[pivot][i])) pivot = r;
    std::swap(m[i], m[pivot]);
    for (int r = 0; r < 4; ++r) {
      if (r == i) continue;
      const double k = m[r][i] / m[i][i];
      for (int c = i; c < 5; ++c) m[r][c] -= k * m[i][c];
    }
  }
  double x[4];
  for (int i = 0; i < 4; ++i) x[i] = m[i][4] / m[i][i];
  double sum = 0;
  for (int64_t f = from; f < from + frames; ++f) {
    double b[4];
    basis(f, b);
    const double e = rec[size_t(2 * f)] - (x[0] * b[0] + x[1] * b[1] + x[2] * b[2] + x[3] * b[3]);
    sum += e * e;
  }
  SeamlessFit fit{};
  fit.residual = std::sqrt(sum / frames);
  // a sin(w f) + b cos(w f) = A sin(w (f - s)): s = -atan2(b, a) / w.
  for (int i = 0; i < 2; ++i)
    fit.start[i] = -std::atan2(x[2 * i + 1], x[2 * i]) / w[i] * platform::media::kSampleRate / rate;
  return fit;
}

// How far (engine frames) the sound of window `b` lies from where window `a`
// had it: the larger of the two sines' shifts, each within half its period.
inline double SeamlessShift(const SeamlessFit& a, const SeamlessFit& b) {
  double most = 0;
  for (int i = 0; i < 2; ++i) {
    const double period = platform::media::kSampleRate / (i == 0 ? kSeamlessLow : kSeamlessHigh);
    double d = std::fmod(b.start[i] - a.start[i], period);
    if (d > period / 2) d -= period;
    if (d <= -period / 2) d += period;
    most = std::max(most, std::fabs(d));
  }
  return most;
}

}  // namespace mediatest
