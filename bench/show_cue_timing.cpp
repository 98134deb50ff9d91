// How close to their time the show's cues fire: a generated song (10 minutes
// by default) plays through the main window's song player, with 2,000 light
// cues, 500 MIDI cues, 300 hotkey cues and 400 lyric rows in the four cue
// lists, while two other threads keep two cores busy. The hotkey cues go to a
// target that takes 300 ms to come to the front (a stand-in key sender, as a
// busy application's window under a slow window manager), and stays there:
// the show must not wait for it. The light cues go out on a serial line in
// the seven-byte form, channel 1 of each cue at a value of its own. For every cue the player's position at the moment its row is selected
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
// are counted (goal: no more than the control's: a run of its own with the
// same server, the same two busy threads and as many seconds, but only a
// client of ours that does nothing on it; on a virtual machine the server
// alone loses some periods). Each run says how its threads are scheduled:
// the audio thread asks for real-time priority, the busy threads keep the
// normal one.
// On JACK the cues are also measured where the audience meets them: each cue
// has a marker sound at its time in the song, found again in what the server
// received (our own client records the output), and taken at the moment it
// comes out of the server (the start of its period, the frames before it in
// the period and the server's playback latency, on the server's clock, which
// is the steady clock). Against that moment: when the cue fired (its row
// selected), when its bytes arrived at the other end of the serial line (the
// light frames, a pseudo-terminal pair in place of the cable), when its keys
// reached the target (the key sender's press) and when the main lyric pane
// was painted with its line. Printed are p50, p99 and max of each (goal:
// what leaves within 10 ms of the sound).
// Run: bench_show_cue_timing [--seconds N] [--output=null|jack|control|both]
// (the song's length, 600 by default; the cue counts stay the same; both,
// the default, is all three runs)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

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
#include <mutex>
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
#include "lighting/LightOutputState.h"
#include "lyrics/QRVNLyricList.h"
#include "platform/FolderItem.h"
#include "platform/ListBox.h"
#include "platform/RichTextField.h"
#include "platform/SerialPort.h"
#include "platform/Timer.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "platform/KeySender.h"
#include "platform/ThreadPriority.h"
#include "ui/mainwindow/RunWindow.h"

extern char** environ;

namespace {

int64_t SteadyMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The application the hotkey cues type into: its window takes 300 ms to come
// to the front, after which its keys go in at once; once in front it stays
// there (the cues do not ask for the program back), so later raises are
// immediate. Each key's arrival is noted on the steady clock.
class SlowToFrontTarget : public platform::KeySender {
 public:
  static constexpr const char* kName = "SlowToFront";
  static constexpr int kActivationMs = 300;

  SlowToFrontTarget() { platform::KeySender::Install(this); }
  ~SlowToFrontTarget() override { platform::KeySender::Install(nullptr); }

  bool CanSend(QString*) override { return true; }
  bool IsRunning(const QString& application) override { return application == QLatin1String(kName); }
  bool Activate(const QString&) override {
    if (inFront_.exchange(true)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(kActivationMs));
    ++activations;
    frontAt = SteadyMicroseconds();
    return true;
  }
  void Press(const platform::KeyPress&) override {
    const int64_t now = SteadyMicroseconds();
    std::lock_guard<std::mutex> lock(mutex);
    pressedAt.push_back(now);
    ++presses;
  }
  void Pause(int milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
  void ActivateSelf(quintptr) override {}

  std::atomic<int> activations{0};
  std::atomic<int> presses{0};
  std::atomic<int64_t> frontAt{0};  // when the first raise ended
  std::mutex mutex;
  std::vector<int64_t> pressedAt;  // in order of the presses

 private:
  std::atomic<bool> inFront_{false};
};

// The other end of the program's serial line: a pseudo-terminal whose slave
// end the main window's port opens; a thread reads the master end and notes
// when each light frame ("aaavvv*") was complete there.
class SerialLineEnd {
 public:
  struct Frame {
    int address;
    int value;
    int64_t at;  // steady clock, microseconds
  };
  SerialLineEnd() {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
    termios t{};
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    name_ = QString::fromLocal8Bit(name);
    thread_ = std::thread([this] { Run(); });
  }
  ~SerialLineEnd() {
    quit_ = true;
    if (thread_.joinable()) thread_.join();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  QString PortName() const { return name_; }
  std::vector<Frame> Frames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
  }
  int64_t Bytes() const { return bytes_.load(); }

