// How much memory the reader holds at its peak while it reads a large song,
// beside the file's bytes: every allocation through operator new of this
// test program is counted (the tables are vectors; the file's bytes, which
// the caller holds, are not counted).
#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "midi/StandardMIDIFile.h"
#include "tests/support/midi/SmfWriter.h"

namespace {

std::atomic<size_t> liveBytes{0};
std::atomic<size_t> peakBytes{0};
std::atomic<bool> watching{false};

void Allocated(void* p) {
  const size_t now = liveBytes.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  if (!watching.load(std::memory_order_relaxed)) return;
  size_t peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
}

void* Allocate(size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  Allocated(p);
  return p;
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  liveBytes.fetch_sub(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }

namespace {

// 16 tracks of note events, one channel each, with 1- and 2-byte delta
// times and running status now and then, and tempo changes in track 1: the
// tracks interleave all through the song.
QByteArray SixteenTracks(int perTrack) {
  const auto be = [](quint32 v, int n) {
    QByteArray b;
    for (int i = n - 1; i >= 0; --i) b += char((v >> (8 * i)) & 0xFF);
    return b;
  };
  QByteArray file = QByteArray("MThd") + be(6, 4) + be(1, 2) + be(16, 2) + be(480, 2);
  for (int t = 0; t < 16; ++t) {
    QByteArray track;
    for (int i = 0; i < perTrack; ++i) {
      track += testsupport::Vlq(quint32((i * 37 + t) % 300));
      if (t == 0 && i % 1000 == 0) track += testsupport::Tempo(quint32(400000 + i)) + testsupport::Vlq(0);
      if (i % 3 != 2) track += char((i % 2 ? 0x80 : 0x90) | t);
      track += char(36 + (i / 2) % 60);
      track += char(i % 2 ? 0 : 100);
    }
    track += QByteArray::fromHex("00FF2F00");
    file += QByteArray("MTrk") + be(quint32(track.size()), 4) + track;
  }
  return file;
}

}  // namespace

// A packed event is 8 bytes: its 4-byte clock and a byte each for kind,
// channel and the two data bytes, which is what the song's tables keep. The
// reading holds no more than that at any moment, besides the file: the
// events are not gathered anywhere before they reach the tables, and no
// time is stored for them.
TEST(SMFReaderMemory, PeakIsTheEventTablesAtEightBytesAnEvent) {
  const QByteArray file = SixteenTracks(12500);
  const auto volumes = MIDIPlayer::ChannelVolumesFromText(QString());
  const size_t before = liveBytes.load();
  peakBytes.store(before);
  watching.store(true);
  size_t held = 0;
  int events = 0;
  {
    const MIDIPlayer::SMFReadResult r = MIDIPlayer::ReadStandardMIDIFile(file, volumes);
    held = liveBytes.load() - before;
    events = r.song.EventCount();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
  }
  watching.store(false);
  const size_t peak = peakBytes.load() - before;
  ASSERT_EQ(events, 16 * 12500);
  const size_t packed = 8 * size_t(events);
  EXPECT_GE(held, packed) << "the song keeps its tables";
  // The tempo map, lyrics and bookkeeping are a few kilobytes.
  EXPECT_LE(peak, packed + 64 * 1024) << "peak " << peak << " bytes for " << events << " events";
}
