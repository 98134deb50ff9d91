// How close to their time the show's cues fire: a generated song (10 minutes
// by default) plays through the main window's song player on a real-time
// Null output, with 2,000 light cues, 500 MIDI cues, 300 hotkey cues (to a
// key sender that records) and 400 lyric rows in the four cue lists, while two
// other threads keep two cores busy. For every cue the player's position at
// the moment its row is selected (when its cue fires) is compared with the
// cue's time; printed are p50, p99 and max of that error per list and for
// all, and the cues missed or fired twice (goal: p99 within 1 ms, max within
// one period of the loop, none missed or doubled; a lyric line followed by the
// next within one period is passed over, as the lyric list jumps to its last
// due line).
// Run: bench_show_cue_timing [--seconds N] (the song's length, 600 by
// default; the cue counts stay the same)
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "editors/midievents/QRVNMIDIEventsSequence.h"
#include "engine/SongVolumePopups.h"
#include "hotkeys/QRVNHotkeySequence.h"
#include "lighting/LightOutput.h"
#include "lyrics/QRVNLyricList.h"
#include "platform/FolderItem.h"
#include "platform/ListBox.h"
#include "platform/Timer.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "tests/support/RecordingKeySender.h"
#include "ui/mainwindow/RunWindow.h"

namespace {

// Light frames go nowhere; the cue's work up to the output is what counts.
class CountingLightOutput : public LightOutput {
 public:
  void WriteFrames(const QByteArray& frames) override { bytes += frames.size(); }
  void WaitUntilSent() override {}
  void SendMIDILight(LightFrames::LightMessage, qint32, qint32) override { ++messages; }
  qint64 bytes = 0;
  qint64 messages = 0;
};

// A silent 16-bit stereo WAV of the given length.
QByteArray SilentWav(double seconds) {
  const quint32 frames = quint32(seconds * platform::media::kSampleRate);
  const quint32 dataBytes = frames * 4;
  QByteArray wav;
  auto u32 = [&](quint32 v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](quint16 v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
  wav.append("RIFF");
  u32(36 + dataBytes);
  wav.append("WAVEfmt ");
  u32(16);
  u16(1);
  u16(2);
  u32(platform::media::kSampleRate);
  u32(platform::media::kSampleRate * 4);
  u16(4);
  u16(16);
  wav.append("data");
  u32(dataBytes);
  wav.append(QByteArray(int(dataBytes), '\0'));
  return wav;
}

std::vector<double> CueTimes(int count, double length, std::mt19937& random) {
  std::uniform_real_distribution<double> at(1.0, length - 1.0);
  std::vector<double> times(count);
  for (double& t : times) t = std::round(at(random) * 1000.0) / 1000.0;  // as the editors write them
  std::sort(times.begin(), times.end());
  return times;
}

struct Firing {
  int row;
  double position;
};

struct ListFigures {
  const char* name;
  std::vector<double> times;
  std::vector<Firing> firings;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, size_t(std::ceil(p * v.size())) - (p > 0 ? 1 : 0));
  return v[i];
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 600;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::max(10.0, std::atof(argv[i + 1]));

  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  QDir(home.path()).mkpath(QStringLiteral("Documents"));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QUORVANE_MIDI_BACKEND", "virtual");
  QApplication qapp(argc, argv);

  platform::media::NullOutput output(platform::media::NullOutput::Clock::RealTime);
  platform::media::SetDefaultOutput(&output);
  CountingLightOutput lights;
  LightOutput::Install(&lights);
  testsupport::RecordingKeySender keys;

  Main app;
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  auto* window = new RunWindow;
  window->WindowIsOpen = true;
  window->VolumeControlWindow = new VolumeSliderPopupWindow(window);
  window->TuningControlWindow = new TunerSliderPopupWindow(window);
  GlobalMethods::PlayListEditor = window;

  const QString songPath = home.path() + QStringLiteral("/Song.wav");
  {
    QFile f(songPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(SilentWav(seconds)) < 0) {
      std::fprintf(stderr, "cannot write the song\n");
      return 1;
    }
  }
  QStringList cells;
  for (int c = 0; c < PlaylistRow::ColumnCount; ++c) cells << QString();
  cells[PlaylistRow::Song] = QStringLiteral("Benchmark");
  cells[PlaylistRow::Vol] = QStringLiteral("100");
  cells[PlaylistRow::Tun] = QStringLiteral("+0");
  cells[PlaylistRow::StopOnOff] = QStringLiteral("On");
  cells[PlaylistRow::SongFilename] = MakeSavedFileReference(platform::FolderItem(songPath));
  window->Playlist->AddRow(cells);
  window->Playlist->SetListIndex(0);  // loads the song

  std::mt19937 random(20261218);
  ListFigures light{"light", CueTimes(2000, seconds, random), {}};
  ListFigures midi{"MIDI", CueTimes(500, seconds, random), {}};
  ListFigures hotkey{"hotkey", CueTimes(300, seconds, random), {}};
  ListFigures lyric{"lyric", CueTimes(400, seconds, random), {}};
  auto number = [](double t) { return QString::number(t, 'f', 3); };
  for (double t : light.times) {
    QStringList row{QStringLiteral("Cue"), QString()};
    for (int ch = 1; ch <= 32; ++ch) row << QString::number((ch * 7) % 256);
    row << number(t);
    for (int ch = 1; ch <= 32; ++ch) row << QString::number(ch % 3);
    window->LightShowSequence->AddRow(row);
  }
  for (double t : midi.times) {
    QStringList row{QStringLiteral("Cue"), QString()};
    for (int c = 2; c < 32; ++c) row << QString();
    row << number(t);
    window->MIDIEventSequence->AddRow(row);
  }
  for (double t : hotkey.times)
    window->HotkeySequence->AddRow(
        QStringList{QStringLiteral("Key"), QString(), number(t), QStringLiteral("Nowhere"), QStringLiteral("a"),
                    QStringLiteral("No"), QString()});
  for (double t : lyric.times)
    window->PLLyricList->AddRow(QStringList{QStringLiteral("{\\rtf1 line}"), QString(), number(t)});

  auto follow = [&](platform::ListBox* list, ListFigures& figures) {
    QObject::connect(list, &platform::ListBox::SelectedRowsChanged, [&figures, list, window] {
      const int row = list->ListIndex();
      if (row >= 0) figures.firings.push_back({row, window->WaveformPlayer1->Position()});
    });
  };
  follow(window->LightShowSequence, light);
  follow(window->MIDIEventSequence, midi);
  follow(window->HotkeySequence, hotkey);
  follow(window->PLLyricList, lyric);

  std::atomic<bool> stop{false};
  std::vector<std::thread> busy;
  for (int i = 0; i < 2; ++i)
    busy.emplace_back([&stop] {
      volatile double x = 0;
      while (!stop.load(std::memory_order_relaxed)) x = x + 1.0;
    });

  window->PlayButtonPressed();
  // The row names no light-show file, so the loop gets the light-show
  // period here, as the Play event gives it to a song with a light show.
  window->MainEventLoop->SetPeriod(5);
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (!window->ShowIsRunning) loop.quit();
  });
  check.start(200);
  QTimer::singleShot(int((seconds + 5) * 1000), &loop, &QEventLoop::quit);
  loop.exec();
  stop = true;
  for (std::thread& t : busy) t.join();

  std::printf("show cue timing: %.0f s song, loop period 5 ms, two busy threads\n", seconds);
  std::printf("%-8s %6s %9s %9s %9s %7s %7s\n", "list", "cues", "p50 ms", "p99 ms", "max ms", "missed", "twice");
  std::vector<double> all;
  int missedAll = 0, twiceAll = 0;
  for (ListFigures* f : {&light, &midi, &hotkey, &lyric}) {
    std::map<int, int> count;
    std::vector<double> errors;
    for (const Firing& firing : f->firings) {
      if (++count[firing.row] == 1) errors.push_back((firing.position - f->times[firing.row]) * 1000.0);
    }
    int missed = 0, twice = 0;
    for (int row = 0; row < int(f->times.size()); ++row) {
      const int n = count.count(row) ? count[row] : 0;
      // The lyric list goes straight to its last due row: a line followed
      // within one period by the next is rightly passed over.
      const bool passedOver = f == &lyric && row + 1 < int(f->times.size()) && f->times[row + 1] - f->times[row] < 0.005;
      if (n == 0 && !passedOver) ++missed;
      if (n > 1) ++twice;
    }
    missedAll += missed;
    twiceAll += twice;
    all.insert(all.end(), errors.begin(), errors.end());
    double worst = 0;
    for (double e : errors) worst = std::max(worst, std::abs(e));
    std::printf("%-8s %6zu %9.3f %9.3f %9.3f %7d %7d\n", f->name, f->times.size(), Percentile(errors, 0.5),
                Percentile(errors, 0.99), worst, missed, twice);
  }
  double worst = 0;
  for (double e : all) worst = std::max(worst, std::abs(e));
  std::printf("%-8s %6zu %9.3f %9.3f %9.3f %7d %7d\n", "all", all.size(), Percentile(all, 0.5), Percentile(all, 0.99),
              worst, missedAll, twiceAll);
  std::printf("light output: %lld serial bytes, %lld MIDI light messages; %zu key steps\n",
              static_cast<long long>(lights.bytes), static_cast<long long>(lights.messages), keys.steps.size());
  delete window;
  LightOutput::Install(nullptr);
  platform::media::SetDefaultOutput(nullptr);
  return (missedAll == 0 && twiceAll == 0) ? 0 : 2;
}
