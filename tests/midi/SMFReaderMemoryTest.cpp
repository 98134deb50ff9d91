// How much memory the reader holds at its peak while it reads a large song,
// beside the file's bytes: every allocation through operator new of this
// test program is counted (the tables are vectors; the file's bytes, which
// the caller holds, are not counted).
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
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

void* AllocateAligned(size_t n, std::align_val_t a) {
  void* p = nullptr;
  const size_t alignment = std::max(size_t(a), sizeof(void*));
  if (posix_memalign(&p, alignment, n == 0 ? 1 : n) != 0) throw std::bad_alloc();
  Allocated(p);
  return p;
}

template <typename F>
void* NoThrow(F allocate) noexcept {
  try {
    return allocate();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  liveBytes.fetch_sub(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

// Every replaceable form: a form left out keeps the runtime's own, whose
// blocks then come back through ours (or the other way round), which the
// address sanitizer stops as a mismatch, and whose bytes go uncounted.
void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return NoThrow([n] { return Allocate(n); }); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return NoThrow([n] { return Allocate(n); }); }
void* operator new(size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return NoThrow([n, a] { return AllocateAligned(n, a); });
}
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return NoThrow([n, a] { return AllocateAligned(n, a); });
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }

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

// Each form of new is counted and each matching form of delete gives the
// bytes back: one the counter missed would leave the peak above short.
TEST(SMFReaderMemory, EveryFormOfNewAndDeleteGoesThroughTheCounter) {
  struct alignas(64) Wide {
    char bytes[200];
  };
  struct Form {
    const char* name;
    void* (*make)();
    void (*release)(void*);
    size_t size;
  };
  const Form forms[] = {
      {"new", [] { return static_cast<void*>(new char(1)); }, [](void* p) { delete static_cast<char*>(p); }, 1},
      {"new[]", [] { return static_cast<void*>(new char[300]); }, [](void* p) { delete[] static_cast<char*>(p); },
       300},
      {"new nothrow", [] { return static_cast<void*>(new (std::nothrow) char(1)); },
       [](void* p) { delete static_cast<char*>(p); }, 1},
      {"new[] nothrow", [] { return static_cast<void*>(new (std::nothrow) char[300]); },
       [](void* p) { delete[] static_cast<char*>(p); }, 300},
      {"aligned new", [] { return static_cast<void*>(new Wide()); }, [](void* p) { delete static_cast<Wide*>(p); },
       sizeof(Wide)},
      {"aligned new[]", [] { return static_cast<void*>(new Wide[3]()); },
       [](void* p) { delete[] static_cast<Wide*>(p); }, 3 * sizeof(Wide)},
      {"aligned new nothrow", [] { return static_cast<void*>(new (std::nothrow) Wide()); },
       [](void* p) { delete static_cast<Wide*>(p); }, sizeof(Wide)},
      {"aligned new[] nothrow", [] { return static_cast<void*>(new (std::nothrow) Wide[3]()); },
       [](void* p) { delete[] static_cast<Wide*>(p); }, 3 * sizeof(Wide)},
      {"operator new nothrow", [] { return ::operator new(40, std::nothrow); },
       [](void* p) { ::operator delete(p, std::nothrow); }, 40},
      {"operator new aligned nothrow", [] { return ::operator new(40, std::align_val_t(128), std::nothrow); },
       [](void* p) { ::operator delete(p, std::align_val_t(128), std::nothrow); }, 40},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    const size_t before = liveBytes.load();
    void* p = form.make();
    ASSERT_NE(p, nullptr);
    const size_t during = liveBytes.load();
    EXPECT_GE(during, before + form.size);
    form.release(p);
    EXPECT_EQ(liveBytes.load(), before);
  }
  void* wide = ::operator new(40, std::align_val_t(128));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 128, 0u);
  ::operator delete(wide, std::align_val_t(128));
}
