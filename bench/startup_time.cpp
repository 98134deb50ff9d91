// The program's start-up against a Qt hello-world's: starts build/quorvane
// (offscreen, a fresh home past the first start's questions) and the
// benchmarks' own hello-world (bench_startup_hello) in turn, each with
// QUORVANE_STARTUP_REPORT set, so that each writes when it reached main(),
// showed and closed its splash and first drew its main window, and quits.
// Prints the medians over the runs, from the moment each was started:
//   quorvane: to main(), to the splash, the main window's own work after the
//   splash (splash closed -> window drawn), the whole start, and the whole
//   start less the time the splash stood (its 2.5 s timer and fade);
//   hello-world: to main() and to its window drawn;
// and quorvane's start less the splash, and its work after the splash, as
// multiples of the hello-world's whole start. One start of each, not counted, comes first
// (it makes the song database and warms the file cache).
// With --songs=N the song database holds N songs from the start (the program
// checks it while its splash stands). With --baseline=PATH another build of
// the program (an earlier commit's) runs in the same alternation, and its
// time to the first window (the splash) and the program's are given as
// multiples of the hello-world's start and of each other, as is its start
// less the time its splash stood. With --platform=xcb
// the programs show their windows on the X server in DISPLAY (scripts/with-xvfb.sh)
// rather than offscreen.
// Run: bench_startup_time [--program=PATH] [--hello=PATH] [--baseline=PATH] [--platform=NAME] [--runs=N] [--songs=N]
// bench_startup_time --make-home makes such a home, keeps it and prints the
// environment that runs the program in it (for a profiler), and ends.
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>

#include "bench/ProgramRun.h"
#include "playlist/SongDatabase.h"

