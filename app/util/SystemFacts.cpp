/*
 * Turns sysfs or procfs text into a clock in MHz, and reads, sets and mutes the sound output
 * through ALSA's simple mixer interface. The parsers take plain text, apart from the file reading
 * that feeds them. The volume functions get their mixer from CurrentSystemMixer, which opens it
 * once under a mutex and remembers the outcome, even when none was found. Each caller then works
 * on its own shared pointer after the lock is released. SystemVolumeIsObtainable stays false until
 * SetSystemVolumeControllableFlag has run its probe successfully.
 */
#include "app/util/SystemFacts.h"

#include <alsa/asoundlib.h>

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

#include "platform/ModuleState.h"

namespace GlobalMethods {

// ---- Processor clock ----

qint32 ProcessorSpeedFromHz(qint64 hz) {
  if (hz <= 0) return 0;
  // Capped before narrowing, because a qint64 in Hz can still exceed a qint32 after the division.
  return static_cast<qint32>(std::min<qint64>(hz / 1000000, std::numeric_limits<qint32>::max()));
}

qint64 CpuHzFromMaxFreqText(const QString& text) {
  bool ok = false;
  // An empty text, as left by a file that could not be opened, fails the conversion and ends as 0.
  const qint64 kHz = text.trimmed().toLongLong(&ok);
  // Anything past a few THz is not a clock reading.
  if (!ok || kHz <= 0 || kHz > std::numeric_limits<qint64>::max() / 1000) return 0;
  return kHz * 1000;
}

qint64 CpuHzFromCpuInfoText(const QString& text) {
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    // The whole trimmed key must match, so padding before the colon does not matter and a longer
    // key that merely contains these words is passed over.
    if (colon < 0 || line.left(colon).trimmed().compare(QLatin1String("cpu MHz"), Qt::CaseInsensitive) != 0) {
      continue;
    }
    bool ok = false;
    const double mHz = line.mid(colon + 1).trimmed().toDouble(&ok);
    // The first matching line decides: if its value is bad the answer is 0, and later processors
    // are not tried. The negated comparison also catches NaN, and the upper bound keeps the
    // product below within a qint64.
    if (!ok || !(mHz > 0.0) || mHz > 1.0e9) return 0;
    // Rounded to whole Hz first so that "2445.406" is not read as 2445405999 Hz.
    return std::llround(mHz * 1.0e6);
  }
  return 0;
}

qint32 ProcessorSpeedFromTexts(const QString& maxFreqText, const QString& cpuInfoText) {
  qint64 hz = CpuHzFromMaxFreqText(maxFreqText);
  if (hz <= 0) hz = CpuHzFromCpuInfoText(cpuInfoText);
  return ProcessorSpeedFromHz(hz);
}

namespace {

QString ReadSmallTextFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  // /proc files report a size of 0, so read until the end rather than by size.
  return QString::fromUtf8(file.readAll());
}

}  // namespace

