// Standard MIDI File reading: our reader against the midicsv converter on the
// same files, side by side: every file of the shared MIDI fixtures and three
// large generated files (16 tracks; 200,000, 1,000,000 and 1,600,000 channel
// events). Each of our runs reads the file from disk and parses it; each
// midicsv run converts the file to CSV (written to /dev/null).
//
// Then whole processes, alternated: this program started again to read one
// file (--read-one=FILE) against midicsv on the same file, 20 pairs per large
// file; it prints the medians of both and the peak resident memory of each
// (measured by GNU time, /usr/bin/time).
// Run: bench_midi_parse [--fixtures=DIR] [--pairs=N (0: no whole processes)] [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "midi/StandardMIDIFile.h"

namespace {

QString fixtureDir;
QString largeFile;

void Be(QByteArray& out, quint32 v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.append(char((v >> (8 * i)) & 0xFF));
}

// 16 tracks of `perTrack` note events each (note on and note off in turn, one
// channel per track, 1 or 2 byte delta times), plus a tempo change in track 1.
QByteArray LargeSong(int perTrack) {
  QByteArray file("MThd");
  Be(file, 6, 4);
  Be(file, 1, 2);
  Be(file, 16, 2);
  Be(file, 480, 2);
  for (int t = 0; t < 16; ++t) {
    QByteArray track;
    if (t == 0) track.append(QByteArray::fromHex("00FF510307A120"));
    for (int i = 0; i < perTrack; ++i) {
      const int delta = (i * 37 + t) % 300;  // 1 or 2 bytes
      if (delta >= 128) track.append(char(0x80 | (delta >> 7)));
      track.append(char(delta & 0x7F));
      track.append(char((i % 2 ? 0x80 : 0x90) | t));
      track.append(char(36 + (i / 2) % 60));
      track.append(char(i % 2 ? 0 : 100));
    }
    track.append(QByteArray::fromHex("00FF2F00"));
    file.append("MTrk");
    Be(file, quint32(track.size()), 4);
    file.append(track);
  }
  return file;
}

void ParseFile(benchmark::State& state, const QString& path) {
  const auto volumes = MIDIPlayer::ChannelVolumesFromText(QString());
  qint64 events = 0;
  for (auto _ : state) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      state.SkipWithError("cannot open the file");
      return;
    }
    const MIDIPlayer::SMFReadResult r = MIDIPlayer::ReadStandardMIDIFile(MIDIPlayer::ReadWholeFile(f), volumes);
    events = r.song.EventCount();
    benchmark::DoNotOptimize(r.song.MIDIClock.data());
  }
  state.counters["events"] = double(events);
}

void Midicsv(benchmark::State& state, const QString& path) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("midicsv"));
  if (program.isEmpty()) {
    state.SkipWithError("midicsv is not installed (Debian package midicsv)");
    return;
  }
  for (auto _ : state) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, {path, QStringLiteral("/dev/null")});
    if (!p.waitForFinished(60000)) {
      state.SkipWithError("midicsv did not finish");
      return;
    }
  }
}

// The whole-process figures of one program run: wall seconds and peak
// resident memory (kB), or a negative time when it could not run.
struct ProcessRun {
  double seconds = -1;
  long maxRssKb = 0;
};

