#include "platform/media/PlaybackVoice.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/media/HeardFrame.h"

namespace platform::media {

namespace {
bool IsScrubRate(double rate) { return rate < 0 || rate > PlaybackVoice::kMaxAudibleRate; }
}  // namespace

PlaybackVoice::PlaybackVoice(std::shared_ptr<Movie> movie) : movie_(std::move(movie)), ring_(kBlocks) {
  rangeEnd_.store(movie_->FrameCount());
  producer_ = std::thread([this] { Produce(); });
}

PlaybackVoice::~PlaybackVoice() {
  quit_.store(true);
  WakeDecoder();
  if (producer_.joinable()) producer_.join();
}

void PlaybackVoice::WakeDecoder() {
  decoderWake_.fetch_add(1);
  decoderWake_.notify_one();
}

// ---- control side --------------------------------------------------------------

void PlaybackVoice::Start(double rate, bool waitsToFollow) {
  rate_.store(rate);
  // What was rendered before the stop has been heard; this start is not yet.
  // The audio side renders nothing while stopped, so this is the one writer.
  starts_.fetch_add(1);
  NoteBlock(blockGen_.load(), 0, -1.0, rate, 0, 0, wraps_.load());
  ended_.store(false);
  endedNotice_.store(false);
  endedShort_.store(false);
  // The decoder needs no wake: it has filled the ring or is parked at the end.
  playing_.store(true);
  if (waitsToFollow)
    WakeOutput();
  else
    StartOnOutput();
}

void PlaybackVoice::Halt() {
  playing_.store(false);
  while (rendering_.load()) std::this_thread::yield();
}

void PlaybackVoice::SetRate(double rate) { rate_.store(rate); }

void PlaybackVoice::SetPosition(int64_t frame) {
  endedShort_.store(false);
  seekTarget_.store(frame);
  gen_.fetch_add(1);
  WakeDecoder();
  // The audio side lets go of the blocks before the seek, so that the
  // decoder can fill the ring for the next start.
  WakeOutput();
}

void PlaybackVoice::SetRange(int64_t start, int64_t end) {
  rangeStart_.store(start);
  rangeEnd_.store(end);
  WakeDecoder();
}

double PlaybackVoice::Position() const {
  // Until the audio side has taken a new position in, the position is the one asked for.
  const uint32_t gen = gen_.load();
  if (positionGen_.load() != gen) return double(seekTarget_.load());
  return position_.load();
}

// ---- decoder thread -----------------------------------------------------------

void PlaybackVoice::Produce() {
  std::unique_ptr<AudioSource> src = movie_->CreateSource();
  // A new source reads from the start: a first position of 0 needs no seek
  // (which reopens the file, as long again as the opening).
  bool fresh = src != nullptr;
  uint32_t gen = 0;
  int64_t cursor = 0;
  bool parked = false;     // the end mark is out; wait for a seek or looping
  bool needEnd = false;    // the end mark still has to go out
  bool wrapNext = false;   // the next block is the first after going back
  bool emptyPass = false;  // a wrap brought no data: do not spin
  while (true) {
    // Taken before anything is looked at: a wake after this point makes the
    // waits below return at once, so that none is missed.
    const uint32_t seen = decoderWake_.load();
    if (quit_.load()) break;
    rounds_.fetch_add(1, std::memory_order_relaxed);
    const uint32_t g = gen_.load();
    if (g != gen) {
      gen = g;
      cursor = seekTarget_.load();
      if (src && !(fresh && cursor == 0)) src->Seek(cursor);
      fresh = src != nullptr && cursor == 0;
      parked = needEnd = wrapNext = emptyPass = false;
      dataEnd_.store(-1);
    }
    const uint32_t w = writeIndex_.load();
    if (w - readIndex_.load() >= uint32_t(kBlocks)) {
      SleepUntilRoom(seen, w);
      continue;
    }
    Block& b = ring_[w % kBlocks];
    const int64_t start = rangeStart_.load();
    const int64_t end = rangeEnd_.load();
    if (needEnd) {
      b.frames = 0;
      b.start = cursor;
      b.gen = gen;
      b.endMark = true;
      b.wrapped = false;
      writeIndex_.store(w + 1);
      Published();
      needEnd = false;
      parked = true;
      continue;
    }
    if (parked) {
      if (!Looping() || end <= start) {
        Sleep(seen);  // until a seek, a new range or looping
        continue;
      }
      cursor = start;
      fresh = false;
      if (src) src->Seek(start);
      parked = false;
      wrapNext = true;
    }
    const int want = int(std::clamp<int64_t>(end - cursor, 0, kBlockFrames));
    if (want > 0) fresh = false;
    const int got = (want > 0 && src) ? src->Read(b.data, want) : 0;
    if (got > 0) {
      b.frames = got;
      b.start = cursor;
      b.gen = gen;
      b.endMark = false;
      b.wrapped = wrapNext;
      wrapNext = false;
      emptyPass = false;
      cursor += got;
      writeIndex_.store(w + 1);
      Published();
    }
    if (got < want || cursor >= end) {
      // The end of the range (or of the decodable audio): go round again
      // without a gap when looping, else mark the end.
      if (Looping() && end > start && !emptyPass && src) {
        emptyPass = got == 0;
        cursor = start;
        src->Seek(start);
        wrapNext = true;
      } else {
        needEnd = true;
        // The file gave out before the end it promised.
        if (cursor < end) dataEnd_.store(cursor);
      }
    }
  }
}

void PlaybackVoice::SleepUntilRoom(uint32_t seen, uint32_t write) {
  // The ring is full, so no block is being written: their sizes hold still.
  const uint32_t rd = readIndex_.load();
  int64_t queued = 0;
  for (uint32_t i = rd; i != write; ++i) queued += ring_[i % kBlocks].frames;
  // Waking for every block let go would cost a wake-up per block played;
  // a refill of several blocks at a time keeps well ahead all the same.
  uint32_t at = rd;
  while (at - rd < kRefillBlocks && queued > kRefillFrames) queued -= ring_[at++ % kBlocks].frames;
  if (at == rd) at = rd + 1;
  wakeAt_.store(at);
  sleepingForRoom_.store(true);
  // The reader checks the flag after moving on, this thread the read index
  // after raising it: one of the two sees the other.
  if (int32_t(readIndex_.load() - at) < 0) Sleep(seen);
  sleepingForRoom_.store(false);
}

void PlaybackVoice::Sleep(uint32_t seen) {
  sleptOn_.store(seen);
  asleep_.store(true);
  decoderWake_.wait(seen);
  asleep_.store(false);
}

void PlaybackVoice::Published() {
  if (!preparing_.load()) return;
  std::lock_guard<std::mutex> lock(preparedMutex_);
  prepared_.notify_all();
}

// ---- audio side -----------------------------------------------------------------

void PlaybackVoice::ResetReader(int64_t frame) {
  haveS0_ = haveS1_ = s1End_ = false;
  phase_ = 0;
  i0_ = frame;
  readThrough_ = frame;
  blockOffset_ = 0;
}

void PlaybackVoice::ReleaseBlock(uint32_t read) {
  readIndex_.store(read);
  if (sleepingForRoom_.load() && int32_t(read - wakeAt_.load()) >= 0 && sleepingForRoom_.exchange(false))
    WakeDecoder();
}

bool PlaybackVoice::Busy() const {
  if (playing_.load()) return true;
  const uint32_t rd = readIndex_.load();
  return rd != writeIndex_.load() && ring_[rd % kBlocks].gen != gen_.load();
}

void PlaybackVoice::DropStale(uint32_t gen) {
  while (true) {
    const uint32_t rd = readIndex_.load();
    if (rd == writeIndex_.load() || ring_[rd % kBlocks].gen == gen) break;
    blockOffset_ = 0;
    ReleaseBlock(rd + 1);
  }
}

PlaybackVoice::Pull PlaybackVoice::PullFrame(uint32_t gen, float& l, float& r, int64_t& index) {
  while (true) {
    const uint32_t rd = readIndex_.load();
    if (rd == writeIndex_.load()) {
      // The range's last frame is out and nothing goes round: the end,
      // though its mark is not there yet (a decoder that wakes late, or is
      // still in its seek back for a loop whose last pass this was).
      if (ReadToTheEnd()) {
        endAt_ = rangeEnd_.load();
        return Pull::End;
      }
      return Pull::Underrun;
    }
    Block& b = ring_[rd % kBlocks];
    if (b.gen != gen) {
      blockOffset_ = 0;
      ReleaseBlock(rd + 1);
      continue;
    }
    if (blockOffset_ == 0) {
      if (b.endMark) {
        const int64_t at = b.start;
        ReleaseBlock(rd + 1);
        if (Looping()) continue;
        endAt_ = at;
        return Pull::End;
      }
      if (b.wrapped) {
        if (!Looping()) {
          endAt_ = rangeEnd_.load();
          return Pull::End;
        }
        wraps_.fetch_add(1);
      }
    }
    l = b.data[blockOffset_ * kChannels];
    r = b.data[blockOffset_ * kChannels + 1];
    index = b.start + blockOffset_;
    readThrough_ = index + 1;
    if (++blockOffset_ >= b.frames) {
      blockOffset_ = 0;
      ReleaseBlock(rd + 1);
    }
    return Pull::Frame;
  }
}

void PlaybackVoice::Render(float* mix, int frames) {
  rendering_.store(true);
  endedAfter_ = -1;
  if (!playing_.load()) {
    // Let stale blocks go so that the decoder can refill after a seek.
    DropStale(gen_.load());
    rendering_.store(false);
    return;
  }
  const uint32_t gen = gen_.load();
  if (gen != readerGen_) {
    ResetReader(seekTarget_.load());
    readerGen_ = gen;
    endAt_ = -1;
  }
  const double rate = rate_.load();
  const float gain = gain_.load();
  bool finished = false;
  const double blockStart = double(i0_) + phase_;
  // Following on from another voice, the first frame sounds that far into the device's block.
  const int64_t stampNs = handedNs_ + int64_t(startsAt_) * 1000000000 / kSampleRate;
  startsAt_ = 0;
  int filled = frames;
  const uint32_t wraps = wraps_.load();  // as the block begins: a wrap inside it starts the next pass
  int mixed = 0;  // frames of the song in the block; fewer on an underrun

  if (IsScrubRate(rate)) {
    const double lo = double(rangeStart_.load());
    const double hi = double(rangeEnd_.load());
    // A silent move goes on from where the song stands, also when it begins
    // in the middle of a song that was heard until now.
    double pos = blockStart + rate * frames;
    if (pos <= lo || pos >= hi) {
      pos = std::clamp(pos, lo, hi);
      finished = true;
    }
    i0_ = int64_t(std::floor(pos));
    phase_ = pos - double(i0_);
    haveS0_ = haveS1_ = s1End_ = false;
    position_.store(pos);
    mixed = frames;
  } else if (rate > 0) {
    int f = 0;
    for (; f < frames && !finished; ++f) {
      bool underrun = false;
      while (true) {
        if (!haveS0_) {
          const Pull p = PullFrame(gen, s0l_, s0r_, i0_);
          if (p == Pull::Underrun) {
            underrun = true;
            break;
          }
          if (p == Pull::End) {
            finished = true;
            break;
          }
          haveS0_ = true;
        }
        if (!haveS1_ && !s1End_) {
          const Pull p = PullFrame(gen, s1l_, s1r_, i1_);
          if (p == Pull::Underrun) {
            underrun = true;
            break;
          }
          if (p == Pull::End)
            s1End_ = true;
          else
            haveS1_ = true;
        }
        if (phase_ < 1.0) break;
        phase_ -= 1.0;
        if (s1End_) {
          finished = true;
          break;
        }
        s0l_ = s1l_;
        s0r_ = s1r_;
        i0_ = i1_;
        haveS1_ = false;
      }
      if (underrun || finished) break;
      float l = s0l_, r = s0r_;
      if (haveS1_ && phase_ > 0) {
        l += (s1l_ - s0l_) * float(phase_);
        r += (s1r_ - s0r_) * float(phase_);
      }
      mix[f * kChannels] += l * gain;
      mix[f * kChannels + 1] += r * gain;
      phase_ += rate;
      ++mixed;
    }
    filled = f;
    if (!finished) position_.store(double(i0_) + phase_);
  }
  NoteBlock(gen, blockStart, (!finished && rate > 0 && !IsScrubRate(rate)) ? mixed * rate : -1.0, rate, stampNs,
            leadSeconds_, wraps);
  // A silent move that runs into either end hands over to nobody.
  endedAfter_ = finished && !IsScrubRate(rate) ? filled : -1;
  if (finished) {
    if (!IsScrubRate(rate)) {
      // A sound that ran out well before the end its file promised ends
      // where it was last heard: what was due after it never sounded.
      const int64_t promised = rangeEnd_.load();
      const bool ranShort = endAt_ >= 0 && promised - endAt_ > kShortEndFrames;
      endedShort_.store(ranShort);
      position_.store(double(ranShort ? endAt_ : promised));
    }
    playing_.store(false);
    ended_.store(true);
    endedNotice_.store(true);
  }
  positionGen_.store(gen);
  rendering_.store(false);
}

bool PlaybackVoice::FrontReady(uint32_t gen, int needFrames) {
  int64_t count = 0;
  const uint32_t w = writeIndex_.load();
  for (uint32_t rd = readIndex_.load(); rd != w; ++rd) {
    const Block& b = ring_[rd % kBlocks];
    if (b.gen != gen) continue;
    if (b.endMark) return true;
    if (b.wrapped && !Looping()) return true;
    count += b.frames - (rd == readIndex_.load() ? blockOffset_ : 0);
    if (count >= needFrames) return true;
  }
  return false;
}

void PlaybackVoice::NoteBlock(uint32_t gen, double start, double span, double rate, int64_t stampNs, double lead,
                              uint32_t wraps) {
  blockSeq_.fetch_add(1);
  blockStart_.store(start);
  blockSpan_.store(span);
  blockRate_.store(rate);
  blockStampNs_.store(stampNs);
  blockLead_.store(lead);
  blockWraps_.store(wraps);
  blockGen_.store(gen);
  blockSeq_.fetch_add(1);
}

std::optional<double> PlaybackVoice::HeardPosition(int64_t steadyNowNs) const {
  for (int attempt = 0; attempt < 4; ++attempt) {
    const uint32_t seq = blockSeq_.load();
    if (seq & 1u) continue;
    const double start = blockStart_.load();
    const double span = blockSpan_.load();
    const double rate = blockRate_.load();
    const int64_t stamp = blockStampNs_.load();
    const double lead = blockLead_.load();
    const uint32_t gen = blockGen_.load();
    const uint32_t wraps = blockWraps_.load();
    if (blockSeq_.load() != seq) continue;
    if (span < 0 || gen != gen_.load() || positionGen_.load() != gen) return std::nullopt;
    const double heard = HeardFrame({start, span, rate, stamp, lead}, steadyNowNs);
    const uint64_t pass = uint64_t(gen) << 40 ^ uint64_t(starts_.load()) << 20 ^ wraps;
    if (heardPass_.exchange(pass) != pass) {
      heardHigh_.store(heard);
      return heard;
    }
    double high = heardHigh_.load();
    while (heard > high && !heardHigh_.compare_exchange_weak(high, heard)) {
    }
    return std::max(heard, high);
  }
  return std::nullopt;
}

void PlaybackVoice::Prepare(int frames) {
  if (!playing_.load()) return;
  const double rate = rate_.load();
  if (rate <= 0 || IsScrubRate(rate)) return;
  const uint32_t gen = gen_.load();
  // The reader has already met the end: nothing more will come.
  if (readerGen_ == gen && (s1End_ || ReadToTheEnd())) return;
  // Frames already held by the reader count as read.
  const int need = int(std::ceil(frames * rate)) + 2;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  preparing_.store(true);
  {
    std::unique_lock<std::mutex> lock(preparedMutex_);
    while (true) {
      // Blocks from before a seek are of no use: let them go (this is the
      // reading thread) so that a full ring makes room for the new ones.
      DropStale(gen);
      if (FrontReady(gen, need)) break;
      // The decoder may sleep on a ring that is full but holds less than a
      // period (short blocks): ask for what it can add.
      WakeDecoder();
      if (prepared_.wait_until(lock, deadline) == std::cv_status::timeout) break;
    }
  }
  preparing_.store(false);
}

void PlaybackVoice::Waits() { DropStale(gen_.load()); }

void PlaybackVoice::AfterRender() {
  if (!endedNotice_.exchange(false) || !EndedOnClockThread) return;
  // The handler may replace the movie and so destroy this voice: call a copy.
  const std::function<void()> notify = EndedOnClockThread;
  notify();
}

}  // namespace platform::media