 private:
  void Run() {
    QByteArray pending;
    while (!quit_.load()) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0 || (p.revents & POLLIN) == 0) continue;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) continue;
      const int64_t now = SteadyMicroseconds();
      bytes_ += n;
      pending.append(buffer, int(n));
      std::lock_guard<std::mutex> lock(mutex_);
      int at;
      while ((at = pending.indexOf('*')) >= 0) {
        const QByteArray frame = pending.left(at);
        pending.remove(0, at + 1);
        if (frame.size() == 6) frames_.push_back({frame.left(3).toInt(), frame.mid(3).toInt(), now});
      }
    }
  }
  int master_ = -1, slave_ = -1;
  QString name_;
  std::atomic<bool> quit_{false};
  std::atomic<int64_t> bytes_{0};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Frame> frames_;
};

// Notes when the lyric pane is painted after its line changed.
class PaintWatch : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && pendingRow >= 0) {
      paintedAt[pendingRow] = SteadyMicroseconds();
      pendingRow = -1;
    }
    return QObject::eventFilter(o, e);
  }
  int pendingRow = -1;
  std::map<int, int64_t> paintedAt;  // lyric row -> first paint showing it
};

// A silent 16-bit stereo WAV of the given length, with a one-frame marker at
// each of `markers` (frames; frame 0, the song's start, is always one).
QByteArray SilentWav(double seconds, const std::vector<int64_t>& markers = {}) {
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
  const int header = int(wav.size());
  wav.append(QByteArray(int(dataBytes), '\0'));
  if (!markers.empty()) {
    auto mark = [&](int64_t frame) {
      if (frame < 0 || frame >= int64_t(frames)) return;
      const qint16 v = 8192;
      std::memcpy(wav.data() + header + frame * 4, &v, 2);
      std::memcpy(wav.data() + header + frame * 4 + 2, &v, 2);
    };
    mark(0);
    for (int64_t f : markers) mark(f);
  }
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
  int64_t at;  // steady clock, microseconds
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
  std::string periods = "-";
};

constexpr char kXrunsLine[] = "xruns during the song: ";

RunSummary ReadSummary(const QByteArray& report) {
  RunSummary s;
  for (const QByteArray& line : report.split('\n')) {
    if (line.startsWith("all ")) {
      s.made = std::sscanf(line.constData(), "all %*d %lf %lf %lf %d %d", &s.p50, &s.p99, &s.max, &s.missed,
                           &s.twice) == 5;
    } else if (line.startsWith(kXrunsLine)) {
      const QList<QByteArray> words = line.mid(int(sizeof kXrunsLine) - 1).split(' ');
      s.xruns = words.value(0).toStdString();
      if (words.value(1) == "(in") s.periods = words.value(2).toStdString();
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
  } runs[] = {{"null", "Null", {}}, {"jack", "JACK", {}}, {"control", "JACK server alone", {}}};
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
    if (std::strcmp(run.output, "control") == 0)
      std::printf("%s (a client that does nothing): xruns %s in %s periods", run.title, r.xruns.c_str(),
                  r.periods.c_str());
    else if (r.made)
      std::printf("%s p50 %.3f / p99 %.3f / max %.3f ms, missed %d, twice %d, xruns %s in %s periods", run.title, r.p50,
                  r.p99, r.max, r.missed, r.twice, r.xruns.c_str(), r.periods.c_str());
    else
      std::printf("%s not made", run.title);
  }
  std::printf("\n");
  return worst;
}

// The steady clock and the JACK server's own, read together.
struct ClockPair {
  int64_t steady = 0, server = 0;
  int64_t offset() const { return steady - server; }
};
ClockPair ReadClocks(const testsupport::JackRecorder& recorder) {
  std::vector<std::pair<int64_t, ClockPair>> reads;  // (the read's span, the pair)
  for (int i = 0; i < 15; ++i) {
    const int64_t a = SteadyMicroseconds();
    const int64_t j = recorder.NowMicroseconds();
    const int64_t b = SteadyMicroseconds();
    reads.push_back({b - a, {(a + b) / 2, j}});
  }
  return std::min_element(reads.begin(), reads.end(), [](auto& x, auto& y) { return x.first < y.first; })->second;
}