// The peak resident memory comes from GNU time (Debian package time), which
// starts the program from its own small process: a program started straight
// from this one would inherit this one's peak in its figures.
ProcessRun RunProcess(const std::vector<std::string>& command, const QString& rssFile) {
  const bool timed = QFileInfo::exists(QStringLiteral("/usr/bin/time"));
  std::vector<std::string> args;
  if (timed) args = {"/usr/bin/time", "-f", "%M", "-o", rssFile.toStdString()};
  args.insert(args.end(), command.begin(), command.end());
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  ProcessRun run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      QFile rss(rssFile);
      if (timed && rss.open(QIODevice::ReadOnly)) run.maxRssKb = rss.readAll().trimmed().toLong();
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Alternated whole-process runs of our reader and of midicsv on one file.
void CompareProcesses(const QString& self, const QString& midicsv, const QString& path, const char* label,
                      int pairs, const QString& rssFile) {
  std::vector<double> ours, theirs;
  long oursRss = 0, theirsRss = 0;
  qint64 events = 0;
  {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
      events = MIDIPlayer::ReadStandardMIDIFile(MIDIPlayer::ReadWholeFile(f), MIDIPlayer::ChannelVolumesFromText(QString()))
                   .song.EventCount();
  }
  const std::string file = path.toStdString();
  for (int i = 0; i < pairs; ++i) {
    const ProcessRun a = RunProcess({self.toStdString(), "--read-one=" + file}, rssFile);
    const ProcessRun b = RunProcess({midicsv.toStdString(), file, "/dev/null"}, rssFile);
    if (a.seconds < 0 || b.seconds < 0) {
      std::printf("%s: a run failed\n", label);
      return;
    }
    ours.push_back(a.seconds);
    theirs.push_back(b.seconds);
    oursRss = std::max(oursRss, a.maxRssKb);
    theirsRss = std::max(theirsRss, b.maxRssKb);
  }
  const double mo = Median(ours), mt = Median(theirs);
  std::printf(
      "whole process, %s (%.1f MB, %lld events), medians of %d alternated pairs:\n"
      "  ours    %.4f s, peak RSS %.1f MB\n  midicsv %.4f s, peak RSS %.1f MB\n"
      "  midicsv / ours = %.2f; ours' events packed at 8 bytes = %.1f MB\n",
      label, QFileInfo(path).size() / 1e6, static_cast<long long>(events), pairs, mo, oursRss / 1024.0, mt,
      theirsRss / 1024.0, mt / mo, events * 8 / 1e6);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // A child run of the whole-process comparison: read one file, say how many
  // events it held, and end. It starts no application object.
  for (int i = 1; i < argc; ++i) {
    const QByteArray arg(argv[i]);
    if (!arg.startsWith("--read-one=")) continue;
    QFile f(QString::fromLocal8Bit(arg.mid(11)));
    if (!f.open(QIODevice::ReadOnly)) return 2;
    const MIDIPlayer::SMFReadResult r =
        MIDIPlayer::ReadStandardMIDIFile(MIDIPlayer::ReadWholeFile(f), MIDIPlayer::ChannelVolumesFromText(QString()));
    std::printf("%d\n", r.song.EventCount());
    return r.ok ? 0 : 3;
  }
  QCoreApplication app(argc, argv);
  // The fixtures are found from the source folder this program was built
  // from, wherever it is started.
  fixtureDir = QDir::cleanPath(QStringLiteral(QUORVANE_SOURCE_DIR "/tests/fixtures/third_party/test-midi-files"));
  int pairs = 20;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg.startsWith(QStringLiteral("--fixtures="))) fixtureDir = arg.mid(11);
    if (arg.startsWith(QStringLiteral("--pairs="))) pairs = std::max(0, arg.mid(8).toInt());
  }
  if (!QFileInfo(fixtureDir).isDir()) std::fprintf(stderr, "no fixture folder %s\n", qPrintable(fixtureDir));
  QTemporaryDir temp;
  struct Large {
    const char* name;
    int perTrack;
    QString path;
  };
  std::vector<Large> large = {{"large-16-tracks-200000-events", 12500, {}},
                              {"large-16-tracks-1000000-events", 62500, {}},
                              {"large-16-tracks-1600000-events", 100000, {}}};
  for (Large& l : large) {
    l.path = temp.filePath(QString::fromLatin1(l.name) + QStringLiteral(".mid"));
    QFile f(l.path);
    if (!f.open(QIODevice::WriteOnly) || f.write(LargeSong(l.perTrack)) < 0) return 1;
  }
  const QStringList files = QDir(fixtureDir).entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name);
  for (const QString& name : files) {
    const QString path = QDir(fixtureDir).filePath(name);
    benchmark::RegisterBenchmark(("Ours/" + name).toStdString().c_str(), ParseFile, path);
    benchmark::RegisterBenchmark(("midicsv/" + name).toStdString().c_str(), Midicsv, path)->UseRealTime();
  }
  for (const Large& l : large) {
    benchmark::RegisterBenchmark((std::string("Ours/") + l.name).c_str(), ParseFile, l.path)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("midicsv/") + l.name).c_str(), Midicsv, l.path)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  if (pairs == 0) return 0;
  const QString midicsv = QStandardPaths::findExecutable(QStringLiteral("midicsv"));
  if (midicsv.isEmpty()) {
    std::printf("midicsv is not installed (Debian package midicsv): no whole-process comparison\n");
    return 0;
  }
  for (size_t i = 1; i < large.size(); ++i)
    CompareProcesses(QCoreApplication::applicationFilePath(), midicsv, large[i].path, large[i].name, pairs,
                     temp.filePath(QStringLiteral("peak-rss")));
  return 0;
}
