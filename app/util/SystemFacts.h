#pragma once
// Facts about the machine the show runs on: the processor clock and the
// system output volume.
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace GlobalMethods {

// ---- Processor clock ----

// The processor's clock in MHz with the fraction dropped; 0 when unknown.
// Read from the CPU's maximum frequency in sysfs, or else from the first
// "cpu MHz" line of /proc/cpuinfo.
qint32 GetProcessorSpeed();

// MHz from a clock in Hz, fraction dropped (1249999999 -> 1249); 0 for none.
qint32 ProcessorSpeedFromHz(qint64 hz);
// Hz from the text of cpufreq's cpuinfo_max_freq (kHz); 0 when unreadable.
qint64 CpuHzFromMaxFreqText(const QString& text);
// Hz from the first "cpu MHz" line of /proc/cpuinfo text; 0 when none.
qint64 CpuHzFromCpuInfoText(const QString& text);
// The clock in MHz from both texts: the maximum frequency when it can be
// read, else the cpuinfo line, else 0.
qint32 ProcessorSpeedFromTexts(const QString& maxFreqText, const QString& cpuInfoText);

// ---- System output volume ----

// The system's playback mixer. Volumes are 0 to 1.
class SystemMixer {
 public:
  virtual ~SystemMixer() = default;
  virtual std::optional<double> Read() = 0;     // nothing when it cannot be read
  virtual bool Write(double volume) = 0;        // false when refused
  virtual std::optional<bool> GetMute() = 0;    // nothing when there is no mute switch
  virtual bool SetMute(bool muted) = 0;
};

// New raw levels for a mixer's channels (raw range min..max) so that the
// loudest channel reads `volume` (0..1) and the others keep their share of it:
// the balance stays, and writing back the volume just read changes nothing.
// With every channel at min, all get the volume.
std::vector<long> ScaleChannelLevels(const std::vector<long>& levels, long min, long max, double volume);

// The ALSA mixer of the default card (element "Master", else "PCM"), or
// nullptr when there is none. Reading it picks up changes made elsewhere;
// writing keeps the balance between its channels.
std::unique_ptr<SystemMixer> OpenAlsaMixer();

// The mixer the program uses: opened from ALSA on first use unless one was
// installed. Installing nullptr means "no mixer" (tests); ResetSystemMixer
// goes back to opening the ALSA mixer on next use.
std::shared_ptr<SystemMixer> CurrentSystemMixer();
void SetSystemMixer(std::shared_ptr<SystemMixer> mixer);
void ResetSystemMixer();

// Set by SetSystemVolumeControllableFlag: whether the system output volume
// can be read and set.
extern bool& SystemVolumeIsObtainable;

// The volume probe. It reads the volume and writes back the same value, so
// the user's level is never raised; obtainable only when the read, the write
// and a second read giving the same value all succeed. The mute state is not
// touched. No mixer gives false, without a message.
void SetSystemVolumeControllableFlag();

// The system output volume, 0 to 1; 0 when there is no mixer or it cannot be
// read. SetSystemVolume clamps to 0..1 and returns false when refused.
double GetSystemVolume();
bool SetSystemVolume(double volume);

}  // namespace GlobalMethods
