// What playing costs, printed as process CPU time (user + system, from
// getrusage), never as a pass/fail:
//  - a 60-second MP3 played to its end on the real-time Null output, against
//    `ffmpeg -re -i song.mp3 -f null -` on the same file (goal: at most 1.2 x),
//    and against our own decoder read at real-time pace with nothing else;
//  - the same song on the program's PortAudio output played to a private JACK
//    server (dummy driver, 256-frame period) while two other processes keep two
//    cores busy, with the server's xruns during it and jackd's own CPU apart;
//    beside it the control: the same server and busy processes for as long,
//    with only a client of ours that does nothing (goal: no more xruns than
//    the control has; on a virtual machine the server alone loses some);
//  - eight loaded players that stand stopped: what their decoder threads cost
//    while nothing happens (CPU and wake-ups a second);
//  - one loop pass of a MIDI song: rendering the pass and going back to its
//    start (the seek the decoder makes at each wrap).
// Run: bench_media_play_cpu [--seconds=N] [--output=null|jack|both] (the song's
// length, 60 by default; which of the two players' rows, both by default; the
// rows of the stopped players and the MIDI song come with the Null output)
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/JackOutputRun.h"
#include "midi/MidiSongReader.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/FFmpegSource.h"
#include "platform/media/Movie.h"
#include "platform/widgets/MoviePlayer.h"
#include "tests/platform/media/MidiTestSong.h"
#include "tests/support/MediaTestAudio.h"

extern char** environ;

using namespace platform::media;
using WallClock = std::chrono::steady_clock;

