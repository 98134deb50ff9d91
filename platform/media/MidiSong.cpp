#include "platform/media/MidiSong.h"

#include <fluidsynth.h>

#include <QFile>
#include <cstring>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "midi/StandardMIDIFile.h"
#include "platform/media/AudioOutput.h"

namespace platform::media {

std::shared_ptr<const MidiSong> MidiSong::Load(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return nullptr;
  // Songs are a few hundred kilobytes at most; refuse anything absurd.
  if (f.size() > 64 * 1024 * 1024) return nullptr;
  return Parse(f.readAll());
}

std::shared_ptr<const MidiSong> MidiSong::Parse(const QByteArray& bytes) {
  // The program's one Standard MIDI File reader; full volume on every channel.
  std::array<qint32, 16> fullVolume;
  fullVolume.fill(100);
  const MIDIPlayer::SMFReadResult read = MIDIPlayer::ReadStandardMIDIFile(bytes, fullVolume);
  if (!read.ok || read.song.TrackCount <= 0) return nullptr;
  const MIDIPlayer::ParsedSong& parsed = read.song;
  auto song = std::make_shared<MidiSong>();
  const int count = parsed.EventCount();
  song->events_.reserve(size_t(std::max(count, 0)));
  for (int i = 1; i <= count; ++i) {
    const int kind = parsed.EventType[size_t(i)];
    const int channel = parsed.Channels[size_t(i)];
    if (kind < 1 || kind > 7 || channel < 1 || channel > 16) continue;
    const auto status = uint8_t(((kind + 7) << 4) | (channel - 1));
    const auto frame = int64_t(std::llround(parsed.Times[size_t(i)] / 1e6 * kSampleRate));
    song->events_.push_back(Event{frame, status, uint8_t(parsed.MIDIParam1[size_t(i)] & 0x7F),
                                  uint8_t(parsed.MIDIParam2[size_t(i)] & 0x7F)});
  }
  song->frames_ = int64_t(std::llround(parsed.EndTime / 1e6 * kSampleRate));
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
