// A light show of 5,000 events (69 fields each, one every 0.25 s) in the
// light-show editor's model: opened into the editor's document and rows,
// saved, and played through at the follow timer's 5 ms tick with preview.
//
// The model is driven, not the window: the editor's rows
// (timeline::TimelineRows of the light-show schema), its document
// (LightShowDocument over those rows) and its channel faders
// (EditorSceneOutput::LightSceneFaders, a 10 ms timer each, on the hand
// clock) sending through the channel output to a recording light output.
// One tick does what the window's tick does while the song plays: the
// clock moves 5 ms (the running faders' timers fire and move their sliders,
// which send), the follow selects the row that fell due, and the selection's
// preview starts the fade of every channel that row changes, reading the
// document's rows and times as the window does (once per channel).
//
// Printed: open and save, median of 9 runs (ms); the tick p50, p99 and max
// (µs) over the whole show, and over the ticks that selected a row.
// Goal: open under 200 ms, tick p99 under 1 ms.
// Run: bench_light_show_file
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/util/TextRoutines.h"
#include "lighting/DeviceFile.h"
#include "lighting/DeviceValueTable.h"
#include "lighting/EditorSceneOutput.h"
#include "lighting/LightEventRow.h"
#include "lighting/LightOutput.h"
#include "lighting/LightShowFile.h"
#include "lighting/LightShowSchema.h"
#include "platform/Clock.h"
#include "timeline/RowSchema.h"
#include "timeline/TimelineRows.h"

