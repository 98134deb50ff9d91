// How close to their time the show's cues fire: a generated song (10 minutes
// by default) plays through the main window's song player, with 2,000 light
// cues, 500 MIDI cues, 300 hotkey cues and 400 lyric rows in the four cue
// lists, while two other threads keep two cores busy. The hotkey cues go
// through the program's own X11 key sender to an X client of ours
// (bench/keytarget, started here; the benchmark runs under xvfb-run), which
// takes 300 ms to come to the front the first time (a busy application under
// a slow window manager): the show must not wait for it. Each cue gives the
// focus back to the program when its key is typed (Return "Yes", as in a
// hands-free show), so that under a window manager, with the program's
// windows on the X display (QT_QPA_PLATFORM=xcb), every cue raises the target
// again; offscreen the target stays in front. Each key's arrival at the
// client is measured against its cue's time. The light cues go out on a serial line in
// the seven-byte form, channel 1 of each cue at a value of its own. For every cue the player's position at the moment its row is selected
// (when its cue fires) is compared with the cue's time; printed are p50, p99
// and max of that error per list and for all, and the cues missed or fired
// twice (goal: p99 within 1 ms, max within one period of the loop, none missed
// or doubled; a lyric line followed by the next within one period is passed
// over, as the lyric list jumps to its last due line).
// The song plays on the real-time Null output, on the program's device
// output played to a private JACK server (dummy driver; 256-frame period, or
// the one --period names, 128-2048), or
// both: then each is a run of this program of its own (one process builds
// one main window), and a
// summary puts them side by side. On JACK the server's xruns during the song
// are counted (goal: no more than the control's: a run of its own with the
// same server, the same two busy threads and as many seconds, but only a
// client of ours that does nothing on it; on a virtual machine the server
// alone loses some periods; beside it a plain thread of the benchmark's own
// sleeps to precise moments, which shows how late this machine wakes any
// thread: the floor under the cue figures). Each run says how its threads are scheduled:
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
// reached the target (the X client received the key press) and when the main lyric pane
// was painted with its line. Printed are p50, p99 and max of each (goal:
// what leaves within 10 ms of the sound).
// A light cue and a lyric line at 0 s show how the song's start is met: they
// must not go out before the song's first sound.
// The server's xruns are timed: the end-to-end maximum is given with them and
// without the cues heard within two periods of one (the position must come
// back onto the sound within a period).
// With --rate HZ the server runs at that rate (44,100 unless told): the
// output resamples the song to it, and each marker is found where its
// resampled pulse peaks.
// Run: xvfb-run -a bench_show_cue_timing [--seconds N] [--period FRAMES] [--rate HZ], or with
// every cue raising its target: QT_QPA_PLATFORM=xcb xvfb-run -a
// scripts/with-window-manager.sh bench_show_cue_timing [--seconds N] [--period FRAMES]
// [--output=null|jack|control|control-graph|both] [--trace] [--lyrics-at-keys]
// (--lyrics-at-keys, with --output=null or jack: a lyric line changes at
// every hotkey's moment, and the keys with and without one are given apart,
// with the lyric pane's paint against each key's way to the target)
// (the song's length, 600 by default; the cue counts stay the same; both,
// the default, is all three runs; --trace adds a debug recording of the UI
// thread during the song and what it says of the cues that fired late;
// control-graph is the control with the measured run's graph: a client that
// only sends silence, joined to the playback ports and the recorder)
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>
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
#include <condition_variable>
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
#include "bench/FreshHome.h"
#include "bench/JackOutputRun.h"
#include "bench/SerialLineEnd.h"
#include "engine/ui/SongVolumePopups.h"
#include "hotkeys/HotkeySender.h"
#include "engine/ShowCueList.h"
#include "lighting/LightOutput.h"
#include "lighting/LightOutputState.h"
#include "platform/FolderItem.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/RichTextField.h"
#include "platform/SerialPort.h"
#include "platform/PreciseWake.h"
#include "platform/Timer.h"
#include "platform/media/AudioOutput.h"
#include "platform/widgets/MoviePlayer.h"
#include "playlist/PlaylistRow.h"
#include "playlist/SavedFileReference.h"
#include "platform/KeySender.h"
#include "platform/ThreadPriority.h"
#include "ui/mainwindow/RunWindow.h"

extern char** environ;

namespace {

using benchsupport::SerialLineEnd;
using benchsupport::SteadyMicroseconds;
using benchsupport::ClockPair;
using benchsupport::ReadClocks;

// The application the hotkey cues type into: an X client of ours
// (bench/keytarget), found and raised by the program's own key sender as any
// other application's window. On a display without a window manager it
// stands in for one, and brings itself to the front the first time only
// after 300 ms (a busy application under a slow window manager); later
// raises are immediate, and the program's asks for its own window back go
// unanswered. Under a real window manager every cue's "Yes" brings the
// program's window back, and the next cue has to raise the target again. It
// notes each key's arrival on the steady clock.
class KeyTarget {
 public:
  static constexpr const char* kApplication = "QuorvaneKeyTarget";
  static constexpr int kFirstRaiseMs = 300;
  struct Key {
    std::string symbol;
    int64_t at;  // steady clock, microseconds
  };

