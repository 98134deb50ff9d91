// Standard MIDI File reading: our reader against the midicsv converter on the
// same files, side by side: every file of the shared MIDI fixtures and a large
// generated file (16 tracks, 200,000 channel events). Each of our runs reads
// the file from disk and parses it; each midicsv run converts the file to CSV
// (written to /dev/null). Run: bench_midi_parse [--fixtures=DIR]
#include <benchmark/benchmark.h>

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

// 16 tracks of 12,500 note events each (note on and note off in turn, one
// channel per track, 1 to 3 byte delta times), plus a tempo change in track 1.
QByteArray LargeSong() {
  QByteArray file("MThd");
  Be(file, 6, 4);
  Be(file, 1, 2);
  Be(file, 16, 2);
  Be(file, 480, 2);
  for (int t = 0; t < 16; ++t) {
    QByteArray track;
    if (t == 0) track.append(QByteArray::fromHex("00FF510307A120"));
    for (int i = 0; i < 12500; ++i) {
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
    const MIDIPlayer::SMFReadResult r = MIDIPlayer::ReadStandardMIDIFile(f.readAll(), volumes);
    events = r.song.EventCount();
    benchmark::DoNotOptimize(r.song.Times.data());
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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  fixtureDir = QDir::cleanPath(QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                               QStringLiteral("/../tests/fixtures/third_party/test-midi-files"));
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg.startsWith(QStringLiteral("--fixtures="))) fixtureDir = arg.mid(11);
  }
  QTemporaryDir temp;
  largeFile = temp.filePath(QStringLiteral("large.mid"));
  {
    QFile f(largeFile);
    if (!f.open(QIODevice::WriteOnly) || f.write(LargeSong()) < 0) return 1;
  }
  const QStringList files = QDir(fixtureDir).entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name);
  for (const QString& name : files) {
    const QString path = QDir(fixtureDir).filePath(name);
    benchmark::RegisterBenchmark(("Ours/" + name).toStdString().c_str(), ParseFile, path);
    benchmark::RegisterBenchmark(("midicsv/" + name).toStdString().c_str(), Midicsv, path)->UseRealTime();
  }
  benchmark::RegisterBenchmark("Ours/large-16-tracks-200000-events", ParseFile, largeFile)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("midicsv/large-16-tracks-200000-events", Midicsv, largeFile)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