namespace {

struct Usage {
  double cpu = 0;       // user + system seconds
  long wakeups = 0;     // voluntary context switches: a thread went to sleep
  double wall = 0;
};

double Cpu(const rusage& r) {
  return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// The whole process's use while `fn` runs (every thread of it).
template <class Fn>
Usage Measure(Fn fn) {
  rusage a{}, b{};
  getrusage(RUSAGE_SELF, &a);
  const auto t0 = WallClock::now();
  fn();
  const auto t1 = WallClock::now();
  getrusage(RUSAGE_SELF, &b);
  return {Cpu(b) - Cpu(a), b.ru_nvcsw - a.ru_nvcsw, std::chrono::duration<double>(t1 - t0).count()};
}

// Runs a program to its end; its own use, from wait4. cpu < 0 when it failed.
Usage RunChild(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto t0 = WallClock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {-1, 0, 0};
  int status = 0;
  rusage ru{};
  if (wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {-1, 0, 0};
  return {Cpu(ru), ru.ru_nvcsw, std::chrono::duration<double>(WallClock::now() - t0).count()};
}

// Our decoder alone, read in the engine's blocks at the pace of the sound:
// what plain decoding at real-time speed costs in this process.
void DecodeAtRealTimePace(const QString& path) {
  FFmpegSource src;
  if (!src.Open(path)) return;
  constexpr int kBlock = 1024;
  std::vector<float> buf(size_t(kBlock) * kChannels);
  const auto t0 = WallClock::now();
  int64_t frames = 0;
  for (int n; (n = src.Read(buf.data(), kBlock)) > 0;) {
    frames += n;
    std::this_thread::sleep_until(t0 + std::chrono::microseconds(frames * 1000000 / kSampleRate));
  }
}

// Plays the movie from its start to its end on `out`, with the event loop
// running as it does in the program.
void PlayToTheEnd(const std::shared_ptr<Movie>& movie, Output* out) {
  MoviePlayer player;
  player.SetOutput(out);
  player.SetMovie(movie);
  QEventLoop loop;
  player.Stop = [&] { loop.quit(); };
  QTimer::singleShot(0, [&] { player.PlayMovie(); });
  loop.exec();
}

// Other processes that keep cores busy, as other work on a show's machine
// does. Processes, not threads: what they use stays out of this process's
// figures, with nothing to subtract.
class BusyProcesses {
 public:
  explicit BusyProcesses(int count) {
    for (int i = 0; i < count; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        volatile double x = 0;
        for (;;) x = x + 1.0;
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~BusyProcesses() {
    for (pid_t pid : pids_) kill(pid, SIGKILL);
    for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
  }
  BusyProcesses(const BusyProcesses&) = delete;
  BusyProcesses& operator=(const BusyProcesses&) = delete;

 private:
  std::vector<pid_t> pids_;
};

// A band of `beats` beats at 120 a minute: piano chords, bass, strings under
// a pitch bend and the sustain pedal, and drums on channel 10.
QByteArray MidiSongBytes(int beats) {
  std::vector<miditest::Message> messages;
  int64_t tick = 0;
  const auto ev = [&](int64_t delta, uint8_t status, uint8_t d1, uint8_t d2 = 0) {
    tick += delta;
    messages.push_back({tick, status, d1, d2});
  };
  ev(0, 0xC0, 0);
  ev(0, 0xC1, 33);
  ev(0, 0xC2, 48);
  ev(0, 0xB2, 64, 127);
  const int chord[3][3] = {{60, 64, 67}, {57, 60, 64}, {62, 65, 69}};
  for (int b = 0; b < beats; ++b) {
    const int* c = chord[(b / 4) % 3];
    ev(0, 0x90, uint8_t(c[0]), 90);
    ev(0, 0x90, uint8_t(c[1]), 80);
    ev(0, 0x90, uint8_t(c[2]), 80);
    ev(0, 0x91, uint8_t(c[0] - 24), 100);
    ev(0, 0x99, b % 2 == 0 ? 36 : 38, 110);
    ev(0, 0x99, 42, 70);
    if (b % 4 == 0) ev(0, 0x92, uint8_t(c[0] + 12), 70);
    ev(0, 0xE2, 0, uint8_t(64 + (b % 8)));
    ev(240, 0x89, 42, 0);
    ev(0, 0x89, b % 2 == 0 ? 36 : 38, 0);
    ev(0, 0x81, uint8_t(c[0] - 24), 0);
    ev(240, 0x80, uint8_t(c[0]), 0);
    ev(0, 0x80, uint8_t(c[1]), 0);
    ev(0, 0x80, uint8_t(c[2]), 0);
    if (b % 4 == 3) ev(0, 0x82, uint8_t(chord[(b / 4) % 3][0] + 12), 0);
  }
  return miditest::MakeSmf(std::move(messages), tick);
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return !bytes.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int seconds = 60;
  std::string output = "both";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--seconds=", 10) == 0) seconds = std::max(1, std::atoi(argv[i] + 10));
    if (std::strncmp(argv[i], "--output=", 9) == 0) output = argv[i] + 9;
  }
  if (output != "null" && output != "jack" && output != "both") {
    std::fprintf(stderr, "--output is null, jack or both\n");
    return 1;
  }
  const bool onNull = output != "jack";
  const bool onJack = output != "null";
  QApplication app(argc, argv);
  // The JACK server runs from the start, before anything may set up PortAudio;
  // PortAudio itself is first used for the JACK row, measured last, so that
  // its client in this process costs the other rows nothing.
  benchsupport::JackOutputRun jack;
  if (onJack) jack.StartServer();
  MIDIPlayer::InstallMidiSongReader();
  QTemporaryDir dir;

  // ---- a song played in real time -------------------------------------------
  const QString mp3 = dir.path() + "/song.mp3";
  std::printf("encoding a %d-second MP3...\n", seconds);
  if (!WriteFile(mp3, mediatest::MakeMp3(int64_t(seconds) * kSampleRate, kSampleRate))) {
    std::printf("no MP3 encoder in this FFmpeg\n");
    return 1;
  }
  auto movie = Movie::Open(mp3);
  if (!movie) return 1;

  // The ffmpeg command's own start (loading its libraries) weighs on a short
  // song: its run on a tenth of a second of the tone shows that part alone.
  const QString blip = dir.path() + "/blip.mp3";
  if (!WriteFile(blip, mediatest::MakeMp3(kSampleRate / 10, kSampleRate))) return 1;
  const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
  const auto ffmpegRe = [&](const QString& path) -> Usage {
    if (ffmpeg.isEmpty()) return {-1, 0, 0};
    return RunChild({ffmpeg.toStdString(), "-nostdin", "-v", "quiet", "-re", "-i", path.toStdString(), "-f", "null",
                     "-"});
  };
  const Usage cli = ffmpegRe(mp3);
  const Usage cliStart = ffmpegRe(blip);
  const Usage paced = Measure([&] { DecodeAtRealTimePace(mp3); });
  Usage played;
  if (onNull) {
    NullOutput out(NullOutput::Clock::RealTime);
    played = Measure([&] { PlayToTheEnd(movie, &out); });
  }

  // ---- loaded players standing still -------------------------------------------
  constexpr int kPlayers = 8;
  constexpr double kIdle = 5.0;
  Usage idle;
  if (onNull) {
    NullOutput out(NullOutput::Clock::Hand);  // never advanced: nothing is consumed
    std::vector<std::unique_ptr<MoviePlayer>> players;
    for (int i = 0; i < kPlayers; ++i) {
      players.push_back(std::make_unique<MoviePlayer>());
      players.back()->SetOutput(&out);
      players.back()->SetMovie(movie);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // their rings have filled
    idle = Measure([&] { std::this_thread::sleep_for(std::chrono::duration<double>(kIdle)); });
  }

  // ---- a MIDI song's loop pass ---------------------------------------------------
  QString midiLine;
  if (onNull) {
    const QString mid = dir.path() + "/band.mid";
    if (!WriteFile(mid, MidiSongBytes(60))) return 1;
    auto song = Movie::Open(mid);
    if (!song) {
      midiLine = QStringLiteral("MIDI loop pass: no SoundFont or no MIDI reader, skipped");
    } else {
      auto src = song->CreateSource();
      if (!src) return 1;
      std::vector<float> buf(size_t(1024) * kChannels);
      std::vector<double> passes, seeks;
      for (int round = 0; round < 7; ++round) {
        const auto t0 = WallClock::now();
        while (src->Read(buf.data(), 1024) > 0) {
        }
        const auto t1 = WallClock::now();
        src->Seek(0);
        const auto t2 = WallClock::now();
        passes.push_back(std::chrono::duration<double>(t1 - t0).count() * 1000);
        seeks.push_back(std::chrono::duration<double>(t2 - t1).count() * 1000);
      }
      midiLine = QStringLiteral("MIDI song of %1 s, one loop pass (median of 7): rendering %2 ms, "
                                "going back to the start %3 ms")
                     .arg(song->Duration(), 0, 'f', 1)
                     .arg(Median(passes), 0, 'f', 1)
                     .arg(Median(seeks), 0, 'f', 3);
    }
  }

  // ---- the song on JACK ------------------------------------------------------------
  // Played while two other processes keep two cores busy, as a show's machine
  // may be: the xruns must stay at none then. The Null row stays without them,
  // as it always was, so that it compares with the earlier figures.
  std::optional<Usage> onJackPlayed;
  int xruns = 0;
  int64_t periods = 0;
  double jackdCpu = -1;
  // The busy processes start before PortAudio has real-time threads here: a
  // fork makes every private page of this process copy-on-write, and a
  // real-time thread that then writes waits for the copy (the server missed
  // periods waiting for our client).
  std::optional<BusyProcesses> busy;
  if (onJack) busy.emplace(2);
  const benchsupport::JackOutputRun::ServerAlone control =
      onJack ? jack.RunServerAlone(seconds) : benchsupport::JackOutputRun::ServerAlone{};
  if (onJack && jack.OpenOutput() && jack.StartCounting()) {
    const double jackdBefore = jack.Server().CpuSeconds();
    const Usage u = Measure([&] { PlayToTheEnd(movie, jack.Output()); });
    xruns = jack.Xruns();
    periods = jack.Periods();
    const double jackdAfter = jack.Server().CpuSeconds();
    if (jackdBefore >= 0 && jackdAfter >= 0) jackdCpu = jackdAfter - jackdBefore;
    onJackPlayed = u;
  }
  busy.reset();

  std::printf("\n%-76s %9s %9s %11s %9s %6s\n", "playing the song to its end", "wall s", "CPU ms", "wake-ups/s",
              "CPU/ref", "xruns");
  const auto row = [&](const char* what, const Usage& u, double ref, const char* xrunCount = "-") {
    std::printf("%-76s %9.2f %9.1f %11.0f %9s %6s\n", what, u.wall, u.cpu * 1000, u.wakeups / std::max(u.wall, 1e-9),
                ref > 0 ? QByteArray::number(u.cpu / ref, 'f', 2).constData() : "-", xrunCount);
  };
  if (cli.cpu >= 0) {
    row("ffmpeg -re -i song.mp3 -f null - (reference)", cli, cli.cpu);
    row("ffmpeg -re on 0.1 s (its start alone)", cliStart, cli.cpu);
  } else {
    std::printf("%-76s (the ffmpeg command is not installed)\n", "ffmpeg -re -i song.mp3 -f null -");
  }
  row("our decoder alone at real-time pace", paced, cli.cpu);
  if (onNull) row("MoviePlayer on the real-time Null output", played, cli.cpu);
  if (onJackPlayed) {
    row("MoviePlayer on the PortAudio output (JACK, 256-frame period), two cores busy", *onJackPlayed, cli.cpu,
        QByteArray::number(xruns).constData());
  } else if (onJack) {
    std::printf("%-76s (could not be made: %s)\n", "MoviePlayer on the PortAudio output (JACK, 256-frame period)",
                qPrintable(jack.Error()));
  }
  if (control.made)
    std::printf("%-76s %9d %9s %11s %9s %6d\n", "control: the JACK server alone, a client that does nothing, two cores busy",
                seconds, "-", "-", "-", control.xruns);
  if (onJackPlayed) {
    const std::string audio = jack.Output()->AudioThreadScheduling();
    std::printf("on JACK: the control's xruns in %lld server periods; the audio callback's thread %s\n",
                static_cast<long long>(control.periods), audio.empty() ? "not seen" : audio.c_str());
    std::printf("on JACK: two other processes kept two cores busy; xruns in %lld server "
                "periods; jackd's own CPU meanwhile (not the program's): %s ms\n",
                static_cast<long long>(periods),
                jackdCpu >= 0 ? QByteArray::number(jackdCpu * 1000, 'f', 1).constData() : "unknown");
    jack.PrintSetup();
  }
  if (onNull && cli.cpu >= 0) {
    std::printf("ratio player / ffmpeg -re: %.2f (goal <= 1.20)\n", played.cpu / cli.cpu);
    if (cli.cpu > cliStart.cpu)
      std::printf("ratio player / ffmpeg -re less its start: %.2f\n", played.cpu / (cli.cpu - cliStart.cpu));
  }
  if (onNull)
    std::printf("ratio player / our decoder at real-time pace: %.2f\n", played.cpu / std::max(paced.cpu, 1e-9));
  if (onJackPlayed && cli.cpu >= 0) std::printf("ratio player on JACK / ffmpeg -re: %.2f\n", onJackPlayed->cpu / cli.cpu);
  if (onNull && onJackPlayed)
    std::printf("player CPU, Null / JACK: %.1f / %.1f ms (JACK / Null %.2f); xruns on JACK %d\n", played.cpu * 1000,
                onJackPlayed->cpu * 1000, onJackPlayed->cpu / std::max(played.cpu, 1e-9), xruns);

  if (onNull) {
    std::printf("\n%d loaded, stopped players for %.0f s: CPU %.1f ms (%.2f %% of a core), %.0f wake-ups/s\n",
                kPlayers, kIdle, idle.cpu * 1000, idle.cpu / idle.wall * 100, idle.wakeups / idle.wall);
    std::printf("\n%s\n", qPrintable(midiLine));
  }
  return onJack && !onJackPlayed ? 3 : 0;
}
