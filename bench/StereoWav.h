#pragma once
// A WAV file the show benchmarks play: 16-bit stereo at the engine's rate,
// each frame's left sample given by `left` and the right one its negative
// (or given by `right`).
#include <QByteArray>
#include <cstdint>
#include <functional>

#include "platform/media/AudioOutput.h"

namespace benchshow {

inline QByteArray StereoWav(int64_t frames, const std::function<int16_t(int64_t frame)>& left,
                            const std::function<int16_t(int64_t frame)>& right = nullptr) {
  QByteArray wav;
  auto u32 = [&](quint32 v) {
    for (int i = 0; i < 4; ++i) wav.append(char((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](quint16 v) {
    wav.append(char(v & 0xFF));
    wav.append(char(v >> 8));
  };
  constexpr int rate = platform::media::kSampleRate;
  wav.append("RIFF");
  u32(quint32(36 + frames * 4));
  wav.append("WAVEfmt ");
  u32(16);
  u16(1);
  u16(2);
  u32(rate);
  u32(rate * 4);
  u16(4);
  u16(16);
  wav.append("data");
  u32(quint32(frames * 4));
  wav.reserve(int(wav.size() + frames * 4));
  for (int64_t n = 0; n < frames; ++n) {
    const int16_t v = left(n);
    for (const int16_t s : {v, right ? right(n) : int16_t(-v)}) u16(quint16(s));
  }
  return wav;
}

}  // namespace benchshow
