#include "platform/media/RawSoundData.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/media/AudioOutput.h"
#include "platform/media/FFmpegSource.h"

namespace platform::media {

std::optional<QByteArray> RawSoundData(const Movie& movie, double start, double length,
                                       const std::function<void(double)>& progress,
                                       const std::atomic<bool>* cancel) {
  const int64_t total = movie.FrameCount();
  const int64_t first = std::clamp<int64_t>(int64_t(std::llround(std::max(start, 0.0) * kSampleRate)), 0, total);
  const int64_t last =
      std::clamp<int64_t>(first + int64_t(std::llround(std::max(length, 0.0) * kSampleRate)), first, total);
  const int64_t want = last - first;
  auto src = movie.CreateSource();
  if (!src || (first > 0 && !src->Seek(first))) return std::nullopt;

  QByteArray out(qsizetype(want), char(128));
  auto* dst = reinterpret_cast<uint8_t*>(out.data());
  constexpr int kBlock = 8192;
  int64_t done = 0;
  int64_t nextReport = 0;
  if (progress) progress(0.0);
  // Half of each channel scaled to +-128 around 128, rounded; written so
  // that the compiler can vectorise it.
  const auto convert = [&](const float* l, const float* r, int n) -> bool {
    if (cancel != nullptr && cancel->load()) return false;
    uint8_t* d = dst + done;
    for (int i = 0; i < n; ++i) {
      const float v = std::min(std::max((l[i] + r[i]) * 64.0f + 128.5f, 0.0f), 255.0f);
      d[i] = uint8_t(int(v));
    }
    done += n;
    if (progress && done >= nextReport) {
      progress(double(done) / double(want));
      nextReport = done + kSampleRate;  // about once a second of audio
    }
    return true;
  };
  auto* ff = dynamic_cast<FFmpegSource*>(src.get());
  if (ff != nullptr && first == 0) {
    if (ff->ReadPlanar(want, convert) < 0) return std::nullopt;
  } else {
    std::vector<float> buf(size_t(kBlock) * kChannels), left(kBlock), right(kBlock);
    while (done < want) {
      const int n = src->Read(buf.data(), int(std::min<int64_t>(kBlock, want - done)));
      if (n <= 0) break;  // decodable audio ended early: the rest stays silent
      for (int i = 0; i < n; ++i) {
        left[size_t(i)] = buf[size_t(2 * i)];
        right[size_t(i)] = buf[size_t(2 * i + 1)];
      }
      if (!convert(left.data(), right.data(), n)) return std::nullopt;
    }
  }
  if (progress) progress(1.0);
  return out;
}

}  // namespace platform::media