namespace {

long long Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Report {
  bool ok = false;
  long long started = 0, main = -1, splashShown = -1, splashClosed = -1, windowDrawn = -1;
};

// Starts the program and reads its start-up line (at most 60 s).
Report StartOnce(const std::string& program) {
  Report r;
  int output = -1;
  r.started = Now();
  const pid_t pid = benchrun::Start(program, &output);
  if (pid == 0 || output < 0) return r;
  std::string line;
  const long long deadline = r.started + 60'000'000'000LL;
  while (line.find('\n') == std::string::npos && Now() < deadline) {
    pollfd p{output, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    char buffer[512];
    const ssize_t n = read(output, buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, size_t(n));
  }
  close(output);
  r.ok = std::sscanf(line.c_str(), "startup main=%lld splash-shown=%lld splash-closed=%lld window-drawn=%lld", &r.main,
                     &r.splashShown, &r.splashClosed, &r.windowDrawn) == 4;
  benchrun::Stop(pid);
  return r;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Ms(long long from, long long to) { return double(to - from) / 1e6; }

// The home's song database with `songs` records, each as a playlist row gives it.
void FillSongDatabase(const QString& home, int songs) {
  const QString folder = home + QStringLiteral("/Documents/Quorvane");
  QDir().mkpath(folder);
  DatabaseModule::SongStore store(folder + QStringLiteral("/Song Database"), DatabaseModule::SongStore::Access::Create);
  store.Connect();
  store.CreateTable();
  // In one transaction, through the store's one writer of records.
  std::vector<DatabaseModule::KeptWrite> writes;
  for (int i = 0; i < songs; ++i) {
    DatabaseModule::KeptWrite write;
    write.key = QStringLiteral("Set %1:Song title number %2.mp3").arg(i % 50).arg(i);
    write.type = QStringLiteral("MP3");
    write.wholeRow = true;
    write.values = QStringList(DatabaseModule::kRowWrittenColumnCount, QStringLiteral("0"));
    write.values[DatabaseModule::ColSongName - 1] = QStringLiteral("Song title number %1").arg(i);
    write.values[DatabaseModule::ColSongFileName - 1] = write.key;
    write.values[DatabaseModule::ColType - 1] = write.type;
    write.values[DatabaseModule::ColArtist - 1] = QStringLiteral("Artist %1").arg(i % 700);
    writes.push_back(std::move(write));
  }
  store.WriteKept(writes, true, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = QUORVANE_PROGRAM, hello = QUORVANE_HELLO_PROGRAM, baseline, platform;
  int runs = 10, songs = 0;
  bool makeHome = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--program=", 0) == 0) program = arg.substr(10);
    if (arg.rfind("--hello=", 0) == 0) hello = arg.substr(8);
    if (arg.rfind("--baseline=", 0) == 0) baseline = arg.substr(11);
    if (arg.rfind("--platform=", 0) == 0) platform = arg.substr(11);
    if (arg.rfind("--runs=", 0) == 0) runs = std::stoi(arg.substr(7));
    if (arg == "--make-home") makeHome = true;
    if (arg.rfind("--songs=", 0) == 0) songs = std::stoi(arg.substr(8));
  }
  benchrun::ProgramHome home;
  if (!home.Prepare()) {
    std::fprintf(stderr, "cannot write the preferences\n");
    return 1;
  }
  if (!platform.empty()) setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  if (songs > 0) {
    int noArguments = 0;
    QCoreApplication app(noArguments, nullptr);  // the SQL driver is a plugin
    FillSongDatabase(home.Path(), songs);
    std::printf("the song database holds %d songs\n", songs);
  }
  if (makeHome) {
    home.Keep();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "QT_QPA_PLATFORM"})
      std::printf("export %s='%s'\n", name, getenv(name));
    std::printf("export QUORVANE_STARTUP_REPORT=1\n");
    return 0;
  }
  setenv("QUORVANE_STARTUP_REPORT", "1", 1);
  if (!StartOnce(program).ok || !StartOnce(hello).ok || (!baseline.empty() && !StartOnce(baseline).ok)) {
    std::fprintf(stderr, "a program did not report its start-up\n");
    return 1;
  }
  std::vector<double> qMain, qSplash, qAfterSplash, qWhole, qNoSplash, hMain, hWhole, bMain, bSplash, bAfterSplash,
      bNoSplash;
  for (int i = 0; i < runs; ++i) {
    const Report q = StartOnce(program);
    const Report h = StartOnce(hello);
    if (!baseline.empty()) {
      const Report b = StartOnce(baseline);
      if (!b.ok || b.splashClosed < 0) {
        std::fprintf(stderr, "run %d: the baseline did not report its start-up\n", i + 1);
        return 1;
      }
      bMain.push_back(Ms(b.started, b.main));
      bSplash.push_back(Ms(b.started, b.splashShown));
      bAfterSplash.push_back(Ms(b.splashClosed, b.windowDrawn));
      bNoSplash.push_back(Ms(b.started, b.windowDrawn) - Ms(b.splashShown, b.splashClosed));
    }
    if (!q.ok || !h.ok || q.splashClosed < 0) {
      std::fprintf(stderr, "run %d: a program did not report its start-up\n", i + 1);
      return 1;
    }
    qMain.push_back(Ms(q.started, q.main));
    qSplash.push_back(Ms(q.started, q.splashShown));
    qAfterSplash.push_back(Ms(q.splashClosed, q.windowDrawn));
    qWhole.push_back(Ms(q.started, q.windowDrawn));
    qNoSplash.push_back(Ms(q.started, q.windowDrawn) - Ms(q.splashShown, q.splashClosed));
    hMain.push_back(Ms(h.started, h.main));
    hWhole.push_back(Ms(h.started, h.windowDrawn));
  }
  std::printf("medians of %d runs of each, alternated (ms)\n", runs);
  std::printf("quorvane:    to main %.1f, to the splash %.1f, after the splash to the window %.1f, whole %.1f,\n"
              "             whole less the time the splash stood %.1f\n",
              Median(qMain), Median(qSplash), Median(qAfterSplash), Median(qWhole), Median(qNoSplash));
  std::printf("hello-world: to main %.1f, to its window %.1f\n", Median(hMain), Median(hWhole));
  std::printf("quorvane's start less the splash = %.2f x the hello-world's start; after the splash alone %.2f x\n",
              Median(qNoSplash) / Median(hWhole), Median(qAfterSplash) / Median(hWhole));
  std::printf("to the first window (the splash) = %.2f x the hello-world's start\n", Median(qSplash) / Median(hWhole));
  if (!baseline.empty()) {
    std::printf("baseline:    to main %.1f, to the splash %.1f (%.2f x the hello-world's start), after the splash to the\n"
                "             window %.1f, whole less the time the splash stood %.1f (%.2f x the hello-world's start)\n",
                Median(bMain), Median(bSplash), Median(bSplash) / Median(hWhole), Median(bAfterSplash),
                Median(bNoSplash), Median(bNoSplash) / Median(hWhole));
    std::printf("quorvane's time to the splash = %.2f x the baseline's; its start less the splash %.2f x the baseline's\n",
                Median(qSplash) / Median(bSplash), Median(qNoSplash) / Median(bNoSplash));
  }
  return 0;
}
