#include "platform/media/MidiSong.h"

#include <fluidsynth.h>

#include <QFile>
#include <cstring>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/media/AudioOutput.h"

namespace platform::media {

namespace {

struct RawEvent {
  uint64_t tick;
  uint32_t order;  // keeps file order for events at the same tick
  uint8_t status, d1, d2;
};

class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool Byte(uint8_t& b) {
    if (i_ >= n_) return false;
    b = p_[i_++];
    return true;
  }
  bool Vlq(uint32_t& v) {
    v = 0;
    for (int k = 0; k < 4; ++k) {
      uint8_t b;
      if (!Byte(b)) return false;
      v = (v << 7) | (b & 0x7F);
      if ((b & 0x80) == 0) return true;
    }
    return false;  // longer than the format allows
  }
  bool Skip(size_t k) {
    if (k > n_ - i_) return false;
    i_ += k;
    return true;
  }
  size_t Pos() const { return i_; }
  const uint8_t* Here() const { return p_ + i_; }
  bool AtEnd() const { return i_ >= n_; }

 private:
  const uint8_t* p_;
  size_t n_;
  size_t i_ = 0;
};

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

int DataBytes(uint8_t status) {
  switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
      return 1;
    default:
      return 2;
  }
}

// One track chunk; false when it is damaged.
bool ParseTrack(const uint8_t* data, size_t size, uint32_t& order, std::vector<RawEvent>& events,
                std::vector<std::pair<uint64_t, uint32_t>>& tempos, uint64_t& endTick) {
  Reader r(data, size);
  uint64_t tick = 0;
  uint8_t running = 0;
  while (!r.AtEnd()) {
    uint32_t delta;
    if (!r.Vlq(delta)) return false;
    tick += delta;
    uint8_t b;
    if (!r.Byte(b)) return false;
    if (b == 0xFF) {
      uint8_t type;
      uint32_t len;
      if (!r.Byte(type) || !r.Vlq(len)) return false;
      const uint8_t* payload = r.Here();
      if (!r.Skip(len)) return false;
      if (type == 0x51 && len == 3) tempos.emplace_back(tick, uint32_t(payload[0]) << 16 | payload[1] << 8 | payload[2]);
      if (type == 0x2F) {
        endTick = tick;
        return true;  // bytes after the end of the track are not events
      }
      continue;
    }
    if (b == 0xF0 || b == 0xF7) {
      uint32_t len;
      if (!r.Vlq(len) || !r.Skip(len)) return false;
      running = 0;
      continue;
    }
    uint8_t d1;
    uint8_t status;
    if (b & 0x80) {
      if (b >= 0xF0) return false;  // system messages have no place in a file
      status = b;
      if (!r.Byte(d1)) return false;
    } else {
      if (running == 0) return false;
      status = running;
      d1 = b;
    }
    running = status;
    uint8_t d2 = 0;
    if (DataBytes(status) == 2 && !r.Byte(d2)) return false;
    if (d1 > 127 || d2 > 127) return false;
    events.push_back(RawEvent{tick, order++, status, d1, d2});
  }
  // A track must close with its end-of-track event.
  return false;
}

}  // namespace

std::shared_ptr<const MidiSong> MidiSong::Load(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return nullptr;
  // Songs are a few hundred kilobytes at most; refuse anything absurd.
  if (f.size() > 64 * 1024 * 1024) return nullptr;
  return Parse(f.readAll());
}