// p50, p99 and max (the latest) of a list of delays, or dashes for none.
std::string Figures(const std::vector<double>& v) {
  char text[64];
  if (v.empty()) return "        -        -        -";
  std::snprintf(text, sizeof text, "%9.2f%9.2f%9.2f", Percentile(v, 0.5), Percentile(v, 0.99),
                *std::max_element(v.begin(), v.end()));
  return text;
}

std::string RtprioLimitText() {
  rlimit limit{};
  if (getrlimit(RLIMIT_RTPRIO, &limit) != 0) return "unknown";
  return limit.rlim_cur == RLIM_INFINITY ? "unlimited" : std::to_string(limit.rlim_cur);
}

// Two threads that keep two cores busy, at the normal priority, as long as
// the object lives.
class BusyThreads {
 public:
  BusyThreads() {
    for (int i = 0; i < 2; ++i)
      threads_.emplace_back([this, i] {
        if (i == 0) schedulingText_ = platform::CurrentThreadSchedulingText();
        volatile double x = 0;
        while (!stop_.load(std::memory_order_relaxed)) x = x + 1.0;
      });
  }
  ~BusyThreads() { Stop(); }
  void Stop() {
    stop_ = true;
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
  }
  // How the first of them is scheduled (read after Stop).
  std::string Scheduling() const { return schedulingText_; }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
  std::string schedulingText_;
};

