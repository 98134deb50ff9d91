/*
 * Turns a stretch of a movie's sound, given in seconds, into one unsigned 8-bit mono sample per
 * frame. The size query and the conversion get their frame range from the same helper, so a
 * successful run hands over exactly the size announced. Decoded floats are mixed down into one
 * fixed buffer, which goes to the caller's callback piece by piece. The QByteArray version is that
 * callback form with an appending callback.
 */
#include "platform/media/RawSoundData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/media/AudioOutput.h"
#include "platform/media/FFmpegSource.h"

namespace platform::media {

namespace {

constexpr int kBlock = 8192;

struct Stretch {
  int64_t first = 0;
  int64_t count = 0;
};

// Clamps to the movie: with 10 seconds of sound, start 8 and length 5 give 2 seconds of frames. A
// negative start counts as 0 without shortening the length.
Stretch StretchOf(const Movie& movie, double start, double length) {
  const int64_t total = movie.FrameCount();
  const int64_t first = std::clamp<int64_t>(int64_t(std::llround(std::max(start, 0.0) * kSampleRate)), 0, total);
  const int64_t last =
      std::clamp<int64_t>(first + int64_t(std::llround(std::max(length, 0.0) * kSampleRate)), first, total);
  return {first, last - first};
}

}  // namespace

int64_t RawSoundDataSize(const Movie& movie, double start, double length) {
  return StretchOf(movie, start, length).count;
}

bool RawSoundDataBlocks(const Movie& movie, double start, double length, const RawSoundBlock& block,
                        const std::function<void(double)>& progress, const std::atomic<bool>* cancel) {
  // Plain copies: lambdas below use them, and not every compiler lets a lambda
  // capture a structured binding.
  const auto stretch = StretchOf(movie, start, length);
  const int64_t first = stretch.first, want = stretch.count;
  auto src = movie.CreateSource();
  if (!src || (first > 0 && !src->Seek(first))) return false;

  // Reused for each piece, so the callback must copy what it wants to keep before it returns.
  std::array<uint8_t, kBlock> out;
  int64_t done = 0;
  int64_t nextReport = 0;
  if (progress) progress(0.0);
  const auto cancelled = [&] { return cancel != nullptr && cancel->load(std::memory_order_relaxed); };
  const auto handOver = [&](int n) -> bool {
    if (!block(out.data(), n)) return false;
    done += n;
    if (progress && done >= nextReport) {
      // `want` can't be zero here, as pieces are handed over only while frames are still owed.
      progress(double(done) / double(want));
      nextReport = done + kSampleRate;  // about once a second of audio
    }
    return true;
  };
  // Half of each channel scaled to +-128 around 128, rounded; written so
  // that the compiler can vectorise it. Never more than the stretch holds.
  const auto convert = [&](const float* l, const float* r, int n) -> bool {
    n = int(std::min<int64_t>(n, want - done));
    for (int at = 0; at < n;) {
      if (cancelled()) return false;
      const int m = std::min(n - at, kBlock);
      for (int i = 0; i < m; ++i) {
        // The extra 0.5 makes the truncating cast round: silence gives 128, both channels at 1.0
        // give 256.5, clamped to 255, and both at -1.0 give 0.
        const float v = std::min(std::max((l[at + i] + r[at + i]) * 64.0f + 128.5f, 0.0f), 255.0f);
        out[size_t(i)] = uint8_t(int(v));
      }
      if (!handOver(m)) return false;
      at += m;
    }
    return true;
  };
  auto* ff = dynamic_cast<FFmpegSource*>(src.get());
  // The planar read serves only stretches from frame 0; after a seek, or with another source,
  // interleaved frames are split by hand.
  if (ff != nullptr && first == 0) {
    if (ff->ReadPlanar(want, convert) < 0) return false;
  } else {
    std::vector<float> buf(size_t(kBlock) * kChannels), left(kBlock), right(kBlock);
    while (done < want) {
      const int n = src->Read(buf.data(), int(std::min<int64_t>(kBlock, want - done)));
      // Ends the loop without failing the call; the padding below supplies the remaining samples.
      if (n <= 0) break;
      for (int i = 0; i < n; ++i) {
        left[size_t(i)] = buf[size_t(2 * i)];
        right[size_t(i)] = buf[size_t(2 * i + 1)];
      }
      if (!convert(left.data(), right.data(), n)) return false;
    }
  }
  // Decodable audio that ended early: the rest is silence.
  out.fill(128);
  while (done < want) {
    if (cancelled()) return false;
    if (!handOver(int(std::min<int64_t>(kBlock, want - done)))) return false;
  }
  if (progress) progress(1.0);
  return true;
}

std::optional<QByteArray> RawSoundData(const Movie& movie, double start, double length,
                                       const std::function<void(double)>& progress,
                                       const std::atomic<bool>* cancel) {
  QByteArray out;
  out.reserve(qsizetype(RawSoundDataSize(movie, start, length)));
  const bool ok = RawSoundDataBlocks(
      movie, start, length,
      [&](const uint8_t* samples, int count) {
        out.append(reinterpret_cast<const char*>(samples), count);
        return true;
      },
      progress, cancel);
  // After a failure or cancel the samples gathered so far are dropped, never returned as a shorter
  // result.
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace platform::media