std::shared_ptr<const MidiSong> MidiSong::Parse(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
  const size_t n = size_t(bytes.size());
  if (n < 14 || std::memcmp(p, "MThd", 4) != 0) return nullptr;
  const uint32_t headerLen = Be32(p + 4);
  if (headerLen < 6 || headerLen > n - 8) return nullptr;
  const uint16_t format = Be16(p + 8);
  const uint16_t division = Be16(p + 12);
  if (format > 2 || division == 0) return nullptr;
  size_t at = 8 + headerLen;
  std::vector<RawEvent> events;
  std::vector<std::pair<uint64_t, uint32_t>> tempos;
  uint32_t order = 0;
  uint64_t endTick = 0;
  int tracks = 0;
  while (at < n) {
    if (n - at < 8) return nullptr;  // stray bytes after the last chunk
    const uint32_t len = Be32(p + at + 4);
    if (len > n - at - 8) return nullptr;
    if (std::memcmp(p + at, "MTrk", 4) == 0) {
      uint64_t trackEnd = 0;
      if (!ParseTrack(p + at + 8, len, order, events, tempos, trackEnd)) return nullptr;
      endTick = std::max(endTick, trackEnd);
      ++tracks;
    }
    at += 8 + len;
  }
  if (tracks == 0) return nullptr;

  // Ticks to seconds through the tempo map.
  std::stable_sort(tempos.begin(), tempos.end(), [](auto& a, auto& b) { return a.first < b.first; });
  double smpteTick = 0;
  if (division & 0x8000) {
    const int fps = -int(int8_t(division >> 8));
    const int perFrame = division & 0xFF;
    if (fps <= 0 || perFrame == 0) return nullptr;
    smpteTick = 1.0 / ((fps == 29 ? 29.97 : fps) * perFrame);
  }
  const auto seconds = [&](uint64_t tick) {
    if (smpteTick > 0) return double(tick) * smpteTick;
    double t = 0;
    uint64_t last = 0;
    double perTick = 500000.0 / 1e6 / division;
    for (const auto& [tt, tempo] : tempos) {
      if (tt >= tick) break;
      t += double(tt - last) * perTick;
      last = tt;
      perTick = tempo / 1e6 / division;
    }
    return t + double(tick - last) * perTick;
  };
  std::stable_sort(events.begin(), events.end(), [](const RawEvent& a, const RawEvent& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  auto song = std::make_shared<MidiSong>();
  song->events_.reserve(events.size());
  for (const RawEvent& e : events)
    song->events_.push_back(Event{int64_t(std::llround(seconds(e.tick) * kSampleRate)), e.status, e.d1, e.d2});
  song->frames_ = int64_t(std::llround(seconds(endTick) * kSampleRate));
  return song;
}

// ---- Synth -----------------------------------------------------------------

Synth::Synth(bool threadSafe, double gain) {
  static std::once_flag quiet;
  std::call_once(quiet, [] {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
      fluid_set_log_function(level, nullptr, nullptr);
  });
  const QString font = SoundFontPath();
  if (font.isEmpty()) return;
  fluid_settings_t* settings = new_fluid_settings();
  if (settings == nullptr) return;
  settings_ = settings;
  fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
  fluid_settings_setint(settings, "synth.threadsafe-api", threadSafe ? 1 : 0);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_settings_setnum(settings, "synth.gain", gain);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (synth == nullptr) return;
  synth_ = synth;
  sfont_ = fluid_synth_sfload(synth, font.toUtf8().constData(), 1);
}

Synth::~Synth() {
  if (synth_ != nullptr) delete_fluid_synth(static_cast<fluid_synth_t*>(synth_));
  if (settings_ != nullptr) delete_fluid_settings(static_cast<fluid_settings_t*>(settings_));
}

void Synth::Send(uint8_t status, uint8_t d1, uint8_t d2) {
  auto* s = static_cast<fluid_synth_t*>(synth_);
  if (s == nullptr) return;
  const int ch = status & 0x0F;
  switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(s, ch, d1); break;
    case 0x90: fluid_synth_noteon(s, ch, d1, d2); break;  // velocity 0 is a note-off inside
    case 0xA0: fluid_synth_key_pressure(s, ch, d1, d2); break;
    case 0xB0: fluid_synth_cc(s, ch, d1, d2); break;
    case 0xC0: fluid_synth_program_change(s, ch, d1); break;
    case 0xD0: fluid_synth_channel_pressure(s, ch, d1); break;
    case 0xE0: fluid_synth_pitch_bend(s, ch, d1 | (d2 << 7)); break;
    default: break;
  }
}

void Synth::Render(float* out, int frames) {
  if (synth_ == nullptr) {
    std::fill(out, out + size_t(frames) * kChannels, 0.0f);
    return;
  }
  fluid_synth_write_float(static_cast<fluid_synth_t*>(synth_), frames, out, 0, 2, out, 1, 2);
}

// ---- Source ------------------------------------------------------------------

namespace {

class MidiSource : public AudioSource {
 public:
  explicit MidiSource(std::shared_ptr<const MidiSong> song)
      : song_(std::move(song)), synth_(std::make_unique<Synth>(false, kSongGain)) {}
  bool Ok() const { return synth_->Ok(); }

  bool Seek(int64_t frame) override {
    frame = std::clamp<int64_t>(frame, 0, song_->FrameCount());
    // A synthesizer that has sounded keeps tails (releases, reverb) that a
    // reset does not clear: start from a fresh one, so that a loop's passes
    // sound alike.
    if (used_) {
      auto fresh = std::make_unique<Synth>(false, kSongGain);
      if (!fresh->Ok()) return false;
      synth_ = std::move(fresh);
      used_ = false;
    }
    const auto& ev = song_->Events();
    next_ = 0;
    // Bring the channels into the state they have at `frame`: programs,
    // controllers and bends; notes already begun are not restarted.
    while (next_ < ev.size() && ev[next_].frame < frame) {
      const uint8_t kind = ev[next_].status & 0xF0;
      if (kind != 0x80 && kind != 0x90 && kind != 0xA0) synth_->Send(ev[next_].status, ev[next_].data1, ev[next_].data2);
      ++next_;
    }
    pos_ = frame;
    return true;
  }

  int Read(float* out, int frames) override {
    const auto& ev = song_->Events();
    int done = 0;
    const int64_t end = song_->FrameCount();
    while (done < frames && pos_ < end) {
      while (next_ < ev.size() && ev[next_].frame <= pos_) {
        synth_->Send(ev[next_].status, ev[next_].data1, ev[next_].data2);
        ++next_;
      }
      int64_t until = std::min<int64_t>(pos_ + (frames - done), end);
      if (next_ < ev.size()) until = std::min(until, ev[next_].frame);
      const int n = int(until - pos_);
      synth_->Render(out + size_t(done) * kChannels, n);
      used_ = true;
      done += n;
      pos_ += n;
    }
    return done;
  }

 private:
  static constexpr double kSongGain = 0.5;
  std::shared_ptr<const MidiSong> song_;
  std::unique_ptr<Synth> synth_;
  bool used_ = false;
  size_t next_ = 0;
  int64_t pos_ = 0;
};

}  // namespace

std::unique_ptr<AudioSource> CreateMidiSource(std::shared_ptr<const MidiSong> song) {
  auto src = std::make_unique<MidiSource>(std::move(song));
  if (!src->Ok()) return nullptr;
  return src;
}

}  // namespace platform::media
