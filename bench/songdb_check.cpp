// The song database's check on opening at 5,000, 50,000 and 500,000 songs
// (the file cache warm, as at a start after the first): opening the file as
// the program did without a check (connect, read the schema and the
// columns), the engine's quick check (pages and records, not the indexes
// against the table), and the whole check the program makes (which also
// finds an index that misses records), side by side with the same check
// over a connection with the engine's default page cache (as it was made
// before its cache was sized for the file), as medians and as ratios; and
// the rebuild of a file whose index is damaged. The databases are made here.
// The main window starts the check on a worker before its splash stands and
// does not wait for it.
// Run: bench_songdb_check [--songs=N,N,...] [--runs=N]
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
#include <utility>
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

// The check as it was made before: the same statement over a connection
// with the engine's default page cache.
bool DefaultCacheCheckIsSound(const QString& path) {
  bool sound = false;
  {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-default"));
    d.setDatabaseName(path);
    d.open();
    QSqlQuery q(d);
    q.setForwardOnly(true);
    q.exec(QStringLiteral("pragma integrity_check"));
    sound = q.next() && q.value(0).toString() == QLatin1String("ok") && !q.next();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("bench-default"));
  return sound;
}

// The table and its index as the program makes them, filled in one
// transaction.
void MakeDatabase(const QString& path, int songs) {
  {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-make"));
    d.setDatabaseName(path);
    d.open();
    QSqlQuery q(d);
    q.exec(db::CreateTableStatement());
    q.exec(db::CreateIndexStatement());
    q.exec(QStringLiteral("begin"));
    QStringList names;
    for (int position = 1; position <= db::kRowWrittenColumnCount; ++position)
      names.append(db::SongColumnNames().at(position - 1));
    QSqlQuery insert(d);
    insert.prepare(QStringLiteral("insert into songinfo (") + names.join(QStringLiteral(", ")) +
                   QStringLiteral(") values (") + QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                   QLatin1Char(')'));
    for (int i = 0; i < songs; ++i) {
      for (const QString& value : Values(i)) insert.addBindValue(value.isNull() ? QStringLiteral("") : value);
      insert.exec();
    }
    q.exec(QStringLiteral("commit"));
  }
  QSqlDatabase::removeDatabase(QStringLiteral("bench-make"));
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

// Medians of the two checks made in turn, so that both meet the same load.
std::pair<double, double> SideBySide(int runs, const std::function<void()>& a, const std::function<void()>& b) {
  std::vector<double> first, second;
  for (int i = 0; i < runs; ++i) {
    double start = NowMs();
    a();
    first.push_back(NowMs() - start);
    start = NowMs();
    b();
    second.push_back(NowMs() - start);
  }
  return {Median(first), Median(second)};
}

void MeasureChecks(const QString& path, int songs, int runs) {
  std::printf("\n%d songs, %.1f MB (page cache of the check %lld KiB); medians of %d runs, the file cache warm (ms)\n",
              songs, double(QFile(path).size()) / 1e6,
              static_cast<long long>(db::CheckCacheKiBForFile(QFile(path).size())), runs);
  const double plain = MedianOf(runs, [&] {
    db::SongStore store(path);
    store.Connect();
    (void)store.FieldNames();
  });
  const double quick = MedianOf(runs, [&] { Exec(path, QStringLiteral("pragma quick_check")); });
  const auto [whole, before] = SideBySide(
      runs,
      [&] {
        if (db::CheckFile(path).kind != db::FileHealth::Kind::Sound) std::fprintf(stderr, "the file is not sound\n");
      },
      [&] {
        if (!DefaultCacheCheckIsSound(path)) std::fprintf(stderr, "the file is not sound\n");
      });
  std::printf("opening without a check %.2f; quick check %.1f; whole check (the program's) %.1f\n", plain, quick, whole);
  std::printf("whole check with the default page cache (as before) %.1f: before / now = %.2f\n", before,
              before / whole);
  std::printf("quick check = %.0f x the opening without a check; whole check = %.0f x; per 1,000 songs %.2f (before %.2f)\n",
              quick / plain, whole / plain, whole * 1000 / songs, before * 1000 / songs);
}

// A page in the middle of the file zeroed at its start (as a cut or a
// stray write leaves it): found, kept aside and rebuilt.
void MeasureRebuild(const QTemporaryDir& dir, const QString& path, int runs) {
  const QString pristine = dir.filePath(QStringLiteral("pristine"));
  QFile::remove(pristine);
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
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the SQL driver is a plugin
  std::vector<int> sizes{5000, 50000, 500000};
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--songs=", 0) == 0) {
      sizes.clear();
      for (const QString& n : QString::fromStdString(arg.substr(8)).split(QLatin1Char(','))) sizes.push_back(n.toInt());
    }
    if (arg.rfind("--runs=", 0) == 0) runs = std::stoi(arg.substr(7));
  }
  QTemporaryDir dir;
  for (const int songs : sizes) {
    const QString path = dir.filePath(QStringLiteral("Song Database %1").arg(songs));
    MakeDatabase(path, songs);
    MeasureChecks(path, songs, runs);
    // The rebuild reads a large file record by record: measured where it
    // takes seconds at most.
    if (songs <= 50000) MeasureRebuild(dir, path, runs);
    QFile::remove(path);
  }
  return 0;
}