  // Starts the client and waits until its window is listed; false (and
  // why) when it could not be.
  bool Start(double seconds, std::string* why) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
      *why = "no X display (DISPLAY is not set): run the benchmark under xvfb-run";
      return false;
    }
    int out[2];
    if (pipe(out) != 0) {
      *why = "no pipe";
      return false;
    }
    std::string program = QUORVANE_BENCH_KEY_TARGET;
    std::string raise = std::to_string(kFirstRaiseMs);
    std::string lifetime = std::to_string(int(seconds) + 120);
    char* args[] = {program.data(), raise.data(), lifetime.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
      close(out[0]);
      pid_ = -1;
      *why = "cannot start " + program;
      return false;
    }
    fd_ = out[0];
    thread_ = std::thread([this] { Read(); });
    std::unique_lock<std::mutex> lock(mutex_);
    if (!readyChanged_.wait_for(lock, std::chrono::seconds(10), [this] { return !mode_.empty() || ended_; }) ||
        mode_.empty()) {
      *why = "the key target did not come up";
      return false;
    }
    return true;
  }
  ~KeyTarget() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  // "managing" when it stands in for the window manager, "client" under another.
  std::string Mode() {
    std::lock_guard<std::mutex> lock(mutex_);
    return mode_;
  }
  std::vector<Key> Keys() {
    std::lock_guard<std::mutex> lock(mutex_);
    return keys_;
  }
  // When it first came to the front (0: not yet, or not told).
  int64_t FrontAt() {
    std::lock_guard<std::mutex> lock(mutex_);
    return frontAt_;
  }
  // When a request to raise it reached it, and when its window got the
  // keyboard focus, in order (steady clock, microseconds).
  std::vector<int64_t> RaisesAt() {
    std::lock_guard<std::mutex> lock(mutex_);
    return raisesAt_;
  }
  std::vector<int64_t> FocusesAt() {
    std::lock_guard<std::mutex> lock(mutex_);
    return focusesAt_;
  }
  // When its window lost the keyboard focus, in order.
  std::vector<int64_t> UnfocusesAt() {
    std::lock_guard<std::mutex> lock(mutex_);
    return unfocusesAt_;
  }

 private:
  void Read() {
    std::string pending;
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      pending.append(buffer, size_t(n));
      size_t end;
      while ((end = pending.find('\n')) != std::string::npos) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        std::lock_guard<std::mutex> lock(mutex_);
        char word[64] = {};
        long long at = 0;
        if (line.rfind("ready ", 0) == 0) {
          mode_ = line.substr(6);
          readyChanged_.notify_all();
        } else if (std::sscanf(line.c_str(), "front %lld", &at) == 1) {
          frontAt_ = at;
        } else if (std::sscanf(line.c_str(), "raise %lld", &at) == 1) {
          raisesAt_.push_back(at);
        } else if (std::sscanf(line.c_str(), "focus %lld", &at) == 1) {
          focusesAt_.push_back(at);
        } else if (std::sscanf(line.c_str(), "unfocus %lld", &at) == 1) {
          unfocusesAt_.push_back(at);
        } else if (std::sscanf(line.c_str(), "%63s %lld", word, &at) == 2) {
          keys_.push_back({word, at});
        }
      }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    readyChanged_.notify_all();
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable readyChanged_;
  std::string mode_;
  bool ended_ = false;
  std::vector<Key> keys_;
  int64_t frontAt_ = 0;
  std::vector<int64_t> raisesAt_, focusesAt_, unfocusesAt_;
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
  std::string sleeper;  // the control's plain thread: how late it woke
};

constexpr char kXrunsLine[] = "xruns during the song: ";

