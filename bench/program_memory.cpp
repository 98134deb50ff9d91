// The whole program's memory and processor use after it starts, with a
// 5,000-song playlist open at start and without a playlist: starts
// build/quorvane (offscreen, a fresh home past the first start's questions;
// the playlist is the last one used, so the opening opens it) and samples its
// resident set and processor time every 100 ms from its start, up to 12 s
// after its main window was first drawn. The playlist's songs are made known
// to the song database by one run first (not counted: every song new is
// opened for its length), so the counted runs find them all known; the last
// run has the silent update check switched off, to tell the playlist's own
// settling from the check's.
// Prints for each run: the resident set when the window was drawn, its peak
// and at the end; when the program went quiet (from then on no second with
// more than two clock ticks, 20 ms, of processor time), counted from the
// window; and a row every half second (resident set, processor use).
// Run: bench_program_memory [--program=PATH] [--songs=N] [--seconds=S]
#include <poll.h>
#include <time.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/PrefsStore.h"
#include "bench/ProgramRun.h"
#include "bench/ShowPlaylist.h"

namespace {

long long Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Sample {
  double seconds;  // since the window was drawn (negative before)
  long long rssKB;
  long long ticks;
};

struct Run {
  bool ok = false;
  std::vector<Sample> samples;
  double startToWindow = 0;
};

// Starts the program, waits for its start-up line, samples until `seconds`
// after the window, and stops it.
Run Measure(const std::string& program, double seconds) {
  Run run;
  int output = -1;
  const long long started = Now();
  const pid_t pid = benchrun::Start(program, &output);
  if (pid == 0 || output < 0) return run;
  std::string line;
  long long drawn = -1;
  std::vector<std::pair<long long, Sample>> raw;
  const long long giveUp = started + 120'000'000'000LL;
  while (Now() < giveUp) {
    pollfd p{output, POLLIN, 0};
    if (drawn < 0 && poll(&p, 1, 100) > 0) {
      char buffer[512];
      const ssize_t n = read(output, buffer, sizeof buffer);
      if (n > 0) line.append(buffer, size_t(n));
      long long m, s, c, w;
      if (line.find('\n') != std::string::npos &&
          std::sscanf(line.c_str(), "startup main=%lld splash-shown=%lld splash-closed=%lld window-drawn=%lld", &m,
                      &s, &c, &w) == 4)
        drawn = w;
    } else if (drawn >= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const long long now = Now();
    raw.push_back({now, Sample{0, benchrun::ResidentKB(pid), benchrun::CpuTicks(pid)}});
    if (raw.back().second.rssKB < 0) break;  // ended
    if (drawn >= 0 && double(now - drawn) / 1e9 >= seconds) break;
  }
  close(output);
  benchrun::Stop(pid);
  if (drawn < 0) return run;
  for (auto& [at, sample] : raw) {
    sample.seconds = double(at - drawn) / 1e9;
    run.samples.push_back(sample);
  }
  run.startToWindow = double(drawn - started) / 1e9;
  run.ok = true;
  return run;
}

void Print(const char* name, const Run& run) {
  if (!run.ok) {
    std::printf("%s: the program did not report its window\n", name);
    return;
  }
  const auto& s = run.samples;
  long long atWindow = 0, peak = 0;
  for (const Sample& x : s) {
    peak = std::max(peak, x.rssKB);
    if (x.seconds <= 0) atWindow = x.rssKB;
  }
  // Quiet from the first sample after which no second holds more than two
  // ticks (2 % of a core): the clock's ticks are 10 ms, so a single one says
  // little, and the idle program's own timers add one now and then.
  double quietAt = s.back().seconds;
  for (size_t i = s.size(); i-- > 0;) {
    bool quiet = true;
    for (size_t j = i; j < s.size() && quiet; ++j)
      for (size_t k = j + 1; k < s.size() && s[k].seconds - s[j].seconds <= 1.0; ++k)
        if (s[k].ticks - s[j].ticks > 2) quiet = false;
    if (!quiet) break;
    quietAt = s[i].seconds;
  }
  const double tick = double(sysconf(_SC_CLK_TCK));
  std::printf("%s: window drawn %.2f s after the start; resident set at the window %.1f MB, peak %.1f MB, "
              "at the end %.1f MB; quiet %.2f s after the window\n",
              name, run.startToWindow, atWindow / 1024.0, peak / 1024.0, s.back().rssKB / 1024.0, std::max(0.0, quietAt));
  std::printf("  %8s %10s %8s\n", "t (s)", "RSS (MB)", "CPU %");
  size_t last = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i].seconds - s[last].seconds < 0.5 - 1e-9 && i + 1 < s.size()) continue;
    const double cpu = 100.0 * double(s[i].ticks - s[last].ticks) / tick / (s[i].seconds - s[last].seconds);
    std::printf("  %8.2f %10.1f %8.1f\n", s[i].seconds, s[i].rssKB / 1024.0, cpu);
    last = i;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = QUORVANE_PROGRAM;
  int songs = 5000;
  double seconds = 12;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--program=", 0) == 0) program = arg.substr(10);
    if (arg.rfind("--songs=", 0) == 0) songs = std::stoi(arg.substr(8));
    if (arg.rfind("--seconds=", 0) == 0) seconds = std::stod(arg.substr(10));
  }
  QCoreApplication app(argc, argv);
  benchrun::ProgramHome home;
  if (!home.Prepare()) {
    std::fprintf(stderr, "cannot write the preferences\n");
    return 1;
  }
  setenv("QUORVANE_STARTUP_REPORT", "keep", 1);
  const Run bare = Measure(program, seconds);
  Print("no playlist", bare);

  const platform::FolderItem audio(home.Path() + QStringLiteral("/Music"));
  audio.CreateAsFolder();
  const platform::FolderItem playlists(home.Path() + QStringLiteral("/Playlists"));
  playlists.CreateAsFolder();
  const platform::FolderItem show(playlists.Path() + QStringLiteral("/Show.pls"));
  if (!benchshow::WriteShow(audio, show, songs)) {
    std::fprintf(stderr, "cannot write the playlist\n");
    return 1;
  }
  // The program has written its preferences since: add to what it wrote.
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  PrefsStore::SetPrefFolderItem(QStringLiteral("PlaylistFolder"), playlists);
  PrefsStore::SetPrefFolderItem(QStringLiteral("LastPlaylist"), show);
  if (!PrefsStore::WritePrefsFile()) return 1;
  const Run first = Measure(program, std::max(seconds, 60.0));
  Print("songs new to the song database (not counted)", first);
  const Run known = Measure(program, seconds);
  Print("5,000-song playlist, songs known", known);
  // The silent update check (5 s after the window was made, so about 2.5 s
  // after it was drawn) off: what the playlist alone leaves to settle.
  PrefsStore::InitPrefFile(QStringLiteral("Quorvane Prefs"));
  PrefsStore::SetPrefBoolean(QStringLiteral("CheckForUpdates"), false);
  if (!PrefsStore::WritePrefsFile()) return 1;
  const Run noCheck = Measure(program, seconds);
  Print("5,000-song playlist, songs known, no update check", noCheck);
  return 0;
}
