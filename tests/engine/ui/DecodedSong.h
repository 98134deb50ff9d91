#pragma once
// A song's sound as the engine decodes it on its own, to compare with what
// the output rendered.
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "platform/media/Movie.h"

namespace testsupport {

// The left channel of the song at `path`.
inline std::vector<float> Decoded(const QString& path) {
  std::shared_ptr<platform::media::Movie> movie = platform::media::Movie::Open(path);
  EXPECT_TRUE(movie) << path.toStdString();
  std::vector<float> left;
  if (!movie) return left;
  std::unique_ptr<platform::media::AudioSource> source = movie->CreateSource();
  std::vector<float> block(4096 * 2);
  for (int n; (n = source->Read(block.data(), 4096)) > 0;)
    for (int i = 0; i < n; ++i) left.push_back(block[2 * i]);
  return left;
}

}  // namespace testsupport
