// Song database: what a whole-row save (lookup, insert, commit) through the
// store's one writer of records and a keyed lookup cost with 10,000 songs in
// the table. Run: bench_songdb_keyed
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <vector>

#include "playlist/SongDatabase.h"

namespace {

constexpr int kSongs = 10000;

QString KeyOf(int i) { return QStringLiteral("Set %1:Song's %2.mp3").arg(i % 50).arg(i).replace("'", "''"); }

// The whole-row write of song i, as the song writer hands it to the store.
DatabaseModule::KeptWrite RowWrite(int i) {
  DatabaseModule::KeptWrite write;
  write.key = KeyOf(i);
  write.type = QStringLiteral("MP3");
  write.wholeRow = true;
  for (int position = 1; position <= DatabaseModule::kRowWrittenColumnCount; ++position)
    write.values.append(QStringLiteral("value %1").arg(position));
  write.values[DatabaseModule::ColSongFileName - 1] = write.key;
  write.values[DatabaseModule::ColType - 1] = write.type;
  return write;
}

bool Save(const DatabaseModule::SongStore& store, std::vector<DatabaseModule::KeptWrite> writes) {
  return store.WriteKept(writes, true, nullptr) == DatabaseModule::WriteOutcome::Written;
}

std::unique_ptr<DatabaseModule::SongStore> NewStore(const QTemporaryDir& dir) {
  auto store = std::make_unique<DatabaseModule::SongStore>(dir.filePath(QStringLiteral("Song Database")),
                                                             DatabaseModule::SongStore::Access::Create);
  store->Connect();
  store->CreateTable();
  return store;
}

// 10,000 songs saved one by one, each with its own commit.
void BM_SaveNewSongs(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    auto store = NewStore(dir);
    state.ResumeTiming();
    for (int i = 0; i < kSongs; ++i) benchmark::DoNotOptimize(Save(*store, {RowWrite(i)}));
  }
  state.counters["per_song"] =
      benchmark::Counter(kSongs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SaveNewSongs)->Iterations(1)->Unit(benchmark::kMillisecond);

// One keyed lookup (key and type, letter case ignored) among 10,000 songs.
void BM_LookupByKey(benchmark::State& state) {
  QTemporaryDir dir;
  auto store = NewStore(dir);
  std::vector<DatabaseModule::KeptWrite> all;
  for (int i = 0; i < kSongs; ++i) all.push_back(RowWrite(i));
  Save(*store, std::move(all));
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
