/*
 * Tests the processor clock helpers, the system volume functions and the scaling of raw channel
 * levels. The clock and scaling tests mostly feed fixed input to functions and compare results.
 * The volume tests hand a FakeMixer to SetSystemMixer, call the volume functions and then look
 * into the fake to see what reached it. The installed mixer and SystemVolumeIsObtainable are
 * shared by the whole process and outlive a test. Tests that depend on real hardware skip
 * themselves where the machine doesn't suit them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <limits>

#include "app/util/SystemFacts.h"

using namespace GlobalMethods;

namespace {

// A mixer that holds a volume and mute state the way the system would, and
// can be told to refuse reads or writes or to misreport after a write.
class FakeMixer : public SystemMixer {
 public:
  double volume = 0.4;
  bool muted = true;
  bool readable = true;
  bool writable = true;
  double biasAfterWrite = 0.0;  // added to what Read reports once anything was written
  // Holds every attempted level, refused ones included, so a test can see what was tried and not
  // just what took effect.
  std::vector<double> writes;
  int muteChanges = 0;

  std::optional<double> Read() override {
    if (!readable) return std::nullopt;
    // The bias counts only after a write attempt: a mixer at 0.4 with bias 0.01 first reads 0.4,
    // then 0.41.
    return volume + (writes.empty() ? 0.0 : biasAfterWrite);
  }
  bool Write(double v) override {
    // Recorded before the refusal check, so a refused write still shows up in the list while the
    // volume keeps its old value.
    writes.push_back(v);
    if (!writable) return false;
    volume = v;
    return true;
  }
  std::optional<bool> GetMute() override { return muted; }
  bool SetMute(bool m) override {
    // Counts calls rather than changes, so setting mute to the state it already has is noticed
    // too.
    ++muteChanges;
    muted = m;
    return true;
  }
};

// Adds no set-up or tear-down, so a mixer installed by one test stays installed until another call
// replaces it.
class SystemVolume : public ::testing::Test {};

}  // namespace

// Division by a million drops the fraction: 1249999999 Hz is 1249.999999 MHz and gives 1249.
// Negative input gives 0, and a result too large for qint32 stops at its maximum.
TEST(ProcessorSpeed, MegahertzWithTheFractionDropped) {
  EXPECT_EQ(ProcessorSpeedFromHz(1249999999), 1249);
  EXPECT_EQ(ProcessorSpeedFromHz(1000000), 1);
  EXPECT_EQ(ProcessorSpeedFromHz(999999), 0);
  EXPECT_EQ(ProcessorSpeedFromHz(0), 0);
  EXPECT_EQ(ProcessorSpeedFromHz(-5), 0);
  EXPECT_EQ(ProcessorSpeedFromHz(std::numeric_limits<qint64>::max()), std::numeric_limits<qint32>::max());
}

TEST(ProcessorSpeed, ParsedFromSysfsOrElseCpuinfo) {
  // The two processors have different clocks, so a result of 2445 rather than 800 proves that the
  // first "cpu MHz" line is used. The 2.40GHz in the model name must not be picked up.
  const QString cpuinfo = QStringLiteral(
      "processor\t: 0\n"
      "model name\t: Some CPU @ 2.40GHz\n"
      "cpu MHz\t\t: 2445.406\n"
      "\n"
      "processor\t: 1\n"
      "cpu MHz\t\t: 800.000\n");
  const struct {
    QString maxFreq;
    QString cpuInfo;
    qint32 mhz;
  } cases[] = {
      {QStringLiteral("1249999\n"), QString(), 1249},
      {QStringLiteral("3000000\n"), cpuinfo, 3000},  // the maximum clock wins over the current one
      {QString(), cpuinfo, 2445},                     // first processor's line
      {QStringLiteral("garbage"), cpuinfo, 2445},
      {QStringLiteral("0\n"), cpuinfo, 2445},
      {QString(), QStringLiteral("cpu MHz : 1249.999999\n"), 1249},
      {QString(), QStringLiteral("processor : 0\nBogoMIPS : 48.00\n"), 0},
      {QString(), QStringLiteral("cpu MHz : unknown\n"), 0},
      {QString(), QString(), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProcessorSpeedFromTexts(c.maxFreq, c.cpuInfo), c.mhz) << c.maxFreq.toStdString() << " | " << c.cpuInfo.toStdString();
  }
  // The sysfs text counts in kHz and cpuinfo in MHz, yet both come back in Hz. 2445406000 is
  // beyond a signed 32-bit integer, so the Hz value needs a wider type.
  EXPECT_EQ(CpuHzFromMaxFreqText(QStringLiteral("1249999\n")), 1249999000);
  EXPECT_EQ(CpuHzFromCpuInfoText(cpuinfo), 2445406000);
}

TEST(ProcessorSpeed, ReadFromThisMachine) {
  QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
  // Either source is enough. The short-circuit means cpuinfo is opened only when the sysfs file
  // doesn't exist.
  const bool hasClock = QFile::exists(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")) ||
                        (cpuinfo.open(QIODevice::ReadOnly) && cpuinfo.readAll().contains("cpu MHz"));
  if (!hasClock) GTEST_SKIP() << "this machine reports no processor clock";
  EXPECT_GT(GetProcessorSpeed(), 0);
}

TEST_F(SystemVolume, ProbeNeverChangesTheUsersVolumeOrMute) {
  const struct {
    const char* what;
    bool readable;
    bool writable;
    double bias;
    bool obtainable;
  } cases[] = {
      {"working mixer", true, true, 0.0, true},
      {"mixer refuses writes", true, false, 0.0, false},
      {"mixer reports a different value after writing", true, true, 0.01, false},
      {"mixer cannot be read", false, true, 0.0, false},
  };
  for (const auto& c : cases) {
    for (const double level : {0.4, 0.0, 1.0}) {
      for (const bool muted : {true, false}) {
        SCOPED_TRACE(testing::Message() << c.what << ", volume " << level << ", muted " << muted);
        // A new mixer for each combination starts with no writes and no mute calls. The test keeps
        // its own shared pointer so it can inspect the mixer after the probe.
        auto mixer = std::make_shared<FakeMixer>();
        mixer->volume = level;
        mixer->muted = muted;
        mixer->readable = c.readable;
        mixer->writable = c.writable;
        mixer->biasAfterWrite = c.bias;
        SetSystemMixer(mixer);
        // Starts at the opposite of the expected answer, so the check passes only if the probe
        // really sets the flag.
        SystemVolumeIsObtainable = !c.obtainable;

        SetSystemVolumeControllableFlag();

        EXPECT_EQ(SystemVolumeIsObtainable, c.obtainable);
        EXPECT_EQ(mixer->volume, level);
        EXPECT_EQ(mixer->muted, muted);
        EXPECT_EQ(mixer->muteChanges, 0);
        // Nothing but the user's own level is ever written: never full volume.
        for (const double written : mixer->writes) EXPECT_EQ(written, level);
      }
    }
  }
}

TEST_F(SystemVolume, NoMixerIsNotObtainable) {
  SetSystemMixer(nullptr);
  // Starts true so that the false below has to come from the probe.
  SystemVolumeIsObtainable = true;
  SetSystemVolumeControllableFlag();
  EXPECT_FALSE(SystemVolumeIsObtainable);
  EXPECT_EQ(GetSystemVolume(), 0.0);
  EXPECT_FALSE(SetSystemVolume(0.5));
}

TEST_F(SystemVolume, WithoutASoundCardAlsaGivesNoMixerAndNoMessage) {
  if (QFile::exists(QStringLiteral("/dev/snd"))) GTEST_SKIP() << "this machine has sound devices; the user's mixer is left alone";
  // Capture has to begin before the mixer is opened, because the ALSA library reports errors on
  // stderr by default.
  testing::internal::CaptureStderr();
  EXPECT_EQ(OpenAlsaMixer(), nullptr);
  SystemVolumeIsObtainable = true;
  SetSystemVolumeControllableFlag();
  EXPECT_FALSE(SystemVolumeIsObtainable);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SystemVolume, GetAndSetGoThroughTheMixerClamped) {
  auto mixer = std::make_shared<FakeMixer>();
  SetSystemMixer(mixer);
  EXPECT_EQ(GetSystemVolume(), 0.4);
  EXPECT_TRUE(SetSystemVolume(0.7));
  EXPECT_EQ(mixer->volume, 0.7);
  EXPECT_EQ(GetSystemVolume(), 0.7);
  // Out-of-range requests succeed with the nearest limit: 1.5 is stored as 1.0 and -1.0 as 0.0.
  EXPECT_TRUE(SetSystemVolume(1.5));
  EXPECT_EQ(mixer->volume, 1.0);
  EXPECT_TRUE(SetSystemVolume(-1.0));
  EXPECT_EQ(mixer->volume, 0.0);
  EXPECT_EQ(mixer->muteChanges, 0);
  mixer->writable = false;
  EXPECT_FALSE(SetSystemVolume(0.3));
  mixer->readable = false;
  EXPECT_EQ(GetSystemVolume(), 0.0);
}

TEST(ScaleChannelLevels, KeepsBalanceAndWritingBackChangesNothing) {
  // In the expected values the loudest channel lands on the requested volume and the others keep
  // their proportion to it, measured from min. For {30, 60} at 0.3 the loudest goes to 30, half of
  // what it was, so the other goes from 30 to 15. For {-40, -20} over -100 to 0 the heights are 60
  // and 80, so 0.8 changes nothing.
  const struct {
    std::vector<long> levels;
    long min;
    long max;
    double volume;
    std::vector<long> expected;
  } cases[] = {
      {{30, 60}, 0, 100, 0.6, {30, 60}},          // the volume just read: nothing moves
      {{37, 87}, 0, 87, 1.0, {37, 87}},
      {{-40, -20}, -100, 0, 0.8, {-40, -20}},     // raw range not starting at 0
      {{30, 60}, 0, 100, 0.3, {15, 30}},          // halving keeps the balance
      {{30, 60}, 0, 100, 0.9, {45, 90}},
      {{0, 0}, 0, 100, 0.25, {25, 25}},           // all silent: every channel gets the volume
      {{50}, 0, 100, 2.0, {100}},                 // clamped to the range
      {{50}, 0, 100, -1.0, {0}},
      {{50, 50}, 0, 0, 0.5, {50, 50}},            // no range: left as it is
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaleChannelLevels(c.levels, c.min, c.max, c.volume), c.expected) << c.volume;
  }
  // Writing back what a read gives is exact for any level of a wide range.
  for (long level = 0; level <= 65536; level += 4099) {
    // Integer halving makes uneven pairs such as 2049 and 4099, whose ratio isn't a neat fraction,
    // so rounding has to bring back the exact level. The division by 65536, a power of two, loses
    // nothing itself.
    const std::vector<long> levels{level / 2, level};
    const double read = static_cast<double>(level) / 65536.0;
    EXPECT_EQ(ScaleChannelLevels(levels, 0, 65536, read), levels) << level;
  }
}
