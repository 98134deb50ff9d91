#pragma once
// A movie's sound as 8-bit unsigned mono samples at 44.1 kHz (128 = silence),
// the form the waveform views draw from. Decoded in a stream, block by block:
// the song is never held decoded at full resolution.
#include <QByteArray>
#include <atomic>
#include <functional>
#include <optional>

#include "platform/media/Movie.h"

namespace platform::media {

// From `start` seconds for `length` seconds (clamped to the movie). `progress`
// gets the fraction done (0-1) now and then; a set `cancel` ends the work.
// Empty optional when cancelled or when the file can no longer be read.
std::optional<QByteArray> RawSoundData(const Movie& movie, double start, double length,
                                       const std::function<void(double)>& progress = {},
                                       const std::atomic<bool>* cancel = nullptr);

}  // namespace platform::media
