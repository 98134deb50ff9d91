#pragma once
// A movie's sound as 8-bit unsigned mono samples at 44.1 kHz (128 = silence),
// the form the waveform views draw from. Decoded in a stream, block by block:
// the song is never held decoded at full resolution.
#include <QByteArray>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/media/Movie.h"

namespace platform::media {

// Receives the next `count` samples (a few thousand at most); returning false
// ends the stream.
using RawSoundBlock = std::function<bool(const uint8_t* samples, int count)>;

// How many samples the stretch from `start` seconds for `length` seconds holds
// (clamped to the movie): what RawSoundDataBlocks streams and RawSoundData
// returns, known before any decoding.
int64_t RawSoundDataSize(const Movie& movie, double start, double length);

// Streams the samples of that stretch to `block`, in order, from one decoder.
// Exactly RawSoundDataSize samples in all: when the decodable audio ends
// early, the rest comes as silence. `progress` gets the fraction done (0-1)
// now and then; a set `cancel` ends the work. False when cancelled, when
// `block` asked to stop, or when the file can no longer be read.
bool RawSoundDataBlocks(const Movie& movie, double start, double length, const RawSoundBlock& block,
                        const std::function<void(double)>& progress = {},
                        const std::atomic<bool>* cancel = nullptr);

// The same samples in one array. Empty optional when cancelled or when the
// file can no longer be read.
std::optional<QByteArray> RawSoundData(const Movie& movie, double start, double length,
                                       const std::function<void(double)>& progress = {},
                                       const std::atomic<bool>* cancel = nullptr);

}  // namespace platform::media
