#pragma once
// Files that are not cue files of the kind they are named as, for the tests
// of the cue file readers: random bytes (always the same ones, from a fixed
// seed), a plain text, and the fixtures of the other kinds.
#include <QByteArray>
#include <QString>
#include <random>
#include <vector>

#include "tests/support/TestSupport.h"

namespace cuefilesamples {

// `size` bytes from a generator with a fixed seed.
inline QByteArray RandomBytes(int size, unsigned seed = 40) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  QByteArray bytes;
  bytes.reserve(size);
  for (int i = 0; i < size; ++i) bytes.append(static_cast<char>(byte(generator)));
  return bytes;
}

inline QByteArray PlainText() { return "These are notes for the show.\nNothing here has a time.\n"; }

struct Sample {
  const char* what;
  QByteArray bytes;
};

// Random bytes of several sizes, a plain text, and the fixtures of every cue
// file kind; a reader skips those of its own kind (`ownFixture` names it).
inline std::vector<Sample> NotOfTheKind(const QString& ownFixture) {
  std::vector<Sample> samples{
      {"random bytes", RandomBytes(4096)},
      {"a few random bytes", RandomBytes(64, 7)},
      {"a plain text", PlainText()},
  };
  const struct {
    const char* what;
    const char* fixture;
  } others[] = {
      {"a light show", "lighting/lightshows/version6.lsh"},
      {"a 32-channel light show without fade speeds", "lighting/lightshows/version3.lsh"},
      {"a MIDI event sequence", "midievents/sequences/Show.mds"},
      {"a hotkey sequence", "hotkeys/sequences/Show.hks"},
      {"a lyric file", "lyrics/v4/Full.ly4"},
  };
  for (const auto& o : others) {
    if (QString::fromLatin1(o.fixture).startsWith(ownFixture)) continue;
    samples.push_back({o.what, testsupport::ReadFile(testsupport::TestFixture(QString::fromLatin1(o.fixture)))});
  }
  return samples;
}

}  // namespace cuefilesamples