namespace {

using Steady = std::chrono::steady_clock;

constexpr int kEvents = 5000;
constexpr int kChannels = 32;
constexpr double kSpacing = 0.25;  // seconds between events
constexpr int kTickMicros = 5000;
constexpr int kRuns = 9;

// Counts what the channel output sends.
class CountingLightOutput : public LightOutput {
 public:
  void WriteFrames(const QByteArray& frames) override { bytes += frames.size(); }
  void WaitUntilSent() override {}
  bool LineBusy() const override { return false; }
  void SendMIDILight(LightFrames::LightMessage, qint32, qint32) override { ++midi; }
  qint64 bytes = 0, midi = 0;
};

// The show's file: every event a scene of DMX values on every other
// channel (the rest "999", unchanged), fade speeds 0-3, colours 0-15.
QStringList ShowEvents() {
  QStringList events;
  for (int e = 0; e < kEvents; ++e) {
    QStringList fields(LightEventRow::FileFieldCount);
    const double seconds = e * kSpacing;
    fields[LightEventRow::NameField] = QStringLiteral("Scene %1").arg(e % 40);
    fields[LightEventRow::TimeCodeField] = GlobalMethods::TimeCode(seconds);
    for (int c = 0; c < kChannels; ++c) {
      fields[LightEventRow::FirstValueField + c] =
          (c + e) % 2 ? LightEventRow::Unchanged() : QString::number((e * 7 + c * 13) % 256);
      fields[LightEventRow::FirstSpeedField + c] = QString::number((e + c) % 4);
    }
    fields[LightEventRow::SecondsField] = QString::number(seconds);
    fields[LightEventRow::ColorField] = QString::number(e % 16);
    fields[LightEventRow::MarkerIdField] = QString::number(e);
    events << fields.join(QLatin1Char(','));
  }
  return events;
}

// A DMX device with every value 0-255 (after "Previous" in the table).
DeviceFile::Content DMXDevice() {
  DeviceFile::Content d;
  for (int v = 0; v <= 255; ++v) d.lines.push_back({QString::number(v), QString::number(v)});
  return d;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

template <class F>
double MedianMs(F&& run) {
  std::vector<double> ms;
  for (int i = 0; i < kRuns; ++i) {
    const Steady::time_point t0 = Steady::now();
    run();
    ms.push_back(std::chrono::duration<double, std::milli>(Steady::now() - t0).count());
  }
  return Percentile(ms, 0.5);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const platform::FolderItem file(QDir(dir.path()).filePath(QStringLiteral("Show.lsh")));
  const platform::FolderItem copy(QDir(dir.path()).filePath(QStringLiteral("Saved.lsh")));
  if (!LightShowFile::Write(file, ShowEvents())) {
    std::fprintf(stderr, "the show could not be written\n");
    return 1;
  }

  timeline::TimelineRows rows(LightShowSchema::Rows());
  LightShowDocument document(rows);
  bool ok = true;
  const double openMs = MedianMs([&] { ok = ok && document.LoadLightShow(file, {}); });
  const double readMs = MedianMs([&] { ok = ok && LightShowFile::Load(file, {}).outcome == platform::FileReading::Read; });
  const double saveMs = MedianMs([&] { ok = ok && document.SaveToFile(copy).IsWritten(); });
  if (!ok || document.EventCount() != kEvents) {
    std::fprintf(stderr, "open or save failed (%d events)\n", document.EventCount());
    return 1;
  }

  // The faders and the channel output, the sliders numbers here.
  CountingLightOutput lights;
  LightOutput::Install(&lights);
  const DeviceFile::Content device = DMXDevice();
  std::vector<QHash<QString, int>> dictionaries(kChannels);
  std::vector<int> maximum(kChannels), slider(kChannels);
  for (int c = 0; c < kChannels; ++c) {
    const std::optional<SliderValueHolder::ChannelSetup> setup = SliderValueHolder::LoadDevice(c + 1, device);
    dictionaries[size_t(c)] = setup->steps;
    maximum[size_t(c)] = setup->maximum;
    slider[size_t(c)] = setup->maximum;
  }
  platform::HandClock& clock = platform::Clock::InstallHandClock(0);
  qint64 sends = 0;
  EditorSceneOutput::LightSceneFaders::Strips strips;
  strips.position = [&clock] { return double(clock.NowMicroseconds()) / 1e6; };
  strips.playing = [] { return true; };
  strips.channelMaximum = [&maximum](int c) { return maximum[size_t(c)]; };
  strips.dictionary = [&dictionaries](int c) { return dictionaries[size_t(c)]; };
  strips.moveChannelSlider = [&](int c, int value) {
    if (value == slider[size_t(c)]) return;
    slider[size_t(c)] = value;
    EditorSceneOutput::ChannelSliderValueChanged(c, maximum[size_t(c)], value);
    ++sends;
  };
  EditorSceneOutput::LightSceneFaders faders(std::move(strips));

  std::vector<double> ticks, selectingTicks;
  const qint64 end = qint64((kEvents * kSpacing + 1) * 1e6);
  int selections = 0;
  for (qint64 now = kTickMicros; now <= end; now += kTickMicros) {
    const Steady::time_point t0 = Steady::now();
    clock.Set(now);
    const double position = double(now) / 1e6;
    bool selected = false;
    if (const std::optional<int> next = rows.FollowTick(position, true, true)) {
      const timeline::Edit edit = rows.SelectOnly(*next);
      const int row = edit.listIndex;
      if (edit.selectionChanged && row >= 0) {
        selected = true;
        ++selections;
        const timeline::Row cells = rows.RowCells(row);
        for (int c = 0; c < kChannels; ++c) {
          if (cells[size_t(LightEventRow::FirstValueField + c)] == LightEventRow::Unchanged()) continue;
          faders.Start(c, document.Rows(), document.LightEventTimes(), row, LightEventRow::MaxFadeSpeed);
        }
      }
    }
    const double micros = std::chrono::duration<double, std::micro>(Steady::now() - t0).count();
    ticks.push_back(micros);
    if (selected) selectingTicks.push_back(micros);
  }
  LightOutput::Install(nullptr);
  platform::Clock::UseRealClock();

  std::printf("light show of %d events, %d fields each\n", kEvents, LightEventRow::FileFieldCount);
  std::printf("open into document and rows: %8.2f ms (median of %d)   goal < 200 ms\n", openMs, kRuns);
  std::printf("  of which reading the file: %8.2f ms (median of %d)\n", readMs, kRuns);
  std::printf("save:                        %8.2f ms (median of %d)\n", saveMs, kRuns);
  std::printf("tick (5 ms), all %zu:       p50 %8.1f us  p99 %8.1f us  max %8.1f us   goal p99 < 1000 us\n",
              ticks.size(), Percentile(ticks, 0.5), Percentile(ticks, 0.99), Percentile(ticks, 1.0));
  std::printf("tick that selected a row (%d): p50 %8.1f us  p99 %8.1f us  max %8.1f us\n", selections,
              Percentile(selectingTicks, 0.5), Percentile(selectingTicks, 0.99), Percentile(selectingTicks, 1.0));
  std::printf("slider moves sent: %lld, bytes to the lights: %lld\n", (long long)sends, (long long)lights.bytes);
  return 0;
}
