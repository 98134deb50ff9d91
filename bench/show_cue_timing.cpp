// How close to their time the show's cues fire: a generated song (10 minutes
// by default) plays through the main window's song player, with 2,000 light
// cues, 500 MIDI cues, 300 hotkey cues and 400 lyric rows in the four cue
// lists, while two other threads keep two cores busy. The hotkey cues go to a
// target that takes 300 ms to come to the front (a stand-in key sender, as a
// busy application's window under a slow window manager): the show must not
// wait for it. For every cue the player's position at the moment its row is selected
// (when its cue fires) is compared with the cue's time; printed are p50, p99
// and max of that error per list and for all, and the cues missed or fired
// twice (goal: p99 within 1 ms, max within one period of the loop, none missed
// or doubled; a lyric line followed by the next within one period is passed
// over, as the lyric list jumps to its last due line).
// The song plays on the real-time Null output, on the program's PortAudio
// output played to a private JACK server (256-frame period, dummy driver), or
// both: then each is a run of this program of its own (PortAudio stays with
// the first server it finds, and one process builds one main window), and a
// summary puts them side by side. On JACK the server's xruns during the song
// are counted (goal: none).
// Run: bench_show_cue_timing [--seconds N] [--output=null|jack|both] (the
// song's length, 600 by default; the cue counts stay the same; both by
// default)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "app/PrefsStore.h"
#include "bench/JackOutputRun.h"
#include "midievents/QRVNMIDIEventsSequence.h"
#include "engine/ui/SongVolumePopups.h"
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
#include "platform/KeySender.h"
#include "ui/mainwindow/RunWindow.h"

extern char** environ;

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

// The application the hotkey cues type into: its window takes 300 ms to come
// to the front, after which its keys go in at once.
class SlowToFrontTarget : public platform::KeySender {
 public:
  static constexpr const char* kName = "SlowToFront";
  static constexpr int kActivationMs = 300;

  SlowToFrontTarget() { platform::KeySender::Install(this); }
  ~SlowToFrontTarget() override { platform::KeySender::Install(nullptr); }

