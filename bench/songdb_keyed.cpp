// Song database: what a whole-row save (lookup, insert, commit) and a keyed
// lookup cost with 10,000 songs in the table. Run: bench_songdb_keyed
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "playlist/SongDatabase.h"

namespace {

constexpr int kSongs = 10000;

QString KeyOf(int i) { return QStringLiteral("Set %1:Song's %2.mp3").arg(i % 50).arg(i).replace("'", "''"); }

QStringList Values(int i) {
  QStringList values;
  for (int position = 1; position <= DatabaseModule::kRowWrittenColumnCount; ++position)
    values.append(QStringLiteral("value %1").arg(position));
  values[DatabaseModule::ColSongFileName - 1] = KeyOf(i);
  values[DatabaseModule::ColType - 1] = QStringLiteral("MP3");
  return values;
}

std::unique_ptr<DatabaseModule::SongStore> NewStore(const QTemporaryDir& dir) {
  auto store = std::make_unique<DatabaseModule::SongStore>(dir.filePath(QStringLiteral("Song Database")),
                                                             DatabaseModule::SongStore::Access::Create);
  store->Connect();
  store->CreateTable();
  return store;
}

// 10,000 songs saved one by one, each with its own commit, as the program does.
void BM_SaveNewSongs(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    auto store = NewStore(dir);
    state.ResumeTiming();
    for (int i = 0; i < kSongs; ++i) benchmark::DoNotOptimize(store->SaveSong(Values(i)));
  }
  state.counters["per_song"] =
      benchmark::Counter(kSongs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SaveNewSongs)->Iterations(1)->Unit(benchmark::kMillisecond);

// One keyed lookup (key and type, letter case ignored) among 10,000 songs.
void BM_LookupByKey(benchmark::State& state) {
  QTemporaryDir dir;
  auto store = NewStore(dir);
  for (int i = 0; i < kSongs; ++i) store->SaveSong(Values(i));
  const QString type = QStringLiteral("mp3");
  int i = 0;
  for (auto _ : state) {
    DatabaseModule::SongRecord record;
    benchmark::DoNotOptimize(store->Find(KeyOf(i).toUpper(), &type, &record));
    i = (i + 7919) % kSongs;
  }
}
BENCHMARK(BM_LookupByKey)->Iterations(kSongs)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the SQL driver is a plugin
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