qint32 GetProcessorSpeed() {
  const qint64 hz =
      CpuHzFromMaxFreqText(ReadSmallTextFile(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")));
  if (hz > 0) return ProcessorSpeedFromHz(hz);
  // The empty first text yields 0, which sends ProcessorSpeedFromTexts on to the cpuinfo text;
  // that file is read only when sysfs gave nothing.
  return ProcessorSpeedFromTexts(QString(), ReadSmallTextFile(QStringLiteral("/proc/cpuinfo")));
}

// ---- System output volume ----

std::vector<long> ScaleChannelLevels(const std::vector<long>& levels, long min, long max, double volume) {
  if (levels.empty() || max <= min) return levels;
  const long long range = static_cast<long long>(max) - min;
  // NaN is replaced first because clamp would let it through to the rounding.
  const long long target = std::llround(std::clamp(std::isnan(volume) ? 0.0 : volume, 0.0, 1.0) * range);
  long long peak = 0;
  for (const long level : levels) peak = std::max(peak, static_cast<long long>(std::clamp(level, min, max)) - min);
  std::vector<long> scaled;
  scaled.reserve(levels.size());
  for (const long level : levels) {
    const long clamped = std::clamp(level, min, max);
    if (peak == target) {  // writing back what was read: nothing moves
      scaled.push_back(clamped);
      continue;
    }
    const double above = static_cast<double>(clamped) - static_cast<double>(min);
    // With a peak of 0 there is no balance to keep and nothing to divide by, so each channel gets
    // the target itself.
    const long long value = peak > 0 ? std::llround(above * static_cast<double>(target) / static_cast<double>(peak)) : target;
    scaled.push_back(static_cast<long>(min + std::clamp<long long>(value, 0, range)));
  }
  return scaled;
}

namespace {

// Owns the mixer handle and closes it on destruction; the element belongs to that handle and must
// not be used after it. Copying is disabled because two copies would close the same handle twice.
class AlsaMixer final : public SystemMixer {
 public:
  AlsaMixer(snd_mixer_t* handle, snd_mixer_elem_t* element) : handle_(handle), element_(element) {
    snd_mixer_selem_get_playback_volume_range(element_, &min_, &max_);
  }
  ~AlsaMixer() override { snd_mixer_close(handle_); }
  AlsaMixer(const AlsaMixer&) = delete;
  AlsaMixer& operator=(const AlsaMixer&) = delete;

  // Must hold before the object is handed out: Read divides by max_ - min_, and levels exist only
  // when there is a channel.
  bool Usable() const { return max_ > min_ && !Channels().empty(); }

  std::optional<double> Read() override {
    std::vector<long> levels;
    if (!ReadLevels(levels)) return std::nullopt;
    // ReadLevels succeeds only with at least one level, so there is a largest one to dereference.
    const long peak = *std::max_element(levels.begin(), levels.end());
    return static_cast<double>(peak - min_) / static_cast<double>(max_ - min_);
  }

  bool Write(double volume) override {
    std::vector<long> levels;
    if (!ReadLevels(levels)) return false;
    const std::vector<long> wanted = ScaleChannelLevels(levels, min_, max_, volume);
    const std::vector<snd_mixer_selem_channel_id_t> channels = Channels();
    // Levels are matched to channels by position, which relies on both lists coming from
    // Channels() in the same ascending order.
    if (channels.size() != wanted.size()) return false;
    bool ok = true;
    for (size_t i = 0; i < channels.size(); ++i) {
      // A refused channel does not stop the rest; the result is then false although other channels
      // may have changed.
      if (snd_mixer_selem_set_playback_volume(element_, channels[i], wanted[i]) < 0) ok = false;
    }
    return ok;
  }

  std::optional<bool> GetMute() override {
    snd_mixer_handle_events(handle_);
    const std::vector<snd_mixer_selem_channel_id_t> channels = Channels();
    if (!snd_mixer_selem_has_playback_switch(element_) || channels.empty()) return std::nullopt;
    int on = 0;
    // The first channel speaks for all of them, while SetMute switches every channel.
    if (snd_mixer_selem_get_playback_switch(element_, channels.front(), &on) < 0) return std::nullopt;
    return on == 0;  // the switch is "sound on"
  }

  bool SetMute(bool muted) override {
    if (!snd_mixer_selem_has_playback_switch(element_)) return false;
    return snd_mixer_selem_set_playback_switch_all(element_, muted ? 0 : 1) >= 0;
  }

 private:
  std::vector<snd_mixer_selem_channel_id_t> Channels() const {
    std::vector<snd_mixer_selem_channel_id_t> channels;
    for (int c = 0; c <= SND_MIXER_SCHN_LAST; ++c) {
      const auto channel = static_cast<snd_mixer_selem_channel_id_t>(c);
      if (snd_mixer_selem_has_playback_channel(element_, channel)) channels.push_back(channel);
    }
    return channels;
  }

  // Raw levels of every playback channel, after taking in changes made by
  // other programs since the last look.
  bool ReadLevels(std::vector<long>& levels) {
    snd_mixer_handle_events(handle_);
    levels.clear();
    for (const snd_mixer_selem_channel_id_t channel : Channels()) {
      long level = 0;
      if (snd_mixer_selem_get_playback_volume(element_, channel, &level) < 0) return false;
      levels.push_back(std::clamp(level, min_, max_));
    }
    return !levels.empty();
  }

  snd_mixer_t* handle_;
  snd_mixer_elem_t* element_;
  long min_ = 0;
  long max_ = 0;
};

// Gives nullptr also for an element without a playback volume, so the caller can try its next
// name. The id is only a search key and is freed here; the element stays with the handle.
snd_mixer_elem_t* FindPlaybackElement(snd_mixer_t* handle, const char* name) {
  snd_mixer_selem_id_t* id = nullptr;
  if (snd_mixer_selem_id_malloc(&id) < 0) return nullptr;
  snd_mixer_selem_id_set_index(id, 0);
  snd_mixer_selem_id_set_name(id, name);
  snd_mixer_elem_t* element = snd_mixer_find_selem(handle, id);
  snd_mixer_selem_id_free(id);
  if (element && !snd_mixer_selem_has_playback_volume(element)) element = nullptr;
  return element;
}

std::mutex& MixerMutex() {
  // Built on first use, so it is ready even if called while other static objects are being
  // initialised.
  static std::mutex mutex;
  return mutex;
}

// A null mixer with chosen true means that there is none and no further opening is tried; chosen
// false means nobody has looked yet.
struct MixerState {
  bool chosen = false;  // an instance was opened or installed
  std::shared_ptr<SystemMixer> mixer;
};

struct State {
  MixerState mixer;  // under MixerMutex()
  bool SystemVolumeIsObtainable = false;
};
State state;

MixerState& Mixer() { return state.mixer; }

// Back to opening the ALSA mixer on next use, the probe not yet made.
platform::ModuleReset reset("GlobalMethods.SystemFacts", [] {
  std::lock_guard<std::mutex> lock(MixerMutex());
  state = State();
});

}  // namespace

// Bound to the member inside state. The reset assigns to state in place, so this reference stays
// valid and reads false afterwards.
bool& SystemVolumeIsObtainable = state.SystemVolumeIsObtainable;

std::unique_ptr<SystemMixer> OpenAlsaMixer() {
  // Without any sound card, opening "default" only makes ALSA print its
  // configuration errors; there is nothing to find, so do not ask.
  int card = -1;
  if (snd_card_next(&card) < 0 || card < 0) return nullptr;

  snd_mixer_t* handle = nullptr;
  if (snd_mixer_open(&handle, 0) < 0) return nullptr;
  // The order matters: elements appear only once the card is attached, the simple element class
  // registered and the mixer loaded.
  if (snd_mixer_attach(handle, "default") < 0 || snd_mixer_selem_register(handle, nullptr, nullptr) < 0 ||
      snd_mixer_load(handle) < 0) {
    snd_mixer_close(handle);
    return nullptr;
  }
  snd_mixer_elem_t* element = FindPlaybackElement(handle, "Master");
  if (!element) element = FindPlaybackElement(handle, "PCM");
  if (!element) {
    snd_mixer_close(handle);
    return nullptr;
  }
  auto mixer = std::make_unique<AlsaMixer>(handle, element);  // owns the handle from here on
  // No explicit close here: destroying the rejected mixer closes the handle.
  if (!mixer->Usable()) return nullptr;
  return mixer;
}

// The lock is held while opening, so simultaneous first callers share one mixer. The returned
// pointer keeps it alive if another thread installs or resets the mixer meanwhile.
std::shared_ptr<SystemMixer> CurrentSystemMixer() {
  std::lock_guard<std::mutex> lock(MixerMutex());
  MixerState& current = Mixer();
  if (!current.chosen) {
    current.mixer = OpenAlsaMixer();
    current.chosen = true;
  }
  return current.mixer;
}

void SetSystemMixer(std::shared_ptr<SystemMixer> mixer) {
  std::lock_guard<std::mutex> lock(MixerMutex());
  Mixer().mixer = std::move(mixer);
  Mixer().chosen = true;
}

void ResetSystemMixer() {
  std::lock_guard<std::mutex> lock(MixerMutex());
  Mixer().mixer.reset();
  Mixer().chosen = false;
}

void SetSystemVolumeControllableFlag() {
  // Cleared first, so that each early return below leaves it false.
  SystemVolumeIsObtainable = false;
  const std::shared_ptr<SystemMixer> mixer = CurrentSystemMixer();
  if (!mixer) return;
  // Setting full volume to test the control, then restoring it, would blast
  // the speakers at start-up; writing back the current level proves the same.
  const std::optional<double> kept = mixer->Read();
  if (!kept) return;
  if (!mixer->Write(*kept)) return;
  const std::optional<double> readBack = mixer->Read();
  // Exact equality can hold because the ALSA mixer writes back the same raw levels: a peak of 48
  // in 0..64 reads 0.75, which scales to 48 again.
  if (readBack && *readBack == *kept) {
    SystemVolumeIsObtainable = true;
    return;
  }
  mixer->Write(*kept);  // put back what the user had, as far as the mixer lets us
}

double GetSystemVolume() {
  const std::shared_ptr<SystemMixer> mixer = CurrentSystemMixer();
  if (!mixer) return 0.0;
  return mixer->Read().value_or(0.0);
}

bool SetSystemVolume(double volume) {
  const std::shared_ptr<SystemMixer> mixer = CurrentSystemMixer();
  if (!mixer) return false;
  // Refused here because ScaleChannelLevels would take NaN as 0 and silence the output.
  if (std::isnan(volume)) return false;
  return mixer->Write(std::clamp(volume, 0.0, 1.0));
}

}  // namespace GlobalMethods