  bool CanSend(QString*) override { return true; }
  bool IsRunning(const QString& application) override { return application == QLatin1String(kName); }
  bool Activate(const QString&) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(kActivationMs));
    ++activations;
    return true;
  }
  void Press(const platform::KeyPress&) override { ++presses; }
  void Pause(int milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
  void ActivateSelf(quintptr) override {}

  std::atomic<int> activations{0};
  std::atomic<int> presses{0};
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

// One run's "all" row and xruns, read back from its report for the summary.
struct RunSummary {
  bool made = false;
  double p50 = 0, p99 = 0, max = 0;
  int missed = 0, twice = 0;
  std::string xruns = "-";
};

constexpr char kXrunsLine[] = "xruns during the song: ";

RunSummary ReadSummary(const QByteArray& report) {
  RunSummary s;
  for (const QByteArray& line : report.split('\n')) {
    if (line.startsWith("all ")) {
      s.made = std::sscanf(line.constData(), "all %*d %lf %lf %lf %d %d", &s.p50, &s.p99, &s.max, &s.missed,
                           &s.twice) == 5;
    } else if (line.startsWith(kXrunsLine)) {
      s.xruns = line.mid(int(sizeof kXrunsLine) - 1).split(' ').value(0).toStdString();
    }
  }
  return s;
}

// Runs this program again for one output, its report written to `reportPath`.
// Its exit status; -1 when it could not be run or did not end by itself.
int RunForOutput(const char* self, const char* output, double seconds, const QString& reportPath) {
  std::string secondsArg = std::to_string(seconds);
  std::string outputArg = std::string("--output=") + output;
  std::string name = self;
  std::string secondsFlag = "--seconds";
  char* args[] = {name.data(), secondsFlag.data(), secondsArg.data(), outputArg.data(), nullptr};
  const QByteArray path = reportPath.toLocal8Bit();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Both outputs, one run each, one after the other: the two reports and a
// summary line of their "all" rows.
int RunBoth(const char* self, double seconds) {
  QTemporaryDir dir;
  struct Run {
    const char* output;
    const char* title;
    RunSummary summary;
  } runs[] = {{"null", "Null", {}}, {"jack", "JACK", {}}};
  int worst = 0;
  for (Run& run : runs) {
    const QString reportPath = dir.path() + QStringLiteral("/") + QLatin1String(run.output);
    const int status = RunForOutput(self, run.output, seconds, reportPath);
    QFile file(reportPath);
    const QByteArray report = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    std::fwrite(report.constData(), 1, size_t(report.size()), stdout);
    if (status < 0) std::printf("the %s run could not be started or did not end normally\n", run.title);
    std::printf("\n");
    std::fflush(stdout);
    run.summary = ReadSummary(report);
    worst = std::max(worst, status < 0 ? 3 : status);
  }
  std::printf("summary, all cues:");
  for (const Run& run : runs) {
    const RunSummary& r = run.summary;
    std::fputs(&run == runs ? " " : " | ", stdout);
    if (r.made)
      std::printf("%s p50 %.3f / p99 %.3f / max %.3f ms, missed %d, twice %d, xruns %s", run.title, r.p50, r.p99,
                  r.max, r.missed, r.twice, r.xruns.c_str());
    else
      std::printf("%s not made", run.title);
  }
  std::printf("\n");
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 600;
  std::string output = "both";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::max(10.0, std::atof(argv[i + 1]));
    if (std::strncmp(argv[i], "--output=", 9) == 0) output = argv[i] + 9;
  }
  if (output != "null" && output != "jack" && output != "both") {
    std::fprintf(stderr, "--output is null, jack or both\n");
    return 1;
  }
  if (output == "both") return RunBoth(argv[0], seconds);
  const bool jack = output == "jack";

  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  QDir(home.path()).mkpath(QStringLiteral("Documents"));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QUORVANE_MIDI_BACKEND", "virtual");
  QApplication qapp(argc, argv);

  // The JACK server and PortAudio's output on it come first, before anything
  // of the program's may set up PortAudio.
  benchsupport::JackOutputRun jackRun;
  std::unique_ptr<platform::media::NullOutput> nullOutput;
  if (jack) {
    if (!jackRun.StartServer() || !jackRun.OpenOutput()) {
      std::printf("show cue timing on JACK: the run could not be made: %s\n", qPrintable(jackRun.Error()));
      return 3;
    }
    platform::media::SetDefaultOutput(jackRun.Output());
  } else {
    nullOutput = std::make_unique<platform::media::NullOutput>(platform::media::NullOutput::Clock::RealTime);
    platform::media::SetDefaultOutput(nullOutput.get());
  }
  CountingLightOutput lights;
  LightOutput::Install(&lights);
  SlowToFrontTarget keys;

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
        QStringList{QStringLiteral("Key"), QString(), number(t), QLatin1String(SlowToFrontTarget::kName), QStringLiteral("a"),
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

  if (jack && !jackRun.StartCounting()) {
    std::printf("show cue timing on JACK: the run could not be made: %s\n", qPrintable(jackRun.Error()));
    return 3;
  }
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
  const int xruns = jack ? jackRun.Xruns() : 0;
  // The keys of the last hotkey cues may still be on their way.
  platform::KeySender::WaitUntilIdle();
  const int64_t periods = jack ? jackRun.Periods() : 0;
  stop = true;
  for (std::thread& t : busy) t.join();

  std::printf("show cue timing on the %s: %.0f s song, loop period 5 ms, two busy threads\n",
              jack ? "PortAudio output (JACK, 256-frame period)" : "real-time Null output", seconds);
  if (jack) jackRun.PrintSetup();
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
  std::printf("light output: %lld serial bytes, %lld MIDI light messages; hotkey target brought to the front %d "
              "times (%d ms each), %d keys typed\n",
              static_cast<long long>(lights.bytes), static_cast<long long>(lights.messages), keys.activations.load(),
              SlowToFrontTarget::kActivationMs, keys.presses.load());
  if (jack)
    std::printf("%s%d (in %lld server periods)\n", kXrunsLine, xruns, static_cast<long long>(periods));
  else
    std::printf("%s- (the Null output has none)\n", kXrunsLine);
  delete window;
  LightOutput::Install(nullptr);
  platform::media::SetDefaultOutput(nullptr);
  return (missedAll == 0 && twiceAll == 0 && xruns == 0) ? 0 : 2;
}