// The control run: the JACK server with a client of ours that does nothing,
// the same two busy threads, as long as the song and the time around it.
int RunServerAlone(double seconds) {
  benchsupport::JackOutputRun jackRun;
  if (!jackRun.StartServer()) {
    std::printf("JACK server alone: the run could not be made: %s\n", qPrintable(jackRun.Error()));
    return 3;
  }
  BusyThreads busy;
  const benchsupport::JackOutputRun::ServerAlone figures = jackRun.RunServerAlone(seconds + 5);
  busy.Stop();
  if (!figures.made) {
    std::printf("JACK server alone: the run could not be made: %s\n", qPrintable(jackRun.Error()));
    return 3;
  }
  std::printf("the JACK server alone (256-frame period, dummy driver, jackd real-time %s) with a client that does "
              "nothing, %.0f s, two busy threads (%s)\n",
              jackRun.Server().RealTime() ? "yes" : "no", seconds + 5, busy.Scheduling().c_str());
  std::printf("%s%d (in %lld server periods)\n", kXrunsLine, figures.xruns, static_cast<long long>(figures.periods));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 600;
  std::string output = "both";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::max(10.0, std::atof(argv[i + 1]));
    if (std::strncmp(argv[i], "--output=", 9) == 0) output = argv[i] + 9;
  }
  if (output != "null" && output != "jack" && output != "control" && output != "both") {
    std::fprintf(stderr, "--output is null, jack, control or both\n");
    return 1;
  }
  if (output == "both") return RunBoth(argv[0], seconds);
  if (output == "control") return RunServerAlone(seconds);
  const bool jack = output == "jack";
  using platform::media::kSampleRate;

  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  QDir(home.path()).mkpath(QStringLiteral("Documents"));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QUORVANE_MIDI_BACKEND", "virtual");
  QApplication qapp(argc, argv);

  // The JACK server and PortAudio's output on it come first, before anything
  // of the program's may set up PortAudio. On JACK what the output sends is
  // recorded, the whole song and some to spare.
  benchsupport::JackOutputRun jackRun(jack ? int64_t((seconds + 30) * kSampleRate) : 0);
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
  SlowToFrontTarget keys;
  SerialLineEnd line;
  if (line.PortName().isEmpty()) {
    std::fprintf(stderr, "no pseudo-terminal for the serial line\n");
    return 1;
  }

  Main app;
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  auto* window = new RunWindow;
  window->WindowIsOpen = true;
  window->VolumeControlWindow = new VolumeSliderPopupWindow(window);
  window->TuningControlWindow = new TunerSliderPopupWindow(window);
  GlobalMethods::PlayListEditor = window;
  // The light interface on the serial line, channel n at address n, in the
  // seven-byte form (which the other end reads frame by frame).
  GlobalMethods::FootControllerHasLumivexCard = true;
  for (int ch = 1; ch <= 32; ++ch) App()->Channel[size_t(ch)] = ch;
  window->Serial1->Port().setPortName(line.PortName());
  if (!window->Serial1->Port().open(QIODevice::ReadWrite)) {
    std::fprintf(stderr, "cannot open the serial line %s\n", qPrintable(line.PortName()));
    return 1;
  }
  LightOutput::ConnectSerialLine(window->Serial1);

  std::mt19937 random(20261218);
  ListFigures light{"light", CueTimes(2000, seconds, random), {}};
  ListFigures midi{"MIDI", CueTimes(500, seconds, random), {}};
  ListFigures hotkey{"hotkey", CueTimes(300, seconds, random), {}};
  ListFigures lyric{"lyric", CueTimes(400, seconds, random), {}};
  auto frameOf = [](double t) { return int64_t(std::llround(t * kSampleRate)); };
  std::vector<int64_t> markers;
  for (const ListFigures* f : {&light, &midi, &hotkey, &lyric})
    for (double t : f->times) markers.push_back(frameOf(t));

  const QString songPath = home.path() + QStringLiteral("/Song.wav");
  {
    QFile f(songPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(SilentWav(seconds, markers)) < 0) {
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

  auto number = [](double t) { return QString::number(t, 'f', 3); };
  // Channel 1 goes at once to a value of its own per cue (the row's number,
  // modulo 256), by which the other end of the line tells the cues apart;
  // the others fade over 0-2 s.
  auto cueValue = [](int row) { return row % 256; };
  for (int r = 0; r < int(light.times.size()); ++r) {
    QStringList row{QStringLiteral("Cue"), QString()};
    row << QString::number(cueValue(r));
    for (int ch = 2; ch <= 32; ++ch) row << QString::number((ch * 7 + r * 13) % 256);
    row << number(light.times[size_t(r)]);
    row << QStringLiteral("0");
    for (int ch = 2; ch <= 32; ++ch) row << QString::number(ch % 3);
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
  for (int r = 0; r < int(lyric.times.size()); ++r)
    window->PLLyricList->AddRow(
        QStringList{QStringLiteral("{\\rtf1 line %1}").arg(r + 1), QString(), number(lyric.times[size_t(r)])});

  // The lyric pane is shown, so that its paints can be seen.
  window->resize(1280, 720);
  window->show();
  PaintWatch paints;
  window->LyricDisplay->viewport()->installEventFilter(&paints);
  QEventLoop settle;
  QTimer::singleShot(300, &settle, &QEventLoop::quit);
  settle.exec();

  auto follow = [&](platform::ListBox* list, ListFigures& figures) {
    QObject::connect(list, &platform::ListBox::SelectedRowsChanged, [&figures, &lyric, &paints, list, window] {
      const int row = list->ListIndex();
      if (row < 0) return;
      figures.firings.push_back({row, window->WaveformPlayer1->Position(), SteadyMicroseconds()});
      if (&figures == &lyric) paints.pendingRow = row;
    });
  };
  follow(window->LightShowSequence, light);
  follow(window->MIDIEventSequence, midi);
  follow(window->HotkeySequence, hotkey);
  follow(window->PLLyricList, lyric);

  BusyThreads busy;

  if (jack && !jackRun.StartCounting(true)) {
    std::printf("show cue timing on JACK: the run could not be made: %s\n", qPrintable(jackRun.Error()));
    return 3;
  }
  const ClockPair before = jack ? ReadClocks(jackRun.Recorder()) : ClockPair();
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
  // The keys of the last hotkey cues may still be on their way, and the
  // last light frames.
  platform::KeySender::WaitUntilIdle();
  {
    QEventLoop drain;
    QTimer::singleShot(300, &drain, &QEventLoop::quit);
    drain.exec();
  }
  const int64_t periods = jack ? jackRun.Periods() : 0;
  busy.Stop();

  std::printf("show cue timing on the %s: %.0f s song, loop period 5 ms, two busy threads\n",
              jack ? "PortAudio output (JACK, 256-frame period)" : "real-time Null output", seconds);
  if (jack) jackRun.PrintSetup();
  {
    const std::string audio = platform::media::DefaultOutput()->AudioThreadScheduling();
    std::printf("threads: audio callback %s (RLIMIT_RTPRIO %s%s), cue loop (UI) %s, busy threads %s\n",
                audio.empty() ? "not seen" : audio.c_str(), RtprioLimitText().c_str(), getuid() == 0 ? ", root" : "",
                platform::CurrentThreadSchedulingText().c_str(), busy.Scheduling().c_str());
  }
  std::printf("cue fired (row selected), the player's position against the cue's time:\n");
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
  std::printf("light output: %lld serial bytes; hotkey target brought to the front %d times (%d ms each), %d keys "
              "typed\n",
              static_cast<long long>(line.Bytes()), keys.activations.load(), SlowToFrontTarget::kActivationMs,
              keys.presses.load());
  if (jack)
    std::printf("%s%d (in %lld server periods)\n", kXrunsLine, xruns, static_cast<long long>(periods));
  else
    std::printf("%s- (the Null output has none)\n", kXrunsLine);

  if (jack) {
    // Where the sound of each cue's moment is heard: its marker in the
    // recording, at its period's start on the server's clock plus the frames
    // before it in the period and the server's playback latency.
    const testsupport::JackRecorder& recorder = jackRun.Recorder();
    const std::vector<float> recorded = recorder.Recorded(0);
    int64_t base = -1;
    for (size_t i = 0; i < recorded.size(); i += 2)
      if (recorded[i] != 0.0f) {
        base = int64_t(i / 2);
        break;
      }
    // The server's clock against the steady clock: another monotonic clock
    // (the raw one), read beside it before and after the song; between the
    // two the difference is taken to move evenly.
    const ClockPair after = ReadClocks(recorder);
    auto toSteady = [&](int64_t serverUs) {
      const double span = double(after.server - before.server);
      const double f = span > 0 ? double(serverUs - before.server) / span : 0;
      return serverUs + int64_t(std::llround(double(before.offset()) + f * double(after.offset() - before.offset())));
    };
    const int playbackLatency = recorder.PlaybackLatencyFrames();
    // Each marker, in song order, where the recording holds it: at the song's
    // frame from the first sound on, moved by whole periods when the server
    // lost one to an xrun (the frames after it then arrive a period earlier
    // or later than counted). -1 for a marker not found.
    std::map<int64_t, int64_t> heardOfFrame;
    int markersLost = 0;
    {
      std::vector<int64_t> sorted = markers;
      std::sort(sorted.begin(), sorted.end());
      sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
      const int64_t period = std::max(recorder.PeriodFrames(), 1);
      int64_t shift = 0;
      auto holds = [&](int64_t at) { return at >= 0 && size_t(at) * 2 < recorded.size() && recorded[size_t(at) * 2] != 0.0f; };
      for (const int64_t f : sorted) {
        int64_t at = -1;
        if (base >= 0) {
          for (int k = 0; k <= 16 && at < 0; ++k) {
            if (holds(base + shift + f + k * period)) at = base + shift + f + k * period;
            else if (k > 0 && holds(base + shift + f - k * period)) at = base + shift + f - k * period;
          }
        }
        if (at < 0) {
          ++markersLost;
          heardOfFrame[f] = -1;
          continue;
        }
        shift = at - base - f;
        const int64_t us = recorder.FrameMicroseconds(at);
        heardOfFrame[f] = us < 0 ? -1 : toSteady(us) + int64_t(playbackLatency) * 1000000 / kSampleRate;
      }
    }
    auto heardAt = [&](double t) -> int64_t { return heardOfFrame.count(frameOf(t)) ? heardOfFrame[frameOf(t)] : -1; };
    struct EndToEnd {
      const char* name;
      const char* leaves;  // what leaves, or nullptr
      std::vector<double> fired, left;
      int unmatched = 0;
      double latestAt = -1;  // the song time of the cue that left latest
      void Left(double delay, double songTime) {
        if (left.empty() || delay > *std::max_element(left.begin(), left.end())) latestAt = songTime;
        left.push_back(delay);
      }
    };
    auto firstFirings = [](const ListFigures& f) {
      std::map<int, int64_t> first;
      for (const Firing& firing : f.firings) first.emplace(firing.row, firing.at);
      return first;
    };
    auto ms = [](int64_t a, int64_t b) { return double(a - b) / 1000.0; };
    std::vector<EndToEnd> rows;

    // Light: the first frame of channel 1 carrying the cue's own value, in
    // the order of the cues.
    {
      EndToEnd e{"light", "serial frame at the line's other end", {}, {}, 0};
      const auto fired = firstFirings(light);
      const std::vector<SerialLineEnd::Frame> frames = line.Frames();
      size_t next = 0;  // the first cue not yet found on the line
      std::map<int, int64_t> leftAt;
      for (const SerialLineEnd::Frame& fr : frames) {
        if (fr.address != 1) continue;
        for (size_t r = next; r < std::min(light.times.size(), next + 128); ++r) {
          if (cueValue(int(r)) == fr.value && fired.count(int(r)) && fired.at(int(r)) <= fr.at) {
            leftAt[int(r)] = fr.at;
            next = r + 1;
            break;
          }
        }
      }
      for (int r = 0; r < int(light.times.size()); ++r) {
        const int64_t heard = heardAt(light.times[size_t(r)]);
        if (heard < 0) continue;
        if (fired.count(r)) e.fired.push_back(ms(fired.at(r), heard));
        if (leftAt.count(r)) e.Left(ms(leftAt[r], heard), light.times[size_t(r)]);
        else ++e.unmatched;
      }
      rows.push_back(std::move(e));
    }
    // MIDI: only when the cue fired (its messages go to the Virtual back end).
    {
      EndToEnd e{"MIDI", nullptr, {}, {}, 0};
      const auto fired = firstFirings(midi);
      for (const auto& [r, at] : fired) {
        const int64_t heard = heardAt(midi.times[size_t(r)]);
        if (heard >= 0) e.fired.push_back(ms(at, heard));
      }
      rows.push_back(std::move(e));
    }
    // Hotkeys: one key each, pressed in the order the cues fired; those
    // fired while the target was first coming to the front wait for it.
    int waitedForFront = 0;
    {
      EndToEnd e{"hotkey", "key at the target", {}, {}, 0};
      std::vector<int64_t> presses;
      {
        std::lock_guard<std::mutex> lock(keys.mutex);
        presses = keys.pressedAt;
      }
      std::vector<std::pair<int, int64_t>> order;
      for (const Firing& firing : hotkey.firings) order.emplace_back(firing.row, firing.at);
      for (size_t k = 0; k < order.size(); ++k) {
        const auto [r, at] = order[k];
        const int64_t heard = heardAt(hotkey.times[size_t(r)]);
        if (heard < 0) continue;
        e.fired.push_back(ms(at, heard));
        if (at <= keys.frontAt.load()) {
          ++waitedForFront;
          continue;
        }
        if (k < presses.size()) e.Left(ms(presses[k], heard), hotkey.times[size_t(r)]);
        else ++e.unmatched;
      }
      rows.push_back(std::move(e));
    }
    // Lyrics: the first paint of the main lyric pane after its line changed.
    {
      EndToEnd e{"lyric", "main lyric pane painted", {}, {}, 0};
      const auto fired = firstFirings(lyric);
      for (const auto& [r, at] : fired) {
        const int64_t heard = heardAt(lyric.times[size_t(r)]);
        if (heard < 0) continue;
        e.fired.push_back(ms(at, heard));
        if (paints.paintedAt.count(r)) e.Left(ms(paints.paintedAt.at(r), heard), lyric.times[size_t(r)]);
        else ++e.unmatched;
      }
      rows.push_back(std::move(e));
    }

    std::printf("\nend to end, against the cue's sound as it leaves the server (marker found in the recording; "
                "server playback latency %d frames added; steady clock - server clock %lld us before, %lld us after):\n",
                playbackLatency, static_cast<long long>(before.offset()), static_cast<long long>(after.offset()));
    std::printf("%-8s %28s  %28s  %9s  %s\n", "list", "fired - heard: p50/p99/max ms", "leaves - heard: p50/p99/max ms",
                "no output", "what leaves");
    for (const EndToEnd& e : rows) {
      std::printf("%-8s %s     %s  %9d  %s", e.name, Figures(e.fired).c_str(), Figures(e.left).c_str(), e.unmatched,
                  e.leaves ? e.leaves : "-");
      if (e.latestAt >= 0) std::printf(" (latest: the cue at %.3f s)", e.latestAt);
      std::printf("\n");
    }
    std::vector<double> leftAll;
    for (const EndToEnd& e : rows) leftAll.insert(leftAll.end(), e.left.begin(), e.left.end());
    std::printf("%-8s %28s     %s\n", "leaves", "", Figures(leftAll).c_str());
    std::printf("(against the moment the server took the sound in, before its playback latency, every figure is "
                "%.2f ms later)\n",
                1000.0 * playbackLatency / kSampleRate);
    std::printf("markers not found in the recording: %d%s; hotkeys that waited for the target's first raise: %d\n",
                markersLost, base < 0 ? " (nothing recorded)" : "", waitedForFront);
  }
  delete window;
  LightOutput::ConnectSerialLine(nullptr);
  platform::media::SetDefaultOutput(nullptr);
  return (missedAll == 0 && twiceAll == 0 && xruns == 0) ? 0 : 2;
}