RunSummary ReadSummary(const QByteArray& report) {
  RunSummary s;
  for (const QByteArray& line : report.split('\n')) {
    if (line.startsWith("all ")) {
      s.made = std::sscanf(line.constData(), "all %*d %lf %lf %lf %d %d", &s.p50, &s.p99, &s.max, &s.missed,
                           &s.twice) == 5;
    } else if (line.contains("a plain thread sleeping") && line.contains("woke late by ")) {
      s.sleeper = line.mid(line.indexOf("woke late by ") + 13).toStdString();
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
int RunForOutput(const char* self, const char* output, double seconds, int period, int rate, bool trace,
                 const QString& reportPath) {
  std::string secondsArg = std::to_string(seconds);
  std::string periodArg = std::to_string(period);
  std::string periodFlag = "--period";
  std::string rateArg = std::to_string(rate);
  std::string rateFlag = "--rate";
  std::string outputArg = std::string("--output=") + output;
  std::string name = self;
  std::string secondsFlag = "--seconds";
  std::string traceFlag = "--trace";
  char* args[] = {name.data(),      secondsFlag.data(), secondsArg.data(), periodFlag.data(),
                  periodArg.data(), rateFlag.data(),    rateArg.data(),    outputArg.data(),
                  trace ? traceFlag.data() : nullptr, nullptr};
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
int RunBoth(const char* self, double seconds, int period, int rate, bool trace) {
  QTemporaryDir dir;
  struct Run {
    const char* output;
    const char* title;
    RunSummary summary;
  } runs[] = {{"null", "Null", {}}, {"jack", "JACK", {}}, {"control", "JACK server alone", {}}};
  int worst = 0;
  for (Run& run : runs) {
    const QString reportPath = dir.path() + QStringLiteral("/") + QLatin1String(run.output);
    const int status = RunForOutput(self, run.output, seconds, period, rate, trace, reportPath);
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
      std::printf("%s (a client that does nothing): xruns %s in %s periods; a plain thread's sleeps beside it woke "
                  "late by %s",
                  run.title, r.xruns.c_str(), r.periods.c_str(), r.sleeper.empty() ? "-" : r.sleeper.c_str());
    else if (r.made)
      std::printf("%s p50 %.3f / p99 %.3f / max %.3f ms, missed %d, twice %d, xruns %s in %s periods", run.title, r.p50,
                  r.p99, r.max, r.missed, r.twice, r.xruns.c_str(), r.periods.c_str());
    else
      std::printf("%s not made", run.title);
  }
  std::printf("\n");
  return worst;
}

// p50, p99 and max (the latest) of a list of delays, or dashes for none.
std::string Figures(const std::vector<double>& v) {
  char text[64];
  if (v.empty()) return "        -        -        -";
  std::snprintf(text, sizeof text, "%9.2f%9.2f%9.2f", Percentile(v, 0.5), Percentile(v, 0.99),
                *std::max_element(v.begin(), v.end()));
  return text;
}

// p50 / p95 / p99 / max, for the parts of a key's way.
std::string SpreadFigures(const std::vector<double>& v) {
  char text[96];
  if (v.empty()) return "-";
  std::snprintf(text, sizeof text, "p50 %.2f / p95 %.2f / p99 %.2f / max %.2f ms", Percentile(v, 0.5),
                Percentile(v, 0.95), Percentile(v, 0.99), *std::max_element(v.begin(), v.end()));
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

// --- the debug recording of the UI thread (--trace) --------------------------
// Kept out of the program: the application's event delivery is timed here,
// in a QApplication of the benchmark's own, and the timers' actions are
// wrapped from outside. Nothing of it runs without --trace.

// A stretch of work on the UI thread: one event delivered (with everything
// it ran), or one timer action of the main window.
struct UiSpan {
  int64_t start, end;
  const char* kind;  // the receiver's class, or "timer"
  QString name;      // the receiver's object name, or the timer's
  int eventType;
};

// The UI thread's own counters: time it waited for a processor while it was
// runnable (the kernel's schedstat), its page faults and its involuntary
// context switches.
struct ThreadCounters {
  int64_t runDelayUs = 0;
  long minorFaults = 0, majorFaults = 0, involuntary = 0;
};
class ThreadCounterReader {
 public:
  ThreadCounterReader() : fd_(open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}
  ~ThreadCounterReader() {
    if (fd_ >= 0) close(fd_);
  }
  ThreadCounters Read() const {
    ThreadCounters c;
    if (fd_ >= 0) {
      char text[128] = {};
      const ssize_t n = pread(fd_, text, sizeof text - 1, 0);
      unsigned long long onCpu = 0, waited = 0;
      if (n > 0 && std::sscanf(text, "%llu %llu", &onCpu, &waited) == 2) c.runDelayUs = int64_t(waited / 1000);
    }
    rusage u{};
    if (getrusage(RUSAGE_THREAD, &u) == 0) {
      c.minorFaults = u.ru_minflt;
      c.majorFaults = u.ru_majflt;
      c.involuntary = u.ru_nivcsw;
    }
    return c;
  }

 private:
  int fd_;
};

// One pass of the cue loop: its tick or its wake for a cue between ticks.
struct LoopPass {
  int64_t start, end;
  bool cueWake;            // the cue wake timer's, else the loop's tick
  int64_t askedFor;        // when a cue wake was asked to come (-1: a tick)
  int64_t nextDueAt;       // when the next cue falls due by its own time, as seen at the pass before
  ThreadCounters before;   // at its start
  ThreadCounters afterPrevious;  // at the end of the pass before
  int64_t gapEvents, gapBusyUs;  // events delivered between the pass before and this one, and their time
};

class TracingApplication : public QApplication {
 public:
  static constexpr int64_t kShortestSpanUs = 100;
  TracingApplication(int& argc, char** argv) : QApplication(argc, argv) {
    spans.reserve(400000);
    paneSpans.reserve(100000);
  }

  bool notify(QObject* receiver, QEvent* event) override {
    if (receiver == pane && event->type() == QEvent::Paint) {
      // The lyric pane's paints, always: when each began and ended.
      const int64_t start = SteadyMicroseconds();
      const bool result = QApplication::notify(receiver, event);
      if (paneSpans.size() < paneSpans.capacity()) paneSpans.push_back({start, SteadyMicroseconds()});
      return result;
    }
    if (recording && depth_ > 0 && event->type() == QEvent::Paint && QThread::currentThread() == thread()) {
      // Which widgets the window's repaints paint, and how long each takes.
      const std::string name = std::string(receiver->metaObject()->className()) + " '" +
                               receiver->objectName().toStdString() + "'";
      ++depth_;
      const int64_t start = SteadyMicroseconds();
      const bool result = QApplication::notify(receiver, event);
      const int64_t took = SteadyMicroseconds() - start;
      --depth_;
      auto& p = paints[name];
      ++p.count;
      p.totalUs += took;
      p.longestUs = std::max(p.longestUs, took);
      return result;
    }
    if (!recording || depth_ > 0 || QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
    const char* kind = receiver->metaObject()->className();
    QString name = receiver->objectName();
    const int type = int(event->type());
    ++depth_;
    const int64_t start = SteadyMicroseconds();
    const bool result = QApplication::notify(receiver, event);
    const int64_t end = SteadyMicroseconds();
    --depth_;
    ++eventsSinceMark;
    busyUsSinceMark += end - start;
    if (end - start >= kShortestSpanUs && spans.size() < spans.capacity())
      spans.push_back({start, end, kind, std::move(name), type});
    return result;
  }

  bool recording = false;
  std::vector<UiSpan> spans;
  // The lyric pane's viewport, whose paints are timed.
  QObject* pane = nullptr;
  std::vector<std::pair<int64_t, int64_t>> paneSpans;
  struct PaintFigures {
    int64_t count = 0, totalUs = 0, longestUs = 0;
  };
  std::map<std::string, PaintFigures> paints;
  // Every top-level event since the cue loop's last pass, short ones too.
  int64_t eventsSinceMark = 0, busyUsSinceMark = 0;

 private:
  int depth_ = 0;
};

// The steal time of each processor this process may run on, in the kernel's
// ticks (1/100 s), from /proc/stat.
std::vector<int64_t> StealTicks() {
  std::vector<int64_t> steal;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return steal;
  QFile stat(QStringLiteral("/proc/stat"));
  if (!stat.open(QIODevice::ReadOnly)) return steal;
  for (const QByteArray& line : stat.readAll().split('\n')) {
    int cpu = -1;
    long long f[8] = {};
    if (std::sscanf(line.constData(), "cpu%d %lld %lld %lld %lld %lld %lld %lld %lld", &cpu, &f[0], &f[1], &f[2], &f[3],
                    &f[4], &f[5], &f[6], &f[7]) == 9 &&
        cpu >= 0 && cpu < CPU_SETSIZE && CPU_ISSET(cpu, &set))
      steal.push_back(f[7]);
  }
  return steal;
}

// What the recording says: how the cue loop's wakes kept to the times they
// were asked for and the cues' times, what ran on the UI thread, and for each
// cue that fired more than 1 ms late, where the time went.
void PrintTrace(const std::vector<const ListFigures*>& lists, const std::vector<LoopPass>& passes,
                const std::vector<UiSpan>& spans, const std::vector<UiSpan>& timerSpans) {
  auto ms = [](int64_t us) { return double(us) / 1000.0; };
  auto figures = [](std::vector<double> v) {
    char text[96];
    if (v.empty()) return std::string("-");
    const double latest = *std::max_element(v.begin(), v.end());
    std::snprintf(text, sizeof text, "p50 %.3f / p99 %.3f / max %.3f ms (%zu)", Percentile(v, 0.5), Percentile(v, 0.99),
                  latest, v.size());
    return std::string(text);
  };
  // A span's name: a timer's action inside it names it, else its receiver.
  auto nameOf = [&](const UiSpan& s) {
    for (const UiSpan& t : timerSpans)
      if (t.start >= s.start && t.end <= s.end) return t.name.toStdString();
    for (const LoopPass& p : passes)
      if (p.start >= s.start && p.end <= s.end) return std::string(p.cueWake ? "cue loop (cue wake)" : "cue loop (tick)");
    std::string n = s.kind;
    if (!s.name.isEmpty()) n += " '" + s.name.toStdString() + "'";
    return n + " event " + std::to_string(s.eventType);
  };

  std::printf("\ndebug recording of the UI thread during the song (--trace; its event dispatcher %s):\n",
              QAbstractEventDispatcher::instance() ? QAbstractEventDispatcher::instance()->metaObject()->className()
                                                   : "none");
  std::vector<double> wakeLate, asked, tickGap, passLength;
  for (size_t i = 0; i < passes.size(); ++i) {
    const LoopPass& p = passes[i];
    passLength.push_back(ms(p.end - p.start));
    if (p.cueWake && p.askedFor >= 0) wakeLate.push_back(ms(p.start - p.askedFor));
    if (p.cueWake && p.askedFor >= 0 && p.nextDueAt >= 0) asked.push_back(ms(p.askedFor - p.nextDueAt));
  }
  int64_t lastTick = -1;
  for (const LoopPass& p : passes)
    if (!p.cueWake) {
      if (lastTick >= 0) tickGap.push_back(ms(p.start - lastTick));
      lastTick = p.start;
    }
  std::printf("cue loop passes: %zu; length %s\n", passes.size(), figures(passLength).c_str());
  std::printf("ticks, from one to the next: %s\n", figures(tickGap).c_str());
  std::printf("cue wakes, asked-for time - the next cue's own time: %s\n", figures(asked).c_str());
  std::printf("cue wakes, woke - asked-for time: %s\n", figures(wakeLate).c_str());
  {
    int bins[12] = {};
    for (double v : wakeLate) bins[std::clamp(int(std::floor(v / 0.1)), 0, 11)]++;
    std::printf("  woke - asked for, 0.1 ms bins from 0:");
    for (int b : bins) std::printf(" %d", b);
    std::printf(" (last: 1.1 ms and more)\n");
  }
  {
    std::map<std::string, std::pair<int, double>> byName;  // count and longest of spans over 1 ms
    for (const UiSpan& s : spans)
      if (s.end - s.start >= 1000) {
        auto& e = byName[nameOf(s)];
        ++e.first;
        e.second = std::max(e.second, ms(s.end - s.start));
      }
    std::printf("UI-thread work of 1 ms or more (top-level events, by what ran):\n");
    for (const auto& [name, e] : byName) std::printf("  %-60s %6d, longest %.3f ms\n", name.c_str(), e.first, e.second);
  }

  // The late cues.
  struct Late {
    double error;
    const char* list;
    int row;
    bool cueWake;
    double woke, inPass, askedLate, busy, waitedForCpu;
    long faults;
    int64_t gapEvents;
    double gapBusy;
    std::string busyWith, cause;
  };
  std::vector<Late> late;
  std::map<std::string, int> causes;
  for (const ListFigures* f : lists) {
    std::map<int, bool> seen;
    for (const Firing& firing : f->firings) {
      if (seen[firing.row]) continue;
      seen[firing.row] = true;
      const double errorUs = (firing.position - f->times[size_t(firing.row)]) * 1e6;
      if (errorUs <= 1000) continue;
      const int64_t dueAt = firing.at - int64_t(errorUs);
      auto it = std::upper_bound(passes.begin(), passes.end(), firing.at,
                                 [](int64_t at, const LoopPass& p) { return at < p.start; });
      if (it == passes.begin()) continue;
      const LoopPass& p = *(it - 1);
      Late l{errorUs / 1000, f->name, firing.row, p.cueWake, ms(p.start - dueAt), ms(firing.at - p.start), 0, 0, 0, 0,
             p.gapEvents, ms(p.gapBusyUs), "", ""};
      if (p.cueWake && p.askedFor >= 0) l.askedLate = ms(p.askedFor - dueAt);
      // Work that held the UI thread between the cue's time and the wake.
      int64_t longest = 0;
      for (const UiSpan& s : spans) {
        if (s.end <= dueAt || s.start >= p.start) continue;
        const int64_t overlap = std::min(s.end, p.start) - std::max(s.start, dueAt);
        l.busy += ms(overlap);
        if (overlap > longest) {
          longest = overlap;
          l.busyWith = nameOf(s);
        }
      }
      l.waitedForCpu = ms(p.before.runDelayUs - p.afterPrevious.runDelayUs);
      l.faults = (p.before.minorFaults - p.afterPrevious.minorFaults) + (p.before.majorFaults - p.afterPrevious.majorFaults);
      const double parts[] = {l.inPass, l.busy, l.waitedForCpu, std::max(0.0, l.askedLate),
                              l.woke - l.busy - l.waitedForCpu - std::max(0.0, l.askedLate)};
      const char* names[] = {"inside its pass (the work of the cues before it)", "the UI thread was busy",
                             "the UI thread waited for a processor",
                             l.askedLate > 1.0 ? "the player's position leapt (its clock, the audio thread's, stood still, "
                                                 "then caught up)"
                                               : "the wake was asked for later",
                             "the timer came late (nothing ran, the thread was not kept waiting)"};
      const int k = int(std::max_element(std::begin(parts), std::end(parts)) - std::begin(parts));
      l.cause = names[k];
      if (k == 1) l.cause += " (" + l.busyWith + ")";
      ++causes[l.cause];
      late.push_back(l);
    }
  }
  std::printf("cues fired more than 1 ms late: %zu; the largest part of the delay:\n", late.size());
  for (const auto& [cause, n] : causes) std::printf("  %4d  %s\n", n, cause.c_str());
  std::sort(late.begin(), late.end(), [](const Late& a, const Late& b) { return a.error > b.error; });
  std::printf("the latest (ms): error, list row, pass, woke after the cue's time, in the pass, wake asked after the "
              "cue's time, UI busy, waited for a processor, page faults, events since the pass before and their time; busy "
              "with\n");
  for (size_t i = 0; i < std::min<size_t>(late.size(), 20); ++i) {
    const Late& l = late[i];
    std::printf("  %6.3f %-6s %4d %-4s %6.3f %6.3f %6.3f %6.3f %6.3f %3ld %4lld %6.3f  %s\n", l.error, l.list, l.row,
                l.cueWake ? "wake" : "tick", l.woke, l.inPass, l.askedLate, l.busy, l.waitedForCpu, l.faults,
                static_cast<long long>(l.gapEvents), l.gapBusy, l.busyWith.c_str());
  }
}

// The control run: the JACK server with a client of ours that does nothing,
// the same two busy threads, as long as the song and the time around it.
int RunServerAlone(double seconds, int period, int rate, bool withGraph) {
  benchsupport::JackOutputRun jackRun(0, period, rate);
  if (!jackRun.StartServer()) {
    std::printf("JACK server alone: the run could not be made: %s\n", qPrintable(jackRun.Error()));
    return 3;
  }
  BusyThreads busy;
  // The machine's own floor beside it: a plain thread, not the program's,
  // that sleeps to precise moments 0.5-5 ms apart (1 us timer slack, the
  // same short slice the cue loop asks for) and notes how late it wakes.
  std::atomic<bool> stopSleeper{false};
  std::vector<double> sleeperLate;
  std::thread sleeper([&] {
    platform::TightenCurrentThreadTimerSlack();
    platform::AskForShortSliceForCurrentThread();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> gap(500, 5000);
    sleeperLate.reserve(1 << 20);
    while (!stopSleeper.load()) {
      const auto want = std::chrono::steady_clock::now() + std::chrono::microseconds(gap(random));
      std::this_thread::sleep_until(want);
      sleeperLate.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - want).count());
    }
  });
  const benchsupport::JackOutputRun::ServerAlone figures =
      withGraph ? jackRun.RunSilentClientWithRecorder(seconds + 5) : jackRun.RunServerAlone(seconds + 5);
  stopSleeper = true;
  sleeper.join();
  busy.Stop();
  if (!figures.made) {
    std::printf("JACK server alone: the run could not be made: %s\n", qPrintable(jackRun.Error()));
    return 3;
  }
  std::printf("the JACK server alone (%d-frame period, dummy driver, jackd real-time %s) with %s, %.0f s, two busy "
              "threads (%s)\n",
              period, jackRun.Server().RealTime() ? "yes" : "no",
              withGraph ? "a client that only sends silence to the playback ports and to the benchmark's recorder"
                        : "a client that does nothing",
              seconds + 5, busy.Scheduling().c_str());
  std::printf("%s%d (in %lld server periods)\n", kXrunsLine, figures.xruns, static_cast<long long>(figures.periods));
  {
    int over = 0;
    double latest = 0;
    for (double v : sleeperLate) {
      over += v > 1.0;
      latest = std::max(latest, v);
    }
    std::printf("beside it, a plain thread sleeping to moments 0.5-5 ms apart woke late by p50 %.3f / p99 %.3f / p99.9 "
                "%.3f / max %.3f ms (%zu wakes, %d more than 1 ms late)\n",
                Percentile(sleeperLate, 0.5), Percentile(sleeperLate, 0.99), Percentile(sleeperLate, 0.999), latest,
                sleeperLate.size(), over);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 600;
  std::string output = "both";
  bool trace = false;
  bool lyricsAtKeys = false;
  int period = benchsupport::JackOutputRun::kPeriodFrames;
  int rate = platform::media::kSampleRate;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--trace") == 0) trace = true;
    if (std::strcmp(argv[i], "--lyrics-at-keys") == 0) lyricsAtKeys = true;
    if (std::strcmp(argv[i], "--period") == 0 && i + 1 < argc) period = std::clamp(std::atoi(argv[i + 1]), 16, 4096);
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::max(10.0, std::atof(argv[i + 1]));
    if (std::strcmp(argv[i], "--rate") == 0 && i + 1 < argc) rate = std::clamp(std::atoi(argv[i + 1]), 8000, 192000);
    if (std::strncmp(argv[i], "--output=", 9) == 0) output = argv[i] + 9;
  }
  if (output != "null" && output != "jack" && output != "control" && output != "control-graph" && output != "both") {
    std::fprintf(stderr, "--output is null, jack, control, control-graph or both\n");
    return 1;
  }
  if (output == "both") return RunBoth(argv[0], seconds, period, rate, trace);
  if (output == "control" || output == "control-graph")
    return RunServerAlone(seconds, period, rate, output == "control-graph");
  const bool jack = output == "jack";
  using platform::media::kSampleRate;

  QTemporaryDir home;
  benchhome::Use(home.path());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QUORVANE_MIDI_BACKEND", "virtual");
  TracingApplication qapp(argc, argv);

  // The JACK server and the output on it come first, before anything
  // of the program's may use an output. On JACK what the output sends is
  // recorded, the whole song and some to spare.
  benchsupport::JackOutputRun jackRun(jack ? int64_t((seconds + 30) * rate) : 0, period, rate);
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
  KeyTarget keys;
  {
    std::string why;
    if (!keys.Start(seconds, &why)) {
      std::printf("show cue timing: the run could not be made: %s\n", why.c_str());
      return 3;
    }
  }
  SerialLineEnd line;
  if (line.PortName().isEmpty()) {
    std::fprintf(stderr, "no pseudo-terminal for the serial line\n");
    return 1;
  }

  Main app;
  auto* window = benchsupport::OpenShowWindow();
  if (!benchsupport::ConnectLightLine(*window, line)) return 1;

  std::mt19937 random(20261218);
  ListFigures light{"light", CueTimes(2000, seconds, random), {}};
  ListFigures midi{"MIDI", CueTimes(500, seconds, random), {}};
  ListFigures hotkey{"hotkey", CueTimes(300, seconds, random), {}};
  ListFigures lyric{"lyric", CueTimes(400, seconds, random), {}};
  if (lyricsAtKeys) {
    // A lyric line changes at every hotkey's moment (and at 100 others).
    lyric.times = hotkey.times;
    const std::vector<double> others = CueTimes(100, seconds, random);
    lyric.times.insert(lyric.times.end(), others.begin(), others.end());
    std::sort(lyric.times.begin(), lyric.times.end());
  }
  // The song's start: a light cue and a lyric line at 0 s.
  light.times.insert(light.times.begin(), 0.0);
  lyric.times.insert(lyric.times.begin(), 0.0);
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
    window->LightShowSequence->AddRow(LightCueRowOf(row));
  }
  for (double t : midi.times) {
    QStringList row{QStringLiteral("Cue"), QString()};
    for (int c = 2; c < 32; ++c) row << QString();
    row << number(t);
    window->MIDIEventSequence->AddRow(MIDICueRowOf(row));
  }
  // Each hotkey cue types one letter, the next of the alphabet, by which
  // the target's keys are told apart, and gives the focus back: the next cue
  // has to raise the target again.
  auto hotkeyLetter = [](int row) { return char('a' + row % 26); };
  for (int r = 0; r < int(hotkey.times.size()); ++r)
    window->HotkeySequence->AddRow(HotkeyCueRowOf(QStringList{QStringLiteral("Key"), QString(), number(hotkey.times[size_t(r)]),
                                               QLatin1String(KeyTarget::kApplication),
                                               QString(QLatin1Char(hotkeyLetter(r))), QStringLiteral("Yes"), QString()}));
  for (int r = 0; r < int(lyric.times.size()); ++r)
    window->PLLyricList->AddRow(
        QStringList{QStringLiteral("{\\rtf1 line %1}").arg(r + 1), QString(), number(lyric.times[size_t(r)])});

  // The lyric pane is shown, so that its paints can be seen.
  window->resize(1280, 720);
  window->show();
  PaintWatch paints;
  window->LyricDisplay->viewport()->installEventFilter(&paints);
  qapp.pane = window->LyricDisplay->viewport();
  QEventLoop settle;
  QTimer::singleShot(300, &settle, &QEventLoop::quit);
  settle.exec();

  auto follow = [&](auto* list, ListFigures& figures) {
    using List = std::remove_pointer_t<decltype(list)>;
    QObject::connect(list, &List::SelectedRowsChanged, [&figures, &lyric, &paints, list, window] {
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

  // The debug recording: every pass of the cue loop, with when the wake it
  // came by was asked for and when the next cue fell due as seen by the pass
  // before; the main window's timers by name.
  ThreadCounterReader counters;
  std::vector<LoopPass> passes;
  std::vector<UiSpan> timerSpans;
  if (trace) {
    passes.reserve(400000);
    timerSpans.reserve(400000);
    auto nextCueDueAt = [&](int64_t now) -> int64_t {
      double next = HUGE_VAL;
      const std::pair<int, const ListFigures*> lists[] = {{window->LightShowSequence->ListIndex(), &light},
                                                          {window->MIDIEventSequence->ListIndex(), &midi},
                                                          {window->HotkeySequence->ListIndex(), &hotkey},
                                                          {window->PLLyricList->ListIndex(), &lyric}};
      for (const auto& [selected, f] : lists) {
        const size_t i = size_t(selected + 1);
        if (i < f->times.size()) next = std::min(next, f->times[i]);
      }
      const double rate = window->WaveformPlayer1->Rate();
      if (!std::isfinite(next) || !(rate > 0)) return -1;
      return now + int64_t((next - window->WaveformPlayer1->Position()) / rate * 1e6);
    };
    auto state = std::make_shared<std::pair<int64_t, int64_t>>(-1, -1);  // asked for, next due
    auto lastEnd = std::make_shared<ThreadCounters>();
    auto wrapPass = [&, state, lastEnd, nextCueDueAt](std::function<void()>& action, bool cueWake) {
      std::function<void()> inner = action;
      action = [&, inner, cueWake, state, lastEnd, nextCueDueAt] {
        LoopPass pass{};
        pass.start = SteadyMicroseconds();
        pass.before = counters.Read();
        pass.cueWake = cueWake;
        pass.askedFor = cueWake ? state->first : -1;
        pass.nextDueAt = state->second;
        pass.afterPrevious = *lastEnd;
        pass.gapEvents = qapp.eventsSinceMark;
        pass.gapBusyUs = qapp.busyUsSinceMark;
        if (inner) inner();
        pass.end = SteadyMicroseconds();
        state->second = nextCueDueAt(pass.end);
        state->first = window->CueWake->Armed() ? pass.end + window->CueWake->AskedMicroseconds() : -1;
        *lastEnd = counters.Read();
        qapp.eventsSinceMark = 0;
        qapp.busyUsSinceMark = 0;
        if (qapp.recording && passes.size() < passes.capacity()) passes.push_back(pass);
      };
    };
    wrapPass(window->MainEventLoop->Action, false);
    wrapPass(window->CueWake->OnWake, true);
    for (platform::Timer* t : window->findChildren<platform::Timer*>()) {
      if (t == window->MainEventLoop || !t->Action) continue;
      std::function<void()> inner = t->Action;
      const QString name = t->objectName().isEmpty() ? QStringLiteral("(timer)") : t->objectName();
      t->Action = [&, inner, name] {
        const int64_t a = SteadyMicroseconds();
        inner();
        const int64_t b = SteadyMicroseconds();
        if (qapp.recording && b - a >= TracingApplication::kShortestSpanUs && timerSpans.size() < timerSpans.capacity())
          timerSpans.push_back({a, b, "timer", name, 0});
      };
    }
  }

  BusyThreads busy;

  if (jack && !jackRun.StartCounting(true)) {
    std::printf("show cue timing on JACK: the run could not be made: %s\n", qPrintable(jackRun.Error()));
    return 3;
  }
  const ClockPair before = jack ? ReadClocks(jackRun.Recorder()) : ClockPair();
  qapp.recording = trace;
  const std::vector<int64_t> stealBefore = trace ? StealTicks() : std::vector<int64_t>();
  window->PlayButtonPressed();
  // The row names no light-show file, so the loop gets the light-show
  // period here, as the Play event gives it to a song with a light show.
  window->MainEventLoop->SetPeriod(5);
  // A hotkey that could not be sent is counted (and told at the end), not
  // shown: the show goes on.
  int hotkeysFailed = 0;
  QString lastHotkeyFailure;
  GlobalMethods::InstallHotkeyFailureNotice([&](const QString& text, const QString& reason) {
    ++hotkeysFailed;
    lastHotkeyFailure = text + QLatin1Char(' ') + reason;
  });
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (!window->ShowIsRunning) loop.quit();
  });
  check.start(200);
  QTimer::singleShot(int((seconds + 5) * 1000), &loop, &QEventLoop::quit);
  loop.exec();
  qapp.recording = false;
  const std::vector<int64_t> stealAfter = trace ? StealTicks() : std::vector<int64_t>();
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
              jack ? qPrintable(QStringLiteral("device output (JACK, %1-frame period)").arg(period))
                   : "real-time Null output",
              seconds);
  if (jack) jackRun.PrintSetup();
  {
    const std::string audio = platform::media::DefaultOutput()->AudioThreadScheduling();
    std::printf("threads: audio callback %s (RLIMIT_RTPRIO %s%s), cue loop (UI) %s, time slice %lld us, busy threads "
                "%s\n",
                audio.empty() ? "not seen" : audio.c_str(), RtprioLimitText().c_str(), getuid() == 0 ? ", root" : "",
                platform::CurrentThreadSchedulingText().c_str(), platform::CurrentThreadSliceMicroseconds(),
                busy.Scheduling().c_str());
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
  // The keys at the target, in the order the cues fired (a key is the
  // fired cue's when it is that cue's letter); against the cue's time on the
  // player's clock (the steady time at which the player's position was the
  // cue's time, from its firing). Those fired while the target was first
  // coming to the front wait for it and are left out.
  const std::vector<KeyTarget::Key> received = keys.Keys();
  const int64_t frontAt = keys.FrontAt();
  std::map<size_t, int64_t> keyOfFiring;  // index in hotkey.firings -> arrival
  int keysUnmatched = 0, waitedForFront = 0;
  std::vector<double> keyLate;
  {
    size_t k = 0;
    for (size_t i = 0; i < hotkey.firings.size(); ++i) {
      const Firing& firing = hotkey.firings[i];
      if (k < received.size() && received[k].symbol == std::string(1, hotkeyLetter(firing.row))) {
        keyOfFiring[i] = received[k].at;
        ++k;
      } else {
        ++keysUnmatched;
        continue;
      }
      if (firing.at <= frontAt) {
        ++waitedForFront;
        continue;
      }
      const double dueAt = double(firing.at) - (firing.position - hotkey.times[size_t(firing.row)]) * 1e6;
      keyLate.push_back((double(keyOfFiring[i]) - dueAt) / 1000.0);
    }
  }
  std::printf("light output: %lld serial bytes; hotkey target: an X client of ours (%s), first raise after %d ms, "
              "%zu keys received for %zu hotkey firings, %d not matched; the cues give the focus back to the "
              "program's windows (%s)\n",
              static_cast<long long>(line.Bytes()), keys.Mode().c_str(), KeyTarget::kFirstRaiseMs, received.size(),
              hotkey.firings.size(), keysUnmatched, qPrintable(QGuiApplication::platformName()));
  {
    double latest = 0;
    for (double v : keyLate) latest = std::max(latest, v);
    std::printf("hotkey key at the target against the cue's time on the player's clock: p50 %.3f / p99 %.3f / max %.3f "
                "ms (%zu keys; %d fired while the target first came to the front left out)\n",
                Percentile(keyLate, 0.5), Percentile(keyLate, 0.99), latest, keyLate.size(), waitedForFront);
  }
  // The parts of each key's way, from the cue's firing: to the raise
  // request reaching the target, to the target's window getting the focus,
  // to the key's arrival (the raise and focus of a cue are the first request
  // after its firing and the last focus before its key).
  {
    const std::vector<int64_t> raises = keys.RaisesAt();
    const std::vector<int64_t> focuses = keys.FocusesAt();
    std::vector<double> toRaise, toFocus, toKey, whole;
    int withoutSteps = 0;
    for (const auto& [i, keyAt] : keyOfFiring) {
      const int64_t firedAt = hotkey.firings[i].at;
      if (firedAt <= frontAt) continue;
      const auto raise = std::lower_bound(raises.begin(), raises.end(), firedAt);
      auto focus = std::upper_bound(focuses.begin(), focuses.end(), keyAt);
      if (raise == raises.end() || *raise > keyAt || focus == focuses.begin() || *std::prev(focus) < *raise) {
        ++withoutSteps;
        continue;
      }
      const int64_t focusAt = *std::prev(focus);
      toRaise.push_back(double(*raise - firedAt) / 1000.0);
      toFocus.push_back(double(focusAt - *raise) / 1000.0);
      toKey.push_back(double(keyAt - focusAt) / 1000.0);
      whole.push_back(double(keyAt - firedAt) / 1000.0);
    }
    std::printf("hotkey key's way (%zu keys; %d without a raise and focus seen between firing and key; %d hotkeys "
                "could not be sent%s%s):\n",
                whole.size(), withoutSteps, hotkeysFailed, hotkeysFailed ? ", the last: " : "",
                qPrintable(lastHotkeyFailure));
    std::printf("  cue fired -> raise request at the target: %s\n", SpreadFigures(toRaise).c_str());
    std::printf("  raise request -> the target's FocusIn:    %s\n", SpreadFigures(toFocus).c_str());
    std::printf("  FocusIn -> key at the target:             %s\n", SpreadFigures(toKey).c_str());
    std::printf("  cue fired -> key at the target:           %s\n", SpreadFigures(whole).c_str());
    // The keys whose moment a lyric line changes at too (within 5 ms), and
    // the others, apart; for the first, how long after the lyric's row was
    // selected the key's was, and where the pane's paint of that line lay
    // against the key's way (ms after the key's firing).
    {
      auto lyricAtMoment = [&](double t) {
        const auto it = std::lower_bound(lyric.times.begin(), lyric.times.end(), t - 0.005);
        return it != lyric.times.end() && *it <= t + 0.005;
      };
      std::map<double, int64_t> lyricFiredAt;  // lyric time -> its row's selection
      for (const Firing& f : lyric.firings) lyricFiredAt.emplace(lyric.times[size_t(f.row)], f.at);
      std::vector<double> withLyric[4], withoutLyric[4];  // to raise, to focus, to key, whole
      std::vector<double> lyricToKeyFired, paintStart, paintEnd;
      int paintBeforeFocus = 0, paintsSeen = 0;
      for (const auto& [i, keyAt] : keyOfFiring) {
        const Firing& firing = hotkey.firings[i];
        if (firing.at <= frontAt) continue;
        const auto raise = std::lower_bound(raises.begin(), raises.end(), firing.at);
        auto focus = std::upper_bound(focuses.begin(), focuses.end(), keyAt);
        if (raise == raises.end() || *raise > keyAt || focus == focuses.begin() || *std::prev(focus) < *raise) continue;
        const int64_t focusAt = *std::prev(focus);
        const double t = hotkey.times[size_t(firing.row)];
        const bool with = lyricAtMoment(t);
        std::vector<double>* parts = with ? withLyric : withoutLyric;
        parts[0].push_back(double(*raise - firing.at) / 1000.0);
        parts[1].push_back(double(focusAt - *raise) / 1000.0);
        parts[2].push_back(double(keyAt - focusAt) / 1000.0);
        parts[3].push_back(double(keyAt - firing.at) / 1000.0);
        if (!with) continue;
        const auto l = lyricFiredAt.lower_bound(t - 0.005);
        if (l != lyricFiredAt.end() && l->first <= t + 0.005) {
          lyricToKeyFired.push_back(double(firing.at - l->second) / 1000.0);
          // The pane's first paint from the lyric's selection on.
          const auto& spans = qapp.paneSpans;
          const auto p = std::lower_bound(spans.begin(), spans.end(), std::pair<int64_t, int64_t>(l->second, 0));
          if (p != spans.end() && p->first < keyAt + 50000) {
            ++paintsSeen;
            paintStart.push_back(double(p->first - firing.at) / 1000.0);
            paintEnd.push_back(double(p->second - firing.at) / 1000.0);
            if (p->first < focusAt) ++paintBeforeFocus;
          }
        }
      }
      for (const auto& [name, parts] : {std::pair{"with a lyric line at its moment", withLyric},
                                        std::pair{"without a lyric line at its moment", withoutLyric}}) {
        std::printf("  keys %s (%zu):\n", name, parts[3].size());
        std::printf("    cue fired -> raise request: %s\n", SpreadFigures(parts[0]).c_str());
        std::printf("    raise request -> FocusIn:   %s\n", SpreadFigures(parts[1]).c_str());
        std::printf("    FocusIn -> key:             %s\n", SpreadFigures(parts[2]).c_str());
        std::printf("    cue fired -> key:           %s\n", SpreadFigures(parts[3]).c_str());
      }
      std::printf("  the lyric line at a key's moment: its row selected -> the key's row selected %s\n",
                  SpreadFigures(lyricToKeyFired).c_str());
      std::printf("  its pane paint against the key's firing: starts %s; ends %s; %d of %d painted before the "
                  "target's FocusIn\n",
                  SpreadFigures(paintStart).c_str(), SpreadFigures(paintEnd).c_str(), paintBeforeFocus, paintsSeen);
    }
    // A cue whose key never came: what the target saw in the 100 ms after
    // its firing (ms after it).
    const std::vector<int64_t> unfocuses = keys.UnfocusesAt();
    for (size_t i = 0; i < hotkey.firings.size(); ++i) {
      if (keyOfFiring.count(i)) continue;
      const int64_t firedAt = hotkey.firings[i].at;
      std::printf("  no key for the cue fired at %.3f s; the target saw:", double(firedAt) / 1e6);
      for (const auto& [name, times] : {std::pair{"raise", &raises}, {"focus", &focuses}, {"unfocus", &unfocuses}})
        for (const int64_t at : *times)
          if (at >= firedAt && at < firedAt + 100000) std::printf(" %s %.2f", name, double(at - firedAt) / 1000.0);
      std::printf("\n");
    }
  }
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
    // A marker's pulse, resampled at another rate than the song's, rings a
    // little on either side of its peak: it is where the sound is loud.
    auto loud = [&](int64_t at) {
      return at >= 0 && size_t(at) * 2 < recorded.size() && std::fabs(recorded[size_t(at) * 2]) >= 0.1f;
    };
    int64_t base = -1;
    for (size_t i = 0; i < recorded.size(); i += 2)
      if (loud(int64_t(i / 2))) {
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
      // The loudest frame within two of `at`: a marker's peak; -1 for none.
      auto holds = [&](int64_t at) {
        int64_t peak = -1;
        for (int64_t d = -2; d <= 2; ++d)
          if (loud(at + d) && (peak < 0 || std::fabs(recorded[size_t(at + d) * 2]) > std::fabs(recorded[size_t(peak) * 2])))
            peak = at + d;
        return peak;
      };
      for (const int64_t f : sorted) {
        int64_t at = -1;
        // The song's frame at the server's rate.
        const int64_t g = int64_t(std::llround(double(f) * rate / kSampleRate));
        if (base >= 0) {
          for (int k = 0; k <= 16 && at < 0; ++k) {
            at = holds(base + shift + g + k * period);
            if (at < 0 && k > 0) at = holds(base + shift + g - k * period);
          }
        }
        if (at < 0) {
          ++markersLost;
          heardOfFrame[f] = -1;
          continue;
        }
        shift = at - base - g;
        const int64_t us = recorder.FrameMicroseconds(at);
        heardOfFrame[f] = us < 0 ? -1 : toSteady(us) + int64_t(playbackLatency) * 1000000 / rate;
      }
    }
    auto heardAt = [&](double t) -> int64_t { return heardOfFrame.count(frameOf(t)) ? heardOfFrame[frameOf(t)] : -1; };
    struct EndToEnd {
      const char* name;
      const char* leaves;  // what leaves, or nullptr
      std::vector<double> fired, left;
      int unmatched = 0;
      double latestAt = -1;  // the song time of the cue that left latest
      std::vector<int64_t> leftHeard = {};  // when the sound of each in `left` was heard
      std::vector<double> leftSongTime = {};  // the song time of each in `left`
      double firedAtStart = NAN, leftAtStart = NAN;  // the cue at 0 s, when there is one
      void Left(double delay, double songTime, int64_t heard) {
        if (left.empty() || delay > *std::max_element(left.begin(), left.end())) latestAt = songTime;
        left.push_back(delay);
        leftHeard.push_back(heard);
        leftSongTime.push_back(songTime);
        if (songTime == 0) leftAtStart = delay;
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
        if (fired.count(r) && light.times[size_t(r)] == 0) e.firedAtStart = ms(fired.at(r), heard);
        if (leftAt.count(r)) e.Left(ms(leftAt[r], heard), light.times[size_t(r)], heard);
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
    {
      EndToEnd e{"hotkey", "key at the target (X client)", {}, {}, 0};
      for (size_t i = 0; i < hotkey.firings.size(); ++i) {
        const Firing& firing = hotkey.firings[i];
        const int r = firing.row;
        const int64_t heard = heardAt(hotkey.times[size_t(r)]);
        if (heard < 0) continue;
        e.fired.push_back(ms(firing.at, heard));
        if (firing.at <= frontAt) continue;
        if (keyOfFiring.count(i)) e.Left(ms(keyOfFiring[i], heard), hotkey.times[size_t(r)], heard);
        else ++e.unmatched;
      }
      std::printf("hotkey against the cue's sound: fired %s; key at the target %s\n", SpreadFigures(e.fired).c_str(),
                  SpreadFigures(e.left).c_str());
      {
        // Apart: the keys whose moment a lyric line changes at (within 5 ms).
        std::vector<double> with, without;
        for (size_t j = 0; j < e.left.size(); ++j) {
          bool at = false;
          for (double t : lyric.times)
            if (std::abs(t - e.leftSongTime[j]) <= 0.005) at = true;
          (at ? with : without).push_back(e.left[j]);
        }
        std::printf("hotkey key at the target against the cue's sound, with a lyric line at its moment (%zu): %s\n",
                    with.size(), SpreadFigures(with).c_str());
        std::printf("hotkey key at the target against the cue's sound, without (%zu): %s\n", without.size(),
                    SpreadFigures(without).c_str());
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
        if (lyric.times[size_t(r)] == 0) e.firedAtStart = ms(at, heard);
        if (paints.paintedAt.count(r)) e.Left(ms(paints.paintedAt.at(r), heard), lyric.times[size_t(r)], heard);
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
                1000.0 * playbackLatency / rate);
    std::printf("markers not found in the recording: %d%s; hotkeys that waited for the target's first raise: %d\n",
                markersLost, base < 0 ? " (nothing recorded)" : "", waitedForFront);
    // The song's start: the cues at 0 s against the song's first sound
    // (negative: before it).
    for (const EndToEnd& e : rows)
      if (!std::isnan(e.firedAtStart))
        std::printf("the song's start, %s cue at 0 s: fired %.2f ms, %s %.2f ms after the song's first sound\n", e.name,
                    e.firedAtStart, e.leaves ? e.leaves : "left", e.leftAtStart);
    // The xruns, and the figures without the cues heard around them.
    {
      const int64_t heardFirst = heardAt(0.0);
      const int64_t periodUs = int64_t(std::max(recorder.PeriodFrames(), 1)) * 1000000 / rate;
      std::vector<int64_t> xrunsAt;
      for (const int64_t us : recorder.XrunMicroseconds()) {
        const int64_t at = toSteady(us);
        if (heardFirst >= 0 && at >= heardFirst - 1000000) xrunsAt.push_back(at);
      }
      std::printf("xrun moments during the song (s after its first sound):");
      for (const int64_t at : xrunsAt) std::printf(" %.3f", double(at - heardFirst) / 1e6);
      std::printf("%s\n", xrunsAt.empty() ? " none" : "");
      std::vector<double> clear;
      int near = 0;
      double nearLatest = 0;
      for (const EndToEnd& e : rows)
        for (size_t i = 0; i < e.left.size(); ++i) {
          const bool around = std::any_of(xrunsAt.begin(), xrunsAt.end(), [&](int64_t x) {
            return e.leftHeard[i] >= x - 2 * periodUs && e.leftHeard[i] <= x + 2 * periodUs;
          });
          if (around) {
            ++near;
            nearLatest = std::max(nearLatest, e.left[i]);
          } else {
            clear.push_back(e.left[i]);
          }
        }
      std::printf("leaves - heard, without the %d cues heard within two periods of an xrun: %s (those %d: max %.2f "
                  "ms)\n",
                  near, Figures(clear).c_str(), near, nearLatest);
    }
  }
  if (trace) {
    PrintTrace({&light, &midi, &hotkey, &lyric}, passes, qapp.spans, timerSpans);
    std::printf("widgets painted during the song (paint events inside the window's repaints): count, total, longest ms\n");
    for (const auto& [name, p] : qapp.paints)
      std::printf("  %-60s %7lld %9.3f %7.3f\n", name.c_str(), static_cast<long long>(p.count), double(p.totalUs) / 1000,
                  double(p.longestUs) / 1000);
    std::printf("time the virtual machine's host took from this run's processors (steal):");
    for (size_t i = 0; i < stealAfter.size() && i < stealBefore.size(); ++i)
      if (stealAfter[i] - stealBefore[i] >= 0) std::printf(" %lld", static_cast<long long>(stealAfter[i] - stealBefore[i]) * 10);
    std::printf(" ms per processor of the set\n");
  }
  delete window;
  LightOutput::ConnectSerialLine(nullptr);
  platform::media::SetDefaultOutput(nullptr);
  return (missedAll == 0 && twiceAll == 0 && xruns == 0) ? 0 : 2;
}
