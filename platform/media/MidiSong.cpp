#include "platform/media/MidiSong.h"

#include <fluidsynth.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "platform/ModuleState.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/FluidSynthLibrary.h"

namespace platform::media {

namespace {
std::atomic<MidiFileReader> installedReader{nullptr};
}

MidiFileReader SetMidiFileReader(MidiFileReader reader) { return installedReader.exchange(reader); }

std::shared_ptr<const MidiSong> MidiSong::Load(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return nullptr;
  // Songs are a few hundred kilobytes at most; refuse anything absurd.
  if (f.size() > 64 * 1024 * 1024) return nullptr;
  return Parse(f.readAll());
}

std::shared_ptr<const MidiSong> MidiSong::Parse(const QByteArray& bytes) {
  const MidiFileReader read = installedReader.load();
  if (read == nullptr) return nullptr;
  MidiFileContent content;
  if (!read(bytes, content)) return nullptr;
  auto song = std::make_shared<MidiSong>();
  song->events_.reserve(content.messages.size());
  for (const MidiFileContent::Message& m : content.messages) {
    if (m.status < 0x80 || m.status >= 0xF0) continue;
    const auto frame = int64_t(std::llround(m.micros / 1e6 * kSampleRate));
    song->events_.push_back(Event{frame, m.status, uint8_t(m.data1 & 0x7F), uint8_t(m.data2 & 0x7F)});
  }
  // The decoder walks the events once from a seek on: they must be in time
  // order (messages of the same frame keep the file's order).
  std::stable_sort(song->events_.begin(), song->events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  song->frames_ = int64_t(std::llround(content.endMicros / 1e6 * kSampleRate));
  return song;
}

namespace {
// The library's functions: called only once a synthesizer found them.
const fluidsynth::Functions& fs() { return *fluidsynth::Get(); }

std::atomic<SoundFontLoadObserver*> loadObserver{nullptr};
platform::ModuleReset reset("platform.media.MidiSong", [] { loadObserver.store(nullptr); });

// Loads the SoundFont into `synth`: one load at a time in the whole program,
// each on the calling thread alone. FluidSynth hands a load's sample data to
// OpenMP threads, a pool of one a core for every thread that loads, kept
// until that thread ends; two songs' decoders loading at once ran two pools
// at once, and a load crashed in them. A load on one thread takes no longer
// for a SoundFont of General MIDI's size.
int LoadSoundFont(fluid_synth_t* synth, const QByteArray& font) {
  static std::mutex loading;
  SoundFontLoadObserver* const observer = loadObserver.load();
  std::unique_lock<std::mutex> turn(loading, std::try_to_lock);
  if (!turn.owns_lock()) {
    if (observer != nullptr) observer->Waiting();
    turn.lock();
  }
  // The thread count is the calling thread's own: it holds for its loads only.
  if (fs().omp_set_num_threads != nullptr) fs().omp_set_num_threads(1);
  if (observer != nullptr) observer->Begun();
  const int id = fs().fluid_synth_sfload(synth, font.constData(), 1);
  if (observer != nullptr) observer->Ended();
  return id;
}
}  // namespace

SoundFontLoadObserver* SetSoundFontLoadObserver(SoundFontLoadObserver* observer) {
  return loadObserver.exchange(observer);
}

// ---- Synth -----------------------------------------------------------------

Synth::Synth(bool threadSafe, double gain) {
  // Without FluidSynth's library there is no synthesizer: it stays silent.
  if (fluidsynth::Get() == nullptr) return;
  static std::once_flag quiet;
  std::call_once(quiet, [] {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
      fs().fluid_set_log_function(level, nullptr, nullptr);
  });
  const QString font = SoundFontPath();
  if (font.isEmpty()) return;
  // FluidSynth sets up its shared tables (the default modulators that turn
  // velocity and channel volume into attenuation among them) in the first
  // synthesizer a process makes, and a synthesizer made meanwhile on another
  // thread does not wait for them: it would play its song several decibels
  // too loud (a song starting while its overview is drawn). The first one is
  // made here, alone, before any other can be.
  static std::once_flag tables;
  std::call_once(tables, [] {
    fluid_settings_t* settings = fs().new_fluid_settings();
    if (settings == nullptr) return;
    if (fluid_synth_t* first = fs().new_fluid_synth(settings)) fs().delete_fluid_synth(first);
    fs().delete_fluid_settings(settings);
  });
  fluid_settings_t* settings = fs().new_fluid_settings();
  if (settings == nullptr) return;
  settings_ = settings;
  fs().fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
  fs().fluid_settings_setint(settings, "synth.threadsafe-api", threadSafe ? 1 : 0);
  fs().fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fs().fluid_settings_setnum(settings, "synth.gain", gain);
  fluid_synth_t* synth = fs().new_fluid_synth(settings);
  if (synth == nullptr) return;
  synth_ = synth;
  sfont_ = LoadSoundFont(synth, font.toUtf8());
}

Synth::~Synth() {
  if (synth_ != nullptr) fs().delete_fluid_synth(static_cast<fluid_synth_t*>(synth_));
  if (settings_ != nullptr) fs().delete_fluid_settings(static_cast<fluid_settings_t*>(settings_));
}

void Synth::Send(uint8_t status, uint8_t d1, uint8_t d2) {
  auto* s = static_cast<fluid_synth_t*>(synth_);
  if (s == nullptr) return;
  const int ch = status & 0x0F;
  switch (status & 0xF0) {
    case 0x80: fs().fluid_synth_noteoff(s, ch, d1); break;
    case 0x90: fs().fluid_synth_noteon(s, ch, d1, d2); break;  // velocity 0 is a note-off inside
    case 0xA0: fs().fluid_synth_key_pressure(s, ch, d1, d2); break;
    case 0xB0: fs().fluid_synth_cc(s, ch, d1, d2); break;
    case 0xC0: fs().fluid_synth_program_change(s, ch, d1); break;
    case 0xD0: fs().fluid_synth_channel_pressure(s, ch, d1); break;
    case 0xE0: fs().fluid_synth_pitch_bend(s, ch, d1 | (d2 << 7)); break;
    default: break;
  }
}

void Synth::Render(float* out, int frames) {
  if (synth_ == nullptr) {
    std::fill(out, out + size_t(frames) * kChannels, 0.0f);
    return;
  }
  fs().fluid_synth_write_float(static_cast<fluid_synth_t*>(synth_), frames, out, 0, 2, out, 1, 2);
}

void Synth::Reset() {
  auto* old = static_cast<fluid_synth_t*>(synth_);
  if (old == nullptr) return;
  // A system reset is not enough: FluidSynth keeps the chorus and reverb
  // modulators running and each voice's last mix levels, so a loop's second
  // pass would not sound like its first. A new engine that takes over the
  // SoundFont already loaded costs a fraction of a millisecond and starts
  // exactly as the first one did.
  fluid_synth_t* fresh = fs().new_fluid_synth(static_cast<fluid_settings_t*>(settings_));
  fluid_sfont_t* font = sfont_ >= 0 ? fs().fluid_synth_get_sfont_by_id(old, sfont_) : nullptr;
  if (fresh == nullptr || font == nullptr || fs().fluid_synth_remove_sfont(old, font) != FLUID_OK) {
    if (fresh != nullptr) fs().delete_fluid_synth(fresh);
    fs().fluid_synth_system_reset(old);
    return;
  }
  const int id = fs().fluid_synth_add_sfont(fresh, font);
  if (id == FLUID_FAILED) {
    fs().delete_fluid_synth(fresh);
    sfont_ = fs().fluid_synth_add_sfont(old, font);
    fs().fluid_synth_system_reset(old);
    return;
  }
  // The old engine no longer holds the SoundFont, so it goes without it.
  fs().delete_fluid_synth(old);
  synth_ = fresh;
  sfont_ = id;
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
    // A seek sounds exactly like a start at `frame` in a new synthesizer, so
    // that a loop's passes sound alike: nothing of what sounded before (no
    // release, no reverb tail) and no channel state carries over.
    if (dirty_) {
      synth_->Reset();
      dirty_ = false;
    }
    const auto& ev = song_->Events();
    next_ = 0;
    // Bring the channels into the state they have at `frame`: programs,
    // controllers and bends; notes already begun are not restarted.
    while (next_ < ev.size() && ev[next_].frame < frame) {
      const uint8_t kind = ev[next_].status & 0xF0;
      if (kind != 0x80 && kind != 0x90 && kind != 0xA0) {
        synth_->Send(ev[next_].status, ev[next_].data1, ev[next_].data2);
        dirty_ = true;
      }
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
        dirty_ = true;
        ++next_;
      }
      int64_t until = std::min<int64_t>(pos_ + (frames - done), end);
      if (next_ < ev.size()) until = std::min(until, ev[next_].frame);
      const int n = int(until - pos_);
      synth_->Render(out + size_t(done) * kChannels, n);
      dirty_ = true;
      done += n;
      pos_ += n;
    }
    return done;
  }

 private:
  static constexpr double kSongGain = 0.5;
  std::shared_ptr<const MidiSong> song_;
  std::unique_ptr<Synth> synth_;
  bool dirty_ = false;  // the synthesizer is no longer as created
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
