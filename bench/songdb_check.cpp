// The song database's check on opening, with 50,000 songs in the table (the
// file cache warm, as at a start after the first): opening the file as the
// program did without a check (connect, read the schema and the columns),
// the engine's quick check (pages and records, not the indexes against the
// table), and the whole check the program makes (which also finds an index
// that misses records), side by side as medians and as multiples of the
// opening without a check; and the rebuild of a file whose index is damaged.
// The main window starts the check on a worker before its splash stands
// (2.5 s), so the start waits only for what is left of it after the splash.
// Run: bench_songdb_check [--songs=N] [--runs=N]
#include <time.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "playlist/SongDatabase.h"
#include "playlist/SongDatabaseCheck.h"

namespace db = DatabaseModule;

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MedianOf(int runs, const std::function<void()>& work) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const double start = NowMs();
    work();
    ms.push_back(NowMs() - start);
  }
  return Median(ms);
}

// A record as a playlist row gives it: a title, the key, a length, a few
// settings, a cue file for every third song.
QStringList Values(int i) {
  QStringList v(db::kRowWrittenColumnCount, QString());
  v[db::ColSongName - 1] = QStringLiteral("Song title number %1").arg(i);
  v[db::ColSongFileName - 1] = QStringLiteral("Set %1:Artist %2:Song title number %3.mp3").arg(i % 50).arg(i % 700).arg(i);
  v[db::ColLength - 1] = QStringLiteral("%1.5").arg(100 + i % 300);
  v[db::ColDurationDisplay - 1] = QStringLiteral("3:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
  v[db::ColType - 1] = QStringLiteral("MP3");
  v[db::ColCount - 1] = QString::number(i % 40);
  v[db::ColLast - 1] = QStringLiteral("12/%1/26").arg(1 + i % 28);
  v[db::ColCategory - 1] = QStringLiteral("Rock");
  v[db::ColArtist - 1] = QStringLiteral("Artist %1").arg(i % 700);
  v[db::ColTuning - 1] = QStringLiteral("0");
  v[db::ColVolume - 1] = QStringLiteral("100");
  v[db::ColStop - 1] = QStringLiteral("1");
  if (i % 3 == 0) v[db::ColLightshowFile - 1] = QStringLiteral("Light Shows:show %1.lsf").arg(i);
  v[db::ColLyricTrack - 1] = QStringLiteral("0");
  v[db::ColChordTrack - 1] = QStringLiteral("0");
  v[db::ColSongRating - 1] = QString::number(i % 6);
  return v;
}

void Exec(const QString& path, const QString& statement) {
  {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-raw"));
    d.setDatabaseName(path);
    d.open();
    QSqlQuery q(d);
    q.exec(statement);
    while (q.next()) {
    }
  }
  QSqlDatabase::removeDatabase(QStringLiteral("bench-raw"));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the SQL driver is a plugin
  int songs = 50000, runs = 9;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--songs=", 0) == 0) songs = std::stoi(arg.substr(8));
    if (arg.rfind("--runs=", 0) == 0) runs = std::stoi(arg.substr(7));
  }
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Song Database"));
  {
    db::SongStore store(path, db::SongStore::Access::Create);
    store.Connect();
    store.CreateTable();
    store.BeginBatch();
    for (int i = 0; i < songs; ++i) store.SaveSong(Values(i));
    store.EndBatch();
  }
  std::printf("%d songs, %.1f MB; medians of %d runs, the file cache warm (ms)\n", songs,
              double(QFile(path).size()) / 1e6, runs);

  const double plain = MedianOf(runs, [&] {
    db::SongStore store(path);
    store.Connect();
    (void)store.FieldNames();
  });
  const double quick = MedianOf(runs, [&] { Exec(path, QStringLiteral("pragma quick_check")); });
  const double whole = MedianOf(runs, [&] {
    if (db::CheckFile(path).kind != db::FileHealth::Kind::Sound) std::fprintf(stderr, "the file is not sound\n");
  });
  std::printf("opening without a check %.2f; quick check %.1f; whole check (the program's) %.1f\n", plain, quick, whole);
  std::printf("quick check = %.0f x the opening without a check; whole check = %.0f x\n", quick / plain, whole / plain);

  // A page in the middle of the file zeroed at its start (as a cut or a
  // stray write leaves it): found, kept aside and rebuilt.
  const QString pristine = dir.filePath(QStringLiteral("pristine"));
  QFile::copy(path, pristine);
  std::vector<double> rebuild;
  db::FileOpening last;
  for (int i = 0; i < std::max(1, runs / 3); ++i) {
    QFile::remove(path);
    QFile::copy(pristine, path);
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.seek((file.size() / 2 / 4096) * 4096);
    file.write(QByteArray(16, '\0'));
    file.close();
    const double start = NowMs();
    last = db::PrepareFile(path);
    rebuild.push_back(NowMs() - start);
    if (!last.rebuild.keptCopy.isEmpty()) QFile::remove(last.rebuild.keptCopy);
  }
  std::printf("a page zeroed: %s; checked, kept aside and rebuilt (%s, %lld records) in %.0f\n",
              last.health.kind == db::FileHealth::Kind::Damaged ? "found" : "NOT found",
              last.rebuild.indexOnly ? "its index alone" : "read record by record",
              static_cast<long long>(last.rebuild.records), Median(rebuild));
  return 0;
}
